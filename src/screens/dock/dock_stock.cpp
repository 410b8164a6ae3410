// The shops' shared transaction and status line, and the stock exchange window.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <climits>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int DC_STOCK_HEADER = 84;

int32_t dc_sat32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

} // namespace

/*
==================
dc_trade_item

The count the player asked for is cut to what he holds, what the market has and what his cash
pays for, then settled against the stock and the cash. The cash cut applies only to a purchase
at a price: a sale or a free item is never cut by it (and a division by a price of 0 never
happens). A stock below 0 (a saved market) has nothing to sell. Every product and sum is taken in
64 bits and saturates within 32.
==================
*/
void dc_trade_item(int32_t *count, int32_t *last, int32_t *stock, int32_t unit_value, int32_t *cash)
{
    if (!count || !last || !stock || !cash)
        return;
    int64_t n = *count;
    int64_t d = n - *last;
    if (d == 0)
        return;
    if (n < 0) {
        d -= n;
        n = 0;
    }
    if (d > 0) {
        const int64_t available = *stock > 0 ? *stock : 0;
        if (available < d) {
            n -= d - available;
            d = available;
        }
    }
    if (d > 0 && unit_value < 0) {
        const int64_t price = -static_cast<int64_t>(unit_value);
        const int64_t money = *cash;
        if (money < d * price) {
            const int64_t afford = money > 0 ? money / price : 0;
            n -= d - afford;
            d = afford;
        }
    }
    *stock = dc_sat32(static_cast<int64_t>(*stock) - d);
    *cash = dc_sat32(static_cast<int64_t>(*cash) + d * unit_value);
    *count = dc_sat32(n);
    *last = *count;
}

/*
==================
dc_trade_hold_row

The ship record keeps counts and cash unsigned: they go to the transaction as the signed values
the gadgets write, and the settled results come back within 0 and the largest signed amount.
==================
*/
bool dc_trade_hold_row(uint32_t section, uint32_t row)
{
    uint32_t rows = 0;
    int32_t *copy = dc_hold_copy(section, &rows);
    ECT_market_item *item = ec_market_item(dc_dock_market, section, row);
    if (!kz_ships || !copy || row >= rows || !item)
        return false;
    KZSHT_ship &p = kz_ships[0];
    int32_t count = static_cast<int32_t>(p.holds[section][row]);
    int32_t cash = p.cash > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(p.cash);
    const int32_t unit = item->price == INT32_MIN ? INT32_MAX : -item->price;
    dc_trade_item(&count, &copy[row], &item->current_stock, unit, &cash);
    if (count < 0)
        count = 0;
    copy[row] = count;
    p.holds[section][row] = static_cast<uint32_t>(count);
    p.cash = cash < 0 ? 0u : static_cast<uint32_t>(cash);
    dc_market_dump_due = 1;
    return true;
}

/*
==================
dc_det_shop_status

The free capacity is taken in 64 bits: it goes below 0 when the ship carries more than its
capacity, which is allowed while docked and refused on undocking.
==================
*/
void dc_det_shop_status(char *text, size_t size)
{
    if (!text || size == 0)
        return;
    int64_t cash = 0, free = 0;
    if (kz_ships) {
        const KZSHT_ship &p = kz_ships[0];
        cash = p.cash > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : p.cash;
        free = static_cast<int64_t>(p.design.cargo_capacity) - kzsh_det_cargo_load(&p);
    }
    std::snprintf(text, size, "CASH %-8d   FREE HOLD CAPACITY %lld", static_cast<int>(cash),
                  static_cast<long long>(free));
}

/*
==================
dc_update_shop_status

The status line of the five trading windows.
==================
*/
void dc_update_shop_status()
{
    char text[DC_LABEL_SIZE];
    dc_det_shop_status(text, sizeof text);
    for (WNT_window *w : {dc_stock_win, dc_ord_win, dc_gun_win, dc_beam_win, dc_eqp_win})
        if (w && w->panes[0].type == WN_PANE_BUTTONS)
            wn_set_label(w->panes[0].body.gadgets[0].label, "%s", text);
}

/*
==================
dc_create_stock_win

The stock exchange's record at start-up: hidden, its status pane and its scrolled row pane.
==================
*/
void dc_create_stock_win()
{
    if (!dc_stock_win)
        return;
    WNT_window &w = *dc_stock_win;
    wnut_frame(w, "STOCK EXCHANGE", 100, 150, 530, 580, 100, 50, 530, 580);
    w.icon_x = 20, w.icon_y = 150;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_free_gadgets(wnut_pane(w, 0, WN_PANE_BUTTONS, 0, &in_window_settings.fill_colour, 10, 20, 470, 40, 10, 40));
    wnut_free_gadgets(wnut_pane(w, 1, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 10, 60, 480, 500, 100, 40));
}

/*
==================
dc_create_stock_list

The rows from the market traded on. Names and prices are formatted here only; a trade rewrites
the quantity and the status lines alone.
==================
*/
void dc_create_stock_list()
{
    if (!dc_stock_win)
        return;
    WNT_pane_body &status = dc_stock_win->panes[0].body;
    WNT_pane_body &rows = dc_stock_win->panes[1].body;
    wnut_free_gadgets(status);
    wnut_free_gadgets(rows);
    char text[DC_LABEL_SIZE];
    dc_det_shop_status(text, sizeof text);
    wnut_gadget(status, 0, WN_LABEL, text, 10, 10, dc_stock_win_cb);
    for (int i = 0; i < DC_STOCK_ROWS; ++i) {
        const ECT_market_item *item = ec_market_item(dc_dock_market, 0, static_cast<uint32_t>(i));
        const int32_t y = 40 + 23 * i;
        WNT_gadget &spin = wnut_gadget(rows, i, WN_SPIN_INT, "", 190, y, dc_stock_win_cb);
        spin.width = 150;
        spin.a.i = -100000, spin.b.i = 100000, spin.c.i = 1;
        spin.d = kz_ships ? &kz_ships[0].holds[0][i] : nullptr;
        std::snprintf(text, sizeof text, "%d", item ? item->current_stock : 0);
        wnut_gadget(rows, 30 + i, WN_LABEL, text, 402, y, dc_stock_win_cb);
        wnut_gadget(rows, 48 + 2 * i, WN_LABEL, ec_goods[i].name, 10, y, dc_stock_win_cb);
        std::snprintf(text, sizeof text, "\xA3%d", item ? item->price : 0);
        wnut_gadget(rows, 49 + 2 * i, WN_LABEL, text, 346, y, dc_stock_win_cb);
    }
    wnut_gadget(rows, DC_STOCK_HEADER, WN_LABEL, "Stock Item               Sell     HOLD     Buy  Price   Quantity", 10,
                14, dc_stock_win_cb);
    rows.g.content_width = 480;
    rows.g.content_height = 456;
}

/*
==================
dc_stock_win_cb

A spin gadget of good 0-17 trades its row; every other gadget does nothing.
==================
*/
void dc_stock_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 1 || gadget >= static_cast<uint32_t>(DC_STOCK_ROWS) || !dc_trade_hold_row(0, gadget))
        return;
    const ECT_market_item *item = ec_market_item(dc_dock_market, 0, gadget);
    wn_set_label(dc_stock_win->panes[1].body.gadgets[30 + gadget].label, "%d", item ? item->current_stock : 0);
    dc_update_shop_status();
}
