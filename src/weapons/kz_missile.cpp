// Missiles: launch, guidance, hits, the splitting warheads and the counter-launch.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "platform/platform_sound.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"

// The table of KZMS_MAX_MISSILES records. A record is free while poly.in_use is 0, and
// kzms_find_free_missile hands out the lowest free one.
KZMST_missile *kzms_missiles = nullptr;
// Asked at each player launch to fill in the lock. With no hook the lock stays 0, below the 50
// needed, so the player's missile flies with no target.
void (*kzms_player_target_hook)(KZMST_player_target *target) = nullptr;
// Called with the poly of each missile as it explodes.
void (*kzms_release_rem_view_hook)(const void *model) = nullptr;
// Called only when the player's missile (owner 0) brings a field asteroid's hit points below 0,
// with that asteroid's poly, radius and a title.
void (*kzms_follow_rem_view_hook)(const RNT_poly *model, float radius, const char *title) = nullptr;

namespace {

constexpr uint8_t KZMS_CLUSTER = 2; // bomblets that hunt enemy missiles
constexpr uint8_t KZMS_MIXED = 3;   // sub-missiles that hunt the owner's attackers
constexpr int32_t KZMS_LAUNCH_SOUND = 30;
// Ages count updates: kzms_move_missile adds 1 before testing, so the first hit tests run on the
// 7th move.
constexpr float KZMS_ARMED_AGE = 7.0f;
// Cluster and mixed missiles split on the first update whose age passes 30, that is, at age 31.
constexpr float KZMS_SPLIT_AGE = 30.0f;
// Counts a target ship's update_count, not missile ages. The counter is set back to 0 at each
// attempt, even one that launches nothing.
constexpr uint32_t KZMS_COUNTER_LAUNCH_UPDATES = 200;
constexpr uint32_t KZMS_COLOUR = 0xFFFF00;
constexpr uint32_t KZMS_BOMBLET_COLOUR = 0xFF8000;

// Null for a row outside the catalogue. kzms_move_missile frees such a record at once, and the
// vegetation test skips it.
const SDWDT_missile *kzms_row(const KZMST_missile &m)
{
    return m.row < static_cast<uint32_t>(SDWD_MISSILES) ? &sdwd_missiles[m.row] : nullptr;
}

// A slot counts only when it is in range and has a poly, so an index taken from a record is safe
// to use through this.
KZSHT_ship *kzms_live_ship(uint32_t index)
{
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return nullptr;
    return &kz_ships[index];
}

// A row number outside the catalogue counts as no missile loaded.
bool kzms_magazine_loaded(const KZSHT_magazine &g)
{
    // Loaded is capped by both the capacity and the 10 row slots. For example, capacity 12 with
    // loaded 15 gives room 10 and loaded 10.
    uint32_t room = g.capacity < 10 ? g.capacity : 10;
    uint32_t loaded = g.loaded < room ? g.loaded : room;
    return loaded > 0 && g.rows[0] < static_cast<uint32_t>(SDWD_MISSILES);
}

uint32_t kzms_magazine_count(const KZSHT_ship &s)
{
    return s.magazine_count < static_cast<uint32_t>(KZSH_MAGAZINES) ? s.magazine_count
                                                                     : KZSH_MAGAZINES;
}

// The rn_polys index of a model, which is what target_model stores. Null or a pointer below the
// table gives KZMS_NONE.
uint32_t kzms_polygons_index(const RNT_poly *model)
{
    if (!model || !rn_polys || model < rn_polys || model > rn_polys + RN_MAX_POLYS)
        return KZMS_NONE;
    return static_cast<uint32_t>(model - rn_polys);
}

// Lowest free record, or -1 when the table is absent or every record is in use.
int32_t kzms_find_free_missile()
{
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        if (!kzms_missiles[i].poly.in_use)
            return i;
    return -1;
}

void kzms_clear_target(KZMST_missile &m)
{
    m.target_kind = KZMS_TARGET_NONE;
    m.target_index = -1;
    m.target_model = KZMS_NONE;
}

// Seeds the steering state from the row. Drag goes in slots 0 and 2 and speed in slot 1; the delay
// goes in both first words, and words 2 and 3 start at 0.
void kzms_set_steering(KZMST_missile &m, const SDWDT_missile &r)
{
    m.steer[0] = r.drag;
    m.steer[1] = r.speed;
    m.steer[2] = r.drag;
    m.steer[3] = m.steer[4] = 0.0f;
    m.steer_words[0] = m.steer_words[1] = r.steer_delay;
    m.steer_words[2] = m.steer_words[3] = 0;
}

// Hit or burnt out: it explodes on the next frame.
void kzms_end_flight(KZMST_missile &m, uint32_t effect)
{
    // The record keeps in_use set until kzms_determine_move_missile sees this state and calls
    // kzms_explode_missile. The effect is the caller's: 2 for ship, missile and vegetation hits,
    // 150 for asteroids and burn-out.
    m.state = KZMS_EXPLODING;
    m.steer_words[2] = m.steer_words[3] = 0;
    m.poly.effect = effect;
}

// The angles that point (0, 0, 1) at the point 100 ahead along the direction.
void kzms_face_along(KZMST_missile &m, const float *direction)
{
    // The aim point is scaled by 100, so the direction need not be of unit length. Only the angles
    // are kept; the distance is dropped.
    const MTT_vector from = {m.poly.x, m.poly.y, m.poly.z};
    const MTT_vector to = {m.poly.x + direction[0] * 100.0f, m.poly.y + direction[1] * 100.0f,
                           m.poly.z + direction[2] * 100.0f};
    float distance = 0.0f;
    kz_det_direction_to_point(&from, &to, &distance, &m.poly.ax, &m.poly.ay, &m.poly.az);
}

// The point within this frame's travel (up to w ahead) and strictly inside the cross window.
bool kzms_window_test(const KZMST_missile &m, const float *p, float along, float across)
{
    // The point goes into the missile's own frame, with z forward. The z test spans from along +
    // speed behind to along ahead, which covers this update's move. For example, along 20 and
    // speed 5 accept z from -25 to 20.
    MTT_vector v = {p[0] - m.poly.x, p[1] - m.poly.y, p[2] - m.poly.z};
    mt_inv_rotate_vector(&v, m.poly.ax, m.poly.ay, m.poly.az);
    return -along <= v.z + m.speed && v.z <= along && -across < v.x && v.x < across &&
           -across < v.y && v.y < across;
}

// With no live owner there is no test at all. The owner is also the attacker passed to the damage
// code.
void kzms_det_missile_hit_ship(KZMST_missile &m, const SDWDT_missile &r)
{
    LOG_TRACE("Determining if missile hit ship");
    KZSHT_ship *owner = kzms_live_ship(m.owner);
    if (!owner)
        return;
    for (uint32_t i = 0; i < static_cast<uint32_t>(KZ_MAX_SHIPS) && m.poly.in_use; ++i) {
        KZSHT_ship *s = &kz_ships[i];
        // Empty slots, the owner and ships already exploding are skipped.
        if (!s->poly || s == owner || s->mode == KZ_MODE_EXPLODING)
            continue;
        const float centre[3] = {s->poly->x, s->poly->y, s->poly->z};
        // The cheap window with the ship's radius comes first; only a point inside it gets the
        // component test.
        if (!kzms_window_test(m, centre, s->radius, s->radius))
            continue;
        co_prep_det_ship_hit(s);
        const float cross[2] = {0.0f, 0.0f};
        const float origin[3] = {m.poly.x, m.poly.y, m.poly.z};
        int32_t c = -1;
        float depth = 0.0f;
        // A hit needs c to name a component within both the design's count and the array bound.
        if (!co_det_ship_2d_hit(s, cross, origin, m.poly.ax, m.poly.ay, m.poly.az, &c, &depth) ||
            c < 0 || static_cast<uint32_t>(c) >= s->design.comp_count ||
            c >= SDSH_MAX_COMPS)
            continue;
        // The blast point is the hit component's design position, turned by the ship's angles and
        // moved to the ship.
        MTT_vector blast = {s->design.comps[c].pos[0], s->design.comps[c].pos[1],
                            s->design.comps[c].pos[2]};
        mt_rotate_vector(&blast, s->poly->ax, s->poly->ay, s->poly->az);
        const float point[3] = {blast.x + s->poly->x, blast.y + s->poly->y, blast.z + s->poly->z};
        // Shields drop in 64 bits and stop at 0. For example, shields 30 less shield_damage 50
        // leaves 0.
        int64_t shields = static_cast<int64_t>(s->shields) - r.shield_damage;
        s->shields = shields < 0 ? 0 : static_cast<int32_t>(shields);
        kzshdm_register_hit(i, m.owner, r.hull_damage);
        // Only the component damage is clamped to 16 bits; kzshdm_register_hit gets the full hull
        // damage.
        uint16_t damage = r.hull_damage > 65535 ? 65535 : static_cast<uint16_t>(r.hull_damage);
        kzshdm_damage_comp_at_point(s, damage, point);
        kzshdm_det_ship_damage(s, owner);
        // The loop goes on after a hit, because kzms_end_flight leaves in_use set, so a later ship
        // in the same window is tested in the same update.
        kzms_end_flight(m, 2);
    }
}

// Animals, trees and plants are hit only near a live surface without a ring field.
void kzms_det_missile_hit_animal(KZMST_missile &m)
{
    LOG_TRACE("Determining if missile hit animal");
    kzha_missile_hit_animals(&m);
}

void kzms_det_missile_hit_veg(KZMST_missile &m)
{
    LOG_TRACE("Determining if missile hit vegetation");
    // The vegetation code sizes this window by each tree's hit sphere, using its radius for both
    // along and across.
    const SDWDT_missile *r = kzms_row(m);
    if (r && kzhv_missile_hit_veg(m, r->hull_damage, kzms_window_test))
        kzms_end_flight(m, 2);
}

void kzms_det_missile_hit_asteroid(KZMST_missile &m, const SDWDT_missile &r)
{
    for (int i = 0; frrg_asteroids && i < FRRG_MAX_ASTEROIDS && m.poly.in_use; ++i) {
        FRT_asteroid &a = frrg_asteroids[i];
        // Asteroids in state 1 or 2 are passed over; state 1 is the one this loop sets on
        // destruction.
        if (!a.poly || a.state == 1 || a.state == 2)
            continue;
        const float p[3] = {m.poly.x, m.poly.y, m.poly.z};
        const float c[3] = {a.poly->x, a.poly->y, a.poly->z};
        if (!kz_det_spheres_overlap(p, 0.0f, c, a.radius))
            continue;
        kzms_end_flight(m, 150);
        // Hit points drop in 64 bits and are clamped at INT32_MIN, so a large damage cannot wrap
        // them positive. Only a value below 0 destroys the asteroid.
        int64_t hp = static_cast<int64_t>(a.hit_points) - r.hull_damage;
        a.hit_points = hp < INT32_MIN ? INT32_MIN : static_cast<int32_t>(hp);
        if (a.hit_points < 0) {
            a.state = 1;
            a.explosion_counter = 0;
            a.poly->effect = 151;
            if (m.owner == 0 && kzms_follow_rem_view_hook)
                kzms_follow_rem_view_hook(a.poly, a.radius, "Target Destroyed");
        }
    }
}

// Ring asteroids are hit only while a ring field is live.
void kzms_det_missile_hit_ring_asteroid(KZMST_missile &m, const SDWDT_missile &r)
{
    const float p[3] = {m.poly.x, m.poly.y, m.poly.z};
    // Any overlap ends the flight; every overlapped ring asteroid has already taken the damage
    // inside kzhr_missile_hits_ring.
    if (m.poly.in_use && kzhr_missile_hits_ring(p, r.hull_damage))
        kzms_end_flight(m, 150);
}

void kzms_det_missile_hit_missile(KZMST_missile &m)
{
    LOG_TRACE("Determining if missile hit missile");
    for (int i = 0; i < KZMS_MAX_MISSILES && m.poly.in_use; ++i) {
        KZMST_missile &o = kzms_missiles[i];
        // Only flying records of rows above 1 that lie in the catalogue can be struck. Both
        // missiles end their flight with effect 2.
        if (&o == &m || !o.poly.in_use || o.row <= 1 || !kzms_row(o))
            continue;
        const float p[3] = {o.poly.x, o.poly.y, o.poly.z};
        if (!kzms_window_test(m, p, 20.0f, 10.0f))
            continue;
        kzms_end_flight(m, 2);
        kzms_end_flight(o, 2);
    }
}

// Does nothing when no record is free, when the parent's row is unknown, or when the child row is
// outside the catalogue.
void kzms_create_sub_missile(const KZMST_missile &parent, uint32_t spread, uint32_t *cursor,
                             uint32_t child_row)
{
    const SDWDT_missile *pr = kzms_row(parent);
    int32_t free_index = kzms_find_free_missile();
    if (free_index < 0 || !pr || child_row >= static_cast<uint32_t>(SDWD_MISSILES))
        return;
    const SDWDT_missile &r = sdwd_missiles[child_row];
    KZMST_missile &c = kzms_missiles[free_index];
    c = KZMST_missile{};
    rn_init_poly(&c.poly);
    // The start direction lies halfway between local y and z. spread % 3600 turns it about z, and
    // the parent's angles then carry it into the world.
    MTT_vector forward = {0.0f, 0.707f, 0.707f};
    mt_rotate_vector(&forward, 0, 0, spread % 3600);
    mt_rotate_vector(&forward, parent.poly.ax, parent.poly.ay, parent.poly.az);
    c.poly.x = parent.poly.x;
    c.poly.y = parent.poly.y;
    c.poly.z = parent.poly.z;
    const float f[3] = {forward.x, forward.y, forward.z};
    kzms_face_along(c, f);
    c.poly.right[0] = c.poly.right[1] = 0.0f;
    c.poly.right[2] = 1.0f;
    c.poly.up[0] = c.poly.up[1] = 0.0f;
    c.poly.up[2] = 1.0f;
    c.poly.forward[0] = f[0];
    c.poly.forward[1] = f[1];
    c.poly.forward[2] = f[2];
    c.poly.kind = RN_KIND_MISSILE;
    c.poly.colour = KZMS_BOMBLET_COLOUR;
    c.poly.poly_def_id = r.model;
    c.row = child_row;
    c.owner = parent.owner;
    // Twice the row speed; unlike a launch, no ship or parent speed is added.
    c.speed = 2.0f * r.speed;
    kzms_set_steering(c, r);
    c.state = KZMS_FLYING;
    c.vapour[0] = c.vapour[1] = -1;
    kzms_clear_target(c);
    // A cluster child looks at up to 41 records, moving the shared cursor before each look. Its
    // target is the first flying missile of another owner, with a row above 1 that is not a
    // cluster. Siblings share the cursor, so they pick different targets. For example, a cursor of
    // 0 tests record 1 first.
    if (pr->kind == KZMS_CLUSTER) {
        for (int tries = 0; tries < 41; ++tries) {
            *cursor = (*cursor + 1) % KZMS_MAX_MISSILES;
            const KZMST_missile &o = kzms_missiles[*cursor];
            const SDWDT_missile *orow = kzms_row(o);
            if (o.poly.in_use && orow && o.row > 1 && orow->kind != KZMS_CLUSTER &&
                o.owner != c.owner) {
                c.target_kind = KZMS_TARGET_MISSILE;
                c.target_index = static_cast<int32_t>(*cursor);
                c.target_model = *cursor;
                break;
            }
        }
    } else if (pr->kind == KZMS_MIXED) {
        c.poly.colour = KZMS_COLOUR;
        const KZSHT_ship *owner = kzms_live_ship(c.owner);
        bool found = false;
        for (int tries = 0; tries < 501 && kz_ships && !found; ++tries) {
            *cursor = (*cursor + 1) % KZ_MAX_SHIPS;
            const KZSHT_ship &s = kz_ships[*cursor];
            if (s.poly && s.poly->in_use && s.target_ship && (s.mode < 32 || s.mode > 120) &&
                !(s.status & KZSH_STATUS_DISABLED) && owner && s.target_ship == owner) {
                c.target_kind = KZMS_TARGET_SHIP;
                c.target_index = static_cast<int32_t>(*cursor);
                c.target_model = kzms_polygons_index(s.poly);
                found = true;
            }
        }
        // With no attacker found, the child keeps the parent's target.
        if (!found) {
            c.target_kind = parent.target_kind;
            c.target_index = parent.target_index;
            c.target_model = parent.target_model;
        }
    }
}

// Children are spread in equal shares of 3600. For example, 4 children get 0, 900, 1800 and 2700;
// a mixed parent gives them rows 0, 1, 0, 1. The parent's record stays in use while they are made,
// so no child can take it. With 0 children the parent just explodes.
void kzms_split(KZMST_missile &m, const SDWDT_missile &r)
{
    uint32_t cursor = 0;
    uint32_t spread = r.children ? 3600u / r.children : 0u;
    for (uint32_t k = 0; k < r.children; ++k) {
        uint32_t child = r.child_rows[0];
        if (r.kind == KZMS_MIXED && (k & 1))
            child = r.child_rows[1];
        kzms_create_sub_missile(m, spread * k, &cursor, child);
    }
    kzms_explode_missile(&m);
}

// An attacked ship answers a plain or energy missile with the cluster missile of its last
// magazine, at most once per 200 updates of its update count.
void kzms_counter_launch(const KZMST_missile &m, const SDWDT_missile &r)
{
    // Cluster missiles, untargeted ones, non-ship targets and target slot 0 trigger nothing.
    if (r.kind == KZMS_CLUSTER || m.target_kind != KZMS_TARGET_SHIP || m.target_index == 0 ||
        m.target_index == -1)
        return;
    KZSHT_ship *t = kzms_live_ship(static_cast<uint32_t>(m.target_index));
    if (!t || t->update_count < KZMS_COUNTER_LAUNCH_UPDATES)
        return;
    t->update_count = 0;
    uint32_t count = kzms_magazine_count(*t);
    if (count == 0)
        return;
    // Only the last magazine is looked at. The loaded check also proves rows[0] lies in the
    // catalogue before sdwd_missiles is read.
    const KZSHT_magazine &g = t->magazines[count - 1];
    if (kzms_magazine_loaded(g) && sdwd_missiles[g.rows[0]].kind == KZMS_CLUSTER)
        kzms_launch_missile(static_cast<uint32_t>(m.target_index), count - 1);
}

void kzms_move_missile(KZMST_missile &m)
{
    // A missile with an unknown row is freed at once, with no explosion.
    const SDWDT_missile *r = kzms_row(m);
    if (!r) {
        m.poly.in_use = 0;
        return;
    }
    const RNT_poly *t = kzms_target_poly(&m);
    // The turn uses the low byte of turn_step and changes only the x and y angles, keeping az. The
    // forward axis is then rebuilt from the angles. A missing or free target is dropped, and the
    // missile goes on straight.
    if (t && t->in_use) {
        const MTT_vector from = {m.poly.x, m.poly.y, m.poly.z};
        const MTT_vector to = {t->x, t->y, t->z};
        float distance = 0.0f;
        uint32_t ax = 0, ay = 0, az = 0;
        kz_det_direction_to_point(&from, &to, &distance, &ax, &ay, &az);
        int32_t tx = static_cast<int32_t>(ax), ty = static_cast<int32_t>(ay);
        kz_turn_towards(static_cast<int32_t>(r->turn_step & 0xFF), &m.poly.ax, &m.poly.ay, &tx,
                        &ty);
        MTT_vector f = {0.0f, 0.0f, 1.0f};
        mt_rotate_vector(&f, m.poly.ax, m.poly.ay, m.poly.az);
        m.poly.forward[0] = f.x;
        m.poly.forward[1] = f.y;
        m.poly.forward[2] = f.z;
    } else {
        m.target_model = KZMS_NONE;
    }
    m.poly.x += m.speed * m.poly.forward[0];
    m.poly.y += m.speed * m.poly.forward[1];
    m.poly.z += m.speed * m.poly.forward[2];
    m.age += 1.0f;
    // Burn-out: past its row's life the missile ends with effect 150 and skips every test.
    if (m.age > static_cast<float>(r->life)) {
        kzms_end_flight(m, 150);
        return;
    }
    if (m.age < KZMS_ARMED_AGE)
        return;
    kzms_det_missile_hit_ship(m, *r);
    // Each test can end the flight, but the later tests still run in the same update, since in_use
    // stays set. The split or counter-launch step then runs too.
    bool surface = fr_active && !frrg_active;
    if (surface) {
        kzms_det_missile_hit_animal(m);
        kzms_det_missile_hit_veg(m);
    }
    kzms_det_missile_hit_asteroid(m, *r);
    if (frrg_active)
        kzms_det_missile_hit_ring_asteroid(m, *r);
    kzms_det_missile_hit_missile(m);
    if (m.age > KZMS_SPLIT_AGE && (r->kind == KZMS_CLUSTER || r->kind == KZMS_MIXED))
        kzms_split(m, *r);
    else
        kzms_counter_launch(m, *r);
}

} // namespace

