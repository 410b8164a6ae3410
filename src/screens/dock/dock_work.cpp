// The workshop: the parts of the player's design with their damage and repair cost, repaired
// ticked or all at once at the market's prices.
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

DCT_work_state dc_work = {0, {}, {}, -1, -1, {0, 300, 0, 0, 1, 0}};

namespace {

const uint32_t dc_damage_bar_colour = 0x00A48E;

KZSHT_ship *dc_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

bool dc_thrust(uint32_t type)
{
    return type >= 140 && type <= 142;
}

int64_t dc_cash(const KZSHT_ship *ship)
{
    return static_cast<int64_t>(ship->cash);
}

void dc_pay(KZSHT_ship *ship, int64_t cost)
{
    const int64_t cash = std::clamp<int64_t>(dc_cash(ship) - cost, 0, INT32_MAX);
    ship->cash = static_cast<uint32_t>(cash);
}

void dc_text(const char *text, int32_t x, int32_t y)
{
    rndd_draw_str(nullptr, text, in_window_settings.text_colour, x, y, rndd_font.sheet, 7, 11, rndd_font.cell_size);
}

} // namespace

/*
==================
dc_det_work_rows

Only 63 rows fit the pane's gadgets: a design with more listable parts lists its first 63, with
one warning naming it; FIX ALL still repairs every part.
==================
*/
uint32_t dc_det_work_rows(KZSHT_ship *ship, uint32_t *map, bool warn)
{
    if (!ship || !map)
        return 0;
    const uint32_t count = std::min<uint32_t>(ship->design.comp_count, KZSH_MAX_COMPONENTS);
    uint32_t n = 0, listable = 0;
    for (uint32_t c = 0; c < count; ++c) {
        const SDSHT_ship_comp &comp = ship->design.comps[c];
        if (dc_thrust(comp.type) ||
            (comp.type >= KZSH_FIRST_WEAPON_TYPE && comp.type <= KZSH_LAST_WEAPON_TYPE && comp.damage == 65535))
            continue;
        ++listable;
        if (n < static_cast<uint32_t>(DC_WORK_ROWS))
            map[n++] = c;
    }
    if (warn && listable > n)
        LOG_WARNING("Workshop lists %u of the %u parts of design %.30s", n, listable, ship->design.name);
    return n;
}

int64_t dc_det_selected_cost(const KZSHT_ship *ship)
{
    int64_t cost = 0;
    for (uint32_t n = 0; ship && n < dc_work.rows && n < static_cast<uint32_t>(DC_WORK_ROWS); ++n)
        if (dc_work.tick[n] && dc_work.row_map[n] < static_cast<uint32_t>(KZSH_MAX_COMPONENTS))
            cost += ship->costs[dc_work.row_map[n]][3];
    return cost;
}

/*
==================
dc_repair_selected_comps

Five passes over the ticked rows: a part hanging on a destroyed part waits (ticked, uncharged)
until its parent is repaired in an earlier row or pass. Prices come from the caller's pricing.
==================
*/
void dc_repair_selected_comps()
{
    KZSHT_ship *ship = dc_player();
    if (!ship)
        return;
    for (int pass = 0; pass < 5; ++pass)
        for (uint32_t n = 0; n < dc_work.rows && n < static_cast<uint32_t>(DC_WORK_ROWS); ++n) {
            const uint32_t c = dc_work.row_map[n];
            SDSHT_ship_comp *comp = dc_comp(&ship->design, c);
            if (!dc_work.tick[n] || !comp || kzshdm_det_parent_comp_destroyed(ship, c) != 0)
                continue;
            dc_pay(ship, ship->costs[c][3]);
            comp->damage = 0;
            dc_work.tick[n] = 0;
        }
    kzshdm_det_ship_status(ship);
}

/*
==================
dc_clear_comp_damage

The clearing half of FIX ALL, which the ship yard also uses on a traded-in ship without charge.
A weapon taken out was priced at 0 damage, so it keeps its 65535.
==================
*/
void dc_clear_comp_damage(KZSHT_ship *ship)
{
    if (!ship)
        return;
    kzsh_det_ship_cost(ship, dc_dock_market);
    const uint32_t count = std::min<uint32_t>(ship->design.comp_count, KZSH_MAX_COMPONENTS);
    for (uint32_t c = 0; c < count; ++c)
        if (ship->costs[c][0] != 0 && !dc_thrust(ship->design.comps[c].type))
            ship->design.comps[c].damage = 0;
    kzshdm_det_ship_status(ship);
}

void dc_repair_all_comps(KZSHT_ship *ship)
{
    if (!ship)
        return;
    kzsh_det_ship_cost(ship, dc_dock_market);
    dc_pay(ship, ship->cost_totals[3]);
    dc_clear_comp_damage(ship);
}

