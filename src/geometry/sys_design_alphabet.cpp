// The 3-D letters: chiselled bars, swelling arcs and serif pieces built into one model per letter.
#include "geometry/geometry.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// These proportions feed every letter through the helpers further down, and sdal_half_height is
// also the raw radius of every arc. A change affects only letters created afterwards, since
// nothing is rebuilt.
float sdal_half_height = 10.0f;
float sdal_half_width = 7.0f;
float sdal_ridge_depth = 1.0f;
float sdal_thin_width = 0.5f;
float sdal_thick_width = 2.0f;
float sdal_serif_unit = 0.5f;
float sdal_serif_depth = 1.5f;
// Copied into each letter model when sdal_create_letter runs, so it must be set before the letters
// are created; otherwise the models keep nullptr.
BMT_texture *sdal_letter_texture = nullptr;

// Scratch shared by all letters. sdal_create_letter zeroes the counts, a builder appends strokes
// and serifs, and the result is copied out, so only one letter can be under construction at a
// time.
D3DVERTEX sdal_letter_verts[SDAL_MAX_VERTS];
uint16_t sdal_letter_index_buffer[SDAL_MAX_INDICES];
uint16_t *sdal_letter_indices = sdal_letter_index_buffer;
uint32_t sdal_letter_vert_count = 0;
uint32_t sdal_letter_index_count = 0;
uint32_t sdal_letter_face_count = 0;

// Texture rows of the stroke stations: [parity][ridge, left, right] as (u, v).
static float sdal_station_uv[2][3][2] = {{{0.32f, 0.64f}, {0.0f, 0.64f}, {0.64f, 0.64f}},
                                         {{0.32f, 0.0f}, {0.0f, 0.0f}, {0.64f, 0.0f}}};

// A primitive needing `verts` more vertices and `indices` more indices must fit the scratch.
static bool sdal_room(const char *who, uint32_t vc, uint32_t ic, uint32_t verts, uint32_t indices)
{
    // Checked before any write, so a primitive lands whole or not at all. A refused primitive only
    // logs, and the letter is built without it.
    if (vc + verts <= SDAL_MAX_VERTS && ic + indices <= SDAL_MAX_INDICES)
        return true;
    LOG_ERROR_AS(who, "Letter scratch full : %u + %u vertices %u + %u indices", vc, verts, ic,
                 indices);
    return false;
}

static void sdal_set_vertex(D3DVERTEX *v, float x, float y, float z, float nx, float ny, float nz,
                            float tu, float tv)
{
    *v = {x, y, z, nx, ny, nz, tu, tv};
}

// The station's three vertices at vert[b..b+2] in the order ridge, left, right.
static void sdal_station_uvs(D3DVERTEX *v, uint32_t station)
{
    // Even stations take the v = 0.64 row and odd ones v = 0, so the texture alternates from
    // station to station along a stroke. u is 0.32 for the ridge, 0 for the left side and 0.64 for
    // the right.
    for (int k = 0; k < 3; ++k) {
        v[k].tu = sdal_station_uv[station & 1][k][0];
        v[k].tv = sdal_station_uv[station & 1][k][1];
    }
}

// The roof triangles over the stations from vertex b to the current count.
static void sdal_add_roof(uint32_t b, uint32_t vc, uint32_t *ic, uint16_t *idx)
{
    // Stations are 3 vertices apart, and each pair of neighbours adds 12 indices: two triangles
    // between ridge and left edge and two between ridge and right edge. For n + 1 stations the
    // loop runs n times, which is the 12 * n indices the callers reserve.
    for (uint32_t v = b; v + 3 < vc; v += 3) {
        const uint32_t tri[12] = {v, v + 1, v + 3, v + 3, v + 1, v + 4,
                                  v, v + 5, v + 2, v + 5, v,     v + 3};
        for (uint32_t t : tri)
            idx[(*ic)++] = static_cast<uint16_t>(t);
        *ic &= 0xFFFF;
    }
}

