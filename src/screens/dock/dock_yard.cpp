// The ship yard: the station's ships for sale, one bought with the player's ship traded in; the
// player keeps his record (cargo, cash, holds) and takes the other's design and place.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cstdio>
#include <utility>

DCT_yard_state dc_yard = {0, {}, 0, {0, 300, 0, 0, 1, 0}};

namespace {

KZSHT_ship *dc_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

// The ship of a listed row, null for a row at or past the count.
KZSHT_ship *dcyd_row_ship(uint32_t row)
{
    if (!kz_ships || row >= dc_yard.rows || row >= static_cast<uint32_t>(DC_YARD_ROWS) ||
        dc_yard.map[row] >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return nullptr;
    KZSHT_ship *s = &kz_ships[dc_yard.map[row]];
    return s->poly ? s : nullptr;
}

void dc_text(const char *text, int32_t x, int32_t y)
{
    rndd_draw_str(nullptr, text, in_window_settings.text_colour, x, y, rndd_font.sheet, 7, 11, rndd_font.cell_size);
}

// Step 1 and 2: every fitted cannon and every loaded missile into the hold and its settled copy.
void dcyd_empty_weapons(KZSHT_ship *p)
{
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s) {
        SDSHT_weapon_pos *w = dc_slot(&p->design, s);
        if (!w || w->row == 65535)
            continue;
        const bool light = w->kind < 20;
        if (w->row < static_cast<uint32_t>(light ? DC_GUN_ROWS : DC_BEAM_ROWS)) {
            p->holds[light ? 1 : 2][w->row] += 1;
            (light ? dc_hold_gun : dc_hold_beam)[w->row] += 1;
        }
        w->row = 65535;
        if (SDSHT_ship_comp *c = dc_comp(&p->design, w->weapon))
            c->damage = 65535;
    }
    for (uint32_t m = 0; m < dc_magazine_count(p); ++m) {
        const uint32_t loaded = dc_magazine_loaded(p, m);
        for (uint32_t i = 0; i < loaded; ++i) {
            const uint32_t row = p->magazines[m].rows[i];
            // A place holding no catalogue row is dropped, never returned.
            if (row < static_cast<uint32_t>(DC_MISSILE_ROWS)) {
                p->holds[3][row] += 1;
                dc_hold_missile[row] += 1;
            }
        }
    }
}

// Step 6: the bought ship comes without weapons.
void dcyd_strip_weapons(SDSHT_ship_design *design)
{
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s) {
        SDSHT_weapon_pos *w = dc_slot(design, s);
        if (!w || w->row == 65535)
            continue;
        w->row = 65535;
        if (SDSHT_ship_comp *c = dc_comp(design, w->weapon))
            c->damage = 65535;
    }
}

void dcyd_copy_limits(KZSHT_ship *s)
{
    s->radius = s->design.radius;
    s->max_speed = s->design.max_velocity;
    s->max_acceleration = s->design.max_acceleration;
}

// Step 11: the two ports change occupants, only for a station in use and ports within it.
void dcyd_exchange_ports(KZSHT_ship *p, KZSHT_ship *s, uint32_t s_index)
{
    const int32_t station = s->station;
    if (!kzst_stations || station < 0 || station >= KZST_MAX_STATIONS || !kzst_stations[station].in_use ||
        p->port < 0 || p->port >= KZST_PORTS || s->port < 0 || s->port >= KZST_PORTS) {
        LOG_ERROR("Ship exchange: station %d ports %d and %d are not in use", static_cast<int>(station),
                  static_cast<int>(p->port), static_cast<int>(s->port));
        return;
    }
    KZSTT_station &st = kzst_stations[station];
    st.ports[s->port].occupant = 0;
    st.ports[p->port].occupant = s_index;
    std::swap(p->port, s->port);
}

} // namespace

