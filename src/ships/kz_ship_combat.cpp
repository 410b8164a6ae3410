// Whom a ship fights and how it flies the fight: the threat in its attacker list, the quarry of
// its purpose, the attack manoeuvres, and fights settled out of sight.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "shipdesign/shipdesign.h"
#include "weapons/weapons.h"

namespace {

// Chooses whom each ship in kz_ships fights and flies that fight one update at a time.
// kzshnv_det_attack_target dispatches on purpose to a chooser, which weighs the main threat from
// kzshcb_det_main_attacker against the nearest quarry a filtered kzcb_search finds, then either
// takes a target through kzcb_take_target or clears the choice. kzshcb_attack then runs the
// manoeuvre named by attack_manoeuvre (1 approach, 3 close pursuit, 4 break away, 5 extend); each
// manoeuvre moves the ship and hands over to the next by distance to the target's surface.
// kzshcb_attack_far and kzshcb_fire_far_turrets settle distant fights through statistical gun hits
// instead of flight. The searches skip crowded quarry by attacker_count, which only
// kzshcb_count_attackers rebuilds from every ship's target.
constexpr uint32_t KZCB_NONE = 0xFFFFFFFFu;
// The distance reported when nothing is found; it is above the 5000000 limit in kzcb_choose, so an
// empty result is never taken.
constexpr float KZCB_FAR = 1000000000.0f;

// Null for a missing table, an index past the table or a slot without a model, so callers treat an
// empty slot exactly like a bad index.
KZSHT_ship *kzcb_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) && kz_ships[index].poly
               ? &kz_ships[index]
               : nullptr;
}

// Only meaningful for a pointer into kz_ships; the result is the slot number.
uint32_t kzcb_index(const KZSHT_ship *s)
{
    return static_cast<uint32_t>(s - kz_ships);
}

// Centre-to-centre distance of the two models; both ships must have a poly.
float kzcb_distance(const KZSHT_ship *a, const KZSHT_ship *b)
{
    MTT_vector d = {b->poly->x - a->poly->x, b->poly->y - a->poly->y, b->poly->z - a->poly->z};
    return mt_det_vector_length(&d);
}

// A lost Cockpit or Bridge, or both engine sides below 30 %, as the damage status keeps it.
bool kzcb_disabled(const KZSHT_ship *s)
{
    return (s->status & KZSH_STATUS_DISABLED) != 0;
}

// Both lift bits must be set; kzshcb_attack ends a fight below 12000 altitude when this is false.
bool kzcb_wings(const KZSHT_ship *s)
{
    return (s->status & KZSH_STATUS_LIFT) && (s->status & KZSH_STATUS_LIFT_INTACT);
}

// Checks that the target pointer lies inside the table and that its slot still has a model, so a
// target whose model was removed counts as lost.
bool kzcb_target_live(const KZSHT_ship *s)
{
    const KZSHT_ship *t = s->target_ship;
    return t && t >= kz_ships && t < kz_ships + KZ_MAX_SHIPS && t->poly;
}

using KZCBT_filter = bool (*)(const KZSHT_ship *quarry);

// The nearest uncrowded ship the filter passes; strictly nearer wins.
void kzcb_search(uint32_t ship, KZCBT_filter filter, uint32_t *found, float *distance)
{
    *found = KZCB_NONE;
    *distance = KZCB_FAR;
    const KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    float best = KZCB_FAR;
    for (uint32_t i = 0; i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        const KZSHT_ship *q = &kz_ships[i];
        // Skips empty slots, the searcher itself, ships the filter rejects and quarry already at
        // its crowding cap. Example: a quarry of radius 100 has cap 5, so with 5 attackers it is
        // passed over.
        if (!q->poly || i == ship || !filter(q) || q->attacker_count >= kzshcb_crowding_cap(q))
            continue;
        float d = kzcb_distance(s, q);
        // Strictly nearer only, so of two ships at the same distance the lower slot wins.
        if (d < best) {
            best = d;
            *found = i;
            *distance = d;
        }
    }
}

// Navy warships when navy is true, alien forces warships otherwise; the raid variants count too.
bool kzcb_warship_of(uint32_t p, bool navy)
{
    return navy ? p == KZ_PURPOSE_RN_WSHIP || p == KZ_PURPOSE_RN_WS_RD
                : p == KZ_PURPOSE_AF_WSHIP || p == KZ_PURPOSE_AF_WS_RD;
}