/*
==================
sdal_add_bar_stroke

A straight chiselled bar of n segments from a to b: a ridge between two sloping sides.
==================
*/
void sdal_add_bar_stroke(const float *a, const float *b, uint32_t n, float w, uint32_t *vc,
                         uint32_t *ic, D3DVERTEX *verts, uint16_t *idx)
{
    // n = 0 would divide by zero in the step, so it drops the stroke, as a full scratch does. A
    // bar of n segments has n + 1 stations of 3 vertices each.
    if (n == 0 || !sdal_room("sdal_add_bar_stroke", *vc, *ic, 3 * (n + 1), 12 * n))
        return;
    MTT_vector d = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float len = mt_det_vector_length(&d);
    MTT_vector u = d;
    // Ends that coincide leave u at zero, so every station sits on a and the sides collapse onto
    // the ridge line.
    if (len != 0.0f)
        u = {d.x / len, d.y / len, d.z / len};
    // Turning u by 900 tenths of a degree about z gives the sideways direction in the xy plane. A
    // z difference between the ends still counts in len, which shortens s and narrows the bar
    // slightly.
    MTT_vector s = u;
    mt_rotate_vector(&s, 0, 0, 900);
    // Stepping len / n along u equals d / n per station. Only x and y advance: every ridge is
    // placed at -sdal_ridge_depth and every side at z = 0, whatever the ends' z.
    float step_x = len / static_cast<float>(n) * u.x;
    float step_y = len / static_cast<float>(n) * u.y;
    uint32_t first = *vc;
    for (uint32_t i = 0; i <= n; ++i) {
        float sx = a[0] + static_cast<float>(i) * step_x;
        float sy = a[1] + static_cast<float>(i) * step_y;
        D3DVERTEX *v = &verts[*vc];
        // Normals are fixed per role (ridge -z, left -y, right +y) and do not turn with the bar's
        // direction.
        sdal_set_vertex(&v[0], sx, sy, -sdal_ridge_depth, 0, 0, -1, 0, 0);
        sdal_set_vertex(&v[1], sx - w * s.x, sy - w * s.y, 0, 0, -1, 0, 0, 0);
        sdal_set_vertex(&v[2], sx + w * s.x, sy + w * s.y, 0, 0, 1, 0, 0, 0);
        sdal_station_uvs(v, i);
        *vc += 3;
    }
    sdal_add_roof(first, *vc, ic, idx);
}

/*
==================
sdal_scale_letter_verts

Brings the ridge of an arc to the given half-axes and depth; the edges follow the ridge.
==================
*/
void sdal_scale_letter_verts(D3DVERTEX *verts, uint32_t count, float ys, float xs, float zs)
{
    // Only ridge vertices (z < 0) set the maxima. mx and my start at 1, so a ridge smaller than 1
    // unit on an axis is scaled as if it were 1 unit; mz starts at 0.
    float mx = 1.0f, my = 1.0f, mz = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        if (verts[i].z >= 0.0f)
            continue;
        mx = std::fabs(verts[i].x) > mx ? std::fabs(verts[i].x) : mx;
        my = std::fabs(verts[i].y) > my ? std::fabs(verts[i].y) : my;
        mz = std::fabs(verts[i].z) > mz ? std::fabs(verts[i].z) : mz;
    }
    if (mz == 0.0f)
        mz = 1.0f; // no ridge: nothing lies off the plane, and z stays 0
    // Side vertices take the same factors as the ridge, so the stroke width scales with its axis.
    // A ridge reaching |x| = 10 scaled to xs = 7 makes every x, widths included, 0.7 times as
    // large.
    for (uint32_t i = 0; i < count; ++i) {
        verts[i].x = verts[i].x * xs / mx;
        verts[i].y = verts[i].y * ys / my;
        verts[i].z = verts[i].z * zs / mz;
    }
}

/*
==================
sdal_move_letter_verts

Moves vertices by (dx, dy, dz).
==================
*/
void sdal_move_letter_verts(D3DVERTEX *verts, uint32_t count, float dx, float dy, float dz)
{
    for (uint32_t i = 0; i < count; ++i) {
        verts[i].x += dx;
        verts[i].y += dy;
        verts[i].z += dz;
    }
}

