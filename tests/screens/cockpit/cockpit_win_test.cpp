// The boxes the cockpit draws over the view around the squadron and the attackers.
#include "../../ui/ui_test_support.h"

#include "base/settings.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ships/ships.h"

#include <limits>
#include <vector>

namespace {

// A fixture run once at 16 and once at 32 bits that sets up a 300 x 200 screen and a one-ship
// table held in ships_ and published through kz_ships; ship 0 carries the scanners and the
// instrument model the tests switch on.
class CockpitMarkersTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        screen(300, 200);
        ships_.assign(1, KZSHT_ship{});
        kz_ships = ships_.data();
    }
    void TearDown() override
    {
        // The squadron and attacker globals may point into a test's own arrays and kz_ships into
        // ships_, all gone once the test ends, so each is cleared before the base teardown.
        kz_ships = nullptr;
        kzshsq_squadron_ships = nullptr;
        kzshsq_squadron_count = 0;
        rd_aggressor_count = 0;
        BackBufferTest::TearDown();
    }
    // The smallest rectangle holding the pixels, as x0 y0 x1 y1; all -1 when none.
    static std::vector<int> bounds(const PixelSet &s)
    {
        if (s.empty())
            return {-1, -1, -1, -1};
        // Seeding with a real pixel lets min and max work without sentinels: pixels (90, 70) and
        // (110, 90) give {90, 70, 110, 90}.
        std::vector<int> b = {s.begin()->first, s.begin()->second, s.begin()->first, s.begin()->second};
        for (const Pixel &p : s)
            b = {std::min(b[0], p.first), std::min(b[1], p.second), std::max(b[2], p.first), std::max(b[3], p.second)};
        return b;
    }
    std::vector<KZSHT_ship> ships_;
};

TEST_P(CockpitMarkersTest, OnlyShownSquadronShipsInServiceAreBoxedSelectedOnesInCyan)
{
    KZSHT_squadron_ship squadron[4] = {};
    squadron[0] = {5, 0, 8, 1, 1, 10.7f, -50, -20}; // selected: 0xDFDF, r 10, centre (100, 80)
    squadron[1] = {6, 0, 8, 0, 1, 5.0f, 40, 30};    // 0xDF, centre (190, 130)
    squadron[2] = {7, 0, 8, 0, 0, 5.0f, 0, 0};      // out of view
    squadron[3] = {8, 3, 8, 0, 1, 5.0f, 0, 0};      // gone
    kzshsq_squadron_ships = squadron;
    kzshsq_squadron_count = 4;
    clear();
    scwn_draw_markers();
    const std::vector<int> cyan = bounds(lit_in(0xDFDF));
    // A box's corner is its centre less the whole part of the radius: (150 - 50, 100 - 20) less 10
    // gives (90, 70), and for the blue ship (190, 130) less 5 gives (185, 125).
    EXPECT_EQ(cyan[0], 90);
    EXPECT_EQ(cyan[1], 70);
    const std::vector<int> blue = bounds(lit_in(0xDF));
    EXPECT_EQ(blue[0], 185) << "only the one shown unselected ship is boxed in blue";
    EXPECT_EQ(blue[1], 125);
    // (150, 95) is where the top edge of a radius-5 box would lie around the screen centre, where
    // both skipped entries sit.
    EXPECT_FALSE(lit().count({150, 100 - 5})) << "the hidden and gone entries draw nothing";
    PixelSet boxes = lit_in(0xDFDF);
    boxes += lit_in(0xDF);
    // The whole lit set must equal the two boxes, so nothing is drawn outside them.
    EXPECT_EQ(lit(), boxes);
}

TEST_P(CockpitMarkersTest, AttackersAreBoxedOnlyWithTheScannersAndWildFiguresStayOnScreen)
{
    rd_aggressor_count = 2;
    rd_aggressor_markers[0] = {9, 1, 8.0f, {0, 0, 100}, 0, 0};
    // With the scanners fitted, only the marker in front of the camera is expected to draw.
    rd_aggressor_markers[1] = {10, 0, 8.0f, {0, 0, -100}, 60, 0}; // behind the camera
    clear();
    scwn_draw_markers();
    EXPECT_TRUE(lit().empty()) << "no scanners, no attacker boxes";
    ships_[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] = 1;
    clear();
    scwn_draw_markers();
    // Equal bounds show every lit pixel is attacker red; 142 and 92 are the screen centre (150,
    // 100) less the radius 8.
    EXPECT_EQ(bounds(lit()), bounds(lit_in(0xDF0000)));
    EXPECT_EQ(bounds(lit())[0], 142);
    EXPECT_EQ(bounds(lit())[1], 92);

    // Positions and radii at the ends of their ranges clip or draw nothing; none overflows.
    KZSHT_squadron_ship wild[4] = {};
    wild[0] = {1, 0, 8, 0, 1, std::numeric_limits<float>::infinity(), 0, 0};
    wild[1] = {2, 0, 8, 0, 1, std::numeric_limits<float>::quiet_NaN(), INT32_MAX, INT32_MIN};
    wild[2] = {3, 0, 8, 0, 1, 3e38f, INT32_MIN, INT32_MAX};
    wild[3] = {4, 0, 8, 0, 1, -5.0f, 0, 0};
    kzshsq_squadron_ships = wild;
    kzshsq_squadron_count = 4;
    // With no attackers, any red pixel below could only come from the wild squadron entries.
    rd_aggressor_count = 0;
    clear();
    scwn_draw_markers(); // under the sanitizers, any overflow fails here
    EXPECT_TRUE(lit_in(0xDF0000).empty());
}

