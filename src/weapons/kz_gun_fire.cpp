// Gun fire: when a slot fires and where, turrets, the frame's update of all shots with the hit
// pass against ships, statistical hits far from the player, and the sparks.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"

#include <cmath>

namespace {

// Profile slot ids for ut_start_profile/ut_end_profile. MOVE encloses the sparks and all three
// move passes, and HIT encloses the whole hit pass, with one inner slot per shot kind.
constexpr int KZGN_PROF_MOVE = 100;
constexpr int KZGN_PROF_RAIL = 101;
constexpr int KZGN_PROF_BEAM = 102;
constexpr int KZGN_PROF_LASER = 103;
constexpr int KZGN_PROF_HIT = 104;
constexpr int KZGN_PROF_RAIL_HIT = 105;
constexpr int KZGN_PROF_BEAM_HIT = 106;
constexpr int KZGN_PROF_LASER_HIT = 107;
// Heat ceiling: kzgn_after_shot flips fire_side once fire_counter goes above it, and
// kzgn_pass_heat_gate lets a shot through only while the counter is at or below it and fire_side
// is not negative.
constexpr int16_t KZGN_HEAT_LIMIT = 40;
// Marks an empty slot field; both slot.row and slot.weapon are compared against it before anything
// is fired or aimed.
constexpr uint32_t KZGN_NONE = 65535;
// First argument handed to ix_create_const_force_ifx by kzgn_create_hit_ifx.
constexpr uint32_t KZGN_HIT_FORCE = 4;

// Kinds 0–8 and 20–25 fire with the ship's own angles from kzgn_fire_ship_guns. Kinds 10–18 are
// turrets (kzgn_turret). Kinds 9, 19 and anything above 25 belong to neither group.
bool kzgn_fixed_or_heavy(uint32_t kind)
{
    return kind <= 8 || (kind >= 20 && kind <= 25);
}

bool kzgn_turret(uint32_t kind)
{
    return kind >= 10 && kind <= 18;
}

// A ship index that names a live ship, else -1.
int32_t kzgn_live_ship(uint32_t index)
{
    // The bounds check comes before the array read, so KZGN_NONE (65535) or any other out-of-range
    // index gives -1 instead of indexing past kz_ships.
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly ||
        !kz_ships[index].poly->in_use)
        return -1;
    return static_cast<int32_t>(index);
}

// The tick count of the trace lines. The clock is read only while the trace file is written (the
// crash ring gets 0), so a frame's own reads of the clock keep their number and order.
int kzgn_trace_tick()
{
    return ut_trace_file_on ? static_cast<int>(host_tick_count()) : 0;
}

int32_t kzgn_ship_index(const KZSHT_ship *ship)
{
    // Pointer difference into kz_ships. It only yields a real index for a pointer into that array;
    // a null ship gives -1, which the dump lines print as the owner.
    return ship && kz_ships ? static_cast<int32_t>(ship - kz_ships) : -1;
}

} // namespace

// Once-only flags for the player's fire kick effect: kzgn_after_shot uses the first when kick is 0
// and the second for any other non-negative kick, and sets each to 1 after starting its effect.
uint8_t kzgnrg_fx_started = 0;
uint8_t kzgnbm_fx_started = 0;
// Index 2 holds the number of live lasers, recounted from zero on every kzgn_move_laser_gun_fire.
uint32_t kzgn_shot_counts[3] = {};

// Spark pool: an entry is free while its line is null (see kzgn_find_free_gun_fire).
KZGNT_gun_fire *kzgn_gun_fire = nullptr;
// Shot pools and their shared meshes. Each live shot owns a block of its kind's mesh starting at
// first_vertex, and an entry is free while weapon_row is null.
KZGNT_rail_gun_fire *kzgn_rail_fire = nullptr;
SPT_d3d_poly_def *kzgn_rail_mesh = nullptr;
SPT_d3d_poly_def *kzgn_beam_mesh = nullptr;
SPT_d3d_poly_def *kzgn_laser_mesh = nullptr;
KZGNT_beam_gun_fire *kzgn_beam_fire = nullptr;
KZGNT_laser_gun_fire *kzgn_laser_fire = nullptr;

