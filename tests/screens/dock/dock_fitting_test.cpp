// The fitting shops on the null back end: the mount class rules, the fitters' and loaders' moves,
// the workshop's repairs and the ship yard's purchase, on a small hand-made design docked at a
// hand-filled station.
#include "base/settings.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Indices of the eight components of the hand-made design; each weapon slot's weapon field names
// one of them, and the tests use them to reach a slot's component damage.
enum : uint32_t { FUSELAGE = 0, NECK = 1, COCKPIT = 2, GUN = 3, TURRET = 4, HEAVY = 5, UNCLEAR = 6, THRUST = 7 };

class DockFittingTest : public ::testing::Test {
protected:
    // dc_init runs at most once for the suite, because the dock windows are globals shared by
    // every test.
    static void SetUpTestSuite()
    {
        if (!dc_built())
            dc_init();
    }
    void SetUp() override
    {
        // The whole ship and station tables are rebuilt for each test and the globals are pointed
        // at this fixture's vectors, so no test sees another's ships.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        stations.assign(KZST_MAX_STATIONS, KZSTT_station{});
        polys.assign(KZ_MAX_SHIPS, RNT_poly{});
        kz_ships = ships.data();
        kzst_stations = stations.data();
        stations[0].in_use = 1;
        fill(stations[0].market);
        // Costs, trades and repairs all read dc_dock_market, so it must point at station 0's
        // freshly filled market before any shop call.
        dc_dock_market = &stations[0].market;
        dc_dock_station = 0;
        in_window_settings.error_timeout = 2;
        KZSHT_ship &p = ships[0];
        p.poly = &polys[0];
        p.mode = KZ_MODE_STATION_DOCKED;
        p.station = 0;
        p.port = 2;
        p.gun_aim = 4000.0f;
        p.design = design("Redure");
        // Gives one of each of rows 0 to 19 in hold sections 1 and 3, and rows 0 to 5 in section
        // 2. The tests count from these ones: a C-2 returned to holds[2][1] makes it 2.
        for (uint32_t r = 0; r < 20; ++r)
            p.holds[1][r] = p.holds[3][r] = 1;
        for (uint32_t r = 0; r < 6; ++r)
            p.holds[2][r] = 1;
        // Read in the field order the trade-in test sets (capacity, loaded, mount, missile class):
        // magazine 0 has 8 places and serves slot 2, and magazine 1 has 5 places and serves slot
        // 3. Both start empty.
        p.magazine_count = 2;
        p.magazines[0] = {8, 0, 2, 1, {}};
        p.magazines[1] = {5, 0, 3, 0, {}};
        // Every place starts at 0xFFFFFFFF, the value the unload test expects to find in a place
        // after it is emptied.
        for (KZSHT_magazine &m : p.magazines)
            for (uint32_t &r : m.rows)
                r = 0xFFFFFFFF;
        // Runs after the holds above are set, once for each of the five hold sections.
        for (int s = 0; s < 5; ++s)
            dc_hold_copy(static_cast<uint32_t>(s), nullptr);
        // The shop windows' rows, selections and views are globals, so they are reset here or the
        // previous test's choices would carry over.
        dc_reset_fit_win();
        dc_reset_load_win();
        dc_reset_work_win();
        dcyd_reset_yard_win();
        // Clears the start of the error text, so an EXPECT_STREQ can only match a message raised
        // by this test.
        std::memset(dc_error_text, 0, 16);
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        kzst_stations = nullptr;
        // Leaves the dock globals pointing at a static market and no station, because the vectors
        // they pointed into are freed with the fixture.
        dc_dock_market = &spare;
        dc_dock_station = -1;
    }
    // Each used row of every section gets price 100 plus its row (row 7 costs 107) and a stock of
    // 50.
    static void fill(ECT_market &m)
    {
        m = {};
        for (uint32_t s = 0; s < static_cast<uint32_t>(EC_SECTIONS); ++s)
            for (uint32_t r = 0; r < ec_section_used[s]; ++r) {
                ECT_market_item *item = ec_market_item(&m, s, r);
                item->price = 100 + static_cast<int32_t>(r);
                item->current_stock = item->normal_stock = 50;
            }
    }
    // Sets only the fields the fitting code reads; model 65535 gives the component no model.
    static void comp(SDSHT_ship_design &d, uint32_t c, uint32_t type, float size, uint32_t max_damage)
    {
        d.comps[c].type = type;
        d.comps[c].size = size;
        d.comps[c].max_damage = max_damage;
        d.comps[c].model = 65535;
    }
    // Places a slot at (0, y, z) on the fuselage, with its weapon field naming the component that
    // holds the weapon.
    static void slot(SDSHT_ship_design &d, uint32_t s, uint16_t kind, uint16_t row, uint16_t weapon, float y, float z)
    {
        d.weapons[s] = {kind, row, {0.0f, y, z}, FUSELAGE, weapon};
    }
    // A fuselage carrying a neck and cockpit, a class 1 gun mount, a class 9 turret, a class 2 heavy
    // mount holding PLASMA CANNON C-2, and a class 1 heavy mount behind and below it (unclear).
    static SDSHT_ship_design design(const char *name)
    {
        SDSHT_ship_design d{};
        d.ship_type = 4;
        std::snprintf(d.name, sizeof d.name, "%s", name);
        d.radius = 10.0f;
        // Every slot is first marked unused with 65535, so only the four slots set below exist.
        for (SDSHT_weapon_pos &w : d.weapons)
            w.kind = w.row = w.mount = w.weapon = 65535;
        d.comp_count = 8;
        comp(d, FUSELAGE, 4, 10.0f, 100);
        comp(d, NECK, 5, 4.0f, 100);
        comp(d, COCKPIT, 6, 4.0f, 100);
        comp(d, GUN, 120, 1.0f, 0);
        comp(d, TURRET, 128, 1.0f, 0);
        // The heavy component's max_damage is beam row 1's, so it matches the C-2 that slot 2
        // holds.
        comp(d, HEAVY, 131, 1.0f, sdwd_beam_weapons[1].max_damage);
        comp(d, UNCLEAR, 130, 1.0f, 0);
        comp(d, THRUST, 140, 1.0f, 0);
        // Damage 65535 marks the gun, turret and unclear components as taken out; the workshop
        // test checks that a repair leaves this mark.
        d.comps[GUN].damage = d.comps[TURRET].damage = d.comps[UNCLEAR].damage = 65535;
        slot(d, 0, 0, 65535, GUN, 0.0f, 0.0f);
        slot(d, 1, 18, 65535, TURRET, 0.0f, 0.0f);
        slot(d, 2, 21, 1, HEAVY, 0.0f, 0.0f);
        slot(d, 3, 20, 65535, UNCLEAR, -1.0f, -1.0f);
        return d;
    }
    // Copies the text of the first n entries so a whole list can be compared with one expected
    // vector.
    static std::vector<std::string> names(const WNT_list_item *list, uint32_t n)
    {
        std::vector<std::string> v;
        for (uint32_t i = 0; i < n; ++i)
            v.emplace_back(list[i].text);
        return v;
    }
    KZSHT_ship &player() { return ships[0]; }
    // Ship 7: a "Drifter" of type 2, design 3, for sale at port 5 of station 0.
    KZSHT_ship &drifter_for_sale()
    {
        KZSHT_ship &s = ships[7];
        s.poly = &polys[7];
        s.purpose = KZ_PURPOSE_FOR_SALE;
        s.home_station = 0;
        s.station = 0;
        s.port = 5;
        s.type = 2;
        s.design_number = 3;
        // Apart from its name, the drifter gets the same design as the player's ship, so a test
        // that wants the two to differ must change it afterwards.
        s.design = design("Drifter");
        return s;
    }
    int64_t repair_cost(uint32_t c)
    {
        // Recomputes every cost from the dock market before reading column 3 of component c, so
        // the result reflects damage set just before the call.
        kzsh_det_ship_cost(&player(), dc_dock_market);
        return player().costs[c][3];
    }
    std::vector<KZSHT_ship> ships;
    std::vector<KZSTT_station> stations;
    std::vector<RNT_poly> polys;
    static ECT_market spare;
};
// Static storage outlives every fixture, so the pointer TearDown leaves behind stays valid.
ECT_market DockFittingTest::spare;

