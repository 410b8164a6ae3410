// Laser shots: beams fixed to their guns, re-aimed every frame, cut at what they meet and
// dealing their damage to it every frame, with three pulses running along them.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

#include <cstring>
#include <initializer_list>

namespace {

// x,y are halved when placed; the sign of z picks the far or near end; u,v are texel offsets
// divided by 256.
struct KZGNT_laser_vertex {
    float x, y, z;
    float u, v;
};

// Two crossed quads each; the beam is narrower than the pulses.
constexpr KZGNT_laser_vertex kzgn_beam_template[8] = {
    {-1, 0, 0.5f, 0, 0},   {1, 0, 0.5f, 59, 0},   {-2, 0, -0.5f, 0, 89}, {2, 0, -0.5f, 59, 89},
    {0, -1, 0.5f, 0, 0},   {0, 1, 0.5f, 59, 0},   {0, -2, -0.5f, 0, 89}, {0, 2, -0.5f, 59, 89},
};
// Pulse quads are wider than the beam and 1 unit either side of the pulse centre.
constexpr KZGNT_laser_vertex kzgn_pulse_template[8] = {
    {-8, 0, 1, 0, 0},  {8, 0, 1, 79, 0},  {-8, 0, -1, 0, 79}, {8, 0, -1, 79, 79},
    {0, -8, 1, 0, 0},  {0, 8, 1, 79, 0},  {0, -8, -1, 0, 79}, {0, 8, -1, 79, 79},
};
// Two triangles per quad and two quads per eight vertices; the creator adds 8 for each of the four
// groups.
constexpr uint16_t kzgn_quad_pattern[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};

bool kzgn_turret_slot(const SDSHT_weapon_pos *slot)
{
    return slot->kind >= 10 && slot->kind <= 18;
}

// A target's centre in the beam frame; met when strictly across within r and along in [0, life].
bool kzgn_beam_meets(const KZGNT_laser_gun_fire *laser, const float *centre, float r, float *along)
{
    MTT_vector d = {centre[0] - laser->origin[0], centre[1] - laser->origin[1],
                    centre[2] - laser->origin[2]};
    mt_inv_rotate_vector(&d, laser->angles[0], laser->angles[1], laser->angles[2]);
    *along = d.z;
    // The cross-section is a square of half-side r, not a circle, and the far limit is the
    // weapon's life.
    return d.x > -r && d.x < r && d.y > -r && d.y < r && d.z >= 0.0f &&
           d.z <= static_cast<float>(laser->weapon_row->life);
}

void kzgn_beam_point(const KZGNT_laser_gun_fire *laser, float t, float *out)
{
    // Point t along the beam axis, rotated by the beam angles and placed at the origin.
    MTT_vector h = {0.0f, 0.0f, t};
    mt_rotate_vector(&h, laser->angles[0], laser->angles[1], laser->angles[2]);
    out[0] = laser->origin[0] + h.x;
    out[1] = laser->origin[1] + h.y;
    out[2] = laser->origin[2] + h.z;
}

} // namespace

uint32_t kzgnls_find_free_laser_gun_fire()
{
    // An entry is free while weapon_row is null; KZGN_MAX_LASER_FIRE means none is free.
    for (uint32_t i = 0; kzgn_laser_fire && i < static_cast<uint32_t>(KZGN_MAX_LASER_FIRE); ++i)
        if (!kzgn_laser_fire[i].weapon_row)
            return i;
    return KZGN_MAX_LASER_FIRE;
}

