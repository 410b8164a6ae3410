// The player's squadron: police or navy ships that fly in formation beside their leader, follow it
// into docking and landing, fight when attacked and leave when the leader is lost.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

namespace {

constexpr uint8_t KZSQ_MODE1 = 144, KZSQ_MODE2 = 145, KZSQ_MODE3 = 146, KZSQ_MODE4 = 147;
constexpr uint8_t KZSQ_DOCK_P3 = 35, KZSQ_LANDED_CITY = 55, KZSQ_CITY_LANDING_INIT = 58,
                  KZSQ_CITY_LANDING_P4 = 62;

// Returns null when the ship table is missing or the index is out of range, so each public entry
// point below can return early on a bad index instead of reading past the table.
KZSHT_ship *kzsq_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

/*
==================
kzsq_leader

A leader index that names no record (a damaged saved game) counts as a lost leader, with one
warning.
==================
*/
KZSHT_ship *kzsq_leader(KZSHT_ship *s)
{
    // A negative leader index means the ship simply has no leader and returns null without
    // logging.
    int32_t l = s->squadron_leader;
    if (l < 0)
        return nullptr;
    if (l >= KZ_MAX_SHIPS) {
        LOG_WARNING("Squadron ship %d has leader %d, which is no ship", static_cast<int>(s - kz_ships),
                    static_cast<int>(l));
        // Clearing the index sends every later call down the quiet negative branch above.
        s->squadron_leader = -1;
        return nullptr;
    }
    return &kz_ships[l];
}

// A ship already on its way out keeps its wormhole's count, or the wormhole would never end.
void kzsq_leave(uint32_t index)
{
    // The ship heads for a wormhole, and every list entry for it is marked as leaving.
    KZSHT_ship *s = &kz_ships[index];
    if (s->mode != KZ_MODE_WORMHOLE_ENTER) {
        s->mode = KZ_MODE_WORMHOLE_ENTER;
        s->mode_counter = 0;
    }
    kzshsql_remove_squadron_ship(index);
}

// Advances the model by one step of the current speed along its forward vector: speed 0.4 with
// forward (0,0,1) adds 0.4 to z.
void kzsq_move(KZSHT_ship *s)
{
    s->poly->x += s->speed * s->poly->forward[0];
    s->poly->y += s->speed * s->poly->forward[1];
    s->poly->z += s->speed * s->poly->forward[2];
}

// Straight-line distance between the two models; both ships must have a model.
float kzsq_range(const KZSHT_ship *a, const KZSHT_ship *b)
{
    MTT_vector d = {a->poly->x - b->poly->x, a->poly->y - b->poly->y, a->poly->z - b->poly->z};
    return mt_det_vector_length(&d);
}

// Relies on the docking modes being numbered contiguously from STATION_DOCK_INIT through
// STATION_DOCKED.
bool kzsq_docking(uint8_t m)
{
    return m >= KZ_MODE_STATION_DOCK_INIT && m <= KZ_MODE_STATION_DOCKED;
}

// Distance to the formation point and the two remaining turn differences.
void kzsq_steer(uint32_t index, KZSHT_ship *leader, float *distance, int32_t *dx, int32_t *dy)
{
    // The turn towards the formation point is limited by the design's max_rotation;
    // kz_turn_towards rewrites tx and ty, and those rewritten values are what the caller receives.
    KZSHT_ship *s = &kz_ships[index];
    float point[3];
    kzshsql_formation_point(s, point);
    MTT_vector from = {s->poly->x, s->poly->y, s->poly->z}, to = {point[0], point[1], point[2]};
    uint32_t ax, ay, az;
    kz_det_direction_to_point(&from, &to, distance, &ax, &ay, &az);
    int32_t tx = static_cast<int32_t>(ax), ty = static_cast<int32_t>(ay);
    int32_t rate = static_cast<int32_t>(s->design.max_rotation);
    kz_turn_towards(rate, &s->poly->ax, &s->poly->ay, &tx, &ty);
    kz_reset_orientation(s->poly);
    *dx = tx;
    *dy = ty;
    // Still turning: "at least 30 and below 3571" either way round.
    if (!kz_angle_within(tx, 30) || !kz_angle_within(ty, 30)) {
        kzshmv_check_atmosphere(s);
        return;
    }
    // Low over a live surface (altitude 7000 or less) the ship levels with the planet instead of
    // copying the leader's roll.
    if (fr_active && s->altitude <= 7000.0f) {
        kz_level_with_planet(s);
        kzshmv_check_atmosphere(s);
        return;
    }
    // The leader's up vector, rotated by its angles, becomes the ship's up, so the ship banks with
    // the leader.
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&up, leader->poly->ax, leader->poly->ay, leader->poly->az);
    kz_align_ship_up(index, &up, false);
    kzshmv_check_atmosphere(s);
}

