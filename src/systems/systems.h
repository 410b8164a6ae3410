// Star systems and planets: the current system, its planets and suns, the markets they hold,
// the near-planet textures and the system description files (the solar map and the texture
// designer are in screens/, entering a system in world/). May include the folders up to galaxy.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>

#include "geometry/geometry.h"

struct RNT_poly;
struct SPT_d3d_poly_def;

/* ---- markets, as planets, cities and stations hold them and saved games store them ---- */
// One good in one market, as saved games store it.
struct ECT_market_item {
    uint32_t production;
    uint32_t consumption;
    int32_t net; // production - consumption
    int32_t price;
    int32_t normal_stock;
    int32_t current_stock; // never below 0
};
static_assert(sizeof(ECT_market_item) == 24);

constexpr int EC_GOODS_SLOTS = 18;
constexpr int EC_LIGHT_CANNON_SLOTS = 60; // 20 used
constexpr int EC_HEAVY_CANNON_SLOTS = 20; // 6 used
constexpr int EC_MISSILE_SLOTS = 50;      // 20 used
constexpr int EC_EQUIPMENT_SLOTS = 30;    // 7 used

// The market of a planet, city or station: five sections at fixed offsets, unused slots zero.
struct ECT_market {
    ECT_market_item goods[EC_GOODS_SLOTS];
    ECT_market_item light_cannons[EC_LIGHT_CANNON_SLOTS];
    ECT_market_item heavy_cannons[EC_HEAVY_CANNON_SLOTS];
    ECT_market_item missiles[EC_MISSILE_SLOTS];
    ECT_market_item equipment[EC_EQUIPMENT_SLOTS];
};
static_assert(sizeof(ECT_market) == 4272);
static_assert(offsetof(ECT_market, light_cannons) == 432);
static_assert(offsetof(ECT_market, heavy_cannons) == 1872);
static_assert(offsetof(ECT_market, missiles) == 2352);
static_assert(offsetof(ECT_market, equipment) == 3552);

/* ---- planet records (planet.cpp) ---- */
constexpr int PL_MAX_PLANETS = 31; // record 0 is the system itself
constexpr int PL_MAX_SUNS = 2;
constexpr int PL_NAME_SIZE = 31;
constexpr int PL_MAX_CITIES = 20;    // cities, then bases
constexpr int PL_MAX_VOLCANOES = 50;
constexpr int PL_TERRAIN_LEVELS = 11;
constexpr int PL_MAX_VERTEX_HEIGHTS = 4000;
constexpr int PL_DESCRIPTION_SIZE = 5000;
constexpr uint32_t PL_NONE = 0xFFFFFFFFu; // an absent value of a planet record
constexpr uint8_t PL_EMPTY_TYPE = 255;
constexpr float PL_SUN_RADIUS = 12480000.0f;
constexpr uint32_t PL_SUN_PARENT_TYPE = 20; // what a main planet records as its parent's type

// Planet type codes: gas giants 0-2, rock 3-5, life 6, desert 7-8, suns 20-26.
inline bool pl_is_gas_giant(uint32_t type) { return type <= 2; }
inline bool pl_is_rock(uint32_t type) { return type >= 3 && type <= 5; }
inline bool pl_is_life(uint32_t type) { return type == 6; }
inline bool pl_is_desert(uint32_t type) { return type == 7 || type == 8; }
inline bool pl_is_solid(uint32_t type) { return type >= 3 && type <= 8; }
inline bool pl_is_sun(uint32_t type) { return type >= 20 && type <= 26; }

struct PLT_volcano {
    uint32_t face;
    float corner_heights[3];
    float top_height; // the planet's mountain level
};

// One city or base; a planet's first "cities" records are cities, the next "bases" records bases.
struct PLT_city {
    uint32_t alien; // 1 in an alien system
    uint32_t face;  // the site's face of the planet model
    float centre[3];  // planet-relative
    float anchor[3];  // the landing point
    float corner[3];
    float centre_direction[3];
    float anchor_direction[3];
    float approach_altitude;
    float top_radius;
    float corner_heights[3];
    float highest_corner;
    float rise;
    float rise_copy;
    float top_height;
    uint32_t population; // cities only
    char name[PL_NAME_SIZE];
    ECT_market market;
};