/*
==================
sdal_add_arc_stroke

A chiselled arc of an ellipse, widest where it runs vertically, from station a0 over the sweep
in steps of 10 degrees.
==================
*/
void sdal_add_arc_stroke(int32_t a0, int32_t sweep, float ys, float xs, float zs, float wmin,
                         float wmax, float ox, float oy, uint32_t *vc, uint32_t *ic,
                         D3DVERTEX *verts, uint16_t *idx)
{
    if (sweep < 0)
        return;
    // A sweep of 1800 gives 19 stations and 57 vertices. A sweep of 3600 gives 37 stations whose
    // first and last coincide, closing the ring. A sweep under 100 gives one station and no roof.
    uint32_t stations = static_cast<uint32_t>(sweep / 100) + 1;
    if (!sdal_room("sdal_add_arc_stroke", *vc, *ic, 3 * stations, 12 * (stations - 1)))
        return;
    float r = sdal_half_height;
    uint32_t first = *vc;
    // Brings a start angle into 0 .. 3599 even when it is negative: -100 becomes 3500.
    uint32_t a = static_cast<uint32_t>(((a0 % 3600) + 3600) % 3600);
    for (uint32_t k = 0; k < stations; ++k) {
        // The sine is 0 at angles 0 and 1800, where the station lies on the y axis, so the width
        // there is wmin.
        float w = std::fabs(mt_sin(a)) * (wmax - wmin) + wmin;
        // Each station is built at radius sdal_half_height on the y axis and then turned about z.
        // The left edge lies outside at r + w and the right edge inside at r - w.
        MTT_vector p[3] = {{0, -r, -sdal_ridge_depth}, {0, -r - w, 0}, {0, -r + w, 0}};
        for (MTT_vector &q : p)
            mt_rotate_vector(&q, 0, 0, a);
        D3DVERTEX *v = &verts[*vc];
        sdal_set_vertex(&v[0], p[0].x, p[0].y, p[0].z, 0, 0, -1, 0, 0);
        sdal_set_vertex(&v[1], p[1].x, p[1].y, p[1].z, 0, -1, 0, 0, 0);
        sdal_set_vertex(&v[2], p[2].x, p[2].y, p[2].z, 0, 1, 0, 0, 0);
        sdal_station_uvs(v, k);
        *vc += 3;
        a = (a + 100) % 3600;
    }
    // The roof comes first, then the scaling, then the move. This way the maxima search sees only
    // this arc's vertices, still centred on the origin, before the offset is applied.
    sdal_add_roof(first, *vc, ic, idx);
    sdal_scale_letter_verts(&verts[first], *vc - first, ys, xs, zs);
    sdal_move_letter_verts(&verts[first], *vc - first, ox, oy, 0.0f);
}

// Unit direction from the apex to p; coincident points leave a zero normal.
static void sdal_unit_from(const D3DVERTEX &apex, const float *p, float *n)
{
    MTT_vector d = {p[0] - apex.x, p[1] - apex.y, p[2] - apex.z};
    float len = mt_det_vector_length(&d);
    if (len != 0.0f)
        d = {d.x / len, d.y / len, d.z / len};
    n[0] = d.x;
    n[1] = d.y;
    n[2] = d.z;
}

/*
==================
sdal_add_serif

A serif piece: a pyramid over p1, p2, p3 with its apex in front of p0, and two faces down to p0.
==================
*/
void sdal_add_serif(const float *p0, const float *p1, const float *p2, const float *p3,
                    float depth, uint32_t *vc, uint32_t *ic, D3DVERTEX *verts, uint16_t *idx)
{
    if (!sdal_room("sdal_add_serif", *vc, *ic, 5, 15))
        return;
    uint32_t b = *vc;
    D3DVERTEX *v = &verts[b];
    // The apex lies depth in front of p0 on -z, the same side as the stroke ridges, so serifs rise
    // with the letter's strokes.
    sdal_set_vertex(&v[0], p0[0], p0[1], p0[2] - depth, 0, 0, -1, 0.75f, 0.0f);
    const float *ps[3] = {p1, p2, p3};
    const float uv[3][2] = {{0.99f, 0.0f}, {0.75f, 0.25f}, {0.99f, 0.25f}};
    for (int k = 0; k < 3; ++k) {
        float n[3];
        sdal_unit_from(v[0], ps[k], n);
        sdal_set_vertex(&v[1 + k], ps[k][0], ps[k][1], ps[k][2], n[0], n[1], n[2], uv[k][0],
                        uv[k][1]);
    }
    // A second vertex at p0, in the plane, with its own normal and texture pair, so the two faces
    // down to p0 do not share the apex's.
    sdal_set_vertex(&v[4], p0[0], p0[1], p0[2], 0, 0, 1, 0.99f, 0.25f);
    *vc += 5;
    // The first three triangles run from the apex over p1, p3, p2 and form the pyramid. The last
    // two run from the apex to p2 and p0, and to p0 and p1.
    const uint32_t tri[15] = {0, 1, 3, 0, 3, 2, 0, 2, 1, 0, 2, 4, 0, 4, 1};
    for (uint32_t t : tri)
        idx[(*ic)++] = static_cast<uint16_t>(b + t);
    *ic &= 0xFFFF;
}

