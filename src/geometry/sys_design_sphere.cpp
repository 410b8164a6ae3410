// Spheres and domes built in a composite, their longitude-latitude texture pairs, and the random
// vertex patches of the planet builders.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"

#include <cmath>

// A sphere face: only the low four flag bits are set, so a slot's stale high bits survive, as
// the planet builders have always relied on.
static void sdsp_set_face(SDT_comp_poly_def *comp, uint32_t f, uint32_t a, uint32_t b, uint32_t c)
{
    SDT_poly_face &face = comp->faces[f];
    face.flags = static_cast<uint8_t>((face.flags & ~SD_FACE_TYPE_MASK) | SD_FACE_UNTEXTURED);
    face.terrain = 0;
    face.texture = 0;
    face.texture2 = 0;
    face.two_sided = 0;
    face.vertex_count = 3;
    face.vertex[0] = a;
    face.vertex[1] = b;
    face.vertex[2] = c;
    mt_det_face_normal(&comp->vertices[a], &comp->vertices[b], &comp->vertices[c], &face.normal);
}

// Writes the six cap points as vertices base..base+5 and the cap's five faces from face first on.
static void sdsp_add_cap(SDT_comp_poly_def *comp, const MTT_vector cap[6], uint32_t base,
                         uint32_t first)
{
    for (uint32_t k = 0; k < 6; ++k)
        comp->vertices[base + k] = cap[k];
    for (uint32_t k = 0; k < 4; ++k)
        sdsp_set_face(comp, first + k, base + k + 1, base + k, base + 5);
    sdsp_set_face(comp, first + 4, base, base + 4, base + 5);
}

static void sdsp_turn_y(MTT_vector *v, uint32_t angle)
{
    mt_rotate_y_cs(v, mt_cos(angle), mt_sin(angle));
}

static void sdsp_turn_x(MTT_vector *v, uint32_t angle)
{
    mt_rotate_x_cs(v, mt_cos(angle), mt_sin(angle));
}

// Texture pairs for every face, then the (empty) seam matching, as every sphere builder ends.
static void sdsp_texture_sphere(SDT_comp_poly_def *comp)
{
    for (uint32_t f = 0; f < comp->face_count; ++f)
        sdsp_set_face_text_coords(comp->radius, SDSP_TEXT_WIDTH, 3600, 1800, comp, f);
    sdsp_match_text_coords(comp, comp->radius, SDSP_TEXT_WIDTH);
}

/*
==================
sdsp_create_sphere

Replaces the composite with a 60-face sphere: twelve five-face caps on the directions of an
icosahedron's corners, welded to 32 vertices. With the pole switch the caps' poles reach the
radius (a pentakis dodecahedron). The face slots are not cleared.
==================
*/
void sdsp_create_sphere(SDT_comp_poly_def *comp, float radius, uint32_t pole)
{
    MTT_vector cap[6];
    cap[0] = {0.0f, 0.0f, radius * mt_cos(536)};
    for (uint32_t k = 1; k <= 4; ++k) {
        cap[k] = cap[0];
        sdsp_turn_y(&cap[k], (5 - k) * 720);
    }
    for (uint32_t k = 0; k <= 4; ++k)
        cap[k].y += radius * mt_sin(526);
    cap[5] = pole ? MTT_vector{0.0f, radius, 0.0f} : MTT_vector{0.0f, radius * mt_sin(536), 0.0f};
    sdsp_add_cap(comp, cap, 0, 0);

    for (MTT_vector &p : cap) {
        sdsp_turn_y(&p, 360);
        sdsp_turn_x(&p, 634);
    }
    for (uint32_t c = 1; c <= 5; ++c) {
        sdsp_add_cap(comp, cap, c * 6, c * 5);
        for (MTT_vector &p : cap)
            sdsp_turn_y(&p, 720);
    }

    for (uint32_t i = 0; i < 36; ++i) {
        comp->vertices[36 + i] = comp->vertices[i];
        sdsp_turn_x(&comp->vertices[36 + i], 1800);
    }
    for (uint32_t i = 0; i < 30; ++i) {
        const SDT_poly_face &upper = comp->faces[i];
        sdsp_set_face(comp, 30 + i, upper.vertex[0] + 36, upper.vertex[1] + 36,
                      upper.vertex[2] + 36);
    }

    comp->type = 0;
    comp->vertex_count = 72;
    comp->face_count = 60;
    comp->radius = radius;
    comp->sphere_count = 0;
    sd_weld_vertices(comp);
    sdsp_texture_sphere(comp);
}