// A planet, a moon, or (record 0) the system as a whole: its sun as a body, its totals and its
// description. All bits set marks an absent value; the four seeds are caches, all bits set until
// first asked for.
struct PLT_planet {
    uint32_t star; // "Galaxy DB" index
    uint32_t hip_id;
    uint32_t number; // this record's index, 0-30
    uint32_t moon_count;
    uint32_t seed;
    uint32_t seed2;
    uint32_t gas_seed;
    uint32_t gas_seed2;
    RNT_poly *poly;       // placed model, null when none
    RNT_poly *atmos_poly; // the atmosphere shell's placed model, null when none
    float atmos_sky_tint[3];
    float atmos_cloud_colour[3];
    uint32_t atmos_texture;   // slot 100-105
    uint32_t atmos_file_type; // the system file's atmosphere type + 100
    float x, y, z;            // world position; the sun is at the origin
    char name[PL_NAME_SIZE];  // the kind text until the names are given
    uint8_t type;             // PL_EMPTY_TYPE for an empty record
    uint32_t parent;          // 0: orbits the sun
    uint32_t parent_type;
    float parent_radius;
    uint32_t gas_index; // order among the system's gas giants
    uint32_t moon_index; // 1, 2, 3 ... among one parent's moons; 0 for main planets
    uint32_t rotation_angle; // tenths of a degree
    uint32_t rotation_period; // seconds
    float orbit_radius;
    uint32_t orbit_angle;  // tenths of a degree
    uint32_t orbit_period; // seconds
    int32_t station_kind;  // -1 none; 0-9 human, 10-11 alien
    int32_t station_index; // "Stations" record, -1 none
    float station_distance;
    float station_position[3];
    float visible_radius; // with the ring
    float radius;         // below 10: not chosen yet
    float atmos_thickness;
    float ring_outer_radius;
    float ring_inner_radius;
    uint8_t ring;
    uint32_t ring_first_vertex, ring_first_face;
    uint32_t ring_colours[3];
    uint32_t ring_colour_index;
    uint32_t ring_poly_id; // all bits set or 65535: none
    uint16_t ring_text_row;
    uint32_t texture;          // texture slot of the surface
    uint32_t texture_template; // all bits set: chosen at random
    uint32_t texture_seed;     // all bits set: derived from the planet
    float terrain_levels[PL_TERRAIN_LEVELS];
    float vertex_heights[PL_MAX_VERTEX_HEIGHTS];
    uint8_t sky_colour[3];
    uint32_t fog_colour, dark_fog_colour;
    float fog_density;
    uint32_t continents;
    uint32_t islands;
    uint32_t population; // record 0: the whole system's
    ECT_market market;
    int32_t race; // 0 human, 1 alien, -1 nobody's
    uint32_t file_sky_tint, file_cloud_colour, file_sky_colour, file_fog_colour; // 0: not given
    float file_fog_density;
    uint32_t space_station; // 0 never, 1 always, all bits set: where the type allows
    uint32_t volcano_count;
    PLT_volcano volcanoes[PL_MAX_VOLCANOES];
    uint32_t city_count; // record 0: the whole system's
    uint32_t base_count; // bases use the city records after the cities
    PLT_city cities[PL_MAX_CITIES];
    char description[PL_DESCRIPTION_SIZE];
};

// The star of a system: position, sun type 20-26 and colour 0x00RRGGBB.
struct PLT_sun {
    float x, y, z;
    uint32_t type;   // 20-26
    uint32_t colour; // 0x00RRGGBB
};

extern PLT_planet *sl_planets; // "Planet"
extern PLT_sun *sl_suns;       // "Suns"

/* ---- the current system (solar_system.cpp) ---- */
constexpr int SL_SHIP_GROUPS = 9;
enum : int {
    SL_FOR_SALE_SHIPS,
    SL_LOCAL_TRADE_SHIPS,
    SL_SYSTEM_TRADE_SHIPS,
    SL_GALACTIC_TRADE_SHIPS,
    SL_PIRATE_SHIPS,
    SL_ALIEN_RAIDER_SHIPS,
    SL_POLICE_SHIPS,
    SL_NAVY_SHIPS,
    SL_ALIEN_NAVY_SHIPS,
};