void kzsq_far_checks(uint32_t index, KZSHT_ship *leader, float distance)
{
    KZSHT_ship *s = &kz_ships[index];
    // Beyond 30000, or beyond 10000 while the leader is on autopilot, the ship switches to the
    // autopilot rejoin. kzshsql_follow_leader_mode runs afterwards, so a leader within 1500 that
    // docks or lands overrides this choice.
    if (distance > 30000.0f || (leader->mode == KZ_MODE_AUTO_PILOT && distance > 10000.0f))
        s->mode = KZSQ_MODE3;
    kzshsql_follow_leader_mode(index);
}

void kzsq_close_formation(uint32_t index, KZSHT_ship *leader)
{
    KZSHT_ship *s = &kz_ships[index];
    float distance;
    int32_t dx, dy;
    kzsq_steer(index, leader, &distance, &dx, &dy);
    auto facing = [](int32_t d) {
        // Folds any difference into 0..3599 so that negatives count as well: -100 becomes 3500,
        // which lies in the forward band at 2701 and above.
        int32_t w = ((d % 3600) + 3600) % 3600;
        return w < 900 || w >= 2701;
    };
    auto facing_y = [](int32_t d) {
        int32_t w = ((d % 3600) + 3600) % 3600;
        return w < 900 || w > 2700;
    };
    // Speeds up by 0.4 per call, capped at max_speed, while both differences lie within a quarter
    // of 3600 of straight ahead; otherwise it brakes by 0.4 per call down to zero.
    if (facing(dx) && facing_y(dy)) {
        s->acceleration = 0.4f;
        s->speed += 0.4f;
        if (s->speed > s->max_speed)
            s->speed = s->max_speed;
    } else {
        s->acceleration = -0.4f;
        s->speed -= 0.4f;
        if (s->speed < 0.0f)
            s->speed = 0.0f;
    }
    kzsq_move(s);
    // Within 100 of the point the ship moves to holding; kzsq_hold_formation switches back above
    // 100.
    if (distance < 100.0f)
        s->mode = KZSQ_MODE2;
    kzsq_far_checks(index, leader, distance);
}

void kzsq_hold_formation(uint32_t index, KZSHT_ship *leader)
{
    KZSHT_ship *s = &kz_ships[index];
    float distance;
    int32_t dx, dy;
    kzsq_steer(index, leader, &distance, &dx, &dy);
    // A leader at or above the ship's top speed in either direction is chased at full
    // acceleration. Otherwise the ship copies the leader's signed speed, so a leader at -3 with
    // max_speed 10 gives the ship a speed of -3.
    float ls = leader->speed < 0.0f ? -leader->speed : leader->speed;
    if (ls >= s->max_speed) {
        s->acceleration = 0.4f;
        s->speed += 0.4f;
        if (s->speed > s->max_speed)
            s->speed = s->max_speed;
    } else {
        s->acceleration = 0.0f;
        s->speed = leader->speed;
    }
    kzsq_move(s);
    if (distance > 100.0f)
        s->mode = KZSQ_MODE1;
    kzsq_far_checks(index, leader, distance);
}

void kzsq_rejoin(uint32_t index, KZSHT_ship *leader)
{
    KZSHT_ship *s = &kz_ships[index];
    const float point[3] = {leader->poly->x, leader->poly->y, leader->poly->z};
    // The target is reset to the leader's current position on every call, so the autopilot tracks
    // a moving leader.
    kzshnv_set_nav_target(s, KZNV_KIND_SHIP, static_cast<uint32_t>(leader - kz_ships), point,
                          leader->radius);
    kzshnv_move_auto_pilot(s);
    // The ship drops back to close formation once the autopilot reports step 3 at a speed below
    // max_speed + 2, with its mode counter cleared.
    if (s->autopilot_step == 3 && s->speed < s->max_speed + 2.0f) {
        s->mode_counter = 0;
        s->mode = KZSQ_MODE1;
    }
}

