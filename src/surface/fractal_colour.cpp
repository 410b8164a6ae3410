// Face colouring of the subdivided mesh: the detail tile of each face's height band with alphas
// fading towards the band's top, the water's colour, alpha and blend weight by depth, and the
// face and vertex normals.
#include "surface/surface.h"

#include <cmath>

// The next face to colour. It is kept between calls so the work resumes where the last call
// stopped, and nothing shown here sets it back to 0.
uint32_t frtstx_colour_cursor = 0;

namespace {

constexpr uint32_t FRTSTX_FACES_PER_CALL = 8000;
// Tile origins in frtstx_det_tile are 170 apart, so each 168-wide tile leaves a 2-unit gap to its
// neighbour.
constexpr uint16_t FRTSTX_TILE = 168;

float frtstx_level(int level)
{
    return fr_planet ? fr_planet->terrain_levels[level] : 0.0f;
}

} // namespace

/*
==================
frtstx_det_height_band

A height on a threshold belongs to the lower band. A band of no width (thresholds from a damaged
template) has no top tenth: its fraction is 0.
==================
*/
void frtstx_det_height_band(float h, float *fraction, float *width, uint32_t *band)
{
    const float t[5] = {frtstx_level(PL_LEVEL_BEACH), frtstx_level(PL_LEVEL_GRASS),
                        frtstx_level(PL_LEVEL_TUNDRA), frtstx_level(PL_LEVEL_ROCK),
                        frtstx_level(PL_LEVEL_SNOW)};
    float start, end;
    // Heights up to the grass threshold are all band 1. For example, with thresholds 0.1 and 0.3,
    // h = 0.29 gives (0.19 / 0.2) − 0.9 = 0.05, so fraction climbs from 0 to 0.1 over the band's
    // top tenth.
    if (h <= t[0]) {
        *band = 1, start = 0.0f, end = t[0];
    } else if (h <= t[1]) {
        *band = 1, start = t[0], end = t[1];
    } else if (h <= t[2]) {
        *band = 2, start = t[1], end = t[2];
    } else if (h <= t[3]) {
        *band = 3, start = t[2], end = t[3];
    } else if (h <= t[4]) {
        *band = 4, start = t[3], end = t[4];
    } else {
        *band = 5, start = t[4], end = 1.0f;
    }
    const float range = end - start;
    float f = range > 0.0f ? (h - start) / range - 0.9f : 0.0f;
    *fraction = f > 0.0f ? f : 0.0f;
    *width = 0.1f;
}

void frtstx_det_tile(uint32_t band, uint16_t *u, uint16_t *v)
{
    static const uint16_t origins[6][2] = {{1, 1}, {171, 1}, {341, 1}, {1, 171}, {171, 171}, {341, 171}};
    // Bands above 5 use tile 0's origin.
    const uint32_t i = band <= 5 ? band : 0;
    *u = origins[i][0];
    *v = origins[i][1];
}