// The current system. The jump time and the targeted planet are the application's (in_jump_time,
// tg_target_planet), which the saved game and the planet key already keep.
struct SLT_system_state {
    int32_t star;           // current star index
    int32_t hip_id;         // catalogue number of the current system
    int32_t destination;    // jump destination star index
    uint32_t planet_count;  // planet records in use, record 0 included
    uint32_t main_count;    // record 0 and the main planets
    uint32_t current_planet;
    int32_t race;           // 0 human, 1 alien, -1 nobody's
    uint32_t navy_level, crime_level, alien_raider_level, policing_level; // 0-5
    int32_t sky_template;   // -1 random
    uint8_t ambient[3];
    uint32_t ships_created[SL_SHIP_GROUPS];
};
extern SLT_system_state sl_system_state;

constexpr int32_t SL_START_STAR_PLACEHOLDER = 41215; // read once by the galaxy start-up

/*
What a jump asks of the application above this folder: start-up connects these, and an entry
left null is skipped, so a tool or a test builds systems without the application.
*/
struct SLT_app_calls {
    void (*name_planets)(PLT_planet *planets, uint32_t count);
    void (*name_cities)(PLT_planet *planets, uint32_t count);
    void (*reset_targets)();                 // no target, planet 1 targeted, cockpit view
    void (*forget_planet)(uint32_t planet);  // a released planet stops being the target
    void (*special_camera_off)();
    void (*check_origin)();                  // origin reference zeroed, then the origin check
    void (*create_sky)();
    void (*create_dust)();                   // the dust points anew around the camera
    const int32_t *near_planets;             // the three nearest planets' records, -1 none
    RNT_poly *(*user_poly)();                // the player's ship model, for the release trace
};
extern SLT_app_calls sl_app;
extern uint8_t sl_show_progress; // 0 for tools, which build systems with no screen

// The builders' shared steps: rnd(n) is one 15-bit draw modulo n, rnd32 two draws, the first in
// the high half; counts from a system file are clamped to the table; progress shows only when
// sl_show_progress is set.
uint32_t sl_rnd(uint32_t n);
uint32_t sl_rnd32();
bool sl_valid_star(int32_t star);
uint32_t sl_det_hip(int32_t star);
void sl_progress(const char *text, uint32_t percent);
void sl_clamp_counts(uint32_t *main_count, uint32_t *planet_count);
uint32_t sl_det_no_pirate_ships();
uint32_t sl_det_no_alien_ships();
uint32_t sl_det_no_navy_ships();
uint32_t sl_det_no_alien_navy_ships();
uint32_t sl_det_no_police_ships();

void sl_clear_planets(int32_t star, PLT_planet *planets, uint32_t preview);
void sl_det_planet_orbit(PLT_planet *planet, const PLT_planet *parent, uint32_t time_value);
void sl_create_main_planets(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                            uint32_t *planet_count, uint32_t time_value, uint32_t preview);
void sl_create_moons(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                     uint32_t *planet_count, uint32_t time_value, uint32_t preview);
void sl_set_planet_rotation(PLT_planet *planets, uint32_t planet_count, uint32_t time_value);
void sl_generate_system_planet(int32_t star, PLT_planet *planets, uint32_t n, uint32_t count,
                               uint32_t preview);
struct GLT_galaxy_db;
int sl_create_sun(PLT_sun *sun, const GLT_galaxy_db *star, const float *position);
uint32_t sl_det_sun_type(uint8_t class_letter);


/* ---- names (name.cpp) ---- */
void gldb_det_planet_name(int star, const PLT_planet *planet, char *text, size_t size);

/* ---- planets: records, parameters and models (planet.cpp) ---- */
// A planet's station kind and orbit point; its draws belong to every planet's sequence.
void kzst_det_planet_station(PLT_planet *planet);
// Frees a model record and its "Poly Table" entry together (an id outside the table is ignored).
void pl_release_poly_def(uint32_t id);
void pl_clear_planet(PLT_planet *planet);
int pl_delete_planet(PLT_planet *planet);
uint32_t pl_det_planet_seed(PLT_planet *planet);
uint32_t pl_det_planet_seed2(PLT_planet *planet);
uint32_t pl_det_gas_planet_seed(PLT_planet *planet);
uint32_t pl_det_gas_planet_seed2(PLT_planet *planet);
void pl_init();
// A planet's default name is its number; a moon's its planet's number and a letter.
void nm_det_planet_number_name(PLT_planet *planet);
// The atmosphere's live values; a system file's values stand where it gave them.
void plat_det_atmos_detail(PLT_planet *planet);
void pl_create_planet_models();
void pl_det_planet_detail(PLT_planet *planet);
int pl_generate_planet(PLT_planet *planet, const float *position, uint32_t parameters_only);
void pl_generate_planet_poly_def(PLT_planet *planet, uint32_t force_medium, const float *position,
                                 SDT_comp_poly_def **mesh);
