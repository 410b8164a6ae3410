// Building and station designer: the buildings of each system and the station pieces (their
// design screens are in screens/, the station layout with the ships). May include the folders
// up to life.
#pragma once
#include <cstddef>
#include <cstdint>

#include "systems/systems.h"

struct BMT_texture;
struct KZSTT_station;

constexpr int SDBD_MAX_PARTS = 80;
constexpr int SDBD_RING_LIST_SIZE = 10;

// A building design.
struct SDBDT_build {
    uint32_t part_count; // 0-80
    SDT_design_comp parts[SDBD_MAX_PARTS];
    SDT_design_comp collision; // the building's bounding part
    BMT_texture *texture;      // for part models without a texture of their own
    uint32_t ring_count;       // 0-10
    uint32_t ring_list[SDBD_RING_LIST_SIZE]; // parts the surface turns each frame
};

// "Building DB": a u32 count, then one design per building type of the current system.
constexpr int SDBD_MAX_BUILDS = 50;
struct SDBDT_build_db {
    uint32_t count;
    SDBDT_build builds[SDBD_MAX_BUILDS];
};
extern SDBDT_build_db *sdbd_build_db;

/* ---- city instances (sys_building_city.cpp) ---- */
constexpr int SDBD_MAX_INSTANCES = 20; // cities, then bases
constexpr int SDBD_MAX_PADS = 10;

// One landing pad of a city.
struct SDBDT_pad {
    float half_width;  // the pad's collision radius
    float half_height; // its collision half-height
    float distance;    // from the planet's centre
    SDT_design_comp part; // world position (the pad's centre), angles, model, radius
    float anchor[3];   // the world position before the alien pad offsets
    uint32_t station_pad;
    uint32_t visible;  // the surface's pad culling
};

// One city or base of the planet whose surface is built.
struct SDBDT_build_inst {
    PLT_city city;        // a copy of the planet's record
    float size;
    float quarter_size;   // human cities
    SDT_design_comp base; // world position and angles of the city; radius its bounding radius
    uint32_t pad_count;   // 1-4
    SDBDT_pad pads[SDBD_MAX_PADS];
    float dome_radius, dome_height;
    SDT_design_comp dome, dome_frame;
    uint32_t visible;
    float camera_distance;
    float station_city;   // 1.0 for the first city of an alien planet with a station
    float detail_scale;   // 0.1 for a station city
    uint32_t lod;         // 0-3
    uint32_t building_count;
};

// "City DB": the cities and bases of the planet whose surface is built.
struct FRBDT_city_db {
    int32_t planet;      // the planet record's number; -1 when the player left it
    uint32_t cities;
    uint32_t bases;
    float building_size; // 140.0, the city builders' unit
    uint32_t alien;      // 1: alien cities
    uint32_t domed;      // 1: human cities under domes
    SDBDT_build_inst instances[SDBD_MAX_INSTANCES];
};

// The cities of a planet into "City DB" (a = the surface area of one face of the planet's base
// mesh), then its bases.
void sdbd_create_build_instances(const PLT_planet *planet, float a, FRBDT_city_db *db);
void sdbd_set_build_instances(const PLT_planet *planet, float a, FRBDT_city_db *db);
void sdbd_create_city_base_model(SDBDT_build_inst *inst, float r, uint32_t texture);
void sdbd_create_city_pad_model(SDBDT_pad *pad, float r, uint32_t texture);
void sdbd_create_city_dome_model(SDBDT_build_inst *inst, float r);
void sdbd_reset_city_db(FRBDT_city_db *db);

/* ---- ground pieces (sys_building_earthwork.cpp) ---- */
// S and H: every building piece and style scales with them.
extern float sdbd_build_size;
extern float sdbd_level_height;
// The surface's base mesh, split `passes` times with roughness r, into the composite: footprint
// radius S x k, raised (h - 1) levels. Empty, with an error entry, when it would not fit.
void sdbd_create_surface_piece(uint32_t passes, float k, float r, float h);
// Stores a texture slot reference (slot + 1, 0 none) in the model behind a Poly Table id.
void sdbd_set_pd_texture(uint32_t id, uint32_t texture);
// The planet's ground texture (a slot reference) onto the eight earthworks.
void sdbd_set_earthwork_texture(uint32_t texture);

/* ---- buildings (screens/design/building_design.cpp) ---- */
void sdbd_init();
// The train design of the human cities, loaded at start-up.
struct SDSHT_ship_design;
extern SDSHT_ship_design sdbd_train_design;
void sdbd_load_trains();
// Designs the building types of the system of a catalogue number.
void sdbd_create_sys_build(uint32_t hip_id, SDBDT_build_db *db);
void sdbd_draw_building(int dummy);
void sdbd_draw_design_win();
int sdbd_get_user_input();