// The component count is clamped to SDSH_MAX_COMPS before the comparison, so a comp_count larger
// than the array cannot let an index past the end of comps.
bool kzgn_comp_valid(const KZSHT_ship *ship, uint32_t comp)
{
    uint32_t count = ship->design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                         ? ship->design.comp_count
                         : static_cast<uint32_t>(SDSH_MAX_COMPS);
    return comp < count;
}

// Intact means damage strictly below max_damage; a component that has reached its maximum no
// longer fires.
bool kzgn_comp_intact(const KZSHT_ship *ship, uint32_t comp)
{
    return kzgn_comp_valid(ship, comp) &&
           ship->design.comps[comp].damage < ship->design.comps[comp].max_damage;
}

/*
==================
kzgn_fire_ship_guns

Every fixed gun and heavy mount; all slots see the same cycles, so a volley leaves together.
==================
*/
void kzgn_fire_ship_guns(KZSHT_ship *ship)
{
    if (!ship || !ship->poly)
        return;
    // A null direction makes kzgn_fire_gun work out each slot's own converging direction, while
    // the angles passed are the ship's.
    for (const SDSHT_weapon_pos &slot : ship->design.weapons)
        if (kzgn_fixed_or_heavy(slot.kind) && slot.row != KZGN_NONE)
            kzgn_fire_gun(ship, &slot, nullptr, ship->poly->ax, ship->poly->ay, ship->poly->az);
    // The cycles advance only after every slot has fired. Rail runs 0,1,2 and plasma 0..11. A zero
    // laser wait becomes 1 after the volley whether or not a laser left. kzgn_move_laser_gun_fire
    // then counts it up and clears it after it passes 40, which blocks fixed lasers for 40 frames.
    uint32_t *t = ship->gun_timers;
    t[KZGN_GUN_RAIL_CYCLE] = (t[KZGN_GUN_RAIL_CYCLE] + 1) % 3;
    t[KZGN_PLASMA_CYCLE] = (t[KZGN_PLASMA_CYCLE] + 1) % 12;
    if (t[KZGN_GUN_LASER_WAIT] == 0)
        t[KZGN_GUN_LASER_WAIT] = 1;
}

void kzgn_det_fire_ship_guns(KZSHT_ship *ship)
{
    if (ship && ship->poly)
        kzgn_fire_ship_guns(ship);
}

// Returns 1 when nothing leaves: an empty or wrecked weapon component, or a row outside its table.
// Otherwise it returns the creator's result. Kinds from 20 up read the beam table. Lower kinds
// read sdwd_guns, where rows 2–10 are rail and 11–19 are laser; rows 0, 1 and above 19 fire
// nothing.
int kzgn_fire_gun(KZSHT_ship *ship, const SDSHT_weapon_pos *slot, const float *direction,
                  uint32_t ax, uint32_t ay, uint32_t az)
{
    if (slot->weapon == KZGN_NONE || !kzgn_comp_intact(ship, slot->weapon))
        return 1;
    // Declared at function scope because direction may point into it until the create call below.
    float own[3];
    if (!direction) {
        kzgn_det_gun_direction(ship, slot, own);
        direction = own;
    }
    if (slot->kind >= 20) {
        if (slot->row >= SDWD_BEAM_WEAPONS)
            return 1;
        return kzgnbm_create_beam_gun_fire(ship, slot, &sdwd_beam_weapons[slot->row], direction,
                                           ax, ay, az);
    }
    if (slot->row >= 2 && slot->row <= 10)
        return kzgnrg_create_rail_gun_fire(ship, slot, &sdwd_guns[slot->row], direction, ax, ay,
                                           az);
    if (slot->row >= 11 && slot->row <= 19)
        return kzgnls_create_laser_gun_fire(ship, slot, &sdwd_guns[slot->row]);
    return 1;
}