/*
==================
kzgnls_create_laser_gun_fire

The direction the gun gives is not used: the aim step takes it from the gun every frame.
==================
*/
int kzgnls_create_laser_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                 const SDWDT_gun *row)
{
    if (kzgn_pass_heat_gate(ship))
        return 1;
    bool turret = kzgn_turret_slot(slot);
    // Turret and fixed lasers keep separate waits on the ship, and any nonzero wait blocks a new
    // laser.
    uint32_t &wait = ship->gun_timers[turret ? KZGN_TURRET_LASER_WAIT : KZGN_GUN_LASER_WAIT];
    if (wait != 0) {
        if (wait >= 41)
            wait = 0;
        return 1;
    }
    uint32_t r = kzgnls_find_free_laser_gun_fire();
    if (r == static_cast<uint32_t>(KZGN_MAX_LASER_FIRE) || !kzgn_laser_mesh)
        return 1;
    SPT_d3d_poly_def *mesh = kzgn_laser_mesh;
    // Blocks are packed from vertex 0 up to vertex_count, which kzgnls_delete_laser_gun_fire keeps
    // true, so a new block always goes at the end.
    if (mesh->vertex_count + KZGNLS_VERTICES > KZGN_LASER_MESH_VERTICES)
        return 1;
    KZGNT_laser_gun_fire &l = kzgn_laser_fire[r];
    l = {};
    l.first_vertex = mesh->vertex_count;
    l.first_index = mesh->index_count;
    l.age = 1;
    l.weapon_row = row;
    l.owner = ship;
    l.slot = slot;
    // Drawn at zero length on its first frame; kzgn_move_gun_fire resets it to full life at the
    // start of each frame.
    l.length = 0.0f;
    // Aiming comes first because the geometry is built from origin and angles.
    kzgnls_aim_laser(&l);
    kzgnls_create_laser_gun_fire_poly(&l);
    // Four groups of 8 vertices (the beam and three pulses), each with the 12-index pattern offset
    // by its own first vertex.
    for (uint32_t b = 0; b < 4; ++b)
        for (uint32_t k = 0; k < 12; ++k)
            mesh->indexes[l.first_index + b * 12 + k] =
                static_cast<uint16_t>(kzgn_quad_pattern[k] + l.first_vertex + b * 8);
    mesh->vertex_count += KZGNLS_VERTICES;
    mesh->index_count += KZGNLS_INDICES;
    // Kick -1 means a laser never starts the player's fire effect.
    kzgn_after_shot(ship, KZGN_GATE_LASER, 21, -1, turret);
    return 0;
}

/*
==================
kzgnls_aim_laser

A turret laser follows the turret's own angles; a fixed laser points along the ship's aim line.
==================
*/
void kzgnls_aim_laser(KZGNT_laser_gun_fire *laser)
{
    const KZSHT_ship *ship = laser->owner;
    const SDSHT_weapon_pos *slot = laser->slot;
    const RNT_poly *m = ship->poly;
    if (!m)
        return;
    // A turret laser takes the ship angles plus the component angles that kzgn_aim_turret stored,
    // and in that frame its aim is simply +z.
    if (kzgn_turret_slot(slot)) {
        uint32_t ax = m->ax, ay = m->ay, az = m->az;
        if (kzgn_comp_valid(ship, slot->weapon)) {
            const uint32_t *t = ship->design.comps[slot->weapon].angle;
            mt_add_rotation(t[0], t[1], t[2], &ax, &ay, &az);
        }
        laser->angles[0] = ax;
        laser->angles[1] = ay;
        laser->angles[2] = az;
        laser->aim[0] = laser->aim[1] = 0.0f;
        laser->aim[2] = 1.0f;
    } else {
        float d = ship->gun_aim;
        // A fixed laser points from the mount towards the axis point gun_aim ahead, divided by
        // gun_aim when that is positive, then rotated into world space.
        MTT_vector a = {-slot->pos[0], -slot->pos[1], d};
        if (d > 0.0f)
            mt_div_vector(&a, d);
        mt_rotate_vector(&a, m->ax, m->ay, m->az);
        laser->aim[0] = a.x;
        laser->aim[1] = a.y;
        laser->aim[2] = a.z;
        mt_det_vector_angles(&a, nullptr, &laser->angles[0], &laser->angles[1], &laser->angles[2]);
    }
    // The origin starts at the slot, is moved with the animated mount component when that
    // component is valid, and is then rotated and offset by the ship position. It is recomputed
    // every frame, so the beam stays on its gun.
    float p[3] = {slot->pos[0], slot->pos[1], slot->pos[2]};
    if (kzgn_comp_valid(ship, slot->mount))
        kzsh_move_anim_comp_point(p, &ship->design.comps[slot->mount], ship->design.anim_angle);
    MTT_vector o = {p[0], p[1], p[2]};
    mt_rotate_vector(&o, m->ax, m->ay, m->az);
    laser->origin[0] = o.x + m->x;
    laser->origin[1] = o.y + m->y;
    laser->origin[2] = o.z + m->z;
}

