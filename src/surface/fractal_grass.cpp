// Grass on the faces nearest the camera: 39 tufts a face, written straight into a locked vertex
// buffer while the near cycle runs, and drawn from the other buffer with one call a frame.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/settings.h"
#include "host/host_gfx.h"
#include "platform/platform.h"
#include "platform/platform_states.h"

#include <cstring>

uint32_t frgr_cursor = 0;
uint32_t frgr_build_table = 0;

namespace {

constexpr uint8_t FR_LIFE_PLANET = 6;
constexpr uint32_t FRGR_VERTEX_LIMIT = 49700;
constexpr uint32_t FRGR_INDEX_LIMIT = 59700;
constexpr uint32_t FRGR_BUFFER_VERTICES = 50000;
constexpr uint32_t FRGR_TEXTURE_SLOT = 14; // "textures/grass_blade.bmp"
constexpr int FRGR_PROF_NEAR = 32;         // "fr_fractal_near_veg"
constexpr int FRGR_PROF_RENDER = 39;       // "frve_render_grass"

// Two triangles crossing at right angles; the tip (z = 4) points along the down direction.
constexpr D3DVERTEX frgr_template1[FRGR_TUFT_VERTICES] = {
    {-30, 0, -10, -0.707f, -0.707f, 0, 0.391f, 0.047f},
    {30, 0, -10, 0.707f, -0.707f, 0, 0.781f, 0.047f},
    {0, -30, -10, 0, -0.707f, -0.707f, 0.391f, 0.047f},
    {0, 30, -10, 0, -0.707f, 0.707f, 0.781f, 0.047f},
    {0, 0, 4, 0, 1, 0, 0.586f, 0.352f},
};
constexpr D3DVERTEX frgr_template2[FRGR_TUFT_VERTICES] = {
    {-30, 0, -10, -0.707f, -0.707f, 0, 0.0f, 0.047f},
    {30, 0, -10, 0.707f, -0.707f, 0, 0.383f, 0.047f},
    {0, -30, -10, 0, -0.707f, -0.707f, 0.0f, 0.047f},
    {0, 30, -10, 0, -0.707f, 0.707f, 0.383f, 0.047f},
    {0, 0, 4, 0, 1, 0, 0.195f, 0.352f},
};
constexpr uint16_t frgr_tuft_indices[FRGR_TUFT_INDICES] = {0, 4, 1, 2, 4, 3};

// The triangles whose edge midpoints make points 6 to 38, in order.
constexpr uint8_t frgr_split_order[11][3] = {
    {0, 3, 4}, {3, 1, 5},   {4, 5, 2},   {0, 6, 7},   {6, 3, 8},   {7, 8, 4},
    {3, 9, 10}, {9, 1, 11}, {10, 11, 5}, {4, 12, 13}, {12, 5, 14},
};

FRGRT_tuft frgr_tufts[2];
// Vertices the locked buffer of each table can take; a buffer smaller than the limits assume
// must not be written past.
uint32_t frgr_capacity[2] = {};

bool frgr_wanted()
{
    return in_user_settings.grass != 0;
}

FRT_grass *frgr_table(uint32_t k)
{
    return frgr_grass[k & 1];
}

HostObject *frgr_buffer(const FRT_grass *grass)
{
    return grass->buffer < FR_GRASS_VBS ? fr_grass_vb[grass->buffer] : nullptr;
}

uint32_t frgr_index_of(const FRT_grass *grass)
{
    return grass == frgr_grass[1] ? 1 : 0;
}

float frgr_mid(float a, float b)
{
    return (a + b) / 2.0f;
}

} // namespace

float frgr_points[FRGR_POINTS][3];

