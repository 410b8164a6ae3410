// Rail-gun and plasma-cannon shots: bolts packed into one shared mesh per kind, flying straight
// until their life runs out or they hit.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

#include <cstring>

namespace {

// One corner of the bolt template. Its position is scaled by kzgn_make_bolt, with the tail at z =
// -1 and the nose at 0.1444; its texture corner is read as pixels.
struct KZGNT_template_vertex {
    float x, y, z;
    float u, v; // pixels of a 256-pixel texture
};

// The bolt: two crossed diamonds from nose to tail and a cross-piece. 6 and 7 take the final
// positions of 4 and 5.
constexpr KZGNT_template_vertex kzgn_bolt[8] = {
    {0.0f, 0.0f, 0.1444f, 0, 0},  {0.0f, 0.0f, -1.0f, 79, 79},   {-0.1444f, 0.0f, 0.0f, 0, 79},
    {0.1444f, 0.0f, 0.0f, 79, 0}, {0.0f, -0.1444f, 0.0f, 0, 79}, {0.0f, 0.1444f, 0.0f, 79, 0},
    {0.0f, 0.0f, 0.0f, 0, 0},     {0.0f, 0.0f, 0.0f, 79, 79},
};
// These are six triangles. 0-2-3 and 1-2-3 form the diamond in the x-z plane (nose 0, tail 1), and
// 0-4-5 and 1-4-5 form the one in the y-z plane. 2-6-3 and 2-7-3 form the cross-piece, using 6 and
// 7 so those corners carry their own texture coordinates. Indices are relative to a bolt's first
// vertex.
constexpr uint16_t kzgn_bolt_indices[18] = {0, 2, 3, 1, 2, 3, 0, 4, 5, 1, 4, 5, 2, 6, 3, 2, 7, 3};

// One bolt into the mesh at vertex `first`: scaled, shaken, shifted across, turned and placed.
void kzgn_make_bolt(D3DVERTEX *out, float scale, float shift_x, float shift_y, const float *cell,
                    const float *place, uint32_t ax, uint32_t ay, uint32_t az)
{
    // Only the first six corners are scaled, shaken, shifted and turned. `out` must have room for
    // all eight vertices written here.
    for (int i = 0; i < 6; ++i) {
        const KZGNT_template_vertex &t = kzgn_bolt[i];
        MTT_vector p = {t.x * scale, t.y * scale, t.z * scale};
        // Each axis is shaken on its own by one of the ten factors 0.5, 0.6 ... 1.4. A draw of 7,
        // for example, scales that axis by 1.2.
        p.x *= static_cast<float>(mt_rand() % 10) / 10.0f + 0.5f;
        p.y *= static_cast<float>(mt_rand() % 10) / 10.0f + 0.5f;
        p.z *= static_cast<float>(mt_rand() % 10) / 10.0f + 0.5f;
        // The shift is added before turning, so it moves the bolt across in its own frame. The
        // plasma shot uses this to set its side bolts beside the middle one, whatever the
        // direction.
        p.x += shift_x;
        p.y += shift_y;
        mt_rotate_vector(&p, ax, ay, az);
        // The texture coordinate is the template's pixel over 256 plus the row's cell, so u = 79
        // lands about 0.309 past the cell's corner. The three values after the position are fixed
        // at 1, 0, 0.
        out[i] = {p.x + place[0], p.y + place[1], p.z + place[2], 1.0f, 0.0f, 0.0f,
                  t.u / 256.0f + cell[0], t.v / 256.0f + cell[1]};
    }
    // 6 and 7 copy the finished, already shaken and placed positions of 4 and 5, so the
    // cross-piece meets the diamond exactly. Only their texture corners differ.
    for (int i = 6; i < 8; ++i) {
        const D3DVERTEX &from = out[i - 2];
        out[i] = {from.x, from.y, from.z, 1.0f, 0.0f, 0.0f,
                  kzgn_bolt[i].u / 256.0f + cell[0], kzgn_bolt[i].v / 256.0f + cell[1]};
    }
}

// Moves the last block into the hole of a deleted shot, keeping every block packed at the front.
template <typename Shot>
void kzgn_delete_block(Shot *table, int table_size, Shot *shot, SPT_d3d_poly_def *mesh,
                       uint32_t block_vertices, uint32_t block_indices, const char *function)
{
    // Blocks are packed from vertex 0 in whole blocks, so the last block starts block_vertices
    // below the count. A mesh holding less than one block has nothing to move.
    if (mesh && mesh->vertex_count >= block_vertices) {
        uint32_t last = mesh->vertex_count - block_vertices;
        // The shot whose block is last is found by its first vertex. It may be the deleted shot
        // itself.
        Shot *moved = nullptr;
        for (int i = 0; i < table_size; ++i)
            if (table[i].first_vertex == last) {
                moved = &table[i];
                break;
            }
        // When no owner is found, the counts are left unchanged, though the slot is still freed
        // below.
        if (!moved) {
            LOG_ERROR_AS(function, "Unable to Find Gun Fire for Last D3D Vertex %d %d",
                         static_cast<int>(mesh->vertex_count), static_cast<int>(shot->first_vertex));
        } else {
            // Vertex and index blocks are always added and moved in pairs, in the same order. So
            // the last vertex block's indices are also the last index block, and cutting both
            // counts drops the moved shot's old place.
            mesh->vertex_count -= block_vertices;
            mesh->index_count -= block_indices;
            if (shot->first_vertex != last) {
                D3DVERTEX *v = sp_poly_def_vertices(mesh);
                // The last block's vertices fill the hole, and the moved shot's indices are copied
                // into the deleted shot's index block, lowered by the gap between the two first
                // vertices. Example: with eight-vertex blocks, a hole at 16 and a count of 40,
                // last is 32 and lower is 16, so an index of 33 becomes 17.
                std::memcpy(&v[shot->first_vertex], &v[last], block_vertices * sizeof(D3DVERTEX));
                uint16_t *ix = mesh->indexes;
                uint32_t lower = last - shot->first_vertex;
                for (uint32_t k = 0; k < block_indices; ++k)
                    ix[shot->first_index + k] =
                        static_cast<uint16_t>(ix[moved->first_index + k] - lower);
                // The moved shot takes over the deleted shot's offsets. Its table slot does not
                // change, so a loop over the table still meets each shot once.
                moved->first_vertex = shot->first_vertex;
                moved->first_index = shot->first_index;
            }
        }
    } else {
        LOG_ERROR_AS(function, "Unable to Find Gun Fire for Last D3D Vertex %d %d",
                     mesh ? static_cast<int>(mesh->vertex_count) : 0,
                     static_cast<int>(shot->first_vertex));
    }
    // A null weapon_row is what the free-slot searches and the move loops read as an empty slot.
    shot->first_vertex = shot->first_index = KZGN_FREE_BLOCK;
    shot->weapon_row = nullptr;
}

// The shot frame of the hit tests: the difference turned back by the shot's angles.
bool kzgn_in_shot_frame(const float *centre, const float *nose, const uint32_t *angles, float r)
{
    // A first test on the world axes rejects far targets before the turn. For example, r = 10 and
    // a difference of (5, 0, 12) stops here.
    float d[3] = {centre[0] - nose[0], centre[1] - nose[1], centre[2] - nose[2]};
    for (float k : d)
        if (k < -r || k > r)
            return false;
    // Turning the difference back by the shot's angles puts it in the shot's frame, where z runs
    // along the flight. There z is tested inclusively, x and y exclusively.
    MTT_vector v = {d[0], d[1], d[2]};
    mt_inv_rotate_vector(&v, angles[0], angles[1], angles[2]);
    return v.z >= -r && v.z <= r && v.x > -r && v.x < r && v.y > -r && v.y < r;
}

/*
==================
kzgn_damage_ship

The hit of a rail or plasma shot on component c: flames swallow the shot; shields never stop the
hull damage.
==================
*/
template <typename Shot>
void kzgn_damage_ship(KZSHT_ship *ship, Shot *shot, int32_t c, const float *nose,
                      uint32_t shield_damage, uint32_t hull_damage, void (*remove)(Shot *))
{
    // Nothing happens, and the shot flies on, if the owner has no poly, the shot meets its own
    // owner, or the component is not valid.
    KZSHT_ship *owner = shot->owner;
    if (!owner || owner == ship || !owner->poly || c < 0 ||
        !kzgn_comp_valid(ship, static_cast<uint32_t>(c)))
        return;
    SDSHT_ship_comp &comp = ship->design.comps[c];
    // A component of type 140 or above takes the shot with no particle, no shield loss and no hit
    // record.
    if (comp.type >= 140) {
        remove(shot);
        return;
    }
    const RNT_poly *m = ship->poly;
    pt_create_hit_particle(nose[0], nose[1], nose[2], 1.0f, m->forward, ship->speed);
    // The subtraction is done in 64 bits and clamped, so shields of 5 hit for 12 end at 0 rather
    // than wrapping.
    int64_t shields = static_cast<int64_t>(ship->shields) - shield_damage;
    ship->shields = shields < 0 ? 0 : static_cast<int32_t>(shields);
    // Both ships are recorded by their position in kz_ships, so ship and owner must point into
    // that table.
    kzshdm_register_hit(static_cast<uint32_t>(ship - kz_ships),
                        static_cast<uint32_t>(owner - kz_ships), hull_damage);
    // The component's damage sum is held to 16 bits, and reaching max_damage sets it to 65534.
    // With a max of 100, a damage of 90 hit for 20 gives 110, which becomes 65534.
    uint32_t damage = (comp.damage + hull_damage) & 0xFFFFu;
    comp.damage = damage >= comp.max_damage ? 65534u : damage;
    kzshdm_det_ship_damage(ship, owner);
    kzgn_create_hit_ifx(ship, static_cast<float>(hull_damage), nose);
    remove(shot);
}

// Plain-function adapters let the templates call the right delete through one function pointer.
void kzgn_remove_rail(KZGNT_rail_gun_fire *shot)
{
    kzgnrg_delete_rail_gun_fire(shot);
}

void kzgn_remove_beam(KZGNT_beam_gun_fire *shot)
{
    kzgnbm_delete_beam_gun_fire(shot);
}

// The full ship test runs in order: the shot-frame box at the ship's radius, then the detailed
// test, then the damage.
template <typename Shot>
void kzgn_ship_test(KZSHT_ship *ship, Shot *shot, const float *nose, uint8_t *prepared,
                    uint32_t shield_damage, uint32_t hull_damage, void (*remove)(Shot *))
{
    KZSHT_ship *owner = shot->owner;
    if (owner == ship || !owner || !owner->poly)
        return;
    const float centre[3] = {ship->poly->x, ship->poly->y, ship->poly->z};
    if (!kzgn_in_shot_frame(centre, nose, shot->angles, ship->radius))
        return;
    // The caller owns the flag. The ship's detailed hit data is prepared only for the first shot
    // that gets this far while the flag is clear.
    if (!*prepared) {
        *prepared = 1;
        co_prep_det_ship_hit(ship);
    }
    // The shot is tested from its nose with no sideways offset. c stays -1 unless the detailed
    // test names a component, and kzgn_damage_ship refuses a -1.
    const float cross[2] = {0.0f, 0.0f};
    int32_t c = -1;
    float depth = 0.0f;
    if (co_det_ship_2d_hit(ship, cross, nose, shot->angles[0], shot->angles[1], shot->angles[2], &c,
                           &depth))
        kzgn_damage_ship(ship, shot, c, nose, shield_damage, hull_damage, remove);
}

// Asteroid fragments: every ship's shots hit them.
template <typename Shot>
void kzgn_fragment_tests(Shot *shot, const float *nose, uint32_t hull_damage, void (*remove)(Shot *))
{
    if (!frrg_active || !frrg_asteroids)
        return;
    // The loop ends once the shot is removed, since removal clears weapon_row, so at most one
    // fragment is hit per call.
    for (int i = 0; i < FRRG_MAX_ASTEROIDS && shot->weapon_row; ++i) {
        FRT_asteroid &a = frrg_asteroids[i];
        // Fragments in states 1 and 2 are skipped; state 1 is the one set below when a fragment is
        // destroyed.
        if (!a.poly || a.state == 1 || a.state == 2)
            continue;
        float r = a.radius;
        float d[3] = {nose[0] - a.poly->x, nose[1] - a.poly->y, nose[2] - a.poly->z};
        // The test is only a box of half-width radius around the fragment, on the world axes; the
        // shot's angles play no part.
        if (!(d[0] > -r && d[0] < r && d[1] > -r && d[1] < r && d[2] > -r && d[2] < r))
            continue;
        pt_create_hit_particle(nose[0], nose[1], nose[2], 1.0f, a.poly->forward, a.speed);
        a.hit_points -= static_cast<int32_t>(hull_damage);
        // A fragment is destroyed only below zero. 5 hit points and a hit of 5 leave 0, so it
        // survives until the next hit.
        if (a.hit_points < 0) {
            a.state = 1;
            a.explosion_counter = 0;
            a.destroyer = shot->owner;
            a.poly->effect = 150;
        }
        remove(shot);
    }
}

// Allocates a shot mesh on first use and empties it.
void kzgn_init_mesh(SPT_d3d_poly_def **mesh, uint32_t vertices, uint32_t indices, const char *label,
                    uint32_t texture_slot)
{
    // The mesh is allocated once: a header, then the vertex area at 32 bytes a vertex, then 16-bit
    // indices. Later calls reuse it and only empty it.
    if (!*mesh) {
        uint32_t size = static_cast<uint32_t>(sizeof(SPT_d3d_poly_def)) + vertices * 32u +
                        indices * 2u;
        *mesh = static_cast<SPT_d3d_poly_def *>(in_malloc(size, label));
        // If allocation fails, the pointer stays null, and the create functions then refuse every
        // shot.
        if (!*mesh)
            return;
        // Only the header is cleared, and only on first allocation. The vertex and index areas
        // need no clearing, since the counts mark nothing as in use.
        std::memset(*mesh, 0, sizeof(SPT_d3d_poly_def));
    }
    SPT_d3d_poly_def *m = *mesh;
    m->vertex_count = m->index_count = 0;
    m->texture = &bm_textures[texture_slot];
    m->radius = 1000.0f;
    // The index area begins straight after the full vertex area, so its place depends on the
    // vertex capacity passed here.
    m->indexes = reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(sp_poly_def_vertices(m)) +
                                              vertices * sizeof(D3DVERTEX));
}

} // namespace

