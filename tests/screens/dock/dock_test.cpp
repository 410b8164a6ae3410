// The dock screen on the null back end: the shared transaction, the status line, the letter keys,
// the entry into a dock and the market refresh, the error statement and the shops' callbacks, on a
// small hand-filled market and ship record.
#include "base/clock.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* ---- the transaction ---- */

struct TradeCase {
    const char *what;
    int32_t count, last, stock, unit, cash;           // before
    int32_t want_count, want_stock, want_cash;        // after; last always becomes the count
};

TEST(DockTrade, SettlesEachCaseAsTheTableSays)
{
    const TradeCase cases[] = {
        {"selling more than held sells what is held", -5, 10, 100, -100, 1000, 0, 110, 2000},
        {"buying past the stock buys the stock", 10, 0, 3, -100, 10000, 3, 0, 9700},
        {"buying past the cash buys what it pays for", 5, 0, 100, -100, 250, 2, 98, 50},
        {"a purchase that spends the cash exactly goes through", 5, 0, 100, -100, 500, 5, 95, 0},
        {"no change, no trade", 4, 4, 10, -100, 7, 4, 10, 7},
        {"a plain sale", 3, 8, 0, -40, 0, 3, 5, 200},
        // A free item costs nothing and is never cut by the cash, even below 0; its price of 0
        // divides nothing.
        {"a free item with cash below 0", 5, 0, 100, 0, -50, 5, 95, -50},
        // A sale is never cut by the cash, so it sells what was asked, no more.
        {"a sale with cash below 0 sells what was asked", 5, 10, 0, -100, -1000, 5, 5, -500},
        {"a purchase with cash below 0 buys nothing", 5, 0, 100, -100, -50, 0, 100, -50},
        {"a purchase with the stock below 0 buys nothing", 5, 0, -7, -100, 1000, 0, -7, 1000},
        // The cash change is taken in 64 bits and saturates.
        {"a sale worth more than the largest cash", 0, 100000, 0, -INT32_MAX, INT32_MAX, 0, 100000, INT32_MAX},
    };
    for (const TradeCase &c : cases) {
        int32_t count = c.count, last = c.last, stock = c.stock, cash = c.cash;
        dc_trade_item(&count, &last, &stock, c.unit, &cash);
        EXPECT_EQ(count, c.want_count) << c.what;
        EXPECT_EQ(last, c.want_count) << c.what;
        EXPECT_EQ(stock, c.want_stock) << c.what;
        EXPECT_EQ(cash, c.want_cash) << c.what;
    }
}

/* ---- the screen, on a hand-made station market and ship ---- */

class DockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!dc_built())
            dc_init();
    }
    void SetUp() override
    {
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{}); // the whole table, as the game allocates it
        stations.assign(KZST_MAX_STATIONS, KZSTT_station{});
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        kz_ships = ships.data();
        kzst_stations = stations.data();
        sl_planets = planets.data();
        sl_system_state.planet_count = 3;
        sl_system_state.current_planet = 2;
        planets[2].city_count = 1;
        planets[2].base_count = 1;
        KZSHT_ship &p = ships[0];
        p.mode = KZ_MODE_STATION_DOCKED;
        p.station = 4;
        p.cash = 10000;
        p.design.cargo_capacity = 100;
        stations[4].in_use = 1;
        stations[4].planet = 2;
        fill(stations[4].market, 100, 50);
        fill(planets[2].cities[0].market, 30, 9);
        fill(planets[2].cities[1].market, 40, 8);
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        std::memset(&di_mouse_state, 0, sizeof di_mouse_state);
        std::memset(&di_old_mouse_state, 0, sizeof di_old_mouse_state);
        game_mouse_x = game_mouse_y = 1;
        op_options_active = 0;
        for (WNT_window *w : dc_win_list)
            if (w->kind != WN_MENUBAR_WINDOW) {
                w->hidden = 1;
                w->mouse_state = 0;
            }
        in_window_settings.error_timeout = 2;
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        kzst_stations = nullptr;
        sl_planets = nullptr;
        dc_dock_market = &spare; // never left pointing into this fixture's tables
    }
    static void fill(ECT_market &m, int32_t price, int32_t stock)
    {
        m = {};
        for (uint32_t s = 0; s < static_cast<uint32_t>(EC_SECTIONS); ++s)
            for (uint32_t r = 0; r < ec_section_used[s]; ++r) {
                ECT_market_item *item = ec_market_item(&m, s, r);
                item->price = price + static_cast<int32_t>(r);
                item->current_stock = item->normal_stock = stock;
            }
    }
    static std::string label(WNT_window *w, int pane, int gadget)
    {
        return w->panes[pane].body.gadgets[gadget].label;
    }
    void press(std::initializer_list<uint8_t> keys)
    {
        std::memcpy(di_old_keys, di_keys, sizeof di_keys);
        std::memset(di_keys, 0, sizeof di_keys);
        for (uint8_t k : keys)
            di_keys[k] = 0x80;
        dc_win_get_user_input();
    }
    std::vector<KZSHT_ship> ships;
    std::vector<KZSTT_station> stations;
    std::vector<PLT_planet> planets;
    static ECT_market spare;
};
ECT_market DockTest::spare;