// A missile target indexes kzms_missiles; every other kind indexes rn_polys. The poly returned may
// be a free one, so callers check in_use.
const RNT_poly *kzms_target_poly(const KZMST_missile *m)
{
    if (m->target_model == KZMS_NONE)
        return nullptr;
    if (m->target_kind == KZMS_TARGET_MISSILE)
        return kzms_missiles && m->target_model < static_cast<uint32_t>(KZMS_MAX_MISSILES)
                   ? &kzms_missiles[m->target_model].poly
                   : nullptr;
    return rn_polys && m->target_model <= static_cast<uint32_t>(RN_MAX_POLYS)
               ? &rn_polys[m->target_model]
               : nullptr;
}

/*
==================
kzms_launch_missile

Codes in order: 13 no such magazine, 14 nothing loaded, 12 every record in flight. The magazine's
counts are bounded before use, as templates and saved games bring them.
==================
*/
uint32_t kzms_launch_missile(uint32_t ship, uint32_t magazine)
{
    KZSHT_ship *s = kzms_live_ship(ship);
    if (!s || magazine >= kzms_magazine_count(*s))
        return 13;
    KZSHT_magazine &g = s->magazines[magazine];
    if (!kzms_magazine_loaded(g))
        return 14;
    int32_t index = kzms_find_free_missile();
    if (index < 0)
        return 12;
    // The loaded check has already proved this row lies in the catalogue.
    const uint32_t row = g.rows[0];
    const SDWDT_missile &r = sdwd_missiles[row];
    KZMST_missile &m = kzms_missiles[index];
    m = KZMST_missile{};
    rn_init_poly(&m.poly);
    // The missile starts at the ship with the ship's axes and heading. It then moves by the
    // mount's design position, turned by the ship's angles, when the mount names a weapon slot.
    m.poly.x = s->poly->x;
    m.poly.y = s->poly->y;
    m.poly.z = s->poly->z;
    for (int k = 0; k < 3; ++k) {
        m.poly.right[k] = s->poly->right[k];
        m.poly.up[k] = s->poly->up[k];
        m.poly.forward[k] = s->poly->forward[k];
    }
    m.poly.kind = RN_KIND_MISSILE;
    m.poly.colour = KZMS_COLOUR;
    kzms_face_along(m, s->poly->forward);
    m.poly.poly_def_id = r.model;
    if (g.mount < static_cast<uint32_t>(SDSH_WEAPON_SLOTS)) {
        const SDSHT_weapon_pos &w = s->design.weapons[g.mount];
        MTT_vector p = {w.pos[0], w.pos[1], w.pos[2]};
        mt_rotate_vector(&p, s->poly->ax, s->poly->ay, s->poly->az);
        m.poly.x += p.x;
        m.poly.y += p.y;
        m.poly.z += p.z;
    }
    m.owner = ship;
    m.row = row;
    // Row speed plus the ship's speed at launch.
    m.speed = r.speed + s->speed;
    kzms_set_steering(m, r);
    m.age = 0.0f;
    m.state = KZMS_FLYING;
    m.vapour[0] = m.vapour[1] = -1;
    kzms_clear_target(m);
    // An AI ship locks onto its target_ship only when that lies inside kz_ships and the missile is
    // not a cluster. A player's missile locks only with a hooked lock of 50 or more.
    if (!s->player) {
        const KZSHT_ship *t = s->target_ship;
        if (t && t->poly && r.kind != KZMS_CLUSTER && kz_ships && t >= kz_ships &&
            t < kz_ships + KZ_MAX_SHIPS) {
            m.target_kind = KZMS_TARGET_SHIP;
            m.target_index = static_cast<int32_t>(t - kz_ships);
            m.target_model = kzms_polygons_index(t->poly);
        }
    } else {
        KZMST_player_target p = {KZMS_TARGET_NONE, -1, nullptr, 0};
        if (kzms_player_target_hook)
            kzms_player_target_hook(&p);
        if (p.lock >= 50) {
            m.target_kind = p.kind;
            m.target_index = p.index;
            m.target_model = kzms_polygons_index(p.model);
        }
    }
    // The front row is popped: rows shift down one, loaded drops from its capped value, and the
    // freed tail slot gets KZMS_NONE. For example, loaded 3 becomes 2, with rows[2] cleared.
    for (int k = 0; k < 9; ++k)
        g.rows[k] = g.rows[k + 1];
    uint32_t room = g.capacity < 10 ? g.capacity : 10;
    g.loaded = (g.loaded < room ? g.loaded : room) - 1;
    g.rows[g.loaded] = KZMS_NONE;
    const float position[3] = {s->poly->x, s->poly->y, s->poly->z};
    // The sound plays at the ship's centre, not at the mount.
    sx_create_sfx(KZMS_LAUNCH_SOUND, SX_OWNER_NONE, -1, position, s->poly->forward);
    return 0;
}

