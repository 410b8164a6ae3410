// The ship information screen's reports.
#include <gtest/gtest.h>

#include "screens/cockpit/info.h"
#include "screens/screens.h"
#include "ships/ships.h"

#include <string>
#include <vector>

namespace {

// Every section heading in the expected cargo text is followed by this underline: a line break and
// then 36 copies of one character. Building it in one place keeps all the expected strings
// consistent with each other.
std::string rule()
{
    return "\n" + std::string(36, '\x07');
}

} // namespace

TEST(InfoCargo, ListsOnlyWhatTheHoldCarriesAndNeedsAnInterpreterForOthers)
{
    std::vector<KZSHT_ship> ships(2);
    // One static polygon serves both records. A non-null poly is what makes a record count as live
    // here, and nulling it later stands for a freed record.
    static RNT_poly placed;
    ships[0].poly = ships[1].poly = &placed;
    // Kept so that the global table can be put back once the test ends, because every update call
    // reads through kz_ships.
    KZSHT_ship *saved = kz_ships;
    kz_ships = ships.data();

    // With an empty hold, all five sections still print in a fixed order. Each one is the heading,
    // its rule, and the blank lines before the next heading, with no item rows.
    const std::string empty = "\nGENERAL STOCK" + rule() + "\n\n\nCANNONS" + rule() + "\n\n\nPLASMA CANNONS" + rule() +
                              "\n\n\nORDNANCE" + rule() + "\n\n\nEQUIPMENT" + rule();
    in_info_ship = 0;
    in_update_cargo_win();
    EXPECT_EQ(std::string(in_cargo_text), empty);

    // The first hold index picks the section in print order (0 general stock, 1 cannons, 3
    // ordnance), and the second picks the item. Each nonzero count adds one row under that
    // section's rule.
    ships[0].holds[0][0] = 12;  // Deuterium
    ships[0].holds[1][2] = 3;   // RAILGUN C-1
    ships[0].holds[3][19] = 2;  // FURY
    in_info_ship = 0;
    in_update_cargo_win();
    // The counts are right-aligned so that they end in column 30. "Deuterium" (9 characters) takes
    // 19 spaces before "12", and "RAILGUN C-1" (11) takes 18 before "3". General stock says Tons,
    // the other sections say Units.
    const std::string mixed = "\nGENERAL STOCK" + rule() + "\nDeuterium                   12 Tons" + "\n\n\nCANNONS" +
                              rule() + "\nRAILGUN C-1                  3 Units" + "\n\n\nPLASMA CANNONS" + rule() +
                              "\n\n\nORDNANCE" + rule() + "\nFURY                         2 Units" +
                              "\n\n\nEQUIPMENT" + rule();
    EXPECT_EQ(std::string(in_cargo_text), mixed);

    // When ship 1 is shown, ship 0's equipment hold is still the one that decides what is
    // readable. With no interpreter there, the whole text is replaced.
    in_info_ship = 1;
    in_update_cargo_win(); // another ship's hold without a Signal Interpreter aboard
    EXPECT_STREQ(in_cargo_text, "\nDATA UNAVAILABLE");
    // This slot of ship 0's equipment hold supplies the interpreter. Ship 1's own hold is empty,
    // so its listing is the same as the empty layout.
    ships[0].holds[4][3] = 1;
    in_info_ship = 1;
    in_update_cargo_win();
    EXPECT_EQ(std::string(in_cargo_text), empty);

    // Each of the three calls (freed record, index equal to KZ_MAX_SHIPS, largest uint32) returns
    // without writing. So in_cargo_text still holds the empty listing from the earlier call.
    ships[1].poly = nullptr; // a freed record, or one past the table, leaves the text alone
    in_info_ship = 1;
    in_update_cargo_win();
    in_info_ship = KZ_MAX_SHIPS;
    in_update_cargo_win();
    in_info_ship = 0xFFFFFFFF;
    in_update_cargo_win();
    EXPECT_EQ(std::string(in_cargo_text), empty);
    kz_ships = saved;
}

/* ---- the screen's windows and reports on the null back end, over a hand-made pair of ships ---- */