/*
==================
sdsp_subdivide_sphere

Splits every face into four with midpoints pushed out to the composite's radius; neighbouring
faces' shared midpoints are welded. Refused with an error when the result would not fit.
==================
*/
void sdsp_subdivide_sphere(SDT_comp_poly_def *comp)
{
    uint32_t v0 = comp->vertex_count;
    uint32_t f0 = comp->face_count;
    if (v0 + 3 * f0 > SD_COMP_MAX || 4 * f0 > SD_COMP_MAX) {
        LOG_ERROR("Too many vertices or faces V:%u F:%u -> V:%u F:%u (max %d)", v0, f0,
                  v0 + 3 * f0, 4 * f0, SD_COMP_MAX);
        return;
    }
    float r = comp->radius;
    uint32_t v = v0, nf = f0;
    for (uint32_t f = 0; f < f0; ++f) {
        SDT_poly_face &face = comp->faces[f];
        uint32_t a = face.vertex[0], b = face.vertex[1], c = face.vertex[2];
        uint32_t m0 = v, m1 = v + 1, m2 = v + 2;
        sdsp_push_to_radius(&comp->vertices[a], &comp->vertices[b], &comp->vertices[m0], r);
        sdsp_push_to_radius(&comp->vertices[b], &comp->vertices[c], &comp->vertices[m1], r);
        sdsp_push_to_radius(&comp->vertices[c], &comp->vertices[a], &comp->vertices[m2], r);
        v += 3;
        const uint32_t corners[3][3] = {{a, m0, m2}, {b, m1, m0}, {c, m2, m1}};
        for (const auto &t : corners) {
            SDT_poly_face &child = comp->faces[nf++];
            child.flags = static_cast<uint8_t>((child.flags & ~SD_FACE_TYPE_MASK) |
                                               (face.flags & SD_FACE_TYPE_MASK));
            child.terrain = face.terrain;
            child.texture = face.texture;
            child.texture2 = face.texture2;
            child.two_sided = face.two_sided;
            child.vertex_count = face.vertex_count;
            for (int k = 0; k < 3; ++k)
                child.vertex[k] = t[k];
            mt_det_face_normal(&comp->vertices[t[0]], &comp->vertices[t[1]],
                               &comp->vertices[t[2]], &child.normal);
        }
        face.vertex[0] = m0;
        face.vertex[1] = m1;
        face.vertex[2] = m2;
        mt_det_face_normal(&comp->vertices[m0], &comp->vertices[m1], &comp->vertices[m2],
                           &face.normal);
    }
    comp->vertex_count = v;
    comp->face_count = nf;
    sd_weld_vertices(comp);
    sdsp_texture_sphere(comp);
}

/*
==================
sdsp_push_to_radius

The midpoint of a and b on the sphere of the radius; returns how far it had to move. A radius of
0 gives the plain midpoint and 0.
==================
*/
float sdsp_push_to_radius(const MTT_vector *a, const MTT_vector *b, MTT_vector *out, float radius)
{
    MTT_vector m = {(a->x + b->x) / 2.0f, (a->y + b->y) / 2.0f, (a->z + b->z) / 2.0f};
    float result = 0.0f;
    if (radius != 0.0f) {
        float length = mt_det_vector_length(&m);
        float scale = radius / length;
        m.x *= scale;
        m.y *= scale;
        m.z *= scale;
        result = radius - length;
    }
    *out = m;
    return result;
}

/*
==================
sdsp_det_text_coord

Longitude and latitude of a direction as a texel pair, for a texture d + 1 wide. The angles are
worked in double: in float the axis directions come out a tenth of a degree off, and the poles
would land on another row. The radius and the two turn sizes are not read.
==================
*/
void sdsp_det_text_coord(float, uint32_t d, uint32_t, uint32_t, const MTT_vector *direction,
                         uint16_t *u, uint16_t *v)
{
    MTT_vector n = *direction;
    float length = mt_det_vector_length(&n);
    if (length > 0.0f)
        mt_div_vector(&n, length);
    // 6.283185308 is a little above two pi, so the poles come out at latitude +-899.
    int32_t latitude = static_cast<int32_t>(std::asin(static_cast<double>(n.y)) * 3600.0 /
                                            6.283185308);
    int32_t longitude = static_cast<int32_t>(
        std::atan2(static_cast<double>(n.x), static_cast<double>(n.z)) * 3600.0 / 6.283185308);
    double across = static_cast<double>((longitude + 4500) % 3600) / 3600.0;
    double down = static_cast<double>((4500 - latitude) % 3600) / 1800.0;
    *u = static_cast<uint16_t>(static_cast<uint32_t>(static_cast<double>(d) * across));
    *v = static_cast<uint16_t>(static_cast<uint32_t>(static_cast<double>(d) * down));
}