TEST_F(DockFittingTest, MountsTakeTheClassesTheirKindAllows)
{
    WNT_list_item list[DC_LIST_ENTRIES];
    // Slot 0 is a class 1 gun mount, so only the two class 1 guns are offered; slot 3 is a class 1
    // heavy mount, so only the C-1.
    EXPECT_EQ(names(list, dc_det_fit_list(&player(), 0, list)),
              (std::vector<std::string>{"RAILGUN C-1", "LASER C-1"}));
    EXPECT_EQ(dc_det_fit_list(&player(), 1, list), 18u); // every class, never the spark rows
    EXPECT_EQ(names(list, dc_det_fit_list(&player(), 3, list)), (std::vector<std::string>{"PLASMA CANNON C-1"}));
    struct Case {
        uint32_t kind, row;
        bool takes;
    } const cases[] = {
        {0, 0, false}, {0, 1, false}, {18, 0, false}, {8, 19, true},  {7, 19, false}, {10, 11, true},
        {10, 12, false}, {20, 0, true}, {20, 1, false}, {28, 5, true}, {9, 2, false},  {29, 0, false},
    };
    // Each case is a mount kind and a row, and whether dc_mount_takes accepts that row for that
    // kind.
    for (const Case &c : cases)
        EXPECT_EQ(dc_mount_takes(c.kind, c.row), c.takes) << c.kind << " " << c.row;
}

