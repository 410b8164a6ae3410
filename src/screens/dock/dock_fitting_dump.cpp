// Test observation and control of the fitting shops: the `fitting` dump lines, a ship placed for
// sale at a station and random damage to the player's ship.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"

#include "base/log.h"
#include "host/host.h"
#include "ships/ships.h"

uint8_t dc_fitting_dump_due = 0;

namespace {

bool dc_player_docked()
{
    if (!kz_ships)
        return false;
    const uint8_t mode = kz_ships[0].mode;
    return mode == KZ_MODE_STATION_DOCKED || mode == KZ_MODE_CITY_LANDED;
}

bool dc_was_docked = false;

} // namespace

/*
==================
dc_dump_fitting

The player's design, its slots and its magazines, on a frame in which the dock was entered or
left or a fitting shop acted.
==================
*/
void dc_dump_fitting()
{
    const bool docked = dc_player_docked();
    const bool due = dc_fitting_dump_due || docked != dc_was_docked;
    dc_was_docked = docked;
    dc_fitting_dump_due = 0;
    if (!due || !host_dump_active() || !kz_ships)
        return;
    KZSHT_ship &p = kz_ships[0];
    kzsh_det_ship_cost(&p, dc_dock_market);
    host_dump_line("fitting", "design \"%.30s\" %u %.9g %u", p.design.name, kzsh_player_category,
                   static_cast<double>(p.gun_aim), p.cost_totals[3]);
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s) {
        const SDSHT_weapon_pos *w = dc_slot(&p.design, s);
        if (!w)
            continue;
        const SDSHT_ship_comp *c = dc_comp(&p.design, w->weapon);
        host_dump_line("fitting", "slot %u %u %u %u %u %u", s, w->kind, w->row, c ? w->weapon : 65535u,
                       c ? c->damage : 0u, c ? c->max_damage : 0u);
    }
    for (uint32_t m = 0; m < dc_magazine_count(&p); ++m) {
        const KZSHT_magazine &g = p.magazines[m];
        int32_t r[10];
        for (int i = 0; i < 10; ++i)
            r[i] = static_cast<int32_t>(g.rows[i]);
        host_dump_line("fitting", "mag %u %u %u %u %d %d %d %d %d %d %d %d %d %d", m, g.capacity, g.loaded, g.mount,
                       r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]);
    }
}

/*
==================
dc_place_ship_for_sale

A ship of the mask made for sale as the station traffic makes one: weapons and magazines at grade
0, based at the station and docked there. Nothing is left claimed when no port is free.
==================
*/
void dc_place_ship_for_sale(uint32_t station, uint32_t mask)
{
    if (!kzst_stations || station >= static_cast<uint32_t>(KZST_MAX_STATIONS) || !kzst_stations[station].in_use) {
        LOG_ERROR("Script forsale: station %u is not in use", station);
        return;
    }
    uint32_t index = 0;
    if (kzsh_generate_ship(kzst_stations[station].position, mask, -1, 0, nullptr, &index) != 0) {
        LOG_ERROR("Script forsale: no ship record, model or design for type mask %u", mask);
        return;
    }
    KZSHT_ship *s = &kz_ships[index];
    s->purpose = s->base_purpose = KZ_PURPOSE_FOR_SALE;
    s->home_station = static_cast<int32_t>(station);
    s->choice[0][0] = s->choice[1][0] = KZNV_KIND_STATION;
    s->choice[0][1] = s->choice[1][1] = static_cast<int32_t>(station);
    s->target_choice = 0;
    kzsh_init_missile_magazines(index, 0);
    sdshwp_fit_ship_weapons(&s->design, 0);
    kzshdm_det_ship_status(s);
    kzsh_init_shields(index);
    if (kzdk_dock_at_station(index, station) != 0) {
        LOG_ERROR("Script forsale: no free port at station %u", station);
        kz_delete_ship(s);
        return;
    }
    s->mode = KZ_MODE_STATION_DOCKED;
    ut_diag("Placed harness ship %u\n", index);
    if (dc_player_docked() && dc_dock_station == static_cast<int32_t>(station))
        dcyd_update_yard_win();
}

/*
==================
dc_damage_player_ship

Random damage as a hit gives it; while docked the workshop shows it at once.
==================
*/
void dc_damage_player_ship()
{
    if (!kz_ships || !kz_ships[0].poly)
        return;
    kzshdm_damage_ship_randomly(&kz_ships[0], nullptr);
    if (dc_player_docked()) {
        dc_fitting_dump_due = 1;
        dc_update_work_win(1);
    }
}