/*
==================
dc_update_work_win

The rows anew from a fresh pricing; reset 1 clears the ticks and rebuilds the row map.
==================
*/
void dc_update_work_win(uint32_t reset)
{
    dc_work.selected = dc_work.highlight = -1;
    KZSHT_ship *ship = dc_player();
    if (!ship)
        return;
    kzsh_det_ship_cost(ship, dc_dock_market);
    uint32_t map[DC_WORK_ROWS];
    const uint32_t rows = dc_det_work_rows(ship, map, dc_work_win != nullptr);
    if (reset) {
        for (uint32_t n = 0; n < static_cast<uint32_t>(DC_WORK_ROWS); ++n) {
            dc_work.tick[n] = 0;
            dc_work.row_map[n] = n < rows ? map[n] : 0;
        }
    }
    dc_work.rows = rows;
    if (!dc_work_win)
        return;
    WNT_window &win = *dc_work_win;
    dc_create_view_option_pane(&win.panes[2], dc_work.view.option, &dc_work.view.ax, &dc_work.view.ay,
                               &dc_work.view.az, &dc_work.view.gear, 20, 300, dc_work_win_cb);
    WNT_pane_body &b = win.panes[0].body;
    wnut_free_gadgets(b);
    for (uint32_t n = 0; n < rows; ++n) {
        const uint32_t c = dc_work.row_map[n];
        SDSHT_ship_comp *comp = dc_comp(&ship->design, c);
        if (!comp)
            continue;
        const int32_t y = static_cast<int32_t>(40 + 20 * n);
        WNT_gadget &name = wnut_gadget(b, static_cast<int>(10 + 3 * n), WN_PRESS_BUTTON, dc_comp_name(&ship->design, c),
                                       10, y, dc_work_win_cb);
        name.width = 120;
        name.a.u = c;
        WNT_gadget &bar = wnut_gadget(b, static_cast<int>(11 + 3 * n), WN_GAUGE_SHORT, "", 140, y, nullptr);
        bar.width = 60;
        bar.hide_value = 1;
        bar.bar_colour = &dc_damage_bar_colour;
        bar.a.i = 0;
        bar.b.i = static_cast<int32_t>(std::min<uint32_t>(comp->max_damage, 65535));
        // The bar reads the low 16 bits of the damage word.
        bar.d = &comp->damage;
        char label[WN_LABEL_SIZE];
        std::snprintf(label, sizeof label, "\xA3%-5d", static_cast<int>(ship->costs[c][3]));
        WNT_gadget &tick = wnut_gadget(b, static_cast<int>(12 + 3 * n), WN_CHECK_BOX, label, 210, y, dc_work_win_cb);
        tick.d = &dc_work.tick[n];
    }
    wnut_gadget(b, 5, WN_LABEL, "COMPONENT", 7, 20, nullptr);
    wnut_gadget(b, 6, WN_LABEL, "DAMAGE", 137, 20, nullptr);
    wnut_gadget(b, 7, WN_LABEL, "COST   FIX", 202, 20, nullptr);
    b.g.content_width = 290;
    b.g.content_height = static_cast<int32_t>(20 * (rows + 1) + 40);
}

/*
==================
dc_work_win_cb

Pane 0 selects a row (a tick box selects it and highlights nothing), pane 2 the view, pane 3
repairs. The repair buttons repeat while held: each time prices first, so once repaired the
repeats charge nothing.
==================
*/
void dc_work_win_cb(uint32_t pane, uint32_t gadget)
{
    KZSHT_ship *ship = dc_player();
    if (!dc_work_win || !ship || gadget >= static_cast<uint32_t>(WN_MAX_GADGETS))
        return;
    dc_fitting_dump_due = 1;
    if (pane == 0) {
        const uint32_t n = (gadget - 10) / 3;
        if (n >= dc_work.rows)
            return;
        if (dc_work.selected >= 0 && static_cast<uint32_t>(dc_work.selected) == n) {
            dc_work.selected = dc_work.highlight = -1;
        } else {
            dc_work.selected = static_cast<int32_t>(n);
            const WNT_gadget &g = dc_work_win->panes[0].body.gadgets[gadget];
            dc_work.highlight = g.kind == WN_PRESS_BUTTON ? static_cast<int32_t>(g.a.u) : -1;
        }
        return;
    }
    if (pane == 2) {
        dc_apply_view_preset(&dc_work.view, &dc_work_win->panes[2], gadget);
        return;
    }
    if (pane != 3)
        return;
    kzsh_det_ship_cost(ship, dc_dock_market);
    if (gadget == 0) {
        if (dc_cash(ship) - dc_det_selected_cost(ship) < 1) {
            dc_error_statement("Cannot afford Repair Selected Components");
        } else {
            dc_repair_selected_comps();
            dc_update_work_win(0);
        }
    } else if (gadget == 1) {
        if (dc_cash(ship) - static_cast<int64_t>(ship->cost_totals[3]) < 1) {
            dc_error_statement("Cannot afford Repair Entire Ship");
        } else {
            dc_repair_all_comps(ship);
            dc_update_work_win(1);
        }
    }
    dc_update_shop_status();
}

/*
==================
dc_draw_work_view

The ship with the selected part opaque, and the sums beside it.
==================
*/
void dc_draw_work_view(WNT_pane *, int32_t x, int32_t y)
{
    KZSHT_ship *ship = dc_player();
    if (!ship)
        return;
    dc_draw_ship_view(&dc_work.view, &ship->design, dc_work.highlight, x, y, "dc_work_win_da_cb");
    d3d_set_proj_transform();
    const int32_t line = 11;
    char text[DC_LABEL_SIZE];
    std::snprintf(text, sizeof text, "Fix All      : \xA3%d", static_cast<int>(ship->cost_totals[3]));
    dc_text(text, x + 10, y + 340);
    std::snprintf(text, sizeof text, "Fix Selected : \xA3%lld", static_cast<long long>(dc_det_selected_cost(ship)));
    dc_text(text, x + 10, y + 340 + line);
    std::snprintf(text, sizeof text, "Cash         : \xA3%d", static_cast<int>(std::min<uint32_t>(ship->cash, INT32_MAX)));
    dc_text(text, x + 10, y + 340 + 3 * line);
}
