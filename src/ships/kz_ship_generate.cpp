// New ships of a system: the generator, deletion, shields and hull, registrations, owner records
// and missile magazines.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "shipdesign/shipdesign.h"
#include "weapons/weapons.h"

#include <cstring>
#include <initializer_list>

// Creates, removes and sets up ships in a fixed ship table, each tied to a polygon in the render
// table; a record counts as free while its poly pointer is null. kzsh_generate_ship claims a free
// polygon and record, copies a design drawn by type bit, then runs the setup steps in a set order:
// weapons are fitted into the copied design before the magazines read its weapon kinds, and the
// holds are zeroed before kzsh_init_shields stores the shield units in holds[4][0]. Those units
// set both the shield maximum and the recharge per step. kz_delete_ship frees the polygon, the
// berth and turret aims at the ship. kzsh_init_ship_record fills the owner's past and is not
// called by the generator.
uint32_t kzsh_frame_counter = 0;
uint32_t kzsh_far_cursor = 0;
uint32_t kzsh_altitude_cursor = 0;
// Called by kz_delete_ship with the freed ship's index, after its shots, missiles and beams are
// removed and before its berth is released; left null, nothing is called.
void (*kz_ship_deleted_hook)(uint32_t ship) = nullptr;
void (*kz_ship_lock_release_hook)(uint32_t ship) = nullptr;

namespace {

// Combat purposes get four shield units per 10000 hull and a cap of three quarters of the cargo
// capacity in kzsh_init_shields; other purposes get two units and a third of the capacity.
bool kzsh_is_combat_purpose(uint32_t p)
{
    switch (p) {
    case KZ_PURPOSE_PIRACY: case KZ_PURPOSE_PRIVATEER: case KZ_PURPOSE_POLICE:
    case KZ_PURPOSE_A_RAIDER: case KZ_PURPOSE_NAVY: case KZ_PURPOSE_N_RAIDER:
    case KZ_PURPOSE_RN_WSHIP: case KZ_PURPOSE_RN_WS_RD: case KZ_PURPOSE_A_FORCES:
    case KZ_PURPOSE_AF_RAID: case KZ_PURPOSE_AF_WSHIP: case KZ_PURPOSE_AF_WS_RD:
        return true;
    default:
        return false;
    }
}

// Returns null when the table is absent or the index is out of range, so the index-based functions
// below do nothing for a bad index.
KZSHT_ship *kzsh_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// Shield units are kept in the first entry of hold 4.
uint32_t kzsh_shield_units(const KZSHT_ship *s)
{
    return s->holds[4][0];
}

// Draws a type bit that meets the mask. A mask without any of the bits 1-64 would never be met:
// the caller refuses it before drawing.
uint32_t kzsh_draw_type(uint32_t mask)
{
    // Each try picks one of the bits 1 to 64 with equal chance; for a mask of 0x14, two of the
    // seven bits match, so about 3.5 tries are needed on average.
    for (;;) {
        uint32_t t = 1u << (mt_rand() % 7);
        if (t & mask)
            return t;
    }
}

// The polygon is zeroed and then placed at start, or at the origin when start is null; setting
// in_use is what claims the slot for later scans.
void kzsh_reset_poly(RNT_poly *poly, const float *start)
{
    *poly = {};
    if (start) {
        poly->x = start[0];
        poly->y = start[1];
        poly->z = start[2];
    }
    poly->scale = 1.0f;
    poly->kind = 1;
    poly->right[2] = 1.0f;
    poly->up[1] = poly->up[2] = 1.0f;
    poly->forward[2] = 1.0f;
    poly->poly_def_id = 65535;
    poly->colour = 0xDF0000;
    poly->in_use = 1;
    poly->effect = 0;
    poly->render_mode = 0;
    poly->untextured = 0;
    poly->texture_address = 2;
    poly->texture_override = nullptr;
}

// Police, navy or alien-forces owner record values; high for the big hulls.
void kzsh_seed_employment(MIT_employment *e, bool high)
{
    if (high) {
        e->destroyed = mt_rand() % 30 + 10;
        e->salvaged = mt_rand() % 20 + 5;
        e->score = mt_rand() % 60 + 20;
    } else {
        e->destroyed = mt_rand() % 20 + 5;
        e->salvaged = mt_rand() % 10 + 2;
        e->score = mt_rand() % 40 + 5;
    }
    e->failures = 0;
}

// Half of the count, rounded down, is weighted by one draw of 10-29 and the rest by one draw of
// 1000-2999; for a = 5 with draws 15 and 1500 the result is 15*2 + 1500*3 = 4530, and a = 0 gives
// 0.
uint32_t kzsh_tons(uint32_t a)
{
    uint32_t half = a / 2;
    uint32_t small = (mt_rand() % 20 + 10) * half;
    return small + (mt_rand() % 2000 + 1000) * (a - half);
}

} // namespace