void kzcb_clear_choice(KZSHT_ship *s)
{
    s->target_ship = nullptr;
    s->attack_manoeuvre = 0;
    // Both entries of the first choice become -1, the value kzcb_take_target overwrites.
    s->choice[0][0] = s->choice[0][1] = -1;
}

// Every fight starts with manoeuvre 1, the approach; choice[0] holds kind 1 and the slot, which
// kzcb_chase later passes to kzshnv_set_nav_target.
void kzcb_take_target(KZSHT_ship *s, uint32_t target)
{
    s->target_choice = 0;
    s->choice[0][0] = 1;
    s->choice[0][1] = static_cast<int32_t>(target);
    s->attack_manoeuvre = 1;
    s->target_ship = &kz_ships[target];
    s->mode = KZ_MODE_ATTACKING;
}

/*
==================
kzcb_choose

The threat wins by the chooser's comparison, strict for pirates and raiders and not for the law
and the aliens; anything 5000000 or more away is no target. True when a target was taken.
==================
*/
bool kzcb_choose(KZSHT_ship *s, uint32_t a, float da, uint32_t h, float dh, bool or_equal,
                 bool lights)
{
    // The threat also wins whenever it is within 10000, however near the quarry is. Example,
    // strict: threat at 12000, quarry at 11000 chooses the quarry; threat at 9000, quarry at 2000
    // chooses the threat. With both absent both distances are KZCB_FAR, the threat side wins and
    // its KZCB_NONE clears the choice.
    bool threat = or_equal ? (da <= dh || da <= 10000.0f) : (da < dh || da < 10000.0f);
    uint32_t choice = threat ? a : h;
    float d = threat ? da : dh;
    // The kzcb_ship check also clears the choice when the chosen slot has lost its model.
    if (choice == KZCB_NONE || d >= 5000000.0f || !kzcb_ship(choice)) {
        kzcb_clear_choice(s);
        return false;
    }
    kzcb_take_target(s, choice);
    if (lights)
        s->police_light_angle = 0;
    return true;
}

// Warships leave fighters out of the choice and turn their turrets on any threat within 10000.
void kzcb_warship_choose(uint32_t ship, void (*search)(uint32_t, uint32_t *, float *),
                         bool clear_second)
{
    KZSHT_ship *s = &kz_ships[ship];
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    search(ship, &h, &dh);
    uint32_t ca = a;
    float cda = da;
    // Ships of radius under 50 are hidden from the main choice only, so the quarry is taken
    // instead. Example: a threat of radius 30 at 3000 against an alien warship at 20000 makes the
    // warship the target.
    if (a != KZCB_NONE && kz_ships[a].design.radius < 50.0f) {
        ca = KZCB_NONE;
        cda = KZCB_FAR;
    }
    bool chosen = kzcb_choose(s, ca, cda, h, dh, true, true);
    // The raid variants keep an earlier second target while a main target is chosen; the plain
    // variants always drop it.
    if (!chosen || clear_second)
        s->second_target = nullptr;
    // Runs after the clearing, so a threat within 10000 becomes the second target even when it is
    // a small ship left out of the main choice.
    if (a != KZCB_NONE && da <= 10000.0f && kzcb_ship(a))
        s->second_target = &kz_ships[a];
}

// Gets distance and heading to t, turns by at most max_rotation through kz_turn_towards, and
// returns in dx and dy the values that call leaves, which the callers test with kz_angle_within.
void kzcb_turn(KZSHT_ship *s, const KZSHT_ship *t, float *distance, int32_t *dx, int32_t *dy)
{
    MTT_vector from = {s->poly->x, s->poly->y, s->poly->z};
    MTT_vector to = {t->poly->x, t->poly->y, t->poly->z};
    uint32_t hx, hy, hz;
    kz_det_direction_to_point(&from, &to, distance, &hx, &hy, &hz);
    *dx = static_cast<int32_t>(hx);
    *dy = static_cast<int32_t>(hy);
    kz_turn_towards(static_cast<int32_t>(s->design.max_rotation), &s->poly->ax, &s->poly->ay, dx,
                    dy);
    kz_reset_orientation(s->poly);
}

// Speed rises by 0.1 per update up to max_speed.
void kzcb_speed_up(KZSHT_ship *s)
{
    s->acceleration = 0.1f;
    s->speed += s->acceleration;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
}