// The vector runs from the rotated slot position to a point gun_aim ahead on the rotated ship
// axis, then is divided by gun_aim. It is not exactly unit: slot (1,0,0) with gun_aim 100 gives
// (-1,0,100)/100 = (-0.01,0,1). A gun_aim of zero or less leaves the vector undivided.
void kzgn_det_gun_direction(const KZSHT_ship *ship, const SDSHT_weapon_pos *slot, float *direction)
{
    const RNT_poly *m = ship->poly;
    MTT_vector p = {slot->pos[0], slot->pos[1], slot->pos[2]};
    mt_rotate_vector(&p, m->ax, m->ay, m->az);
    MTT_vector q = {0.0f, 0.0f, ship->gun_aim};
    mt_rotate_vector(&q, m->ax, m->ay, m->az);
    // Both points carry the ship's position, which cancels in the difference.
    float d = ship->gun_aim;
    direction[0] = q.x - p.x;
    direction[1] = q.y - p.y;
    direction[2] = q.z - p.z;
    if (d > 0.0f)
        for (int k = 0; k < 3; ++k)
            direction[k] /= d;
}

// Returns 0 (may fire) only while fire_side is at least 0 and fire_counter is at most 40;
// otherwise it returns 1.
int kzgn_pass_heat_gate(const KZSHT_ship *ship)
{
    return ship->fire_side >= 0 && ship->fire_counter <= KZGN_HEAT_LIMIT ? 0 : 1;
}

/*
==================
kzgn_after_shot

Heat rises after the shot, so the shot that takes the counter past the limit still leaves.
==================
*/
void kzgn_after_shot(KZSHT_ship *ship, int gate, uint32_t sound, int kick, bool turret)
{
    // Heat grows by fire_side + 1 per shot. With side 1 and counter 39 the result is 41, which is
    // above 40, so side becomes -1 and the gate then refuses. With side -1 a shot adds nothing.
    int32_t heat = ship->fire_counter + ship->fire_side + 1;
    ship->fire_counter = static_cast<int16_t>(heat);
    if (ship->fire_counter > KZGN_HEAT_LIMIT)
        ship->fire_side = -ship->fire_side;
    // The first word of the gate is a once flag. Only a shot that finds it 0 plays the sound, and
    // that shot sets it to 1.
    uint32_t *g = ship->sound_gates[gate];
    if (g[0] == 0) {
        g[0] = 1;
        // The sound is made only when its audible range is larger than the ship's range. It starts
        // at the hull centre with velocity forward × speed, so it travels with the ship.
        if (sx_det_sfx_range(static_cast<int32_t>(sound)) > ship->range) {
            const RNT_poly *m = ship->poly;
            const float position[3] = {m->x, m->y, m->z};
            const float velocity[3] = {m->forward[0] * ship->speed, m->forward[1] * ship->speed,
                                       m->forward[2] * ship->speed};
            sx_create_sfx(static_cast<int32_t>(sound), SX_OWNER_NONE, -1, position, velocity);
        }
    }
    // A negative kick means no effect, and lasers pass -1. Only the player's non-turret shots
    // start one.
    if (kick < 0 || !ship->player || turret)
        return;
    uint8_t &started = kick == 0 ? kzgnrg_fx_started : kzgnbm_fx_started;
    if (!started) {
        ix_create_ifx(kick);
        started = 1;
    }
}

/*
==================
kzgn_move_ship_turrets

Aims and fires the ship's turrets for this frame.
==================
*/
void kzgn_move_ship_turrets(KZSHT_ship *ship)
{
    if (!ship || !ship->poly)
        return;
    // AI ships aim turrets only while attacking, defending or holding a second target; the
    // player's ship always passes this test.
    if (!ship->player && ship->mode != KZ_MODE_ATTACKING && ship->mode != KZ_MODE_DEFENDING &&
        !ship->second_target)
        return;
    if (ship->mode == KZ_MODE_STATION_DOCKED || ship->mode == KZ_MODE_LANDED ||
        ship->mode == KZ_MODE_CITY_LANDED)
        return;
    // Written as a negated less-than, so a NaN range is also skipped.
    if (!(ship->range < KZ_FAR_RANGE) || ship->far)
        return;
    bool aimed = false;
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++i) {
        const SDSHT_weapon_pos &slot = ship->design.weapons[i];
        // aimed becomes true when some turret found a target in reach and fired
        // (kzgn_move_ship_turret returned 0).
        if (kzgn_turret(slot.kind) && slot.row != KZGN_NONE && kzgn_move_ship_turret(ship, i) == 0)
            aimed = true;
    }
    uint32_t *t = ship->gun_timers;
    // The turret rail cycle advances on every call that gets this far. The turret laser wait
    // starts only when some turret actually aimed.
    t[KZGN_TURRET_RAIL_CYCLE] = (t[KZGN_TURRET_RAIL_CYCLE] + 1) % 3;
    if (t[KZGN_TURRET_LASER_WAIT] == 0 && aimed)
        t[KZGN_TURRET_LASER_WAIT] = 1;
}