void kzms_determine_move_missile(KZMST_missile *missile)
{
    LOG_TRACE("Moving Missile %x -> Target Addr : %x", static_cast<unsigned>(missile->state),
              missile->target_model);
    // States other than exploding and flying do nothing.
    if (missile->state == KZMS_EXPLODING)
        kzms_explode_missile(missile);
    else if (missile->state == KZMS_FLYING)
        kzms_move_missile(*missile);
}

void kzms_explode_missile(KZMST_missile *missile)
{
    KZMST_missile &m = *missile;
    float size = 0.0f;
    // The explosion's size is the model's radius, or 0 when the model can't be found.
    if (sp_poly_table && m.poly.poly_def_id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) &&
        sp_poly_table[m.poly.poly_def_id].model)
        size = sp_poly_table[m.poly.poly_def_id].model->radius;
    const float position[3] = {m.poly.x, m.poly.y, m.poly.z};
    kzex_create_explosion(position, m.poly.forward, size, m.speed, nullptr, 0, 1);
    if (kzms_release_rem_view_hook)
        kzms_release_rem_view_hook(&m.poly);
    // Frees the record directly; kzms_split relies on this to end the parent at once.
    m.poly.in_use = 0;
}

void kzms_delete_ship_missiles(const KZSHT_ship *ship)
{
    if (!ship || !kz_ships || !kzms_missiles)
        return;
    // The owner index comes from the ship's place in kz_ships; each flying missile of that owner
    // explodes now.
    uint32_t index = static_cast<uint32_t>(ship - kz_ships);
    for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use && kzms_missiles[i].owner == index)
            kzms_explode_missile(&kzms_missiles[i]);
}