// Speed falls by 0.1 per update and never below 0.
void kzcb_slow_down(KZSHT_ship *s)
{
    s->acceleration = -0.1f;
    s->speed += s->acceleration;
    if (s->speed < 0.0f)
        s->speed = 0.0f;
}

// One update's step of speed along the model's forward vector.
void kzcb_move(KZSHT_ship *s)
{
    s->poly->x += s->speed * s->poly->forward[0];
    s->poly->y += s->speed * s->poly->forward[1];
    s->poly->z += s->speed * s->poly->forward[2];
}

void kzcb_fire(KZSHT_ship *s, int32_t dx, int32_t dy)
{
    // Guns fire only when both returned angles pass kz_angle_within with bound 100.
    if (kz_angle_within(dx, 100) && kz_angle_within(dy, 100))
        kzgn_det_fire_ship_guns(s);
}

void kzcb_approach(KZSHT_ship *s, const KZSHT_ship *t)
{
    float r = t->design.radius, d;
    int32_t dx, dy;
    kzcb_turn(s, t, &d, &dx, &dy);
    // Within bound 30 on both angles the ship also levels with the planet; within 900 it
    // accelerates, otherwise it slows to turn.
    if (kz_angle_within(dx, 30) && kz_angle_within(dy, 30))
        kz_level_with_planet(s);
    kzshmv_check_atmosphere(s);
    if (kz_angle_within(dx, 900) && kz_angle_within(dy, 900))
        kzcb_speed_up(s);
    else
        kzcb_slow_down(s);
    kzcb_move(s);
    kzcb_fire(s, dx, dy);
    // Thresholds grow with the target's radius. Example: radius 100 switches to break away inside
    // 400 and to close pursuit inside 700.
    if (d < r + 300.0f) {
        s->attack_manoeuvre = 4;
        s->mode_counter = 0;
    } else if (d < r + 600.0f) {
        s->attack_manoeuvre = 3;
    }
}

void kzcb_close_pursuit(KZSHT_ship *s, const KZSHT_ship *t)
{
    float r = t->design.radius, d;
    int32_t dx, dy;
    kzcb_turn(s, t, &d, &dx, &dy);
    // From here d is the distance to the target's surface, and the tests below add the radius
    // again. Example: radius 100, centres 700 apart gives d 600, neither above 700 nor below 400,
    // so pursuit goes on.
    d -= r;
    kzshmv_check_atmosphere(s);
    // Matches the target's speed: only speeds up while behind it and slower, only slows while
    // close and faster.
    if (d > r + 400.0f && s->speed < t->speed)
        kzcb_speed_up(s);
    else if (d < r + 400.0f && s->speed > t->speed)
        kzcb_slow_down(s);
    kzcb_move(s);
    kzcb_fire(s, dx, dy);
    // Falls back to approach beyond r + 600 of surface distance and breaks away inside r + 300.
    if (d > r + 600.0f) {
        s->attack_manoeuvre = 1;
    } else if (d < r + 300.0f) {
        s->attack_manoeuvre = 4;
        s->mode_counter = 0;
    }
}

void kzcb_extend(KZSHT_ship *s, const KZSHT_ship *t)
{
    kz_reset_orientation(s->poly);
    kz_level_with_planet(s);
    kzshmv_check_atmosphere(s);
    kzcb_speed_up(s);
    kzcb_move(s);
    ++s->mode_counter;
    // Ends when the surface distance exceeds r + 1000 or the counter passes mode_duration, which
    // break away sets to 100 to 1099; both counters reset for the next extend.
    if (kzcb_distance(s, t) - t->design.radius > t->design.radius + 1000.0f ||
        s->mode_counter > s->mode_duration) {
        s->attack_manoeuvre = 1;
        s->mode_counter = s->mode_duration = 0;
    }
}

void kzcb_chase(KZSHT_ship *s, const KZSHT_ship *t)
{
    const float point[3] = {t->poly->x, t->poly->y, t->poly->z};
    // Leaves the attack to the autopilot, steering for the target's position at this moment.
    s->mode = KZ_MODE_AUTO_PILOT;
    kzshnv_set_nav_target(s, static_cast<uint32_t>(s->choice[0][0]),
                          static_cast<uint32_t>(s->choice[0][1]), point, t->radius);
}

