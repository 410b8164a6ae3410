// Star systems and planets: the current system, its planets and suns, the near-planet textures,
// the solar map and the texture designer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "geometry/geometry.h"

struct RNT_poly;

/* ---- the current system (solar_system.cpp) ---- */
struct SLT_system_state {
    int32_t star;           // current star index
    int32_t destination;    // jump destination star index
    int32_t hip_id;         // catalogue number of the current system
    uint32_t planet_count;  // planet records in use
    uint32_t current_planet;
    int32_t sky_template;   // -1 none
    int32_t race;           // 0 human, 1 alien, -1 nobody's
};
extern SLT_system_state sl_system_state;

constexpr int32_t SL_START_STAR_PLACEHOLDER = 41215; // read once by the galaxy start-up

// Stops all sound effects, builds the star's system and, with load 0, places the player.
void sl_jump_to_solar_system(int32_t star, uint32_t load, uint32_t time_value);
void sl_jump_to_planet(uint32_t planet);
// The race of a star's system: 0 human, 1 alien, -1 nobody's. Either distance may be null.
int sl_det_star_race(int star, double *own_distance, double *human_distance);

/* ---- planets ("Planet", "Suns"; planet.cpp) ---- */
constexpr int PL_MAX_PLANETS = 31;
constexpr int PL_MAX_SUNS = 2;
constexpr int PL_NAME_SIZE = 31;

// A planet or moon of the current system; record 0 also keeps the system seed. The city records
// come with the system builder.
struct PLT_planet {
    RNT_poly *poly;        // placed model
    RNT_poly *poly2;       // second model (atmosphere, ring)
    float x, y, z;         // stored position
    uint32_t type;         // 6 = life planet
    float radius;
    float ring_radius;     // outer ring radius
    uint32_t ring;
    char name[PL_NAME_SIZE];
    uint32_t number;
    uint32_t parent;
    uint32_t moon_index;
    uint32_t city_count;
    uint32_t base_count;
    uint32_t seed;
};

struct PLT_sun {
    RNT_poly *poly;
    float x, y, z;
    float radius;
};

extern PLT_planet *sl_planets; // "Planet"
extern PLT_sun *sl_suns;       // "Suns"

void pl_init();
void pl_create_planet_models();

/* ---- nebulae (nebula.cpp) ---- */
// The current system's bright and dim nebula models; 65535 (none) until a system builds them.
extern uint32_t nb_bnebula_poly_id;
extern uint32_t nb_dnebula_poly_id;
void nb_init();

/* ---- near-planet textures (near_planet_text.cpp) ---- */
// 1 when it did work on the slot (0 or 1), 0 when the slot had nothing to do.
int nptx_create_near_planet_text(uint32_t slot, PLT_planet *planet, uint32_t budget);
void nptx_recreate_near_planet_texts();
void nptx_select_near_planets();

/* ---- solar map (solar_map.cpp, solar_map_win.cpp) ---- */
void slmp_display_solar_system_map(int dummy);
int slmp_get_user_input();
void slmp_init_solar_system_map(PLT_planet *planets, uint32_t planet_count,
                                uint32_t previous_mode);
void slmpwn_window_init();
void slmpwn_draw_win();
void slmpwn_display_error(const char *text);

/* ---- texture designer (texture_win_design.cpp) ---- */
void txwn_window_init();
void txwn_create_planet();
void txwn_draw_design(int dummy);
void txwn_draw_design_win();
int txwn_win_get_user_input();

/* ---- texture designer start-up and the template sets (texture_win_design.cpp) ---- */
constexpr int TXWN_LAYERS = 5;      // record 0 the blend result, 1-4 the designer's layers
constexpr int TXWN_BLEND_ROWS = 3;
constexpr int TX_SUN_TEMPLATES = 7;

extern TXT_text_layer txwn_layers[TXWN_LAYERS];
extern TXT_blend_row txwn_blend_rows[TXWN_BLEND_ROWS];
extern uint32_t txwn_gen_time;

extern TXT_text_temp *tx_gas_planet_temp;
extern TXT_text_temp *tx_life_planet_temp;
extern TXT_text_temp *tx_desert_planet_temp;
extern TXT_text_temp *tx_rock_planet_temp;
extern TXT_text_temp *tx_planet_atmos_temp;
extern TXT_text_temp *tx_nebula_temp;
extern TXT_text_temp *tx_sun_temp;
extern uint32_t tx_gas_planet_count;
extern uint32_t tx_life_planet_count;
extern uint32_t tx_desert_planet_count;
extern uint32_t tx_rock_planet_count;
extern uint32_t tx_planet_atmos_count;
extern uint32_t tx_nebula_count;
extern uint32_t tx_sun_count;