TEST_F(DockTest, TheWindowsStandInListOrderWithTheirTitles)
{
    const char *titles[DC_WINDOWS] = {"",
                                      "STOCK EXCHANGE",
                                      "ORDNANCE",
                                      "LIGHT CANNONS",
                                      "HEAVY CANNONS",
                                      "SHIPYARD",
                                      "WORKSHOP",
                                      "WEAPON FITTERS SHOP",
                                      "MISSILE MAGAZINE LOADERS SHOP",
                                      "EQUIPMENT SHOP",
                                      "ERROR STATEMENT",
                                      "MESSAGES",
                                      "POLICE CONTRACT",
                                      "ROYAL NAVY CONTRACT",
                                      "LONG RANGE SCANNERS",
                                      "CONTRACTS"};
    // The links run from the menubar through every window in the list's order.
    const WNT_window *w = dc_main_win;
    for (int i = 0; i < DC_WINDOWS; ++i, w = w->next) {
        ASSERT_NE(w, nullptr) << i;
        if (i > 0) {
            EXPECT_STREQ(w->title, titles[i]) << i;
        }
    }
    EXPECT_EQ(w, nullptr);
    // The STOCK menu holds all six of its items.
    const WNT_menubar_body &bar = dc_main_win->panes[0].bar;
    EXPECT_EQ(bar.menus[0].item_count, 6u);
    EXPECT_STREQ(bar.items[5].label, "SHIPYARD         <Y>");
    EXPECT_EQ(bar.items[5].window, dc_yard_win);
    EXPECT_STREQ(bar.items[13].label, "ROYAL NAVY             <N>");
}

TEST_F(DockTest, EntryTargetsTheStationMarketAndTakesTheHoldsAfresh)
{
    ships[0].holds[0][7] = 12;
    ships[0].holds[4][0] = 2;
    ships[0].turret_targets[49][0] = 3;
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &stations[4].market);
    EXPECT_EQ(dc_dock_station, 4);
    EXPECT_EQ(dc_dock_planet, 2u);
    EXPECT_EQ(dc_hold_stock[7], 12);
    EXPECT_EQ(dc_hold_eqp[0], 2);
    EXPECT_EQ(ships[0].turret_targets[49][0], 65535);
    EXPECT_EQ(ships[0].turret_targets[0][1], 65535);
    // The lists come from the market: the stock exchange's quantity and price of Food (row 7).
    EXPECT_EQ(label(dc_stock_win, 1, 30 + 7), "50");
    EXPECT_EQ(label(dc_stock_win, 1, 49 + 14), "\xA3" "107");
    EXPECT_EQ(label(dc_eqp_win, 1, 11), "50");
    EXPECT_EQ(label(dc_stock_win, 0, 0), "CASH 10000      FREE HOLD CAPACITY " + std::to_string(100 - kzsh_det_cargo_load(&ships[0])));
}

std::vector<int> entry_calls;
template <int I> void record_step()
{
    entry_calls.push_back(I);
}
template <size_t... I> void install_step_fakes(std::index_sequence<I...>)
{
    ((dc_entry_steps[I].run = record_step<static_cast<int>(I)>), ...);
}

TEST_F(DockTest, EntryRunsItsStepsInOrder)
{
    const char *names[DC_ENTRY_STEPS] = {
        "dc_hide_cockpit_contacts", "dc_det_dock_market",  "mi_ship_docked",       "dc_copy_holds",
        "dc_create_stock_list",     "dc_create_ord_list",  "dc_create_gun_list",   "dc_create_beam_list",
        "dc_create_eqp_list",       "dcmi_reset_mission_wins", "dc_clear_turret_targets", "dcyd_reset_yard_win",
        "dcyd_update_yard_win",     "dc_reset_work_win",   "dc_update_work_win",   "dc_reset_fit_win",
        "dc_update_fit_win",        "dc_reset_load_win",   "dc_update_load_win"};
    for (int i = 0; i < DC_ENTRY_STEPS; ++i)
        EXPECT_STREQ(dc_entry_steps[i].name, names[i]);
    DCT_entry_step saved[DC_ENTRY_STEPS];
    std::copy(std::begin(dc_entry_steps), std::end(dc_entry_steps), saved);
    install_step_fakes(std::make_index_sequence<DC_ENTRY_STEPS>());
    entry_calls.clear();
    dc_enter_dock();
    std::copy(std::begin(saved), std::end(saved), dc_entry_steps);
    std::vector<int> want(DC_ENTRY_STEPS);
    for (int i = 0; i < DC_ENTRY_STEPS; ++i)
        want[i] = i;
    EXPECT_EQ(entry_calls, want);
    // The cockpit's scanner, messages and contracts windows are hidden by the real first step.
    scwn_ship_win.hidden = scwn_msg_win.hidden = scwn_mission_win.hidden = 0;
    dc_enter_dock();
    EXPECT_EQ(scwn_ship_win.hidden + scwn_msg_win.hidden + scwn_mission_win.hidden, 3u);
}