/*
==================
kzsh_generate_ship

Nothing is claimed until a placed model, a record and a design are all there, so a failed call
leaves both tables as they were.
==================
*/
int kzsh_generate_ship(const float *start, uint32_t type_mask, int32_t design_index, uint32_t grade,
                       KZSHT_ship *target, uint32_t *out)
{
    LOG_TRACE("Generating Ship %x ", type_mask);
    if (!kz_ships || !rn_polys || !kzsh_ship_db)
        return 1;
    // Takes the lowest free polygon; nothing is marked used until kzsh_reset_poly runs, so a later
    // failure leaves the slot free.
    int poly_index = -1;
    for (int i = 0; i < RN_MAX_POLYS && poly_index < 0; ++i)
        if (!rn_polys[i].in_use)
            poly_index = i;
    if (poly_index < 0) {
        LOG_TRACE("Polygon exhausted");
        return 1;
    }
    // A ship record is free while its poly is null, which kz_delete_ship restores.
    int index = -1;
    for (int i = 0; i < KZ_MAX_SHIPS && index < 0; ++i)
        if (!kz_ships[i].poly)
            index = i;
    if (index < 0) {
        LOG_TRACE("Ships exhausted");
        return 1;
    }
    // A mask whose categories hold no design could never be met: refuse it before any draw.
    uint32_t usable = 0;
    for (int c = 0; c < KZSH_CATEGORIES; ++c)
        if (kzsh_ship_db->count[c] > 0)
            usable |= 1u << c;
    if (type_mask != 0 && (type_mask & usable) == 0) {
        LOG_ERROR("No ship design for type mask %x", type_mask);
        return 1;
    }
    // A zero mask skips the draw and uses the user design with type 0 and design number 0.
    uint32_t type = type_mask ? kzsh_draw_type(type_mask & usable) : 0;
    const SDSHT_ship_design *design = &kzsh_ship_db->user_design;
    uint32_t design_number = 0;
    if (type) {
        int32_t c = kzsh_type_category(type);
        uint32_t n = kzsh_ship_db->count[c];
        // A negative or out-of-range design index falls back to a random design of the category;
        // for example, index 7 with 5 designs picks one of 0-4.
        design_number = design_index < 0 || static_cast<uint32_t>(design_index) >= n
                            ? mt_rand() % n
                            : static_cast<uint32_t>(design_index);
        design = &kzsh_ship_db->designs[c][design_number];
    }
    *out = static_cast<uint32_t>(index);
    RNT_poly *poly = &rn_polys[poly_index];
    kzsh_reset_poly(poly, start);
    KZSHT_ship *s = &kz_ships[index];
    s->design = *design;
    s->design.skin = static_cast<uint32_t>(s->design.skin_choices[mt_rand() % 14]);
    s->radius = s->design.radius;

    s->poly = poly;
    s->own_index = static_cast<uint32_t>(index);
    s->type = type;
    s->design_number = design_number;
    s->last_update = kzsh_frame_counter;
    s->step = 1;
    s->old_speed = s->speed = s->max_speed = s->design.max_velocity;
    s->max_acceleration = s->design.max_acceleration;
    s->acceleration = 0.0f;
    s->weapon_grade = static_cast<uint8_t>(grade);
    // Placeholder values: kzsh_init_shields later replaces hull and shields from the radius and
    // shield units.
    s->shields = s->hull = 1000;
    s->player = 0;
    s->mode_counter = s->mode_duration = 0;
    s->mode = KZ_MODE_MATERIALISING;
    s->attack_manoeuvre = 1;
    s->target_ship = target;
    s->second_target = nullptr;
    s->jump_planet = 0;
    s->fire_counter = 0;
    s->fire_side = 1;
    s->police_light_angle = -1;
    s->range = 0.0f;
    s->far = 1;
    s->attacker_count = 0;
    s->update_count = 0;
    s->missile_interval = mt_rand() % 2000 + 1000;
    s->cash = 10000;
    s->cargo_load = 0;
    s->tractor_state = 0;
    s->altitude = 100000.0f;
    s->contract_links[0] = s->contract_links[1] = -1;
    s->crime = {};
    s->salvager = 0;
    for (int32_t &v : s->vapour)
        v = -1;
    s->nearest_station = s->nearest_ship = -1;
    for (KZSHT_attacker &a : s->attackers)
        a = {-1, 0, 0};
    s->employment[0] = s->employment[1] = {};
    s->tally = {};
    // A record reused from an earlier ship must not keep that ship's berth or squadron leader.
    s->station = s->port = -1;
    s->squadron_leader = -1;

    // Weapons must be fitted into the copied design before the magazines read its slot kinds.
    sdshwp_fit_ship_weapons(&s->design, grade);
    s->gun_aim = 4000.0f;
    kzsh_init_missile_magazines(static_cast<uint32_t>(index), grade);
    // The holds must be zeroed after the magazines and before kzsh_init_shields: moving this below
    // that call would wipe the shield units to zero.
    std::memset(s->holds, 0, sizeof s->holds);
    for (auto &t : s->turret_targets)
        t[0] = t[1] = 65535;

    kzsh_init_shields(static_cast<uint32_t>(index));
    kzsh_create_registration(static_cast<uint32_t>(index));
    kzshdm_det_ship_status(s);
    kzsh_det_undercarriage_height(s);

    static constexpr uint32_t gate_limits[4] = {5, 3, 12, 40};
    for (int g = 0; g < 4; ++g) {
        s->sound_gates[g][0] = 0;
        s->sound_gates[g][1] = gate_limits[g];
    }
    s->engine_sound = s->siren_sound = -1;
    ++kz_ships_generated;
    LOG_TRACE("End of Generating Ship");
    return 0;
}

