// Trees and small plants of a life planet's surface: placed a slice per frame from the faces'
// history, kept in two tables that change roles each cycle, culled by projected size and burnt
// by weapon fire.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_gfx.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "platform/platform_states.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

uint32_t frve_face_cursor = 0;
uint32_t frve_tree_count = 0;
uint32_t frve_sm_cursor = 0;
uint32_t frve_sm_count = 0;
uint32_t frve_build_table = 0;
uint32_t frve_merge_cursor = 0;
uint32_t frve_active_tree_count = 0;
uint32_t frve_active_sm_count = 0;
uint32_t frve_visible_count = 0;
uint32_t frve_near_count = 0;
void (*frve_create_explosion)(const float *position, const float *direction, float size,
                              float speed, BMT_texture *texture, uint32_t material,
                              uint32_t sound) = nullptr;
void (*frve_draw_model)(SPT_d3d_poly_def *model, HostObject *vb) = nullptr;

namespace {

constexpr uint8_t FR_LIFE_PLANET = 6;
constexpr uint32_t FRVE_TREE_SPECIES = VE_TREE_SPECIES;
constexpr uint32_t FRVE_PLANT_SPECIES = VE_PLANT_SPECIES;
constexpr float FRVE_NEAR_REACH = 10000.0f;
constexpr float FRVE_MIN_DEPTH = 5.0f;
constexpr uint32_t FRVE_DEBRIS_SLOT = 21; // "textures/asteroid.bmp"
constexpr uint32_t FRVE_DEBRIS_MATERIAL = 3;

constexpr int FRVE_PROF_NEAR = 32; // "fr_fractal_near_veg"
constexpr int FRVE_PROF_RENDER = 33; // "frve_render_veg"
constexpr int FRVE_PROF_CULL = 34; // "frve_cull_veg"

struct FRVE_point {
    float x, y, z;
};

FRVE_point frve_mid(const FRVE_point &a, const FRVE_point &b)
{
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
}

FRVE_point frve_third(const FRVE_point &a, const FRVE_point &b, const FRVE_point &c)
{
    return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f};
}

bool frve_life_planet()
{
    return fr_planet && fr_planet_type == FR_LIFE_PLANET;
}

bool frve_ground_type(uint8_t type)
{
    return type == 3 || type == 4 || type == 7;
}

// Trees and small plants stand between the planet's two vegetation heights, both inclusive.
bool frve_heights_fit(const float heights[3])
{
    const float low = fr_planet->terrain_levels[PL_LEVEL_SHORE];
    const float high = fr_planet->terrain_levels[PL_LEVEL_MOUNTAIN];
    for (int k = 0; k < 3; ++k)
        if (!(heights[k] >= low && heights[k] <= high))
            return false;
    return true;
}

uint32_t frve_vertex(uint32_t v)
{
    return v < static_cast<uint32_t>(FR_MAX_VERTS) ? v : 0;
}

bool frve_identity_less(const uint32_t a[2], const uint32_t b[2])
{
    return a[0] < b[0] || (a[0] == b[0] && a[1] < b[1]);
}

FRT_tree *frve_build_trees()
{
    return frve_trees[frve_build_table & 1];
}

// Species whose builder ran out of models keep 65535 at level 0: such a species has nothing to
// stand on the ground, and its size could not be known.
bool frve_species_usable(const VET_vegetation &species)
{
    return frve_model(species.lods[0].poly_def_id) != nullptr;
}

void frve_copy_lods(FRT_tree *record, const VET_vegetation &species)
{
    for (int k = 0; k < VE_LODS; ++k)
        record->lods[k] = species.lods[k].poly_def_id;
}

// The angles that stand a model along `down` reversed: the down vector turned by the mesh.
void frve_det_angles(MTT_vector down, uint32_t *ax, uint32_t *ay)
{
    uint32_t az = 0;
    mt_det_vector_angles(&down, nullptr, ax, ay, &az);
}