// The instruments window's drawing pane: the player's own status bars 20 pixels in from its corner.
TEST_P(CockpitMarkersTest, TheInstrumentsShowThePlayersStatusBars)
{
    clear();
    // The pane's corner is at (10, 10), so the bars are expected from (30, 30).
    scwn_status_win_buf_cb(lock(), nullptr, 10, 10);
    EXPECT_TRUE(lit().empty()) << "no player ship, no bars";
    RNT_poly poly = {};
    ships_[0].poly = &poly;
    clear();
    scwn_status_win_buf_cb(lock(), nullptr, 10, 10);
    const std::vector<int> b = bounds(lit());
    ASSERT_FALSE(lit().empty());
    EXPECT_GE(b[0], 30);
    EXPECT_GE(b[1], 30);
    EXPECT_LE(b[1], 32) << "the label or the shield rows at the bars' top";
    // The right edge is bounded by the bars' start at 30 plus 60 and 62 more pixels.
    EXPECT_LE(b[2], 30 + 60 + 62);
    // The model is a local of this test, so the ship must not keep pointing at it.
    ships_[0].poly = nullptr;
}

// The flight's error statement wears the error background of the settings, as every screen's does.
TEST(CockpitErrorWindow, HasTheErrorStatementBackground)
{
    WNT_window w = {};
    scwn_build_error_win(w);
    EXPECT_STREQ(w.title, "ERROR STATEMENT");
    // The window holds a pointer to the shared setting rather than a colour value.
    EXPECT_EQ(w.fill_colour, &in_window_settings.error_back_colour);
    EXPECT_EQ(w.stay_on_top, 1u);
    EXPECT_EQ(w.panes[0].type, WN_PANE_TEXT);
}

INSTANTIATE_TEST_SUITE_P(Depths, CockpitMarkersTest, ::testing::Values(16, 32));

TEST(SalvageView, ButtonsSetTheirAnglesAndTickTheirBox)
{
    static WNT_window w;
    scwn_build_salvage_view(w);
    scwn_salvage_win = &w;
    struct Case {
        uint32_t gadget, option, x, y, z;
    };
    const Case cases[] = {
        {11, 0, 300, 11, 0}, {12, 1, 1, 11, 22}, {13, 2, 0, 2700, 900}, {14, 3, 0, 2700, 2700},
        {15, 4, 0, 2700, 0}, {16, 5, 0, 1800, 0}, {17, 6, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Each case starts from angles 1, 11 and 22 so a kept angle shows: gadget 11 sets x to
        // 300, keeps y at 11 and zeroes z, while gadget 12 keeps all three.
        scwn_view_angle_x = 1, scwn_view_angle_y = 11, scwn_view_angle_z = 22;
        scwn_salvage_view_cb(2, c.gadget);
        EXPECT_EQ(scwn_view_option, c.option) << "gadget " << c.gadget;
        EXPECT_EQ(scwn_view_angle_x, c.x) << "gadget " << c.gadget;
        EXPECT_EQ(scwn_view_angle_y, c.y) << "gadget " << c.gadget;
        EXPECT_EQ(scwn_view_angle_z, c.z) << "gadget " << c.gadget;
        for (uint32_t g = 11; g <= 17; ++g)
            EXPECT_EQ(w.panes[2].body.gadgets[g].kind, g == c.gadget ? WN_TICKED_BOX : WN_EMPTY_BOX);
        // Only the 3D view lets the sliders move the angles.
        EXPECT_EQ(w.panes[2].body.gadgets[20].kind, c.option == 1 ? WN_SLIDER_INT : WN_GADGET_UNUSED);
    }
    // Other panes and gadgets change nothing.
    scwn_salvage_view_cb(1, 13);
    // Gadgets 18 and 10 lie just outside 11 to 17, and pane 1 is not the options pane, so the last
    // case's option 6 must survive.
    scwn_salvage_view_cb(2, 18);
    scwn_salvage_view_cb(2, 10);
    EXPECT_EQ(scwn_view_option, 6u);
    scwn_salvage_win = nullptr;
}

TEST(SalvageView, AShipNoneOrGoneClosesTheStatementInsteadOfDrawing)
{
    static WNT_window w;
    scwn_build_salvage_view(w);
    scwn_salvage_win = &w;
    std::vector<KZSHT_ship> ships(2);
    kz_ships = ships.data();
    const uint32_t none[] = {0xFFFFFFFFu, static_cast<uint32_t>(KZ_MAX_SHIPS), 1}; // ship 1 has no model
    for (uint32_t ship : none) {
        // Showing the window again before each case makes each close its own result.
        w.hidden = 0;
        scwn_salvage_ship = ship;
        scwn_salvage_win_da_cb(&w.panes[1], 0, 0);
        EXPECT_EQ(w.hidden, 1u) << "ship " << ship;
    }
    kz_ships = nullptr;
    // The globals point at this test's vector and window, so they are reset before both go away.
    scwn_salvage_ship = 0xFFFFFFFFu;
    scwn_salvage_win = nullptr;
}

} // namespace