void kzcb_missile_decision(KZSHT_ship *s, const KZSHT_ship *t)
{
    if (s->update_count < s->missile_interval)
        return;
    // The counter is reset before any check, so there is at most one try per missile_interval
    // updates, launched or not.
    s->update_count = 0;
    if (kzcb_disabled(t) || s->magazine_count == 0)
        return;
    // A random magazine among the first magazine_count, capped at KZSH_MAGAZINES; an empty one, a
    // row outside the missile catalogue or a kind 2 missile gives up this try.
    uint32_t count = s->magazine_count < KZSH_MAGAZINES ? s->magazine_count : KZSH_MAGAZINES;
    uint32_t m = mt_rand() % count;
    const KZSHT_magazine &g = s->magazines[m];
    if (g.loaded == 0 || g.rows[0] >= static_cast<uint32_t>(SDWD_MISSILES) ||
        sdwd_missiles[g.rows[0]].kind == 2)
        return;
    kzms_launch_missile(kzcb_index(s), m);
}

// The distance only decided that the fight is remote; the statistical hit does not use it.
void kzcb_remote_fire(KZSHT_ship *s, KZSHT_ship *t, float, bool turrets)
{
    for (uint32_t k = 0; k < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++k) {
        const SDSHT_weapon_pos &w = s->design.weapons[k];
        // Row 65535 marks an empty weapon slot.
        if (w.row == 65535)
            continue;
        // Turret kinds are 10 to 18; the other pass takes kinds up to 8 and 20 to 25, so kind 9,
        // 19 and above 25 never fire here.
        bool fits = turrets ? (w.kind >= 10 && w.kind <= 18)
                            : (w.kind <= 8 || (w.kind >= 20 && w.kind <= 25));
        if (fits)
            kzgn_det_remote_gun_hit(s, t, &w);
    }
}

} // namespace

/* ---- groups and mode sets ---- */

bool kzshcb_is_law(uint32_t p)
{
    return p == 7 || p == 11 || p == 14 || p == 17 || p == 18;
}

bool kzshcb_is_law_attacker(uint32_t p)
{
    // Law ships ignore hits from these purposes when picking their main attacker.
    return kzshcb_is_law(p) || p == 8 || p == 13;
}

bool kzshcb_is_alien(uint32_t p)
{
    return p == 10 || p == 12 || p == 15 || p == 19 || p == 20;
}

bool kzshcb_is_combat(uint32_t p)
{
    return p == 5 || p == 16 || kzshcb_is_law(p) || kzshcb_is_alien(p);
}

bool kzshcb_is_trader(uint32_t p)
{
    return p >= 1 && p <= 3;
}

bool kzshcb_is_human(uint32_t p)
{
    return p == 5 || p == 16 || kzshcb_is_law_attacker(p) || p == 0;
}

bool kzshcb_out_of_reach(uint32_t m)
{
    // Ships in these modes are dropped from attacker lists and end any fight aimed at them.
    return (m >= 33 && m <= 39) || (m >= 48 && m <= 55) || m == 80 || m == 81;
}

// An autopilot leg and a patrol are not exposed: a ship is quarry only while it fights, avoids,
// starts to dock or land, or is the player's in manual flight.
bool kzshcb_exposed(uint32_t m)
{
    return m == 0 || m == 14 || m == 15 || m == 17 || m == 18 || m == 32 || m == 58;
}

bool kzshcb_grounded(uint32_t m)
{
    return m == 35 || m == 36 || m == 37 || m == 54 || m == 55 || (m >= 64 && m <= 67);
}

bool kzshcb_salvaging(uint32_t m)
{
    return m >= KZ_MODE_SALVAGE_MODE1 && m <= KZ_MODE_SALVAGE_MODE9;
}

uint32_t kzshcb_crowding_cap(const KZSHT_ship *s)
{
    // Radius over 25, held between 5 and 15. Example: radius 300 gives 12, radius 50 gives 5,
    // radius 1000 gives 15.
    int32_t cap = static_cast<int32_t>(s->design.radius / 25.0f);
    return static_cast<uint32_t>(cap < 5 ? 5 : cap > 15 ? 15 : cap);
}

/* ---- the threat and the searches ---- */

