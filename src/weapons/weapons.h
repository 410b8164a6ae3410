// Weapons, explosions and collisions.
#pragma once
#include <cstdint>

#include "render/render.h"

// Rail-gun and plasma-cannon shots start their force-feedback kick at most once per frame.
extern uint8_t kzgnrg_fx_started;
extern uint8_t kzgnbm_fx_started;

void kzvp_release_vb();
// Creates the 12 vapour-trail vertex buffers.
void kzvp_create_vb();

struct RNT_line;

/* ---- what the weapon and vapour renderers read; the weapons fill them ---- */
struct HostObject;
struct SPT_d3d_poly_def;
constexpr int KZVP_TRAILS = 12;
// "Vapour Trail Poly Definition": the trail pieces of the last 12 frames, used as a ring; null
// until made.
extern SPT_d3d_poly_def *kzvp_trails[KZVP_TRAILS];
extern HostObject *kzvp_vbs[KZVP_TRAILS]; // their vertex buffers
extern uint32_t kzvp_current;             // the model written during the last frame
// The three shot meshes ("Rail Gun", "Beam Gun" and "Laser Gun Poly Definition"), in world
// coordinates, rewritten as shots fly; null until made.
extern SPT_d3d_poly_def *kzgn_rail_mesh, *kzgn_beam_mesh, *kzgn_laser_mesh;
constexpr uint32_t KZGN_RAIL_MESH_VERTICES = 9600;  // 1200 shots of 8
constexpr uint32_t KZGN_BEAM_MESH_VERTICES = 9600;  // 400 shots of 24
constexpr uint32_t KZGN_LASER_MESH_VERTICES = 6400; // 200 shots of 32

/* ---- shots (kz_gun_fire.cpp); the full records come with the weapons ---- */
constexpr int KZGN_MAX_GUN_FIRE = 1000;
constexpr int KZGN_MAX_RAIL_FIRE = 1200;
constexpr int KZGN_MAX_BEAM_FIRE = 400;
constexpr int KZGN_MAX_LASER_FIRE = 200;

// A spark or flash shot; free while its line is null.
struct KZGNT_gun_fire {
    RNT_line *line;
    uint32_t age, lifetime;
};

// Rail-gun, plasma-cannon and laser shots; free while the first vertex and index are 65535.
struct KZGNT_rail_gun_fire {
    uint16_t first_vertex, first_index;
    const void *weapon_row;
    uint32_t age;
};
struct KZGNT_beam_gun_fire {
    uint16_t first_vertex, first_index;
    const void *weapon_row;
    uint32_t age;
};
struct KZGNT_laser_gun_fire {
    uint16_t first_vertex, first_index;
    const void *weapon_row;
    uint32_t age;
};

extern KZGNT_gun_fire *kzgn_gun_fire;         // "Gun Fire"
extern KZGNT_rail_gun_fire *kzgn_rail_fire;   // "Rail Fire"
extern KZGNT_beam_gun_fire *kzgn_beam_fire;   // "Beam Fire"
extern KZGNT_laser_gun_fire *kzgn_laser_fire; // "Laser Fire"

/* ---- missiles (kz_missile.cpp) and beams (kz_beam.cpp) ---- */
constexpr int KZMS_MAX_MISSILES = 40;
constexpr int KZBM_MAX_BEAMS = 5;
struct SDWDT_missile;
struct KZMST_missile {
    uint8_t in_use;
    int32_t target_ship; // index in "Ships"
    // Read by the missile renderer.
    RNT_poly poly;              // position, scale, angles and body model
    const SDWDT_missile *row;   // catalogue row: half length and body radius; null none
};
struct KZBMT_beam {
    uint8_t in_use;
};
extern KZMST_missile *kzms_missiles; // "Missile"
extern KZBMT_beam *kzbm_beams;       // "Beam"
void kzbm_delete_beam(KZBMT_beam *beam);
void kzvp_init_vapour_trails();

/* ---- collisions (collision_det.cpp) ---- */
void co_init();

struct KZSHT_ship;
// Fires the ship's fixed guns and heavy mounts whose fire counters allow it.
void kzgn_fire_ship_guns(KZSHT_ship *ship, int dummy);
// The fighting ships' entry to their guns: nothing for a ship without a model.
void kzgn_det_fire_ship_guns(KZSHT_ship *ship);
// A statistical hit of one weapon slot without a projectile, for fights out of sight: 0 hit, 1 none.
uint32_t kzgn_det_remote_gun_hit(KZSHT_ship *attacker, KZSHT_ship *target, uint32_t slot, float distance);
// 0, or 12 none free, 13 illegal magazine, 14 empty.
uint32_t kzms_launch_missile(uint32_t ship, uint32_t magazine);

/* ---- the frame's weapon steps ---- */
struct KZMST_missile;
void kzex_move_explosion_camera(); // places the camera for view kind 3
void kzex_move_debris();
void kzbm_move_beam();
void kzgn_move_gun_fire();
void kzgn_move_ship_turrets(KZSHT_ship *ship);
void kzms_determine_move_missile(KZMST_missile *missile);
void co_det_collision();
// The bounding-sphere debug view of the third scene pass: it draws nothing.
void co_draw_bspheres();
void kzvp_create_vapour_trails();

/* ---- collision spheres (collision_det.cpp) ---- */
// One bounding sphere of a model in world space, made from the model's own spheres by the tests.
struct COT_bsphere {
    float radius;
    float x, y, z;  // the centre
    uint32_t part;  // the component or part it came from; all bits set for a one-sphere object
};
static_assert(sizeof(COT_bsphere) == 20);

/* ---- shot start-ups (kz_gun_startup.cpp) ---- */
void kzgnrg_init_rail_gun_fire();
void kzgnbm_init_beam_gun_fire();
void kzgnls_init_laser_gun_fire();
