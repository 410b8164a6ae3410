// Vector maths in floats and integer angles, and the program's one random generator.
#include "base/maths.h"

#include <cmath>

thread_local uint32_t mt_rand_state = 1;

float mt_sin_table[MT_TABLE_SIZE];
float mt_cos_table[MT_TABLE_SIZE];
float mt_tan_table[MT_TABLE_SIZE];

// Radians to tenths of a degree. The divisor is a shade above two pi, so exact quarter and half
// turns come out one tenth short after truncation; seeded designs depend on that.
static const double mt_angle_factor = 3600.0 / 6.283185308;

/*
==================
mt_srand

Seeds the generator and returns its first draw.
==================
*/
uint32_t mt_srand(uint32_t seed)
{
    mt_rand_state = seed;
    return mt_rand();
}

void mt_seed(uint32_t seed)
{
    mt_rand_state = seed;
}

uint32_t mt_rand()
{
    mt_rand_state = mt_rand_state * 214013u + 2531011u;
    return (mt_rand_state >> 16) & 0x7FFFu;
}

/*
==================
mt_create_angle_tables

The angle is formed in single precision, the functions taken in double and stored as float, so the
tangent at a quarter turn is huge but finite.
==================
*/
void mt_create_angle_tables()
{
    for (int i = 0; i < MT_TABLE_SIZE; ++i) {
        float angle = (2.0f * static_cast<float>(i) * 3.141592654f) / 3600.0f;
        double a = static_cast<double>(angle);
        mt_sin_table[i] = static_cast<float>(std::sin(a));
        mt_cos_table[i] = static_cast<float>(std::cos(a));
        mt_tan_table[i] = static_cast<float>(std::tan(a));
    }
}

/* ---- vectors ---- */

void mt_sub_vector(const MTT_vector *a, const MTT_vector *b, MTT_vector *out)
{
    out->x = b->x - a->x;
    out->y = b->y - a->y;
    out->z = b->z - a->z;
}