void kzgnrg_init_rail_gun_fire()
{
    // There is room for the indices of a full table of shots. Calling this again empties the mesh
    // but leaves the shot table as it is.
    kzgn_init_mesh(&kzgn_rail_mesh, KZGN_RAIL_MESH_VERTICES, KZGN_MAX_RAIL_FIRE * KZGNRG_INDICES,
                   "Rail Gun Poly Definition", 20);
}

void kzgnbm_init_beam_gun_fire()
{
    kzgn_init_mesh(&kzgn_beam_mesh, KZGN_BEAM_MESH_VERTICES, KZGN_MAX_BEAM_FIRE * KZGNBM_INDICES,
                   "Beam Gun Poly Definition", 20);
}

void kzgnls_init_laser_gun_fire()
{
    kzgn_init_mesh(&kzgn_laser_mesh, KZGN_LASER_MESH_VERTICES,
                   KZGN_MAX_LASER_FIRE * KZGNLS_INDICES, "Laser Gun Poly Definition", 49);
}

// Returns the first slot with no weapon_row. It returns KZGN_MAX_RAIL_FIRE when every slot is busy
// or the table is not allocated, and callers test for that value.
uint32_t kzgnrg_find_free_rail_gun_fire()
{
    for (uint32_t i = 0; kzgn_rail_fire && i < static_cast<uint32_t>(KZGN_MAX_RAIL_FIRE); ++i)
        if (!kzgn_rail_fire[i].weapon_row)
            return i;
    return KZGN_MAX_RAIL_FIRE;
}