void pl_generate_planet_structure(PLT_planet *planet, const float *position, uint32_t size_class,
                                  SPT_d3d_poly_def *model);
int pl_det_mouse_vertex(const PLT_planet *planet, int32_t mouse_x, int32_t mouse_y, int32_t left,
                        int32_t right, int32_t top, int32_t bottom);
// The model record of a placed model, or null when it has none.
SPT_d3d_poly_def *pl_det_poly_def(const RNT_poly *poly);
extern SDT_comp_poly_def *pl_tiny_planet;   // "Tiny Planet"
extern SDT_comp_poly_def *pl_small_planet;  // "Small Planet"
extern SDT_comp_poly_def *pl_medium_planet; // "Medium Planet"
extern SDT_comp_poly_def *pl_large_planet;  // "Large Planet"
extern SDT_comp_poly_def *pl_temp_planet;   // "Temp Planet"

// Mesh refinement and vertex rings; nothing in the game calls them yet. Face and vertex mark
// arrays hold SD_COMP_MAX entries; only triangles are walked.
constexpr int PL_MAX_ADJ_VERTICES = 64; // neighbours of one vertex, repeats included
constexpr int PL_MAX_CRATER_RINGS = 10;
int pl_find_adj_faces(const SDT_comp_poly_def *mesh, uint32_t face, uint32_t adjacent[3]);
int pl_mark_face_split(const SDT_comp_poly_def *mesh, uint32_t face, uint8_t *marks);
uint32_t pl_refine_marked_faces(SDT_comp_poly_def *mesh, uint8_t *marks, float roughness);
int pl_fractal_divide_face(SDT_comp_poly_def *mesh, uint32_t face, float roughness,
                           uint32_t mids[3]);
int pl_split_face(SDT_comp_poly_def *mesh, uint32_t face, uint32_t a, uint32_t b, uint32_t mid);
uint32_t pl_find_adj_vertices(const SDT_comp_poly_def *mesh, uint32_t vertex, uint32_t *list,
                              uint32_t capacity);
uint32_t pl_remove_duplicate_indices(uint32_t *list, uint32_t count);
uint32_t pl_create_crater(const SDT_comp_poly_def *mesh, uint8_t *marks, uint32_t face,
                          uint32_t rings, uint8_t cap);

/* ---- solid planets (planet_solid.cpp) ---- */
// Indices of a planet's terrain levels, on the 0-1 noise scale.
enum : int {
    PL_LEVEL_SEA_FLOOR,
    PL_LEVEL_BEACH,
    PL_LEVEL_GRASS,
    PL_LEVEL_TUNDRA,
    PL_LEVEL_ROCK,
    PL_LEVEL_SNOW,
    PL_LEVEL_SHORE,
    PL_LEVEL_SHALLOW,
    PL_LEVEL_MOUNTAIN,
    PL_LEVEL_ROCK_COPY,
    PL_LEVEL_SNOW_COPY,
};
// Terrain classes of a solid planet's faces; 17-22 are the coasts.
enum : uint8_t {
    PL_CLASS_SEA = 1,
    PL_CLASS_LAND = 3,
    PL_CLASS_TUNDRA = 4,
    PL_CLASS_ROCK = 5,
    PL_CLASS_SNOW = 6,
    PL_CLASS_BEACH = 7, // a vertex's height class, and a coast face of the land marks
    PL_CLASS_SITE = 8,
    PL_CLASS_CRATER = 32,
    PL_CLASS_VOLCANO = 33,
};
constexpr float PL_SITE_SIZE = 400.0f;
void pl_create_rock_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed);
void pl_create_life_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed);
void plsl_classify_faces(PLT_planet *planet, SDT_comp_poly_def *mesh);
// counts: sea, beach, grass, tundra, rock, snow corners; the matching one is raised.
uint8_t plsl_det_height_class(const PLT_planet *planet, float height, uint32_t counts[6]);
uint8_t plsl_det_face_class(uint8_t a, uint8_t b, uint8_t c, const uint32_t counts[6]);
void plsl_create_cities(PLT_planet *planet, SDT_comp_poly_def *mesh);
void plsl_create_bases(PLT_planet *planet, SDT_comp_poly_def *mesh);
void plsl_create_site(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t face, PLT_city *site,
                      float size, uint32_t city);
