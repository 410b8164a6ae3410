// Traders and ships for sale: system traders shuttle between two stations, local traders between a
// station and a city of its planet, trading at each end; a ship for sale stays where it is.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"

namespace {

KZSHT_ship *kztr_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// The market at one end of the route, null when the end names nothing in use.
ECT_market *kztr_market(const KZSHT_ship *s, int end)
{
    int32_t kind = s->choice[end][0], index = s->choice[end][1];
    if (kind == static_cast<int32_t>(KZNV_KIND_STATION)) {
        if (index < 0 || index >= KZST_MAX_STATIONS || !kzst_stations || !kzst_stations[index].in_use)
            return nullptr;
        return &kzst_stations[index].market;
    }
    if (kind == static_cast<int32_t>(KZNV_KIND_CITY) && sl_planets) {
        uint32_t planet = static_cast<uint32_t>(index) & 0xFFFF, city = static_cast<uint32_t>(index) >> 16;
        if (planet >= sl_system_state.planet_count || planet >= static_cast<uint32_t>(PL_MAX_PLANETS) ||
            city >= sl_planets[planet].city_count || city >= static_cast<uint32_t>(PL_MAX_CITIES))
            return nullptr;
        return &sl_planets[planet].cities[city].market;
    }
    return nullptr;
}

/*
==================
kztr_head_for

A route end that names nothing (a damaged saved game) ends the trader's run: it leaves through a
wormhole.
==================
*/
void kztr_head_for(uint32_t index, int end)
{
    KZSHT_ship *s = &kz_ships[index];
    s->target_choice = static_cast<uint32_t>(end);
    if (!kztr_market(s, end)) {
        LOG_WARNING("Trader %d heads for an end that is no station or city (%d %d); it leaves",
                    static_cast<int>(index), static_cast<int>(s->choice[end][0]),
                    static_cast<int>(s->choice[end][1]));
        s->mode = KZ_MODE_WORMHOLE_ENTER;
        s->mode_counter = 0;
        return;
    }
    s->mode = KZ_MODE_AUTO_PILOT;
    int32_t i = s->choice[end][1];
    if (s->choice[end][0] == static_cast<int32_t>(KZNV_KIND_CITY)) {
        kzshnv_set_city_nav_target(s, static_cast<uint32_t>(i) & 0xFFFF, static_cast<uint32_t>(i) >> 16);
        return;
    }
    const KZSTT_station &st = kzst_stations[i];
    kzshnv_set_nav_target(s, KZNV_KIND_STATION, static_cast<uint32_t>(i), st.position, st.radius);
}

void kztr_continue(uint32_t index)
{
    kztr_head_for(index, kz_ships[index].target_choice == 0 ? 0 : 1);
}

// Sells the whole cargo at one end and loads for the other. The trader leaves that end, so a port
// it still holds is given up: far from the player a forced docking puts it straight into a port
// and ends the docked mode at once, and no undocking frees it.
void kztr_trade_at(uint32_t index, int at, int to)
{
    KZSHT_ship *s = &kz_ships[index];
    kzdk_release_port(index);
    ECT_market *here = kztr_market(s, at), *there = kztr_market(s, to);
    kzsh_unload_ship_cargo(index, here, 1);
    if (here && there)
        kzsh_load_ship_cargo(index, here, there, 1);
}

bool kztr_flying_phase(uint8_t m)
{
    return (m >= KZ_MODE_INIT_LIGHT_JUMP && m <= KZ_MODE_RECOVERING_VIEW) || m == KZ_MODE_EXPLODING ||
           m == KZ_MODE_ATTACKING || (m >= 33 && m <= 35) || (m >= KZ_MODE_LANDING_P1 && m <= 53) ||
           (m >= KZ_MODE_CITY_LANDING_P1 && m <= KZ_MODE_CITY_LANDING_P4);
}

// The head both traders share; false when the table is not to run.
bool kztr_head(uint32_t index, uint8_t purpose)
{
    KZSHT_ship *s = &kz_ships[index];
    if (!s->poly)
        return false;
    s->trade_word += s->step;
    if (s->trade_word > 80) {
        s->trade_word = mt_rand() % 20;
        kzshtr_det_defence(index);
    }
    if (!s->poly || s->purpose != purpose)
        return false;
    int32_t n = s->nearest_station;
    if (s->mode == KZ_MODE_STATION_DOCK_INIT && n >= 0 && n < KZST_MAX_STATIONS &&
        s->nearest_station_radii < 1.3f)
        s->mode = KZ_MODE_AVOID_STATION;
    return s->mode == KZ_MODE_ENDED;
}

void kztr_unknown(uint32_t index, uint8_t remembered, const char *role)
{
    LOG_ERROR_AS(role, "UNKNOWN MODE %x -> %x ( Ship ID %x)", remembered, KZ_MODE_ENDED, index);
    kztr_head_for(index, 0);
}

} // namespace

