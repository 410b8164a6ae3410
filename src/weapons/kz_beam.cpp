// Continuous beams from heavy mounts: reaching out, locked on what they touch, dying away. Nothing
// in play creates one, so the table stays empty and only its walk and its deletes run.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

namespace {

constexpr uint32_t KZBM_VERTICES = 450;
constexpr uint16_t KZBM_KIND = 32;
constexpr uint32_t KZBM_LOCK_FRAMES = 60;  // how long a locked beam holds
constexpr uint32_t KZBM_DYING_FRAMES = 20; // how long it takes to die away
constexpr float KZBM_STEP = 40.0f;         // how far it reaches each frame
constexpr float KZBM_JITTER = 2.0f;

SPT_d3d_poly_def *kzbm_model(const KZBMT_beam &b)
{
    if (!sp_poly_table || b.poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[b.poly_def_id].model;
}

// The next point of the beam: from its far end towards the target, or along the owner's nose.
void kzbm_extend(KZBMT_beam &b, SPT_d3d_poly_def *m)
{
    D3DVERTEX *v = sp_poly_def_vertices(m);
    const RNT_poly *o = b.owner->poly;
    b.poly->x = o->x;
    b.poly->y = o->y;
    b.poly->z = o->z;
    MTT_vector end = {0.0f, 0.0f, 0.0f};
    if (m->vertex_count > 0)
        end = {v[m->vertex_count - 1].x, v[m->vertex_count - 1].y, v[m->vertex_count - 1].z};
    MTT_vector dir = {o->forward[0], o->forward[1], o->forward[2]};
    if (b.target_model && b.target_model->in_use) {
        dir = {b.target_model->x - (o->x + end.x), b.target_model->y - (o->y + end.y),
               b.target_model->z - (o->z + end.z)};
        float l = mt_det_vector_length(&dir);
        if (l > 0.0f)
            mt_div_vector(&dir, l);
    }
    for (int k = 0; k < 2 && m->vertex_count < KZBM_VERTICES; ++k) {
        float jitter_x = (static_cast<float>(mt_rand() % 100) / 50.0f - 1.0f) * KZBM_JITTER;
        float jitter_y = (static_cast<float>(mt_rand() % 100) / 50.0f - 1.0f) * KZBM_JITTER;
        v[m->vertex_count] = {end.x + dir.x * KZBM_STEP + jitter_x,
                              end.y + dir.y * KZBM_STEP + jitter_y,
                              end.z + dir.z * KZBM_STEP,
                              0.0f, 0.0f, 1.0f, k ? 1.0f : 0.0f, 0.0f};
        ++m->vertex_count;
    }
}

// Locks on the first ship, fragment or ring asteroid the new end point touches.
void kzbm_test_end(KZBMT_beam &b, SPT_d3d_poly_def *m)
{
    const D3DVERTEX &e = sp_poly_def_vertices(m)[m->vertex_count - 1];
    const float p[3] = {b.poly->x + e.x, b.poly->y + e.y, b.poly->z + e.z};
    auto lock = [&](const void *target, uint32_t index, uint32_t kind, float radius) {
        b.state = 1;
        b.counter = 0;
        b.limit = KZBM_LOCK_FRAMES;
        b.target = target;
        b.target_index = index;
        b.target_kind = kind;
        b.target_radius = radius;
        for (int k = 0; k < 3; ++k)
            b.hit[k] = p[k];
        b.vertex_positions[0] = m->vertex_count;
        b.vertex_positions[1] = m->vertex_count / 2;
        b.vertex_positions[2] = 0;
    };
    for (uint32_t i = 0; kz_ships && i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly || !s.poly->in_use || &s == b.owner || s.mode == KZ_MODE_EXPLODING)
            continue;
        const float c[3] = {s.poly->x, s.poly->y, s.poly->z};
        if (co_cubes_overlap(p, 0.0f, c, s.radius)) {
            lock(s.poly, i, 1, s.radius);
            return;
        }
    }
    for (uint32_t i = 0; frrg_asteroids && i < static_cast<uint32_t>(FRRG_MAX_ASTEROIDS); ++i) {
        const FRT_asteroid &a = frrg_asteroids[i];
        if (!a.poly || a.state == 1 || a.state == 2)
            continue;
        const float c[3] = {a.poly->x, a.poly->y, a.poly->z};
        if (co_cubes_overlap(p, 0.0f, c, a.radius)) {
            lock(a.poly, i, 256, a.radius);
            return;
        }
    }
    // A ring asteroid bursts at once; the lock holds the ring's model, which stays in use while
    // the field lives, so the locked state never reads an asteroid record as a placed model.
    if (const int32_t e = kzhr_beam_ring_target(p); e >= 0) {
        FRT_ring_asteroid *a = frrg_near_asteroids[e].asteroid;
        lock(frrg_active, static_cast<uint32_t>(e), 4096, a->radius);
        frrg_split_asteroid(a);
    }
}

} // namespace

KZBMT_beam *kzbm_beams = nullptr;