TEST_F(DockFittingTest, AnUnclearHeavyMountHasNoRowAndRowsNameHostAndMount)
{
    dc_update_fit_win();
    // Three rows, not four: the unclear heavy mount in slot 3 gets no row.
    EXPECT_EQ(dc_fit.rows, 3u);
    // The label joins the host component with the mount and is cut to the gadget's width, which is
    // why it ends in "Mou".
    EXPECT_STREQ(dc_fit_win->panes[0].body.gadgets[16].label, "Fuselage    -> Class 2 Plasma Mou");
    EXPECT_EQ(dc_fit_win->panes[0].body.gadgets[16].b.u, 2u);
    EXPECT_EQ(dc_fit_win->panes[0].body.gadgets[19].kind, WN_GADGET_UNUSED);
}

TEST_F(DockFittingTest, RemoveAndRepairNeedsCashAboveTheCost)
{
    player().design.comps[HEAVY].damage = 100;
    const int64_t cost = repair_cost(HEAVY);
    ASSERT_GT(cost, 0);
    EXPECT_EQ(dc_det_fit_action(&player(), 2), 2u);
    // Cash exactly equal to the cost is refused; one more unit is enough and leaves cash of 1.
    player().cash = static_cast<uint32_t>(cost);
    EXPECT_FALSE(dc_remove_weapon(&player(), 2, true));
    EXPECT_STREQ(dc_error_text, "Cannot afford to remove & repair weapon");
    EXPECT_EQ(player().design.weapons[2].row, 1u);
    player().cash = static_cast<uint32_t>(cost + 1);
    EXPECT_TRUE(dc_remove_weapon(&player(), 2, true));
    EXPECT_EQ(player().cash, 1u);
    // The removed C-2 goes back to the hold, so row 1 of section 2 goes from 1 to 2, and the slot
    // and its damage are both cleared to 65535.
    EXPECT_EQ(player().holds[2][1], 2u);
    EXPECT_EQ(player().design.weapons[2].row, 65535u);
    EXPECT_EQ(player().design.comps[HEAVY].damage, 65535u);
}