void frve_place(const FRT_fractal_poly *mesh, const float point[3], float out[3])
{
    MTT_vector p = {point[0], point[1], point[2]};
    mt_rotate_vector(&p, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
    out[0] = p.x + mesh->position[0];
    out[1] = p.y + mesh->position[1];
    out[2] = p.z + mesh->position[2];
}

void frve_set_texture_stage(HostObject *texture)
{
    HostObject *dev = in_dx.device;
    host_dev_set_texture(dev, 0, texture);
    d3d_set_stage_modulate();
    host_dev_set_texture_stage_state(dev, 0, TSS_ADDRESS, TADDRESS_CLAMP);
}

} // namespace

/*
==================
frve_model

The model of a "Poly Table" id, or null for 65535, an id past the table or an empty entry: the
ids come from species tables that an exhausted model pool may have left empty.
==================
*/
SPT_d3d_poly_def *frve_model(uint32_t poly_def_id)
{
    if (!sp_poly_table || poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[poly_def_id].model;
}

FRT_tree *frve_active_trees()
{
    return frve_trees[(frve_build_table & 1) ^ 1];
}

/*
==================
frve_create_species

Phase 0 calls this every step, so it also puts the tree tables back in their first roles. One
build a call keeps the frame short; a tree species takes two calls (built, then counted).
==================
*/
int frve_create_species()
{
    frve_build_table = 0;
    frve_active_tree_count = 0;
    frve_merge_cursor = 0;
    frve_visible_count = frve_near_count = 0;
    if (!frve_life_planet())
        return 1;
    VET_vegetation_db &db = ve_planet_vegetation_db;
    if (db.tree_count < FRVE_TREE_SPECIES) {
        ve_create_planet_tree(fr_planet->hip_id, fr_planet->number, db.tree_count, &db);
        return 0;
    }
    if (db.plant_count < FRVE_PLANT_SPECIES) {
        ve_create_planet_plant(fr_planet->hip_id, fr_planet->number, db.plant_count, &db);
        return 0;
    }
    return 1;
}

/*
==================
frve_create_vegetation

One slice of the tree step. At the first slice of a cycle the previous cycle's links are cleared
too: a cycle that was started again before its swap must not count its own earlier matches as
duplicates.
==================
*/
void frve_create_vegetation()
{
    if (!fr_split_poly)
        return;
    FRT_fractal_poly &m = *fr_split_poly;
    if (!frve_life_planet() || !fr_db || !frve_trees[0] || !frve_trees[1]) {
        frve_face_cursor = m.face_count;
        return;
    }
    if (frve_face_cursor == 0 && frve_tree_count == 0) {
        frve_merge_cursor = 0;
        FRT_tree *active = frve_active_trees();
        for (uint32_t i = 0; i < frve_active_tree_count && i < static_cast<uint32_t>(FR_MAX_TREES); ++i)
            active[i].link = -1;
    }
    LOG_TRACE("TICK %d NUMBER %d  %d", static_cast<int>(host_tick_count()),
              static_cast<int>(frve_face_cursor), static_cast<int>(frve_tree_count));
    const uint32_t faces = m.face_count < static_cast<uint32_t>(FR_MAX_FACES)
                               ? m.face_count
                               : static_cast<uint32_t>(FR_MAX_FACES);
    const uint32_t budget = in_user_settings.veg_create ? in_user_settings.veg_create : 600;
    for (uint32_t n = 0; n < budget && frve_face_cursor < faces &&
                         frve_tree_count < static_cast<uint32_t>(FR_MAX_TREES);
         ++n, ++frve_face_cursor) {
        const FRT_fractal_face &face = m.faces[frve_face_cursor];
        if (!frve_ground_type(face.type))
            continue;
        const float heights[3] = {fr_db->height[frve_vertex(face.vertex[0])],
                                  fr_db->height[frve_vertex(face.vertex[1])],
                                  fr_db->height[frve_vertex(face.vertex[2])]};
        if (frve_heights_fit(heights))
            frve_create_face_trees(frve_face_cursor, &frve_tree_count);
    }
    if (frve_tree_count >= static_cast<uint32_t>(FR_MAX_TREES)) {
        LOG_ERROR("Vegetation overflow %d out of %d ( %d out of %d)",
                  static_cast<int>(frve_tree_count), FR_MAX_TREES,
                  static_cast<int>(frve_face_cursor), static_cast<int>(m.face_count));
        frve_face_cursor = m.face_count;
    } else if (frve_face_cursor >= faces) {
        frve_face_cursor = m.face_count;
    }
}

/*
==================
frve_create_face_trees

A face's history id decides its trees, so the same face grows the same trees every cycle: none
unless the id divides by 3, three, or seven when it also divides by 9.
==================
*/
void frve_create_face_trees(uint32_t face, uint32_t *count)
{
    FRT_fractal_poly &m = *fr_split_poly;
    const FRT_face_history &history = fr_db->history[face];
    if (history.id % 3 != 0)
        return;
    FRVE_point c[3];
    for (int k = 0; k < 3; ++k) {
        const MTT_vector &v = m.vertices[frve_vertex(m.faces[face].vertex[k])];
        c[k] = {v.x, v.y, v.z};
    }
    const FRVE_point M = frve_third(c[0], c[1], c[2]);
    MTT_vector up = {M.x, M.y, M.z};
    const float radius = fr_planet->radius;
    if (radius > 0.0f)
        up = {up.x / radius, up.y / radius, up.z / radius};
    mt_rotate_vector(&up, m.angles[0], m.angles[1], m.angles[2]);
    const float down[3] = {-up.x, -up.y, -up.z};
    uint32_t ax = 0, ay = 0;
    frve_det_angles({down[0], down[1], down[2]}, &ax, &ay);
    const uint32_t species = (history.id >> 1) % FRVE_TREE_SPECIES;
    FRVE_point points[7];
    points[0] = frve_mid(c[0], M);
    points[1] = frve_mid(c[1], M);
    points[2] = frve_mid(c[2], M);
    uint32_t slots = 3;
    if (history.id % 9 == 0) {
        points[3] = frve_mid(c[0], points[1]);
        points[4] = frve_mid(c[1], points[2]);
        points[5] = frve_mid(c[2], points[0]);
        points[6] = M;
        slots = 7;
    }
    for (uint32_t s = 0; s < slots; ++s) {
        const float p[3] = {points[s].x, points[s].y, points[s].z};
        const uint32_t identity[2] = {history.bits, history.id * 8 + s};
        frve_position_tree(p, ax, ay, 0, down, species, count, identity, &m);
    }
}

/*
==================
frve_position_tree

Appends one tree to the build table and links it with the previous cycle's tree of the same
identity. The cursor only moves forward, so both tables must be in ascending identity order;
a tree whose predecessor the cursor has passed counts as new.
==================
*/
void frve_position_tree(const float point[3], uint32_t ax, uint32_t ay, uint32_t az,
                        const float down[3], uint32_t species, uint32_t *count,
                        const uint32_t identity[2], FRT_fractal_poly *mesh)
{
    if (*count >= static_cast<uint32_t>(FR_MAX_TREES) || species >= FRVE_TREE_SPECIES)
        return;
    const VET_vegetation &kind = ve_planet_vegetation_db.trees[species];
    if (!frve_species_usable(kind))
        return;
    FRT_tree &t = frve_build_trees()[*count];
    frve_place(mesh, point, t.position);
    t.angles[0] = ax;
    t.angles[1] = ay;
    t.angles[2] = az;
    for (int k = 0; k < 3; ++k)
        t.up[k] = -down[k];
    t.destroyed = 0;
    t.damage = 0;
    frve_copy_lods(&t, kind);
    t.identity[0] = identity[0];
    t.identity[1] = identity[1];

    FRT_tree *active = frve_active_trees();
    const uint32_t active_count = frve_active_tree_count < static_cast<uint32_t>(FR_MAX_TREES)
                                      ? frve_active_tree_count
                                      : static_cast<uint32_t>(FR_MAX_TREES);
    while (frve_merge_cursor < active_count &&
           frve_identity_less(active[frve_merge_cursor].identity, t.identity))
        ++frve_merge_cursor;
    if (frve_merge_cursor < active_count &&
        active[frve_merge_cursor].identity[0] == t.identity[0] &&
        active[frve_merge_cursor].identity[1] == t.identity[1]) {
        FRT_tree &old = active[frve_merge_cursor];
        t.link = static_cast<int32_t>(frve_merge_cursor);
        if (old.link != -1)
            LOG_ERROR("Non Unique Vegetation ID %x-%x", t.identity[0], t.identity[1]);
        old.link = static_cast<int32_t>(*count);
    } else {
        t.link = -1;
    }
    ++*count;
}

/*
==================
frve_swap_vegetation

The new trees become the drawn ones and take over the destroyed flag and damage of the trees
they replace, so a burnt tree stays burnt and damage survives the rebuild.
==================
*/
void frve_swap_vegetation()
{
    if (!frve_life_planet() || !frve_trees[0] || !frve_trees[1]) {
        if (fr_split_poly)
            frve_face_cursor = fr_split_poly->face_count;
        return;
    }
    const uint32_t old_count = frve_active_tree_count;
    // The lists point into the table that is about to be rebuilt; until the next cull no weapon
    // may reach through them.
    frve_visible_count = frve_near_count = 0;
    frve_build_table ^= 1;
    frve_active_tree_count = frve_tree_count < static_cast<uint32_t>(FR_MAX_TREES)
                                 ? frve_tree_count
                                 : static_cast<uint32_t>(FR_MAX_TREES);
    FRT_tree *active = frve_active_trees();
    const FRT_tree *old = frve_build_trees();
    uint32_t linked = 0, destroyed = 0;
    for (uint32_t i = 0; i < frve_active_tree_count; ++i) {
        FRT_tree &t = active[i];
        if (t.link >= 0 && static_cast<uint32_t>(t.link) < old_count) {
            t.destroyed = old[t.link].destroyed;
            t.damage = old[t.link].damage;
            ++linked;
        }
        t.link = -1;
        if (t.destroyed)
            ++destroyed;
    }
    host_dump_line("surface", "veg %u %u %u %u", fr_planet->number, frve_active_tree_count,
                   linked, destroyed);
}

/*
==================
frve_create_sm_vegetation

One slice of the small-plant step over the near faces.
==================
*/
void frve_create_sm_vegetation()
{
    if (!frve_life_planet() || !frve_small_trees || !frnr_near_faces) {
        frve_sm_cursor = frnr_near_count;
        return;
    }
    ut_start_profile(FRVE_PROF_NEAR);
    const uint32_t near = frnr_near_count < static_cast<uint32_t>(FR_MAX_NEAR_FACES)
                              ? frnr_near_count
                              : static_cast<uint32_t>(FR_MAX_NEAR_FACES);
    const uint32_t budget = in_user_settings.plant_create ? in_user_settings.plant_create : 300;
    for (uint32_t n = 0; n < budget && frve_sm_cursor < near &&
                         frve_sm_count < static_cast<uint32_t>(FR_MAX_SMALL_TREES);
         ++n, ++frve_sm_cursor) {
        const FRT_near_face &f = frnr_near_faces[frve_sm_cursor];
        if (frve_ground_type(f.type) && frve_heights_fit(f.heights))
            frve_create_face_sm_vegetation(frve_sm_cursor, &frve_sm_count);
    }
    if (frve_sm_count >= static_cast<uint32_t>(FR_MAX_SMALL_TREES)) {
        LOG_ERROR("Vegetation overflow %d out of %d ( %d out of %d)",
                  static_cast<int>(frve_sm_count), FR_MAX_SMALL_TREES,
                  static_cast<int>(frve_sm_cursor), static_cast<int>(frnr_near_count));
        frve_sm_cursor = frnr_near_count;
    } else if (frve_sm_cursor >= near) {
        frve_sm_cursor = frnr_near_count;
    }
    ut_end_profile(FRVE_PROF_NEAR);
}

/*
==================
frve_create_face_sm_vegetation

3 plants on a face of odd history id, 6 on an even one, 12 when it also divides by 5.
==================
*/
void frve_create_face_sm_vegetation(uint32_t near_face, uint32_t *count)
{
    const FRT_near_face &f = frnr_near_faces[near_face];
    const FRT_fractal_poly *m = fr_split_poly;
    const FRVE_point A = {f.corners[0][0], f.corners[0][1], f.corners[0][2]};
    const FRVE_point B = {f.corners[1][0], f.corners[1][1], f.corners[1][2]};
    const FRVE_point C = {f.corners[2][0], f.corners[2][1], f.corners[2][2]};
    const FRVE_point M = frve_third(A, B, C);
    MTT_vector down = {-M.x, -M.y, -M.z};
    mt_rotate_vector(&down, m->angles[0], m->angles[1], m->angles[2]);
    uint32_t ax = 0, ay = 0;
    frve_det_angles(down, &ax, &ay);
    const uint32_t S = f.history_id;
    auto plant = [&](const FRVE_point &p, uint32_t species) {
        const float point[3] = {p.x, p.y, p.z};
        frve_position_sm_vegetation(point, ax, ay, 0, species, count, m);
    };
    const FRVE_point P1 = frve_third(A, B, M), P2 = frve_third(A, C, M), P3 = frve_third(B, C, M);
    const uint32_t first = (S >> 1) % FRVE_PLANT_SPECIES;
    plant(P1, first);
    plant(P2, first);
    plant(P3, first);
    if (S % 2 != 0)
        return;
    const uint32_t second = (S >> 2) % FRVE_PLANT_SPECIES;
    plant(frve_third(P1, P2, A), second);
    plant(frve_third(P1, P3, C), second);
    plant(frve_third(P2, P3, B), second);
    if (S % 5 != 0)
        return;
    plant(frve_mid(A, P1), second);
    plant(frve_mid(C, P3), second);
    plant(frve_mid(C, P2), second);
    plant(frve_mid(B, P1), second);
    plant(frve_mid(A, P3), second);
    plant(frve_mid(B, P2), second);
}

void frve_position_sm_vegetation(const float point[3], uint32_t ax, uint32_t ay, uint32_t az,
                                 uint32_t species, uint32_t *count, const FRT_fractal_poly *mesh)
{
    if (*count >= static_cast<uint32_t>(FR_MAX_SMALL_TREES) || species >= FRVE_PLANT_SPECIES)
        return;
    const VET_vegetation &kind = ve_planet_vegetation_db.plants[species];
    if (!frve_species_usable(kind))
        return;
    FRT_tree &t = frve_small_trees[*count];
    std::memset(&t, 0, sizeof t);
    frve_place(mesh, point, t.position);
    t.angles[0] = ax;
    t.angles[1] = ay;
    t.angles[2] = az;
    frve_copy_lods(&t, kind);
    ++*count;
}

/*
==================
frve_publish_sm_vegetation

Near-face phase 5: the plants of the finished near cycle become the drawn ones.
==================
*/
void frve_publish_sm_vegetation()
{
    if (!frve_small_trees || !frve_active_small_trees)
        return;
    const uint32_t count = frve_sm_count < static_cast<uint32_t>(FR_MAX_SMALL_TREES)
                               ? frve_sm_count
                               : static_cast<uint32_t>(FR_MAX_SMALL_TREES);
    if (count)
        std::memcpy(frve_active_small_trees, frve_small_trees, sizeof(FRT_tree) * count);
    frve_active_sm_count = count;
}

/*
==================
frve_cull_vegetation

Fills "Visible Vegetation" and "Nearby Vegetation" from one table. The entries point into the
table passed, valid until the next cull; a cube about the camera rejects most records before any
square root or turn.
==================
*/
void frve_cull_vegetation(uint32_t count, float class_radius, FRT_tree *table)
{
    frve_visible_count = 0;
    frve_near_count = 0;
    if (fr_planet_type != FR_LIFE_PLANET || !table || !frve_visible_trees || !frve_nearby_trees)
        return;
    ut_start_profile(FRVE_PROF_CULL);
    LOG_TRACE("Start Cull Vegetation %d TICK %d", static_cast<int>(count),
              static_cast<int>(host_tick_count()));
    const float half_width = static_cast<float>((rn_view_window.right - rn_view_window.left) / 2);
    const float half_height = static_cast<float>((rn_view_window.bottom - rn_view_window.top) / 2);
    const float scale = static_cast<float>(rn_view_window.proj_scale);
    const float min_size = in_user_settings.min_veg_size > 0.0f ? in_user_settings.min_veg_size : 12.0f;
    const float R = class_radius * scale / min_size;
    const uint32_t n = count < static_cast<uint32_t>(FR_MAX_TREES) ? count
                                                                   : static_cast<uint32_t>(FR_MAX_TREES);
    uint32_t tested = 0;
    for (uint32_t i = 0; i < n; ++i) {
        FRT_tree &t = table[i];
        MTT_vector d = {t.position[0] - sc_view.x, t.position[1] - sc_view.y,
                        t.position[2] - sc_view.z};
        if (!(d.x > -R && d.x < R && d.y > -R && d.y < R && d.z > -R && d.z < R) || t.destroyed)
            continue;
        ++tested;
        const SPT_d3d_poly_def *model = frve_model(t.lods[0]);
        if (!model)
            continue;
        const float distance = mt_det_vector_length(&d);
        if (distance < FRVE_NEAR_REACH)
            frve_nearby_trees[frve_near_count++] = {&t, distance};
        mt_inv_rotate_vector(&d, sc_view.ax, sc_view.ay, sc_view.az);
        if (!(d.z > FRVE_MIN_DEPTH))
            continue;
        const float r = model->radius / d.z * scale;
        if (!(r > min_size))
            continue;
        const float sx = d.x / d.z * scale, sy = d.y / d.z * scale;
        if (!(-half_width < sx + r && sx - r < half_width && -half_height < sy + r &&
              sy - r < half_height))
            continue;
        const uint32_t level = r >= 100.0f ? 0 : r >= 40.0f ? 1 : r >= 20.0f ? 2 : 3;
        if (!frve_model(t.lods[level]))
            continue;
        frve_visible_trees[frve_visible_count++] = {&t, t.lods[level]};
    }
    LOG_TRACE("End Cull Vegetation %d %d out of %d TICK %d", static_cast<int>(frve_visible_count),
              static_cast<int>(tested), static_cast<int>(count), static_cast<int>(host_tick_count()));
    ut_end_profile(FRVE_PROF_CULL);
}

/*
==================
frve_draw_visible_each

The plain path: a world matrix and one draw per visible plant.
==================
*/
void frve_draw_visible_each()
{
    for (uint32_t i = 0; i < frve_visible_count; ++i) {
        const FRT_visible_tree &v = frve_visible_trees[i];
        SPT_d3d_poly_def *model = frve_model(v.poly_def_id);
        if (!model || !v.tree)
            continue;
        const FRT_tree &t = *v.tree;
        D3DMATRIX m;
        d3d_make_world_matrix(t.position[0], t.position[1], t.position[2], 1.0f, t.angles[0],
                              t.angles[1], t.angles[2], &m);
        in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to set World Transformation");
        if (frve_draw_model)
            frve_draw_model(model, model->use_static_vb ? static_cast<HostObject *>(model->static_vb)
                                                        : nullptr);
    }
}

/*
==================
frve_fill_batch

Turns the visible plants from `first` on into world coordinates, in the visible list's order,
until the next one would not fit; returns the visible index to go on from. Plants whose model is
gone, or whose indices reach past its vertices, are passed over as the plain path's draw refuses
them.
==================
*/
uint32_t frve_fill_batch(uint32_t first, FRVE_batch *batch)
{
    batch->vertex_count = batch->index_count = 0;
    uint32_t i = first;
    for (; i < frve_visible_count; ++i) {
        const FRT_visible_tree &v = frve_visible_trees[i];
        SPT_d3d_poly_def *model = frve_model(v.poly_def_id);
        if (!model || !v.tree || model->vertex_count == 0)
            continue;
        const uint32_t vertices = model->vertex_count;
        const uint32_t indices = model->index_count ? model->index_count : vertices;
        if (vertices > FRVE_BATCH_VERTICES || indices > FRVE_BATCH_INDICES) {
            LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<uint32_t>(HOST_E_INVALID));
            continue;
        }
        if (batch->vertex_count + vertices > FRVE_BATCH_VERTICES ||
            batch->index_count + indices > FRVE_BATCH_INDICES)
            break;
        const uint16_t base = static_cast<uint16_t>(batch->vertex_count);
        uint16_t *out_index = batch->indices + batch->index_count;
        if (model->index_count) {
            const uint16_t *in = model->indexes;
            bool sound = in != nullptr;
            for (uint32_t k = 0; sound && k < indices; ++k) {
                if (in[k] >= vertices)
                    sound = false;
                else
                    out_index[k] = static_cast<uint16_t>(base + in[k]);
            }
            if (!sound) {
                LOG_ERROR("Failed to Draw Index Primitive : %x",
                          static_cast<uint32_t>(HOST_E_INVALID));
                continue;
            }
        } else {
            for (uint32_t k = 0; k < indices; ++k)
                out_index[k] = static_cast<uint16_t>(base + k);
        }
        const FRT_tree &t = *v.tree;
        D3DMATRIX m;
        d3d_make_world_matrix(t.position[0], t.position[1], t.position[2], 1.0f, t.angles[0],
                              t.angles[1], t.angles[2], &m);
        // The turn has no scale, so the matrix turns the normals as it is.
        sp_place_vertices(sp_poly_def_vertices(model), vertices, &m._11, SP_NORMALS_BY_MATRIX,
                          batch->vertices + batch->vertex_count);
        batch->vertex_count += vertices;
        batch->index_count += indices;
    }
    return i;
}

