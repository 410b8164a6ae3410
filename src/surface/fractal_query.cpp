// Questions ships, landing and the renderer ask of the planet surface: height above the ground,
// the face under a point, and the daylight there. Both face searches read the subdivided mesh of
// the current cycle in its viewer frame, from phase 9 on.
#include "surface/surface.h"

#include "base/log.h"

#include <cmath>

namespace {

constexpr float FR_NO_GROUND = 9999999.0f;

const RNT_poly *fr_planet_model()
{
    return fr_planet ? fr_planet->poly : nullptr;
}

// Point p into the cycle's viewer frame.
MTT_vector fr_to_view(const float p[3])
{
    MTT_vector v = {p[0] - fr_view_pos[0], p[1] - fr_view_pos[1], p[2] - fr_view_pos[2]};
    mt_inv_rotate_vector(&v, fr_view_angles[0], fr_view_angles[1], fr_view_angles[2]);
    return v;
}

uint32_t fr_vertex(uint32_t v)
{
    return v < static_cast<uint32_t>(FR_MAX_VERTS) ? v : 0;
}

} // namespace

/*
==================
fr_det_view_face

Linear: a cheap box test on the largest face radius against the first corner, then the triangle
test, edges inside. The first face in table order wins.
==================
*/
uint32_t fr_det_view_face(float x, float y)
{
    if (!fr_split_poly)
        return FR_NO_FACE;
    const FRT_fractal_poly &m = *fr_split_poly;
    const uint32_t faces = m.face_count < static_cast<uint32_t>(FR_MAX_FACES)
                               ? m.face_count
                               : static_cast<uint32_t>(FR_MAX_FACES);
    const float reach = fr_max_face_radius;
    for (uint32_t f = 0; f < faces; ++f) {
        const uint32_t *v = m.faces[f].vertex;
        const MTT_vector &a = m.view_vertices[fr_vertex(v[0])];
        if (!(std::fabs(x - a.x) <= reach && std::fabs(y - a.y) <= reach))
            continue;
        if (mt_point_in_triangle(&a, &m.view_vertices[fr_vertex(v[1])],
                                 &m.view_vertices[fr_vertex(v[2])], x, y))
            return f;
    }
    return FR_NO_FACE;
}

/*
==================
fr_det_plane_height

A face seen edge-on has no height at (x, y): it answers as no face would.
==================
*/
float fr_det_plane_height(const MTT_vector *a, const MTT_vector *b, const MTT_vector *c, float x,
                          float y)
{
    float na, nb, nc, d;
    mt_det_face_plane(a, b, c, &na, &nb, &nc, &d);
    if (!(std::fabs(nc) >= 1e-6f))
        return FR_NO_GROUND;
    return (d - na * x - nb * y) / nc;
}

float fr_det_pos_height(float x, float y, uint8_t *type)
{
    const uint32_t f = fr_det_view_face(x, y);
    if (f == FR_NO_FACE) {
        LOG_WARNING("Unable to find position on Planet %f %f %d", static_cast<double>(x),
                    static_cast<double>(y),
                    static_cast<int>(fr_split_poly ? fr_split_poly->face_count : 0));
        return FR_NO_GROUND;
    }
    const FRT_fractal_poly &m = *fr_split_poly;
    const uint32_t *v = m.faces[f].vertex;
    if (type)
        *type = m.faces[f].type;
    return fr_det_plane_height(&m.view_vertices[fr_vertex(v[0])], &m.view_vertices[fr_vertex(v[1])],
                               &m.view_vertices[fr_vertex(v[2])], x, y);
}

/*
==================
fr_det_altitude

Far up, or while the cycle is still selecting and splitting, the sphere answers; close by, the
distance along the line of sight down to the face under the point (negative below it).
==================
*/
int fr_det_altitude(const float position[3], float *altitude, uint32_t *type)
{
    const RNT_poly *model = fr_planet_model();
    if (!position || frrg_active || !fr_active || !model) {
        *altitude = 1000000.0f;
        return 1;
    }
    MTT_vector d = {position[0] - model->x, position[1] - model->y, position[2] - model->z};
    const float sphere = mt_det_vector_length(&d) - fr_planet->radius;
    if (sphere > 10000.0f || fr_phase < 9) {
        *altitude = sphere;
        return 1;
    }
    const MTT_vector p = fr_to_view(position);
    uint8_t t = 0;
    const float ground = fr_det_pos_height(p.x, p.y, &t);
    *altitude = ground - p.z;
    if (ground != FR_NO_GROUND && type)
        *type = t;
    return *altitude > 100000.0f ? 1 : 0;
}

/*
==================
fr_det_pos_face

A mesh left by a cycle of a surface no longer live (or under a live ring field) is not reported
as ground.
==================
*/
int fr_det_pos_face(const float position[3], float normal[3], uint8_t *type)
{
    if (!position || fr_phase < 9 || !fr_active || frrg_active || !fr_split_poly)
        return 1;
    const MTT_vector p = fr_to_view(position);
    const uint32_t f = fr_det_view_face(p.x, p.y);
    if (f == FR_NO_FACE)
        return 1;
    const FRT_fractal_poly &m = *fr_split_poly;
    const uint32_t *v = m.faces[f].vertex;
    *type = m.faces[f].type;
    MTT_vector n;
    mt_det_face_normal(&m.vertices[fr_vertex(v[0])], &m.vertices[fr_vertex(v[1])],
                       &m.vertices[fr_vertex(v[2])], &n);
    mt_rotate_vector(&n, m.angles[0], m.angles[1], m.angles[2]);
    normal[0] = n.x, normal[1] = n.y, normal[2] = n.z;
    return 0;
}

/*
==================
fr_det_daylight

The fourth root of the sun's height above the local horizon plus 0.2, clamped to 0..1: full light
within about 37 degrees of the zenith, none a little below the horizon.
==================
*/
float fr_det_daylight(const float position[3])
{
    if (!fr_planet || !sl_planets)
        return 0.0f;
    // The planet's view object: its placed model, or the stand-in the solar map puts in its place
    // while it draws the planet.
    const RNT_poly *body = fr_planet->poly;
    const RNT_poly *sun = sl_planets[0].poly;
    if (!body || !sun)
        return 0.0f;
    MTT_vector a = {body->x - position[0], body->y - position[1], body->z - position[2]};
    MTT_vector s = {sun->x - body->x, sun->y - body->y, sun->z - body->z};
    const float la = mt_det_vector_length(&a), ls = mt_det_vector_length(&s);
    if (!(la > 0.0f) || !(ls > 0.0f))
        return 0.0f;
    const float t = (a.x * s.x + a.y * s.y + a.z * s.z) / (la * ls) - 0.2f;
    if (t >= 0.0f)
        return 0.0f;
    const float light = -t < 1.0f ? -t : 1.0f;
    return std::sqrt(std::sqrt(light));
}
