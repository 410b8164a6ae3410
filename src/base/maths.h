// Angle tables, vector maths and the one seeded random generator.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- random numbers (maths.cpp) ---- */
// One generator for the whole program: seeded designs, planets, species and offers repeat exactly.
// Each thread has its own state, so work a worker thread does beside the main thread (a texture it
// seeds itself) neither takes nor moves the main thread's draws.
extern thread_local uint32_t mt_rand_state;
uint32_t mt_srand(uint32_t seed); // seeds and returns the first draw
void mt_seed(uint32_t seed);      // seeds without drawing
uint32_t mt_rand();               // 0-32767

/* ---- angle tables (maths.cpp) ---- */
// Angles are u32 tenths of a degree: 3600 a full turn, and the tables also hold index 3600.
constexpr uint32_t MT_FULL_TURN = 3600;
constexpr int MT_TABLE_SIZE = 3601;
extern float mt_sin_table[MT_TABLE_SIZE];
extern float mt_cos_table[MT_TABLE_SIZE];
extern float mt_tan_table[MT_TABLE_SIZE];

// Fills the three tables; start-up calls it before anything turns.
void mt_create_angle_tables();

// The one way into the tables: an index above 3600 is taken modulo 3600, never read past the end.
inline uint32_t mt_angle_index(uint32_t angle)
{
    return angle > MT_FULL_TURN ? angle % MT_FULL_TURN : angle;
}
inline float mt_sin(uint32_t angle) { return mt_sin_table[mt_angle_index(angle)]; }
inline float mt_cos(uint32_t angle) { return mt_cos_table[mt_angle_index(angle)]; }
inline float mt_tan(uint32_t angle) { return mt_tan_table[mt_angle_index(angle)]; }

// Whole units of a value that may come from a damaged file: below 0 or not a number gives 0, past
// the range the largest u32, where a plain conversion would be undefined.
inline uint32_t mt_float_to_u32(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

/* ---- vectors (maths.cpp) ---- */
struct MTT_vector {
    float x, y, z;
};

void mt_sub_vector(const MTT_vector *a, const MTT_vector *b, MTT_vector *out); // out = b - a
float mt_det_vector_length(const MTT_vector *v);
void mt_div_vector(MTT_vector *v, float s);
float mt_dot_product(const MTT_vector *a, const MTT_vector *b);
void mt_cross_product(const MTT_vector *a, const MTT_vector *b, MTT_vector *out);
// The unit normal of the triangle; zero when its corners fall on one line.
void mt_det_face_normal(const MTT_vector *p0, const MTT_vector *p1, const MTT_vector *p2,
                        MTT_vector *out);
void mt_det_face_plane(const MTT_vector *p0, const MTT_vector *p1, const MTT_vector *p2, float *a,
                       float *b, float *c, float *d);

/* ---- turns (maths.cpp) ---- */
// The angles that turn (0, 0, 1) into the direction; up may be nullptr (angle z is then 0).
void mt_det_vector_angles(const MTT_vector *direction, const MTT_vector *up, uint32_t *angle_x,
                          uint32_t *angle_y, uint32_t *angle_z);
void mt_add_rotation(uint32_t rx, uint32_t ry, uint32_t rz, uint32_t *angle_x, uint32_t *angle_y,
                     uint32_t *angle_z);
void mt_rotate_vector(MTT_vector *v, uint32_t ax, uint32_t ay, uint32_t az);
void mt_inv_rotate_vector(MTT_vector *v, uint32_t ax, uint32_t ay, uint32_t az);
void mt_rotate_x_cs(MTT_vector *v, float cosine, float sine);
void mt_rotate_y_cs(MTT_vector *v, float cosine, float sine);
void mt_rotate_z_cs(MTT_vector *v, float cosine, float sine);
int32_t mt_turn_angle(int32_t angle, int32_t target, int32_t min_step, int32_t max_step);
// 2-D: only x and y of the corners are read. Edges and corners count as inside.
int mt_point_in_triangle(const MTT_vector *a, const MTT_vector *b, const MTT_vector *c, float x,
                         float y);