/*
==================
dcyd_det_ships_for_sale

Only 20 rows exist: more ships for sale than that list the 20 of lowest index.
==================
*/
uint32_t dcyd_det_ships_for_sale(uint32_t *map)
{
    uint32_t n = 0;
    for (uint32_t i = 0; kz_ships && map && dc_dock_station >= 0 && i < static_cast<uint32_t>(KZ_MAX_SHIPS) &&
                         n < static_cast<uint32_t>(DC_YARD_ROWS);
         ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (s.poly && s.purpose == KZ_PURPOSE_FOR_SALE && s.home_station == dc_dock_station)
            map[n++] = i;
    }
    return n;
}

/*
==================
dcyd_det_cost_to_buy

The ship's value against the player's trade-in: his value without weapons, less his repairs.
==================
*/
int64_t dcyd_det_cost_to_buy(KZSHT_ship *player, KZSHT_ship *ship)
{
    kzsh_det_ship_cost(player, dc_dock_market);
    kzsh_det_ship_cost(ship, dc_dock_market);
    const int64_t current = static_cast<int64_t>(player->cost_totals[2]) - player->cost_totals[4];
    const int64_t trade_in = current - player->cost_totals[3];
    return static_cast<int64_t>(ship->cost_totals[2]) - trade_in;
}

/*
==================
dcyd_update_yard_win

Panes 0 and 3 anew; in a city nothing is for sale.
==================
*/
void dcyd_update_yard_win()
{
    dc_yard.rows = dcyd_det_ships_for_sale(dc_yard.map);
    if (!dc_yard_win)
        return;
    WNT_window &win = *dc_yard_win;
    WNT_pane_body &rows = win.panes[0].body;
    WNT_pane_body &actions = win.panes[3].body;
    wnut_free_gadgets(rows);
    wnut_free_gadgets(actions);
    dc_create_view_option_pane(&win.panes[2], dc_yard.view.option, &dc_yard.view.ax, &dc_yard.view.ay,
                               &dc_yard.view.az, &dc_yard.view.gear, 20, 300, dcyd_yard_win_cb);
    for (uint32_t n = 0; n < dc_yard.rows; ++n) {
        char name[WN_LABEL_SIZE];
        std::snprintf(name, sizeof name, "%.30s", kz_ships[dc_yard.map[n]].design.name);
        wnut_gadget(rows, static_cast<int>(n), WN_PUSH_BUTTON, name, 10, static_cast<int32_t>(40 + 20 * n),
                    dcyd_yard_win_cb)
            .width = 150;
    }
    if (dc_yard.rows > 0)
        wnut_gadget(actions, 0, WN_PRESS_BUTTON, "BUY", 320, 50, dcyd_yard_win_cb).width = 60;
    rows.g.content_width = 290;
    rows.g.content_height = static_cast<int32_t>(20 * dc_yard.rows + 80);
}

/*
==================
dcyd_buy_ship

The cash goes down by the cost (up, saturating, when the cost is negative); the old design is
repaired free of charge so it stands for sale in order.
==================
*/
bool dcyd_buy_ship(uint32_t row)
{
    KZSHT_ship *p = dc_player();
    KZSHT_ship *s = dcyd_row_ship(row);
    if (!p || !s || s == p)
        return false;
    const int64_t cost = dcyd_det_cost_to_buy(p, s);
    if (static_cast<int64_t>(p->cash) - cost < 1) {
        dc_error_statement("Cannot afford Selected Ship");
        return false;
    }
    p->cash = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(p->cash) - cost, 0, INT32_MAX));
    dc_clear_comp_damage(p);
    dcyd_exchange_ship(row);
    dcyd_update_yard_win();
    dc_update_fit_win();
    dc_update_work_win(1);
    dc_update_load_win();
    dc_update_shop_status();
    return true;
}

