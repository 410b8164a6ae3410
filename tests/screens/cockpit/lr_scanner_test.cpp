// The long-range scanner's shared list: rows, range limit, sorting, selection and target, scroll,
// the refresh order of the five windows, and the search by registration.
#include "base/screen.h"
#include "base/settings.h"
#include "ui/ui_local.h"
#include "scene/scene.h"
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a zeroed table of KZ_MAX_SHIPS ships with its own polygons, and the globals point
// at it. Ship 0 is the player, "Redure", at range 0.
class ScannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ships_.reset(new KZSHT_ship[KZ_MAX_SHIPS]());
        polys_.reset(new RNT_poly[KZ_MAX_SHIPS]());
        saved_ships_ = kz_ships;
        kz_ships = ships_.get();
        // lr_instances is saved and then zeroed, so only windows created inside a test are
        // refreshed. TearDown copies the saved list back.
        std::memcpy(saved_instances_, lr_instances, sizeof lr_instances);
        std::memset(lr_instances, 0, sizeof lr_instances);
        tg_clear_target();
        lr_selected_ship = 0;
        lr_sort_key = 0;
        sc_screen_mode = SC_FLIGHT;
        add(0, "Redure", 0, 0.0f);
    }
    void TearDown() override
    {
        std::memcpy(lr_instances, saved_instances_, sizeof lr_instances);
        // The trace hook is cleared so that a lambda set by one test never runs during a later
        // one.
        lr_refresh_trace = nullptr;
        tg_clear_target();
        kz_ships = saved_ships_;
    }
    KZSHT_ship &add(uint32_t i, const char *name, uint8_t purpose, float range, const char *reg = "ABC-000")
    {
        KZSHT_ship &s = ships_[i];
        s.poly = &polys_[i];
        std::snprintf(s.design.name, sizeof s.design.name, "%s", name);
        s.purpose = purpose;
        s.range = range;
        // Exactly seven bytes are copied with no terminator, so every registration passed here has
        // at least seven characters.
        std::memcpy(s.registration, reg, 7);
        return s;
    }
    static std::vector<uint32_t> ids()
    {
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < lr_ship_count; ++i)
            v.push_back(lr_ship_list[i].id);
        return v;
    }
    std::unique_ptr<KZSHT_ship[]> ships_;
    std::unique_ptr<RNT_poly[]> polys_;
    KZSHT_ship *saved_ships_ = nullptr;
    WNT_window *saved_instances_[LR_INSTANCES] = {};
};

TEST_F(ScannerTest, RowsListShipsBelowTheRangeUnlessTheScannersReachEverything)
{
    // 9999999 is listed and 10000000 is not, which puts the ordinary limit between them. Infinite
    // and NaN ranges are left out as well.
    add(3, "Cobra", 1, 9999999.0f);
    add(4, "Viper", 7, 10000000.0f);
    add(5, "Far", 5, 1e20f);
    add(6, "Lost", 5, std::numeric_limits<float>::infinity());
    add(7, "Void", 5, std::numeric_limits<float>::quiet_NaN());
    lr_update_ship_list();
    EXPECT_EQ(ids(), (std::vector<uint32_t>{0, 3}));
    // A row is the index, the name padded to 13 characters, the purpose name padded to 10, and the
    // range as an integer.
    EXPECT_STREQ(lr_ship_list[1].text, "3   Cobra        TRADING   9999999");
    EXPECT_STREQ(lr_ship_list[0].text, "0   Redure       USER      0");

    // Every live ship with the enhanced scanners; ranges past any integer are clamped, not converted.
    ships_[0].holds[KZ_EQUIPMENT_HOLD][LR_EQUIP_ENHANCED_LR_SCANNERS] = 1;
    lr_update_ship_list();
    EXPECT_EQ(ids(), (std::vector<uint32_t>{0, 3, 4, 5, 6, 7}));
    // A range of 1e20 shows as 2147483647, the largest int32, rather than going through an
    // out-of-range conversion.
    EXPECT_STREQ(lr_ship_list[3].text, "5   Far          PIRACY    2147483647");
}

