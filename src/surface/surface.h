// Planet surface: the close-up terrain around the viewer.
#pragma once
#include <cstdint>

#include "render/render.h"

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
void frrg_delete_asteroid(FRT_asteroid *asteroid);
// The planet record whose surface texture is built, all bits set when none.
extern uint32_t fr_texture_planet;

/* ---- cities of the live surface (fractal_build.cpp) ---- */
// "City DB"; the full record comes with the planet surface.
struct FRBDT_city_db {
    int32_t city_count; // -1 = no cities
};
extern FRBDT_city_db *frbd_city_db;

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

// Altitude above the live surface and the ground face under a point; with no live surface the
// point is far above any ground (1000000, face 1).
void fr_det_altitude(const float position[3], float *altitude, uint32_t *face);