void kzgnls_aim_lasers()
{
    // Lasers whose owner has no poly are not aimed; kzgn_move_laser_gun_fire deletes them.
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i)
        if (kzgn_laser_fire[i].weapon_row && kzgn_laser_fire[i].owner &&
            kzgn_laser_fire[i].owner->poly)
            kzgnls_aim_laser(&kzgn_laser_fire[i]);
}

/*
==================
kzgnls_det_ship_hit

Shields soak a laser in proportion to the hull: at full strength they take it all, at a quarter
or less the hull damage passes in full. A ship with no hull has no shield share.
==================
*/
void kzgnls_det_ship_hit(KZSHT_ship *ship, KZGNT_laser_gun_fire *laser, uint8_t *prepared)
{
    KZSHT_ship *owner = laser->owner;
    if (owner == ship || !owner || !owner->poly || laser->slot->weapon == 65535)
        return;
    const float centre[3] = {ship->poly->x, ship->poly->y, ship->poly->z};
    MTT_vector d = {centre[0] - laser->origin[0], centre[1] - laser->origin[1],
                    centre[2] - laser->origin[2]};
    mt_inv_rotate_vector(&d, laser->angles[0], laser->angles[1], laser->angles[2]);
    float r = ship->radius;
    // A cheap box test without the far limit, so the collision set-up below runs only for ships
    // near the beam.
    if (!(d.x > -r && d.x < r && d.y > -r && d.y < r && d.z >= 0.0f))
        return;
    if (!*prepared) {
        *prepared = 1;
        co_prep_det_ship_hit(ship);
    }
    const float cross[2] = {0.0f, 0.0f};
    int32_t c = -1;
    float t = 0.0f;
    // The hit test runs along the beam axis (cross offset 0,0) and returns component c and
    // distance t. Hits beyond the weapon's life are ignored.
    if (!co_det_ship_2d_hit(ship, cross, laser->origin, laser->angles[0], laser->angles[1],
                            laser->angles[2], &c, &t) ||
        t < 0.0f || t > static_cast<float>(laser->weapon_row->life))
        return;
    // The beam is drawn only up to the hull, even when the component struck takes no damage.
    laser->length = t;
    // An invalid component, or one of type 140 or above, stops the beam but takes nothing.
    if (!kzgn_comp_valid(ship, static_cast<uint32_t>(c)) || ship->design.comps[c].type >= 140)
        return;
    const SDWDT_gun *row = laser->weapon_row;
    float hit[3];
    kzgn_beam_point(laser, t, hit);
    pt_create_hit_particle(hit[0], hit[1], hit[2], 1.0f, ship->poly->forward, ship->speed);
    kzshdm_register_hit(static_cast<uint32_t>(ship - kz_ships),
                        static_cast<uint32_t>(owner - kz_ships), row->hull_damage);
    int64_t shields = static_cast<int64_t>(ship->shields) - row->shield_damage;
    ship->shields = shields < 0 ? 0 : static_cast<int32_t>(shields);
    // p is the shields as a percentage of the hull. For hull 200 and shields 100, p is 50 and half
    // the hull damage passes. p of 25 or less passes all of it.
    int64_t p = ship->hull > 0 ? static_cast<int64_t>(ship->shields) * 100 / ship->hull : 0;
    if (p < 100) {
        uint32_t h = p <= 25 ? row->hull_damage
                             : static_cast<uint32_t>(row->hull_damage * (100 - p) / 100);
        SDSHT_ship_comp &comp = ship->design.comps[c];
        uint32_t damage = comp.damage + h;
        // A component reaching max_damage is set to 65534 rather than to its max_damage.
        comp.damage = damage >= comp.max_damage ? 65534u : damage;
        kzshdm_det_ship_damage(ship, owner);
    }
    // The push is made whether or not the shields took the hit, and its strength is scaled by the
    // full hull damage.
    kzgn_create_hit_ifx(ship, static_cast<float>(row->hull_damage), hit);
}