/*
==================
kz_delete_ship

Frees the record; other ships' references to it are left and read as stale by their users.
==================
*/
void kz_delete_ship(KZSHT_ship *ship)
{
    LOG_TRACE("Deleting Ship");
    if (!ship || !kz_ships)
        return;
    // The index comes from pointer distance, so ship must point into kz_ships.
    uint32_t index = static_cast<uint32_t>(ship - kz_ships);
    kzgn_delete_ship_gun_fire(ship);
    kzms_delete_ship_missiles(ship);
    kzbm_delete_ship_beams(ship);
    if (kz_ship_deleted_hook)
        kz_ship_deleted_hook(index);
    // A berth is given back only when it is really this ship's: the record may hold a stale one.
    if (kzst_stations && ship->station >= 0 && ship->station < KZST_MAX_STATIONS &&
        ship->port >= 0 && ship->port < KZST_PORTS) {
        KZSTT_station *st = &kzst_stations[ship->station];
        // The berth is cleared only if the station is live and the port still names this index; a
        // stale pair leaves both station and port untouched.
        if (st->in_use && st->ports[ship->port].occupant == index) {
            st->ports[ship->port].occupant = 0xFFFFFFFF;
            ship->station = ship->port = -1;
        }
    }
    // Clearing poly is what frees the record for the generator and removes it from
    // kzsh_count_ships_by_purpose.
    if (ship->poly)
        ship->poly->in_use = 0;
    ship->poly = nullptr;
    // Live ships' turret aim pairs of (0, index) are reset to 65535, the same empty value the
    // generator gives them, so a later ship reusing this index is not aimed at.
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        if (!kz_ships[i].poly)
            continue;
        for (auto &t : kz_ships[i].turret_targets)
            if (t[0] == 0 && t[1] == index)
                t[0] = t[1] = 65535;
    }
    LOG_TRACE("Deleted Ship");
}

// trunc(4 pi (r/2)^2), in single precision as the game computes it.
int32_t kzsh_det_hull(const KZSHT_ship *ship)
{
    float half = ship->radius / 2.0f;
    return static_cast<int32_t>(4.0f * 3.1415927f * half * half);
}