uint32_t kzgnbm_find_free_beam_gun_fire()
{
    for (uint32_t i = 0; kzgn_beam_fire && i < static_cast<uint32_t>(KZGN_MAX_BEAM_FIRE); ++i)
        if (!kzgn_beam_fire[i].weapon_row)
            return i;
    return KZGN_MAX_BEAM_FIRE;
}

/*
==================
kzgnrg_create_rail_gun_fire

One bolt from the muzzle along the direction, at the ship's speed plus the row's.
==================
*/
int kzgnrg_create_rail_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                const SDWDT_gun *row, const float *direction, uint32_t ax,
                                uint32_t ay, uint32_t az)
{
    // Returns 1 whenever no shot is made and 0 when one is.
    if (kzgn_pass_heat_gate(ship))
        return 1;
    // Slot kinds 10 to 18 wait on the turret rail timer; every other kind waits on the gun timer.
    bool turret = slot->kind >= 10 && slot->kind <= 18;
    if (ship->gun_timers[turret ? KZGN_TURRET_RAIL_CYCLE : KZGN_GUN_RAIL_CYCLE] != 0)
        return 1;
    uint32_t r = kzgnrg_find_free_rail_gun_fire();
    if (r == static_cast<uint32_t>(KZGN_MAX_RAIL_FIRE) || !kzgn_rail_mesh)
        return 1;
    SPT_d3d_poly_def *mesh = kzgn_rail_mesh;
    // The model has room for the whole table, so this holds only if a count was damaged; a shot
    // written past the model would overrun its vertex area.
    if (mesh->vertex_count + KZGNRG_VERTICES > KZGN_RAIL_MESH_VERTICES)
        return 1;
    const RNT_poly *m = ship->poly;
    float offset[3] = {slot->pos[0], slot->pos[1], slot->pos[2]};
    // On a valid mount, the muzzle point is first moved with the mount's animation. It is then
    // turned by the ship's angles and added to the ship's position.
    if (kzgn_comp_valid(ship, slot->mount))
        kzsh_move_anim_comp_point(offset, &ship->design.comps[slot->mount], ship->design.anim_angle);
    MTT_vector o = {offset[0], offset[1], offset[2]};
    mt_rotate_vector(&o, m->ax, m->ay, m->az);
    KZGNT_rail_gun_fire &s = kzgn_rail_fire[r];
    s.first_vertex = mesh->vertex_count;
    s.first_index = mesh->index_count;
    // The velocity is the direction scaled by the ship's speed plus the row's shot speed.
    float speed = ship->speed + row->shot_speed;
    for (int k = 0; k < 3; ++k)
        s.velocity[k] = speed * direction[k];
    // The hit tests turn by the ship's angles stored here, while the mesh below is turned by ax,
    // ay, az.
    s.angles[0] = m->ax;
    s.angles[1] = m->ay;
    s.angles[2] = m->az;
    s.age = 0.0f;
    s.distance = 0.0f;
    s.weapon_row = row;
    s.owner = ship;
    const float place[3] = {o.x + m->x, o.y + m->y, o.z + m->z};
    // From nose to tail, the bolt is twice the row's shot size long before shaking, and it is
    // textured from the row's cell.
    kzgn_make_bolt(&sp_poly_def_vertices(mesh)[s.first_vertex],
                   2.0f * static_cast<float>(row->shot_size), 0.0f, 0.0f, row->shot_offset, place,
                   ax, ay, az);
    // Each index is the template index plus the block's first vertex: with first_vertex 24, index
    // 1 becomes 25. Every result must fit in 16 bits.
    for (uint32_t k = 0; k < KZGNRG_INDICES; ++k)
        mesh->indexes[s.first_index + k] =
            static_cast<uint16_t>(kzgn_bolt_indices[k] + s.first_vertex);
    // The counts grow by one whole block, keeping the mesh packed for kzgn_delete_block.
    mesh->vertex_count += KZGNRG_VERTICES;
    mesh->index_count += KZGNRG_INDICES;
    kzgn_after_shot(ship, KZGN_GATE_RAIL, 20, 0, turret);
    return 0;
}

