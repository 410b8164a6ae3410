// Planet surface: the close-up terrain around the viewer. May include the folders up to
// buildings, and trade beside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/maths.h"
#include "buildings/buildings.h"
#include "geometry/geometry_fractal.h"
#include "geometry/geometry_texture.h"
#include "life/life.h"
#include "scene/scene.h"
#include "systems/systems.h"

/* ---- start-up and vertex buffers (fractal.cpp) ---- */
void fr_init();
void fr_release_vb();
int fr_create_vb(); // 0 when every buffer was made

struct HostObject;
constexpr uint32_t FR_VB_GROUPS = 30;
constexpr uint32_t FR_GRASS_VBS = 2;
constexpr uint32_t FR_CLOUD_VBS = 33;

// One buffer group: group g owns land buffer g and water buffer g.
struct FRT_vb_group {
    uint32_t spare; // 1: opened for faces whose own group was full; drawn whatever culling says
    uint32_t land_count;
    uint8_t *land_write;
    uint32_t water_count;
    uint8_t *water_write;
    float centre[3];
    float radius;
    uint32_t face_count;
};

// Null entries were not created (switch off, or creation failed).
extern HostObject *fr_land_vb[FR_VB_GROUPS];
extern HostObject *fr_water_vb[FR_VB_GROUPS];
extern HostObject *fr_grass_vb[FR_GRASS_VBS];
extern HostObject *fr_cloud_vb[FR_CLOUD_VBS];
// The list builders write the first; drawing reads only the second, copied after each builder
// has unlocked all its buffers.
extern FRT_vb_group fr_vb_groups_build[FR_VB_GROUPS];
extern FRT_vb_group fr_vb_groups[FR_VB_GROUPS];

// The planet whose close-up surface is live, and the ring planet whose asteroid field is; null
// when none.
extern RNT_poly *fr_active;
extern RNT_poly *frrg_active;
extern float fr_surface_ceiling; // the planet model's radius minus the planet's radius
extern float fr_view_altitude;   // the camera's distance above the planet, times 1.1
extern uint8_t fr_planet_type;   // 6 = life planet

/* ---- ring asteroid fields (fractal_ring.cpp) ---- */
constexpr int FRRG_MAX_ASTEROIDS = 20;
struct KZSHT_ship;
// One fragment; in use while the first word is not 0.
struct FRT_asteroid {
    uint32_t in_use;
    float x, y, z;
    RNT_poly *poly;       // its placed model: position, forward vector (velocity), effect counter
    float speed;          // along the model's forward vector
    int32_t hit_points;   // the radius at creation
    uint32_t counters[3]; // cleared when it starts exploding
    uint8_t state;        // 0 drifting, 1 exploding, 2 never tested by weapons and stations
    KZSHT_ship *destroyer;
    float radius;
};
extern FRT_asteroid *frrg_asteroids; // "Asteroids"

// One asteroid of a ring planet's field.
struct FRT_ring_asteroid {
    float position[3];
    uint32_t angles[3];
    uint32_t history_bits;
    uint32_t history_id;
    uint32_t link;
    float radius;
    uint8_t shape;
    uint8_t size_variant;
    uint8_t in_range;
    uint8_t destroyed;
    uint16_t damage;
    uint16_t strength;
};
// The asteroids near the camera at the last cull; null until the ring field is built.
struct FRT_ring_near {
    FRT_ring_asteroid *asteroid;
    float distance;
};
extern FRT_ring_near *frrg_near_asteroids;
extern uint32_t frrg_near_count;
void frrg_delete_asteroid(FRT_asteroid *asteroid);

/* ---- cities of the live surface (fractal_build.cpp) ---- */
constexpr int FRBD_MAX_INSTANCES = SDBD_MAX_INSTANCES;
extern FRBDT_city_db *frbd_city_db;