/* ---- the station piece catalogue (sys_station_pieces.cpp) ---- */
enum SDST_piece : int {
    SDST_TOP1, SDST_TOP2, SDST_TOP3, SDST_TOP3_FRAME, SDST_TOP3_GLASS, SDST_BOTTOM,
    SDST_CENTRE1, SDST_CENTRE2, SDST_CENTRE3, SDST_CENTRE_FRAME1, SDST_CENTRE_GLASS1,
    SDST_RING1, SDST_RING_FRAME1, SDST_RING_GLASS1, SDST_RING_INNER1,
    SDST_BIG_RING1, SDST_BIG_RING_FRAME1, SDST_BIG_RING_GLASS1, SDST_BIG_RING_INNER1,
    SDST_POD1, SDST_POD_FRAME1, SDST_POD_GLASS1, SDST_POD_INNER1, SDST_CROSS1, SDST_CROSS2,
    SDST_SPOKE1, SDST_SPOKE4, SDST_SPOKE5, SDST_SPOKE6, SDST_SPOKE2, SDST_SPOKE3,
    SDST_STRIP_R1, SDST_STRIP_R2, SDST_STRIP_R3, SDST_STRIP_R4, SDST_POD_STRIP1, SDST_POD_STRIP2,
    SDST_STRIP_S1, SDST_SPACER_R1, SDST_SPACER_R2, SDST_SPACER_R3, SDST_POD_SPACER1,
    SDST_SPACER_C1, SDST_SPACER_C2, SDST_SPACER_C4, SDST_SPACER_C3, SDST_SPACER_C5,
    SDST_SPACER_C6, SDST_SPACER_C7, SDST_COMP_RING1, SDST_COMP_RING2, SDST_BS1, SDST_BS_GLASS1,
    SDST_BS_FRAME1, SDST_SPACER_C8, SDST_DOME_GLASS1, SDST_DOME_FRAME1, SDST_CANOPY_GLASS1,
    SDST_CANOPY_FRAME1, SDST_CANOPY_GLASS2, SDST_CANOPY_FRAME2, SDST_CANOPY_FRAME3,
    SDST_CANOPY_GLASS3, SDST_SCREEN1, SDST_EARTHWORK1, SDST_EARTHWORK2, SDST_ARM1, SDST_ARM2,
    SDST_PIECE_COUNT
};
constexpr int SDST_TREES = 3;
constexpr int SDST_REPORT_LINES = 31;

// The catalogue: each piece's model (65535 = not built), its shape record (kind -1 = none) and
// the radius its builder gave.
extern uint32_t sdst_piece_ids[SDST_PIECE_COUNT];
extern SDT_comp_shape sdst_piece_shapes[SDST_PIECE_COUNT];
extern float sdst_piece_radii[SDST_PIECE_COUNT];
extern uint32_t sdst_tree_ids[SDST_TREES]; // the garden trees, rebuilt for every system

struct SDT_poly_def;
// The three plain templates: the canopy panel (145), the screen panel (150), the ground (126).
extern SDT_poly_def *sdst_canopy_template;
extern SDT_poly_def *sdst_screen_template;
extern SDT_poly_def *sdst_earth_template;

// Reads the three plain templates; a template whose shape the builders cannot use stops the
// start-up.
void sdst_load_piece_templates();
// The garden trees of a system's seed.
void sdst_create_station_plants(uint32_t seed);

// The piece makers: each lathes its block into the scratch piece and hands it to the composite;
// mode 1 or 2 also makes the model (with that many bounding spheres) into *id.
void sdst_create_lathe_piece(uint32_t segments, uint32_t type, float s, float m1, float m2,
                             float length, float offset, uint32_t ax, uint32_t ay, uint32_t az,
                             uint32_t texture, uint32_t final_switch, uint32_t mode, uint32_t *id,
                             uint32_t spheres, float *radius);
void sdst_create_ring_piece(uint32_t segments, uint32_t type, uint32_t step, float ring_radius,
                            float s, float m1, float m2, uint32_t texture, uint32_t final_switch,
                            uint32_t mode, uint32_t *id, uint32_t spheres, float *radius);
void sdst_create_spoke_piece(uint32_t segments, uint32_t type, float sx, float sy, float sz,
                             float length, float offset, float side_a, float side_b, float taper,
                             uint32_t texture, uint32_t final_switch, uint32_t mode, uint32_t *id,
                             uint32_t spheres, float *radius);
void sdst_create_scaled_piece(uint32_t segments, uint32_t type, float sx, float sy, float sz,
                              float fx, float fy, float fz, float length, float l2, float l3,
                              float offset, uint32_t ax, uint32_t ay, uint32_t az, uint32_t texture,
                              uint32_t final_switch, uint32_t mode, uint32_t *id, uint32_t spheres,
                              float *radius);
struct SDT_comp_poly_def;
void sdst_finish_dome_piece(SDT_comp_poly_def *comp, float size, float height, uint32_t ax,
                            uint32_t ay, uint32_t az, uint32_t texture, uint16_t left, uint16_t top,
                            uint16_t right, uint16_t bottom, uint32_t *id);