/*
==================
sdsp_set_face_text_coords

A face's sphere pairs from its first three corners. A face across the seam has its small u moved
past the texture's right edge; a pole corner takes the average u of the other two.
==================
*/
void sdsp_set_face_text_coords(float radius, uint32_t width, uint32_t full_turn,
                               uint32_t half_turn, SDT_comp_poly_def *comp, uint32_t face)
{
    SDT_poly_face &f = comp->faces[face];
    uint32_t d = width - 1;
    uint32_t limit = (d * 4) / 5;
    for (int k = 0; k < 3; ++k)
        sdsp_det_text_coord(radius, d, full_turn, half_turn, &comp->vertices[f.vertex[k]],
                            &f.uv[k][0], &f.uv[k][1]);

    bool across_seam = false;
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            int32_t gap = static_cast<int32_t>(f.uv[a][0]) - static_cast<int32_t>(f.uv[b][0]);
            if (static_cast<uint32_t>(gap < 0 ? -gap : gap) > limit)
                across_seam = true;
        }
    if (across_seam)
        for (int k = 0; k < 3; ++k)
            if (f.uv[k][0] < d - limit)
                f.uv[k][0] = static_cast<uint16_t>(f.uv[k][0] + d);

    auto average_others = [&](int k) {
        uint32_t sum = static_cast<uint32_t>(f.uv[(k + 1) % 3][0]) + f.uv[(k + 2) % 3][0];
        f.uv[k][0] = static_cast<uint16_t>(sum / 2);
    };
    for (int k = 0; k < 3; ++k)
        if (f.uv[k][1] == 0)
            average_others(k);
    for (int k = 0; k < 3; ++k)
        if (f.uv[k][1] == width - 2)
            average_others(k);
}

/*
==================
sdsp_match_text_coords

Kept for its callers; the pairs need no matching across faces.
==================
*/
void sdsp_match_text_coords(SDT_comp_poly_def *, float, uint32_t) {}

// Removes the faces for which gone() holds, the last face taking each freed place, then the
// vertices no face uses, and flattens what is left above y = 0 onto it.
template <typename Gone> static void sdsp_cut(SDT_comp_poly_def *comp, Gone gone)
{
    uint32_t f = 0;
    while (f < comp->face_count) {
        if (gone(comp->faces[f])) {
            --comp->face_count;
            comp->faces[f] = comp->faces[comp->face_count];
        } else {
            ++f;
        }
    }
    sd_delete_unused_vert(comp);
    for (uint32_t i = 0; i < comp->vertex_count; ++i)
        if (comp->vertices[i].y > 0.0f)
            comp->vertices[i].y = 0.0f;
}

/*
==================
sdsp_cut_dome

Keeps the lower half of a sphere: faces wholly above y = 0 go and the rim is flattened onto it.
==================
*/
void sdsp_cut_dome(SDT_comp_poly_def *comp, uint32_t)
{
    sdsp_cut(comp, [&](const SDT_poly_face &face) {
        return comp->vertices[face.vertex[0]].y > 0.0f && comp->vertices[face.vertex[1]].y > 0.0f &&
               comp->vertices[face.vertex[2]].y > 0.0f;
    });
}

/*
==================
sdsp_cut_framed_dome

A dome of open frames: every face is framed first, then the quads wholly above y = 0 go. When
the frames do not fit, the composite is left as it was.
==================
*/
void sdsp_cut_framed_dome(SDT_comp_poly_def *comp, float fraction, uint8_t two_sided)
{
    if (sd_create_face_frames(comp, fraction, two_sided) != 0)
        return;
    sdsp_cut(comp, [&](const SDT_poly_face &face) {
        for (int k = 0; k < 4; ++k)
            if (!(comp->vertices[face.vertex[k]].y > 0.0f))
                return false;
        return true;
    });
}

/*
==================
sdsp_grow_vertex_patch

Paints a seed vertex and grows into neighbouring corners one time in eight. The call counter
counts calls over the whole growth, so nothing is painted after the 30th; the draws for
neighbours go on in face and corner order regardless, and seeded planets depend on them.
==================
*/
void sdsp_grow_vertex_patch(uint32_t *painted, uint32_t budget, uint32_t vertex,
                            uint32_t first_call, uint8_t range, uint32_t *calls, uint8_t *shades,
                            const SDT_comp_poly_def *comp)
{
    ++*calls;
    uint8_t shade = shades[vertex];
    if (!(*painted <= budget && *calls < 31 && (shade == 1 || shade == 255)))
        return;
    if (shade == 255) {
        if (first_call == 0)
            shades[vertex] = static_cast<uint8_t>(1 + mt_rand() % (range - 1));
        else
            shades[vertex] = static_cast<uint8_t>(((3 * range) >> 2) + mt_rand() % (range >> 2));
    } else {
        shades[vertex] = static_cast<uint8_t>((range >> 1) + mt_rand() % (range >> 1));
    }
    ++*painted;

    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        for (int k = 0; k < 3; ++k) {
            if (face.vertex[k] != vertex)
                continue;
            int others[2];
            int n = 0;
            for (int j = 0; j < 3; ++j)
                if (j != k)
                    others[n++] = j;
            for (int j : others)
                if (mt_rand() % 8 == 0)
                    sdsp_grow_vertex_patch(painted, budget, face.vertex[j], 0, range, calls,
                                           shades, comp);
        }
    }
}