// A building placed in a city of the live surface.
struct FRT_building {
    float position[3];
    uint32_t angles[3];
    uint32_t design; // "Building DB" record
    uint32_t z_bias;
    uint32_t facing;
};
constexpr int FRBD_MAX_BUILDINGS = 10000;
// "Active Fractal Building", null until the surface lays out cities; each instance's buildings
// follow one another from its first index.
extern FRT_building *frbd_active_buildings;
extern uint32_t frbd_active_building_count;
extern uint32_t frbd_first_building[FRBD_MAX_INSTANCES];

struct RNT_poly;
// The placed model of the planet whose close-up surface is live; null when none.
extern RNT_poly *fr_active;

/* ---- the scene's surface steps (fractal_render.cpp, fractal.cpp) ---- */
// Near a live surface, changes the scene lighting state for the camera at `camera` (x, y, z).
void fr_det_atmos_light(const float camera[3]);
void frrn_render_fractal_planet();     // the first pass's close-up surface
// The planet pass's body drawing, connected at start-up, for the live planet's sphere.
extern void (*frrn_draw_planet_sphere)(PLT_planet *planet);
void frrn_render_env_fractal_planet(); // the same for a cube-map face

/* ---- the frame's surface steps ---- */
void frsd_cull_sd_fractal_poly_faces(); // one step of the surface state machine
void frvc_move_volcanoes();
void frrg_move_asteroid(FRT_asteroid *asteroid);

/* ---- surface start-ups (fractal_startup.cpp) ---- */
extern uint8_t fr_first_cycle; // a surface is loading
void frbd_init();
void frwv_init();
void frwt_init();
void frrg_init();
void fr_load_fractal(uint32_t planet);

// Altitude of a point: 0 when it is the height above the surface under it (type then the face's
// terrain type), 1 when only the sphere's, a fixed 1000000 with no live surface, or a failed search.
int fr_det_altitude(const float position[3], float *altitude, uint32_t *type);
// The face under a point: 0 with its unit normal (world orientation) and its terrain type; 1 when
// there is none, the cycle is before phase 9, or no surface is live.
int fr_det_pos_face(const float position[3], float normal[3], uint8_t *type);

/* ---- the loaded surface's tables (fractal_tables.cpp) ---- */

struct D3DVERTEX;

// One face near the camera, for the ground objects that stand on it.
struct FRT_near_face {
    uint8_t type;
    float corners[3][3]; // mesh frame
    float heights[3];    // noise units
    uint32_t history_id;
};
constexpr int FR_MAX_NEAR_FACES = 1200;

// A tree or small plant standing on the surface; small plants leave the tree-only fields zero.
struct FRT_tree {
    float position[3];
    uint32_t angles[3];
    float up[3];
    uint32_t identity[2]; // history bits; history id x 8 + the slot on the face
    int32_t link;
    uint16_t destroyed;
    uint16_t damage;
    uint32_t lods[4]; // "Poly Table" ids, level 0 first
};
constexpr int FR_MAX_TREES = 98000;
constexpr int FR_MAX_SMALL_TREES = 3000;
struct FRT_visible_tree {
    FRT_tree *tree;
    uint32_t poly_def_id;
};
struct FRT_nearby_tree {
    FRT_tree *tree;
    float distance;
};

// One grass table and the grass vertex buffer it writes.
constexpr int FR_GRASS_INDICES = 60000;
struct FRT_grass {
    uint32_t vertex_count;
    uint32_t index_count;
    uint16_t indices[FR_GRASS_INDICES];
    uint32_t locked;
    uint32_t buffer; // 0 or 1
    D3DVERTEX *vertices;
};

