// Planet surface: the close-up terrain around the viewer. May include the folders up to
// buildings.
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
extern float frrn_atmos_height; // the atmosphere (or body) model's radius minus the planet's
extern float frrn_altitude;     // the camera's distance above the planet, times 1.1
extern uint8_t fr_planet_type;   // 6 = life planet

/* ---- land and water vertex lists and drawing (fractal_lists.cpp, fractal_render.cpp) ---- */
constexpr uint32_t FR_VB_VERTICES = 7300;
constexpr uint32_t FR_GRASS_VB_VERTICES = 50000;
constexpr uint32_t FR_CLOUD_VB_VERTICES = 4000;
constexpr uint32_t FR_LAND_FVF = 0x252;  // position, normal, diffuse, two texture sets
constexpr uint32_t FR_WATER_FVF = 0x156; // position and one blend weight, normal, diffuse, one set
constexpr uint16_t FR_NO_GROUP = 65535;
struct FRT_land_vertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse; // A8R8G8B8; alpha weighs the two detail passes
    float u0, v0;     // the surface texture
    float u1, v1;     // the detail tile
};
static_assert(sizeof(FRT_land_vertex) == 44);
struct FRT_water_vertex {
    float x, y, z;
    float weight; // between the two world transforms of the water draw
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(FRT_water_vertex) == 40);
extern uint32_t fr_vb_group_count; // groups the last grouping made
// The group that takes a face's next three land vertices; opens a spare group when its own is
// full (or names no group).
uint32_t frsd_det_vb_group(uint32_t face);
// The "surface group" dump lines of the drawn table, for groups that hold vertices.
void frsd_dump_groups();
extern uint32_t frrn_water_frame; // the liquid frame counter, 0-19
// The land's choice: 1 for the two-pass detail draw, 0 for the plain one.
int frrn_use_detail_draw();
// The liquid texture slot for a frame counter (87-91).
uint32_t frrn_liquid_slot(uint32_t counter);
// Clouds (fractal_clouds.cpp): the layer is off; the state machine finishes at its first step.
uint32_t frcl_cloud_state();
void frcl_create_all_clouds();
void frcl_release_lock();
// Waves (fractal_waves.cpp): the "WAVE" model, built only while the wave switch is on.
struct FRT_wave_model_state {
    uint32_t frame;
    uint32_t strips;
    uint32_t stage[4];
    uint32_t poly_def_id; // 65535 until reserved
    float scale;
};
extern FRT_wave_model_state frwv_state;
extern uint32_t frwv_wave_count;        // "Fractal Waves" in use
extern uint32_t frwv_active_wave_count; // "Active Fractal Waves" in use
void frwv_update_wave_model();

/* ---- ring asteroid fields (fractal_ring.cpp, fractal_ring_draw.cpp, fractal_ring_frag.cpp) ---- */
constexpr int FRRG_MAX_ASTEROIDS = 20;             // fragment slots of "Asteroids"
constexpr uint32_t FRRG_MAX_RING_ASTEROIDS = 98000; // records of each ring table
constexpr int FRRG_SHAPES = 20;
constexpr uint32_t FRRG_NO_LINK = 0xFFFFFFFFu;
// Within this of a ring asteroid the ring's flat sheet is not drawn: seen from inside the field a
// sheet with no thickness would stand as a wall or a floor across the view.
constexpr float FRRG_NEAR_RANGE = 10000.0f;
struct KZSHT_ship;
// One fragment of a shot ring asteroid; the slot is free while poly is null.
struct FRT_asteroid {
    RNT_poly *poly;             // position, angles, and as forward vector the drift direction
    uint32_t shape;             // 0-19
    uint32_t lod;               // 0-3: the small mesh of the shape that draws it
    float speed;                // along the drift direction, per frame
    int32_t hit_points;         // the radius at creation; weapons subtract their damage
    uint32_t explosion_counter; // frames in state 1
    uint8_t state;              // 0 drifting, 1 exploding, 2 killed by a beam
    int16_t spin[3];            // tenths of a degree a frame about x, y, z
    float radius;               // the size of the small mesh that draws it
    KZSHT_ship *destroyer;
};
extern FRT_asteroid *frrg_asteroids; // "Asteroids"

