// The ship renderers: component placement, the ship pass, effects, vapour trails, the damage
// diagram and the ship views.
#pragma once
#include <cstdint>

struct KZSHT_ship;
struct SDSHT_ship_comp;
struct SDSHT_ship_design;

/* ---- placement (render_ship_place.cpp) ---- */
uint32_t rnsh_comp_count(const SDSHT_ship_design *design);
void rnsh_position_ship_comps(SDSHT_ship_design *design, const float *pos, uint32_t ax,
                              uint32_t ay, uint32_t az, const KZSHT_ship *ship);
void rnsh_animate_ship_comp(const KZSHT_ship *ship, SDSHT_ship_design *design, uint32_t index,
                            SDSHT_ship_comp *comp);
void rnsh_pose_ship_legs(const SDSHT_ship_design *design, SDSHT_ship_comp *comp);
void rnsh_swivel_ship_engine(const KZSHT_ship *ship, SDSHT_ship_comp *comp);
void rnsh_pose_ship_rotor(SDSHT_ship_design *design, uint32_t index, SDSHT_ship_comp *comp);
void rnsh_rotor_turn(uint32_t type, uint32_t rotor_angle, uint32_t *a, uint32_t *b);
void rnsh_moving_comps(const SDSHT_ship_design *design, bool *moving);
void rnsh_ship_frame_pose(const KZSHT_ship *ship, SDSHT_ship_design *design, uint32_t index,
                          float pos[3], uint32_t angle[3]);

/* ---- the ship pass (render_ship.cpp) ---- */
// The coarsest level of detail at which a component type is still drawn; a type beyond the
// table counts as entry 0.
uint32_t rnsh_detail(uint32_t type);
void rnsh_render_ships();
uint32_t rnsh_wormhole_opacity(const KZSHT_ship *ship);
// With a ship of the table (whose design this is), its fixed parts come from its batch.
void rnsh_render_ship_comps(SDSHT_ship_design *design, uint32_t level, float proj_radius,
                            uint32_t ax, uint32_t ay, uint32_t az, KZSHT_ship *ship = nullptr);
void rnsh_render_thrust_comps(SDSHT_ship_design *design, uint32_t level, uint32_t ax,
                              uint32_t ay, uint32_t az, float speed, float acceleration);

/* ---- ship effects (render_ship_effects.cpp) ---- */
void rnsh_ship_effects();
void rnsh_render_tractor_beam(const KZSHT_ship *ship);
void rnsh_render_police_lights(const KZSHT_ship *ship);
void rnsh_render_wormhole(const KZSHT_ship *ship);
uint32_t rnsh_tractor_rings(uint32_t counter);
float rnsh_tractor_ring_t(uint32_t counter, uint32_t i);
void rnsh_wormhole_glow(uint32_t progress, float *growth, float *glow);
void rnsh_render_vapour_trails();