TEST_F(DockTest, EntryInACityAndRefusedTargets)
{
    ships[0].mode = KZ_MODE_CITY_LANDED;
    ships[0].landing_city = 1; // the base after the one city
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
    EXPECT_EQ(dc_dock_station, -1);
    EXPECT_EQ(dc_dock_planet, 2u);
    // A city past the planet's cities and bases, a station not in use, a ship in flight: the
    // previous target stays.
    ships[0].landing_city = 2;
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
    ships[0].mode = KZ_MODE_STATION_DOCKED;
    ships[0].station = 5;
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
    ships[0].station = -1;
    dc_update_market();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
    ships[0].mode = KZ_MODE_USER;
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
    sl_system_state.current_planet = 3; // past the records in use
    ships[0].mode = KZ_MODE_CITY_LANDED;
    ships[0].landing_city = 0;
    dc_enter_dock();
    EXPECT_EQ(dc_dock_market, &planets[2].cities[1].market);
}

TEST_F(DockTest, ADriftRefreshShowsTheMarketAndKeepsTheSettledCopies)
{
    ships[0].holds[0][7] = 12;
    dc_enter_dock();
    ships[0].holds[0][7] = 4; // cargo lost in flight is no trade
    stations[4].market.goods[7].current_stock = 77;
    dc_update_market();
    EXPECT_EQ(dc_hold_stock[7], 12);
    EXPECT_EQ(label(dc_stock_win, 1, 30 + 7), "77");
    EXPECT_EQ(ships[0].cash, 10000u);
    // Re-entering takes the hold afresh: nothing is charged or paid for the change.
    dc_enter_dock();
    EXPECT_EQ(dc_hold_stock[7], 4);
    EXPECT_EQ(ships[0].cash, 10000u);
}

TEST_F(DockTest, ShopGadgetsTradeOnTheMarketAndRefreshTheStatus)
{
    dc_enter_dock();
    // Five Food (price 107) through the stock exchange's spin gadget.
    ships[0].holds[0][7] = 5;
    dc_stock_win_cb(1, 7);
    EXPECT_EQ(ships[0].cash, 10000u - 5 * 107);
    EXPECT_EQ(stations[4].market.goods[7].current_stock, 45);
    EXPECT_EQ(dc_hold_stock[7], 5);
    EXPECT_EQ(label(dc_stock_win, 1, 37), "45");
    const std::string status = label(dc_stock_win, 0, 0);
    EXPECT_EQ(label(dc_eqp_win, 0, 0), status);
    EXPECT_EQ(label(dc_gun_win, 0, 0), status);
    // A "Shield Unit" asked for beyond the cash: what the cash pays for, the count settled.
    ships[0].cash = 250;
    ships[0].holds[4][0] = 9;
    dc_eqp_win_cb(1, 10);
    EXPECT_EQ(ships[0].holds[4][0], 2u); // 2 x 100
    EXPECT_EQ(ships[0].cash, 50u);
    EXPECT_EQ(label(dc_eqp_win, 1, 11), "48");
    // The last ordnance row, "FURY" (19), trades like every other; its name button only selects.
    ships[0].cash = 10000;
    ships[0].holds[3][19] = 1;
    dc_ord_win_cb(1, 50 + 19);
    EXPECT_EQ(stations[4].market.missiles[19].current_stock, 49);
    EXPECT_EQ(dc_ord_win->panes[2].body.drawing.user[0], 19u);
    dc_ord_win_cb(1, 3);
    EXPECT_EQ(dc_ord_win->panes[2].body.drawing.user[0], 3u);
    // A count the gadget wrote below zero sells what is held and never stays below zero.
    ships[0].holds[3][19] = static_cast<uint32_t>(-5);
    dc_ord_win_cb(1, 50 + 19);
    EXPECT_EQ(ships[0].holds[3][19], 0u);
    EXPECT_EQ(stations[4].market.missiles[19].current_stock, 50);
    // Other gadgets and panes do nothing.
    const uint32_t cash = ships[0].cash;
    dc_stock_win_cb(1, 30);
    dc_eqp_win_cb(1, 11);
    dc_gun_win_cb(0, 52);
    EXPECT_EQ(ships[0].cash, cash);
}