TEST_F(ScannerTest, SortKeysKeepThePlayerFirstAndBreakTiesByIndex)
{
    add(0, "Redure", 0, 50.0f); // the player's own row stays first whatever its range
    add(1, "A", 7, 300.0f).type = 4;
    add(2, "B", 5, 100.0f).type = 2;
    add(3, "C", 8, 300.0f).type = 4;
    add(4, "D", 16, 200.0f).type = 2;
    ships_[1].design_number = 3;
    ships_[3].design_number = 1;
    ships_[2].design_number = 5;
    ships_[4].design_number = 5;
    struct Case {
        uint32_t key;
        std::vector<uint32_t> want;
    };
    // Under key 0, rows go in ascending range (100, 200, 300, 300), and ships 1 and 3 tie at 300
    // and are ordered by index.
    const Case cases[] = {
        {0, {0, 2, 4, 1, 3}}, // range; 1 and 3 tie at 300
        {1, {0, 3, 2, 4, 1}}, // U-POLICE 1, PIRACY and PRIVATEER tie at 30, POLICE 40
        {2, {0, 2, 4, 3, 1}}, // type 2 (design 5 twice), then type 4 by design number
    };
    for (const Case &c : cases) {
        lr_sort_key = c.key;
        lr_update_ship_list();
        EXPECT_EQ(ids(), c.want) << "key " << c.key;
    }
}

TEST_F(ScannerTest, EveryKeyIsAStrictOrderEvenOverRangesThatAreNotNumbers)
{
    // Ordered so that a comparison of the raw floats after the listed ranges would go round a circle.
    const float ranges[] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e9f,
                            5.0f, 5.0f, 5.5f};
    std::vector<WNT_list_item> rows;
    for (uint32_t i = 0; i < 6; ++i) {
        // Purposes alternate between 16 and 5, and every row has type 4, so the ties under keys 1
        // and 2 come down to range and index.
        add(i + 1, "S", static_cast<uint8_t>(i % 2 ? 5 : 16), ranges[i]).type = 4;
        rows.push_back({{}, i + 1});
    }
    for (uint32_t key = 0; key < 3; ++key)
        for (const auto &a : rows) {
            EXPECT_FALSE(lr_row_before(key, a, a));
            for (const auto &b : rows) {
                if (a.id != b.id) {
                    // The two equal 5.0 ranges make this check depend on the index tie-break.
                    // Without it, neither row would come before the other.
                    EXPECT_NE(lr_row_before(key, a, b), lr_row_before(key, b, a)) << key; // never equal
                }
                for (const auto &c : rows) {
                    if (lr_row_before(key, a, b) && lr_row_before(key, b, c)) {
                        EXPECT_TRUE(lr_row_before(key, a, c)) << key << " " << a.id << b.id << c.id;
                    }
                }
            }
        }
}

TEST_F(ScannerTest, TheSelectionAndTheTargetFollowEachOther)
{
    add(7, "Cobra", 5, 1000.0f);
    add(8, "Viper", 7, 2000.0f);
    // Setting the target also moves the scanner's selection to ship 7.
    EXPECT_TRUE(tg_set_target_ship(7)); // V and every other way of targeting go through the scanner
    EXPECT_EQ(lr_selected_ship, 7u);
    tg_target_lock = 20;
    // A station target stays while the selection does not move.
    tg_target_kind = TG_STATION;
    lr_update_ship_list();
    EXPECT_EQ(tg_target_kind, TG_STATION);
    // A row picked in the list: the ship becomes the target, and the lock-on starts again.
    lr_selected_ship = 8;
    lr_update_ship_list();
    EXPECT_EQ(tg_target_kind, TG_SHIP);
    EXPECT_EQ(tg_target_ship, 8u);
    EXPECT_EQ(tg_target_object, ships_[8].poly);
    EXPECT_EQ(tg_target_lock, 0);
    // The selected ship gone: the player's own ship is selected and targeted.
    tg_target_lock = 20;
    ships_[8].poly = nullptr;
    lr_update_ship_list();
    EXPECT_EQ(lr_selected_ship, 0u);
    EXPECT_EQ(tg_target_ship, 0u);
    EXPECT_EQ(tg_target_object, ships_[0].poly);
    EXPECT_EQ(tg_target_lock, 0);
}