// One animal on the surface.
struct FRT_animal {
    float position[3];
    float target[3];
    float waypoints[6][3];
    uint32_t angles[3];
    float speed;
    float velocity[3];
    float down[3];
    SDANT_anim_state anim;
    uint32_t identity[2];
    uint16_t active;
    uint8_t waypoint;
    uint8_t action;
    uint8_t settled;
    uint16_t step;
    uint16_t leg_steps;
    int32_t link;
    uint16_t dead;
    uint16_t damage;
};
constexpr int FR_MAX_ANIMALS = 27666;
struct FRT_visible_animal {
    FRT_animal *animal;
    uint32_t detail;
};
struct FRT_near_animal {
    FRT_animal *animal;
    float distance;
};
constexpr int FR_MAX_VISIBLE_ANIMALS = 68000;
extern SDANT_species_db fran_animal_db; // the loaded planet's animal species

/* ---- animals (fractal_animal.cpp, fractal_animal_move.cpp) ---- */
// The table roles: the active table is fran_active_animals[fran_active_index]. "Visible Animal"
// and "Near Animal" refer to its records and are refilled by every cull, so nothing may keep an
// entry across frames.
extern uint32_t fran_active_index;
extern uint32_t fran_active_count;
extern uint32_t fran_merge_cursor;
extern uint32_t fran_visible_count;
extern uint32_t fran_near_count;
FRT_animal *fran_active_table();
void fran_reset_animals(); // phase 0: "Active Fractal Animal1" active and empty
void fran_reset_cycle();   // phase 5: face cursor, build count and merge cursor back to 0
void fran_create_face_animal(uint32_t face, uint32_t *count);
// Appends one animal; M and the corners are in the mesh's own frame.
void fran_position_animal(const float centroid[3], const float down[3], const float corners[3][3],
                          const float parents[3][3], uint32_t ax, uint32_t ay, uint32_t az,
                          uint32_t species, uint32_t *count, const FRT_face_history *identity,
                          uint32_t face, const FRT_fractal_poly *mesh);
void fran_destroy_animal(FRT_animal *animal);
void fran_move_animal(FRT_animal *animal);
void fran_det_animal_leg(FRT_animal *animal);
void fran_det_animal_target(FRT_animal *animal, uint32_t waypoint);
void fran_fly_animal(FRT_animal *animal);
int fran_face_animal_ground(FRT_animal *animal, const float down[3], int at_once);
int fran_face_animal_flight(FRT_animal *animal, const float reference[3], int at_once);
// What the animals need of the layers above, connected at start-up: the animal renderer, and the
// weapons' explosion and debris. Null: nothing is drawn or thrown.
struct BMT_texture;
extern void (*fran_draw_animal)(SDANT_design *design, const float position[3], uint32_t lod,
                                uint32_t ax, uint32_t ay, uint32_t az);
extern void (*fran_create_explosion)(const float *position, const float *direction, float size,
                                     float speed, BMT_texture *texture, uint32_t material,
                                     uint32_t sound);
extern int (*fran_add_debris_object)(const float *position, float size, float scale,
                                     const float *direction, float speed, uint32_t model);

// One volcano cone of the subdivided mesh.
struct FRT_volcano {
    float centre[3]; // world
    float work[18];  // the corners and the unit directions to them while the record is filled
    float corner_radius[3];
    float corner_height[3];
    float mean_height;
    float shape_scale;
    float jitter;
    float cap;
    float up[3];
    float centre_distance;
    float size;
};
static_assert(sizeof(FRT_volcano) == 36 * 4);
constexpr int FR_MAX_VOLCANOES = PL_MAX_VOLCANOES;

// One crater of the subdivided mesh.
struct FRT_crater {
    float centre[3]; // world
    float corner_height[3];
    float mean_height;
    float depth;
    float jitter;
    float rim_height;
    float centre_distance;
    float size;
};
static_assert(sizeof(FRT_crater) == 12 * 4);
constexpr int FR_MAX_CRATERS = 2000;

struct FRT_visible_building {
    FRT_building *building;
    float camera[3];
    float radius; // pixels
    uint32_t detail;
};

