// The scene tables: the placed models, lines, points and sprites, the cull-list entry and the
// particles that the world fills each frame and the renderer reads. They sit below every folder
// that fills them, so ships, weapons, planets and the surface need not include the renderer.
// May include: host, base, platform, ui, geometry.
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
    // (0, 0, 1) and (0, 1, 1) turned back by the angles, and (0, 0, 1) turned by them: the
    // heading, which for tumbling debris is the velocity (also handed to the sound pool).
    float right[3], up[3], forward[3];
    float camera[3];      // written by the culling: x right, y down, z depth
    uint32_t poly_def_id; // 65535 = none
    int32_t screen_x, screen_y; // written by the culling: pixels from the view's centre, 65535 off
    uint32_t colour;
    uint32_t effect;     // the light-jump and materialising counter of a ship's model
    uint8_t in_use;
    uint8_t render_mode; // one of the twelve render modes
    uint8_t untextured;
    uint16_t alpha;           // percent
    uint32_t texture_address; // a Direct3D texture address mode: 1 wrap, 2 mirror, 3 clamp
    uint16_t age;             // frames, for what fades out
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

// The twelve render modes of a placed model.
enum RNT_render_mode : uint8_t {
    RN_MODE_UNCHANGED = 0,
    RN_MODE_ADDITIVE = 1,
    RN_MODE_TRANSLUCENT = 2,
    RN_MODE_OPAQUE = 3,
    RN_MODE_EMISSIVE = 4,
    RN_MODE_LIT_WINDOWS = 5,
    RN_MODE_TWO_SIDED = 6,
    RN_MODE_TWO_SIDED_TRANSLUCENT = 7,
    RN_MODE_NIGHT_LIT = 8,
    RN_MODE_NIGHT_WINDOWS = 9,
    RN_MODE_FADED = 10,
    RN_MODE_ENV_MAPPED = 11,
};

// Kind bits of placed models.
constexpr uint16_t RN_KIND_SHIP = 1;
constexpr uint16_t RN_KIND_PART = 2;
constexpr uint16_t RN_KIND_PLANET = 4;
constexpr uint16_t RN_KIND_PRIMITIVE = 8;
constexpr uint16_t RN_KIND_MISSILE = 16;
constexpr uint16_t RN_KIND_BEAM = 32;
constexpr uint16_t RN_KIND_NEBULA = 64;
constexpr uint16_t RN_KIND_RING_FRAGMENT = 256;
constexpr uint16_t RN_KIND_ATMOSPHERE = 512;
constexpr uint16_t RN_KIND_DEBRIS = 2048;
constexpr uint16_t RN_KIND_PLANET_LIKE = 4096;

// Fills a record as every creator starts one: in use, scale 1, kind 1, no model.
void rn_init_poly(RNT_poly *poly);

/* ---- cull lists (culling.cpp) ---- */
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

/* ---- particles (particle.cpp) ---- */
constexpr int PT_MAX_PARTICLES = 8000;

// One frame of a particle's sprite sheet: shown while the age modulo the cycle is at most
// last_age (all ones: no limit).
struct PTT_sprite_frame {
    uint32_t last_age;
    uint32_t second; // all ones; read by nothing
    float tu0, tv0, tu1, tv1;
};

// What a particle does once a frame while it lives.
enum PTT_behaviour : uint32_t {
    PT_NO_BEHAVIOUR = 0,
    PT_DRIFT = 1,   // moves by its direction, grows
    PT_VOLCANO = 2, // launched along its direction, slowed, pulled back along the second one
};

struct PTT_particle {
    uint32_t in_use;
    BMT_texture *texture; // the sprite sheet; particles are drawn grouped by it
    float x, y, z;
    float direction[3];
    float speed, min_speed, max_speed, speed_change;
    float direction2[3];
    float speed2, min_speed2, max_speed2, speed2_change;
    uint32_t age, lifetime; // frames; freed at the age after the lifetime
    uint32_t frame_cycle;   // never 0
    uint32_t current_frame; // 0-15
    float size;             // half the edge of the square
    float start_size, growth, creation_size;
    uint32_t behaviour; // PTT_behaviour
    PTT_sprite_frame frames[16];
};
extern PTT_particle *pt_particles; // "Particles"

// Claims the first free slot with the defaults; its index, or -1 with every slot live.
int pt_create_particle(float x, float y, float z, float size, const float *direction, float speed,
                       BMT_texture *texture);
// The three emitters: 0 made, 1 the pool is full. Direction may be null (not for volcanoes).
int pt_create_explosion_particle(float x, float y, float z, float size, const float *direction,
                                 float speed);
int pt_create_hit_particle(float x, float y, float z, float size, const float *direction,
                           float speed);
int pt_create_volcano_particle(float x, float y, float z, float size, const float *direction,
                               float speed);
void pt_move_particles();