int kzgn_move_ship_turret(KZSHT_ship *ship, uint32_t slot_index)
{
    SDSHT_weapon_pos *slot = &ship->design.weapons[slot_index];
    int32_t first = -1, second = -1;
    // On the player's ship, turret_targets[i][0] being nonzero switches that turret off, and [1]
    // holds the index of its target, which kzgn_live_ship checks.
    if (ship->player) {
        if (ship->turret_targets[slot_index][0] != 0)
            return 1;
        first = kzgn_live_ship(ship->turret_targets[slot_index][1]);
    } else {
        if ((ship->mode == KZ_MODE_ATTACKING || ship->mode == KZ_MODE_DEFENDING) &&
            ship->target_ship)
            first = kzgn_live_ship(static_cast<uint32_t>(kzgn_ship_index(ship->target_ship)));
        // A second target that is no longer live is cleared, so later frames stop trying it and
        // the AI gating above stops counting it.
        if (ship->second_target)
            second = kzgn_live_ship(static_cast<uint32_t>(kzgn_ship_index(ship->second_target)));
        if (second < 0)
            ship->second_target = nullptr;
    }
    if (slot->weapon == KZGN_NONE)
        return 1;
    // The primary target is tried first and the second only if the first gives nothing. The result
    // is 0 when either one is aimed at and fired on.
    if (kzgn_aim_turret(ship, first, slot) == 0)
        return 0;
    return kzgn_aim_turret(ship, second, slot);
}

/*
==================
kzgn_aim_turret

A turret faces its target only within range and on its own side of the hull; a slot on the
ship's axis has no side and never aims.
==================
*/
int kzgn_aim_turret(KZSHT_ship *ship, int32_t target, SDSHT_weapon_pos *slot)
{
    // Returns without touching lasers or angles when there is no target or the row lies outside
    // sdwd_guns.
    if (target < 0 || slot->row >= SDWD_GUNS)
        return 1;
    const RNT_poly *m = ship->poly;
    const RNT_poly *t = kz_ships[target].poly;
    MTT_vector mount = {slot->pos[0], slot->pos[1], slot->pos[2]};
    mt_rotate_vector(&mount, m->ax, m->ay, m->az);
    // From the mount's world position to the target's centre, then normalised. At distance 0 it
    // stays a zero vector, so the dot product below is 0 and the turret is not facing.
    MTT_vector v = {t->x - (mount.x + m->x), t->y - (mount.y + m->y), t->z - (mount.z + m->z)};
    float distance = mt_det_vector_length(&v);
    if (distance > 0.0f)
        mt_div_vector(&v, distance);
    float range = kzgn_det_weapon_range(&sdwd_guns[slot->row], ship);
    // The mount's x,y offset with z dropped, rotated: the outward direction from the ship's long
    // axis. A dot product of at least 0.2 lets a target up to about 78° away from that direction
    // count as facing.
    MTT_vector side = {slot->pos[0], slot->pos[1], 0.0f};
    mt_rotate_vector(&side, m->ax, m->ay, m->az);
    float side_length = mt_det_vector_length(&side);
    bool facing = side_length > 0.0f;
    if (facing) {
        mt_div_vector(&side, side_length);
        facing = mt_dot_product(&v, &side) >= 0.2f;
    }
    bool valid_comp = kzgn_comp_valid(ship, slot->weapon);
    // Out of reach or on the wrong side: this slot's lasers are removed and, for a valid
    // component, its angles are zeroed.
    if (distance > range || !facing) {
        kzgnls_delete_slot_laser_gun_fire(slot);
        if (valid_comp) {
            uint32_t *a = ship->design.comps[slot->weapon].angle;
            a[0] = a[1] = a[2] = 0;
        }
        return 1;
    }
    if (valid_comp) {
        // The component angles are kept in the ship's own frame; kzgnls_aim_laser later adds them
        // to the ship angles to point a turret laser. The angles used for firing are worked out in
        // world space.
        MTT_vector local = v;
        mt_inv_rotate_vector(&local, m->ax, m->ay, m->az);
        uint32_t *a = ship->design.comps[slot->weapon].angle;
        mt_det_vector_angles(&local, nullptr, &a[0], &a[1], &a[2]);
    }
    uint32_t ax = 0, ay = 0, az = 0;
    mt_det_vector_angles(&v, nullptr, &ax, &ay, &az);
    const float direction[3] = {v.x, v.y, v.z};
    kzgn_fire_gun(ship, slot, direction, ax, ay, az);
    return 0;
}