/*
==================
kzgn_move_laser_gun_fire

Ages every laser, tests it against the other targets, rebuilds its geometry; then the laser waits
of every ship count on.
==================
*/
void kzgn_move_laser_gun_fire()
{
    kzgn_shot_counts[2] = 0;
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i) {
        KZGNT_laser_gun_fire &l = kzgn_laser_fire[i];
        if (!l.weapon_row)
            continue;
        ++kzgn_shot_counts[2];
        ++l.age;
        // A laser lives while its age stays below KZGNLS_LIFE and its owner has a poly; otherwise
        // it is deleted.
        if (l.age < KZGNLS_LIFE && l.owner && l.owner->poly) {
            // An empty weapon slot keeps the laser alive but does no tests and leaves its geometry
            // as it was, while age still counts towards the end of its life.
            if (l.slot->weapon == 65535)
                continue;
            if (frrg_active && frrg_asteroids)
                for (int a = 0; a < FRRG_MAX_ASTEROIDS; ++a) {
                    FRT_asteroid &f = frrg_asteroids[a];
                    // States 1 and 2 are passed over. State 1 is set below when an asteroid
                    // breaks.
                    if (!f.poly || f.state == 1 || f.state == 2)
                        continue;
                    const float centre[3] = {f.poly->x, f.poly->y, f.poly->z};
                    float along = 0.0f;
                    if (!kzgn_beam_meets(&l, centre, f.radius, &along))
                        continue;
                    // The beam is cut at the asteroid's near surface. Hull damage is dealt every
                    // frame the beam rests on it, and below zero hit points the asteroid starts
                    // its break with this laser's owner recorded.
                    l.length = along - f.radius;
                    float hit[3];
                    kzgn_beam_point(&l, l.length, hit);
                    pt_create_hit_particle(hit[0], hit[1], hit[2], 1.0f, f.poly->forward, f.speed);
                    f.hit_points -= static_cast<int32_t>(l.weapon_row->hull_damage);
                    if (f.hit_points < 0) {
                        f.state = 1;
                        f.explosion_counter = 0;
                        f.destroyer = l.owner;
                        f.poly->effect = 150;
                    }
                }
            kzhr_laser_hits_ring(&l);
            kzha_laser_hit_animals(&l);
            // The beam test and point functions are passed in, so vegetation hits use the same
            // square cross-section and far limit.
            kzhv_laser_hit_veg(&l, kzgn_beam_meets, kzgn_beam_point);
            // Geometry is rebuilt after every cut so the drawn length matches this frame's hits.
            kzgnls_create_laser_gun_fire_poly(&l);
        } else {
            kzgnls_delete_laser_gun_fire(&l);
        }
    }
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        uint32_t *t = kz_ships[i].gun_timers;
        // A running wait counts up each frame and returns to 0 once it passes 40, so a wait set to
        // 1 clears 40 frames later.
        for (int w : {KZGN_TURRET_LASER_WAIT, KZGN_GUN_LASER_WAIT})
            if (t[w] != 0 && ++t[w] > 40)
                t[w] = 0;
    }
}

/*
==================
kzgnls_create_laser_gun_fire_poly

The beam out to the length, and three pulses a fifth of it apart that run outwards with the
frame counter.
==================
*/
void kzgnls_create_laser_gun_fire_poly(KZGNT_laser_gun_fire *laser)
{
    if (!kzgn_laser_mesh)
        return;
    D3DVERTEX *out = &sp_poly_def_vertices(kzgn_laser_mesh)[laser->first_vertex];
    const SDWDT_gun *row = laser->weapon_row;
    float length = laser->length;
    // Template x,y are halved, z is set by the caller, and the result is rotated into the beam
    // frame and placed at the origin. The normal is fixed, and u,v are the texel offset / 256 plus
    // the row's cell offset.
    auto put = [&](D3DVERTEX &v, const KZGNT_laser_vertex &t, float z, const float *cell) {
        MTT_vector p = {t.x * 0.5f, t.y * 0.5f, z};
        mt_rotate_vector(&p, laser->angles[0], laser->angles[1], laser->angles[2]);
        v = {p.x + laser->origin[0], p.y + laser->origin[1], p.z + laser->origin[2], 0.0f, -1.0f,
             0.0f, t.u / 256.0f + cell[0], t.v / 256.0f + cell[1]};
    };
    // Far-end vertices sit at the beam length and near-end ones at the origin.
    for (int k = 0; k < 8; ++k)
        put(out[k], kzgn_beam_template[k], kzgn_beam_template[k].z > 0.0f ? length : 0.0f,
            row->shot_offset);
    // With length 500, f is 100. At age 3, start is 12.5 + 10 = 22.5, so the pulses are centred at
    // 22.5, 122.5 and 222.5, each ±25. Their centres move outwards as the age grows.
    float f = length / 5.0f;
    float start = f / 8.0f + static_cast<float>(laser->age) * f / 30.0f;
    float half = f * 0.25f;
    for (int p = 0; p < 3; ++p) {
        float centre = static_cast<float>(p) * f + start;
        for (int k = 0; k < 8; ++k)
            put(out[8 + p * 8 + k], kzgn_pulse_template[k],
                kzgn_pulse_template[k].z > 0.0f ? centre + half : centre - half, row->beam_offset);
    }
}

