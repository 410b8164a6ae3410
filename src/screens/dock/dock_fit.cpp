// The weapon fitters: cannons moved between the hold and the slots of the player's design,
// repaired on the way out at a price, and the focus range of the guns.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>

DCT_fit_state dc_fit = {-1, -1, {}, 0, 0, {0, 300, 0, 0, 1, 0}, 0, 0};

namespace {

bool dc_light_slot(uint32_t kind)
{
    return kind < 20;
}

// The hold count and settled copy of a cannon row, by the slot's kind; null past the catalogue.
bool dc_cannon_counts(KZSHT_ship *ship, uint32_t kind, uint32_t row, uint32_t **count, int32_t **copy)
{
    const bool light = dc_light_slot(kind);
    if (row >= static_cast<uint32_t>(light ? DC_GUN_ROWS : DC_BEAM_ROWS))
        return false;
    *count = &ship->holds[light ? 1 : 2][row];
    *copy = light ? &dc_hold_gun[row] : &dc_hold_beam[row];
    return true;
}

uint32_t dc_cannon_model(uint32_t kind, uint32_t row)
{
    if (dc_light_slot(kind))
        return row < static_cast<uint32_t>(SDWD_GUNS) ? sdwd_guns[row].model : 0xFFFFFFFF;
    return row < static_cast<uint32_t>(SDWD_BEAM_WEAPONS) ? sdwd_beam_weapons[row].model : 0xFFFFFFFF;
}

KZSHT_ship *dc_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

void dc_refresh_after_fit()
{
    dc_update_fit_win();
    dc_update_work_win(1);
}

} // namespace

/*
==================
dc_det_fit_list

Held cannons of the classes the slot takes, in catalogue order.
==================
*/
uint32_t dc_det_fit_list(const KZSHT_ship *ship, uint32_t slot, WNT_list_item *list)
{
    if (!ship || !list || slot >= static_cast<uint32_t>(SDSH_WEAPON_SLOTS))
        return 0;
    const uint32_t kind = ship->design.weapons[slot].kind;
    const bool light = dc_light_slot(kind);
    const uint32_t rows = light ? SDWD_GUNS : SDWD_BEAM_WEAPONS;
    uint32_t n = 0;
    for (uint32_t r = 0; r < rows && n < static_cast<uint32_t>(DC_LIST_ENTRIES); ++r) {
        if (ship->holds[light ? 1 : 2][r] == 0 || !dc_mount_takes(kind, r))
            continue;
        wn_set_label(list[n].text, "%s", light ? sdwd_guns[r].name : sdwd_beam_weapons[r].name);
        list[n].id = r;
        ++n;
    }
    return n;
}

/*
==================
dc_det_fit_action

A slot whose weapon component is missing (a design whose component table was full when its
weapons were placed) has nothing to fit into or take out of: it offers nothing.
==================
*/
uint32_t dc_det_fit_action(KZSHT_ship *ship, uint32_t slot)
{
    SDSHT_weapon_pos *w = ship ? dc_slot(&ship->design, slot) : nullptr;
    const SDSHT_ship_comp *c = w ? dc_comp(&ship->design, w->weapon) : nullptr;
    if (!c)
        return 0;
    const bool fitted = w->row != 65535;
    if (fitted && c->damage == 0)
        return 1;
    if (fitted && c->damage < c->max_damage)
        return 2;
    return 3;
}

/*
==================
dc_remove_weapon

The cannon and its settled copy rise together, so the move is no trade. With `repair` the cost is
the priced repair of the weapon component, and the cash must exceed it by 1 at least.
==================
*/
bool dc_remove_weapon(KZSHT_ship *ship, uint32_t slot, bool repair)
{
    SDSHT_weapon_pos *w = ship ? dc_slot(&ship->design, slot) : nullptr;
    SDSHT_ship_comp *c = w ? dc_comp(&ship->design, w->weapon) : nullptr;
    uint32_t *count = nullptr;
    int32_t *copy = nullptr;
    if (!c || w->row == 65535 || !dc_cannon_counts(ship, w->kind, w->row, &count, &copy))
        return false;
    if (repair) {
        kzsh_det_ship_cost(ship, dc_dock_market);
        const int64_t cost = ship->costs[w->weapon][3];
        if (static_cast<int64_t>(ship->cash) - cost < 1) {
            dc_error_statement("Cannot afford to remove & repair weapon");
            return false;
        }
        ship->cash = static_cast<uint32_t>(static_cast<int64_t>(ship->cash) - cost);
    }
    *count += 1;
    *copy += 1;
    w->row = 65535;
    c->damage = 65535;
    return true;
}