/*
==================
kzshcb_det_main_attacker

The nearest and the most damaging of the attackers that count; the nearest wins when it is the
same ship, or close while the most damaging is far.
==================
*/
void kzshcb_det_main_attacker(uint32_t ship, uint32_t *attacker, float *distance)
{
    *attacker = KZCB_NONE;
    *distance = KZCB_FAR;
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    // Old hits are expired first, so the counts read below are current.
    kzshdm_expire_hits(ship);
    uint32_t nearest = KZCB_NONE, worst = KZCB_NONE, worst_sum = 0;
    float nearest_d = KZCB_FAR, worst_d = KZCB_FAR;
    for (const KZSHT_attacker &e : s->attackers) {
        // A negative ship is an unused entry; a count of 200 or less does not make an attacker.
        if (e.ship < 0 || e.count <= 200)
            continue;
        const KZSHT_ship *a = kzcb_ship(static_cast<uint32_t>(e.ship));
        // Law ships skip law attackers, aliens skip aliens, and any attacker out of reach is
        // skipped.
        if (!a || (kzshcb_is_law(s->purpose) && kzshcb_is_law_attacker(a->purpose)) ||
            kzshcb_out_of_reach(a->mode) ||
            (kzshcb_is_alien(s->purpose) && kzshcb_is_alien(a->purpose)))
            continue;
        float d = kzcb_distance(s, a);
        if (d < nearest_d) {
            nearest_d = d;
            nearest = static_cast<uint32_t>(e.ship);
        }
        // The first counted entry seeds the worst; later ones replace it only with a strictly
        // higher count.
        if (worst == KZCB_NONE || e.count > worst_sum) {
            worst_sum = e.count;
            worst = static_cast<uint32_t>(e.ship);
            worst_d = d;
        }
    }
    // Example: nearest at 3000, worst at 15000 chooses the nearest; nearest at 6000, worst at
    // 15000 chooses the worst.
    if (nearest == worst || worst == KZCB_NONE || (nearest_d < 5000.0f && worst_d > 10000.0f)) {
        *attacker = nearest;
        *distance = nearest == KZCB_NONE ? KZCB_FAR : nearest_d;
    } else {
        *attacker = worst;
        *distance = worst_d;
    }
}

void kzshcb_find_criminal(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        uint32_t p = q->purpose;
        // Unlike the other filters this has no exposed-mode test, so criminals on an autopilot leg
        // or patrol are still found.
        return (p == KZ_PURPOSE_PIRACY || p == KZ_PURPOSE_PRIVATEER || kzshcb_is_alien(p) ||
                q->crime.status >= 4) &&
               !kzshcb_out_of_reach(q->mode);
    }, found, distance);
}

void kzshcb_find_alien(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return kzshcb_is_alien(q->purpose) && kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_trader(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return (kzshcb_is_trader(q->purpose) || q->purpose == KZ_PURPOSE_USER) &&
               kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_privateer_prey(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        uint32_t p = q->purpose;
        return (kzshcb_is_trader(p) || p == KZ_PURPOSE_A_FORCES || p == KZ_PURPOSE_AF_RAID) &&
               kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_human(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return (kzshcb_is_trader(q->purpose) || kzshcb_is_human(q->purpose)) &&
               kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_raid_prey(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return (kzshcb_is_trader(q->purpose) || kzshcb_is_alien(q->purpose)) &&
               kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_alien_warship(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return kzcb_warship_of(q->purpose, false) && kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_alien_warship_raid_prey(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        uint32_t p = q->purpose;
        // A docked ship is also prey for raiders, unlike for the plain warship search.
        return (kzcb_warship_of(p, false) || kzshcb_is_trader(p) || p == KZ_PURPOSE_FOR_SALE) &&
               (kzshcb_exposed(q->mode) || q->mode == KZ_MODE_STATION_DOCKED);
    }, found, distance);
}

void kzshcb_find_navy_warship(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return kzcb_warship_of(q->purpose, true) && kzshcb_exposed(q->mode);
    }, found, distance);
}

void kzshcb_find_navy_warship_raid_prey(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        uint32_t p = q->purpose;
        return (kzcb_warship_of(p, true) || kzshcb_is_trader(p) || p == KZ_PURPOSE_FOR_SALE) &&
               (kzshcb_exposed(q->mode) || q->mode == KZ_MODE_STATION_DOCKED);
    }, found, distance);
}

void kzshcb_find_alien_prey(uint32_t ship, uint32_t *found, float *distance)
{
    kzcb_search(ship, [](const KZSHT_ship *q) {
        return kzshcb_is_human(q->purpose) && kzshcb_exposed(q->mode);
    }, found, distance);
}