TEST_F(DockTest, StatusLineShowsAFreeCapacityBelowZero)
{
    ships[0].cash = 250;
    ships[0].design.cargo_capacity = 3;
    ships[0].holds[4][0] = 5; // equipment weighs one a unit
    char text[DC_LABEL_SIZE];
    dc_det_shop_status(text, sizeof text);
    EXPECT_STREQ(text, "CASH 250        FREE HOLD CAPACITY -2");
}

TEST_F(DockTest, LetterKeysToggleOnceAPressAndSeveralActInOneFrame)
{
    press({DIK_S});
    EXPECT_EQ(dc_stock_win->hidden, 0u);
    press({DIK_S}); // held: no second toggle
    EXPECT_EQ(dc_stock_win->hidden, 0u);
    press({});
    press({DIK_S});
    EXPECT_EQ(dc_stock_win->hidden, 1u);
    press({DIK_E, DIK_G, DIK_L});
    EXPECT_EQ(dc_eqp_win->hidden, 0u);
    EXPECT_EQ(dc_gun_win->hidden, 0u);
    EXPECT_EQ(dc_ship_win->hidden, 0u);
    // Keys act in their fixed order (L ... G, B, E): the last one's window ends on top.
    EXPECT_GT(dc_eqp_win->z_order, dc_gun_win->z_order);
    EXPECT_GT(dc_gun_win->z_order, dc_ship_win->z_order);
    // Nothing while the options overlay is open.
    press({});
    op_options_active = 1;
    press({DIK_S});
    EXPECT_EQ(dc_stock_win->hidden, 1u);
}

TEST_F(DockTest, NoKeyActsWhileAWindowHoldsTheMouse)
{
    dc_stock_win->hidden = 0;
    dc_stock_win->mouse_state = WN_MS_EDIT_FOCUS; // kept with the button up
    press({DIK_E});
    EXPECT_EQ(dc_eqp_win->hidden, 1u);
    dc_stock_win->mouse_state = 0;
    press({});
    press({DIK_E});
    EXPECT_EQ(dc_eqp_win->hidden, 0u);
}

TEST_F(DockTest, ErrorStatementsFollowTheTimeout)
{
    in_window_settings.error_timeout = 0;
    dc_error_statement("Cannot undock.Cargo capacity exceeded");
    EXPECT_EQ(dc_error_win->hidden, 1u);
    in_window_settings.error_timeout = 2;
    game_seconds = 17;
    const std::string longer(DC_ERROR_TEXT_SIZE + 50, 'x');
    dc_error_statement(longer.c_str());
    EXPECT_EQ(std::strlen(dc_error_text), DC_ERROR_TEXT_SIZE - 1);
    dc_error_statement("%s%n");
    EXPECT_STREQ(dc_error_text, "%s%n");
    EXPECT_EQ(dc_error_win->hidden, 0u);
    EXPECT_EQ(dc_error_win->auto_close, 2u);
    EXPECT_EQ(dc_error_win->opened_at, 17u);
}

TEST_F(DockTest, ItemLinesOfTheShops)
{
    dc_enter_dock();
    char lines[6][DC_LABEL_SIZE];
    ASSERT_TRUE(dc_det_item_lines(0, 2, lines));
    EXPECT_STREQ(lines[4], "PRICE         : \xA3" "102");
    EXPECT_STREQ(lines[5], "QUANTITY AVL  : 50");
    stations[4].market.light_cannons[2].current_stock = 0;
    ASSERT_TRUE(dc_det_item_lines(0, 2, lines));
    EXPECT_STREQ(lines[5], "QUANTITY AVL  : 0");
    ASSERT_TRUE(dc_det_item_lines(2, 19, lines));
    EXPECT_EQ(std::string(lines[1]).rfind("MISSILE CLASS : ", 0), 0u);
    EXPECT_EQ(std::string(lines[2]).rfind("MISSILE TYPE  : ", 0), 0u);
    // Rows no shop lists: the spark guns, a seventh heavy cannon.
    EXPECT_FALSE(dc_det_item_lines(0, 1, lines));
    EXPECT_FALSE(dc_det_item_lines(1, 6, lines));
    EXPECT_FALSE(dc_det_item_lines(3, 2, lines));
}

} // namespace