/*
==================
kzbm_move_beam

Each live beam takes the step of its state.
==================
*/
void kzbm_move_beam()
{
    LOG_TRACE("Start Beam");
    for (int i = 0; kzbm_beams && i < KZBM_MAX_BEAMS; ++i) {
        KZBMT_beam &b = kzbm_beams[i];
        if (!b.poly || !b.in_use)
            continue;
        SPT_d3d_poly_def *m = kzbm_model(b);
        if (!m || !b.owner || !b.owner->poly) {
            kzbm_delete_beam(&b);
            continue;
        }
        ++b.counter;
        if (b.state == 0) {
            if (m->vertex_count <= (b.row ? b.row->life : 0) && m->vertex_count < KZBM_VERTICES) {
                kzbm_extend(b, m);
                kzbm_test_end(b, m);
            } else {
                b.state = 2;
                b.counter = 0;
                b.limit = KZBM_DYING_FRAMES;
            }
        } else if (b.state == 1) {
            const RNT_poly *t = static_cast<const RNT_poly *>(b.target);
            if (!t || !t->in_use || b.counter > b.limit) {
                b.state = 2;
                b.counter = 0;
                b.limit = KZBM_DYING_FRAMES;
            }
        } else {
            const D3DVERTEX *v = sp_poly_def_vertices(m);
            const float zero[3] = {0.0f, 0.0f, 0.0f};
            for (uint32_t k = 0; k < m->vertex_count; k += 16) {
                const float p[3] = {b.poly->x + v[k].x, b.poly->y + v[k].y, b.poly->z + v[k].z};
                kzex_create_spark(p, zero);
            }
            if (b.counter > b.limit)
                kzbm_delete_beam(&b);
        }
    }
}

void kzbm_delete_beam(KZBMT_beam *beam)
{
    if (beam->poly) {
        SPT_d3d_poly_def *m = kzbm_model(*beam);
        if (m)
            m->vertex_count = 0;
        if (sp_poly_table && beam->poly_def_id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
            sp_poly_table[beam->poly_def_id].model = nullptr;
        beam->poly->in_use = 0;
    }
    *beam = KZBMT_beam{};
}

void kzbm_delete_ship_beams(const KZSHT_ship *ship)
{
    for (int i = 0; kzbm_beams && i < KZBM_MAX_BEAMS; ++i)
        if (kzbm_beams[i].poly && kzbm_beams[i].owner == ship)
            kzbm_delete_beam(&kzbm_beams[i]);
}

int32_t kzbm_find_heavy_weapon_pos(const KZSHT_ship *ship)
{
    for (int i = 0; i < SDSH_WEAPON_SLOTS; ++i) {
        const SDSHT_weapon_pos &w = ship->design.weapons[i];
        if (w.kind >= 20 && w.kind <= 25 && w.row < 9)
            return i;
    }
    return -1;
}

/*
==================
kzbm_create_beam

A beam from the ship's first heavy mount, reaching for the ship's target or, from the player's
ship, for the target the display has locked.
==================
*/
int kzbm_create_beam(KZSHT_ship *ship)
{
    int32_t slot = kzbm_find_heavy_weapon_pos(ship);
    if (slot < 0 || !ship->poly || !rn_polys || !kzbm_beams)
        return 1;
    RNT_poly *poly = nullptr;
    for (int i = 0; i < RN_MAX_POLYS && !poly; ++i)
        if (!rn_polys[i].in_use)
            poly = &rn_polys[i];
    KZBMT_beam *beam = nullptr;
    for (int i = 0; i < KZBM_MAX_BEAMS && !beam; ++i)
        if (!kzbm_beams[i].poly)
            beam = &kzbm_beams[i];
    uint32_t id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (!poly || !beam || id == SP_NO_POLY_DEF ||
        sp_find_free_poly_def(KZBM_VERTICES, &model, &size_class) != 0)
        return 1;
    uint16_t row_index = ship->design.weapons[slot].row;
    const SDWDT_beam_weapon *row =
        row_index < SDWD_BEAM_WEAPONS ? &sdwd_beam_weapons[row_index] : nullptr;
    rn_init_poly(poly);
    const RNT_poly *o = ship->poly;
    poly->x = o->x;
    poly->y = o->y;
    poly->z = o->z;
    for (int k = 0; k < 3; ++k) {
        poly->right[k] = o->right[k];
        poly->up[k] = o->up[k];
        poly->forward[k] = o->forward[k];
    }
    poly->kind = KZBM_KIND;
    poly->colour = 0xFFFF00;
    poly->poly_def_id = id;
    poly->in_use = 1;
    model->vertex_count = model->index_count = 0;
    if (row && row->bolt_texture < static_cast<uint32_t>(BM_MAX_TEXTURES))
        model->texture = &bm_textures[row->bolt_texture];
    sp_poly_table[id] = {size_class, model};
    *beam = KZBMT_beam{};
    beam->in_use = 1;
    beam->poly = poly;
    beam->poly_def_id = id;
    beam->owner = ship;
    beam->row = row;
    if (!ship->player) {
        if (ship->target_ship && ship->target_ship->poly)
            beam->target_model = ship->target_ship->poly;
        return 0;
    }
    // The player's beam reaches for what the target display has locked, as a player's missile
    // does: a target still being locked on is not yet one.
    KZMST_player_target p = {KZMS_TARGET_NONE, -1, nullptr, 0};
    if (kzms_player_target_hook)
        kzms_player_target_hook(&p);
    beam->lock = static_cast<uint8_t>(p.lock);
    if (p.lock >= 50)
        beam->target_model = p.model;
    return 0;
}