/* ---- choosers ---- */

void kzshpr_det_attack_target(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    kzshdm_expire_hits(ship);
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    if (s->purpose == KZ_PURPOSE_PRIVATEER)
        kzshcb_find_privateer_prey(ship, &h, &dh);
    else
        kzshcb_find_trader(ship, &h, &dh);
    kzcb_choose(s, a, da, h, dh, false, false);
}

void kzshpl_det_attack_target(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    kzshcb_find_criminal(ship, &h, &dh);
    kzcb_choose(s, a, da, h, dh, true, true);
}

void kzshal_det_attack_target(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    kzshdm_expire_hits(ship);
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    kzshcb_find_human(ship, &h, &dh);
    kzcb_choose(s, a, da, h, dh, false, false);
}

/*
==================
kzshrn_det_attack_target

The navy also takes a criminal close by when neither a threat nor an alien is chosen, unless the
system is overrun by alien raiders.
==================
*/
void kzshrn_det_attack_target(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    bool raid = s->purpose == KZ_PURPOSE_N_RAIDER;
    if (raid)
        kzshcb_find_raid_prey(ship, &h, &dh);
    else
        kzshcb_find_alien(ship, &h, &dh);
    // A raider never falls back to criminals, even when nothing was chosen.
    if (kzcb_choose(s, a, da, h, dh, true, true) || raid)
        return;
    uint32_t c;
    float dc;
    kzshcb_find_criminal(ship, &c, &dc);
    // The criminal is taken without weighing it against a threat, provided it is within 10000 and
    // kzshmv_live_counts[6] is below 8.
    if (c != KZCB_NONE && dc <= 10000.0f && kzshmv_live_counts[6] < 8) {
        kzcb_take_target(s, c);
        s->police_light_angle = 0;
    }
}

void kzshan_det_attack_target(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    uint32_t a, h;
    float da, dh;
    kzshcb_det_main_attacker(ship, &a, &da);
    if (s->purpose == KZ_PURPOSE_AF_RAID)
        kzshcb_find_human(ship, &h, &dh);
    else
        kzshcb_find_alien_prey(ship, &h, &dh);
    kzcb_choose(s, a, da, h, dh, true, true);
}

void kzshrn_det_warship_target(uint32_t ship)
{
    if (kzcb_ship(ship))
        kzcb_warship_choose(ship, kzshcb_find_alien_warship, true);
}

void kzshrn_det_warship_raid_target(uint32_t ship)
{
    if (kzcb_ship(ship))
        kzcb_warship_choose(ship, kzshcb_find_alien_warship_raid_prey, false);
}

void kzshan_det_warship_target(uint32_t ship)
{
    if (kzcb_ship(ship))
        kzcb_warship_choose(ship, kzshcb_find_navy_warship, true);
}

void kzshan_det_warship_raid_target(uint32_t ship)
{
    if (kzcb_ship(ship))
        kzcb_warship_choose(ship, kzshcb_find_navy_warship_raid_prey, false);
}

void kzshnv_det_attack_target(uint32_t ship)
{
    const KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    // Purposes not listed keep their current target untouched.
    switch (s->purpose) {
    case 5: case 16: kzshpr_det_attack_target(ship); break;
    case 7: case 8: kzshpl_det_attack_target(ship); break;
    case 10: kzshal_det_attack_target(ship); break;
    case 11: case 13: case 14: kzshrn_det_attack_target(ship); break;
    case 12: case 15: kzshan_det_attack_target(ship); break;
    case 17: kzshrn_det_warship_target(ship); break;
    case 18: kzshrn_det_warship_raid_target(ship); break;
    case 19: kzshan_det_warship_target(ship); break;
    case 20: kzshan_det_warship_raid_target(ship); break;
    default: break;
    }
}