/*
==================
frgr_lock_vb

Locks a table's buffer for the grass step, its old contents discarded. Nothing without the
preference, a buffer, or when already locked; a refused lock leaves the table unlocked, so the
step writes nothing that cycle.
==================
*/
void frgr_lock_vb(FRT_grass *grass)
{
    if (!frgr_wanted() || !grass || grass->locked)
        return;
    HostObject *vb = frgr_buffer(grass);
    grass->vertices = nullptr;
    if (!vb)
        return;
    void *data = nullptr;
    uint32_t size = 0;
    const HostResult result =
        host_vb_lock(vb, HOST_LOCK_WRITEONLY | HOST_LOCK_DISCARDCONTENTS, &data, &size);
    if (result != HOST_OK || !data) {
        LOG_ERROR("Failed to Lock VB : %x", static_cast<uint32_t>(result));
        return;
    }
    grass->vertices = static_cast<D3DVERTEX *>(data);
    uint32_t capacity = size / static_cast<uint32_t>(sizeof(D3DVERTEX));
    frgr_capacity[frgr_index_of(grass)] = capacity < FRGR_BUFFER_VERTICES ? capacity
                                                                          : FRGR_BUFFER_VERTICES;
    grass->locked = 1;
}

void frgr_unlock_vb(FRT_grass *grass)
{
    if (!frgr_wanted() || !grass || !grass->locked)
        return;
    HostObject *vb = frgr_buffer(grass);
    const HostResult result = vb ? host_vb_unlock(vb) : HOST_OK;
    if (result != HOST_OK)
        LOG_ERROR("Failed to Unlock VB : %x", static_cast<uint32_t>(result));
    grass->locked = 0;
    grass->vertices = nullptr;
}

// Near-face phase 0: the build table starts empty and is locked until phase 5.
void frgr_lock_vb()
{
    FRT_grass *build = frgr_table(frgr_build_table);
    if (!build)
        return;
    build->vertex_count = build->index_count = 0;
    frgr_lock_vb(build);
}

void frgr_unlock_vb()
{
    frgr_unlock_vb(frgr_table(frgr_build_table));
}

/*
==================
frgr_swap_grass

Near-face phase 5, after the unlock: the finished table is drawn from now on.
==================
*/
void frgr_swap_grass()
{
    frgr_build_table ^= 1;
}

FRT_grass *frgr_drawn_grass()
{
    return frgr_table(frgr_build_table ^ 1);
}

/*
==================
frgr_reset_grass

Build-machine phase 0: both tables empty and unlocked, "Fractal Grass1" the build table.
==================
*/
void frgr_reset_grass()
{
    for (uint32_t k = 0; k < 2; ++k) {
        FRT_grass *g = frgr_grass[k];
        if (!g)
            continue;
        frgr_unlock_vb(g);
        g->vertex_count = g->index_count = 0;
        g->locked = 0;
        g->vertices = nullptr;
    }
    frgr_build_table = 0;
}

/*
==================
frgr_release_grass

Before the grass buffers are released: a locked one is unlocked first, then both tables go
back to buffers 0 and 1, unlocked and empty.
==================
*/
void frgr_release_grass()
{
    frgr_reset_grass();
    for (uint32_t k = 0; k < 2; ++k)
        if (frgr_grass[k])
            frgr_grass[k]->buffer = k;
}