/*
==================
kzgnbm_create_beam_gun_fire

Three bolts: a long one in the middle and two shorter ones beside it, spread by the row.
==================
*/
int kzgnbm_create_beam_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                const SDWDT_beam_weapon *row, const float *direction, uint32_t ax,
                                uint32_t ay, uint32_t az)
{
    // Plasma uses one timer for every slot kind, with no separate turret cycle.
    if (kzgn_pass_heat_gate(ship) || ship->gun_timers[KZGN_PLASMA_CYCLE] != 0)
        return 1;
    uint32_t r = kzgnbm_find_free_beam_gun_fire();
    if (r == static_cast<uint32_t>(KZGN_MAX_BEAM_FIRE) || !kzgn_beam_mesh)
        return 1;
    SPT_d3d_poly_def *mesh = kzgn_beam_mesh;
    // As for the rail shots: never past the model's vertex area.
    if (mesh->vertex_count + KZGNBM_VERTICES > KZGN_BEAM_MESH_VERTICES)
        return 1;
    const RNT_poly *m = ship->poly;
    // The slot position is used as it stands, with no mount animation.
    MTT_vector o = {slot->pos[0], slot->pos[1], slot->pos[2]};
    mt_rotate_vector(&o, m->ax, m->ay, m->az);
    KZGNT_beam_gun_fire &s = kzgn_beam_fire[r];
    s.first_vertex = mesh->vertex_count;
    s.first_index = mesh->index_count;
    float speed = ship->speed + static_cast<float>(row->shot_speed);
    for (int k = 0; k < 3; ++k)
        s.velocity[k] = speed * direction[k];
    s.angles[0] = m->ax;
    s.angles[1] = m->ay;
    s.angles[2] = m->az;
    s.age = 0.0f;
    s.distance = 0.0f;
    s.weapon_row = row;
    s.owner = ship;
    const float place[3] = {o.x + m->x, o.y + m->y, o.z + m->z};
    D3DVERTEX *v = &sp_poly_def_vertices(mesh)[s.first_vertex];
    float size = row->body_length, spread = row->pod_offset;
    // The middle bolt is twice the row's length and unshifted. The side bolts are the row's
    // length, shifted by spread in x either way and by spread in y, in the bolt's own frame. All
    // three use the same texture cell.
    kzgn_make_bolt(v, 2.0f * size, 0.0f, 0.0f, row->bolt_offset1, place, ax, ay, az);
    kzgn_make_bolt(v + 8, size, spread, spread, row->bolt_offset1, place, ax, ay, az);
    kzgn_make_bolt(v + 16, size, -spread, spread, row->bolt_offset1, place, ax, ay, az);
    // Bolt b uses vertices from 8b and index slots from 18b. With first_vertex 48, bolt 2's
    // template index 1 becomes 65.
    for (uint32_t b = 0; b < 3; ++b)
        for (uint32_t k = 0; k < KZGNRG_INDICES; ++k)
            mesh->indexes[s.first_index + b * KZGNRG_INDICES + k] =
                static_cast<uint16_t>(kzgn_bolt_indices[k] + s.first_vertex + b * 8);
    mesh->vertex_count += KZGNBM_VERTICES;
    mesh->index_count += KZGNBM_INDICES;
    kzgn_after_shot(ship, KZGN_GATE_PLASMA, 22, 1, false);
    return 0;
}