constexpr int FR_CITY_GRID = 50;
constexpr int FR_CITY_LEVELS = 10;
// The layout record of one City DB instance.
struct FRT_city {
    float centre[3];
    uint32_t grid_width, grid_depth;
    uint32_t max_level, base_level, rail_levels, rail_spacing, garden_divisor;
    uint32_t first_train, end_train;
    float up[3];
    float storey[3];
    uint32_t angles[3];
    float grid[FR_CITY_GRID][FR_CITY_GRID][3];
    int32_t levels[FR_CITY_LEVELS][FR_CITY_GRID][FR_CITY_GRID];
    uint32_t heights[FR_CITY_GRID][FR_CITY_GRID];
};
constexpr int FR_MAX_CITIES = 20;

struct FRT_train {
    float start[3], end[3];
    float position[3];
    uint32_t frame;
    uint32_t run_length;
    float velocity[3];
    uint32_t angles[3];
};
constexpr int FR_MAX_TRAINS = 1000;

struct FRT_wave {
    float position[3];
    uint32_t angles[3];
};
constexpr int FR_MAX_WAVES = 1000;

extern FRT_near_face *frnr_near_faces;
extern uint32_t frnr_near_count;
extern uint32_t frnr_near_phase;
extern FRT_tree *frve_trees[2];
extern FRT_tree *frve_small_trees;
extern FRT_tree *frve_active_small_trees;
extern FRT_grass *frgr_grass[2];
extern FRT_visible_tree *frve_visible_trees;
extern FRT_nearby_tree *frve_nearby_trees;
extern FRT_animal *fran_animals;
extern FRT_animal *fran_active_animals[2];
extern FRT_visible_animal *fran_visible_animals;
extern FRT_near_animal *fran_near_animals;
extern FRT_volcano *frvc_volcanoes; // working
extern FRT_volcano *frvc_active_volcanoes;
extern uint32_t frvc_volcano_count;
extern uint32_t frvc_active_volcano_count;
extern FRT_crater *frtscr_craters;
extern uint32_t frtscr_crater_count;
extern FRT_building *frbd_buildings; // "Fractal Building"
extern uint32_t frbd_building_count;
extern FRT_visible_building *frbd_visible_buildings;
extern FRT_city *frbd_cities;
extern FRT_train *frbd_trains;
extern FRT_wave *frwv_waves;
extern FRT_wave *frwv_active_waves;
extern uint8_t frcl_create_state; // the clouds' creation state

// Mesh-frame positions into the viewer frame: the mesh's own turn, the translation, then the
// view angles undone.
void fr_transform_to_view(FRT_fractal_poly *mesh, const float translation[3], uint32_t ax,
                          uint32_t ay, uint32_t az);
// Base vertex *vertex into the subdivided mesh once; *vertex becomes its subdivided index, or
// stays when the base index is out of range (0 returned then is 1).
int fr_copy_base_vert(FRT_fractal_poly *base, FRT_fractal_poly *split, uint32_t *vertex,
                      uint32_t *vertex_count);
// The corners of the face a centre child came from; missing ones all bits set.
extern uint32_t fr_corner_window_start; // the face count before the last split
extern uint32_t fr_corner_cursor;
void fr_find_adj_hist_face_vert(FRT_fractal_poly *mesh, const FRT_face_history *pair, uint32_t a,
                                uint32_t b, uint32_t c, uint32_t *first, uint32_t *second,
                                uint32_t *third);
void fr_add_building(const float position[3], uint32_t ax, uint32_t ay, uint32_t az,
                     uint32_t design, uint32_t facing, uint32_t *count, const float offset[3]);