float kzgn_det_weapon_range(const SDWDT_gun *row, const KZSHT_ship *ship)
{
    // A life of 1000 or more is taken as the range itself. Otherwise the range is the distance a
    // shot covers in life frames when it leaves a moving ship: speed 2, shot_speed 8 and life 50
    // give 500.
    if (row->life >= 1000)
        return static_cast<float>(row->life);
    return (ship->speed + row->shot_speed) * static_cast<float>(row->life);
}

/*
==================
kzgn_det_remote_gun_hit

A fight the player cannot see: six chances in 500 per call, the shields first, then a random
component. A ship without components takes no component damage.
==================
*/
int kzgn_det_remote_gun_hit(KZSHT_ship *attacker, KZSHT_ship *target, const SDSHT_weapon_pos *slot)
{
    // Returns 1 when no roll is taken or the roll misses, and 0 once a hit is applied.
    if (!target || !target->poly || slot->weapon == KZGN_NONE ||
        !kzgn_comp_intact(attacker, slot->weapon))
        return 1;
    // Results 0–5 of the 0–499 roll go on, so 6 calls in 500 land.
    if (mt_rand() % 500 > 5)
        return 1;
    // k in 0..4 scales the shield damage, so a landed hit can take from none to four times it.
    uint32_t k = mt_rand() % 5;
    uint32_t shield_damage = 0, hull_damage = 0;
    if (slot->kind >= 20 && slot->kind <= 25) {
        if (slot->row < SDWD_BEAM_WEAPONS) {
            shield_damage = sdwd_beam_weapons[slot->row].shield_damage;
            hull_damage = sdwd_beam_weapons[slot->row].hull_damage;
        }
    } else if (slot->row >= 2 && slot->row <= 10) {
        hull_damage = sdwd_guns[slot->row].hull_damage;
    } else if (slot->row >= 11 && slot->row <= 19) {
        shield_damage = sdwd_guns[slot->row].shield_damage;
        hull_damage = sdwd_guns[slot->row].hull_damage;
    }
    // Hull damage is kept to its low 16 bits.
    hull_damage &= 0xFFFFu;
    // Worked in 64 bits so k × shield_damage cannot wrap, then clamped at 0.
    int64_t shields = static_cast<int64_t>(target->shields) - static_cast<int64_t>(k) * shield_damage;
    target->shields = shields < 0 ? 0 : static_cast<int32_t>(shields);
    // Shields still up after a shield-damaging weapon absorb the hit: shields 10, shield damage 3
    // and k 2 leave 4, and the function returns here. Rail rows carry no shield damage and always
    // reach the components.
    if (target->shields >= 1 && shield_damage != 0)
        return 0;
    uint32_t count = target->design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                         ? target->design.comp_count
                         : static_cast<uint32_t>(SDSH_MAX_COMPS);
    // Up to ten random picks. Weapon types 120–138, types 140–142 and components already at
    // max_damage are passed over. If all ten picks fail, no component takes damage, but the ship
    // damage update below still runs.
    for (int tries = 0; count > 0 && tries < 10; ++tries) {
        SDSHT_ship_comp &c = target->design.comps[mt_rand() % count];
        bool weapon = c.type >= 120 && c.type <= 138;
        bool flame = c.type >= 140 && c.type <= 142;
        if (c.damage < c.max_damage && !weapon && !flame) {
            uint32_t d = c.damage + hull_damage;
            c.damage = d > c.max_damage ? c.max_damage : d;
            break;
        }
    }
    kzshdm_det_ship_damage(target, attacker);
    return 0;
}

