// Trade, missions and docking (the dock and contract windows are in screens/dock/ and
// screens/cockpit/). May include the folders up to surface, and ships and weapons beside it.
#pragma once
#include "systems/systems.h"

#include <cstddef>
#include <cstdint>

/* ---- markets (economy.cpp) ---- */
// A ship owner's record with one employer (police or navy).
struct MIT_employment {
    uint32_t destroyed;
    uint32_t salvaged;
    int32_t score;          // never below 0
    uint32_t failures;      // consecutive
    int32_t failure_points; // of the failures not yet paid for
};
static_assert(sizeof(MIT_employment) == 20);


// A row of the goods or the equipment table: the name, zero-padded, and the price bounds.
struct ECT_item_row {
    char name[32];
    uint16_t min_price, max_price;
};
static_assert(sizeof(ECT_item_row) == 36);

// The goods, "Deuterium" (the jump fuel) first, and the equipment items.
constexpr int EC_GOODS = 18;
constexpr int EC_EQUIPMENT = 7;
extern const ECT_item_row ec_goods[EC_GOODS];
extern const ECT_item_row ec_equipment[EC_EQUIPMENT];

// The five sections of a market: goods, light cannons, heavy cannons, missiles, equipment.
constexpr int EC_SECTIONS = 5;
extern const uint32_t ec_section_used[EC_SECTIONS]; // 18, 20, 6, 20, 7
// A used item of a market (row below the section's used count), or null.
ECT_market_item *ec_market_item(ECT_market *market, uint32_t section, uint32_t row);

// The price of an item in the system totals (record 0) from the system's production and
// consumption, and a planet's price from the system price and its own figures.
int32_t ec_det_system_price(uint32_t section, uint32_t row, uint32_t production, uint32_t consumption);
int32_t ec_det_planet_price(uint32_t section, uint32_t row, int32_t system_price, uint32_t production,
                            uint32_t consumption);

struct PLT_planet;
// Production and consumption of one planet record by its type; an unknown type ends the program.
void ec_det_planet_economy(PLT_planet *planet);
// The market of a new station: its planet's, prices moved a tenth by the planet's net.
void ec_create_station_market(int32_t station, PLT_planet *planets);
// Moves a market's current stocks toward their normal stocks; 1 when any item moved.
int ec_drift_market(ECT_market *market);
// Called when a drifted market is the one the player trades at (the dock screen's refresh).
extern void (*ec_market_refresh)();
// The round robin of ec_update_system_economy: kept for the whole run, never saved or reset.
extern uint32_t ec_update_calls, ec_planet_cursor, ec_city_cursor;

void mi_planet_visited(int star, int planet);
void dc_init();
void mi_init();
// Tells the contracts a ship was destroyed; attacker -1 none, 0 the player.
void mi_ship_destroyed(uint32_t ship, int32_t attacker);
// Tells the contracts a ship was salvaged; salvager -1 none, 0 the player.
void mi_ship_salvaged(uint32_t ship, int32_t salvager);
void miwn_init();

/* ---- the docked and landed screen (dock.cpp) ---- */
int dc_win_get_user_input(); // nonzero when its windows took the mouse
void dc_error_statement(const char *text);
// The player's ship has docked at a station: the docked screen opens.
void dc_enter_dock();
// Re-copies the market where the player is docked or landed into the dock screen.
void dc_update_market();

/* ---- the frame's trade steps ---- */
struct PLT_planet;
void dc_draw_dock_win();
void ec_update_system_economy(PLT_planet *planets, uint32_t planet_count);

/* ---- what a new system asks of trade (economy.cpp, mission.cpp) ---- */
struct PLT_sun;
void ec_create_system_economy(PLT_planet *planets, PLT_sun *sun, uint32_t planet_count);
void mi_create_system_missions();
#include "trade/mission.h"
struct WNT_pane;
// The view boxes (gadgets 11-17) and angle sliders (20-22) of a 3-D item view; gear may be null.
void dc_create_view_option_pane(WNT_pane *pane, uint32_t option, uint32_t *x_angle, uint32_t *y_angle,
                                uint32_t *z_angle, uint32_t *gear, int32_t x, int32_t y,
                                void (*callback)(uint32_t pane, uint32_t gadget));
void dc_set_view_option(WNT_pane *pane, uint32_t option);
// The angles view box `option` (0-6) presets; an angle the box keeps is left as it is.
void dc_preset_view_angles(uint32_t option, uint32_t *x_angle, uint32_t *y_angle, uint32_t *z_angle);

/* ---- what trade and its screens ask of the application above (trade_app.cpp) ---- */
// Start-up connects them (in_connect_systems); an entry left null is skipped.
struct TRT_app_calls {
    // The dock screen's messages window and its gadget callback.
    void (*msg_init_win)(WNT_window *window, WNT_window *next, WNT_window *previous,
                         void (*callback)(uint32_t pane, uint32_t gadget));
    void (*msg_win_cb)(WNT_window *window, uint32_t pane, uint32_t gadget);
    // The contracts' clock stands while the game is paused or the options overlay is open.
    const uint8_t *paused;
    const uint8_t *options_active;
    const uint32_t *jump_time; // the seconds counter at the last system build
    // Builds a star's planets into a table without touching the current system.
    void (*preview_system)(int32_t star, PLT_planet *planets, uint32_t *planet_count,
                           uint32_t time_value);
};
extern TRT_app_calls tr_app;