/*
==================
kzgnbm_create_spiked_bolt_poly

Another plasma shape for a shot whose block is already claimed (its first vertex and index set,
the definition's counts raised by the caller): one bolt at 2.4 x the row's size, then six spikes
of the row's size at random angles from a small cross at the bolt's centre. It fills a plasma
block exactly (8 + 4 + 12 vertices, 18 + 36 indices), so the packed deletes work on it unchanged;
each spike is two crossed triangles, as the bolt's cross-piece is, with its tip held twice for
the two texture corners. Its tails are no bolt tails: move it with
kzgnbm_translate_beam_gun_fire_poly, which does not stretch.
==================
*/
void kzgnbm_create_spiked_bolt_poly(const KZGNT_beam_gun_fire *shot, const float *place,
                                    uint32_t ax, uint32_t ay, uint32_t az)
{
    // Both the vertex block and the index block must lie inside the mesh, since the shape is
    // written in place.
    if (!shot || !shot->weapon_row || !kzgn_beam_mesh ||
        shot->first_vertex + KZGNBM_VERTICES > KZGN_BEAM_MESH_VERTICES ||
        shot->first_index + KZGNBM_INDICES > KZGN_MAX_BEAM_FIRE * KZGNBM_INDICES)
        return;
    const float size = shot->weapon_row->body_length;
    const float *cell = shot->weapon_row->bolt_offset1;
    D3DVERTEX *v = &sp_poly_def_vertices(kzgn_beam_mesh)[shot->first_vertex];
    kzgn_make_bolt(v, 2.4f * size, 0.0f, 0.0f, cell, place, ax, ay, az);
    // The spikes' base: the bolt template's cross points 2-5, at the row's size, unshaken.
    const float b = kzgn_bolt[3].x * size;
    const KZGNT_template_vertex base[4] = {
        {-b, 0.0f, 0.0f, 0, 79}, {b, 0.0f, 0.0f, 79, 0}, {0.0f, -b, 0.0f, 0, 79}, {0.0f, b, 0.0f, 79, 0}};
    // This helper turns a point by the shot's angles, places it and gives it a texture corner of
    // the row's cell. Unlike kzgn_make_bolt, it does not shake.
    auto put = [&](D3DVERTEX *out, MTT_vector p, float u, float tv) {
        mt_rotate_vector(&p, ax, ay, az);
        *out = {p.x + place[0], p.y + place[1], p.z + place[2], 1.0f, 0.0f, 0.0f,
                u / 256.0f + cell[0], tv / 256.0f + cell[1]};
    };
    // Vertices 8 to 11 are the spikes' base, in the place the second bolt would take in a
    // three-bolt shot.
    for (int k = 0; k < 4; ++k)
        put(&v[8 + k], {base[k].x, base[k].y, base[k].z}, base[k].u, base[k].v);
    // The bolt's 18 indices come first, then six per spike.
    uint16_t *idx = &kzgn_beam_mesh->indexes[shot->first_index];
    for (uint32_t k = 0; k < KZGNRG_INDICES; ++k)
        idx[k] = static_cast<uint16_t>(kzgn_bolt_indices[k] + shot->first_vertex);
    for (uint32_t k = 0; k < 6; ++k) {
        MTT_vector tip = {0.0f, 0.0f, size};
        // Each spike's tip is turned by two random values below 3600 about its first two axes, so
        // the six spikes point different ways.
        uint32_t tx = mt_rand() % 3600;
        uint32_t ty = mt_rand() % 3600;
        mt_rotate_vector(&tip, tx, ty, 0);
        // Spike k's two tip copies are 12 + 2k and 13 + 2k; k = 5 uses 22 and 23, the last of the
        // 24 vertices.
        const uint32_t t0 = 12 + 2 * k;
        put(&v[t0], tip, 0, 0);
        put(&v[t0 + 1], tip, 79, 79);
        // One triangle sits on the x base pair and one on the y base pair, each with its own tip
        // copy. For k = 5 they fill index slots 48 to 53, the last of 54.
        const uint32_t tri[6] = {8, 9, t0, 10, 11, t0 + 1};
        for (uint32_t j = 0; j < 6; ++j)
            idx[KZGNRG_INDICES + 6 * k + j] = static_cast<uint16_t>(tri[j] + shot->first_vertex);
    }
}