/*
==================
frtstx_colour_face

The waterline is held at 0.01 or more, so a damaged threshold never divides by zero.
==================
*/
void frtstx_colour_face(uint32_t face)
{
    FRT_fractal_poly *m = fr_split_poly;
    if (!fr_planet || !m || !fr_db || face >= static_cast<uint32_t>(FR_MAX_FACES))
        return;
    FRT_fractal_face &f = m->faces[face];
    uint32_t v[3];
    for (int k = 0; k < 3; ++k)
        v[k] = f.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? f.vertex[k] : 0;
    float w = frtstx_level(PL_LEVEL_BEACH) - 0.03f;
    if (!(w >= 0.01f))
        w = 0.01f;
    float h[3];
    for (int k = 0; k < 3; ++k) {
        const float raw = fr_db->height[v[k]];
        h[k] = raw < 0.0f ? 0.0f : raw > 1.0f ? 1.0f : raw;
        const uint32_t s = fr_db->seed[v[k]] % 10u;
        // d is the depth measure, held at the waterline w, so shore runs from 1 at height 0 to 0
        // at or above w. fade climbs from 0 to 1 over the first tenth of shore. For example, w =
        // 0.1 and h = 0.095 give shore 0.05 and fade 0.5.
        const float d = h[k] < w ? h[k] : w;
        const float shore = 1.0f - d / w;
        const float fade = shore <= 0.1f ? shore / 0.1f : 1.0f;
        const int32_t a = 255 - static_cast<int32_t>(d / w * 255.0f);
        // a runs from 0 to 255. From a = 64 up, 2a has bit 7 set, so OR-ing with 127 gives 255.
        // Below 64 it gives 127, so water alpha only ever takes those two values.
        const uint32_t alpha = a >= 128 ? 255u : (static_cast<uint32_t>(2 * a) | 127u);
        const uint32_t entry = static_cast<uint32_t>(d * 9999.0f) % static_cast<uint32_t>(FR_RAMP_SIZE);
        f.water[k] = (fr_colour_ramps[s][entry] & 0x00FFFFFFu) | alpha << 24;
        // The weight is 0.5 at fade 0 and s / 10 at fade 1. For example, seed remainder 7 gives
        // 0.7 at full fade.
        f.water_weight[k] = (static_cast<float>(s) / 10.0f - 0.5f) * fade + 0.5f;
    }
    if (f.type == 34)
        f.water[0] = f.water[1] = f.water[2] = 0xFFFF0000u;

    const MTT_vector &a = m->vertices[v[0]], &b = m->vertices[v[1]], &c = m->vertices[v[2]];
    const MTT_vector e1 = {b.x - a.x, b.y - a.y, b.z - a.z}, e2 = {c.x - a.x, c.y - a.y, c.z - a.z};
    // The face normal is the cross product of two edges, normalised unless the face has no area.
    // It is also added into each corner's vertex_normal, which therefore holds a running sum that
    // this code neither clears nor normalises.
    MTT_vector n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0f)
        n = {n.x / length, n.y / length, n.z / length};
    fr_db->face_normal[face] = n;
    for (uint32_t i : v) {
        fr_db->vertex_normal[i].x += n.x;
        fr_db->vertex_normal[i].y += n.y;
        fr_db->vertex_normal[i].z += n.z;
    }

    uint32_t band[3], alpha[3];
    for (int k = 0; k < 3; ++k) {
        float fraction, width;
        frtstx_det_height_band(h[k], &fraction, &width, &band[k]);
        // Fraction 0 gives angle 0, where the cosine is 1 and alpha is 255. The top of the band
        // gives angle 900.
        const uint32_t angle = static_cast<uint32_t>(fraction / 0.1f * 900.0f);
        const float cosine = mt_cos(angle);
        alpha[k] = cosine > 0.0f ? static_cast<uint32_t>(cosine * 255.0f) : 0u;
    }
    uint32_t lo = band[0], hi = band[0];
    for (uint32_t b : band) {
        lo = b < lo ? b : lo;
        hi = b > hi ? b : hi;
    }
    uint32_t tile = lo;
    // Across three bands, the top band's corners go fully clear, the lowest band's corners fully
    // opaque, and the middle band's tile is used. For example, bands 1, 2 and 3 give tile 2.
    // Across two bands, the upper corners go clear over the lower band's tile.
    if (hi - lo > 1) {
        for (int k = 0; k < 3; ++k) {
            if (band[k] >= hi)
                alpha[k] = 0;
            else if (band[k] <= lo)
                alpha[k] = 255;
        }
        tile = lo + 1;
    } else if (hi - lo == 1) {
        for (int k = 0; k < 3; ++k)
            if (band[k] > lo)
                alpha[k] = 0;
    }
    uint16_t u, t;
    frtstx_det_tile(tile, &u, &t);
    // The three corners map to the tile's top-left, top-right and bottom-left.
    const uint16_t pairs[3][2] = {{u, t}, {static_cast<uint16_t>(u + FRTSTX_TILE), t},
                                  {u, static_cast<uint16_t>(t + FRTSTX_TILE)}};
    for (int k = 0; k < 3; ++k) {
        f.uv[k][0] = pairs[k][0];
        f.uv[k][1] = pairs[k][1];
        // Land is white with the corner's alpha, so the colour comes from the tile.
        f.land[k] = 0x00FFFFFFu | alpha[k] << 24;
    }
}

/*
==================
frtstx_colour_faces

At most 8000 faces a call from the cursor on; 1 once every face is coloured.
==================
*/
int frtstx_colour_faces()
{
    if (!fr_split_poly)
        return 1;
    const uint32_t count = fr_split_poly->face_count;
    for (uint32_t n = 0; n < FRTSTX_FACES_PER_CALL && frtstx_colour_cursor < count; ++n)
        frtstx_colour_face(frtstx_colour_cursor++);
    return frtstx_colour_cursor >= count ? 1 : 0;
}