/*
==================
dc_fit_weapon

A destroyed weapon in the slot is replaced, not returned.
==================
*/
bool dc_fit_weapon(KZSHT_ship *ship, uint32_t slot, uint32_t row)
{
    SDSHT_weapon_pos *w = ship ? dc_slot(&ship->design, slot) : nullptr;
    SDSHT_ship_comp *c = w ? dc_comp(&ship->design, w->weapon) : nullptr;
    uint32_t *count = nullptr;
    int32_t *copy = nullptr;
    if (!c || !dc_mount_takes(w->kind, row) || !dc_cannon_counts(ship, w->kind, row, &count, &copy) || *count == 0)
        return false;
    *count -= 1;
    *copy -= 1;
    w->row = static_cast<uint16_t>(row);
    c->model = dc_cannon_model(w->kind, row);
    c->damage = 0;
    sdshwp_set_weapon_max_damage(&ship->design);
    return true;
}

/*
==================
dc_update_fit_win

Panes 0, 2 and 3 anew from the player's ship: the focus range, a row per listed slot, and the
selected slot's actions.
==================
*/
void dc_update_fit_win()
{
    dc_fit.list_count = 0;
    KZSHT_ship *ship = dc_player();
    if (!dc_fit_win || !ship)
        return;
    WNT_window &win = *dc_fit_win;
    dc_create_view_option_pane(&win.panes[2], dc_fit.view.option, &dc_fit.view.ax, &dc_fit.view.ay,
                               &dc_fit.view.az, &dc_fit.view.gear, 20, 300, dc_fit_win_cb);
    WNT_pane_body &rows = win.panes[0].body;
    wnut_free_gadgets(rows);
    WNT_gadget &spin = wnut_gadget(rows, 5, WN_SPIN_FLOAT, "", 10, 40, dc_fit_win_cb);
    spin.width = 240;
    spin.a.f = 1000.0f, spin.b.f = 10000.0f, spin.c.f = 1.0f;
    spin.d = &ship->gun_aim;
    wnut_gadget(rows, 6, WN_LABEL, "Weapon Focus Range", 10, 20, dc_fit_win_cb);
    uint32_t n = 0;
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS) && 12 + 3 * n < WN_MAX_GADGETS; ++s) {
        const SDSHT_weapon_pos *w = dc_slot(&ship->design, s);
        if (!w || (w->kind >= 20 && w->kind <= 28 && sdshwp_det_weapon_pos_clear(&ship->design, s) == 0))
            continue;
        char label[WN_LABEL_SIZE];
        std::snprintf(label, sizeof label, "%-11.11s -> %-18.18s", dc_comp_name(&ship->design, w->mount),
                      dc_mount_name(w->kind));
        WNT_gadget &g = wnut_gadget(rows, static_cast<int>(10 + 3 * n), WN_PRESS_BUTTON, label, 10,
                                    static_cast<int32_t>(70 + 20 * n), dc_fit_win_cb);
        g.width = 240;
        g.a.u = w->mount;
        g.b.u = s;
        ++n;
    }
    dc_fit.rows = n;
    rows.g.content_width = 290;
    rows.g.content_height = static_cast<int32_t>(20 * (n + 1) + 70);

    WNT_pane_body &actions = win.panes[3].body;
    wnut_free_gadgets(actions);
    if (dc_fit.slot < 0)
        return;
    const uint32_t slot = static_cast<uint32_t>(dc_fit.slot);
    switch (dc_det_fit_action(ship, slot)) {
    case 0: wnut_gadget(actions, 8, WN_LABEL, "No Weapon Available", 20, 10, dc_fit_win_cb); break;
    case 1: wnut_gadget(actions, 1, WN_PRESS_BUTTON, "Remove Weapon", 20, 10, dc_fit_win_cb); break;
    case 2: wnut_gadget(actions, 2, WN_PRESS_BUTTON, "Remove & Repair Weapon", 20, 10, dc_fit_win_cb); break;
    default:
        dc_fit.list_count = dc_det_fit_list(ship, slot, dc_fit.list);
        if (dc_fit.list_count == 0) {
            wnut_gadget(actions, 8, WN_LABEL, "No Weapon Available", 20, 10, dc_fit_win_cb);
            break;
        }
        dc_fit.list_selection = 0;
        wnut_gadget(actions, 8, WN_LABEL, "Select Weapon", 18, 2, dc_fit_win_cb);
        WNT_gadget &list = wnut_gadget(actions, 9, WN_LIST, "         ", 20, 20, dc_fit_win_cb);
        list.width = 20;
        list.height = static_cast<int32_t>(dc_fit.list_count < 7 ? dc_fit.list_count : 7);
        list.a.i = 0;
        list.b.u = dc_fit.list_count;
        list.c.u = 0;
        list.d = dc_fit.list;
        wnut_gadget(actions, 10, WN_PRESS_BUTTON, "FIT WEAPON", 20, 98, dc_fit_win_cb);
        break;
    }
}