/*
==================
kzgn_move_gun_fire

Lasers re-aimed, the hit pass, then every kind moves.
==================
*/
void kzgn_move_gun_fire()
{
    LOG_TRACE("Start TICK %d", kzgn_trace_tick());
    // Each laser starts the frame at full length, so the hit pass can cut it to what it meets this
    // frame. Without this reset, a beam would stay short after its target moved away.
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i)
        if (kzgn_laser_fire[i].weapon_row)
            kzgn_laser_fire[i].length = static_cast<float>(kzgn_laser_fire[i].weapon_row->life);
    // Lasers are re-aimed first so that the hit pass tests the current origins and angles. The hit
    // pass runs before anything moves, so rail and plasma are tested where the last move left
    // them.
    kzgnls_aim_lasers();
    kzgn_det_gun_fire_ship_hit();
    ut_start_profile(KZGN_PROF_MOVE);
    kzgn_move_sparks();
    ut_start_profile(KZGN_PROF_RAIL);
    kzgn_move_rail_gun_fire();
    ut_end_profile(KZGN_PROF_RAIL);
    ut_start_profile(KZGN_PROF_BEAM);
    kzgn_move_beam_gun_fire();
    ut_end_profile(KZGN_PROF_BEAM);
    ut_start_profile(KZGN_PROF_LASER);
    kzgn_move_laser_gun_fire();
    ut_end_profile(KZGN_PROF_LASER);
    ut_end_profile(KZGN_PROF_MOVE);
    LOG_TRACE("END TICK %d", kzgn_trace_tick());
}

/*
==================
kzgn_det_gun_fire_ship_hit

Every near ship against every shot; rail and plasma shots only within the ship's band of
distance from the player. A ship's spheres are prepared once, by the first shot that needs them.
==================
*/
void kzgn_det_gun_fire_ship_hit()
{
    ut_start_profile(KZGN_PROF_HIT);
    LOG_TRACE("START TICK %d", kzgn_trace_tick());
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship *ship = &kz_ships[i];
        // Skips missing, exploding, out-of-range and far ships; the negated comparison also skips
        // a NaN range.
        if (!ship->poly || ship->mode == KZ_MODE_EXPLODING || !(ship->range < KZ_FAR_RANGE) ||
            ship->far)
            continue;
        // Shared by all three shot kinds for this ship, so co_prep_det_ship_hit runs at most once
        // per ship per frame.
        uint8_t prepared = 0;
        ut_start_profile(KZGN_PROF_RAIL_HIT);
        // ship->poly is checked again before every shot, so the loops stop once it becomes null.
        for (int s = 0; kzgn_rail_fire && s < KZGN_MAX_RAIL_FIRE && ship->poly; ++s) {
            KZGNT_rail_gun_fire *shot = &kzgn_rail_fire[s];
            // A shot never hits its owner. Only shots whose distance lies within one radius of the
            // ship's range are tested: with range 1000 and radius 50, a shot at 1040 is tested and
            // one at 1060 is skipped.
            if (!shot->weapon_row || shot->owner == ship ||
                std::fabs(shot->distance - ship->range) > ship->radius)
                continue;
            // The shot's nose is the first vertex of its block in the shared mesh.
            const D3DVERTEX &v = sp_poly_def_vertices(kzgn_rail_mesh)[shot->first_vertex];
            const float nose[3] = {v.x, v.y, v.z};
            kzgnrg_det_ship_hit(ship, shot, nose, &prepared);
        }
        ut_end_profile(KZGN_PROF_RAIL_HIT);
        ut_start_profile(KZGN_PROF_BEAM_HIT);
        for (int s = 0; kzgn_beam_fire && s < KZGN_MAX_BEAM_FIRE && ship->poly; ++s) {
            KZGNT_beam_gun_fire *shot = &kzgn_beam_fire[s];
            if (!shot->weapon_row || shot->owner == ship ||
                std::fabs(shot->distance - ship->range) > ship->radius)
                continue;
            const D3DVERTEX &v = sp_poly_def_vertices(kzgn_beam_mesh)[shot->first_vertex];
            const float nose[3] = {v.x, v.y, v.z};
            kzgnbm_det_ship_hit(ship, shot, nose, &prepared);
        }
        ut_end_profile(KZGN_PROF_BEAM_HIT);
        ut_start_profile(KZGN_PROF_LASER_HIT);
        for (int s = 0; kzgn_laser_fire && s < KZGN_MAX_LASER_FIRE && ship->poly; ++s) {
            KZGNT_laser_gun_fire *laser = &kzgn_laser_fire[s];
            // Lasers skip the band test, since kzgnls_det_ship_hit makes its own box test along
            // the beam.
            if (laser->weapon_row && laser->owner != ship)
                kzgnls_det_ship_hit(ship, laser, &prepared);
        }
        ut_end_profile(KZGN_PROF_LASER_HIT);
    }
    LOG_TRACE("END TICK %d", kzgn_trace_tick());
    ut_end_profile(KZGN_PROF_HIT);
}