/*
==================
kzgnbm_translate_beam_gun_fire_poly

Moves a plasma shot's whole block by its velocity, whatever its age: the motion for a shape
that is not to stretch and shrink as the three bolts do.
==================
*/
void kzgnbm_translate_beam_gun_fire_poly(const KZGNT_beam_gun_fire *shot)
{
    // Only the vertex range is checked, as no index is written.
    if (!shot || !shot->weapon_row || !kzgn_beam_mesh ||
        shot->first_vertex + KZGNBM_VERTICES > KZGN_BEAM_MESH_VERTICES)
        return;
    D3DVERTEX *v = &sp_poly_def_vertices(kzgn_beam_mesh)[shot->first_vertex];
    for (uint32_t k = 0; k < KZGNBM_VERTICES; ++k) {
        v[k].x += shot->velocity[0];
        v[k].y += shot->velocity[1];
        v[k].z += shot->velocity[2];
    }
}

/*
==================
kzgn_move_rail_gun_fire

A shot is deleted unmoved on reaching its life, so it is seen for life - 1 moves.
==================
*/
void kzgn_move_rail_gun_fire()
{
    // The count includes shots deleted this frame for reaching their life.
    kzgn_shot_counts[0] = 0;
    // A delete inside the loop moves another block's vertices but never a table slot, so each live
    // shot is still aged once.
    for (int i = 0; kzgn_rail_fire && kzgn_rail_mesh && i < KZGN_MAX_RAIL_FIRE; ++i) {
        KZGNT_rail_gun_fire &s = kzgn_rail_fire[i];
        if (!s.weapon_row)
            continue;
        ++kzgn_shot_counts[0];
        s.age += 1.0f;
        if (s.age >= static_cast<float>(s.weapon_row->life)) {
            kzgnrg_delete_rail_gun_fire(&s);
            continue;
        }
        // Only this shot's own block moves, by its velocity each frame.
        D3DVERTEX *v = &sp_poly_def_vertices(kzgn_rail_mesh)[s.first_vertex];
        for (uint32_t k = 0; k < KZGNRG_VERTICES; ++k) {
            v[k].x += s.velocity[0];
            v[k].y += s.velocity[1];
            v[k].z += s.velocity[2];
        }
        // This is the distance from the nose to the player ship kz_ships[0]. It is left unchanged
        // when there is no player poly.
        if (kz_ships && kz_ships[0].poly) {
            MTT_vector d = {v[0].x - kz_ships[0].poly->x, v[0].y - kz_ships[0].poly->y,
                            v[0].z - kz_ships[0].poly->z};
            s.distance = mt_det_vector_length(&d);
        }
        // Vertex 0, the bolt's nose, is the point every hit test uses.
        const float nose[3] = {v[0].x, v[0].y, v[0].z};
        // Each later test checks weapon_row again, since a hit in an earlier test deletes the shot
        // and clears it. This way a shot is removed at most once a frame.
        kzgn_fragment_tests(&s, nose, s.weapon_row->hull_damage, kzgn_remove_rail);
        if (s.weapon_row && kzhr_shot_hits_ring(nose, s.owner, s.weapon_row->hull_damage))
            kzgn_remove_rail(&s);
        if (s.weapon_row && kzha_shot_hit_animal(s.owner, nose, s.angles, s.weapon_row->hull_damage))
            kzgnrg_delete_rail_gun_fire(&s);
        if (s.weapon_row && kzhv_shot_hit_veg(s.owner, nose, s.angles, s.weapon_row->hull_damage,
                                              kzgn_in_shot_frame))
            kzgnrg_delete_rail_gun_fire(&s);
    }
}