// One asteroid of a ring planet's field. Records of a table ascend by (history_bits, history_id).
struct FRT_ring_asteroid {
    float position[3];
    uint32_t angles[3];
    uint32_t history_bits;
    uint32_t history_id;   // the face's history id x 4 + the size variant
    uint32_t link;         // the match in the other table while a field is built; FRRG_NO_LINK none
    float radius;          // 150 or 225
    uint8_t shape;         // 0-19
    uint8_t size_variant;  // 0 or 1
    uint8_t in_range;      // inside the last cull's box
    uint8_t destroyed;
    uint16_t damage;
    uint16_t strength;     // splits once damage reaches it
};
static_assert(sizeof(FRT_ring_asteroid) == 48);

struct FRT_asteroid_mesh {
    uint32_t first_vertex;
    uint32_t vertex_count;
    float size;
};
// One asteroid shape: eight meshes in land vertex buffer `shape`, large 150-375 then small 50-125.
struct FRT_asteroid_shape {
    uint32_t shape;
    FRT_asteroid_mesh large[4];
    FRT_asteroid_mesh small[4];
};
static_assert(sizeof(FRT_asteroid_shape) == 100);

// The asteroids near the camera at the last cull; null until the ring field is built.
struct FRT_ring_near {
    FRT_ring_asteroid *asteroid;
    float distance;
};
// One entry to draw: a ring asteroid of the active table or a fragment slot.
struct FRT_ring_visible {
    uint32_t index;
    uint32_t fragment; // 1: index is a fragment slot
};
extern FRT_ring_near *frrg_near_asteroids; // "Ring Near Asteroids"
extern uint32_t frrg_near_count;
extern FRT_ring_visible *frrg_visible_asteroids; // "Ring Visible Asteroids"
extern uint32_t frrg_visible_count;
extern FRT_ring_asteroid *frrg_new_asteroids; // "Ring Asteroids New"
extern uint32_t frrg_new_count;
extern FRT_ring_asteroid *frrg_act_tables[2]; // "Ring Asteroids Active1", "... Active2"
extern FRT_ring_asteroid *frrg_act_asteroids;  // one of the two, null before the first merge
extern uint32_t frrg_act_count;
extern FRT_asteroid_shape *frrg_shapes; // "Fractal Asteroid DB"
extern uint32_t frrg_shape_counter;
extern float frrg_nearest_dist;
extern float frrg_ring_normal[3];
extern const uint32_t *frrg_ring_band; // the first of the ring's 20 rows in the ring image
extern uint32_t frrg_faces_done;
extern uint32_t frrg_merge_cursor;
extern uint32_t frrg_ring_model_id; // "FRACTAL RING"
extern uint32_t frrg_retained_count; // old records the last merge carried over
extern uint8_t frrg_overflow_logged; // this cycle's overflow is in the log
// The buffer each shape was last built in: a buffer made anew since needs the shape again.
extern HostObject *frrg_shape_vbs[FRRG_SHAPES];

// What the ring asks of the layers above, connected at start-up; null ones are skipped.
// An explosion with rock debris and sound; a placed model drawn; the scene's own lights again.
extern void (*frrg_explode)(const float position[3], const float direction[3], float size,
                            float speed);
extern void (*frrg_draw_poly)(RNT_poly *poly);
extern void (*frrg_restore_scene_light)();
// The player's target: its kind (3 a fragment, 255 none), fragment slot and targeted model.
struct FRRGT_player_target {
    uint8_t *kind;
    uint32_t *asteroid;
    const void **object;
};
extern FRRGT_player_target frrg_player_target;