void kzgnls_delete_laser_gun_fire(KZGNT_laser_gun_fire *laser)
{
    SPT_d3d_poly_def *mesh = kzgn_laser_mesh;
    if (mesh && mesh->vertex_count >= KZGNLS_VERTICES) {
        // Swap-with-last compaction: the laser that owns the final block (which may be this one)
        // is found, and both counts shrink by one block.
        uint32_t last = mesh->vertex_count - KZGNLS_VERTICES;
        KZGNT_laser_gun_fire *moved = nullptr;
        for (int i = 0; i < KZGN_MAX_LASER_FIRE; ++i)
            if (kzgn_laser_fire[i].first_vertex == last) {
                moved = &kzgn_laser_fire[i];
                break;
            }
        if (moved) {
            mesh->vertex_count -= KZGNLS_VERTICES;
            mesh->index_count -= KZGNLS_INDICES;
            // If the freed block was not the last one, the last block's vertices are copied into
            // it. The indices are rebuilt from the moved laser's indices, lowered by the gap
            // between the two blocks, and the moved laser takes over the freed block.
            if (laser->first_vertex != last) {
                D3DVERTEX *v = sp_poly_def_vertices(mesh);
                std::memcpy(&v[laser->first_vertex], &v[last], KZGNLS_VERTICES * sizeof(D3DVERTEX));
                uint32_t lower = last - laser->first_vertex;
                for (uint32_t k = 0; k < KZGNLS_INDICES; ++k)
                    mesh->indexes[laser->first_index + k] =
                        static_cast<uint16_t>(mesh->indexes[moved->first_index + k] - lower);
                moved->first_vertex = laser->first_vertex;
                moved->first_index = laser->first_index;
            }
        } else {
            // No laser owns the last block; the counts are left as they were.
            LOG_ERROR("Unable to Find Gun Fire for Last D3D Vertex %d %d",
                      static_cast<int>(mesh->vertex_count), static_cast<int>(laser->first_vertex));
        }
    } else {
        LOG_ERROR("Unable to Find Gun Fire for Last D3D Vertex %d %d",
                  mesh ? static_cast<int>(mesh->vertex_count) : 0,
                  static_cast<int>(laser->first_vertex));
    }
    // Marked free; the pool entry can be reused once weapon_row is null.
    laser->first_vertex = laser->first_index = KZGN_FREE_BLOCK;
    laser->weapon_row = nullptr;
}

void kzgnls_delete_slot_laser_gun_fire(const SDSHT_weapon_pos *slot)
{
    // Removes every laser of this slot, as when a turret loses its target.
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i)
        if (kzgn_laser_fire[i].weapon_row && kzgn_laser_fire[i].slot == slot)
            kzgnls_delete_laser_gun_fire(&kzgn_laser_fire[i]);
}

// Every laser vertex and every origin move by the same d, so the next aim and hit tests, which
// start from the origin, agree with the drawn beam.
void kzgnls_shift_laser_gun_fire(const float *d)
{
    if (!kzgn_laser_mesh)
        return;
    D3DVERTEX *v = sp_poly_def_vertices(kzgn_laser_mesh);
    for (uint32_t k = 0; k < kzgn_laser_mesh->vertex_count && k < KZGN_LASER_MESH_VERTICES; ++k) {
        v[k].x += d[0];
        v[k].y += d[1];
        v[k].z += d[2];
    }
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i)
        if (kzgn_laser_fire[i].weapon_row)
            for (int k = 0; k < 3; ++k)
                kzgn_laser_fire[i].origin[k] += d[k];
}