/*
==================
kzgn_move_beam_gun_fire

A plasma bolt stretches while young, its tails held back, and shrinks over its last 20 frames.
==================
*/
void kzgn_move_beam_gun_fire()
{
    kzgn_shot_counts[1] = 0;
    for (int i = 0; kzgn_beam_fire && kzgn_beam_mesh && i < KZGN_MAX_BEAM_FIRE; ++i) {
        KZGNT_beam_gun_fire &s = kzgn_beam_fire[i];
        if (!s.weapon_row)
            continue;
        ++kzgn_shot_counts[1];
        s.age += 1.0f;
        float life = static_cast<float>(s.weapon_row->life);
        if (s.age >= life) {
            kzgnbm_delete_beam_gun_fire(&s);
            continue;
        }
        // The tail vertices of the three bolts (1, 9 and 17) move at this fraction of the
        // velocity; the rest move at the full velocity.
        float tail = 1.0f;
        // Youth takes precedence. With life 25, life - 20 is 5, yet ages 1 to 11 still stretch and
        // only ages 12 to 24 shrink. At a velocity length of 10, a young bolt lengthens by 7 a
        // frame and an old one shortens by 3.
        if (s.age < 12.0f)
            tail = 0.3f;
        else if (s.age >= life - 20.0f)
            tail = 1.3f;
        D3DVERTEX *v = &sp_poly_def_vertices(kzgn_beam_mesh)[s.first_vertex];
        for (uint32_t k = 0; k < KZGNBM_VERTICES; ++k) {
            float f = (k == 1 || k == 9 || k == 17) ? tail : 1.0f;
            v[k].x += f * s.velocity[0];
            v[k].y += f * s.velocity[1];
            v[k].z += f * s.velocity[2];
        }
        if (kz_ships && kz_ships[0].poly) {
            MTT_vector d = {v[0].x - kz_ships[0].poly->x, v[0].y - kz_ships[0].poly->y,
                            v[0].z - kz_ships[0].poly->z};
            s.distance = mt_det_vector_length(&d);
        }
        const float nose[3] = {v[0].x, v[0].y, v[0].z};
        kzgn_fragment_tests(&s, nose, s.weapon_row->hull_damage, kzgn_remove_beam);
        if (s.weapon_row && kzhr_shot_hits_ring(nose, s.owner, s.weapon_row->hull_damage))
            kzgn_remove_beam(&s);
        if (s.weapon_row && kzha_shot_hit_animal(s.owner, nose, s.angles, s.weapon_row->hull_damage))
            kzgnbm_delete_beam_gun_fire(&s);
        if (s.weapon_row && kzhv_shot_hit_veg(s.owner, nose, s.angles, s.weapon_row->hull_damage,
                                              kzgn_in_shot_frame))
            kzgnbm_delete_beam_gun_fire(&s);
    }
}

