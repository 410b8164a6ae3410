// Planet surface: the close-up terrain around the viewer. May include the folders up to
// buildings, and trade beside it.
#pragma once
#include <cstdint>

#include "base/maths.h"
#include "buildings/buildings.h"
#include "geometry/geometry_fractal.h"
#include "scene/scene.h"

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