TEST_F(ScannerTest, TheScrollSurvivesRebuildsWithinTheRows)
{
    static WNT_window w;
    lr_create_ship_win(&w, nullptr, nullptr);
    for (uint32_t i = 1; i <= 30; ++i)
        add(i, "S", 1, static_cast<float>(i));
    lr_update_ship_list();
    WNT_gadget &list = w.panes[0].body.gadgets[10];
    // The player plus 30 ships make 31 rows, of which 20 are visible. a.i is the scroll offset in
    // pixels, here five rows.
    EXPECT_EQ(list.height, 20);
    EXPECT_EQ(list.b.u, 31u);
    list.a.i = 5 * WN_GH;
    w.hidden = 0;
    list.c.u = 4; // the player clicked row 4
    // The list is sorted by range, which here equals the index, so clicked row 4 is ship 4. The
    // window update takes the click as the selection and keeps the scroll.
    lr_update_ship_win(&w);
    EXPECT_EQ(lr_selected_ship, 4u);
    EXPECT_EQ(list.a.i, 5 * WN_GH);
    EXPECT_EQ(list.c.u, 4u);
    for (uint32_t i = 15; i <= 30; ++i)
        ships_[i].poly = nullptr;
    lr_update_ship_list();
    EXPECT_EQ(list.height, 15);
    // Nulling ships 15 to 30 leaves 15 rows, which is fewer than the 20 visible. So the height
    // shrinks to 15 and the offset returns to 0.
    EXPECT_EQ(list.a.i, 0); // all rows fit again
}

// The trace lambda has no captures, so it records each refreshed window here, outside the test.
std::vector<WNT_window *> refreshed;

TEST_F(ScannerTest, ARebuildRefreshesTheFiveWindowsInOrder)
{
    static WNT_window solar, galactic, info, dock;
    WNT_window *saved[3] = {slmpwn_ship_win, glwn_ship_win, dc_ship_win};
    slmpwn_ship_win = &solar, glwn_ship_win = &galactic, dc_ship_win = &dock;
    // Built in start-up order; a screen not built yet is skipped.
    lr_create_ship_win(&galactic, nullptr, nullptr);
    lr_create_ship_win(&solar, nullptr, nullptr);
    lr_create_ship_win(&dock, nullptr, nullptr);
    lr_create_ship_win(&scwn_ship_win, nullptr, nullptr);
    refreshed.clear();
    lr_refresh_trace = [](WNT_window *w) { refreshed.push_back(w); };
    lr_update_ship_list();
    // The refresh order does not follow creation order. A window created later, such as info,
    // takes its fixed place before dock.
    EXPECT_EQ(refreshed, (std::vector<WNT_window *>{&solar, &scwn_ship_win, &galactic, &dock}));
    lr_create_ship_win(&info, nullptr, nullptr);
    refreshed.clear();
    lr_update_ship_list();
    EXPECT_EQ(refreshed, (std::vector<WNT_window *>{&solar, &scwn_ship_win, &galactic, &info, &dock}));
    slmpwn_ship_win = saved[0], glwn_ship_win = saved[1], dc_ship_win = saved[2];
}