void frrg_load_fractal(PLT_planet *planet);
void frrg_init_fractal(PLT_planet *planet);
void frrg_create_ring_model(FRT_fractal_poly *mesh);
void frrg_add_ring_face(FRT_fractal_poly *mesh, uint32_t face);
void frrg_select_ring_faces(PLT_planet *planet, const float viewer[3]);
void frrg_create_asteroids();
void frrg_create_face_asteroids(uint32_t face, uint32_t *count);
void frrg_position_asteroid(const float point[3], uint32_t shape, uint32_t variant, uint32_t *count,
                            const FRT_face_history &pair, uint32_t face, FRT_fractal_poly *mesh);
void frrg_create_act_asteroids();
void frrg_dump_merge(); // the "surface ring" line
int frrg_create_shaded_asteroid(FRT_asteroid_shape *shape, HostObject *vb, FRT_vb_group *group);
void frrg_create_asteroid_mesh(FRT_asteroid_mesh *mesh, float size, uint32_t column,
                               FRT_vb_group *group);
void frrg_cull_asteroid(uint32_t count, float range, FRT_ring_asteroid *table);
void frrg_cull_sm_asteroid(uint32_t count, float range, FRT_ring_asteroid *table);
void frrg_render_asteroid();
void frrg_render_sm_asteroid();
float frrg_sheet_fade(float nearest); // 0-1
void frrg_set_ring_material();
void frrg_split_asteroid(FRT_ring_asteroid *asteroid);
int frrg_create_asteroid_fragment(const float position[3], uint32_t shape, float size, float speed);
void frrg_drift_asteroid(FRT_asteroid *asteroid);
void frrg_explode_asteroid(FRT_asteroid *asteroid);
int frrg_delete_asteroid(FRT_asteroid *asteroid); // 1 when the slot was free
bool frrg_det_nearest(const float from[3], bool fragments, float at[3]);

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
// The passes are drawn by the renderer (render/render_fractal.cpp).
void frrn_render_fractal_planet();     // the first pass's close-up surface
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
// The same, leaving a load's texture painting undone (see fractal_complete.cpp).
void fr_complete_fractal_unpainted();
extern uint8_t fr_hold_paint; // 1 while fr_complete_fractal_unpainted runs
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

/* ---- clouds and waves set up for a load (fractal_clouds.cpp, fractal_waves.cpp) ---- */
void frcl_init();
void frwv_reset_waves();

/* ---- the life, city, list and ring steps the build machine calls (their own files; the
   counter resets in fractal_life_counters.cpp) ---- */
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

/* ---- trees and small plants (fractal_veg.cpp) ---- */
struct BMT_texture;
struct SPT_d3d_poly_def;
extern uint32_t frve_build_table;       // 0: "Fractal Vegetation1" is written, 1: the other
extern uint32_t frve_merge_cursor;      // the previous cycle's tree under the matching cursor
extern uint32_t frve_active_tree_count; // trees of frve_active_trees()
extern uint32_t frve_active_sm_count;   // small plants of frve_active_small_trees
// "Visible Vegetation" and "Nearby Vegetation" of the last cull; their entries point into the
// table that cull was given and hold only until the next cull.
extern uint32_t frve_visible_count;
extern uint32_t frve_near_count;
// What the surface asks of the layers above, connected at start-up: the blast of a burning tree
// (the weapons' explosion) and a model's draw from a vertex buffer (the renderer's). Null: none.
extern void (*frve_create_explosion)(const float *position, const float *direction, float size,
                                     float speed, BMT_texture *texture, uint32_t material,
                                     uint32_t sound);
extern void (*frve_draw_model)(SPT_d3d_poly_def *model, HostObject *vb);
FRT_tree *frve_active_trees(); // the table culled and drawn; the other is being built
SPT_d3d_poly_def *frve_model(uint32_t poly_def_id); // null for 65535, past the table or empty
void frve_create_face_trees(uint32_t face, uint32_t *count);
void frve_position_tree(const float point[3], uint32_t ax, uint32_t ay, uint32_t az,
                        const float down[3], uint32_t species, uint32_t *count,
                        const uint32_t identity[2], FRT_fractal_poly *mesh);
void frve_create_face_sm_vegetation(uint32_t near_face, uint32_t *count);
void frve_position_sm_vegetation(const float point[3], uint32_t ax, uint32_t ay, uint32_t az,
                                 uint32_t species, uint32_t *count, const FRT_fractal_poly *mesh);