// Either output may be null and is then skipped; the maximum is 10000 per shield unit, so 3 units
// give 30000 and no units give 0.
void kzsh_det_hull_shield_max(KZSHT_ship *ship, int32_t *hull, int32_t *max_shields)
{
    if (!ship)
        return;
    if (hull)
        *hull = kzsh_det_hull(ship);
    if (max_shields) {
        uint32_t units = kzsh_shield_units(ship);
        *max_shields = units >= 1 ? static_cast<int32_t>(units * 10000) : 0;
    }
}

// No clamp after the addition: shields may pass the maximum by less than one step's gain.
void kzsh_recharge_shields(KZSHT_ship *s)
{
    if (!s || s->purpose == KZ_PURPOSE_WRECK)
        return;
    if (s->shields < s->max_shields)
        s->shields += static_cast<int32_t>(s->step * kzsh_shield_units(s));
}

void kzsh_recharge_shields_index(uint32_t ship)
{
    kzsh_recharge_shields(kzsh_ship(ship));
}

/*
==================
kzsh_init_shields

Shield units by purpose; the cargo capacity caps them after the floor, so a small hold wins.
==================
*/
void kzsh_init_shields(uint32_t index)
{
    KZSHT_ship *s = kzsh_ship(index);
    if (!s)
        return;
    s->hull = kzsh_det_hull(s);
    uint32_t capacity = s->design.cargo_capacity;
    uint32_t &units = s->holds[4][0];
    if (kzsh_is_combat_purpose(s->purpose)) {
        units = static_cast<uint32_t>(s->hull / 10000) * 4;
        if (units < 3)
            units = 3;
        if (units > capacity * 3 / 4)
            units = capacity * 3 / 4;
        kzsh_det_hull_shield_max(s, &s->hull, &s->max_shields);
        s->shields = s->max_shields;
    } else if (s->purpose == KZ_PURPOSE_FOR_SALE) {
        units = 0;
        kzsh_det_hull_shield_max(s, &s->hull, &s->max_shields);
        s->shields = 0;
    } else {
        units = static_cast<uint32_t>(s->hull / 10000) * 2;
        if (units < 2)
            units = 2;
        if (units > capacity / 3)
            units = capacity / 3;
        kzsh_det_hull_shield_max(s, &s->hull, &s->max_shields);
        s->shields = s->max_shields;
        kzsh_recharge_shields(s);
    }
}

void kzsh_create_registration(uint32_t index)
{
    KZSHT_ship *s = kzsh_ship(index);
    if (!s)
        return;
    // First letter is one of the 12 even-offset letters A, C, ... W; the next two spell the index
    // in base 26, low letter first, so index 27 gives "BB".
    s->registration[0] = static_cast<char>('A' + 2 * (mt_rand() % 12));
    s->registration[1] = static_cast<char>('A' + index % 26);
    s->registration[2] = static_cast<char>('A' + index / 26);
    s->registration[3] = '-';
    s->registration[4] = static_cast<char>('0' + mt_rand() % 10);
    s->registration[5] = static_cast<char>('0' + mt_rand() % 10);
    s->registration[6] = static_cast<char>('0' + mt_rand() % 10);
    // Eight characters are written: three letters, a dash, three digits and the terminator.
    s->registration[7] = '\0';
}

