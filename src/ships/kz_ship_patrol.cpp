// Patrols: fighting ships without a target string autopilot legs between planets, their stations
// and cities, looking for targets on the way.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "systems/systems.h"

namespace {

KZSHT_ship *kzpt_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) && kz_ships[index].poly
               ? &kz_ships[index]
               : nullptr;
}

float kzpt_nav_distance(const KZSHT_ship *s)
{
    MTT_vector d = {s->nav_point[0] - s->poly->x, s->nav_point[1] - s->poly->y,
                    s->nav_point[2] - s->poly->z};
    return mt_det_vector_length(&d);
}

bool kzpt_wings(const KZSHT_ship *s)
{
    return (s->status & KZSH_STATUS_LIFT) && (s->status & KZSH_STATUS_LIFT_INTACT);
}

} // namespace

/*
==================
kzshnv_patrol_choose_leg

The next leg goes to a planet's station, the planet, or one of its cities; planet record 0 is the
system itself and never a leg. A system without a second planet record has nowhere to go, so the
ship stays here looking for targets.
==================
*/
void kzshnv_patrol_choose_leg(uint32_t ship)
{
    KZSHT_ship *s = kzpt_ship(ship);
    if (!s)
        return;
    kzshnv_det_attack_target(ship);
    if (s->mode != KZ_MODE_PATROL_MODE1 || !sl_planets)
        return;
    uint32_t count = sl_system_state.planet_count;
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    if (count < 2)
        return;
    uint32_t p = mt_rand() % (count - 1) + 1;
    const PLT_planet &planet = sl_planets[p];
    bool parity_even = mt_rand() % 2 == 0;
    int32_t st = planet.station_index;
    bool has_station = st >= 0 && st < KZST_MAX_STATIONS && kzst_stations && kzst_stations[st].in_use;
    if ((parity_even || s->nav_kind != KZNV_KIND_STATION) && has_station) {
        kzshnv_set_nav_target(s, KZNV_KIND_STATION, static_cast<uint32_t>(st),
                              kzst_stations[st].position, kzst_stations[st].radius);
    } else if (planet.city_count == 0 || !kzpt_wings(s) || !planet.poly) {
        if (!planet.poly)
            return;
        const float centre[3] = {planet.poly->x, planet.poly->y, planet.poly->z};
        kzshnv_set_nav_target(s, KZNV_KIND_PLANET, p, centre, planet.radius);
    } else {
        uint32_t cities = planet.city_count < static_cast<uint32_t>(PL_MAX_CITIES) ? planet.city_count
                                                                                    : PL_MAX_CITIES;
        kzshnv_set_city_nav_target(s, p, mt_rand() % cities);
    }
    if (kzpt_nav_distance(s) <= 30000.0f) {
        s->mode = KZ_MODE_PATROL_MODE3;
        kzshnv_patrol_cruise(ship);
    } else {
        s->mode = KZ_MODE_PATROL_MODE2;
        kzshnv_patrol_travel(ship);
    }
}

void kzshnv_patrol_travel(uint32_t ship)
{
    KZSHT_ship *s = kzpt_ship(ship);
    if (!s)
        return;
    kzshnv_move_auto_pilot(s);
    if (!s->poly || s->mode != KZ_MODE_PATROL_MODE2)
        return;
    if ((s->autopilot_step == 3 && s->speed < s->max_speed + 2.0f) || s->autopilot_step == 4) {
        s->mode_counter = 0;
        s->mode = s->far == 1 ? KZ_MODE_PATROL_MODE_OOR : KZ_MODE_PATROL_MODE3;
    }
}

void kzshnv_patrol_cruise(uint32_t ship)
{
    KZSHT_ship *s = kzpt_ship(ship);
    if (!s)
        return;
    kzshnv_det_attack_target(ship);
    if (s->mode != KZ_MODE_PATROL_MODE3)
        return;
    MTT_vector from = {s->poly->x, s->poly->y, s->poly->z};
    MTT_vector to = {s->nav_point[0], s->nav_point[1], s->nav_point[2]};
    float d;
    uint32_t hx, hy, hz;
    kz_det_direction_to_point(&from, &to, &d, &hx, &hy, &hz);
    int32_t tx = static_cast<int32_t>(hx), ty = static_cast<int32_t>(hy);
    kz_turn_towards(static_cast<int32_t>(s->design.max_rotation), &s->poly->ax, &s->poly->ay, &tx,
                    &ty);
    kz_reset_orientation(s->poly);
    kzshmv_check_atmosphere(s);
    s->acceleration = 0.1f;
    s->speed += s->acceleration;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    s->poly->x += s->poly->forward[0] * s->speed;
    s->poly->y += s->poly->forward[1] * s->speed;
    s->poly->z += s->poly->forward[2] * s->speed;
    s->mode_counter += s->step;
    // The leg-end and station tests below override a climb the atmosphere rule has just begun, but
    // a ship the rule has just made a wreck must not be sent back on patrol.
    if (s->purpose == KZ_PURPOSE_WRECK)
        return;
    if (kzpt_nav_distance(s) < 2000.0f || s->altitude < 2000.0f ||
        (!kzpt_wings(s) && s->altitude < 12000.0f) || s->mode_counter > 3600)
        s->mode = KZ_MODE_PATROL_MODE1;
    if (s->nearest_station >= 0 && s->nearest_station_radii < 1.3f)
        s->mode = KZ_MODE_AVOID_STATION;
}

void kzshnv_patrol_oor(uint32_t ship)
{
    KZSHT_ship *s = kzpt_ship(ship);
    if (!s)
        return;
    s->mode_counter += s->step;
    s->speed = s->acceleration = 0.0f;
    if (s->mode_counter <= 3600)
        kzshnv_det_attack_target(ship);
    else
        s->mode = KZ_MODE_PATROL_MODE1;
}

void kzshnv_patrol(uint32_t ship)
{
    const KZSHT_ship *s = kzpt_ship(ship);
    if (!s)
        return;
    switch (s->mode) {
    case KZ_MODE_PATROL_MODE1: kzshnv_patrol_choose_leg(ship); break;
    case KZ_MODE_PATROL_MODE2: kzshnv_patrol_travel(ship); break;
    case KZ_MODE_PATROL_MODE3: kzshnv_patrol_cruise(ship); break;
    case KZ_MODE_PATROL_MODE_OOR: kzshnv_patrol_oor(ship); break;
    default: break;
    }
}