// The 23 fixed serif pieces: offsets of p0 .. p3 from the anchor, in units of a = 0.5 and b = 2.
static const float sdal_serif_offsets[SDAL_FIXED_SERIFS][4][2] = {
    {{0, 0}, {2, -1}, {-2, 1}, {-6, -1}},           {{0, 0}, {-2, -1}, {2, 1}, {-6, 1}},
    {{2, 0}, {0, -1}, {0, 1}, {-4, 0}},             {{0, 0}, {1, -3}, {1, 3}, {-1, 0}},
    {{-2, 0}, {0, 1}, {0, -1}, {4, 0}},             {{0, 0}, {1.5, -1}, {-1.5, 4}, {-1.5, -1}},
    {{0, 0}, {1.5, 4}, {-1.5, -1}, {1.5, -1}},      {{0, 0}, {1.5, 1}, {-1.5, 1}, {-1.5, -4}},
    {{0, 0}, {1.5, -4}, {1.5, 1}, {-1.5, 1}},       {{0, 0}, {1.5, -1}, {0, 4}, {-1.5, -1}},
    {{0, 0.5}, {1.5, -1}, {0, 6}, {-1.5, -1}},      {{0, 0.5}, {3, -1}, {0, 5.4f}, {-2, -1}},
    {{0, 0}, {0, -2}, {4, 0.5}, {-4, 0.5}},         {{0, 0.25}, {0, 1.25}, {-6, -0.5}, {4, -0.5}},
    {{0, 0.25}, {-4, -0.5}, {6, -0.5}, {0, 1.25}},  {{0, -0.25}, {0, -1.25}, {4, 0.5}, {-6, 0.5}},
    {{0, -0.25}, {0, -1.25}, {4, 0.5}, {-4, 0.5}},  {{0, -0.25}, {-4, 0.5}, {0, -1.25}, {6, 0.5}},
    {{0, 0.25}, {0, 1.25}, {-2, -0.5}, {4, -0.5}},  {{0, 0}, {1.5, -1}, {-2.5, 6}, {-2.5, -1}},
    {{0, 0}, {2.5, 6}, {-1.5, -1}, {2.5, -1}},      {{0, 0}, {1.5, 1}, {-2.5, 1}, {-2.5, -6}},
    {{0, 0}, {2.5, -6}, {2.5, 1}, {-1.5, 1}},
};

/*
==================
sdal_add_fixed_serif

Fixed serif piece `piece` (1-23) at the anchor's x and y; sdal_add_serif_1 .. _23 call it.
==================
*/
void sdal_add_fixed_serif(uint32_t piece, const float *anchor, uint32_t *vc, uint32_t *ic,
                          D3DVERTEX *verts, uint16_t *idx)
{
    // Out-of-range pieces, 0 included, add nothing.
    if (piece < 1 || piece > SDAL_FIXED_SERIFS)
        return;
    float p[4][3];
    // Table offsets are added as they stand. p0 is the anchor plus its offset, and all four points
    // lie in the z = 0 plane.
    for (int k = 0; k < 4; ++k) {
        p[k][0] = anchor[0] + sdal_serif_offsets[piece - 1][k][0];
        p[k][1] = anchor[1] + sdal_serif_offsets[piece - 1][k][1];
        p[k][2] = 0.0f;
    }
    sdal_add_serif(p[0], p[1], p[2], p[3], sdal_serif_depth, vc, ic, verts, idx);
}