/* ---- loading (fractal_load.cpp) ---- */
constexpr int FR_RAMPS = 10;
constexpr int FR_RAMP_SIZE = 10000;
extern uint8_t fr_phase;
extern float fr_face_area;
extern float fr_min_cut_radius;
extern float fr_crater_scale;
extern float fr_volcano_scale;
extern uint32_t fr_water;
extern TXT_text_layer fr_noise_layer;
extern float fr_noise_lattice[TX_LATTICE_SIZE];
extern uint32_t fr_colour_ramps[FR_RAMPS][FR_RAMP_SIZE];
extern void *fr_height_guard; // "textures/planets/height.bmp"'s pixels; water levels need it
// What the loader asks of the layers above: marking a planet explored (connected at start-up).
extern void (*fr_set_planet_explored)(int star, int planet);
int fr_init_fractal(PLT_planet *planet); // 0 when the base mesh is built
void fr_create_colour_ramps();
void fr_dump_load();
// Runs the build machine until its phase is 5 again, after at least one step; nothing unless a
// surface is live or loading.
void fr_complete_fractal();
// The same behind a progress box, after repainting the whole surface texture; the machine starts
// at start_phase (0 right after a load, 5 after the vertex buffers were made again).
void fr_complete_fractal_status(uint8_t start_phase);
// The progress box's words for a phase into text; returns its percentage.
int32_t fr_progress_text(uint8_t phase, char *text, size_t size);

/* ---- midpoints and splits (fractal_split.cpp) ---- */
extern uint8_t fr_split_pending;
extern float fr_lava_level;
extern uint32_t fr_water_buffer_ready; // the first water vertex buffer exists
// The radius of a vertex of height h in noise units.
float frts_det_radius(float h);
void frts_subdivide_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                         uint32_t a, uint32_t b);
void frts_subdivide_vert_height(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                                uint32_t a, uint32_t b, float base, float jitter, float cap);
void frts_set_water_vert(FRT_fractal_poly *mesh, uint32_t face, uint32_t vertex, float radius);
void frts_subdivide_face_verts(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face);
void frts_subdivide_face(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face);
void frts_subdivide_verts(FRT_fractal_poly *mesh);
void frts_split_faces(FRT_fractal_poly *mesh, uint16_t level);
int frts_tessellate(FRT_fractal_poly *mesh, uint16_t level);

/* ---- site shapes (fractal_sites.cpp) ---- */
void frtsct_subdivide_city_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face);
void frtscr_subdivide_crater_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count,
                                      uint32_t face);
void frtsvc_subdivide_volcano_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count,
                                       uint32_t face);
void frtscr_create_crater(FRT_fractal_poly *mesh, uint32_t face, FRT_crater *crater);
// 0.5 + 0.5 sqrt((r - R) / relief): the height of radius r; 0.5 when the relief is none.
float frts_inverse_shaping(float radius);

/* ---- volcanoes (fractal_volcano.cpp) ---- */
void frvc_create_volcano(FRT_fractal_poly *mesh, uint32_t face, FRT_volcano *volcano,
                         uint32_t refresh);
void frvc_create_smoke(const FRT_volcano *volcano);

/* ---- later surface work's stand-ins (fractal_least.cpp) ---- */
void frcl_init();
void frwv_reset_waves();
void frrg_load_fractal(PLT_planet *planet);

/* ---- later steps the build machine calls; least forms in fractal_least.cpp ---- */
extern uint32_t frve_face_cursor;  // the vegetation step's next face
extern uint32_t frve_tree_count;
extern uint32_t fran_face_cursor;  // the animal step's next face
extern uint32_t fran_animal_count;
extern uint32_t frve_sm_cursor;    // the small-vegetation step's next near face
extern uint32_t frve_sm_count;
extern uint32_t frgr_cursor;       // the grass step's next near face
int frve_create_species();         // 1 when the tree and plant species are all made
int fran_create_species();         // 1 when the animal species are all made
int frbd_create_city();            // 1 when the cities' buildings are placed
void frbd_reset_city_water();
void frve_create_vegetation();
void fran_create_animals();
void fran_create_act_animals();
void frve_swap_vegetation();
void frve_create_sm_vegetation();
void frgr_create_grass();
void frgr_lock_vb();
void frgr_unlock_vb();
void frnr_publish_near_life(); // the near cycle's grass and small plants become the drawn ones
void frsd_reset_life_counters();
void frsd_reset_cycle_life();
void frsd_group_faces();
void frsd_create_d3d_vertex_list();
void frsd_create_d3d_water_vertex_list();
void frcl_create_clouds();
void frwv_commit_waves();
void frrg_cull_sd_fractal_poly_faces();