/*
==================
dcyd_exchange_ship

The twelve steps in order; the price has been paid. Each ship keeps its record and placed-model
reference, and the two exchange designs, placed-model contents and ports.
==================
*/
void dcyd_exchange_ship(uint32_t row)
{
    KZSHT_ship *p = dc_player();
    KZSHT_ship *s = dcyd_row_ship(row);
    if (!p || !s || s == p)
        return;
    const uint32_t s_index = dc_yard.map[row];
    dcyd_empty_weapons(p);
    s->design.skin = p->design.skin;
    std::swap(p->design, s->design);
    if (kzsh_ship_db)
        kzsh_ship_db->user_design = p->design;
    kzsh_init_missile_magazines(0, 0);
    // The traded-in ship's magazines belonged to the design it gave away: rebuilt empty for the one
    // it now has, they name its own mounts, and a save of the game holds a ship it can load again.
    kzsh_init_missile_magazines(s_index, 0);
    dcyd_strip_weapons(&p->design);
    const uint32_t s_type = s->type, s_number = s->design_number;
    s->type = kzsh_player_category;
    s->design_number = 0xFFFFFFFF;
    p->design_number = s_number;
    kzsh_player_category = s_type;
    std::snprintf(kzsh_player_design_name, sizeof kzsh_player_design_name, "%.30s", p->design.name);
    dcyd_copy_limits(p);
    dcyd_copy_limits(s);
    if (p->poly && s->poly)
        std::swap(*p->poly, *s->poly);
    dcyd_exchange_ports(p, s, s_index);
    if (kz_set_camera_kind)
        kz_set_camera_kind(7);
    kzsh_det_undercarriage_height(p);
    dc_update_shop_status();
}

/*
==================
dcyd_yard_win_cb

Pane 0 selects a row, pane 2 the view, pane 3 buys.
==================
*/
void dcyd_yard_win_cb(uint32_t pane, uint32_t gadget)
{
    if (!dc_yard_win)
        return;
    dc_fitting_dump_due = 1;
    if (pane == 0) {
        dc_yard.selected = gadget;
        return;
    }
    if (pane == 2) {
        dc_apply_view_preset(&dc_yard.view, &dc_yard_win->panes[2], gadget);
        return;
    }
    if (pane == 3 && gadget == 0)
        dcyd_buy_ship(dc_yard.selected);
}

/*
==================
dcyd_draw_yard_view

The selected ship turning, with the values that make up its price; nothing without a ship.
==================
*/
void dcyd_draw_yard_view(WNT_pane *, int32_t x, int32_t y)
{
    KZSHT_ship *p = dc_player();
    KZSHT_ship *s = dcyd_row_ship(dc_yard.selected);
    if (!p || !s || s == p)
        return;
    dc_draw_ship_view(&dc_yard.view, &s->design, -1, x, y, "dcyd_yard_win_da_cb");
    d3d_set_proj_transform();
    const int64_t cost = dcyd_det_cost_to_buy(p, s);
    const int64_t current = static_cast<int64_t>(p->cost_totals[2]) - p->cost_totals[4];
    const int64_t values[6] = {s->cost_totals[2], current, p->cost_totals[3], current - p->cost_totals[3], cost,
                               std::min<uint32_t>(p->cash, INT32_MAX)};
    const char *const formats[6] = {"Market Value of Selected Ship    : \xA3%lld",
                                    "Market Value of Current Ship     : \xA3%lld",
                                    "Repair Cost of Current Ship      : \xA3%lld",
                                    "Trade in Value of Current Ship   : \xA3%lld",
                                    "Cost to Buy Selected Ship        : \xA3%lld",
                                    "Cash                             : \xA3%lld"};
    const int lines[6] = {0, 2, 3, 4, 6, 8};
    for (int i = 0; i < 6; ++i) {
        char text[DC_LABEL_SIZE];
        std::snprintf(text, sizeof text, formats[i], static_cast<long long>(values[i]));
        dc_text(text, x + 10, y + 340 + 11 * lines[i]);
    }
}