// Expands to one wrapper per piece number, each a fixed call to sdal_add_fixed_serif.
#define SDAL_SERIF_FN(n)                                                                         \
    void sdal_add_serif_##n(const float *anchor, uint32_t *vc, uint32_t *ic, D3DVERTEX *verts,   \
                            uint16_t *idx)                                                       \
    {                                                                                            \
        sdal_add_fixed_serif(n, anchor, vc, ic, verts, idx);                                     \
    }
SDAL_SERIF_FN(1) SDAL_SERIF_FN(2) SDAL_SERIF_FN(3) SDAL_SERIF_FN(4) SDAL_SERIF_FN(5)
SDAL_SERIF_FN(6) SDAL_SERIF_FN(7) SDAL_SERIF_FN(8) SDAL_SERIF_FN(9) SDAL_SERIF_FN(10)
SDAL_SERIF_FN(11) SDAL_SERIF_FN(12) SDAL_SERIF_FN(13) SDAL_SERIF_FN(14) SDAL_SERIF_FN(15)
SDAL_SERIF_FN(16) SDAL_SERIF_FN(17) SDAL_SERIF_FN(18) SDAL_SERIF_FN(19) SDAL_SERIF_FN(20)
SDAL_SERIF_FN(21) SDAL_SERIF_FN(22) SDAL_SERIF_FN(23)
#undef SDAL_SERIF_FN

/*
==================
sdal_det_letter_width

Centres the letter on x and returns its advance width (its extent and 2 per cent).
==================
*/
float sdal_det_letter_width(D3DVERTEX *verts, uint32_t count)
{
    // Starting at -0.1 and 0.1 keeps the width at least 0.2, so an empty letter still advances.
    float lo = -0.1f, hi = 0.1f;
    for (uint32_t i = 0; i < count; ++i) {
        lo = verts[i].x < lo ? verts[i].x : lo;
        hi = verts[i].x > hi ? verts[i].x : hi;
    }
    float w = hi - lo;
    // Maps lo to -w/2 and hi to w/2. For x from -7 to 9, w = 16, every x moves by -1, and the
    // function returns 16 * 1.02 = 16.32.
    for (uint32_t i = 0; i < count; ++i)
        verts[i].x = verts[i].x - lo - w / 2.0f;
    return w * 1.02f;
}

/* ---- the letters; shorthand for the scratch ---- */
#define SDAL_SCRATCH &sdal_letter_vert_count, &sdal_letter_index_count, sdal_letter_verts, sdal_letter_indices

// Each helper appends to the scratch in call order, so the vertex numbers given to bar_v, bar_to_v
// and serif_v are positions in build order. A bar of 10 segments takes 33 vertices, an arc of
// sweep 1800 takes 57, and station k's ridge is 3k past the stroke's first vertex. Reordering
// calls inside a builder shifts these numbers.
static void bar(float ax, float ay, float bx, float by, uint32_t n, float w)
{
    const float a[3] = {ax, ay, 0}, b[3] = {bx, by, 0};
    sdal_add_bar_stroke(a, b, n, w, SDAL_SCRATCH);
}
// A bar between two vertices already built (their ridge z included).
static void bar_v(uint32_t va, uint32_t vb, uint32_t n, float w)
{
    const float a[3] = {sdal_letter_verts[va].x, sdal_letter_verts[va].y, sdal_letter_verts[va].z};
    const float b[3] = {sdal_letter_verts[vb].x, sdal_letter_verts[vb].y, sdal_letter_verts[vb].z};
    sdal_add_bar_stroke(a, b, n, w, SDAL_SCRATCH);
}
static void bar_to_v(float ax, float ay, uint32_t vb, uint32_t n, float w)
{
    const float a[3] = {ax, ay, 0};
    const float b[3] = {sdal_letter_verts[vb].x, sdal_letter_verts[vb].y, sdal_letter_verts[vb].z};
    sdal_add_bar_stroke(a, b, n, w, SDAL_SCRATCH);
}
static void arc(int32_t a0, int32_t sweep, float xs, float ys, float wmin, float wmax, float ox,
                float oy)
{
    // Passes ys before xs, the order sdal_add_arc_stroke takes, and a ridge depth of 1. With
    // sdal_ridge_depth at 1, the z values therefore stay as built.
    sdal_add_arc_stroke(a0, sweep, ys, xs, 1.0f, wmin, wmax, ox, oy, SDAL_SCRATCH);
}
static void serif(uint32_t piece, float x, float y)
{
    const float p[3] = {x, y, 0};
    sdal_add_fixed_serif(piece, p, SDAL_SCRATCH);
}
static void serif_v(uint32_t piece, uint32_t v)
{
    serif(piece, sdal_letter_verts[v].x, sdal_letter_verts[v].y);
}
static void free_serif(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                       float y3)
{
    const float p0[3] = {x0, y0, 0}, p1[3] = {x1, y1, 0}, p2[3] = {x2, y2, 0}, p3[3] = {x3, y3, 0};
    sdal_add_serif(p0, p1, p2, p3, sdal_serif_depth, SDAL_SCRATCH);
}