/* ---- the render pass's layers, each owned by its own module ---- */
// Vegetation and grass (class radius 40 for small plants, 150 for trees).
void frve_cull_vegetation(uint32_t count, float class_radius, FRT_tree *table);
void frve_render_vegetation();
void frgr_render_grass();
// Animals.
void fran_cull_animal(uint32_t count, float class_radius, FRT_animal *table);
void fran_move_animals(uint32_t count, FRT_animal *table);
void fran_render_animal();
// Cities: the per-instance calls take the City DB instance index.
void frbd_cull_cities();
void frbd_cull_city_parts();
void frbd_render_city_parts();
void frbd_spin_build_parts();
void frbd_cull_city_build(uint32_t instance);
void frbd_render_trains(uint32_t instance);
void frbd_render_build();
void frbd_render_city_water();
void frbd_render_city_domes();
// The ring planet's asteroid field, drawn in place of the terrain.
void frrg_render_fractal_planet();
// Waves, drawn with the water.
void rnwv_render_waves();

/* ---- the build machine (fractal_machine.cpp) ---- */
extern uint16_t fr_level;       // the cycle's subdivision level, 2 after the selection
extern uint32_t fr_step_count;  // steps since phase 0 or 5
extern uint16_t fr_drawn_level; // the committed mesh's level
extern float fr_view_pos[3];
extern uint32_t fr_view_angles[3];
extern float fr_view_offset[3]; // base mesh position minus the viewer
extern float fr_cut_radius;
extern float fr_max_face_radius;
extern float fr_near_vert[3];
extern uint32_t fr_split_face_count; // faces before the last half-step
extern uint32_t fr_text_column, fr_text_row;
extern uint32_t fr_selected_faces; // faces the last selection took
// The player's ship as the build reads and writes it, connected at start-up: its position, and
// its altitude and ground face type. Without them the camera stands for the ship.
extern void (*fr_player_position)(float position[3]);
extern void (*fr_set_player_altitude)(float altitude, uint32_t type);
void frsd_select_near_faces(PLT_planet *planet, const float viewer[3]);
void frsd_stamp_sites();
void frsd_subdivide_step();
void fr_copy_surface_texture();
void frsd_dump_cycle(); // the "surface cycle" line

/* ---- near faces (fractal_near.cpp) ---- */
uint32_t fr_det_near_faces_p1(PLT_planet *planet, const float camera[3]); // 1 before phase 9
void frnr_near_faces_sd(PLT_planet *planet, const float camera[3]);

/* ---- queries (fractal_query.cpp) ---- */
constexpr uint32_t FR_NO_FACE = 0xFFFFFFFFu;
// The solar map's stand-in for a planet while it shows a preview (connected above); null: none.
extern RNT_poly *(*fr_planet_view_object)(const PLT_planet *planet);
uint32_t fr_det_view_face(float x, float y); // FR_NO_FACE when none lies under (x, y)
float fr_det_pos_height(float x, float y, uint8_t *type); // 9999999.0 when no face
float fr_det_plane_height(const MTT_vector *a, const MTT_vector *b, const MTT_vector *c, float x,
                          float y);
// 0 to 1: the light on the ground under a point.
float fr_det_daylight(const float position[3]);

/* ---- face colouring (fractal_colour.cpp) ---- */
extern uint32_t frtstx_colour_cursor; // the next face to colour
// The band (1-5) of a height and how far it lies into the band's top tenth (0-0.1; width 0.1).
void frtstx_det_height_band(float h, float *fraction, float *width, uint32_t *band);
void frtstx_det_tile(uint32_t band, uint16_t *u, uint16_t *v);
void frtstx_colour_face(uint32_t face);
int frtstx_colour_faces(); // 1 when the cursor has reached the face count