extern uint32_t plsl_crater_draws; // of the last solid build, for the tests

// Land marks of a mesh's vertices (SD_COMP_MAX entries, 0 sea) and the coasts and cliffs made from
// them; nothing in the game calls these yet.
constexpr uint32_t PLSL_CLIFF_LIMIT = 3990; // vertices and faces the cliffs may fill the mesh to
constexpr float PLSL_CLIFF_RISE = 1.0f + 0.035f * 2.0f / 9.0f;
uint32_t plsl_grow_land_patch(const SDT_comp_poly_def *mesh, uint8_t *marks, uint32_t vertex,
                              uint8_t mark);
uint32_t plsl_spread_marks(const SDT_comp_poly_def *mesh, uint8_t *marks, uint8_t mark);
uint32_t plsl_create_cliffs(SDT_comp_poly_def *mesh, uint8_t *marks);
uint32_t plsl_split_coast_vertex(SDT_comp_poly_def *mesh, uint32_t vertex, uint8_t *marks);
uint32_t plsl_add_cliff_face(SDT_comp_poly_def *mesh, uint32_t a, uint32_t b, uint32_t c,
                             const SDT_poly_face *look);
uint32_t plsl_create_coasts(SDT_comp_poly_def *mesh, const uint8_t *marks);
int plsl_mark_coast_face(SDT_comp_poly_def *mesh, uint32_t face, const uint8_t *marks);
uint8_t plsl_det_coast_edges(const SDT_comp_poly_def *mesh, uint32_t face, const uint8_t *marks);

/* ---- gas giants and suns (planet_gas.cpp) ---- */
constexpr uint32_t PL_MAX_GAS_INDEX = 5; // texture slots 113-118 and the ring rows hold six
void plgs_create_gas_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed);
void plgs_create_sun(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed);
// The world position of the planet's ring vertex nearest the position; 1 when it has no ring model.
int plgs_det_nearest_vertex(const float *position, const PLT_planet *planet, float *out);

/* ---- atmospheres (planet_atmos.cpp) ---- */
// 0 on success, 1 when no placed model, "Poly Table" entry or model record was free.
int plat_create_planet_atmos(PLT_planet *planet, uint32_t seed);
void plat_create_atmos_texts(int32_t star);

/* ---- rings (planet_ring.cpp) ---- */
constexpr uint32_t PLRG_SIZE = 256;      // the ring image is 256 x 256
constexpr uint32_t PLRG_ROWS = 20;       // rows of one planet's ring
constexpr uint32_t PLRG_RING_SLOT = 15;  // the ring texture
constexpr uint32_t PLRG_SEGMENTS = 90;
extern uint32_t *plrg_image;      // "Planet Texture Buffer", 0x00RRGGBB
extern uint32_t plrg_colour_rows; // rows of the ring colour tables
void plrg_init();
// 0, or 1 when no "Poly Table" entry or model record was free.
int plrg_create_planet_ring(PLT_planet *planet, uint32_t seed);
void plrg_create_ring_mesh(const PLT_planet *planet, SDT_comp_poly_def *mesh);
void plrg_create_ring_text(PLT_planet *planet, uint32_t *image, uint32_t row);
// The same 20 rows as a soft fade with thin stripes; the same seed and colour choice.
void plrg_create_soft_ring_text(PLT_planet *planet, uint32_t *image, uint32_t row);
// Gives every colour table row the window colours, repaints the current system's gas giants' rows
// and copies the image into the ring texture.
void plrg_recolour_ring_texts();
// count pixels of one 256-pixel row from start by step (+1 or -1). A colour of -1 comes from the
// row: from, the start pixel 5 brighter; to, the pixel just past the run.
void plrg_draw_ring_ramp(uint32_t *row, int32_t from, int32_t to, int32_t count, int32_t start,
                         int32_t step);
int plrg_copy_ring_text();