/*
==================
kzshtr_det_defence

A trader answers its worst attacker; a large freighter keeps its course and answers with its
turrets only.
==================
*/
void kzshtr_det_defence(uint32_t ship)
{
    KZSHT_ship *s = kzcb_ship(ship);
    if (!s)
        return;
    kzshdm_expire_hits(ship);
    // A grounded trader drops its target and does not look for attackers.
    if (kzshcb_grounded(s->mode)) {
        s->target_ship = nullptr;
        return;
    }
    if (s->mode == KZ_MODE_DEFENDING) {
        // The defence goes on while its target still has any entry in the attacker list, whatever
        // that entry's count.
        if (kzcb_target_live(s)) {
            int32_t t = static_cast<int32_t>(kzcb_index(s->target_ship));
            for (const KZSHT_attacker &e : s->attackers)
                if (e.ship == t)
                    return;
        }
        s->mode = KZ_MODE_ENDED;
        s->attack_manoeuvre = 0;
        s->target_ship = s->second_target = nullptr;
    }
    uint32_t a;
    float da;
    kzshcb_det_main_attacker(ship, &a, &da);
    if (a == KZCB_NONE) {
        s->target_ship = nullptr;
        return;
    }
    s->target_ship = s->second_target = &kz_ships[a];
    // A large freighter by its hull: a design of the system's large freighters, whatever type bit
    // the ship was given.
    if (kzsh_det_design_categories(s) & KZ_TYPE_LARGE_FREIGHTER) {
        // The mode is left as it was, and kzshcb_attack has no case for manoeuvre 6, so the
        // freighter only gets the checks after the manoeuvres.
        s->attack_manoeuvre = 6;
        return;
    }
    s->mode = KZ_MODE_DEFENDING;
    s->attack_manoeuvre = 1;
    s->design.gear[0].extension = s->design.gear[1].extension = 0;
    s->mode_counter = 0;
}

uint32_t kzshcb_damage_percent(const KZSHT_ship *s)
{
    if (s->damage_sums[1] == 0)
        return 0;
    // Product taken in 64 bits so large sums cannot wrap. Example: 450 of 1000 gives 45; a total
    // of 0 gives 0.
    return static_cast<uint32_t>(static_cast<uint64_t>(s->damage_sums[0]) * 100u / s->damage_sums[1]);
}

void kzshcb_count_attackers()
{
    if (!kz_ships)
        return;
    // All counts are cleared before any is added, so each call rebuilds them from scratch.
    for (int i = 0; i < KZ_MAX_SHIPS; ++i)
        kz_ships[i].attacker_count = 0;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        // Ships in modes 32 to 120 and disabled ships add nothing; the target is only
        // range-checked, not tested for a model.
        if (!s.poly || !s.target_ship || !(s.mode < 32 || s.mode > 120) || kzcb_disabled(&s))
            continue;
        if (s.target_ship >= kz_ships && s.target_ship < kz_ships + KZ_MAX_SHIPS)
            ++s.target_ship->attacker_count;
    }
}

/* ---- fighting ---- */

/*
==================
kzshcb_break_away

Turns 45 degrees past the target for as many updates as the turn rate needs to get there, then
flies straight on; a rate above 450 never turns.
==================
*/
void kzshcb_break_away(KZSHT_ship *s)
{
    // The target must be set and have a model; kzshcb_attack checks this before calling.
    const KZSHT_ship *t = s->target_ship;
    MTT_vector from = {s->poly->x, s->poly->y, s->poly->z};
    MTT_vector to = {t->poly->x, t->poly->y, t->poly->z};
    float d;
    uint32_t hx, hy, hz;
    kz_det_direction_to_point(&from, &to, &d, &hx, &hy, &hz);
    // A rate of 0 is read as 1 to keep the division valid. Example: rate 90 turns for 450 / 90 = 5
    // updates.
    uint32_t rate = s->design.max_rotation > 0 ? s->design.max_rotation : 1;
    if (s->mode_counter < 450 / rate) {
        // The heading plus 450, wrapped into 0 to 3599.
        int32_t ax = static_cast<int32_t>((hx + 450) % 3600), ay = static_cast<int32_t>((hy + 450) % 3600);
        kz_turn_towards(static_cast<int32_t>(rate), &s->poly->ax, &s->poly->ay, &ax, &ay);
        ++s->mode_counter;
    } else {
        // Pinned at 450, which is at least 450 / rate for any rate, so the turn stays finished.
        s->mode_counter = 450;
    }
    kz_reset_orientation(s->poly);
    kzshmv_check_atmosphere(s);
    kzcb_speed_up(s);
    kzcb_move(s);
    float r = t->design.radius;
    // Uses the distance measured before this update's move. Beyond r + 300 of surface distance the
    // ship extends for 100 to 1099 updates.
    if (d - r > r + 300.0f) {
        s->attack_manoeuvre = 5;
        s->mode_counter = 0;
        s->mode_duration = mt_rand() % 1000 + 100;
    }
}