TEST_F(DockFittingTest, ADestroyedWeaponIsReplacedNotReturned)
{
    player().design.comps[HEAVY].damage = player().design.comps[HEAVY].max_damage;
    // Damage equal to max_damage counts as destroyed, which makes the action 3, replace, rather
    // than 2.
    EXPECT_EQ(dc_det_fit_action(&player(), 2), 3u);
    EXPECT_TRUE(dc_fit_weapon(&player(), 2, 0));
    EXPECT_EQ(player().holds[2][1], 1u); // the destroyed C-2 is gone
    EXPECT_EQ(player().holds[2][0], 0u);
    EXPECT_EQ(player().design.weapons[2].row, 0u);
    EXPECT_EQ(player().design.comps[HEAVY].damage, 0u);
    // Fitting a C-1 takes it from holds[2][0] (1 to 0), gives the component that row's max_damage,
    // and does not return the old C-2.
    EXPECT_EQ(player().design.comps[HEAVY].max_damage, sdwd_beam_weapons[0].max_damage);
    EXPECT_FALSE(dc_fit_weapon(&player(), 0, 19)) << "a class 9 laser in a class 1 mount";
    // A slot without a weapon component offers nothing.
    player().design.weapons[0].weapon = 65535;
    EXPECT_EQ(dc_det_fit_action(&player(), 0), 0u);
    EXPECT_FALSE(dc_fit_weapon(&player(), 0, 2));
}

TEST_F(DockFittingTest, MissilesFireInLoadingOrderAndTheLastComesBackFirst)
{
    // Loading takes one from each row's hold (section 3) in turn; the magazine fills from place 0
    // upward.
    for (uint32_t row : {2u, 5u, 3u})
        EXPECT_TRUE(dc_load_missile(&player(), 0, row));
    const KZSHT_magazine &m = player().magazines[0];
    EXPECT_EQ(m.loaded, 3u);
    EXPECT_EQ(m.rows[0], 2u); // place 0 fires first
    EXPECT_EQ(m.rows[1], 5u);
    // Unloading removes the last one loaded, row 3, returning holds[3][3] from 0 to 1 and setting
    // place 2 back to empty.
    EXPECT_TRUE(dc_unload_missile(&player(), 0));
    EXPECT_EQ(player().holds[3][3], 1u);
    EXPECT_EQ(m.rows[2], 0xFFFFFFFFu);
    EXPECT_EQ(m.loaded, 2u);
    EXPECT_FALSE(dc_load_missile(&player(), 0, 8)) << "class 2 into a class 2 mount's magazine of class 1";
}

TEST_F(DockFittingTest, AClassOnePlasmaMountListsClassZeroOnly)
{
    WNT_list_item list[DC_LIST_ENTRIES];
    // Magazine 1's class 0 limits the offer to three missiles.
    EXPECT_EQ(names(list, dc_det_load_list(&player(), 1, list)),
              (std::vector<std::string>{"MAELSTROM", "SUNBURST", "BRIMSTONE"}));
    // With 5 loaded, the 5-place magazine is full.
    player().magazines[1].loaded = 5;
    EXPECT_EQ(dc_det_load_list(&player(), 1, list), 0u) << "a full magazine offers nothing";
}

TEST_F(DockFittingTest, MagazinesFromADamagedRecordAreBounded)
{
    KZSHT_ship &p = player();
    // Out-of-range records: 9 magazines are read as 5, and 70 loaded as 10.
    p.magazine_count = 9;
    p.magazines[0].capacity = 50;
    p.magazines[0].loaded = 70;
    p.magazines[0].rows[9] = 99;
    EXPECT_EQ(dc_magazine_count(&p), 5u);
    EXPECT_EQ(dc_magazine_loaded(&p, 0), 10u);
    const uint32_t before = p.holds[3][0] + p.holds[3][1];
    // The top place holds 99, which is no ordnance row, so unloading lowers the count without
    // adding anything to a hold.
    EXPECT_TRUE(dc_unload_missile(&p, 0)); // row 99 is dropped, not returned
    EXPECT_EQ(p.magazines[0].loaded, 9u);
    EXPECT_EQ(p.holds[3][0] + p.holds[3][1], before);
}