/*
==================
frgr_create_grass

One slice of the grass step. With no locked buffer (preference off, no buffer, a refused lock)
the cursor goes to the end and nothing is written.
==================
*/
void frgr_create_grass()
{
    FRT_grass *g = frgr_table(frgr_build_table);
    if (!frgr_wanted() || !fr_planet || fr_planet_type != FR_LIFE_PLANET || !frnr_near_faces || !g ||
        !g->locked || !g->vertices) {
        frgr_cursor = frnr_near_count;
        return;
    }
    ut_start_profile(FRGR_PROF_NEAR);
    const uint32_t near = frnr_near_count < static_cast<uint32_t>(FR_MAX_NEAR_FACES)
                              ? frnr_near_count
                              : static_cast<uint32_t>(FR_MAX_NEAR_FACES);
    const uint32_t budget = in_user_settings.grass_create ? in_user_settings.grass_create : 50;
    const float low = fr_planet->terrain_levels[PL_LEVEL_SHORE];
    const uint32_t capacity = frgr_capacity[frgr_index_of(g)];
    auto full = [&] {
        return g->vertex_count >= FRGR_VERTEX_LIMIT || g->index_count >= FRGR_INDEX_LIMIT;
    };
    for (uint32_t n = 0; n < budget && frgr_cursor < near && !full(); ++n, ++frgr_cursor) {
        const FRT_near_face &f = frnr_near_faces[frgr_cursor];
        if (!(f.type == 3 || f.type == 4 || f.type == 7))
            continue;
        if (!(f.heights[0] >= low && f.heights[1] >= low && f.heights[2] >= low))
            continue;
        if (g->vertex_count + FRGR_FACE_VERTICES > capacity)
            break;
        frgr_create_face_grass(frgr_cursor);
    }
    if (full()) {
        LOG_ERROR("Grass overflow %d out of %d ( %d out of %d)", static_cast<int>(g->vertex_count),
                  FRGR_VERTEX_LIMIT, static_cast<int>(g->index_count), FRGR_INDEX_LIMIT);
        frgr_cursor = frnr_near_count;
    } else if (frgr_cursor >= near || g->vertex_count + FRGR_FACE_VERTICES > capacity) {
        frgr_cursor = frnr_near_count;
    }
    ut_end_profile(FRGR_PROF_NEAR);
}

/*
==================
frgr_create_face_grass

39 tufts, alternating the two templates, appended to the build table and its locked buffer.
==================
*/
void frgr_create_face_grass(uint32_t near_face)
{
    FRT_grass *g = frgr_table(frgr_build_table);
    if (!g || !g->vertices || !fr_split_poly)
        return;
    const FRT_fractal_poly &m = *fr_split_poly;
    const FRT_near_face &f = frnr_near_faces[near_face];
    MTT_vector down = {-(f.corners[0][0] + f.corners[1][0] + f.corners[2][0]) / 3.0f,
                       -(f.corners[0][1] + f.corners[1][1] + f.corners[2][1]) / 3.0f,
                       -(f.corners[0][2] + f.corners[1][2] + f.corners[2][2]) / 3.0f};
    mt_rotate_vector(&down, m.angles[0], m.angles[1], m.angles[2]);
    uint32_t ax = 0, ay = 0, az = 0;
    mt_det_vector_angles(&down, nullptr, &ax, &ay, &az);
    frgr_det_grass_points(near_face, m.position, m.angles[0], m.angles[1], m.angles[2]);
    frgr_create_tuft(&frgr_tufts[0], frgr_template1, FRGR_TUFT_VERTICES, frgr_tuft_indices,
                     FRGR_TUFT_INDICES, ax, ay, 0);
    frgr_create_tuft(&frgr_tufts[1], frgr_template2, FRGR_TUFT_VERTICES, frgr_tuft_indices,
                     FRGR_TUFT_INDICES, ax, ay, 0);
    for (uint32_t p = 0; p < FRGR_POINTS; ++p) {
        const FRGRT_tuft &tuft = frgr_tufts[p & 1];
        for (uint32_t k = 0; k < tuft.index_count; ++k)
            g->indices[g->index_count + k] =
                static_cast<uint16_t>(tuft.indices[k] + g->vertex_count);
        for (uint32_t k = 0; k < tuft.vertex_count; ++k) {
            D3DVERTEX v = tuft.vertices[k];
            v.x += frgr_points[p][0];
            v.y += frgr_points[p][1];
            v.z += frgr_points[p][2];
            g->vertices[g->vertex_count + k] = v;
        }
        g->vertex_count += tuft.vertex_count;
        g->index_count += tuft.index_count;
    }
}