void sdst_load_earthwork_mesh(const SDT_poly_def *ground, uint32_t kind, float height, float radius);
// A ground disk of the radius into *id (none when the subdivision would not fit).
void sdst_create_earthwork_piece(const SDT_poly_def *ground, uint32_t kind, uint32_t detail,
                                 float surface, float height, float radius, uint32_t *id);

/* ---- station layouts (sys_station_layout.cpp) ---- */
constexpr int SDST_MAX_PARTS = 500;
constexpr int SDST_MAX_LEVELS = 4;

struct SDSTT_level {
    uint32_t first;      // the index after which the level's ring parts follow
    float height;        // set by the level's hub
    uint32_t ring_count; // parts counted towards the level's ring
};

// The generator's working layout, reused for every station.
struct SDSTT_station_layout {
    uint32_t type; // 1-11; any other builds the default layout
    float radius;
    uint32_t part_count;
    SDT_design_comp parts[SDST_MAX_PARTS];
    uint32_t level_count;
    float port_x;
    float port_height;
    float port_radius; // negated: -1500, type 9 -2300
    SDSTT_level levels[SDST_MAX_LEVELS];
};
extern SDSTT_station_layout sdst_layout;
extern uint32_t sdst_design_type;            // the design screen's STATION TYPE
extern KZSTT_station *sdst_design_station;   // the design screen's own record

// The layout of the record's kind into the record; with none, the design screen's type into the
// screen's own record.
void sdst_create_station(KZSTT_station *station);
void sdst_set_docking_ports(KZSTT_station *station);
float sdst_det_level_height(const SDSTT_station_layout *l, uint32_t level, uint32_t half);
void sdst_det_layout_radius(SDSTT_station_layout *l);
void sdst_create_ring_layout(SDSTT_station_layout *l, uint32_t levels);
void sdst_create_garden_layout(SDSTT_station_layout *l, uint32_t levels);
void sdst_create_frame_layout(SDSTT_station_layout *l, uint32_t levels);
void sdst_create_wide_frame_layout(SDSTT_station_layout *l, uint32_t levels);
void sdst_create_big_ring_layout(SDSTT_station_layout *l, uint32_t levels);
void sdst_create_alien_layout(SDSTT_station_layout *l, uint32_t levels);
// The placers; those that count take the ring level q last (-1 counts nowhere).
void sdst_place_core(SDSTT_station_layout *l);
void sdst_place_alien_core(SDSTT_station_layout *l);
void sdst_place_big_garden(SDSTT_station_layout *l, float y);
void sdst_place_hub(SDSTT_station_layout *l, uint32_t r);
void sdst_place_tall_hub(SDSTT_station_layout *l, uint32_t r);
void sdst_place_framed_hub(SDSTT_station_layout *l, uint32_t r);
void sdst_place_bottom(SDSTT_station_layout *l, uint32_t levels);
void sdst_place_canopy(SDSTT_station_layout *l, float y);
void sdst_place_big_canopy(SDSTT_station_layout *l, float y);
void sdst_place_canopy_ring(SDSTT_station_layout *l, float y);
void sdst_place_ring_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant);
void sdst_place_big_ring_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant);
void sdst_place_garden_level(SDSTT_station_layout *l, uint32_t r);
void sdst_place_frame_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant, uint32_t lower,
                            uint32_t upper, int q);
void sdst_place_cross_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant, uint32_t lower,
                            uint32_t upper, int q);
void sdst_place_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q);
void sdst_place_long_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q);
void sdst_place_short_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q);
void sdst_place_bent_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q);

/* ---- station textures (sys_station_textures.cpp) ---- */
constexpr int SDST_MAX_TEXTURE_NAMES = 200;
constexpr int SDST_TEXTURE_NAME_SIZE = 100;
constexpr int SDST_FIRST_TEXTURE_SLOT = 78;
constexpr int SDST_TEXTURE_SLOTS = 6;
extern char sdst_texture_names[SDST_MAX_TEXTURE_NAMES][SDST_TEXTURE_NAME_SIZE];
extern uint32_t sdst_texture_count;
void sdst_list_station_textures();
// Six station textures into slots 78-83; always six draws.
void sdst_assign_station_textures();

/* ---- stations (screens/design/station_design.cpp) ---- */
void sdst_init();
void sdst_create_station_pieces();
void sd_draw_station(int dummy);
void sdst_draw_design_win();
int sdst_get_user_input();
// The design screen's window ("sdst_main_win"), view and choices; the chosen type is
// sdst_design_type.
struct WNT_window;
struct WNT_list_item;
extern WNT_window *sdst_main_win;
extern uint32_t sdst_view_mode;       // 0 ROTATE ... 6 REAR
extern uint32_t sdst_view_angles[3];  // tenths of a degree
extern uint32_t sdst_texture_choice;  // index into the listed station textures
void sdst_create_main_win();
void sdst_main_win_cb(uint32_t pane, uint32_t gadget);