int32_t kzms_find_missile_mount(const KZSHT_ship *ship)
{
    // First design weapon slot whose kind lies in 20..25, or -1 when there is none.
    for (int i = 0; i < SDSH_WEAPON_SLOTS; ++i)
        if (ship->design.weapons[i].kind >= 20 && ship->design.weapons[i].kind <= 25)
            return i;
    return -1;
}

/*
==================
kzms_check_loaded_missiles

A saved table may name rows, owners and targets that do not exist: such a missile is freed.
A target of another kind than a ship or a missile carries only its placed model.
==================
*/
uint32_t kzms_check_loaded_missiles()
{
    uint32_t freed = 0;
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i) {
        KZMST_missile &m = kzms_missiles[i];
        if (!m.poly.in_use)
            continue;
        bool fits = m.row < static_cast<uint32_t>(SDWD_MISSILES) && kzms_live_ship(m.owner);
        // A ship target needs an index inside the ship table. A missile target's model must be
        // KZMS_NONE or equal to its index. Every kind's model must be KZMS_NONE or within the
        // rn_polys bound.
        if (m.target_kind == KZMS_TARGET_SHIP)
            fits = fits && m.target_index >= 0 && m.target_index < KZ_MAX_SHIPS &&
                   (m.target_model == KZMS_NONE ||
                    m.target_model <= static_cast<uint32_t>(RN_MAX_POLYS));
        else if (m.target_kind == KZMS_TARGET_MISSILE)
            fits = fits && m.target_index >= 0 && m.target_index < KZMS_MAX_MISSILES &&
                   (m.target_model == KZMS_NONE ||
                    m.target_model == static_cast<uint32_t>(m.target_index));
        else
            fits = fits && (m.target_model == KZMS_NONE ||
                            m.target_model <= static_cast<uint32_t>(RN_MAX_POLYS));
        if (!fits) {
            LOG_ERROR("Saved missile %d refused: row %u owner %u target %u/%d", i, m.row, m.owner,
                      m.target_kind, m.target_index);
            m.poly.in_use = 0;
            ++freed;
        }
    }
    // The number of records freed.
    return freed;
}

void kzms_dump_missiles()
{
    // Writes one line per in-use record, and only while a host dump is active.
    if (!host_dump_active())
        return;
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i) {
        const KZMST_missile &m = kzms_missiles[i];
        if (m.poly.in_use)
            host_dump_line("shots", "missile %d %u %.9g %.9g %.9g %.9g %u %u %u %d", i, m.owner,
                           m.poly.x, m.poly.y, m.poly.z, m.age, m.state, m.row, m.target_kind,
                           m.target_index);
    }
}

// Adds the same offset d to each in-use missile's position; free records are left as they are.
void kzms_shift_missiles(const float *d)
{
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use) {
            kzms_missiles[i].poly.x += d[0];
            kzms_missiles[i].poly.y += d[1];
            kzms_missiles[i].poly.z += d[2];
        }
}