/*
==================
kzsq_current_planet_centre

A hovering ship lines up with the current planet whether or not its close-up surface is built:
the planet's model position, else its record's; with no planet table the live surface's model
stands in. False when there is no planet to line up with.
==================
*/
bool kzsq_current_planet_centre(MTT_vector *centre)
{
    const uint32_t p = sl_system_state.current_planet;
    // The index must lie below both the system's planet count and the table size.
    if (sl_planets && p < sl_system_state.planet_count && p < static_cast<uint32_t>(PL_MAX_PLANETS)) {
        const PLT_planet &planet = sl_planets[p];
        *centre = planet.poly ? MTT_vector{planet.poly->x, planet.poly->y, planet.poly->z}
                              : MTT_vector{planet.x, planet.y, planet.z};
        return true;
    }
    if (fr_active) {
        *centre = {fr_active->x, fr_active->y, fr_active->z};
        return true;
    }
    return false;
}

void kzsq_land(uint32_t index)
{
    KZSHT_ship *s = &kz_ships[index];
    // The counter climbs by 50 per call and is clamped at 900, so a ship starting at 0 reaches 900
    // on its 18th call. From then on its speed is set to 0.7 of max_speed every call and this
    // function no longer moves it.
    s->mode_counter = s->mode_counter > 900 ? 900 : s->mode_counter + 50;
    if (s->mode_counter >= 900) {
        s->speed = 0.7f * s->max_speed;
        s->acceleration = -0.4f;
    } else {
        // Before the counter reaches 900 the ship brakes by 0.1 per call and keeps drifting
        // forward.
        if (s->speed > 0.0f) {
            s->acceleration = -0.1f;
            s->speed -= 0.1f;
            if (s->speed < 0.0f)
                s->speed = 0.0f;
        }
        kzsq_move(s);
    }
    MTT_vector centre;
    // The normalised direction from the ship to the planet centre is passed as the ship's up
    // vector; a zero length skips the division.
    if (kzsq_current_planet_centre(&centre)) {
        MTT_vector d = {centre.x - s->poly->x, centre.y - s->poly->y, centre.z - s->poly->z};
        float length = mt_det_vector_length(&d);
        if (length > 0.0f)
            mt_div_vector(&d, length);
        kz_align_ship_up(index, &d, false);
    }
    // Below an altitude of 2600 the ship climbs away instead of continuing the landing.
    if (s->altitude < 2600.0f) {
        s->mode = KZ_MODE_GAINING_ALTITUDE;
        s->acceleration = 0.1f;
        return;
    }
    // A ship whose lift and lift-intact status bits are both set stays with its leader. Once the
    // leader is no longer landing within range, the follow call returns -1 and the ship goes back
    // to close formation.
    bool wings = (s->status & KZSH_STATUS_LIFT) && (s->status & KZSH_STATUS_LIFT_INTACT);
    if (wings) {
        if (kzshsql_follow_leader_mode(index) == -1) {
            s->mode = KZSQ_MODE1;
            s->acceleration = 0.1f;
        }
        return;
    }
    // Without lift the ship becomes a wreck: its choices are cleared, its mode is 96, 97 or 98
    // from mt_rand() % 3, and its duration falls between 1000 and 1999.
    s->purpose = KZ_PURPOSE_WRECK;
    s->choice[0][0] = s->choice[0][1] = s->choice[1][0] = s->choice[1][1] = -1;
    s->mode = static_cast<uint8_t>(96 + mt_rand() % 3);
    s->mode_counter = 0;
    s->mode_duration = mt_rand() % 1000 + 1000;
    s->acceleration = 0.1f;
}

void kzsq_refit(uint32_t index)
{
    // Called on every path by which a squadron ship leaves a dock.
    kzshdm_repair_ship(&kz_ships[index]);
    kzsh_init_missile_magazines(index, 3);
}

} // namespace