void kzshcb_attack(KZSHT_ship *s)
{
    if (!s || !s->poly)
        return;
    uint32_t index = kzcb_index(s);
    // Above 29 percent damage an attacker turns on its main attacker if it is within 4000 and
    // defends itself.
    if (s->mode == KZ_MODE_ATTACKING && kzshcb_damage_percent(s) > 29) {
        uint32_t a;
        float da;
        kzshcb_det_main_attacker(index, &a, &da);
        if (a != KZCB_NONE && da <= 4000.0f) {
            kzcb_take_target(s, a);
            s->mode = KZ_MODE_DEFENDING;
        }
    }
    // Below 12000 altitude a ship without working lift ends the fight but still moves one step.
    bool grounded_wingless = s->altitude < 12000.0f && !kzcb_wings(s);
    if (!kzcb_target_live(s) || grounded_wingless) {
        s->mode = KZ_MODE_ENDED;
        s->attack_manoeuvre = 0;
        s->target_ship = nullptr;
        kzcb_move(s);
        return;
    }
    KZSHT_ship *t = s->target_ship;
    switch (s->attack_manoeuvre) {
    case 1: kzcb_approach(s, t); break;
    case 3: kzcb_close_pursuit(s, t); break;
    case 4: kzshcb_break_away(s); break;
    case 5: kzcb_extend(s, t); break;
    default: break;
    }
    // A manoeuvre's low-altitude check may have made a wreck of the ship: a wreck avoids, chases
    // and launches nothing.
    if (!s->poly || !t->poly || s->purpose == KZ_PURPOSE_WRECK)
        return;
    int32_t ns = s->nearest_ship;
    // Checked in order: a station within 1.3 radii, then a ship other than the target and slot 0
    // within 3 radii and 1000, then a target out of reach, then a target beyond 50000 for combat
    // ships not salvaging.
    if (s->nearest_station >= 0 && s->nearest_station_radii < 1.3f) {
        s->mode = KZ_MODE_AVOID_STATION;
    } else if (ns >= 0 && &kz_ships[ns] != t && ns != 0 && ns < KZ_MAX_SHIPS &&
               s->nearest_ship_radii < 3.0f && s->nearest_ship_distance < 1000.0f) {
        s->mode = KZ_MODE_AVOID_SHIP;
    } else if (kzshcb_out_of_reach(t->mode)) {
        s->mode = KZ_MODE_ENDED;
    } else if (kzcb_distance(s, t) > 50000.0f && kzshcb_is_combat(s->purpose) &&
               !kzshcb_salvaging(s->mode)) {
        kzcb_chase(s, t);
    }
    // The missile decision runs even when a mode was just changed above.
    kzcb_missile_decision(s, t);
}

void kzshcb_attack_far(KZSHT_ship *s)
{
    if (!s || !s->poly)
        return;
    if (!kzcb_target_live(s)) {
        s->mode = KZ_MODE_ENDED;
        s->attack_manoeuvre = 0;
        s->target_ship = nullptr;
        return;
    }
    KZSHT_ship *t = s->target_ship;
    if (kzshcb_out_of_reach(t->mode)) {
        s->mode = KZ_MODE_ENDED;
        return;
    }
    float d = kzcb_distance(s, t);
    // Within 50000, or for ships that may not chase, the fight is settled by statistical hits.
    if (d <= 50000.0f || !kzshcb_is_combat(s->purpose) || kzshcb_salvaging(s->mode))
        kzcb_remote_fire(s, t, d, false);
    else
        kzcb_chase(s, t);
}

void kzshcb_fire_far_turrets(KZSHT_ship *s)
{
    if (!s || !s->poly || !kzcb_target_live(s))
        return;
    uint8_t m = s->mode;
    // Turrets fire only in these modes, and only within 50000.
    if (m != KZ_MODE_ATTACKING && m != KZ_MODE_DEFENDING && m != KZ_MODE_STATION_FRC_DOCK &&
        m != KZ_MODE_CITY_LANDING_OOR && m != KZ_MODE_PATROL_MODE_OOR)
        return;
    float d = kzcb_distance(s, s->target_ship);
    if (d <= 50000.0f)
        kzcb_remote_fire(s, s->target_ship, d, true);
}
