// 3-D rendering: placed models, lines and sprites, the cull lists, particles, fire effects and
// the environment cube map.
#pragma once
#include <cstddef>
#include <cstdint>

struct BMT_texture;

/* ---- placed models ("Polygons", render.cpp) ---- */
constexpr int RN_MAX_POLYS = 2000; // the table has room for one more
constexpr int RN_MAX_LINES = 3000;
constexpr int RN_MAX_POINTS = 100;
constexpr int RN_MAX_SPRITES = 500;

// A placed model, and the head of every moving object.
struct RNT_poly {
    float x, y, z; // world units
    float scale;
    uint32_t ax, ay, az; // tenths of a degree
    uint16_t kind;       // kind bits
    float right[3], up[3], forward[3]; // the third is the velocity handed to the sound pool
    uint32_t poly_def_id; // 65535 = none
    uint32_t colour;
    uint8_t in_use;
    uint8_t render_mode; // one of the twelve render modes
    uint8_t untextured;
    uint16_t alpha;           // percent
    uint32_t texture_address; // a Direct3D texture address mode
    BMT_texture *texture_override;
    BMT_texture *second_texture;
};

// A line or spark.
struct RNT_line {
    float start[3];
    float end[3];
    uint32_t colours[3]; // faded by the shot mover; not drawn
    float u;             // column in the lines texture
    float v;             // top of the line's strip
    uint8_t in_use;
};

// "Points": only ever cleared.
struct RNT_point {
    uint8_t in_use;
};

// A general sprite.
struct RNT_sprite {
    float x, y, z;
    uint16_t kind; // the third pass draws the records with bit 128
    uint8_t in_use;
    float radius;  // half the side of the square
    BMT_texture *texture;
};

extern RNT_poly *rn_polys;     // "Polygons"
extern RNT_line *rn_lines;     // "Lines"
extern RNT_point *rn_points;   // "Points"
extern RNT_sprite *rn_sprites; // "Sprites"

// Draws a placed model; distance 0 places it by its own position, otherwise at (0, 0, distance).
void rn_render_poly(RNT_poly *poly, float distance);
// The 3-D scene seen from the camera into the given screen rectangle; window 1 for a pane.
void rn_render_scene(int32_t left, int32_t right, int32_t top, int32_t bottom, float focal_length,
                     int window);
// The face callback of the environment cube map: sky, sun and planets.
void rn_render_env_map(uint32_t face);

/* ---- cull lists (culling.cpp) ---- */
constexpr int CL_MAX_OBJECTS = 8000;
constexpr int CL_MAX_PRIMITIVES = 9000;

// One entry of the cull and mouse-selection lists. The 32-bit layout was 56 bytes; here the
// object pointer is 8 bytes wide and the record 64.
struct CLT_cull_object {
    void *object;        // the culled record (ship, sprite, planet ...)
    uint32_t index;      // the record's index in its table
    uint16_t type;       // 1 ships, 0 all else
    uint16_t lod;        // 0 (largest on screen) to 3
    uint32_t hidden;     // 1 = not drawn
    float radius;        // world units
    float proj_radius;   // pixels
    float world[3];
    float camera[3];     // x right, y down, depth ahead: the sort key is camera[2]
    int32_t screen_x, screen_y; // pixels from the centre of the view window
};
static_assert(offsetof(CLT_cull_object, screen_y) + 4 == 52 + sizeof(void *));

struct CLT_view_object {
    uint16_t flags;
    RNT_poly *poly;
};

struct CLT_view_primitive {
    uint8_t kind;
    RNT_poly *poly;
    uint8_t colour[3];
    float proj_radius;
    int32_t screen_x, screen_y;
    float depth;
};

extern CLT_view_object *cl_view_objects;       // "View Objects"
extern uint32_t cl_view_object_count;
extern CLT_cull_object *cl_cull_list;          // "Cull Objects"
extern uint32_t cl_cull_count;
extern CLT_cull_object *mouse_sel_objects;     // "mouse_sel_objects"
extern uint32_t mouse_sel_object_count;
extern CLT_view_primitive *cl_view_primitives; // "View Primitives"
extern uint16_t cl_view_primitive_count;

// Nearest first by camera-space depth, for the standard sort; never 0.
int cl_compare_near_first(const void *a, const void *b);

/* ---- particles (particle.cpp) ---- */
constexpr int PT_MAX_PARTICLES = 8000;

// One particle; the full record comes with the particle pool.
struct PTT_particle {
    uint32_t in_use;
    float x, y, z;
    uint32_t age, lifetime; // frames
};
extern PTT_particle *pt_particles; // "Particles"

void pt_move_particles();

/* ---- fire effects (fire_effect.cpp) ---- */
void fe_init_fire_effects();
void fe_draw_fire_effects();

/* ---- environment cube map (env_mapping.cpp) ---- */
struct EMT_cube_map;
void em_init();
void em_create_z_buffer(EMT_cube_map *target);
extern EMT_cube_map *em_env_map; // the environment cube map; null until it exists
void em_render_scene(EMT_cube_map *state, RNT_poly *model, void (*face_callback)(uint32_t face));