void kzshtr_system_trade(uint32_t index)
{
    KZSHT_ship *s = kztr_ship(index);
    if (!s || !s->poly)
        return;
    uint8_t m = s->mode;
    kzshmv_execute_mode(index);
    if (!kztr_head(index, 1))
        return;
    if (kztr_flying_phase(m) || m == KZ_MODE_LANDED || m == KZ_MODE_CITY_LANDED ||
        (m >= KZ_MODE_TAKEOFF_P1 && m <= KZ_MODE_TAKEOFF_P4)) {
        s->mode = m;
    } else if (m == KZ_MODE_AUTO_PILOT) {
        s->mode = KZ_MODE_STATION_DOCK_INIT;
    } else if (m == KZ_MODE_DEFENDING || m == KZ_MODE_WORMHOLE_EXIT) {
        kztr_continue(index);
    } else if (m == KZ_MODE_GAINING_ALTITUDE || m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP) {
        kzshtr_det_defence(index);
        if (s->poly && s->mode == KZ_MODE_ENDED)
            kztr_continue(index);
    } else if (m == KZ_MODE_STATION_DOCK_INIT || m == KZ_MODE_STATION_DOCK_OOR ||
               m == KZ_MODE_STATION_FRC_DOCK) {
        int at = s->target_choice == 0 ? 0 : 1;
        kztr_trade_at(index, at, 1 - at);
        kztr_head_for(index, 1 - at);
    } else if (m == KZ_MODE_STATION_DOCKED) {
        s->mode = KZ_MODE_STATION_UNDOCK_P1;
    } else if (m == KZ_MODE_STATION_UNDOCK_P1) {
        s->mode = KZ_MODE_STATION_UNDOCK_P2;
    } else if (m == KZ_MODE_STATION_UNDOCK_P2) {
        s->mode = KZ_MODE_STATION_DOCK_OOR;
    } else {
        // Nothing in the table moves such a trader on; it goes back to its first end.
        kztr_unknown(index, m, "kzshtr_system_trade");
    }
}

void kzshtr_local_trade(uint32_t index)
{
    KZSHT_ship *s = kztr_ship(index);
    if (!s || !s->poly)
        return;
    uint8_t m = s->mode;
    kzshmv_execute_mode(index);
    if (!kztr_head(index, 3))
        return;
    if (kztr_flying_phase(m) || m == KZ_MODE_CITY_LANDING_OOR) {
        s->mode = m;
    } else if (m == KZ_MODE_AUTO_PILOT) {
        s->mode = s->target_choice == 0 ? KZ_MODE_STATION_DOCK_INIT : KZ_MODE_CITY_LANDING_INIT;
    } else if (m == KZ_MODE_DEFENDING || m == KZ_MODE_GAINING_ALTITUDE) {
        kztr_continue(index);
    } else if (m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP || m == KZ_MODE_WORMHOLE_EXIT) {
        kzshtr_det_defence(index);
        if (s->poly && s->mode == KZ_MODE_ENDED)
            kztr_head_for(index, 0);
    } else if (m == KZ_MODE_STATION_DOCK_INIT || m == KZ_MODE_STATION_DOCK_OOR ||
               m == KZ_MODE_STATION_FRC_DOCK) {
        kztr_trade_at(index, 0, 1);
        kztr_head_for(index, 1);
    } else if (m == KZ_MODE_STATION_DOCKED) {
        s->mode = KZ_MODE_STATION_UNDOCK_P1;
    } else if (m == KZ_MODE_STATION_UNDOCK_P1) {
        s->mode = KZ_MODE_STATION_UNDOCK_P2;
    } else if (m == KZ_MODE_STATION_UNDOCK_P2) {
        s->mode = KZ_MODE_STATION_DOCK_OOR;
    } else if (m == KZ_MODE_LANDED || m == KZ_MODE_CITY_LANDED) {
        s->mode = KZ_MODE_TAKEOFF_P1;
    } else if (m == KZ_MODE_CITY_LANDING_INIT || (m >= KZ_MODE_TAKEOFF_P1 && m <= KZ_MODE_TAKEOFF_P4)) {
        kztr_trade_at(index, 1, 0);
        kztr_head_for(index, 0);
    } else {
        kztr_unknown(index, m, "kzshtr_local_trade");
    }
}

void kzshtr_for_sale(uint32_t index)
{
    KZSHT_ship *s = kztr_ship(index);
    if (!s || !s->poly)
        return;
    uint8_t m = s->mode;
    kzshmv_execute_mode(index);
    if (!s->poly || s->purpose != KZ_PURPOSE_FOR_SALE || s->mode != KZ_MODE_ENDED)
        return;
    s->mode = m;
    s->mode_duration = 100;
}