/*
==================
frgr_det_grass_points

The corners in world space, the edge midpoints, then the midpoints of the corner triangles and
of their own corner triangles (all but the innermost at corner C); centre triangles stay whole.
==================
*/
void frgr_det_grass_points(uint32_t near_face, const float position[3], uint32_t ax, uint32_t ay,
                           uint32_t az)
{
    const FRT_near_face &f = frnr_near_faces[near_face];
    for (int k = 0; k < 3; ++k) {
        MTT_vector c = {f.corners[k][0], f.corners[k][1], f.corners[k][2]};
        mt_rotate_vector(&c, ax, ay, az);
        frgr_points[k][0] = c.x + position[0];
        frgr_points[k][1] = c.y + position[1];
        frgr_points[k][2] = c.z + position[2];
    }
    uint32_t next = 3;
    auto add_mid = [&](uint32_t a, uint32_t b) {
        for (int k = 0; k < 3; ++k)
            frgr_points[next][k] = frgr_mid(frgr_points[a][k], frgr_points[b][k]);
        ++next;
    };
    add_mid(0, 1);
    add_mid(0, 2);
    add_mid(1, 2);
    for (const auto &t : frgr_split_order) {
        add_mid(t[0], t[1]);
        add_mid(t[0], t[2]);
        add_mid(t[1], t[2]);
    }
}

/*
==================
frgr_create_tuft

A template turned by the face's angles; counts past the working tuft's room are cut to it.
==================
*/
void frgr_create_tuft(FRGRT_tuft *tuft, const D3DVERTEX *vertices, uint32_t vertex_count,
                      const uint16_t *indices, uint32_t index_count, uint32_t ax, uint32_t ay,
                      uint32_t az)
{
    tuft->vertex_count = vertex_count < FRGR_TUFT_ROOM ? vertex_count : FRGR_TUFT_ROOM;
    tuft->index_count = index_count < FRGR_TUFT_ROOM ? index_count : FRGR_TUFT_ROOM;
    std::memcpy(tuft->indices, indices, sizeof(uint16_t) * tuft->index_count);
    for (uint32_t k = 0; k < tuft->vertex_count; ++k) {
        D3DVERTEX v = vertices[k];
        MTT_vector p = {v.x, v.y, v.z};
        MTT_vector n = {v.nx, v.ny, v.nz};
        mt_rotate_vector(&p, ax, ay, az);
        mt_rotate_vector(&n, ax, ay, az);
        tuft->vertices[k] = {p.x, p.y, p.z, n.x, n.y, n.z, v.tu, v.tv};
    }
}

/*
==================
frgr_render_grass

One indexed draw of the drawn table, in world coordinates. A table still locked, or without a
buffer, is never drawn.
==================
*/
void frgr_render_grass()
{
    const FRT_grass *g = frgr_drawn_grass();
    if (!frgr_wanted() || !g || g->vertex_count == 0 || g->locked)
        return;
    HostObject *vb = frgr_buffer(g);
    if (!vb)
        return;
    ut_start_profile(FRGR_PROF_RENDER);
    LOG_TRACE("Start Render Grass ");
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    const D3DMATERIAL7 material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&material);
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    HostObject *dev = in_dx.device;
    host_dev_set_texture(dev, 0, bm_textures[FRGR_TEXTURE_SLOT].surface);
    d3d_set_stage_modulate();
    host_dev_set_texture_stage_state(dev, 0, TSS_ADDRESS, TADDRESS_CLAMP);
    D3DMATRIX identity;
    d3d_make_world_matrix(0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0, &identity);
    in_dx.d3d_result = host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, &identity._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    const uint32_t indices = g->index_count < static_cast<uint32_t>(FR_GRASS_INDICES)
                                 ? g->index_count
                                 : static_cast<uint32_t>(FR_GRASS_INDICES);
    in_dx.d3d_result = host_dev_draw_indexed_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, g->vertex_count,
                                                g->indices, indices, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Render VB due to %x", static_cast<uint32_t>(in_dx.d3d_result));
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    ut_end_profile(FRGR_PROF_RENDER);
}
