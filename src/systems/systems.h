// Star systems and planets: the current system, its planets and suns, the near-planet textures,
// the solar map and the texture designer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "geometry/geometry.h"

struct RNT_poly;
struct PLT_planet;
struct PLT_sun;
struct GLT_galaxy_db;

/* ---- the current system (solar_system.cpp) ---- */
struct SLT_system_state {
    int32_t star;           // current star index
    int32_t destination;    // jump destination star index
    int32_t hip_id;         // catalogue number of the current system
    uint32_t planet_count;  // planet records in use
    uint32_t main_count;    // records before the first moon: the sun and the main planets
    uint32_t current_planet;
    int32_t sky_template;   // -1 none
    int32_t race;           // 0 human, 1 alien, -1 nobody's
};
extern SLT_system_state sl_system_state;
// The scene's ambient colour, red, green and blue, set when a system is built.
extern uint8_t sl_ambient_colour[3];

constexpr int32_t SL_START_STAR_PLACEHOLDER = 41215; // read once by the galaxy start-up

// Stops all sound effects, builds the star's system and, with load 0, places the player.
void sl_jump_to_solar_system(int32_t star, uint32_t load, uint32_t time_value);
void sl_jump_to_planet(uint32_t planet);
// Builds a star's system into the tables; a preview (1) leaves the current system's state alone.
void sl_create_solar_system(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                            uint32_t *planet_count, uint32_t time_value, uint32_t preview);
void sl_clear_planets(int32_t star, PLT_planet *planets, uint32_t preview);
// Orbit radius, period and angle of a body; parent is null for a main planet.
void sl_det_planet_orbit(PLT_planet *planet, const PLT_planet *parent, uint32_t time_value);
int sl_create_sun(PLT_sun *sun, const GLT_galaxy_db *star, const float *position);
// The race of a star's system: 0 human, 1 alien, -1 nobody's. Either distance may be null.
int sl_det_star_race(int star, double *own_distance, double *human_distance);

/* ---- planets ("Planet", "Suns"; planet.cpp) ---- */
constexpr int PL_MAX_PLANETS = 31;
constexpr int PL_MAX_SUNS = 2;
constexpr int PL_NAME_SIZE = 31;

constexpr int PL_DESCRIPTION_SIZE = 5000;
constexpr uint32_t PL_NONE = 0xFFFFFFFF; // all bits set: an absent value
constexpr float PL_SUN_RADIUS = 12480000.0f;

// A planet or moon of a system; record 0 is the sun and carries the system's description. Fields in
// the record's order; the builders of models, cities and markets add theirs.
struct PLT_planet {
    uint32_t star;            // index in "Galaxy DB"
    uint32_t hip_id;          // the star's catalogue number
    uint32_t number;          // this record's index, 0-30
    uint32_t moon_count;
    uint32_t seed;            // cached planet seed, all bits set until first asked for
    RNT_poly *poly;           // placed model; null when none
    RNT_poly *poly2;          // atmosphere shell; null when none
    float atmos_colour[3];    // live atmosphere tint, 0-1
    float cloud_colour[3];    // live cloud colour, 0-1
    uint32_t atmos_text;      // cloud texture slot 100-105 (the live cloud type); all bits when cleared
    uint32_t file_atmos_type; // "ATMOS_TYPE" + 100; all bits set when absent
    float x, y, z;            // world position of the centre
    char name[PL_NAME_SIZE];
    uint8_t type;             // 0-2 gas giant, 3-5 rock, 6 life, 7-8 desert, 20-26 sun, 255 empty
    uint32_t parent;          // record of the body this one orbits, 0 the sun
    uint32_t parent_type;     // 20 for main planets
    float parent_radius;      // the sun's radius for main planets
    uint32_t gas_giant_index; // order among the system's gas giants
    uint32_t moon_index;      // 1, 2, 3 ... among a parent's moons; 0 for main planets
    float orbit_radius;
    uint32_t orbit_angle;     // tenths of a degree
    uint32_t orbit_period;    // seconds
    int32_t station_kind;     // -1 none
    float bound_radius;       // the ring's outer radius when ringed, else 1.2 x radius
    float radius;             // below 10: not yet chosen
    float ring_radius;        // outer ring radius
    float ring_inner_radius;
    uint8_t ring;             // 1: the body has a ring
    uint32_t ring_poly_id;    // the ring's model; all bits set or 65535 = none
    uint32_t ring_colours[3]; // 0x00RRGGBB, 0 = generated
    uint32_t text_slot;       // texture slot of the surface
    uint32_t text_temp;       // index in the template set of the type; all bits set = chosen
    uint32_t text_seed;       // all bits set = derived from the planet
    uint8_t sky_colour[3];    // red, green, blue seen from the surface
    uint32_t fog_colour, fog_colour2;
    float fog_density;
    uint32_t continent_count;
    uint32_t island_count;
    uint32_t population;
    int32_t race;             // 0 human, 1 alien, -1 nobody's
    uint32_t file_atmos_colour, file_cloud_colour, file_sky_colour, file_fog_colour; // 0 = not given
    float file_fog_density;   // 0 = not given
    uint32_t station_rule;    // "SPACE_STATION": 1 always, 0 never, all bits set by the usual rule
    uint32_t volcano_count;
    uint32_t city_count;
    uint32_t base_count;
    char description[PL_DESCRIPTION_SIZE];
};

// The star of a system: position, sun type 20-26 and colour 0x00RRGGBB.
struct PLT_sun {
    RNT_poly *poly;
    float x, y, z;
    float radius;
    uint32_t type;
    uint32_t colour;
};

extern PLT_planet *sl_planets; // "Planet"
extern PLT_sun *sl_suns;       // "Suns"

void pl_init();
// A planet's default name is its number; a moon's its planet's number and a letter.
void nm_det_planet_number_name(PLT_planet *planet);
void pl_clear_planet(PLT_planet *planet);
// With params_only set, the body's parameters without its model; position may be null.
void pl_generate_planet(PLT_planet *planet, const float *position, uint32_t params_only);
// The atmosphere's live values; a system file's values stand where it gave them.
void plat_det_atmos_detail(PLT_planet *planet);
void pl_create_planet_models();

/* ---- nebulae (nebula.cpp) ---- */
// The current system's bright and dim nebula models; 65535 (none) until a system builds them.
extern uint32_t nb_bnebula_poly_id;
extern uint32_t nb_dnebula_poly_id;
void nb_init();

/* ---- near-planet textures (near_planet_text.cpp) ---- */
// Slot 0 fills texture slot 95, slot 1 slot 96: planet number in bits 0-7, 0x80000000 requested,
// 0x40000000 generating, 0x20000000 made for the galactic map or the editor; all bits set empty.
constexpr uint32_t NPTX_REQUESTED = 0x80000000u;
constexpr uint32_t NPTX_GENERATING = 0x40000000u;
constexpr uint32_t NPTX_FOR_MAP = 0x20000000u;
extern uint32_t nptx_near_planet_slot[2];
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