#include "base/settings.h"
#include "platform/platform_input.h"
#include "shipdesign/shipdesign.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// The windows are built once for the whole suite. Each test gets a fresh pair of ships both named
// Kestrel, cleared key states, and the options closed.
class InfoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The check on in_option_win keeps in_init_info_win from running again when the windows
        // already exist.
        if (!in_option_win)
            in_init_info_win();
    }
    void SetUp() override
    {
        // assign value-initialises both records, so every hold, count, status and pointer starts
        // at zero before each test.
        ships.assign(2, KZSHT_ship{});
        for (KZSHT_ship &s : ships) {
            s.poly = &placed;
            std::snprintf(s.design.name, sizeof s.design.name, "Kestrel");
        }
        saved = kz_ships;
        kz_ships = ships.data();
        // Both the current and the previous key arrays are cleared, so no key from an earlier test
        // reads as newly pressed or as held.
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        op_options_active = 0;
    }
    void TearDown() override { kz_ships = saved; }

    // Components of the given types, each with its index as damage and 100 + index as maximum.
    void comps(KZSHT_ship &s, std::initializer_list<uint32_t> types)
    {
        // The count restarts from zero, so each call replaces the ship's whole component list
        // rather than adding to it.
        s.design.comp_count = 0;
        for (uint32_t t : types) {
            SDSHT_ship_comp &c = s.design.comps[s.design.comp_count];
            c.type = t;
            c.damage = s.design.comp_count;
            c.max_damage = 100 + s.design.comp_count;
            ++s.design.comp_count;
        }
    }
    // Rows in the body of pane 1 start at gadget 10 and take three gadgets each: the name, the
    // gauge and the value label.
    const WNT_gadget &comp_gadget(int i) const { return in_comp_win->panes[1].body.gadgets[i]; }

    std::vector<KZSHT_ship> ships;
    KZSHT_ship *saved = nullptr;
    RNT_poly placed{};
};

} // namespace

TEST_F(InfoTest, TheTextsFollowTheShipAndTheInterpreter)
{
    KZSHT_ship &own = ships[0], &other = ships[1];
    own.engine_percent[0] = 100, own.engine_percent[1] = 50, own.engine_percent[2] = 0;
    own.holds[4][0] = 3;
    own.cash = 1234;
    // With these flags, the expected statistics gain a STATUS line and the gear and wing lines,
    // and all three engine efficiencies read 0%.
    other.status = KZSH_STATUS_DISABLED | KZSH_STATUS_GEAR | KZSH_STATUS_LIFT;
    // The expected owner text shows the counts 2, 1 and 3 as criminal damage, police assault and
    // police murder. The zero fields add no line.
    other.crime = {2, 0, 1, 0, 0, 3, 6}; // a Cop Killer
    other.cash = 50;
    // The expected text maps tally value 0 to Ship Destroyed, 1 to Ship Salvaged, 2 to Tonnage
    // Destroyed and 3 to Tonnage Salvaged.
    other.tally.values[0] = 4, other.tally.values[1] = 1, other.tally.values[2] = 900, other.tally.values[3] = 30;
    other.planets_explored = 7, other.systems_explored = 2;

    // Ship 0's status is zero, so its statistics leave out the STATUS, gear and wing lines. SHIELD
    // UNITS reads the 3 placed in equipment hold slot 0.
    const std::string own_stats = "\nTYPE               : Kestrel\nENGINE EFFICIENCY  : 100%\nBOOST EFFICIENCY   : 50%"
                                  "\nRETRO EFFICIENCY   : 0%\n\nSHIELD UNITS       : 3";
    const std::string other_stats = "\nTYPE               : Kestrel\nSTATUS             : DISABLED"
                                    "\nENGINE EFFICIENCY  : 0%\nBOOST EFFICIENCY   : 0%\nRETRO EFFICIENCY   : 0%"
                                    "\nLANDING GEAR       : DESTROYED\nWINGS              : UNABLE TO SUSTAIN FLIGHT"
                                    "\n\nSHIELD UNITS       : 0";
    const std::string own_owner = "\nCash               \xA3" "1234\nPolice Rank        None\nRoyal Navy Rank    None"
                                  "\n\n\nCRIME STATUS       CLEAN\n\n\nPlanets Explored   0\nSystems Explored   0"
                                  "\n\n\nShip Destroyed     0\nTonnage Destroyed  0 tons\nShip Salvaged      0"
                                  "\nTonnage Salvaged   0 tons";
    const std::string other_owner =
        "\nCash               \xA3" "50\nPolice Rank        None\nRoyal Navy Rank    None\n\n\nCRIME STATUS       Cop Killer"
        "\nREWARD             \xA3" "25002\nCriminal Damage    x 2\nPolice Assault     x 1\nPolice Murder      x 3"
        "\n\n\nPlanets Explored   7\nSystems Explored   2\n\n\nShip Destroyed     4\nTonnage Destroyed  900 tons"
        "\nShip Salvaged      1\nTonnage Salvaged   30 tons";
    struct Case {
        uint32_t ship;
        uint32_t interpreters;
        std::string stats, owner;
    };
    const Case cases[] = {
        {0, 0, own_stats, own_owner},
        {1, 0, other_stats, "\nDATA UNAVAILABLE"}, // the statistics show for every ship
        {1, 1, other_stats, other_owner},
    };
    for (const Case &c : cases) {
        // The interpreter count always goes on ship 0, because that is the hold consulted even
        // when ship 1 is the one shown.
        own.holds[4][IN_SIGNAL_INTERPRETER] = c.interpreters;
        // in_update_comp_win is called first because it chooses the ship. The stats and owner
        // updates take no index and report on that ship.
        in_update_comp_win(c.ship);
        in_update_stats_text();
        in_update_owner_win();
        EXPECT_EQ(std::string(in_stats_text), c.stats) << c.ship << " " << c.interpreters;
        EXPECT_EQ(std::string(in_owner_text), c.owner) << c.ship << " " << c.interpreters;
    }
    // Ship 1 with the interpreter was the last case, so both texts must still match that case
    // after the freed-record calls.
    other.poly = nullptr; // a freed record keeps the last texts
    in_update_comp_win(1);
    in_update_stats_text();
    in_update_owner_win();
    EXPECT_EQ(std::string(in_stats_text), other_stats);
    EXPECT_EQ(std::string(in_owner_text), other_owner);
}