void kzshsql_formation_point(const KZSHT_ship *s, float *point)
{
    // The leader index is range-checked here directly rather than through kzsq_leader, so a bad
    // index is neither logged nor cleared.
    const KZSHT_ship *l = s->squadron_leader >= 0 && s->squadron_leader < KZ_MAX_SHIPS
                              ? &kz_ships[s->squadron_leader]
                              : nullptr;
    // With no leader or no leader model, the point is the ship's own position, so the distance the
    // caller measures is zero.
    if (!l || !l->poly) {
        point[0] = s->poly->x, point[1] = s->poly->y, point[2] = s->poly->z;
        return;
    }
    // The offset is turned with the leader: an offset of (100,0,0) behind an unrotated leader at
    // (0,0,500) gives the point (100,0,500).
    MTT_vector o = {s->formation_offset[0], s->formation_offset[1], s->formation_offset[2]};
    mt_rotate_vector(&o, l->poly->ax, l->poly->ay, l->poly->az);
    point[0] = l->poly->x + o.x;
    point[1] = l->poly->y + o.y;
    point[2] = l->poly->z + o.z;
}

void kzshsql_remove_squadron_ship(uint32_t index)
{
    // Entries are marked with state 3 and left in place; the count never shrinks, and every entry
    // naming this ship is marked.
    for (uint32_t i = 0; kzshsq_squadron_ships && i < kzshsq_squadron_count &&
                         i < static_cast<uint32_t>(KZ_MAX_SHIPS);
         ++i)
        if (kzshsq_squadron_ships[i].ship == index)
            kzshsq_squadron_ships[i].state = 3;
}

// Returns 1 only when the ship has just been sent away for having no leader; a bad index or a
// present leader gives 0. Callers stop processing the ship on 1.
int kzshsql_check_leader(uint32_t index)
{
    KZSHT_ship *s = kzsq_ship(index);
    if (!s || !s->poly)
        return 0;
    if (kzsq_leader(s))
        return 0;
    kzsq_leave(index);
    return 1;
}

/*
==================
kzshsql_follow_leader_mode

A leader within 1500 that docks or lands takes the ship along: the ship enters the mode, which is
also the answer; -1 leaves the ship's mode alone. Setting it here lets a hovering ship whose leader
docks go docking too.
==================
*/
int32_t kzshsql_follow_leader_mode(uint32_t index)
{
    KZSHT_ship *s = kzsq_ship(index);
    KZSHT_ship *l = s ? kzsq_leader(s) : nullptr;
    if (!l || !l->poly || kzsq_range(s, l) > 1500.0f)
        return -1;
    uint8_t m = l->mode;
    // A ship steering away from a station is not sent in to dock.
    if (kzsq_docking(m) && s->mode != KZ_MODE_AVOID_STATION) {
        s->mode = KZ_MODE_STATION_DOCK_INIT;
        return KZ_MODE_STATION_DOCK_INIT;
    }
    bool landing = (m >= KZ_MODE_LANDING_P1 && m <= KZ_MODE_LANDED) || m == KZSQ_LANDED_CITY ||
                   (m >= KZSQ_CITY_LANDING_INIT && m <= KZSQ_CITY_LANDING_P4);
    if (landing) {
        // A ship already hovering keeps its counter, or it would never reach the hover.
        if (s->mode != KZ_MODE_SQUADRON_LANDING)
            s->mode_counter = 0;
        s->mode = KZ_MODE_SQUADRON_LANDING;
        return KZ_MODE_SQUADRON_LANDING;
    }
    return -1;
}

void kzshsql_move_squadron_ship(uint32_t index)
{
    KZSHT_ship *s = kzsq_ship(index);
    if (!s || !s->poly || kzshsql_check_leader(index))
        return;
    KZSHT_ship *l = kzsq_leader(s);
    // A leader counts as lost when its model is out of use, or when its mode is in 96-99, the band
    // kzsq_land gives a wreck; ship 0 is exempt from the mode test.
    bool usable = l && l->poly && l->poly->in_use &&
                  (l == &kz_ships[0] || !(l->mode >= 96 && l->mode <= 99));
    if (!usable) {
        kzsq_leave(index);
        return;
    }
    switch (s->mode) {
    case KZSQ_MODE1: kzsq_close_formation(index, l); break;
    case KZSQ_MODE2: kzsq_hold_formation(index, l); break;
    case KZSQ_MODE3: kzsq_rejoin(index, l); break;
    case KZ_MODE_SQUADRON_LANDING: kzsq_land(index); break;
    default: break; // 147-151 hold still
    }
}