/*
==================
kzsh_init_ship_record

The owner's past by purpose and type: employment records, tally and exploration counts.
==================
*/
void kzsh_init_ship_record(uint32_t index)
{
    KZSHT_ship *s = kzsh_ship(index);
    if (!s)
        return;
    MIT_employment &police = s->employment[0], &navy = s->employment[1];
    police = navy = {};
    s->tally = {};
    s->planets_explored = s->systems_explored = 0;
    uint32_t p = s->purpose, t = s->type;
    switch (p) {
    case KZ_PURPOSE_POLICE: case KZ_PURPOSE_U_POLICE:
        // Police records are high only for type bits 1 and 2.
        kzsh_seed_employment(&police, t == 1 || t == 2);
        break;
    case KZ_PURPOSE_NAVY: case KZ_PURPOSE_U_NAVY: case KZ_PURPOSE_N_RAIDER:
    case KZ_PURPOSE_RN_WSHIP: case KZ_PURPOSE_RN_WS_RD:
        kzsh_seed_employment(&navy, t == 2 || t == 1 || t == 8);
        break;
    case KZ_PURPOSE_A_FORCES: case KZ_PURPOSE_AF_RAID: case KZ_PURPOSE_AF_WSHIP:
    case KZ_PURPOSE_AF_WS_RD:
        kzsh_seed_employment(&navy, t == 16 || t == 1 || t == 64);
        break;
    case KZ_PURPOSE_A_RAIDER:
        break;
    default:
        // Purposes not listed have a one-in-five chance that both records get small values:
        // destroyed 0-9, salvaged 0-9, score 0-39.
        if (mt_rand() % 10 < 2)
            for (MIT_employment *e : {&police, &navy}) {
                e->destroyed = mt_rand() % 10;
                e->salvaged = mt_rand() % 10;
                e->score = mt_rand() % 40;
                e->failures = 0;
            }
        break;
    }
    uint32_t *v = s->tally.values; // ships, tons, pirates, aliens, police, navy; each (destroyed, salvaged)
    v[4] = police.destroyed;
    v[5] = police.salvaged;
    v[6] = navy.destroyed;
    v[7] = navy.salvaged;
    bool lawful = p == KZ_PURPOSE_POLICE || p == KZ_PURPOSE_NAVY || p == KZ_PURPOSE_N_RAIDER ||
                  p == KZ_PURPOSE_RN_WSHIP || p == KZ_PURPOSE_RN_WS_RD;
    bool pirate = p == KZ_PURPOSE_PIRACY || p == KZ_PURPOSE_PRIVATEER;
    bool alien_forces = p == KZ_PURPOSE_A_FORCES || p == KZ_PURPOSE_AF_RAID ||
                        p == KZ_PURPOSE_AF_WSHIP || p == KZ_PURPOSE_AF_WS_RD;
    // Non-lawful owners have a one-in-five chance of small counts in entries 8 and 9; pirates,
    // alien forces and alien raiders then overwrite them with larger ranges.
    if (!lawful && mt_rand() % 10 < 2) {
        v[8] = mt_rand() % 10 + 1;
        v[9] = mt_rand() % 5;
    }
    if (pirate || alien_forces || p == KZ_PURPOSE_A_RAIDER) {
        v[8] = mt_rand() % 20 + 5;
        v[9] = mt_rand() % 5 + 2;
    }
    if (!lawful && mt_rand() % 10 < 2) {
        v[10] = mt_rand() % 10 + 1;
        v[11] = mt_rand() % 5;
    }
    if (pirate || p == KZ_PURPOSE_A_RAIDER) {
        v[10] = mt_rand() % 20 + 5;
        v[11] = mt_rand() % 5 + 2;
    } else if (alien_forces) {
        v[10] = mt_rand() % 20 + 10;
        v[11] = mt_rand() % 5 + 6;
    }
    // Police murders from the crime record are added on top of whatever entry 8 holds.
    v[8] += s->crime.police_murder;
    if (pirate || (lawful && p != KZ_PURPOSE_POLICE)) {
        s->planets_explored = mt_rand() % 20;
        s->systems_explored = mt_rand() % 6;
    }
    // Entry 0 sums the destroyed counts with murders and a draw of 0-9, e.g. 10 + 0 + 20 + 0 + 2 +
    // 3 = 35, and entry 2 turns that into tons; entries 1 and 3 do the same for salvaged counts.
    uint32_t a = v[4] + v[6] + v[8] + v[10] + s->crime.murder + mt_rand() % 10;
    v[0] = a;
    v[2] = kzsh_tons(a);
    uint32_t b = v[5] + v[7] + v[9] + v[11] + mt_rand() % 5;
    v[1] = b;
    v[3] = kzsh_tons(b);
}

