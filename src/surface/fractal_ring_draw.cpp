// The ring field's looks: the asteroid shapes in the land vertex buffers, the culls that fill the
// visible and near lists, and the ring pass with its fading sheet.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "platform/platform_states.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

// The vertex buffer each shape was last built into, or last tried. frrg_refresh_shapes compares it
// with fr_land_vb to find shapes to rebuild, and frrg_create_shaded_asteroid sets it on success.
HostObject *frrg_shape_vbs[FRRG_SHAPES] = {};
// Null until set from outside. Every call site checks it first, so with no hook a split or
// fragment explosion has no visual effect.
void (*frrg_explode)(const float position[3], const float direction[3], float size,
                     float speed) = nullptr;
// Draws both the planet and the ring sheet in frrg_render_fractal_planet. While it is null, only
// the asteroids are drawn.
void (*frrg_draw_poly)(RNT_poly *poly) = nullptr;
// Called only at the end of the sheet pass. The early return for a near asteroid skips it.
void (*frrg_restore_scene_light)() = nullptr;

namespace {

// One profile slot shared by both culls, so their times are counted together.
constexpr int FRRG_PROF_CULL = 38; // "frrg_cull_asteroid"
// Passed as the range to both culls. The box half-size is range times proj_scale over two; with
// proj_scale 2 that is 330.
constexpr float FRRG_CULL_RANGE = 330.0f;
// Index into bm_textures of the texture bound for every asteroid draw.
constexpr uint32_t FRRG_ASTEROID_SLOT = 24;
// Upper bound on the vertices written per lock, even when the lock reports a larger buffer.
constexpr uint32_t FRRG_LAND_VB_VERTICES = 7300;

// The land vertex (format 0x252): the second texture pair is not written.
struct FRRG_land_vertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
    float u2, v2;
};
// Eleven 4-byte members. The size must match the buffer's vertex stride, since lock capacity is
// the locked size divided by this.
static_assert(sizeof(FRRG_land_vertex) == 44);

// Capacity of the buffer locked for the shape being built, in vertices.
uint32_t frrg_lock_capacity = 0;

const HostMaterial frrg_material(float diffuse_alpha)
{
    HostMaterial m = {};
    m.diffuse = {1.0f, 1.0f, 1.0f, diffuse_alpha};
    m.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m.specular = {0.8f, 0.8f, 0.8f, 0.8f};
    m.power = 50.0f;
    return m;
}

// Both culls call this, so each overwrites the other's visible list. Starting nearest at 1e9 gives
// a full sheet fade when no asteroid is in the box.
void frrg_reset_lists()
{
    frrg_visible_count = 0;
    frrg_near_count = 0;
    frrg_nearest_dist = 1e9f;
}

// The box, depth, size and view tests shared by both culls: 1 when the entry is to be drawn.
struct FRRG_view {
    // R is the box half-size in world units. W and H are half the window's width and height in
    // screen units. s is the projection scale.
    float R, W, H, s;
};

FRRG_view frrg_view(float range)
{
    const float s = static_cast<float>(rn_view_window.proj_scale);
    // The width and height are halved in integer arithmetic before conversion, so a 641-wide
    // window gives W = 320.
    return {range * s / 2.0f,
            static_cast<float>((rn_view_window.right - rn_view_window.left) / 2),
            static_cast<float>((rn_view_window.bottom - rn_view_window.top) / 2), s};
}

bool frrg_in_box(const FRRG_view &w, const float d[3])
{
    // Strict bounds on each axis of the camera-relative offset; an offset of exactly R is outside.
    return d[0] > -w.R && d[0] < w.R && d[1] > -w.R && d[1] < w.R && d[2] > -w.R && d[2] < w.R;
}