/* ---- planet textures (planet_text.cpp) ---- */
constexpr uint32_t PLTX_SIZE = 300;                 // the work image: 300 x 300 pixels, 0x00RRGGBB
constexpr uint32_t PLTX_NO_COLOUR = 0xFFFFFFFFu;    // a ramp end that takes the pixel there, 5 brighter
constexpr int PLTX_COLOUR_TABLES = 4;               // base, bright, dark and edge colours
extern uint32_t *pltx_image;                        // "Planet Texture Buffer"
extern uint32_t pltx_colour_rows[PLTX_COLOUR_TABLES]; // counted at start-up
void pltx_init();
void pltx_ramp_rows(uint32_t first, uint32_t count, uint32_t width, uint32_t from, uint32_t to);
void pltx_ramp_line(uint32_t row, uint32_t x0, uint32_t x1, uint32_t from, uint32_t to);
void pltx_smear_pixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t count);
// Sets the planet's ring colour index; nothing when the 20 rows would leave the image.
void pltx_create_ring_text(PLT_planet *planet, uint32_t row);
// 0, or 1 when the block is larger than the work image.
int pltx_copy_text_16(uint16_t *out, uint32_t width, uint32_t height);
void pltx_create_gas_planet_text(PLT_planet *planet, BMT_texture *texture);
void pltx_create_life_planet_text(PLT_planet *planet, BMT_texture *texture);
void pltx_create_desert_planet_text(PLT_planet *planet, BMT_texture *texture);
void pltx_create_rock_planet_text(PLT_planet *planet, BMT_texture *texture);
void pltx_create_sun_text(PLT_planet *planet, BMT_texture *texture);
void pltx_create_planet_texts(PLT_planet *planets, uint32_t count);
// The template a solid planet's texture uses, or null when its set is empty.
const TXT_text_temp *pltx_det_solid_template(const PLT_planet *planet);
// The body's texture slot, or null when its slot number is outside the table.
BMT_texture *pltx_det_texture(const PLT_planet *planet);

/* ---- nebulae (nebula.cpp) ---- */
// The current system's bright and dim nebula models; 65535 (none) until a system builds them.
extern uint32_t nb_bnebula_poly_id;
extern uint32_t nb_dnebula_poly_id;
extern uint32_t nb_light_colour;  // 0x00RRGGBB, the nebulae's ambient light
extern uint32_t nb_bnebula_ambient; // 0x00RRGGBB: the bright nebula's ambient light
extern uint32_t nb_colour_index;
extern uint32_t nb_patch_size; // 1-150
extern float nb_patch_threshold;
extern uint32_t nb_blob_count;
void nb_init();
void nb_generate_nebulae();
int nb_generate_dnebula();
int nb_generate_bnebula();
// A wavy band of triangles round the sky, registered as the bright nebula; 1 when no "Poly
// Table" id or model record was free.
int nb_generate_band_nebula();
void nb_create_band(SDT_comp_poly_def *mesh, float radius);
// The texture cell of a band segment's code 0-8; other codes take cell 8.
void nb_det_band_uv(uint32_t code, uint16_t *u, uint16_t *v);
// Each releases its model; 1 when there was none.
int nb_delete_dnebula();
int nb_delete_bnebula();
void nb_delete_nebulae();

/* ---- near-planet textures (near_planet_text.cpp) ---- */
// Slot 0 fills texture slot 95, slot 1 slot 96: planet number in bits 0-7, 0x80000000 requested,
// 0x40000000 generating, 0x20000000 made for the galactic map or the editor; all bits set empty.
constexpr uint32_t NPTX_REQUESTED = 0x80000000u;
constexpr uint32_t NPTX_GENERATING = 0x40000000u;
constexpr uint32_t NPTX_FOR_MAP = 0x20000000u;
// The planet record whose surface texture is built (texture slot 107), -1 when none.
extern int32_t fr_text_planet;
extern uint32_t nptx_near_planet_slot[2];
// 1 when it did work on the slot (0 or 1), 0 when the slot had nothing to do.
int nptx_create_near_planet_text(uint32_t slot, PLT_planet *planet, uint32_t budget);
// The texel budget of the user settings, held to a range a damaged settings file cannot leave.
constexpr uint32_t NPTX_MIN_BUDGET = 1000;
constexpr uint32_t NPTX_MAX_BUDGET = 200000;
uint32_t nptx_det_texel_budget(uint32_t setting);
extern uint32_t nptx_rows[2]; // rows each slot has made
void nptx_recreate_near_planet_texts();
void nptx_select_near_planets();