void kzgnrg_det_ship_hit(KZSHT_ship *ship, KZGNT_rail_gun_fire *shot, const float *nose,
                         uint8_t *prepared)
{
    // The shot must be live, since its weapon_row is read before any test.
    kzgn_ship_test(ship, shot, nose, prepared, shot->weapon_row->shield_damage,
                   shot->weapon_row->hull_damage, kzgn_remove_rail);
}

void kzgnbm_det_ship_hit(KZSHT_ship *ship, KZGNT_beam_gun_fire *shot, const float *nose,
                         uint8_t *prepared)
{
    kzgn_ship_test(ship, shot, nose, prepared, shot->weapon_row->shield_damage,
                   shot->weapon_row->hull_damage, kzgn_remove_beam);
}

void kzgnrg_delete_rail_gun_fire(KZGNT_rail_gun_fire *shot)
{
    // This function's name is passed for the log lines.
    kzgn_delete_block(kzgn_rail_fire, KZGN_MAX_RAIL_FIRE, shot, kzgn_rail_mesh, KZGNRG_VERTICES,
                      KZGNRG_INDICES, "kzgnrg_delete_rail_gun_fire");
}

void kzgnbm_delete_beam_gun_fire(KZGNT_beam_gun_fire *shot)
{
    kzgn_delete_block(kzgn_beam_fire, KZGN_MAX_BEAM_FIRE, shot, kzgn_beam_mesh, KZGNBM_VERTICES,
                      KZGNBM_INDICES, "kzgnbm_delete_beam_gun_fire");
}

void kzgnrg_shift_rail_gun_fire(const float *d)
{
    // Adds d to every vertex in use, with the count capped at the mesh capacity. Velocities, ages
    // and the shot table are left untouched.
    if (!kzgn_rail_mesh)
        return;
    D3DVERTEX *v = sp_poly_def_vertices(kzgn_rail_mesh);
    for (uint32_t k = 0; k < kzgn_rail_mesh->vertex_count && k < KZGN_RAIL_MESH_VERTICES; ++k) {
        v[k].x += d[0];
        v[k].y += d[1];
        v[k].z += d[2];
    }
}

// Plasma bolts move with the world too, so a shift never leaves them behind.
void kzgnbm_shift_beam_gun_fire(const float *d)
{
    if (!kzgn_beam_mesh)
        return;
    D3DVERTEX *v = sp_poly_def_vertices(kzgn_beam_mesh);
    for (uint32_t k = 0; k < kzgn_beam_mesh->vertex_count && k < KZGN_BEAM_MESH_VERTICES; ++k) {
        v[k].x += d[0];
        v[k].y += d[1];
        v[k].z += d[2];
    }
}