void frve_publish_sm_vegetation(); // near-face phase 5: the built plants become the drawn ones
void frve_burn_tree(FRT_tree *tree);

/* ---- grass (fractal_grass.cpp) ---- */
constexpr uint32_t FRGR_TUFT_VERTICES = 5;
constexpr uint32_t FRGR_TUFT_INDICES = 6;
constexpr uint32_t FRGR_TUFT_ROOM = 12;
constexpr uint32_t FRGR_POINTS = 39;
constexpr uint32_t FRGR_FACE_VERTICES = FRGR_POINTS * FRGR_TUFT_VERTICES; // 195
constexpr uint32_t FRGR_FACE_INDICES = FRGR_POINTS * FRGR_TUFT_INDICES;   // 234
// A tuft template turned for the current near face.
struct FRGRT_tuft {
    uint32_t vertex_count;
    uint32_t index_count;
    uint16_t indices[FRGR_TUFT_ROOM];
    D3DVERTEX vertices[FRGR_TUFT_ROOM];
};
extern uint32_t frgr_build_table; // 0: "Fractal Grass1" is filled, 1: the other
extern float frgr_points[FRGR_POINTS][3]; // the last face's tuft points, world frame
void frgr_lock_vb(FRT_grass *grass);
void frgr_unlock_vb(FRT_grass *grass);
void frgr_swap_grass();
FRT_grass *frgr_drawn_grass();
void frgr_reset_grass();   // build-machine phase 0
void frgr_release_grass(); // before the grass buffers are released
void frgr_create_face_grass(uint32_t near_face);
void frgr_det_grass_points(uint32_t near_face, const float position[3], uint32_t ax, uint32_t ay,
                           uint32_t az);
void frgr_create_tuft(FRGRT_tuft *tuft, const D3DVERTEX *vertices, uint32_t vertex_count,
                      const uint16_t *indices, uint32_t index_count, uint32_t ax, uint32_t ay,
                      uint32_t az);

/* ---- the render pass's layers, each owned by its own module ---- */
// Vegetation and grass (class radius 40 for small plants, 150 for trees).
void frve_cull_vegetation(uint32_t count, float class_radius, FRT_tree *table);
void frve_render_vegetation();
// The visible plants turned into world coordinates for shared draws: indices count from the
// batch's first vertex, so one batch holds at most 65535 vertices.
constexpr uint32_t FRVE_BATCH_VERTICES = 65535;
constexpr uint32_t FRVE_BATCH_INDICES = 3 * 65536;
struct FRVE_batch {
    uint32_t vertex_count;
    uint32_t index_count;
    D3DVERTEX vertices[FRVE_BATCH_VERTICES];
    uint16_t indices[FRVE_BATCH_INDICES];
};
uint32_t frve_fill_batch(uint32_t first, FRVE_batch *batch);
void frve_draw_visible_batched(); // the world matrix left at identity
void frve_draw_visible_each();    // the plain path: a matrix and a draw per plant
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

/* ---- city layouts and their drawing (fractal_build.cpp, fractal_city_*.cpp) ---- */
constexpr uint32_t FRBD_PIECES_PER_CALL = 500; // a layout call stops at the next instance after
constexpr uint32_t FRBD_MAX_GRID_CELLS = 49;   // cells per grid side the 50 grid points allow
extern uint32_t frbd_city_counter;  // the next City DB instance to lay out
extern uint32_t frbd_train_count;
extern uint32_t frbd_visible_count; // emptied by each instance's building cull
extern uint32_t frbd_city_water_id; // "CITY WATER"'s poly-def id, 65535 before frbd_init
// The instances' own plates (a human city's "base" part) have no flag of their own.
extern uint8_t frbd_base_visible[FRBD_MAX_INSTANCES];
// Phase 0's resets: the counters, the first-building entries and every city's train range.
void frbd_reset_counters();
// Cities and bases of the City DB, each held at 20 as the collisions hold them.
uint32_t frbd_city_total();
uint32_t frbd_city_cities();
// A piece into the build table at a mesh-frame position; 1 when it was stored.
uint32_t frbd_add_piece(const float position[3], const uint32_t angles[3], uint32_t heading,
                        uint32_t design, uint32_t facing);
