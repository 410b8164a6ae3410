// Planet surface: the close-up terrain around the viewer.
#pragma once
#include <cstdint>

#include "base/maths.h"
#include "buildings/buildings.h"
#include "scene/scene.h"

/* ---- the surface meshes and their side tables (fractal.cpp) ---- */
constexpr int FR_MAX_VERTS = 64000;
constexpr int FR_MAX_FACES = 68000;
constexpr int FR_MIDPOINT_VERTS = 8000; // vertices the edge-midpoint table reaches
constexpr int FR_MIDPOINT_PAIRS = 12;
constexpr uint16_t FR_NO_NEIGHBOUR = 65535;

// One triangle of a surface mesh.
struct FRT_fractal_face {
    uint16_t group;     // vertex-buffer group; 65535 unassigned
    uint8_t type;       // terrain kind
    uint16_t path;      // 1 for a base face; a split's child k gets parent x 4 + k
    uint16_t uv[3][2];  // texels, one pair per corner
    uint32_t vertex[3]; // A, B, C
    uint32_t land[3];
    uint32_t water[3];
    float water_weight[3];
};

// One surface mesh: the base mesh and the subdivided mesh are two of these.
struct FRT_fractal_poly {
    float position[3];
    uint32_t angles[3];
    uint32_t vertex_count;
    uint32_t face_count;
    MTT_vector vertices[FR_MAX_VERTS];
    MTT_vector water_vertices[FR_MAX_VERTS];
    MTT_vector directions[FR_MAX_VERTS]; // midpoints: the mean of their ends, not renormalised
    FRT_fractal_face faces[FR_MAX_FACES];
    MTT_vector view_vertices[FR_MAX_VERTS];
};

struct FRT_midpoint_pair {
    uint16_t neighbour; // 65535: empty, and the end of the vertex's pairs
    uint16_t midpoint;
};

struct FRT_face_history {
    uint32_t bits;
    uint32_t id;
};

// "Fractal DB": what the mesh record has no room for.
struct FRT_fractal_db {
    FRT_midpoint_pair midpoints[FR_MIDPOINT_VERTS][FR_MIDPOINT_PAIRS];
    uint32_t base_remap[FR_MAX_VERTS];
    float height[FR_MAX_VERTS];
    uint32_t seed[FR_MAX_VERTS];
    FRT_face_history history[FR_MAX_FACES];
    uint32_t base_face[FR_MAX_FACES];
    uint32_t city[FR_MAX_FACES];
    uint32_t volcano[FR_MAX_FACES];
    uint32_t crater[FR_MAX_FACES];
    float face_map[FR_MAX_FACES][3][2];
    MTT_vector face_normal[FR_MAX_FACES];
    MTT_vector vertex_normal[FR_MAX_VERTS];
};

extern FRT_fractal_poly *fr_base_poly;  // "Fractal Poly", the planet's whole model
extern FRT_fractal_poly *fr_split_poly; // "Fractal Poly", the subdivided mesh
extern FRT_fractal_db *fr_db;           // "Fractal DB"

struct PLT_planet;
// The planet whose surface is loaded and its seed; both cleared by the building designer, whose
// ground pieces must come out the same on every visit.
extern PLT_planet *fr_planet;
extern uint32_t fr_planet_seed;

/* ---- start-up and vertex buffers (fractal.cpp) ---- */
void fr_init();
void fr_release_vb();
int fr_create_vb(); // 0 when every buffer was made

// The planet whose close-up surface is live, and the ring planet whose asteroid field is; null
// when none.
extern RNT_poly *fr_active;
extern RNT_poly *frrg_active;
// The planet whose surface texture (texture slot 107) is built; -1 none.
extern int32_t fr_text_planet;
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
// The planet record whose surface texture is built, all bits set when none.
extern uint32_t fr_texture_planet;

/* ---- cities of the live surface (fractal_build.cpp) ---- */
constexpr int FRBD_MAX_INSTANCES = SDBD_MAX_INSTANCES;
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

// Altitude above the live surface and the ground face under a point: 0 when the height is
// exact; with no live surface 1, the point far above any ground (1000000, face 1).
int fr_det_altitude(const float position[3], float *altitude, uint32_t *face);
// The face under a point: 0 with its unit normal (pointing out of the planet) and its face type;
// 1 when there is none or no surface is live.
int fr_det_pos_face(const float position[3], float normal[3], uint8_t *type);

/* ---- edge midpoints (fractal_ts.cpp) ---- */
// The midpoint of an edge, or 0 when it has not been made (vertex 0 is never a midpoint).
uint16_t frts_find_subdivided_vert(uint16_t vertex, uint16_t neighbour);
// The same, with an error entry when it is missing.
uint16_t frts_det_subdivide_vert(uint16_t vertex, uint16_t neighbour);
void frts_log_vert_pair_subdivided(uint16_t vertex, uint16_t neighbour, uint16_t midpoint);
// Empties the edge-midpoint table (all bytes 0xFF).
void frts_clear_midpoints();

/* ---- one whole split step of a mesh the caller filled (fractal_ts_sm.cpp) ---- */
void frtssm_subdivide_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                           uint32_t a, uint32_t b, float amplitude);
void frtssm_cull_fractal_poly_faces(FRT_fractal_poly *mesh, uint16_t level, float amplitude,
                                    uint16_t tile);
