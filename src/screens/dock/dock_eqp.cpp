// The equipment shop: the seven equipment items of the market, traded by the count held.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>

/*
==================
dc_create_eqp_win

The equipment shop's record at start-up: hidden, its status pane and its scrolled row pane.
==================
*/
void dc_create_eqp_win()
{
    if (!dc_eqp_win)
        return;
    WNT_window &w = *dc_eqp_win;
    wnut_frame(w, "EQUIPMENT SHOP", 100, 150, 530, 340, 50, 50, 530, 340);
    w.icon_x = 20, w.icon_y = 50;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_free_gadgets(wnut_pane(w, 0, WN_PANE_BUTTONS, 0, &in_window_settings.fill_colour, 10, 20, 400, 260, 100, 40));
    wnut_free_gadgets(wnut_pane(w, 1, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 10, 60, 480, 460, 100, 40));
}

/*
==================
dc_create_eqp_row

One row of pane 1 from gadget `first` on: the count, the stock, the label and the price.
==================
*/
void dc_create_eqp_row(uint32_t first, uint32_t row, const ECT_market_item *item, const char *label)
{
    if (!dc_eqp_win || row >= static_cast<uint32_t>(DC_EQP_ROWS) || first + 3 >= static_cast<uint32_t>(WN_MAX_GADGETS))
        return;
    WNT_pane_body &rows = dc_eqp_win->panes[1].body;
    const int g = static_cast<int>(first);
    const int32_t y = static_cast<int32_t>(40 + 23 * row);
    char text[DC_LABEL_SIZE];
    WNT_gadget &spin = wnut_gadget(rows, g, WN_SPIN_INT, "", 197, y, dc_eqp_win_cb);
    spin.width = 150;
    spin.a.i = -100000, spin.b.i = 100000, spin.c.i = 1;
    spin.d = kz_ships ? &kz_ships[0].holds[KZ_EQUIPMENT_HOLD][row] : nullptr;
    std::snprintf(text, sizeof text, "%d", item ? item->current_stock : 0);
    wnut_gadget(rows, g + 1, WN_LABEL, text, 409, y, dc_eqp_win_cb);
    wnut_gadget(rows, g + 2, WN_LABEL, label ? label : "", 10, y, dc_eqp_win_cb);
    std::snprintf(text, sizeof text, "\xA3%d", item ? item->price : 0);
    wnut_gadget(rows, g + 3, WN_LABEL, text, 353, y, dc_eqp_win_cb);
}

/*
==================
dc_create_eqp_list

Item k takes gadgets 10 + 5k (the count) to 13 + 5k; the labels are formatted here only.
==================
*/
void dc_create_eqp_list()
{
    if (!dc_eqp_win)
        return;
    WNT_pane_body &status = dc_eqp_win->panes[0].body;
    WNT_pane_body &rows = dc_eqp_win->panes[1].body;
    wnut_free_gadgets(status);
    wnut_free_gadgets(rows);
    char text[DC_LABEL_SIZE];
    dc_det_shop_status(text, sizeof text);
    wnut_gadget(status, 0, WN_LABEL, text, 10, 10, dc_eqp_win_cb);
    for (uint32_t k = 0; k < static_cast<uint32_t>(DC_EQP_ROWS); ++k)
        dc_create_eqp_row(10 + 5 * k, k, ec_market_item(dc_dock_market, 4, k), ec_equipment[k].name);
    wnut_gadget(rows, 0, WN_LABEL, "Equipment Item            Sell     HOLD     Buy  Price   Quantity", 10, 14,
                dc_eqp_win_cb);
    rows.g.content_width = 480;
    rows.g.content_height = 203;
}

/*
==================
dc_eqp_win_cb

A count gadget trades its item; every other gadget does nothing.
==================
*/
void dc_eqp_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 1 || gadget < 10 || (gadget - 10) % 5 != 0)
        return;
    const uint32_t k = (gadget - 10) / 5;
    if (k >= static_cast<uint32_t>(DC_EQP_ROWS) || !dc_trade_hold_row(KZ_EQUIPMENT_HOLD, k))
        return;
    const ECT_market_item *item = ec_market_item(dc_dock_market, KZ_EQUIPMENT_HOLD, k);
    wn_set_label(dc_eqp_win->panes[1].body.gadgets[gadget + 1].label, "%d", item ? item->current_stock : 0);
    dc_update_shop_status();
}