TEST_F(DockFittingTest, TickedNeckAndCockpitRepairInOneClickTheCockpitAloneWaits)
{
    KZSHT_ship &p = player();
    p.design.comps[NECK].damage = p.design.comps[COCKPIT].damage = 100;
    dc_update_work_win(1);
    ASSERT_EQ(dc_work.row_map[1], NECK);
    ASSERT_EQ(dc_work.row_map[2], COCKPIT);
    p.cash = 1000000;
    // Only the cockpit is ticked here; the repair leaves cash, the tick and the damage untouched.
    dc_work.tick[2] = 1;
    kzsh_det_ship_cost(&p, dc_dock_market);
    dc_repair_selected_comps();
    EXPECT_EQ(p.cash, 1000000u);
    EXPECT_EQ(dc_work.tick[2], 1u);
    EXPECT_EQ(p.design.comps[COCKPIT].damage, 100u);
    dc_work.tick[1] = 1;
    // Both costs are computed from the same damage before the click, so their sum is exactly what
    // the click should charge.
    const int64_t cost = repair_cost(NECK) + repair_cost(COCKPIT);
    dc_work_win_cb(3, 0);
    EXPECT_EQ(p.design.comps[NECK].damage, 0u);
    EXPECT_EQ(p.design.comps[COCKPIT].damage, 0u);
    EXPECT_EQ(p.cash, static_cast<uint32_t>(1000000 - cost));
}

TEST_F(DockFittingTest, FixButtonsRefuseCashNotAboveTheCostAndChargeOnce)
{
    KZSHT_ship &p = player();
    dc_update_work_win(1);
    p.cash = 0;
    // With no cash at all, the Repair Selected button shows its refusal message.
    dc_work_win_cb(3, 0);
    EXPECT_STREQ(dc_error_text, "Cannot afford Repair Selected Components");
    p.design.comps[FUSELAGE].damage = 50;
    p.design.comps[HEAVY].damage = 10;
    kzsh_det_ship_cost(&p, dc_dock_market);
    const uint32_t total = p.cost_totals[3];
    ASSERT_GT(total, 0u);
    // Cash exactly equal to the total is refused; total + 5 pays once and leaves 5.
    p.cash = total;
    dc_work_win_cb(3, 1);
    EXPECT_STREQ(dc_error_text, "Cannot afford Repair Entire Ship");
    EXPECT_EQ(p.design.comps[FUSELAGE].damage, 50u);
    p.cash = total + 5;
    dc_work_win_cb(3, 1);
    dc_work_win_cb(3, 1); // held: the repeat finds nothing to pay for
    EXPECT_EQ(p.cash, 5u);
    EXPECT_EQ(p.design.comps[FUSELAGE].damage, 0u);
    EXPECT_EQ(p.design.comps[HEAVY].damage, 0u);
    EXPECT_EQ(p.design.comps[GUN].damage, 65535u) << "a taken-out weapon keeps its mark";
}

TEST_F(DockFittingTest, SixtyFourListablePartsGiveSixtyThreeRows)
{
    SDSHT_ship_design &d = player().design;
    d.comp_count = 68;
    // Sixty more type 10 parts, each of which can be listed.
    for (uint32_t c = 8; c < 68; ++c)
        comp(d, c, 10, 1.0f, 10);
    // 68 parts less the thrust and the three taken-out weapons: 64 listable.
    uint32_t map[DC_WORK_ROWS];
    EXPECT_EQ(dc_det_work_rows(&player(), map, false), 63u);
    dc_update_work_win(1);
    EXPECT_EQ(dc_work.rows, 63u);
    // Rows take three gadgets each from gadget 10, and the third is a check box, so this index is
    // row 62's box, the last of 63.
    EXPECT_EQ(dc_work_win->panes[0].body.gadgets[10 + 3 * 62 + 2].kind, WN_CHECK_BOX);
}