/*
==================
kzgn_create_hit_ifx

A push against the player's ship from the side it was hit, weaker for heavier hits.
==================
*/
void kzgn_create_hit_ifx(const KZSHT_ship *ship, float damage, const float *hit)
{
    if (!ship || !ship->player || !ship->poly)
        return;
    const RNT_poly *m = ship->poly;
    // The hit point is moved into the ship's own frame, so the push comes from the side that was
    // struck in ship terms.
    MTT_vector v = {hit[0] - m->x, hit[1] - m->y, hit[2] - m->z};
    mt_inv_rotate_vector(&v, m->ax, m->ay, m->az);
    // The strength is 0.1 × min(1, 10 / damage): damage 5 gives 0.1, damage 40 gives 0.025, and
    // zero damage gives 0.1.
    float ratio = damage > 0.0f ? 10.0f / damage : 1.0f;
    float strength = 0.1f * (ratio < 1.0f ? ratio : 1.0f);
    const float direction[3] = {v.x, v.y, v.z};
    ix_create_const_force_ifx(KZGN_HIT_FORCE, direction, strength, 0.3f);
}

void kzgn_delete_ship_gun_fire(const KZSHT_ship *ship)
{
    // Clears every live shot of each kind whose owner is this ship. A laser delete moves the last
    // mesh block into the freed one but leaves pool indices alone, so the scan still reaches every
    // laser.
    for (int i = 0; kzgn_rail_fire && i < KZGN_MAX_RAIL_FIRE; ++i)
        if (kzgn_rail_fire[i].weapon_row && kzgn_rail_fire[i].owner == ship)
            kzgnrg_delete_rail_gun_fire(&kzgn_rail_fire[i]);
    for (int i = 0; kzgn_beam_fire && i < KZGN_MAX_BEAM_FIRE; ++i)
        if (kzgn_beam_fire[i].weapon_row && kzgn_beam_fire[i].owner == ship)
            kzgnbm_delete_beam_gun_fire(&kzgn_beam_fire[i]);
    for (int i = 0; kzgn_laser_fire && i < KZGN_MAX_LASER_FIRE; ++i)
        if (kzgn_laser_fire[i].weapon_row && kzgn_laser_fire[i].owner == ship)
            kzgnls_delete_laser_gun_fire(&kzgn_laser_fire[i]);
}

uint32_t kzgn_find_free_gun_fire()
{
    // Returns KZGN_MAX_GUN_FIRE when the pool is full or missing, so callers must check before
    // indexing.
    for (uint32_t i = 0; kzgn_gun_fire && i < static_cast<uint32_t>(KZGN_MAX_GUN_FIRE); ++i)
        if (!kzgn_gun_fire[i].line)
            return i;
    return KZGN_MAX_GUN_FIRE;
}