/* ---- solar map (solar_map.cpp, solar_map_win.cpp) ---- */
void slmp_display_solar_system_map(int dummy);
int slmp_get_user_input();
void slmp_init_solar_system_map(PLT_planet *planets, uint32_t planet_count);
void slmpwn_window_init();
void slmpwn_draw_win();
void slmpwn_display_error(const char *text);

/* ---- the word reader of system description files (lexer.cpp) ---- */
constexpr int LX_WORD_SIZE = 1000; // a word keeps at most 999 characters

// Token codes besides the keyword codes of the caller's table.
enum : uint32_t {
    LX_COMMENT = 0,    // a word beginning with "#" and the rest of its line
    LX_HEX = 80,       // "0x" and at least one more character
    LX_INTEGER = 81,   // digits with at most a leading sign
    LX_REAL = 82,      // the same with exactly one point
    LX_OTHER = 99,     // any other word
    LX_NOTHING = 255,  // no word: the end of the file
};

// A keyword table ends with an entry whose text is null.
struct LXT_keyword {
    const char *text;
    uint32_t code;
};

struct LXT_token {
    uint32_t code;
    uint32_t length;
    long start; // file offset of the word's first character, -1 when there is no word
    char word[LX_WORD_SIZE];
};

// 1 at the end of the file (a word that ends there is still delivered), 0 otherwise.
int lx_get_token(FILE *fp, const LXT_keyword *table, LXT_token *token);

/* ---- system description files (galaxy_edit_load.cpp) ---- */
enum : uint32_t {
    GLED_SYSTEM_NAME = 0x100,
    GLED_SYSTEM_RACE = 0x101,
    GLED_SYSTEM_TEXT_TEMP = 0x102,
    GLED_DESCRIPTION = 0x103,
    GLED_SUN_SPECTRA = 0x200,
    GLED_START_PLANET = 0x300,
    GLED_PLANET_TYPE = 0x301,
    GLED_PLANET_NAME = 0x302,
    GLED_PLANET_PARENT = 0x303,
    GLED_PLANET_TEXT_TEMP = 0x304,
    GLED_PLANET_TEXT_SEED = 0x305,
    GLED_PLANET_RADIUS = 0x306,
    GLED_RING = 0x310,
    GLED_RING_COLOUR = 0x311,
    GLED_NO_CONTINENT = 0x320,
    GLED_NO_ISLAND = 0x321,
    GLED_NO_CITY = 0x322,
    GLED_NO_BASE = 0x323,
    GLED_NO_VOLCANO = 0x324,
    GLED_ATMOS_TYPE = 0x340,
    GLED_ATMOS_SKY_COLOUR = 0x341,
    GLED_ATMOS_CLOUD_COLOUR = 0x342,
    GLED_SKY_COLOUR = 0x343,
    GLED_FOG_COLOUR = 0x344,
    GLED_FOG_DENSITY = 0x345,
    GLED_STATION_TYPE = 0x360,
    GLED_SPACE_STATION = 0x361,
};
extern const LXT_keyword gledld_keywords[];

constexpr int GLED_MAX_SYSTEM_FILES = 1000;
constexpr int GLED_FILE_NAME_SIZE = 100;

struct GLT_system_file {
    char name[GLED_FILE_NAME_SIZE];
    uint32_t hip_id;
};
extern GLT_system_file *gledld_system_files; // "Solar Systen Files"
extern uint32_t gledld_system_file_count;

void gledld_load_system_files();
// 0 when the star's file was read and verified into the table; 1 when the star has none, or it
// failed (logged). The sky template and the race stay as passed unless the file sets them.
int gledld_load_system(int star, PLT_planet *planets, uint32_t *main_count, uint32_t *planet_count,
                       int32_t *sky_template, int32_t *race, uint32_t time_value);
int gledld_read_system_file(const char *path, PLT_planet *planets, uint32_t *main_count,
                            uint32_t *planet_count, int32_t *sky_template, int32_t *race);
int gledld_parse_system_file(FILE *fp, PLT_planet *planets, uint32_t *main_count, uint32_t *planet_count,
                             int32_t *sky_template, int32_t *race);
int gledld_verify_system(int star, PLT_planet *planets, uint32_t *main_count, uint32_t planet_count,
                         int32_t race, uint32_t time_value);