/*
==================
frve_draw_visible_batched

The visible plants in world coordinates, one draw per full batch. Every plant shares the texture
and the material, and the batch keeps the visible list's order, so the picture is the plain
path's; the draws drop from one per plant to one per 65535 vertices.
==================
*/
void frve_draw_visible_batched()
{
    static FRVE_batch batch;
    D3DMATRIX identity;
    d3d_make_world_matrix(0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0, &identity);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &identity._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    for (uint32_t next = 0; next < frve_visible_count;) {
        next = frve_fill_batch(next, &batch);
        if (batch.index_count == 0)
            continue;
        in_dx.d3d_result = host_dev_draw_indexed(in_dx.device, HOST_PT_TRIANGLELIST,
                                                 HOST_FVF_VERTEX, batch.vertices,
                                                 batch.vertex_count, batch.indices,
                                                 batch.index_count, 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
    }
}

/*
==================
frve_render_vegetation

One texture and one material for all vegetation; the plants batched, or one draw each while
batching is switched off.
==================
*/
void frve_render_vegetation()
{
    ut_start_profile(FRVE_PROF_RENDER);
    LOG_TRACE("Start Render Vegetation : TICK %d", static_cast<int>(host_tick_count()));
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    const D3DMATERIAL7 material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&material);
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    HostObject *texture = nullptr;
    if (ve_texture >= 1 && ve_texture <= static_cast<uint32_t>(BM_MAX_TEXTURES))
        texture = bm_textures[ve_texture - 1].surface;
    frve_set_texture_stage(texture);
    if (host_batching())
        frve_draw_visible_batched();
    else
        frve_draw_visible_each();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    ut_end_profile(FRVE_PROF_RENDER);
}

/*
==================
frve_burn_tree

The tree is gone from the next cull on; the blast stands at 0.6 of its model's radius up its
trunk. A tree whose model has gone bursts where it stands, with no size.
==================
*/
void frve_burn_tree(FRT_tree *tree)
{
    if (!tree)
        return;
    tree->destroyed = 1;
    const SPT_d3d_poly_def *model = frve_model(tree->lods[0]);
    const float r = model ? model->radius : 0.0f;
    const float at[3] = {tree->position[0] + tree->up[0] * 0.6f * r,
                         tree->position[1] + tree->up[1] * 0.6f * r,
                         tree->position[2] + tree->up[2] * 0.6f * r};
    if (frve_create_explosion)
        frve_create_explosion(at, tree->up, 0.3f * r, 3.0f, &bm_textures[FRVE_DEBRIS_SLOT],
                              FRVE_DEBRIS_MATERIAL, 1);
}