// The proportions every letter is drawn from.
static float hw() { return sdal_half_width; }
static float top() { return -sdal_half_height + sdal_serif_unit; }        // -9.5
static float bowl_wide() { return 1.75f * sdal_half_width; }             // 12.25
static float bowl_narrow() { return 1.55f * sdal_half_width; }           // 10.85
static float arc_wmin() { return 1.5f * sdal_serif_unit; }               // 0.75
static float arc_wmax() { return sdal_thick_width / 1.75f; }             // 1.143
static float thick() { return 0.75f * sdal_thick_width; }                // 1.5
static float stem() { return 0.8f * sdal_half_width; }                   // 5.6

void sdal_build_letter_a()
{
    float h = sdal_half_height;
    bar(-hw(), h, 0, -h, 10, sdal_thin_width);
    bar(hw(), h, 0, -h, 10, thick());
    // Vertex 9 is station 3's ridge on the first bar (vertices 0 .. 32), and 33 + 9 is the same
    // station on the second bar. The crossbar therefore joins the two legs three tenths of the way
    // from their feet at y = h.
    bar_v(9, 33 + 9, 5, sdal_thin_width);
    free_serif(0, -10, -2.472f, -10.665f, 5.528f, -10.665f, 0, -8);
    free_serif(-7, 10, -6.3f, 8.5f, -3, 10.5f, -9, 10.5f);
    free_serif(7, 10, 7.05f, 8.5f, 10, 10.5f, 1, 10.5f);
}

void sdal_build_letter_b()
{
    arc(1800, 1800, bowl_wide(), sdal_half_height / 1.85f, arc_wmin(), arc_wmax(), -bowl_wide(),
        sdal_half_height / 2.15f);
    arc(1800, 1800, bowl_narrow(), sdal_half_height / 2.25f, arc_wmin(), arc_wmax(), -bowl_wide(),
        -sdal_half_height / 2.0f);
    // Vertex 0 is the first arc's first ridge, and 57 + 54 is the ridge of the second arc's 19th
    // and last station (57 + 3 * 18), so the stem spans both bowls.
    bar_v(0, 57 + 54, 10, thick());
    serif_v(1, 57 + 54);
    serif_v(2, 0);
    // Vertex 57 is the second arc's first ridge, where the two bowls meet.
    serif_v(3, 57);
}

void sdal_build_letter_c()
{
    arc(3150, 2700, hw(), sdal_half_height, sdal_thin_width, sdal_thick_width, 0, 0);
    free_serif(4.969f, -7.098f, 3.693f, -5.99f, 6.244f, -12.206f, 6.244f, -5.49f);
    free_serif(4.969f, 7.098f, 6.244f, 12.206f, 3.693f, 5.99f, 6.244f, 5.49f);
}

void sdal_build_letter_d()
{
    float h = sdal_half_height;
    arc(1800, 1800, bowl_wide(), h, sdal_thin_width, arc_wmax(), -bowl_wide(), 0);
    bar(-bowl_wide(), h, -bowl_wide(), -h, 10, thick());
    serif(1, -bowl_wide(), -h);
    serif(2, -bowl_wide(), h);
}

void sdal_build_letter_e()
{
    float h = sdal_half_height, s = stem();
    bar(-s, h, -s, top(), 10, thick());
    bar(-s, top(), s, top(), 10, sdal_thin_width);
    bar(-s, h, s, h, 10, sdal_thin_width);
    bar(-s, 0, 3.5f, 0, 10, sdal_thin_width);
    serif(1, -s, top());
    serif(2, -s, h);
    serif(3, -s, 0);
    serif(4, 3.5f, 0);
    serif(7, s, top());
    serif(9, s, h);
}