TEST_F(DockFittingTest, ANegativeCostToBuyRaisesTheCashAndTheOldDesignIsListedRepaired)
{
    KZSHT_ship &p = player();
    KZSHT_ship &s = drifter_for_sale();
    // Shrinking the drifter's fuselage makes it worth less than the trade-in, so the cost to buy
    // is below zero.
    s.design.comps[FUSELAGE].size = 1.0f; // worth far less than the player's ship
    p.design.comps[NECK].damage = 100;
    p.design.weapons[0].row = 2;
    p.design.comps[GUN].damage = 0;
    p.magazines[0].loaded = 1;
    p.magazines[0].rows[0] = 4;
    polys[0].x = 1.0f;
    polys[7].x = 7.0f;
    kzsh_player_category = 4;
    dcyd_update_yard_win();
    ASSERT_EQ(dc_yard.rows, 1u);
    const int64_t cost = dcyd_det_cost_to_buy(&p, &s);
    ASSERT_LT(cost, 0);
    // The cash gained is more than 1, yet the cash stops at INT32_MAX.
    p.cash = INT32_MAX - 1;
    // The player's fitted gun (row 2), C-2 (row 1) and loaded missile (row 4) each go back to
    // their holds during the purchase.
    const uint32_t guns = p.holds[1][2], beams = p.holds[2][1], missiles = p.holds[3][4];
    ASSERT_TRUE(dcyd_buy_ship(0));
    EXPECT_EQ(p.cash, static_cast<uint32_t>(INT32_MAX));
    EXPECT_STREQ(p.design.name, "Drifter");
    EXPECT_STREQ(kzsh_player_design_name, "Drifter");
    EXPECT_EQ(kzsh_player_category, 2u);
    EXPECT_EQ(p.design_number, 3u);
    EXPECT_EQ(s.type, 4u);
    EXPECT_EQ(s.design_number, 0xFFFFFFFFu);
    // The ships swap ports 2 and 5, each port records its new occupant, and the player takes the
    // bought ship's position.
    EXPECT_EQ(p.port, 5);
    EXPECT_EQ(s.port, 2);
    EXPECT_EQ(stations[0].ports[5].occupant, 0u);
    EXPECT_EQ(stations[0].ports[2].occupant, 7u);
    EXPECT_EQ(polys[0].x, 7.0f);
    EXPECT_EQ(p.holds[1][2], guns + 1);
    EXPECT_EQ(p.holds[2][1], beams + 1);
    EXPECT_EQ(p.holds[3][4], missiles + 1);
    EXPECT_EQ(p.design.weapons[2].row, 65535u) << "the bought ship comes without weapons";
    for (uint32_t m = 0; m < p.magazine_count; ++m)
        EXPECT_EQ(p.magazines[m].loaded, 0u);
    // The old design, repaired, stands at the same row.
    EXPECT_EQ(dc_yard.rows, 1u);
    EXPECT_STREQ(s.design.name, "Redure");
    EXPECT_EQ(s.design.comps[NECK].damage, 0u);
    EXPECT_EQ(s.purpose, KZ_PURPOSE_FOR_SALE);
}