TEST_F(InfoTest, TheComponentListSkipsFlamesAndRemovedWeaponsAndStopsAt63Rows)
{
    KZSHT_ship &own = ships[0];
    // Of these eight components, only indices 0, 2, 5 and 7 become rows. Indices 1, 3, 4 and 6
    // produce none, and type 300 lies outside the name table, so it shows as UNKNOWN.
    comps(own, {4, 140, 6, 121, 141, 130, 142, 300});
    own.design.comps[3].damage = 65535; // a light cannon taken off
    own.design.comps[1].max_damage = 0;
    in_update_comp_win(0);
    ASSERT_EQ(in_comp_rows, 4u);
    const char *names[4] = {"Fuselage", "Cockpit", "Heavy Cannon C-1", "UNKNOWN"};
    const uint32_t index[4] = {0, 2, 5, 7};
    for (int r = 0; r < 4; ++r) {
        // The name gadget for row r is 10 + 3r, at y 40 + 20r, and its a.u holds the component
        // index a click selects. For row 2, which comes from index 5, the gauge maximum and value
        // both read 105.
        EXPECT_STREQ(comp_gadget(10 + 3 * r).label, names[r]) << r;
        EXPECT_EQ(comp_gadget(10 + 3 * r).a.u, index[r]) << r;
        EXPECT_EQ(comp_gadget(10 + 3 * r).y, 40 + 20 * r);
        EXPECT_EQ(comp_gadget(11 + 3 * r).kind, WN_GAUGE_SHORT);
        EXPECT_EQ(comp_gadget(11 + 3 * r).b.i, static_cast<int32_t>(100 + index[r]));
        EXPECT_EQ(std::string(comp_gadget(12 + 3 * r).label), std::to_string(100 + index[r]));
    }
    // Gadget 22 = 10 + 3 × 4 is the first one past the four rows. The expected content height is
    // 20 × 5 + 40 = 140.
    EXPECT_EQ(comp_gadget(22).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(in_comp_win->panes[1].body.g.content_height, 20 * 5 + 40);

    // A click picks the part for the view; the same row again shows the whole ship.
    in_comp_win_cb(1, 13);
    // Gadget 13 is row 1's name, whose a.u is component index 2. So the first click selects 2, and
    // a second click on it returns to IN_NONE.
    EXPECT_EQ(in_sel_comp, 2u);
    in_comp_win_cb(1, 13);
    EXPECT_EQ(in_sel_comp, IN_NONE);
    in_comp_win_cb(1, 10 + 3 * 4); // past the list
    EXPECT_EQ(in_sel_comp, IN_NONE);

    // Giving the ship one hundred plain components fills the list. With 63 rows, the last value
    // label is gadget 10 + 3 × 62 + 2 = 198, and gadget 199 stays unused.
    own.design.comp_count = 100;
    for (uint32_t i = 0; i < 100; ++i)
        own.design.comps[i] = {}, own.design.comps[i].type = 4, own.design.comps[i].max_damage = 5;
    in_update_comp_win(0);
    EXPECT_EQ(in_comp_rows, IN_MAX_COMP_ROWS);
    EXPECT_EQ(comp_gadget(198).kind, WN_LABEL);
    EXPECT_EQ(comp_gadget(199).kind, WN_GADGET_UNUSED);

    own.design.comp_count = 0xFFFFFFFF; // a damaged count reads no further than the table
    in_update_comp_win(0);
    EXPECT_EQ(in_comp_rows, IN_MAX_COMP_ROWS);

    // Only the headers are built; gadget 5 is the COMPONENT column heading, and no rows begin at
    // gadget 10.
    in_update_comp_win(1); // another ship without the interpreter: the headers only
    EXPECT_EQ(in_comp_rows, 0u);
    EXPECT_STREQ(comp_gadget(5).label, "COMPONENT");
    EXPECT_EQ(comp_gadget(10).kind, WN_GADGET_UNUSED);
}

TEST_F(InfoTest, MagazinesAreNamedByTheirMountAndStackInTheBandsThatFit)
{
    KZSHT_ship &own = ships[0];
    comps(own, {4, 131});
    // Every weapon position is cleared first, so only positions 3 and 4 hold anything.
    for (SDSHT_weapon_pos &w : own.design.weapons)
        w.kind = SDSH_NONE16;
    own.design.weapons[3].kind = 22, own.design.weapons[3].mount = 1;
    own.design.weapons[4].kind = 65535, own.design.weapons[4].mount = 99; // damaged: nothing named
    own.magazine_count = 3;
    own.magazines[0].mount = 3;
    own.magazines[1].mount = 4;
    // A mount index past the table still takes a row, but that row's label is blank.
    own.magazines[2].mount = 0xFFFFFFFF;
    in_update_comp_win(0); // entering the screen makes the ship the one shown, first
    in_update_mag_win(0);
    const WNT_pane_body &b = in_mag_win->panes[0].body;
    // Both halves of the label have a fixed width. The name is cut to 11 characters and padded to
    // 12, then comes "->", then 8 characters. A blank row is 12 spaces, "->" and 8 spaces.
    EXPECT_STREQ(b.gadgets[10].label, "Heavy Canno -> Class 3");
    EXPECT_STREQ(b.gadgets[11].label, "            ->        ");
    EXPECT_STREQ(b.gadgets[12].label, "            ->        ");
    EXPECT_EQ(b.gadgets[13].kind, WN_GADGET_UNUSED);
    EXPECT_EQ(in_sel_magazine, 0u);
    // Gadget 12 is the third row, so magazine 2 is chosen. Clicking the chosen row again keeps it,
    // unlike the component list, and gadget 13 has no row, so it clears the choice.
    in_mag_win_cb(0, 12);
    EXPECT_EQ(in_sel_magazine, 2u);
    in_mag_win_cb(0, 12); // the chosen one again stays chosen
    EXPECT_EQ(in_sel_magazine, 2u);
    in_mag_win_cb(0, 13);
    EXPECT_EQ(in_sel_magazine, IN_NONE);

    // With no magazines left, the update also clears the selection.
    own.magazine_count = 0;
    in_update_mag_win(0);
    EXPECT_EQ(in_sel_magazine, IN_NONE);

    // Slot 0 at the bottom, stacked upwards; a pane 150 high from y 100 holds the bands whose
    // bottom (top + 40) lies above 250.
    struct Band {
        uint32_t capacity, slot;
        int32_t top;
        bool fits;
    };
    // Every case fits top = 100 + (capacity − 1 − slot) × 25. For example, capacity 10 slot 3
    // gives 100 + 6 × 25 = 250, whose bottom of 290 is past 250. Slot 5 gives 200, whose bottom of
    // 240 fits.
    const Band bands[] = {
        {5, 0, 200, true}, {5, 1, 175, true}, {5, 4, 100, true},
        {10, 0, 325, false}, {10, 3, 250, false}, {10, 4, 225, false}, {10, 5, 200, true}, {10, 9, 100, true},
    };
    for (const Band &k : bands) {
        EXPECT_EQ(in_mag_slot_top(100, k.capacity, k.slot), k.top) << k.capacity << " " << k.slot;
        EXPECT_EQ(in_mag_slot_fits(100, 150, k.capacity, k.slot), k.fits) << k.capacity << " " << k.slot;
    }
    // All five bands of a capacity-5 magazine fit. Capacity 10 does not fit, because its lower
    // bands fall outside the pane.
    EXPECT_TRUE(in_mag_marks_fit(100, 150, 5));
    EXPECT_FALSE(in_mag_marks_fit(100, 150, 10));
}

TEST_F(InfoTest, NamesFromDesignsStayInsideTheirTables)
{
    EXPECT_STREQ(in_comp_type_name(4), "Fuselage");
    // Types below 256 index the name table, where an entry can be empty, as type 200 is here.
    // Types of 256 and above give UNKNOWN.
    EXPECT_STREQ(in_comp_type_name(200), "");
    EXPECT_STREQ(in_comp_type_name(256), "UNKNOWN");
    EXPECT_STREQ(in_comp_type_name(0xFFFFFFFF), "UNKNOWN");
    EXPECT_STREQ(in_mount_kind_name(0), "Class 1 Gun Mount");
    EXPECT_STREQ(in_mount_kind_name(19), "NONE");
    EXPECT_STREQ(in_mount_kind_name(28), "Class 9 Plasma Mount");
    // Mount kinds 0 to 28 have names. Kind 30 and kind 65535 both give an empty string.
    EXPECT_STREQ(in_mount_kind_name(30), "");
    EXPECT_STREQ(in_mount_kind_name(65535), "");
}

TEST_F(InfoTest, HotKeysToggleOncePerPressInTheirOrder)
{
    struct Key {
        uint8_t key;
        WNT_window *window;
    };
    // The order of this table is the order the windows are toggled, so each window must be raised
    // above the one before it.
    const Key keys[8] = {{DIK_L, in_ship_win}, {DIK_M, in_msg_win},   {DIK_C, in_mission_win}, {DIK_V, in_option_win},
                         {DIK_W, in_mag_win},  {DIK_O, in_owner_win}, {DIK_S, in_comp_win},    {DIK_K, in_cargo_win}};
    for (const Key &k : keys) {
        // All eight start hidden and iconised, so a single toggle has to restore both flags on
        // each one.
        k.window->hidden = 1;
        k.window->iconised = 1;
    }
    for (const Key &k : keys)
        di_keys[k.key] = 0x80;
    in_toggle_windows();
    uint32_t last_depth = 0;
    for (const Key &k : keys) {
        EXPECT_EQ(k.window->hidden, 0u) << k.window->title;
        EXPECT_EQ(k.window->iconised, 0u) << k.window->title;
        EXPECT_GT(k.window->z_order, last_depth) << k.window->title; // raised in key order
        last_depth = k.window->z_order;
    }
    // A press counts only while the key is down now and was not down before. Once the old state
    // matches, a second call finds no new press and leaves every window shown.
    std::memcpy(di_old_keys, di_keys, sizeof di_keys); // held on: nothing more
    in_toggle_windows();
    for (const Key &k : keys)
        EXPECT_EQ(k.window->hidden, 0u) << k.window->title;
}

TEST_F(InfoTest, TheWindowChainReadsTheSameBothWaysAndTheViewButtonsPresetTheAngles)
{
    // The windows form a doubly linked chain in this order. The first window has no previous and
    // the last has no next.
    WNT_window *const order[IN_WINDOWS] = {in_option_win, in_comp_win, in_mag_win, in_owner_win, in_cargo_win,
                                           in_error_win,  in_ship_win, in_msg_win, in_mission_win, in_menubar};
    for (int i = 0; i < IN_WINDOWS; ++i) {
        EXPECT_EQ(order[i]->next, i + 1 < IN_WINDOWS ? order[i + 1] : nullptr) << i;
        EXPECT_EQ(order[i]->previous, i > 0 ? order[i - 1] : nullptr) << i;
    }
    EXPECT_STREQ(in_menubar->panes[0].bar.items[1].label, "COMPONENTS          <S>");

    in_view_angle_x = 10, in_view_angle_y = 20, in_view_angle_z = 30;
    in_view_option_cb(0, 12); // 3D keeps the angles and shows the sliders
    EXPECT_EQ(in_view_option, 1u);
    EXPECT_EQ(in_view_angle_x + in_view_angle_y + in_view_angle_z, 60u);
    EXPECT_EQ(in_option_win->panes[0].body.gadgets[20].kind, WN_SLIDER_INT);
    // Angles are in tenths of a degree, since they wrap at 3600. BOTTOM presets 0°, 270° and 270°.
    in_view_option_cb(0, 14); // BOTTOM
    EXPECT_EQ(in_view_angle_x, 0u);
    EXPECT_EQ(in_view_angle_y, 2700u);
    EXPECT_EQ(in_view_angle_z, 2700u);
    // The chosen view's box is ticked and the others are emptied. The slider at gadget 20 is
    // removed once the view is no longer 3D.
    EXPECT_EQ(in_option_win->panes[0].body.gadgets[14].kind, WN_TICKED_BOX);
    EXPECT_EQ(in_option_win->panes[0].body.gadgets[12].kind, WN_EMPTY_BOX);
    EXPECT_EQ(in_option_win->panes[0].body.gadgets[20].kind, WN_GADGET_UNUSED);
    in_view_option_cb(0, 11); // ROTATE turns on from where it stands
    EXPECT_EQ(in_view_angle_x, 300u);
    EXPECT_EQ(in_view_angle_y, 2700u);
    EXPECT_EQ(in_view_angle_z, 0u);

    in_window_settings.error_timeout = 0; // no statement at all
    in_error_win->hidden = 1;
    in_error_statement("FAILED TO SAVE GAME");
    EXPECT_EQ(in_error_win->hidden, 1u);
    in_window_settings.error_timeout = 3;
    in_error_statement("FAILED TO SAVE GAME");
    // A nonzero timeout shows the error window and copies the statement into in_error_text.
    EXPECT_EQ(in_error_win->hidden, 0u);
    EXPECT_STREQ(in_error_text, "FAILED TO SAVE GAME");
}

// The 3-D pass lends the design its gear for the view and gives the flight values back; ROTATE turns
// the ship 3 degrees a frame. A freed record draws nothing and moves nothing.
TEST_F(InfoTest, TheViewMovesItsOwnGearAndTurnsUnderRotate)
{
    SDSHT_ship_design &d = ships[0].design;
    d.gear[0].full_extension = 25;
    d.gear[0].extension = 7, d.gear[1].extension = 8;
    d.radius = 50.0f;
    in_view_option = 0;
    in_view_angle_y = 3590;
    in_retract_gear = 0;
    in_gear_extension = 0;
    // The drawn extension starts at 0 and grows 10 a frame until full_extension caps it at 25. The
    // design's own gear values must come back as 7 and 8 after every frame.
    const int32_t expect[4] = {10, 20, 25, 25};
    for (int32_t e : expect) {
        in_draw_ship_stats(0);
        EXPECT_EQ(in_gear_extension, e);
        EXPECT_EQ(d.gear[0].extension, 7u);
        EXPECT_EQ(d.gear[1].extension, 8u);
    }
    // Four frames of 30 tenths each starting from 3590 give 3710, which wraps to 110.
    EXPECT_EQ(in_view_angle_y, (3590u + 4 * 30) % 3600);
    in_retract_gear = 1;
    in_draw_ship_stats(0);
    // Retracting takes one step of 10 off the full 25.
    EXPECT_EQ(in_gear_extension, 15);
    ships[1].poly = nullptr;
    in_draw_ship_stats(1);
    in_draw_ship_stats(KZ_MAX_SHIPS);
    // Neither the freed record nor the out-of-range index draws a frame, so the extension stays at
    // 15.
    EXPECT_EQ(in_gear_extension, 15);
}