/*
==================
kzsh_init_missile_magazines

One magazine per heavy mount in slot order; only the first five mounts get one, as the table holds
five.
==================
*/
void kzsh_init_missile_magazines(uint32_t index, uint32_t level)
{
    KZSHT_ship *s = kzsh_ship(index);
    if (!s)
        return;
    s->magazine_count = 0;
    for (KZSHT_magazine &m : s->magazines) {
        m.capacity = m.loaded = 0;
        m.mount = 0xFFFFFFFF;
        for (uint32_t &r : m.rows)
            r = 0xFFFFFFFF;
    }
    for (int slot = 0; slot < SDSH_WEAPON_SLOTS && s->magazine_count < KZSH_MAGAZINES; ++slot) {
        uint32_t kind = s->design.weapons[slot].kind;
        // Kinds below 20 and the empty kind 65535 have no magazine.
        if (kind < 20 || kind == 65535)
            continue;
        KZSHT_magazine &m = s->magazines[s->magazine_count++];
        m.mount = static_cast<uint32_t>(slot);
        // Kinds 20-24 map to missile classes 0-4 and any higher kind to class 5; capacity is 5 for
        // kind 20, 8 for kind 21 and 10 otherwise.
        m.missile_class = kind >= 25 ? 5 : kind - 20;
        m.capacity = kind == 20 ? 5 : kind == 21 ? 8 : 10;
    }
    for (uint32_t i = 0; i < s->magazine_count; ++i) {
        KZSHT_magazine &m = s->magazines[i];
        // Level 1 loads half the capacity, rounded down (10 gives 5, 5 gives 2); levels 2-5 load
        // it all; any other level loads none.
        m.loaded = level == 1 ? m.capacity / 2 : (level >= 2 && level <= 5) ? m.capacity : 0;
        for (uint32_t k = 0; k < m.loaded; ++k) {
            // Every class has plain rows among 2-19, so the draw ends; a bound keeps a damaged
            // catalogue from holding the frame.
            uint32_t r = 0;
            // Rows 0 and 1 and rows of kind 2 are never picked here; if the bound runs out, the
            // last draw is stored even when it does not match.
            for (int tries = 0; tries < 100000; ++tries) {
                r = mt_rand() % 20;
                const SDWDT_missile &row = sdwd_missiles[r];
                if (r > 1 && static_cast<uint32_t>(row.missile_class) == m.missile_class &&
                    row.kind != 2)
                    break;
            }
            m.rows[k] = r;
        }
    }
    if (s->magazine_count < 2)
        return;
    // With two magazines there is a one-in-two chance of no change; with three or more the last
    // one is always considered.
    if (s->magazine_count == 2 && (mt_rand() & 1) == 0)
        return;
    KZSHT_magazine &last = s->magazines[s->magazine_count - 1];
    int32_t best = -1;
    // Picks the kind-2 row of the highest class not above the last magazine's class, with ties
    // going to the later row; all its loaded rows are then replaced by it, or left as they are
    // when no row qualifies.
    for (int r = 2; r < SDWD_MISSILES; ++r) {
        const SDWDT_missile &row = sdwd_missiles[r];
        if (row.kind != 2 || static_cast<uint32_t>(row.missile_class) > last.missile_class)
            continue;
        if (best < 0 || row.missile_class >= sdwd_missiles[best].missile_class)
            best = r;
    }
    if (best < 0)
        return;
    for (uint32_t k = 0; k < last.loaded; ++k)
        last.rows[k] = static_cast<uint32_t>(best);
}

// counts is indexed by catalogue row; the bounds skip rows 20 and above and loads past ten
// entries, and an invalid index leaves every count at zero.
void kzsh_count_loaded_missiles(uint32_t index, uint32_t counts[20])
{
    for (int i = 0; i < 20; ++i)
        counts[i] = 0;
    KZSHT_ship *s = kzsh_ship(index);
    if (!s)
        return;
    for (uint32_t m = 0; m < s->magazine_count && m < KZSH_MAGAZINES; ++m)
        for (uint32_t k = 0; k < s->magazines[m].loaded && k < 10; ++k)
            if (s->magazines[m].rows[k] < 20)
                ++counts[s->magazines[m].rows[k]];
}

// Only ships with a live polygon marked in use are counted.
uint32_t kzsh_count_ships_by_purpose(uint32_t purpose)
{
    uint32_t n = 0;
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i)
        n += kz_ships[i].poly && kz_ships[i].poly->in_use && kz_ships[i].purpose == purpose;
    return n;
}