int kzshsql_check_squadron_mode(uint32_t index)
{
    KZSHT_ship *s = kzsq_ship(index);
    if (!s || !s->poly || kzshsql_check_leader(index))
        return 0;
    uint8_t m = s->mode;
    // A fight far from the player is broken off: the ship returns to close formation and its
    // target, choices and light are cleared.
    bool far = s->far == 1 || s->range >= KZ_FAR_RANGE;
    if (far && m >= KZ_MODE_ATTACKING && m <= KZ_MODE_AVOID_SHIP) {
        s->mode = KZSQ_MODE1;
        s->attack_manoeuvre = 0;
        s->target_ship = nullptr;
        s->choice[0][0] = s->choice[0][1] = -1;
        s->police_light_angle = -1;
        return 0;
    }
    // Docking steps up to DOCK_P3 and the first undock step are left to the mode's own code.
    if ((m >= KZ_MODE_STATION_DOCK_INIT && m <= KZSQ_DOCK_P3) || m == KZ_MODE_STATION_UNDOCK_P1)
        return 0;
    // A docked ship returns 1, which makes the caller skip the mode, until its leader leaves the
    // docking modes. It then undocks and is refitted.
    if (m == KZ_MODE_STATION_DOCKED) {
        KZSHT_ship *l = kzsq_leader(s);
        if (l && kzsq_docking(l->mode))
            return 1;
        s->mode = KZ_MODE_STATION_UNDOCK_P1;
        kzsq_refit(index);
        return 0;
    }
    if (m == KZ_MODE_STATION_UNDOCK_P2 || m == KZ_MODE_STATION_DOCK_OOR) {
        s->mode = KZSQ_MODE1;
        return 0;
    }
    if (m == KZ_MODE_STATION_FRC_DOCK) {
        s->mode = KZSQ_MODE1;
        kzsq_refit(index);
        return 0;
    }
    int32_t n = s->nearest_station;
    // Inside 1.3 station radii, and not far, the ship turns to avoid the station, first releasing
    // any salvage it holds if its mode is between 116 and SALVAGE_MODE9.
    if (n >= 0 && n < KZST_MAX_STATIONS && s->nearest_station_radii < 1.3f && !far) {
        if (m >= 116 && m <= KZ_MODE_SALVAGE_MODE9)
            kzshsv_release_salvage(index);
        s->mode = KZ_MODE_AVOID_STATION;
    }
    return 0;
}