/*
==================
dc_fit_win_cb

Pane 0 selects a slot (again: clears it), pane 2 the view, pane 3 acts on the selected slot.
==================
*/
void dc_fit_win_cb(uint32_t pane, uint32_t gadget)
{
    KZSHT_ship *ship = dc_player();
    if (!dc_fit_win || !ship || gadget >= static_cast<uint32_t>(WN_MAX_GADGETS))
        return;
    dc_fitting_dump_due = 1;
    if (pane == 0) {
        if ((gadget - 10) / 3 >= dc_fit.rows || (gadget - 10) % 3 != 0)
            return;
        const WNT_gadget &g = dc_fit_win->panes[0].body.gadgets[gadget];
        if (dc_fit.slot >= 0 && static_cast<uint32_t>(dc_fit.slot) == g.b.u) {
            dc_fit.slot = dc_fit.highlight = -1;
        } else {
            dc_fit.slot = static_cast<int32_t>(g.b.u);
            // A host component past the design's count is highlighted as none.
            dc_fit.highlight = dc_comp(&ship->design, g.a.u) ? static_cast<int32_t>(g.a.u) : -1;
        }
        dc_update_fit_win();
        return;
    }
    if (pane == 2) {
        dc_apply_view_preset(&dc_fit.view, &dc_fit_win->panes[2], gadget);
        return;
    }
    if (pane != 3 || dc_fit.slot < 0)
        return;
    const uint32_t slot = static_cast<uint32_t>(dc_fit.slot);
    bool done = false;
    if (gadget == 1 || gadget == 2) {
        done = dc_remove_weapon(ship, slot, gadget == 2);
    } else if (gadget == 10) {
        const WNT_gadget &list = dc_fit_win->panes[3].body.gadgets[9];
        dc_fit.list_selection = list.c.u;
        if (dc_fit.list_selection < dc_fit.list_count)
            done = dc_fit_weapon(ship, slot, dc_fit.list[dc_fit.list_selection].id);
    }
    if (done)
        dc_refresh_after_fit();
    dc_update_shop_status();
}

/*
==================
dc_draw_fit_view

The ship with the selected slot's host part opaque, and the cannon chosen for fitting turning
below it.
==================
*/
void dc_draw_fit_view(WNT_pane *pane, int32_t x, int32_t y)
{
    KZSHT_ship *ship = dc_player();
    if (!ship)
        return;
    dc_draw_ship_view(&dc_fit.view, &ship->design, dc_fit.highlight, x, y, "dc_fit_win_da_cb");
    const SDSHT_weapon_pos *w = dc_fit.slot >= 0 ? dc_slot(&ship->design, static_cast<uint32_t>(dc_fit.slot)) : nullptr;
    if (dc_fit.list_count > 0 && w && dc_fit_win) {
        dc_fit.list_selection = dc_fit_win->panes[3].body.gadgets[9].c.u;
        dc_fit.preview_angle += 30;
        if (dc_fit.preview_angle > 3599)
            dc_fit.preview_angle = 0;
        if (dc_fit.list_selection < dc_fit.list_count)
            dc_draw_object_view(pane, x + 198, y + 280, 198, 300, static_cast<uint32_t>(dc_fit.preview_angle), 0,
                                dc_cannon_model(w->kind, dc_fit.list[dc_fit.list_selection].id));
    }
    d3d_set_proj_transform();
}