float mt_det_vector_length(const MTT_vector *v)
{
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

void mt_div_vector(MTT_vector *v, float s)
{
    v->x /= s;
    v->y /= s;
    v->z /= s;
}

float mt_dot_product(const MTT_vector *a, const MTT_vector *b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

void mt_cross_product(const MTT_vector *a, const MTT_vector *b, MTT_vector *out)
{
    MTT_vector r;
    r.x = a->y * b->z - a->z * b->y;
    r.y = -(a->x * b->z - a->z * b->x);
    r.z = a->x * b->y - a->y * b->x;
    *out = r;
}

void mt_det_face_normal(const MTT_vector *p0, const MTT_vector *p1, const MTT_vector *p2,
                        MTT_vector *out)
{
    MTT_vector e1, e2;
    mt_sub_vector(p0, p1, &e1);
    mt_sub_vector(p0, p2, &e2);
    mt_cross_product(&e1, &e2, out);
    float length = mt_det_vector_length(out);
    if (length > 0.0f)
        mt_div_vector(out, length);
}

void mt_det_face_plane(const MTT_vector *p0, const MTT_vector *p1, const MTT_vector *p2, float *a,
                       float *b, float *c, float *d)
{
    MTT_vector n;
    mt_det_face_normal(p0, p1, p2, &n);
    *a = n.x;
    *b = n.y;
    *c = n.z;
    *d = n.x * p0->x + n.y * p0->y + n.z * p0->z;
}

/* ---- turns ---- */

void mt_rotate_x_cs(MTT_vector *v, float c, float s)
{
    float y = v->y * c + v->z * s;
    float z = -s * v->y + v->z * c;
    v->y = y;
    v->z = z;
}

void mt_rotate_y_cs(MTT_vector *v, float c, float s)
{
    float x = v->x * c + v->z * s;
    float z = -s * v->x + v->z * c;
    v->x = x;
    v->z = z;
}

void mt_rotate_z_cs(MTT_vector *v, float c, float s)
{
    float x = v->x * c + v->y * s;
    float y = -s * v->x + v->y * c;
    v->x = x;
    v->y = y;
}

/*
==================
mt_rotate_vector

About z, then x, then y; a zero angle is skipped, so no angle leaves the vector bit for bit.
==================
*/
void mt_rotate_vector(MTT_vector *v, uint32_t ax, uint32_t ay, uint32_t az)
{
    if (az)
        mt_rotate_z_cs(v, mt_cos(az), mt_sin(az));
    if (ax)
        mt_rotate_x_cs(v, mt_cos(ax), mt_sin(ax));
    if (ay)
        mt_rotate_y_cs(v, mt_cos(ay), mt_sin(ay));
}

// The table index of the negative angle.
static uint32_t mt_inverse_index(uint32_t angle)
{
    return MT_FULL_TURN - mt_angle_index(angle);
}

/*
==================
mt_inv_rotate_vector

Undoes mt_rotate_vector: about y, x, then z, each by the negative angle.
==================
*/
void mt_inv_rotate_vector(MTT_vector *v, uint32_t ax, uint32_t ay, uint32_t az)
{
    if (ay)
        mt_rotate_y_cs(v, mt_cos(mt_inverse_index(ay)), mt_sin(mt_inverse_index(ay)));
    if (ax)
        mt_rotate_x_cs(v, mt_cos(mt_inverse_index(ax)), mt_sin(mt_inverse_index(ax)));
    if (az)
        mt_rotate_z_cs(v, mt_cos(mt_inverse_index(az)), mt_sin(mt_inverse_index(az)));
}

// atan2 in tenths of a degree, truncated towards zero and brought into 0-3599.
static uint32_t mt_atan2_angle(float y, float x)
{
    double product = std::atan2(static_cast<double>(y), static_cast<double>(x)) * mt_angle_factor;
    int32_t angle = static_cast<int32_t>(product);
    if (angle < 0)
        angle += 3600;
    else if (angle >= 3600)
        angle -= 3600;
    return static_cast<uint32_t>(angle);
}

/*
==================
mt_det_vector_angles

Heading from x and z, pitch from y against the horizontal length along that heading, and the roll
from the up vector turned back by heading and pitch.
==================
*/
void mt_det_vector_angles(const MTT_vector *d, const MTT_vector *up, uint32_t *angle_x,
                          uint32_t *angle_y, uint32_t *angle_z)
{
    uint32_t ay = mt_atan2_angle(d->x, d->z);
    uint32_t back_y = MT_FULL_TURN - ay;
    float h = d->z * mt_cos(back_y) - mt_sin(back_y) * d->x;
    uint32_t ax = mt_atan2_angle(d->y, h);
    uint32_t az = 0;
    if (up) {
        uint32_t back_x = MT_FULL_TURN - ax;
        float u1x = up->z * mt_sin(back_y) + up->x * mt_cos(back_y);
        float u1z = up->z * mt_cos(back_y) - mt_sin(back_y) * up->x;
        float u2y = u1z * mt_sin(back_x) + up->y * mt_cos(back_x);
        az = mt_atan2_angle(u1x, u2y);
    }
    *angle_x = ax;
    *angle_y = ay;
    *angle_z = az;
}

/*
==================
mt_add_rotation

Turns the absolute angles by a rotation given in the object's own frame.
==================
*/
void mt_add_rotation(uint32_t rx, uint32_t ry, uint32_t rz, uint32_t *angle_x, uint32_t *angle_y,
                     uint32_t *angle_z)
{
    MTT_vector forward = {0.0f, 0.0f, 1.0f};
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&forward, rx, ry, rz);
    mt_rotate_vector(&up, rx, ry, rz);
    mt_rotate_vector(&forward, *angle_x, *angle_y, *angle_z);
    mt_rotate_vector(&up, *angle_x, *angle_y, *angle_z);
    mt_det_vector_angles(&forward, &up, angle_x, angle_y, angle_z);
}

/*
==================
mt_turn_angle

One step of the angle towards the target, the short way round. Within 30 degrees of the target
the step shrinks linearly from the maximum to the minimum; a tie at half a turn turns down.
==================
*/
int32_t mt_turn_angle(int32_t angle, int32_t target, int32_t min_step, int32_t max_step)
{
    // Wide arithmetic keeps wild arguments from overflowing; in range it changes nothing.
    int64_t a = angle, b = target, lo = min_step;
    int64_t d = a > b ? a - b : b - a;
    int64_t step = max_step;
    if (lo < step && lo > 0 && d < 300)
        step = lo + (step - lo) * d / 300;
    if (lo < step && lo > 0 && d > 3300)
        step = lo + (step - lo) * (3600 - d) / 300;
    if (d <= step)
        return target;
    int64_t result;
    if ((d < 1800 && a < b) || (d > 1800 && a > b)) {
        result = a + step;
        if (result >= 3600)
            result -= 3600;
    } else {
        result = a - step;
        if (result < 0)
            result += 3600;
    }
    return static_cast<int32_t>(result);
}

static int mt_sign(float v)
{
    return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

static int mt_edge_side(const MTT_vector *p, const MTT_vector *q, float x, float y)
{
    return mt_sign((y - p->y) * (q->x - p->x) - (q->y - p->y) * (x - p->x));
}

int mt_point_in_triangle(const MTT_vector *a, const MTT_vector *b, const MTT_vector *c, float x,
                         float y)
{
    int s1 = mt_edge_side(a, b, x, y);
    int s2 = mt_edge_side(b, c, x, y);
    int s3 = mt_edge_side(c, a, x, y);
    if (s1 == s2 && s2 == s3)
        return 1;
    // On an edge line: inside when the other two sides agree or a second edge line passes too.
    if (s1 == 0 && (s2 == s3 || s2 == 0 || s3 == 0))
        return 1;
    if (s2 == 0 && (s1 == s3 || s1 == 0 || s3 == 0))
        return 1;
    if (s3 == 0 && (s1 == s2 || s1 == 0 || s2 == 0))
        return 1;
    return 0;
}