void kzshsql_squadron(uint32_t index)
{
    KZSHT_ship *s = kzsq_ship(index);
    if (!s || !s->poly)
        return;
    // The light angle turns 100 per call, wrapping at 3600; -1 keeps it off.
    if (s->police_light_angle != -1)
        s->police_light_angle = (s->police_light_angle + 100) % 3600;
    // The mode and purpose are captured before execution, so an ended mode can be matched to the
    // mode that just ran, and a change of purpose (such as becoming a wreck) skips the follow-up.
    uint8_t m = s->mode;
    uint8_t purpose = s->purpose;
    if (kzshsql_check_squadron_mode(index) != 1)
        kzshmv_execute_mode(index);
    if (!s->poly || s->purpose != purpose || s->mode != KZ_MODE_ENDED)
        return;
    // These modes, once ended, hand the ship back to whatever it was doing beforehand.
    bool resume = m == KZ_MODE_AUTO_PILOT || m == KZ_MODE_GAINING_ALTITUDE ||
                  m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP ||
                  m == KZ_MODE_STATION_UNDOCK_P1 || m == KZ_MODE_STATION_UNDOCK_P2 ||
                  m == KZ_MODE_STATION_DOCK_OOR ||
                  (m >= KZ_MODE_SALVAGE_MODE1 && m <= KZ_MODE_SALVAGE_MODE9);
    if (resume) {
        int32_t t = s->choice[0][1];
        // An autopilot run towards a station ends in docking.
        if (m == KZ_MODE_AUTO_PILOT && s->nav_kind == KZNV_KIND_STATION) {
            s->mode = KZ_MODE_STATION_DOCK_INIT;
            s->police_light_angle = -1;
        } else if (s->target_ship && s->choice[0][0] == 1 && t >= 0 && t < KZ_MAX_SHIPS) {
            s->mode = KZ_MODE_ATTACKING;
            s->attack_manoeuvre = 1;
            s->target_ship = &kz_ships[t];
            s->police_light_angle = 0;
        } else {
            s->mode = KZSQ_MODE1;
            s->attack_manoeuvre = 0;
            s->target_ship = nullptr;
            s->choice[0][0] = s->choice[0][1] = -1;
            s->police_light_angle = -1;
        }
    } else if (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING || m == KZ_MODE_WORMHOLE_EXIT ||
               m == KZ_MODE_PATROL_MODE_OOR) {
        s->mode = KZSQ_MODE1;
        s->police_light_angle = -1;
    } else if (kzsq_docking(m)) {
        s->mode = KZ_MODE_STATION_UNDOCK_P1;
        s->police_light_angle = -1;
        kzsq_refit(index);
    } else if (m == KZ_MODE_WORMHOLE_ENTER) {
        // A finished wormhole entry removes the ship.
        kz_delete_ship(s);
    } else if (m >= KZSQ_MODE1 && m <= KZSQ_MODE4) {
        // A squadron mode that ends is simply restarted.
        s->mode = m;
        s->police_light_angle = -1;
    } else {
        LOG_ERROR_AS("kzshsql_squadron", "UNKNOWN MODE %x -> %x ( Ship ID %x)", m, s->mode, index);
        kzsq_leave(index);
    }
}

/*
==================
mi_create_squadron_ships

The purge contract's ships still at large join the player's squadron, once per contract: a list
that is not empty is left as it is.
==================
*/
void mi_create_squadron_ships(MIT_mission *mission)
{
    if (!kzshsq_squadron_ships || !kz_ships || !mission)
        return;
    if (kzshsq_squadron_count != 0) {
        LOG_ERROR("Squadron Ships Already exist ( %d)", static_cast<int>(kzshsq_squadron_count));
        return;
    }
    // The count is clamped to the mission table size.
    uint32_t count = mission->ship_count < MI_MAX_MISSION_SHIPS ? mission->ship_count : MI_MAX_MISSION_SHIPS;
    for (uint32_t i = 0; i < count && kzshsq_squadron_count < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        const MIT_mission_ship &ship = mission->ships[i];
        // Only ships with the at-large fate and a valid ship index join.
        if (ship.fate != MI_FATE_AT_LARGE || ship.ship >= static_cast<uint32_t>(KZ_MAX_SHIPS))
            continue;
        KZSHT_squadron_ship &e = kzshsq_squadron_ships[kzshsq_squadron_count++];
        e = {};
        e.ship = ship.ship;
        // The entry's state starts as the ship's fate, and mi_update_squadron_ships later keeps it
        // in step with the fate.
        e.state = ship.fate;
        e.purpose = kz_ships[ship.ship].purpose;
    }
}

/*
==================
mi_update_squadron_ships

Each squadron ship of the contract takes its entry's fate as its state.
==================
*/
void mi_update_squadron_ships(MIT_mission *mission)
{
    if (!kzshsq_squadron_ships || !mission)
        return;
    uint32_t count = mission->ship_count < MI_MAX_MISSION_SHIPS ? mission->ship_count : MI_MAX_MISSION_SHIPS;
    // Every squadron entry is compared with every mission ship. If a ship index appears twice in
    // the mission, the later entry's fate is the one kept.
    for (uint32_t q = 0; q < kzshsq_squadron_count && q < static_cast<uint32_t>(KZ_MAX_SHIPS); ++q)
        for (uint32_t i = 0; i < count; ++i)
            if (kzshsq_squadron_ships[q].ship == mission->ships[i].ship)
                kzshsq_squadron_ships[q].state = mission->ships[i].fate;
}