/*
==================
kzgn_move_sparks

A spark's colour runs along its strip of the lines texture as it ages.
==================
*/
void kzgn_move_sparks()
{
    for (int i = 0; kzgn_gun_fire && i < KZGN_MAX_GUN_FIRE; ++i) {
        KZGNT_gun_fire &s = kzgn_gun_fire[i];
        if (!s.line)
            continue;
        s.age += 1.0f;
        // Without a weapon row a spark lives 50 frames.
        float life = s.row ? static_cast<float>(s.row->life) : 50.0f;
        // u moves across a quarter of the texture over the spark's life: age 25 of 50 gives 0.125.
        s.line->u = s.age / life * 0.25f;
        // At the end of its life the line is released and the entry freed. The spark is not moved
        // on that frame.
        if (s.age >= life) {
            s.line->in_use = 0;
            s.line = nullptr;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            s.line->start[k] += s.velocity[k];
            s.line->end[k] += s.velocity[k];
        }
    }
}

/*
==================
kzgn_dump_shots

One `shots` line per live spark, shot and beam: its owner and first point.
==================
*/
void kzgn_dump_shots()
{
    // Does nothing unless a dump is active. %.9g prints enough digits for a float to read back
    // exactly.
    if (!host_dump_active())
        return;
    for (int i = 0; kzgn_gun_fire && i < KZGN_MAX_GUN_FIRE; ++i) {
        const KZGNT_gun_fire &s = kzgn_gun_fire[i];
        if (s.line)
            host_dump_line("shots", "spark %d %d %.9g %.9g %.9g %.9g", i,
                           kzgn_ship_index(s.source), s.line->start[0], s.line->start[1],
                           s.line->start[2], s.age);
    }
    // Each shot's first mesh vertex is taken as its position; a kind is skipped entirely when its
    // mesh is absent.
    for (int i = 0; kzgn_rail_fire && kzgn_rail_mesh && i < KZGN_MAX_RAIL_FIRE; ++i) {
        const KZGNT_rail_gun_fire &s = kzgn_rail_fire[i];
        if (!s.weapon_row)
            continue;
        const D3DVERTEX &v = sp_poly_def_vertices(kzgn_rail_mesh)[s.first_vertex];
        host_dump_line("shots", "rail %d %d %.9g %.9g %.9g %.9g", i, kzgn_ship_index(s.owner), v.x,
                       v.y, v.z, s.age);
    }
    for (int i = 0; kzgn_beam_fire && kzgn_beam_mesh && i < KZGN_MAX_BEAM_FIRE; ++i) {
        const KZGNT_beam_gun_fire &s = kzgn_beam_fire[i];
        if (!s.weapon_row)
            continue;
        const D3DVERTEX &v = sp_poly_def_vertices(kzgn_beam_mesh)[s.first_vertex];
        host_dump_line("shots", "plasma %d %d %.9g %.9g %.9g %.9g", i, kzgn_ship_index(s.owner),
                       v.x, v.y, v.z, s.age);
    }
    for (int i = 0; kzgn_laser_fire && kzgn_laser_mesh && i < KZGN_MAX_LASER_FIRE; ++i) {
        const KZGNT_laser_gun_fire &s = kzgn_laser_fire[i];
        if (!s.weapon_row)
            continue;
        const D3DVERTEX &v = sp_poly_def_vertices(kzgn_laser_mesh)[s.first_vertex];
        host_dump_line("shots", "laser %d %d %.9g %.9g %.9g %u", i, kzgn_ship_index(s.owner), v.x,
                       v.y, v.z, s.age);
    }
    // Beams from the kzbm pool and then the missiles are dumped as well, so one call covers every
    // projectile.
    for (int i = 0; kzbm_beams && i < KZBM_MAX_BEAMS; ++i) {
        const KZBMT_beam &b = kzbm_beams[i];
        if (b.poly && b.in_use)
            host_dump_line("shots", "beam %d %d %.9g %.9g %.9g %u", i, kzgn_ship_index(b.owner),
                           b.poly->x, b.poly->y, b.poly->z, b.counter);
    }
    kzms_dump_missiles();
}