TEST_F(ScannerTest, FindMatchesListedRegistrationsAndReportsFailureOnFiveScreens)
{
    add(9, "Cobra", 5, 1000.0f, "KRC-247");
    add(10, "Far", 5, 2e7f, "ZZZ-999");
    struct Case {
        const char *field;
        int32_t found; // -1: not found
    };
    // Matching ignores case and the hyphen. A registration of a ship that is not in the list fails
    // just as an unknown one does.
    const Case cases[] = {
        {"KRC-247", 9}, {"krc247", 9}, {"krc-247", 9},
        {"KRC-24", -1}, // "-" then only two digits: too short for a key
        {"KRC24", -1}, {"", -1},
        {"ZZZ-999", -1}, // not listed (out of range)
        {"KRC-248", -1},
    };
    // A nonzero timeout lets failures show. The global and solar error windows and their texts are
    // swapped for statics and restored at the end.
    in_window_settings.error_timeout = 2;
    static WNT_window gl_error, slmp_error;
    static char gl_text[GLWN_ERROR_TEXT_SIZE], slmp_text[SLMPWN_ERROR_TEXT_SIZE];
    WNT_window *saved_windows[2] = {glwn_error_win, slmpwn_error_win};
    char *saved_texts[2] = {glwn_error_text, slmpwn_error_text};
    glwn_error_win = &gl_error, slmpwn_error_win = &slmp_error;
    glwn_error_text = gl_text, slmpwn_error_text = slmp_text;
    lr_update_ship_list();
    for (const Case &c : cases) {
        tg_clear_target();
        lr_selected_ship = 0;
        gl_error.hidden = slmp_error.hidden = 1;
        gl_text[0] = slmp_text[0] = '\0';
        std::snprintf(lr_registration, sizeof lr_registration, "%s", c.field);
        // Gadget 32 of pane 0 searches for the text held in lr_registration.
        lr_ship_win_cb(0, 32);
        if (c.found >= 0) {
            EXPECT_EQ(tg_target_kind, TG_SHIP) << c.field;
            EXPECT_EQ(tg_target_ship, static_cast<uint32_t>(c.found)) << c.field;
            EXPECT_EQ(lr_selected_ship, static_cast<uint32_t>(c.found)) << c.field;
            EXPECT_EQ(gl_error.hidden, 1u) << c.field;
        } else {
            EXPECT_EQ(tg_target_kind, TG_NONE) << c.field;
            EXPECT_EQ(gl_error.hidden, 0u) << c.field;
            EXPECT_EQ(slmp_error.hidden, 0u) << c.field;
            EXPECT_STREQ(gl_text, "Unable to Find Spacecraft") << c.field;
            EXPECT_STREQ(slmp_text, "Unable to Find Spacecraft") << c.field;
        }
    }
    glwn_error_win = saved_windows[0], slmpwn_error_win = saved_windows[1];
    glwn_error_text = saved_texts[0], slmpwn_error_text = saved_texts[1];
}

TEST_F(ScannerTest, ViewTextShowsTheRewardOnlyWhenThereIsOneAndOffencesWithoutGaps)
{
    KZSHT_ship &s = add(11, "Cobra", 5, 10.0f, "KRC-247");
    s.crime.common_assault = 2;
    s.crime.murder = 1;
    char lines[LR_VIEW_LINES][LR_VIEW_LINE_SIZE];
    const int used = lr_view_text(11, lines);
    EXPECT_STREQ(lines[0], "REGISTRATION  : KRC-247");
    EXPECT_EQ(std::string(lines[1]).rfind("MODE          : ", 0), 0u);
    EXPECT_STREQ(lines[2], "CRIME STATUS  : CLEAN");
    EXPECT_STREQ(lines[3], ""); // no reward on a clean ship
    EXPECT_STREQ(lines[5], "Common Assault            x 2");
    EXPECT_STREQ(lines[6], "Murder                    x 1");
    // The return value is the number of lines filled, here seven.
    EXPECT_EQ(used, 7);
    EXPECT_EQ(lr_view_text(12, lines), 0); // a free record shows nothing
}

TEST_F(ScannerTest, ViewButtonsSetTheirAngles)
{
    lr_x_angle = 100, lr_y_angle = 200, lr_z_angle = 300;
    // TOP presets 0°, 270° and 90° in tenths of a degree, whatever the angles were before.
    lr_ship_win_cb(2, 13); // TOP
    EXPECT_EQ(lr_view_option, 2u);
    EXPECT_EQ(lr_x_angle, 0u);
    EXPECT_EQ(lr_y_angle, 2700u);
    EXPECT_EQ(lr_z_angle, 900u);
    lr_ship_win_cb(2, 12); // 3D keeps them for the sliders
    EXPECT_EQ(lr_view_option, 1u);
    EXPECT_EQ(lr_y_angle, 2700u);
    lr_ship_win_cb(2, 11); // ROTATE: X 300, Z 0, Y spins on from where it stood
    EXPECT_EQ(lr_x_angle, 300u);
    EXPECT_EQ(lr_y_angle, 2700u);
    EXPECT_EQ(lr_z_angle, 0u);
}

} // namespace