// The traded-in ship's magazines follow the design it now has: each names a heavy mount of that
// design with that mount's capacity, empty. Magazines left from the design it gave away named
// mounts it no longer has, and a save of the game was refused as damaged.
TEST_F(DockFittingTest, TheTradedInShipsMagazinesAreThoseOfItsNewDesignEmpty)
{
    KZSHT_ship &p = player();
    KZSHT_ship &s = drifter_for_sale();
    s.design.weapons[2].kind = s.design.weapons[3].kind = 65535;
    s.design.weapons[6].kind = 24; // one heavy mount of ten places, where the player's design has none
    s.design.weapons[6].row = 65535;
    s.design.weapons[6].weapon = HEAVY;
    s.magazine_count = 1;
    s.magazines[0] = {};
    s.magazines[0].capacity = 10;
    s.magazines[0].loaded = 2;
    s.magazines[0].mount = 6;
    s.magazines[0].missile_class = 4;
    for (uint32_t &r : s.magazines[0].rows)
        r = 0xFFFFFFFFu;
    s.magazines[0].rows[0] = s.magazines[0].rows[1] = 3;
    p.cash = INT32_MAX - 1;
    dcyd_update_yard_win();
    ASSERT_EQ(dc_yard.rows, 1u);
    ASSERT_TRUE(dcyd_buy_ship(0));
    ASSERT_STREQ(s.design.name, "Redure");
    EXPECT_EQ(s.magazine_count, 2u); // the player's former design: a Class 2 and a Class 1 mount
    for (uint32_t m = 0; m < s.magazine_count; ++m) {
        const KZSHT_magazine &g = s.magazines[m];
        ASSERT_LT(g.mount, static_cast<uint32_t>(SDSH_WEAPON_SLOTS));
        const uint32_t kind = s.design.weapons[g.mount].kind;
        // Kind 20 carries 5 places and kind 21 carries 8, as in SetUp's magazines.
        EXPECT_EQ(g.capacity, kind == 20 ? 5u : kind == 21 ? 8u : 10u) << "magazine " << m;
        EXPECT_GE(kind, 20u);
        EXPECT_EQ(g.loaded, 0u);
    }
}

} // namespace

// Declared here so the test can call the two pane-drawing routines directly.
void dc_draw_fit_view(WNT_pane *pane, int32_t x, int32_t y);
void dc_draw_load_view(WNT_pane *pane, int32_t x, int32_t y);

// A player who leaves with the gear lowered and a later cannon or missile chosen finds, at the next
// dock, every view's gear retracted from 0 and the first entry chosen.
TEST_F(DockFittingTest, DockEntryRetractsTheGearAndChoosesTheFirstEntry)
{
    // A nonzero full extension gives the views' gear something to extend, so a later retraction
    // can be seen.
    player().design.gear[0].full_extension = 400;
    dc_update_fit_win();
    dc_update_load_win();
    // Gadget 10 picks the first slot or magazine, which fills the list the choices below select
    // from.
    dc_fit_win_cb(0, 10); // the class 1 gun mount: RAILGUN C-1, LASER C-1
    ASSERT_EQ(dc_fit.list_count, 2u);
    dc_load_win_cb(0, 10); // magazine 0
    ASSERT_GT(dc_load.list_count, 1u);
    // Setting gadget 9 to 1 is a choice that drawing picks up, as the checks on list_selection
    // confirm.
    dc_fit_win->panes[3].body.gadgets[9].c.u = 1;
    dc_load_win->panes[3].body.gadgets[9].c.u = 1;
    DCT_ship_view *views[] = {&dc_fit.view, &dc_load.view, &dc_work.view, &dc_yard.view};
    for (DCT_ship_view *v : views)
        v->gear = 0;
    // Five frames of drawing let each view's extension grow above 0 with the gear lowered (gear
    // 0).
    for (int frame = 0; frame < 5; ++frame) {
        dc_draw_fit_view(&dc_fit_win->panes[1], 0, 0);
        dc_draw_load_view(&dc_load_win->panes[1], 0, 0);
        for (DCT_ship_view *v : {&dc_work.view, &dc_yard.view})
            v->extension = dc_det_gear_extension(v, &player().design);
    }
    ASSERT_EQ(dc_fit.list_selection, 1u);
    ASSERT_EQ(dc_load.list_selection, 1u);
    ASSERT_GT(dc_fit.view.extension, 0);
    // Entering the dock must set every view back to gear 1 with extension 0, and both lists back
    // to entry 0.
    dc_enter_dock();
    EXPECT_EQ(dc_fit.list_selection, 0u);
    EXPECT_EQ(dc_load.list_selection, 0u);
    for (DCT_ship_view *v : views) {
        EXPECT_EQ(v->extension, 0);
        EXPECT_EQ(v->gear, 1u);
    }
}