bool frrg_in_view(const FRRG_view &w, const float d[3], float radius)
{
    MTT_vector v = {d[0], d[1], d[2]};
    // Turns the world offset into view space so z is depth along the view axis.
    mt_inv_rotate_vector(&v, sc_view.ax, sc_view.ay, sc_view.az);
    // Rejects points within 5 of the camera plane or behind it. The negated test also rejects NaN.
    if (!(v.z > 5.0f))
        return false;
    // Projected radius in screen units, which must exceed 2. For example, radius 100 at depth 1000
    // with s = 30 gives p = 3, so the asteroid is kept.
    const float p = radius / v.z * w.s;
    if (!(p > 2.0f))
        return false;
    const float sx = v.x / v.z * w.s, sy = v.y / v.z * w.s;
    // Keeps the entry when the square around its projected circle overlaps the window, which is
    // centred on the view axis.
    return -w.W < sx + p && sx - p < w.W && -w.H < sy + p && sy - p < w.H;
}

// Stage 0 modulates the texture colour by the vertex colour with alpha off. The material sources
// come from the vertex colour, so the band colours written per vertex drive lighting.
void frrg_set_asteroid_states()
{
    HostObject *dev = in_dx.device;
    in_dx.d3d_result = host_dev_set_texture(dev, 0, bm_textures[FRRG_ASTEROID_SLOT].surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Texture : %x", static_cast<unsigned>(in_dx.d3d_result));
    host_dev_set_texture_stage_state(dev, 0, TSS_COLOROP, TOP_MODULATE);
    host_dev_set_texture_stage_state(dev, 0, TSS_COLORARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(dev, 0, TSS_COLORARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(dev, 0, TSS_ALPHAOP, TOP_DISABLE);
    host_dev_set_texture_stage_state(dev, 0, TSS_ALPHAARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(dev, 0, TSS_ALPHAARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(dev, 0, TSS_MAGFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(dev, 0, TSS_MINFILTER, TFN_LINEAR);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_COLOR1);
}

// Returns the material sources to the material and turns blending off. Both render functions
// bracket their draws with this and the set call.
void frrg_unset_asteroid_states()
{
    d3d_set_render_state(RS_COLORVERTEX, 0);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

// Silently skips a shape out of range, a shape with no buffer, or an empty mesh, such as one built
// while no buffer was locked.
void frrg_draw_mesh(const float position[3], uint32_t ax, uint32_t ay, uint32_t az,
                    uint32_t shape, const FRT_asteroid_mesh &mesh)
{
    if (shape >= static_cast<uint32_t>(FRRG_SHAPES) || !fr_land_vb[shape] ||
        mesh.vertex_count == 0)
        return;
    D3DMATRIX m;
    // The scale is 1 because each mesh's size is baked into its vertices.
    d3d_make_world_matrix(position[0], position[1], position[2], 1.0f, ax, ay, az, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    in_dx.d3d_result = host_dev_draw_primitive_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                  fr_land_vb[shape], mesh.first_vertex,
                                                  mesh.vertex_count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<unsigned>(in_dx.d3d_result));
}

// Shapes whose buffer was made anew since they were built (after a video-mode change) are built
// again before they are drawn, so no asteroid is drawn from whatever the new buffer holds.
void frrg_refresh_shapes()
{
    // With no shape table, nothing is built or recorded.
    if (!frrg_shapes)
        return;
    for (uint32_t k = 0; k < static_cast<uint32_t>(FRRG_SHAPES); ++k)
        if (fr_land_vb[k] && fr_land_vb[k] != frrg_shape_vbs[k]) {
            frrg_shape_vbs[k] = fr_land_vb[k]; // one try a buffer: a failing lock is logged once
            frrg_shapes[k].shape = k;
            frrg_create_shaded_asteroid(&frrg_shapes[k], fr_land_vb[k], &fr_vb_groups_build[k]);
        }
}

} // namespace

/*
==================
frrg_create_shaded_asteroid

The new ranges are kept only once the buffer has been unlocked, so a failure leaves the earlier
ones. A null buffer (none made) builds nothing.
==================
*/
int frrg_create_shaded_asteroid(FRT_asteroid_shape *shape, HostObject *vb, FRT_vb_group *group)
{
    // Returns 1 on any null argument, leaving the shape's ranges as they were.
    if (!shape || !vb || !group)
        return 1;
    void *data = nullptr;
    uint32_t size = 0;
    // Discarding the contents is sound because every call rewrites the buffer from vertex 0.
    const HostResult lock =
        host_vb_lock(vb, HOST_LOCK_WRITEONLY | HOST_LOCK_DISCARDCONTENTS | HOST_LOCK_WAIT, &data,
                     &size);
    if (lock != HOST_OK || !data) {
        LOG_ERROR("Failed to Lock VB : %x", static_cast<unsigned>(lock));
        return 1;
    }
    // Capacity in vertices. A 500000-byte lock gives 11363, which is then cut to 7300.
    frrg_lock_capacity = size / static_cast<uint32_t>(sizeof(FRRG_land_vertex));
    if (frrg_lock_capacity > FRRG_LAND_VB_VERTICES)
        frrg_lock_capacity = FRRG_LAND_VB_VERTICES;
    group->land_write = static_cast<uint8_t *>(data);
    group->land_count = 0;
    // One band column per shape: shape 3 gives 768 / 20 + 6 = 44. The mesh builder masks the
    // column to 0–255.
    const uint32_t column = (shape->shape * 256u) / 20u + 6u;
    // The meshes are built into a copy, so the caller's shape changes only after the unlock
    // succeeds.
    FRT_asteroid_shape built = *shape;
    for (int i = 0; i < 4; ++i) {
        // The large sizes are 150, 225, 300 and 375; the small loop gives 50, 75, 100 and 125.
        const float large = (static_cast<float>(i) / 4.0f + 0.5f) * 300.0f;
        frrg_create_asteroid_mesh(&built.large[i], large, column, group);
    }
    for (int i = 0; i < 4; ++i) {
        const float small = (static_cast<float>(i) / 4.0f + 0.5f) * 100.0f;
        frrg_create_asteroid_mesh(&built.small[i], small, column, group);
    }
    // Cleared so that a mesh built outside a lock writes nothing and gets zero vertices.
    group->land_write = nullptr;
    frrg_lock_capacity = 0;
    const HostResult unlock = host_vb_unlock(vb);
    if (unlock != HOST_OK) {
        LOG_ERROR("Failed to Unlock VB : %x", static_cast<unsigned>(unlock));
        return 1;
    }
    *shape = built;
    // Records the buffer only for a shape index inside the table.
    if (shape->shape < static_cast<uint32_t>(FRRG_SHAPES))
        frrg_shape_vbs[shape->shape] = vb;
    return 0;
}

/*
==================
frrg_create_asteroid_mesh

A distorted copy of the small planet sphere; the sphere's normals are kept, which rounds the
lighting of the rock. Vertices past the locked buffer are not written.
==================
*/
void frrg_create_asteroid_mesh(FRT_asteroid_mesh *mesh, float size, uint32_t column,
                               FRT_vb_group *group)
{
    // The start is set even on the early return, so an empty mesh still has a valid start.
    mesh->first_vertex = group->land_count;
    mesh->size = size;
    if (!pl_small_planet || !pl_temp_planet || !group->land_write) {
        mesh->vertex_count = 0;
        return;
    }
    SDT_comp_poly_def &t = *pl_temp_planet;
    // Each mesh starts from a fresh copy of the sphere in the scratch poly, so distortions do not
    // pile up across meshes.
    std::memcpy(&t, pl_small_planet, sizeof t);
    const uint32_t verts = t.vertex_count < static_cast<uint32_t>(SD_COMP_MAX)
                               ? t.vertex_count
                               : static_cast<uint32_t>(SD_COMP_MAX);
    const uint32_t faces = t.face_count < static_cast<uint32_t>(SD_COMP_MAX)
                               ? t.face_count
                               : static_cast<uint32_t>(SD_COMP_MAX);
    for (uint32_t v = 0; v < verts; ++v) {
        // Each vertex is scaled on its own by (1 + r/50) × size/20, where r is 0–9. For size 300
        // that gives 15 to 17.7, which makes the rock lumpy.
        const float k = (1.0f + static_cast<float>(mt_rand() % 10u) / 50.0f) * size / 20.0f;
        t.vertices[v] = {t.vertices[v].x * k, t.vertices[v].y * k, t.vertices[v].z * k};
    }
    // The same three texture corners are used for every face, divided by 128 below, so v reaches
    // 127/128.
    static const uint16_t uv[3][2] = {{0, 0}, {127, 0}, {64, 127}};
    // Per-vertex colours for the mesh being built, refilled on each call.
    static uint32_t colours[SD_COMP_MAX];
    for (uint32_t v = 0; v < verts; ++v) {
        // A random band row from 0 to 19 in the shape's fixed column, so all of one shape's
        // vertices share a column.
        const uint32_t row = mt_rand() % 20u;
        colours[v] = frrg_ring_band ? frrg_ring_band[row * PLRG_SIZE + (column & 255u)]
                                    : 0x808080u;
        // Forces full alpha whatever the band entry holds.
        colours[v] |= 0xFF000000u;
    }
    FRRG_land_vertex *out = reinterpret_cast<FRRG_land_vertex *>(group->land_write);
    for (uint32_t f = 0; f < faces; ++f) {
        // Stops at whole faces, so no partial triangle is written. Once the buffer is full, every
        // later mesh of the shape gets zero vertices.
        if (group->land_count + 3 > frrg_lock_capacity)
            break;
        for (int c = 0; c < 3; ++c) {
            // A face index past the clamped vertex count falls back to vertex 0.
            const uint32_t v = t.faces[f].vertex[c] < verts ? t.faces[f].vertex[c] : 0;
            FRRG_land_vertex &o = out[group->land_count++];
            // Zeroing first is what leaves the second texture pair at 0.
            o = FRRG_land_vertex{};
            o.x = t.vertices[v].x;
            o.y = t.vertices[v].y;
            o.z = t.vertices[v].z;
            o.nx = t.normals[v].x;
            o.ny = t.normals[v].y;
            o.nz = t.normals[v].z;
            o.diffuse = colours[v];
            o.u = static_cast<float>(uv[c][0]) / 128.0f;
            o.v = static_cast<float>(uv[c][1]) / 128.0f;
        }
    }
    // The mesh covers the vertices written since first_vertex, so meshes are contiguous and in
    // build order.
    mesh->vertex_count = group->land_count - mesh->first_vertex;
}

/*
==================
frrg_cull_asteroid

Ring asteroids: in-range flags, the near list and the nearest distance (destroyed ones count for
it, so the sheet stays hidden over a shot-up field), and the visible list.
==================
*/
void frrg_cull_asteroid(uint32_t count, float range, FRT_ring_asteroid *table)
{
    ut_start_profile(FRRG_PROF_CULL);
    frrg_reset_lists();
    // A null table still resets the lists and leaves them empty.
    if (!table)
        count = 0;
    if (count > FRRG_MAX_RING_ASTEROIDS)
        count = FRRG_MAX_RING_ASTEROIDS;
    LOG_TRACE("Start Cull Asteroid %d TICK %d", static_cast<int>(count),
              static_cast<int>(host_tick_count()));
    const FRRG_view w = frrg_view(range);
    uint32_t inside = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Writes in_range back into the caller's table for every entry checked.
        FRT_ring_asteroid &a = table[i];
        const float d[3] = {a.position[0] - sc_view.x, a.position[1] - sc_view.y,
                            a.position[2] - sc_view.z};
        if (!frrg_in_box(w, d)) {
            a.in_range = 0;
            continue;
        }
        a.in_range = 1;
        ++inside;
        const float distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Only live asteroids inside the near range join the near list. The nearest distance below
        // also counts destroyed ones.
        if (distance < FRRG_NEAR_RANGE && !a.destroyed && frrg_near_asteroids)
            frrg_near_asteroids[frrg_near_count++] = {&a, distance};
        if (distance < frrg_nearest_dist)
            frrg_nearest_dist = distance;
        // Stores the table index with fragment flag 0. frrg_render_asteroid reads the same index
        // from frrg_act_asteroids, which is the table this cull is given.
        if (!a.destroyed && frrg_visible_asteroids && frrg_in_view(w, d, a.radius))
            frrg_visible_asteroids[frrg_visible_count++] = {i, 0};
    }
    LOG_TRACE("End Cull ASTEROID %d %d out of %d TICK %d", static_cast<int>(frrg_visible_count),
              static_cast<int>(inside), static_cast<int>(count),
              static_cast<int>(host_tick_count()));
    ut_end_profile(FRRG_PROF_CULL);
}

/*
==================
frrg_cull_sm_asteroid

Fragments: the 20 slots, whatever count and table say.
==================
*/
void frrg_cull_sm_asteroid(uint32_t count, float range, FRT_ring_asteroid *)
{
    // Its reset also wipes the nearest distance, so the ring cull must run after this one for the
    // sheet test to see real data.
    ut_start_profile(FRRG_PROF_CULL);
    frrg_reset_lists();
    LOG_TRACE("Start Cull Asteroid %d TICK %d", static_cast<int>(count),
              static_cast<int>(host_tick_count()));
    const FRRG_view w = frrg_view(range);
    uint32_t inside = 0;
    for (uint32_t i = 0; frrg_asteroids && i < static_cast<uint32_t>(FRRG_MAX_ASTEROIDS); ++i) {
        const FRT_asteroid &a = frrg_asteroids[i];
        // A slot without a poly is free and is skipped.
        if (!a.poly)
            continue;
        const float d[3] = {a.poly->x - sc_view.x, a.poly->y - sc_view.y, a.poly->z - sc_view.z};
        if (!frrg_in_box(w, d))
            continue;
        ++inside;
        // Fragments never add to the near list or the nearest distance.
        if (frrg_visible_asteroids && frrg_in_view(w, d, a.radius))
            frrg_visible_asteroids[frrg_visible_count++] = {i, 1};
    }
    LOG_TRACE("End Cull ASTEROID %d %d out of %d TICK %d", static_cast<int>(frrg_visible_count),
              static_cast<int>(inside), static_cast<int>(count),
              static_cast<int>(host_tick_count()));
    ut_end_profile(FRRG_PROF_CULL);
}

void frrg_render_asteroid()
{
    frrg_set_asteroid_states();
    for (uint32_t e = 0; frrg_shapes && e < frrg_visible_count; ++e) {
        const FRT_ring_visible &v = frrg_visible_asteroids[e];
        // Skips fragment entries and any index past the current asteroid count.
        if (v.fragment || !frrg_act_asteroids || v.index >= frrg_act_count)
            continue;
        const FRT_ring_asteroid &a = frrg_act_asteroids[v.index];
        if (a.shape >= FRRG_SHAPES)
            continue;
        // Only the low bit of size_variant is used, so a ring asteroid is drawn from large[0] or
        // large[1].
        frrg_draw_mesh(a.position, a.angles[0], a.angles[1], a.angles[2], a.shape,
                       frrg_shapes[a.shape].large[a.size_variant & 1u]);
    }
    frrg_unset_asteroid_states();
}

void frrg_render_sm_asteroid()
{
    frrg_set_asteroid_states();
    for (uint32_t e = 0; frrg_shapes && frrg_asteroids && e < frrg_visible_count; ++e) {
        const FRT_ring_visible &v = frrg_visible_asteroids[e];
        if (!v.fragment || v.index >= static_cast<uint32_t>(FRRG_MAX_ASTEROIDS))
            continue;
        const FRT_asteroid &a = frrg_asteroids[v.index];
        if (!a.poly || a.shape >= static_cast<uint32_t>(FRRG_SHAPES))
            continue;
        const float p[3] = {a.poly->x, a.poly->y, a.poly->z};
        // lod is masked to 0–3, one of the shape's four small meshes.
        frrg_draw_mesh(p, a.poly->ax, a.poly->ay, a.poly->az, a.shape,
                       frrg_shapes[a.shape].small[a.lod & 3u]);
    }
    frrg_unset_asteroid_states();
}

// Linear between the near range, which gives 0, and 200000, which gives 1. With a 10000 near
// range, a nearest distance of 105000 gives 0.5.
float frrg_sheet_fade(float nearest)
{
    if (nearest < FRRG_NEAR_RANGE)
        return 0.0f;
    if (nearest > 200000.0f)
        return 1.0f;
    return (nearest - FRRG_NEAR_RANGE) / 190000.0f;
}

void frrg_set_ring_material()
{
    // The sheet's alpha therefore runs from 0 up to 0.7.
    const HostMaterial m = frrg_material(0.7f * frrg_sheet_fade(frrg_nearest_dist));
    d3d_set_material(&m);
}

/*
==================
frrg_render_fractal_planet

The planet, the fragments, the ring asteroids, and the sheet only while no asteroid is within
10000 of the camera.
==================
*/
void frrg_render_fractal_planet()
{
    LOG_TRACE("Start Render Planets : TICK %d", static_cast<int>(host_tick_count()));
    HostObject *dev = in_dx.device;
    // Only depth is cleared, so the planet and asteroids are drawn over the colour already on
    // screen.
    host_dev_clear(dev, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    in_dx.d3d_result = host_dev_light_enable(dev, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", static_cast<unsigned>(in_dx.d3d_result));
    d3d_set_render_state(RS_LIGHTING, 1);
    // The solid passes cull clockwise faces. The sheet pass turns culling off and sets this back
    // afterwards.
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const HostMaterial solid = frrg_material(1.0f);
    d3d_set_material(&solid);
    if (frrg_active && frrg_draw_poly)
        frrg_draw_poly(frrg_active);

    // Rebuilding before the culls lets a shape whose buffer was just recreated draw correctly in
    // this same frame.
    frrg_refresh_shapes();
    // The fragments are culled and drawn before the ring cull, because each cull resets the shared
    // visible list.
    frrg_cull_sm_asteroid(frrg_act_count, FRRG_CULL_RANGE, frrg_act_asteroids);
    frrg_render_sm_asteroid();
    frrg_cull_asteroid(frrg_act_count, FRRG_CULL_RANGE, frrg_act_asteroids);
    frrg_render_asteroid();
    // No sheet while any ring asteroid, destroyed or not, is inside the near range. This path also
    // skips the scene-light restore.
    if (frrg_nearest_dist < FRRG_NEAR_RANGE)
        return;

    frrg_set_ring_material();
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    // Source-alpha blending, so the material's faded alpha controls how much of the sheet shows.
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // Culling is off so the sheet shows from either side.
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    if (frrg_active && frrg_draw_poly) {
        // The sheet takes the planet's position and angles but draws the ring model id.
        RNT_poly sheet = {};
        sheet.x = frrg_active->x;
        sheet.y = frrg_active->y;
        sheet.z = frrg_active->z;
        sheet.ax = frrg_active->ax;
        sheet.ay = frrg_active->ay;
        sheet.az = frrg_active->az;
        sheet.scale = 1.0f;
        sheet.kind = 1;
        sheet.colour = 0xdf00;
        sheet.in_use = 1;
        sheet.render_mode = 0;
        sheet.texture_address = 2;
        sheet.poly_def_id = frrg_ring_model_id;
        frrg_draw_poly(&sheet);
    }
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    // ONE/ZERO blending together with alpha blending off returns the device to opaque drawing.
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    if (frrg_restore_scene_light)
        frrg_restore_scene_light();
    LOG_TRACE("Rendered Planet : TICK %d", static_cast<int>(host_tick_count()));
}