void sdal_build_letter_f()
{
    float h = sdal_half_height, s = stem();
    bar(-s, h, -s, top(), 10, thick());
    bar(-s, top(), s, top(), 10, sdal_thin_width);
    bar(-s, 0, 3.5f, 0, 10, sdal_thin_width);
    serif(1, -s, top());
    serif(14, -s, h);
    serif(3, -s, 0);
    serif(4, 3.5f, 0);
    serif(7, s, top());
}

void sdal_build_letter_g()
{
    float s = stem();
    arc(3150, 2700, hw(), sdal_half_height, sdal_thin_width, sdal_thick_width, 0, 0);
    bar(s, 10.5f, s, 3.5f, 10, thick());
    free_serif(4.969f, -7.098f, 3.693f, -5.99f, 6.244f, -12.206f, 6.244f, -5.49f);
    serif(14, s, 3.5f);
    serif(17, s, 10.5f);
}

void sdal_build_letter_h()
{
    float h = sdal_half_height, s = stem();
    bar(-s, h, -s, top(), 10, thick());
    bar(s, h, s, top(), 10, thick());
    bar(-s, 0, s, 0, 10, sdal_thin_width);
    serif(14, -s, top());
    serif(15, s, top());
    serif(16, -s, h);
    serif(18, s, h);
    serif(3, -s, 0);
    serif(5, s, 0);
}

void sdal_build_letter_m()
{
    float h = sdal_half_height;
    bar(-hw(), h, -hw(), top(), 10, thick());
    bar(hw(), h, hw(), top(), 10, thick());
    bar(-hw(), top(), 0, 3.5f, 10, sdal_thin_width);
    bar(hw(), top(), 0, 3.5f, 10, sdal_thin_width);
    serif(14, -hw(), top());
    serif(15, hw(), top());
    serif(16, -hw(), h);
    serif(18, hw(), h);
    serif(11, 0, 2);
}

void sdal_build_letter_n()
{
    float h = sdal_half_height, s = stem();
    bar(-s, h, -s, top(), 10, thick());
    bar(s, h, s, top(), 10, thick());
    bar(-s, top(), s, 9.5f, 10, sdal_thin_width);
    serif(14, -s, top());
    serif(15, s, top());
    serif(16, -s, h);
    serif(18, s, h);
}

void sdal_build_letter_o()
{
    // A full sweep of 3600 gives 37 stations; the last repeats the first, so the ring closes.
    arc(0, 3600, hw(), sdal_half_height, sdal_thin_width, sdal_thick_width, 0, 0);
}

void sdal_build_letter_p()
{
    arc(1800, 1800, bowl_narrow(), sdal_half_height / 2.25f, arc_wmin(), arc_wmax(), -bowl_wide(),
        -sdal_half_height / 2.0f);
    // Vertex 54 is the ridge of the last station of the single 57-vertex arc.
    bar_to_v(-bowl_wide(), sdal_half_height, 54, 10, thick());
    serif_v(1, 54);
    serif_v(3, 0);
    serif(16, -bowl_wide(), sdal_half_height);
}

void sdal_build_letter_r()
{
    arc(1800, 1800, bowl_narrow(), sdal_half_height / 2.25f, arc_wmin(), arc_wmax(), -bowl_wide(),
        -sdal_half_height / 2.0f);
    bar_to_v(-bowl_wide(), sdal_half_height, 54, 10, thick());
    // Vertices 0 .. 56 come from the arc and the stem follows them, so vertex 9, the ridge of the
    // arc's station 3, starts the leg on the bowl.
    bar_to_v(0.7f, sdal_half_height, 9, 10, 1.1f);
    serif_v(1, 54);
    serif_v(3, 0);
    serif(16, -bowl_wide(), sdal_half_height);
    free_serif(0.7f, 10, 0.447f, 8.885f, 3.7f, 10.5f, -5.3f, 10.5f);
}

