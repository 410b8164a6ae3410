// The docked and landed screen: its windows, the dock state every shop trades through, and the
// shops' shared transaction. The entry points other folders call are declared in trade/trade.h.
// Its folder holds the dock screen and its shops (dock_*), the contract boards, the fitting shops
// and ship yard (dock_facilities.h) and the ship advert of the boards (advert.h).
#pragma once
#include <cstddef>
#include <cstdint>

struct ECT_market;
struct ECT_market_item;
struct WNT_window;
struct WNT_pane;

/* ---- dock state (dock.cpp) ---- */
constexpr int DC_WINDOWS = 16;
constexpr uint32_t DC_ERROR_TEXT_SIZE = 1000;
constexpr uint32_t DC_LABEL_SIZE = 80; // status and price labels
constexpr int DC_STOCK_ROWS = 18, DC_GUN_ROWS = 20, DC_BEAM_ROWS = 6, DC_MISSILE_ROWS = 20, DC_EQP_ROWS = 7;

// The market traded on: the station's or city's own. Never null; before any entry (or when the
// entry finds no market) it names an empty market of the dock's own.
extern ECT_market *dc_dock_market;
extern int32_t dc_dock_station; // -1 in a city
extern uint32_t dc_dock_planet;
// The hold counts as last settled by a trade, one array per section of the hold.
extern int32_t dc_hold_stock[DC_STOCK_ROWS];
extern int32_t dc_hold_gun[DC_GUN_ROWS];
extern int32_t dc_hold_beam[DC_BEAM_ROWS];
extern int32_t dc_hold_missile[DC_MISSILE_ROWS];
extern int32_t dc_hold_eqp[DC_EQP_ROWS];
// The last settled array of a hold section (0 goods ... 4 equipment) and its length; null past 4.
int32_t *dc_hold_copy(uint32_t section, uint32_t *rows);

extern WNT_window *dc_main_win, *dc_stock_win, *dc_ord_win, *dc_gun_win, *dc_beam_win, *dc_yard_win,
    *dc_work_win, *dc_fit_win, *dc_load_win, *dc_eqp_win, *dc_error_win, *dc_msg_win, *dc_pol_miss_win,
    *dc_navy_miss_win, *dc_ship_win, *dc_mission_win;
extern WNT_window *dc_win_list[DC_WINDOWS];
extern char *dc_error_text;

// Set by the entry, a trade and a refresh; the dump writes the market's lines and clears it.
extern uint8_t dc_market_dump_due;
// The frame's `market dock` lines when due.
void dc_dump_market();

// The screen's window records have been built (start-up has run dc_init).
bool dc_built();
// Entry steps 2: the market, station and planet of where the player's ship is; the previous
// target stays (with an error entry) when the record names no market in use.
void dc_det_dock_market();
// Entry step 5: the five trading windows' lists from the market, in the fixed order.
void dc_create_shop_lists();

// The steps of dc_enter_dock, run in table order.
struct DCT_entry_step {
    const char *name;
    void (*run)();
};
constexpr int DC_ENTRY_STEPS = 19;
extern DCT_entry_step dc_entry_steps[DC_ENTRY_STEPS];

// Sets up Direct3D for a 3-D item view at (x, y), width wide; factor receives the projection factor.
void dc_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *factor);

/* ---- the transaction and the stock exchange (dock_stock.cpp) ---- */
// Settles the difference between a count the gadget edited and its last settled count against
// the market's stock and the cash; unit_value is the cash gained per unit moved into the hold
// (the negated price).
void dc_trade_item(int32_t *count, int32_t *last, int32_t *stock, int32_t unit_value, int32_t *cash);
// Trades row `row` of hold section `section` through the transaction: the ship's count as the
// gadget left it, the settled copy, the market item and the ship's cash; the settled results are
// stored back. False when the row is not traded here.
bool dc_trade_hold_row(uint32_t section, uint32_t row);
// "CASH %-8d   FREE HOLD CAPACITY %d"; the free capacity may be below 0.
void dc_det_shop_status(char *text, size_t size);
void dc_update_shop_status();
void dc_create_stock_win();
void dc_create_stock_list();
void dc_stock_win_cb(uint32_t pane, uint32_t gadget);

/* ---- equipment (dock_eqp.cpp) ---- */
void dc_create_eqp_win();
void dc_create_eqp_list();
// One row of the shop's pane 1, gadgets `first` to `first` + 3, for the ship's count of item `row`.
void dc_create_eqp_row(uint32_t first, uint32_t row, const ECT_market_item *item, const char *label);
void dc_eqp_win_cb(uint32_t pane, uint32_t gadget);

/* ---- cannon and ordnance shops (dock_weapon.cpp) ---- */
void dc_create_gun_win();
void dc_create_beam_win();
void dc_create_ord_win();
void dc_create_gun_list();
void dc_create_beam_list();
void dc_create_ord_list();
void dc_gun_win_cb(uint32_t pane, uint32_t gadget);
void dc_beam_win_cb(uint32_t pane, uint32_t gadget);
void dc_ord_win_cb(uint32_t pane, uint32_t gadget);
void dc_draw_view_background(int32_t x, int32_t y, uint32_t width);
void dc_draw_object_view(WNT_pane *pane, int32_t x, int32_t y, uint32_t width, uint32_t x_angle, uint32_t y_angle,
                         uint32_t z_angle, uint32_t poly_def_id);
// The six lines of a shop's item view for a catalogue row, bounded; false for a row not listed.
// shop: 0 light cannons, 1 heavy cannons, 2 ordnance.
bool dc_det_item_lines(uint32_t shop, uint32_t row, char (*lines)[DC_LABEL_SIZE]);

/* ---- contract boards (dock_boards.cpp; the rest in dock_boards.h) ---- */
void dcmi_init();
void dcmi_reset_mission_wins();
void dcmi_update_mission_wins();

/* ---- ship yard, workshop, fitters and loaders (dock_facilities.cpp and the shop files; their
   state and actions in dock_facilities.h) ---- */
void dcyd_create_yard_win();
void dc_create_work_win();
void dc_create_fit_win();
void dc_create_load_win();
// Entry step 7's reset of each shop's item view and selection.
void dcyd_reset_yard_win();
void dc_reset_work_win();
void dc_reset_fit_win();
void dc_reset_load_win();
void dcyd_update_yard_win();
void dc_update_work_win(uint32_t clear_ticks);
void dc_update_fit_win();
void dc_update_load_win();