// The "surface city" and "surface buildings" lines of the finished layout.
void frbd_dump_cities();
// The city frame of an instance: centre, angles, up and storey (up x storey height), and an
// empty train range at the train count. A site at the planet's centre keeps a zero up vector.
void frbd_set_city_frame(FRT_city *city, const SDBDT_build_inst &inst, float storey_height);
// The layout loop both races share: whole instances, laid out by `site` (base: past the cities),
// until a call has added FRBD_PIECES_PER_CALL pieces, all are done, or the table is full.
void frbd_lay_out_instances(uint32_t (*site)(uint32_t instance, bool base));

// Human grids (fractal_city_human.cpp): one call per step of the city phase.
void frbdhm_create_city();
uint32_t frbdhm_create_site(uint32_t instance, float unit, uint32_t *count);
uint32_t frbdhm_create_base_site(uint32_t instance, float unit, uint32_t *count);
void frbdhm_mark_grid(FRT_city *city);
uint32_t frbdhm_create_ground(FRT_city *city);
uint32_t frbdhm_create_rails(FRT_city *city);
uint32_t frbdhm_create_terraces(FRT_city *city);
uint32_t frbdhm_create_towers(FRT_city *city);
void frbdhm_create_train(FRT_city *city, uint32_t level, uint32_t x, uint32_t y, uint32_t heading);
// Alien sites (fractal_city_alien.cpp).
void frbda1_create_city();
uint32_t frbda1_create_site(uint32_t instance, float unit, uint32_t ring_levels, uint32_t *count);

// The passes of a city's buildings, in drawing order: the night glow, the solids, the mounds (with
// their building's Z bias), the two-sided parts and the blended ones.
constexpr uint32_t FRBD_PASS_NIGHT = 0;
constexpr uint32_t FRBD_PASS_SOLID = 1;
constexpr uint32_t FRBD_PASS_MOUNDS = 2;
constexpr uint32_t FRBD_PASS_MESH = 3;
constexpr uint32_t FRBD_PASS_BLENDED = 4;
constexpr uint32_t FRBD_PASSES = 5;
// Changes whenever the active building table is replaced or emptied, so that anything made from
// a layout knows when to make it again.
extern uint32_t frbd_layout_serial;

// What the city drawing uses of the renderer above this folder, connected at start-up; a null
// entry draws nothing. night and ambient point at the scene's night flag and ambient level.
struct SDSHT_ship_design;
struct FRBDT_draw_services {
    void (*building_mtrl)(SDBDT_build *build, const float position[3], uint32_t lod, uint32_t ax,
                          uint32_t ay, uint32_t az);
    void (*building_opaque)(SDBDT_build *build, const float position[3], uint32_t lod,
                            uint32_t sub_pass, uint32_t z_bias, uint32_t ax, uint32_t ay,
                            uint32_t az);
    void (*building_mesh)(SDBDT_build *build, const float position[3], uint32_t lod, uint32_t ax,
                          uint32_t ay, uint32_t az);
    void (*building_alpha)(SDBDT_build *build, const float position[3], uint32_t lod, uint32_t ax,
                           uint32_t ay, uint32_t az);
    void (*train)(const SDSHT_ship_design *train, const float position[3], uint8_t untextured,
                  uint32_t ax, uint32_t ay, uint32_t az);
    void (*poly)(RNT_poly *poly, float distance);
    const uint32_t *night;
    const uint8_t *ambient;
    // One pass of an instance's listed buildings at once (the list near first; the blended pass
    // walks it back to front) from buffers made once per layout; 0 when it drew nothing that
    // way, and the pass is then drawn part by part through the entries above.
    int (*building_pass)(uint32_t instance, const FRT_visible_building *list, uint32_t count,
                         uint32_t pass);
};
extern FRBDT_draw_services frbd_draw;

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