void sdal_build_letter_s()
{
    // Two arcs of y half-axis 5, centred 5 above and 5 below the middle, form the upper and lower
    // curves.
    arc(3150, 2350, 0.9f * hw(), 5, 1, 2, 0, -5);
    arc(1050, 2650, hw(), 5, 1, 2, 0, 5);
    free_serif(4.472f, -8.549f, 3.208f, -7.943f, 5.735f, -13.155f, 5.735f, -7.443f);
    free_serif(-6.787f, 6.299f, -4.953f, 6.044f, -8.122f, 12.554f, -8.122f, 5.544f);
}

void sdal_build_letter_t()
{
    bar(0, sdal_half_height, 0, top(), 10, thick());
    bar(-hw(), top(), hw(), top(), 10, sdal_thin_width);
    serif(13, 0, sdal_half_height);
    serif(6, -hw(), top());
    serif(7, hw(), top());
}

void sdal_build_letter_v()
{
    bar(-hw(), top(), 0, 8.5f, 10, sdal_thin_width);
    bar(hw(), top(), 0, 8.5f, 10, thick());
    serif(19, -hw(), top());
    serif(14, hw(), top());
    serif(12, 0, 7);
}

void sdal_build_letter_z()
{
    float h = sdal_half_height, x = 0.9f * hw();
    bar(-x, h, x, top(), 10, thick());
    bar(-x, top(), x, top(), 10, sdal_thin_width);
    bar(-x, h, x, h, 10, sdal_thin_width);
    serif(6, -x, top());
    serif(9, x, h);
    serif(20, x + 1.0f, top());
    serif(23, -x - 1.0f, h);
}

/*
==================
sdal_create_letter

Builds a letter in the scratch, centres it and copies it into a model of its own; without a
free id or record the letter has no model (65535).
==================
*/
void sdal_create_letter(uint32_t index, void (*builder)())
{
    // An out-of-range index leaves sdal_letter_pd_ids untouched.
    if (index >= SDAL_LETTER_IDS)
        return;
    // Zeroing the counts discards the previous letter. Builders rely on starting from vertex 0 for
    // their fixed vertex numbers.
    sdal_letter_vert_count = sdal_letter_index_count = sdal_letter_face_count = 0;
    builder();
    // Centring comes before the copy, so the stored vertices are already centred on x.
    float width = sdal_det_letter_width(sdal_letter_verts, sdal_letter_vert_count);
    uint32_t id = sp_find_free_poly_def_table();
    // The id is recorded before the checks, so SP_NO_POLY_DEF stays in the table when no entry is
    // free.
    sdal_letter_pd_ids[index] = id;
    if (id == SP_NO_POLY_DEF)
        return;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    // The record is chosen by vertex count. If none is found, the letter's id is set back to
    // SP_NO_POLY_DEF.
    if (sp_find_free_poly_def(sdal_letter_vert_count, &model, &size_class) != 0 || !model) {
        LOG_ERROR("Unable to find Free Poly Def");
        sdal_letter_pd_ids[index] = SP_NO_POLY_DEF;
        return;
    }
    ut_diag("\n----------------------------------------------------");
    ut_diag("\nALPHABET VERT %d - %d %d", static_cast<int>(index),
            static_cast<int>(sdal_letter_index_count), static_cast<int>(sdal_letter_vert_count));
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    std::snprintf(model->name, sizeof model->name, "%s", "ALPHABET");
    model->type = static_cast<uint8_t>(size_class);
    model->vertex_count = sdal_letter_vert_count;
    model->index_count = sdal_letter_index_count;
    // The letter exists only as indexed vertices, with no face records.
    model->face_count = 0;
    model->sphere_count = 0;
    // The advance width from sdal_det_letter_width is stored in radius.
    model->radius = width;
    model->texture = sdal_letter_texture;
    std::memcpy(sp_poly_def_vertices(model), sdal_letter_verts,
                sdal_letter_vert_count * sizeof(D3DVERTEX));
    // The index storage is located by size class, so indexes must be set from sp_poly_def_indexes
    // before the copy into it.
    model->indexes = sp_poly_def_indexes(model, size_class);
    std::memcpy(model->indexes, sdal_letter_indices, sdal_letter_index_count * sizeof(uint16_t));
    // Cleared first, so the model uses a static buffer only when static buffers are enabled, the
    // record has one, and the copy into it returns 0.
    model->use_static_vb = 0;
    if (in_use_static_vbs && model->static_vb &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0)
        model->use_static_vb = 1;
}
