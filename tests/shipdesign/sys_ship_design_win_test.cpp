// The ship design screen: its windows and menubar, the gadget callbacks, the screen's keys, and the
// design view's rotor and landing-gear animation.
#include "ship_test_support.h"

#include "base/maths.h"
#include "base/settings.h"
#include "base/screen.h"
#include "platform/platform_input.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the design screen's windows and callbacks on a fixed 1280 × 1024 screen. The timeout and
// the screen are restored in TearDown.
class ShipScreenTest : public ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        std::filesystem::create_directory("ship_temps");
        // The options overlay is off, so input reaches the design screen.
        op_options_active = 0;
        // Error statements show only with a time-out.
        saved_timeout_ = in_window_settings.error_timeout;
        in_window_settings.error_timeout = 5;
        // Clearing both key arrays and both mouse states leaves no key or button edge from an
        // earlier test.
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        std::fill(std::begin(di_old_keys), std::end(di_old_keys), 0);
        di_mouse_state = {}, di_old_mouse_state = {};
        // The pointer rests outside every window.
        game_mouse_x = game_old_mouse_x = 1200;
        game_mouse_y = game_old_mouse_y = 1000;
        saved_screen_ = sc_screen;
        sc_screen.width = 1280;
        sc_screen.height = 1024;
    }
    void TearDown() override
    {
        op_options_active = 0;
        sc_screen = saved_screen_;
        in_window_settings.error_timeout = saved_timeout_;
        ShipTest::TearDown();
    }
    SCT_screen saved_screen_ = {};
    uint32_t saved_timeout_ = 0;

    // One frame of the screen's input in which a key goes down.
    static int press(uint8_t key)
    {
        std::fill(std::begin(di_old_keys), std::end(di_old_keys), 0);
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        di_keys[key] = 0x80;
        int result = sdshwn_get_user_input();
        std::copy(std::begin(di_keys), std::end(di_keys), std::begin(di_old_keys));
        di_keys[key] = 0;
        return result;
    }

    // Gadgets of a window's first pane, where its edits live.
    static WNT_gadget &gadget(WNT_window *w, int index) { return w->panes[0].body.gadgets[index]; }

    // Component types and positions, to compare two designs.
    static std::vector<float> parts()
    {
        std::vector<float> out;
        const SDSHT_ship_design &d = sdsh_ship_temp.design;
        for (uint32_t i = 0; i < d.comp_count; ++i)
            out.insert(out.end(), {static_cast<float>(d.comps[i].type), d.comps[i].pos[0],
                                   d.comps[i].pos[1], d.comps[i].pos[2]});
        return out;
    }

    static void name(const char *text)
    {
        // Clears the whole name, then copies at most size − 1 characters, so the name stays
        // terminated and longer text is cut.
        std::memset(sdsh_ship_temp.design.name, 0, sizeof sdsh_ship_temp.design.name);
        std::strncpy(sdsh_ship_temp.design.name, text, sizeof sdsh_ship_temp.design.name - 1);
    }
};

TEST_F(ShipScreenTest, WindowsStandInTheirOrderWithTheirPlacesAndLinks)
{
    struct Row {
        const char *title;
        int32_t x, y, w, h, min_w, min_h, max_w, max_h;
    };
    // The table is sized by SDSHWN_WINDOWS, and its last row is the menubar, with no title and
    // zero sizes.
    const Row rows[SDSHWN_WINDOWS] = {
        {"MAIN OPTIONS", 20, 40, 470, 470, 80, 50, 470, 500},
        {"SHIP DETAILS", 20, 40, 350, 320, 80, 50, 350, 400},
        {"VIEW", 20, 30, 430, 280, 80, 50, 430, 280},
        {"FUSELAGE 1 ( MAIN)", 10, 110, 550, 400, 80, 50, 550, 600},
        {"FUSELAGE 2", 10, 130, 550, 400, 80, 50, 550, 600},
        {"FUSELAGE 3", 10, 150, 550, 400, 80, 50, 550, 600},
        {"FUSELAGE 4", 10, 170, 550, 400, 80, 50, 550, 600},
        {"NECK", 10, 190, 550, 400, 80, 50, 550, 600},
        {"COCKPIT", 10, 210, 550, 400, 80, 50, 550, 600},
        {"UPPER TAIL", 10, 230, 550, 400, 80, 50, 550, 600},
        {"LOWER TAIL", 10, 250, 550, 400, 80, 50, 550, 600},
        {"FRONT UPPER LEG", 10, 270, 550, 400, 80, 50, 550, 600},
        {"FRONT LOWER LEG", 10, 290, 550, 400, 80, 50, 550, 600},
        {"REAR UPPER LEG", 10, 310, 550, 400, 80, 50, 550, 600},
        {"REAR LOWER LEG", 10, 330, 550, 400, 80, 50, 550, 600},
        {"BRIDGE", 10, 350, 550, 400, 80, 50, 550, 600},
        {"UPPER WING", 10, 390, 590, 400, 80, 50, 590, 600},
        {"LOWER WING", 10, 410, 590, 400, 80, 50, 590, 600},
        {"ROTOR1 WING", 10, 430, 590, 400, 80, 50, 590, 600},
        {"ROTOR2 WING", 10, 450, 590, 400, 80, 50, 590, 600},
        {"FIN MOUNTED WING", 10, 470, 590, 400, 80, 50, 590, 600},
        {"FIN", 10, 510, 590, 400, 80, 50, 590, 600},
        {"", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int i = 0; i < SDSHWN_WINDOWS; ++i) {
        SCOPED_TRACE(i);
        const WNT_window *w = sdshwn_windows[i];
        const Row &r = rows[i];
        EXPECT_STREQ(w->title, r.title);
        EXPECT_EQ(std::vector<int32_t>({w->x, w->y, w->width, w->height, w->min_width,
                                        w->min_height, w->max_width, w->max_height}),
                  std::vector<int32_t>({r.x, r.y, r.w, r.h, r.min_w, r.min_h, r.max_w, r.max_h}));
        // Windows form a doubly linked list in array order with z_order counting from 1. Only the
        // main options window and the menubar start shown, and only the menubar lacks a close
        // icon.
        EXPECT_EQ(w->previous, i > 0 ? sdshwn_windows[i - 1] : nullptr);
        EXPECT_EQ(w->next, i < SDSHWN_WINDOWS - 1 ? sdshwn_windows[i + 1] : nullptr);
        EXPECT_EQ(w->z_order, static_cast<uint32_t>(i + 1));
        const bool menubar = i == SDSHWN_WINDOWS - 1;
        EXPECT_EQ(w->kind, menubar ? WN_MENUBAR_WINDOW : WN_NORMAL_WINDOW);
        EXPECT_EQ(w->close_icon, menubar ? 0u : 1u);
        EXPECT_EQ(w->hidden, i == 0 || menubar ? 0u : 1u);
    }
    // The main window's second pane shows sdsh_polygon_report through the same pointer, so updates
    // to the report appear without copying.
    EXPECT_EQ(sdshwn_main_win->panes[1].type, WN_PANE_TEXT);
    EXPECT_EQ(sdshwn_main_win->panes[1].body.text.text, sdsh_polygon_report);
    // The cockpit's gadget pane grows 200 further than the other cylinder windows'.
    const WNT_pane_geometry &neck = sdshwn_windows[7]->panes[0].body.g;
    const WNT_pane_geometry &cabin = sdshwn_windows[8]->panes[0].body.g;
    EXPECT_EQ(cabin.full_width, neck.full_width + 200);
    EXPECT_EQ(cabin.full_height, neck.full_height + 200);
}

TEST_F(ShipScreenTest, MenubarItemsShowTheirWindows)
{
    const WNT_pane &bar = sdshwn_menubar_win->panes[0];
    ASSERT_EQ(bar.type, WN_PANE_MENUBAR);
    const char *menus[5] = {"MAIN", "FUSELAGE", "COCKPIT AREA", "UNDERCARRIAGE", "WINGS"};
    const int32_t xs[5] = {20, 120, 240, 380, 530};
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(bar.bar.menus[m].in_use, 1);
        EXPECT_STREQ(bar.bar.menus[m].label, menus[m]);
        EXPECT_EQ(bar.bar.menus[m].x, xs[m]);
    }
    // The sixth menu slot is unused.
    EXPECT_NE(bar.bar.menus[5].in_use, 1);
    struct Item {
        const char *label;
        uint32_t menu;
        int window;
    };
    const Item items[] = {
        {"MAIN OPTIONS        <F>", 0, 0}, {"SPACECRAFT DETAILS  <S>", 0, 1},
        {"VIEW OPTIONS        <V>", 0, 2}, {"MAIN FUSELAGE 1", 1, 3}, {"FUSELAGE      2", 1, 4},
        {"FUSELAGE      3", 1, 5},         {"FUSELAGE      4", 1, 6}, {"UPPER TAIL", 1, 9},
        {"LOWER TAIL", 1, 10},             {"COCKPIT", 2, 8},         {"BRIDGE", 2, 15},
        {"NECK", 2, 7},                    {"FRONT UPPER LEG", 3, 11}, {"FRONT LOWER LEG", 3, 12},
        {"REAR UPPER LEG", 3, 13},         {"REAR LOWER LEG", 3, 14}, {"UPPER WINGS", 4, 16},
        {"LOWER WINGS", 4, 17},            {"ROTOR WINGS 1", 4, 18},  {"ROTOR WINGS 2", 4, 19},
        {"FIN MOUNTED WINGS", 4, 20},      {"FIN", 4, 21},
    };
    int k = 0;
    // Items are stored in menu order. Each item's index must fall within its menu's first_item +
    // item_count.
    for (const Item &item : items) {
        SCOPED_TRACE(item.label);
        const WNT_menu_item &it = bar.bar.items[k++];
        EXPECT_EQ(it.in_use, 1);
        EXPECT_STREQ(it.label, item.label);
        EXPECT_EQ(it.menu, item.menu);
        EXPECT_EQ(it.window, sdshwn_windows[item.window]);
        EXPECT_LT(k - 1 - bar.bar.menus[item.menu].first_item,
                  static_cast<int>(bar.bar.menus[item.menu].item_count));
    }
    // The slot after the last item is unused.
    EXPECT_NE(bar.bar.items[k].in_use, 1);
}

TEST_F(ShipScreenTest, PartWindowsEditTheirBlocksInPlaceWithinTheirRanges)
{
    // The "CYLINDER TYPE" slider of each cylinder window: its block and its range.
    struct Cyl {
        int window;
        const SDT_cylinder_def *block;
        int32_t low, high;
    };
    SDSHT_ship_temp &t = sdsh_ship_temp;
    const Cyl cyls[] = {
        {3, &t.fuselage1, 10, 30}, {4, &t.fuselage2, 10, 30}, {5, &t.fuselage3, 10, 30},
        {6, &t.fuselage4, 10, 30}, {7, &t.neck, 10, 30},      {8, &t.cockpit, 40, 41},
        {9, &t.upper_tail, 30, 30}, {10, &t.lower_tail, 30, 30}, {11, &t.gear[0].upper, 51, 51},
        {12, &t.gear[0].lower, 55, 55}, {13, &t.gear[2].upper, 51, 51},
        {14, &t.gear[2].lower, 55, 55}, {15, &t.bridge, 60, 62},
    };
    // In each cylinder window, gadget 0 edits its block's segments in place over 3 to 20, the same
    // range check_ship_temp clamps to. Gadget 1 is the type slider with a range of its own, a
    // single value where low equals high.
    for (const Cyl &c : cyls) {
        SCOPED_TRACE(c.window);
        const WNT_gadget &iterations = gadget(sdshwn_windows[c.window], 0);
        EXPECT_EQ(iterations.d, &c.block->segments);
        EXPECT_EQ(iterations.a.i, 3);
        EXPECT_EQ(iterations.b.i, 20);
        const WNT_gadget &type = gadget(sdshwn_windows[c.window], 1);
        EXPECT_STREQ(type.label, "CYLINDER TYPE");
        EXPECT_EQ(type.d, &c.block->type);
        EXPECT_EQ(type.a.i, c.low);
        EXPECT_EQ(type.b.i, c.high);
    }
    const int wings[6] = {SDSH_W_UPPER, SDSH_W_LOWER, SDSH_W_ROTOR1, SDSH_W_ROTOR2,
                          SDSH_W_FIN_MOUNTED, SDSH_W_FIN};
    // Wing windows 16 to 21 each edit one wing's type through gadget 0.
    for (int i = 0; i < 6; ++i) {
        const WNT_gadget &type = gadget(sdshwn_windows[16 + i], 0);
        EXPECT_STREQ(type.label, "WING TYPE");
        EXPECT_EQ(type.d, &t.wings[wings[i]].wing_type);
    }
    // The labels are the screen's own, trailing blanks and spelling included.
    auto has_label = [](WNT_window *w, const char *label) {
        for (const WNT_gadget &g : w->panes[0].body.gadgets)
            if (g.kind != WN_GADGET_UNUSED && std::strcmp(g.label, label) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(has_label(sdshwn_windows[3], "HEIGTH"));
    EXPECT_TRUE(has_label(sdshwn_main_win, "Animate Rotors    "));
    EXPECT_TRUE(has_label(sdshwn_view_win, "Retract Landing Gear "));
    // Only the lower leg windows carry a foot type.
    EXPECT_TRUE(has_label(sdshwn_windows[12], "FOOT TYPE"));
    EXPECT_FALSE(has_label(sdshwn_windows[11], "FOOT TYPE"));
    EXPECT_TRUE(has_label(sdshwn_windows[8], "CANOPY TYPE"));
    EXPECT_TRUE(has_label(sdshwn_windows[16], "Pre Rotate"));
}

TEST_F(ShipScreenTest, RoundingAppliesOnlyInTheDetailsWindow)
{
    struct Case {
        float typed, shown;
    };
    // The ship window rounds to one decimal: 12.37 → 12.4 and 99.91 → 100.0, while 12.3 and 0
    // stay.
    const Case cases[] = {{12.37f, 12.4f}, {12.30f, 12.3f}, {0.0f, 0.0f}, {99.91f, 100.0f}};
    float *fields[3] = {&sdsh_ship_temp.design.max_velocity, &sdsh_ship_temp.design.max_acceleration,
                        &sdsh_ship_temp.design.max_deceleration};
    // Gadgets 15 to 17 of both windows edit the same three floats. Only the ship window's callback
    // rounds, and the main window's leaves the typed value.
    for (uint32_t g = 15; g <= 17; ++g)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(g) + " " + std::to_string(c.typed));
            EXPECT_EQ(gadget(sdshwn_ship_win, static_cast<int>(g)).d, fields[g - 15]);
            EXPECT_EQ(gadget(sdshwn_main_win, static_cast<int>(g)).d, fields[g - 15]);
            *fields[g - 15] = c.typed;
            sdshwn_ship_win_cb(0, g);
            EXPECT_FLOAT_EQ(*fields[g - 15], c.shown);
            *fields[g - 15] = c.typed;
            sdshwn_main_cb(0, g);
            EXPECT_EQ(*fields[g - 15], c.typed);
        }
    // Gadget 21 of the ship window does not round the velocity.
    sdsh_ship_temp.design.max_velocity = 12.37f;
    sdshwn_ship_win_cb(0, 21);
    EXPECT_EQ(sdsh_ship_temp.design.max_velocity, 12.37f);
}

TEST_F(ShipScreenTest, ViewBoxesSetTheAnglesAndShowTheSlidersOnlyIn3D)
{
    constexpr uint32_t U = 0xFFFFFFFFu; // unchanged
    struct Case {
        uint32_t gadget, type, x, y, z;
    };
    const Case cases[] = {
        {11, 0, 300, U, 0},  {12, 1, U, U, U},      {13, 2, 0, 2700, 900}, {14, 3, 0, 2700, 2700},
        {15, 4, 0, 2700, 0}, {16, 5, 0, 1800, 0}, {17, 6, 0, 0, 0},
    };
    // Box g selects view type g − 11. Box 12 (type 1) leaves the angles as they were, and the
    // others set fixed angles, for example 0, 2700 and 900 for box 13.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gadget);
        // The angles start at 110, 220 and 330, which none of the boxes sets, so an unchanged
        // angle can be told from a set one.
        const uint32_t before[3] = {110, 220, 330};
        std::copy(before, before + 3, sdsh_view_angle);
        sdsh_view_type = 3;
        sdshwn_view_cb(0, c.gadget);
        EXPECT_EQ(sdsh_view_type, c.type);
        EXPECT_EQ(sdsh_view_angle[0], c.x == U ? before[0] : c.x);
        EXPECT_EQ(sdsh_view_angle[1], c.y == U ? before[1] : c.y);
        EXPECT_EQ(sdsh_view_angle[2], c.z == U ? before[2] : c.z);
        // Exactly one box is ticked, and sliders 20 to 22 are present only in view type 1.
        for (uint32_t k = 11; k <= 17; ++k)
            EXPECT_EQ(gadget(sdshwn_view_win, static_cast<int>(k)).kind,
                      k == c.gadget ? WN_TICKED_BOX : WN_EMPTY_BOX);
        for (int k = 20; k <= 22; ++k)
            EXPECT_EQ(gadget(sdshwn_view_win, k).kind,
                      c.type == 1 ? WN_SLIDER_INT : WN_GADGET_UNUSED);
    }
    // A slider's own call keeps the view and its pressed box.
    sdshwn_view_cb(0, 12);
    sdshwn_view_cb(0, 21);
    EXPECT_EQ(sdsh_view_type, 1u);
    EXPECT_EQ(gadget(sdshwn_view_win, 12).kind, WN_TICKED_BOX);
}

TEST_F(ShipScreenTest, RotorsTurnWhileAnimatedAndRunDownInSteps)
{
    struct Case {
        uint32_t from;
        bool animate;
        std::vector<uint32_t> passes; // angles the run reaches, in order
        uint32_t frames_to_stop;      // frames until 0, 0 when it never stops
    };
    // From 100 without animation, the frame counts fit steps of 50 per frame up to 900, then 40 up
    // to 1820, 30 up to 2720, 20 up to 3200 and 10 up to 3580, then one frame to 0: 132 frames.
    // From 3580 or 3590 one frame reaches 0, and 0 stays 0. Animated, the angle wraps by 50 (3590
    // → 40 → 90) and never stops.
    const Case cases[] = {
        {100, false, {900, 1820, 2720, 3200, 3580}, 16 + 23 + 30 + 24 + 38 + 1},
        {3590, false, {}, 1},
        {3580, false, {}, 1},
        {0, false, {}, 0},
        {3590, true, {40, 90}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.animate ? " on" : " off"));
        uint32_t a = c.from;
        size_t next = 0;
        uint32_t stopped_at = 0;
        for (uint32_t frame = 1; frame <= 400; ++frame) {
            a = sdsh_step_rotor_angle(a, c.animate);
            if (next < c.passes.size() && a == c.passes[next])
                ++next;
            // Records the first frame that reaches 0, only for runs that did not start there.
            if (a == 0 && stopped_at == 0 && c.from != 0)
                stopped_at = frame;
        }
        EXPECT_EQ(next, c.passes.size());
        EXPECT_EQ(stopped_at, c.frames_to_stop);
    }
    EXPECT_EQ(sdsh_step_rotor_angle(0, false), 0u);
}

TEST_F(ShipScreenTest, GearExtendsToItsFullLengthAndRetractsByTenAFrame)
{
    // Extension grows by 10 per frame: 590 after 59 frames, then 600, and it holds there.
    uint32_t c = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        c = sdsh_step_gear(c, false, 600);
        if (frame == 59) {
            EXPECT_EQ(c, 590u);
        }
    }
    EXPECT_EQ(c, 600u);
    EXPECT_EQ(sdsh_step_gear(c, false, 600), 600u);
    // Retracting for 30 frames from 600 gives 300, and 40 more frames reach 0 and stay there
    // without wrapping.
    for (int frame = 1; frame <= 30; ++frame)
        c = sdsh_step_gear(c, true, 600);
    EXPECT_EQ(c, 300u);
    for (int frame = 1; frame <= 40; ++frame)
        c = sdsh_step_gear(c, true, 600);
    EXPECT_EQ(c, 0u);
    // Values off the 10-step grid snap to the bounds: 605 drops to full, 595 rises to 600 in one
    // step, and 5 retracts to 0.
    EXPECT_EQ(sdsh_step_gear(605, false, 600), 600u) << "a smaller design's gear";
    EXPECT_EQ(sdsh_step_gear(595, false, 600), 600u);
    EXPECT_EQ(sdsh_step_gear(5, true, 600), 0u);
}

TEST_F(ShipScreenTest, EveryTypeRowGeneratesItsTypeAndUnknownTypesGiveASmallFighter)
{
    // The main window's gadget 2 is the 45-row type list. Picking a row sets the choice to that
    // row's table id, and gadget 7 then generates that type.
    WNT_gadget &list = gadget(sdshwn_main_win, 2);
    ASSERT_EQ(list.kind, WN_LIST);
    ASSERT_EQ(list.b.u, 45u);
    for (uint32_t row = 0; row < 45; ++row) {
        SCOPED_TRACE(row);
        list.c.u = row;
        sdshwn_main_cb(0, 2);
        EXPECT_EQ(sdsh_ship_type_choice, sdsh_ship_types[row].id);
        mt_srand(row + 7);
        sdshwn_main_cb(0, 7);
        EXPECT_EQ(sdsh_ship_temp.ship_type, sdsh_ship_types[row].id);
        EXPECT_GE(sdsh_ship_temp.design.comp_count, 2u);
    }
    // Back to "Small Fighter" after another type.
    list.c.u = 0;
    sdshwn_main_cb(0, 2);
    EXPECT_EQ(sdsh_ship_type_choice, 0u);
    mt_srand(3);
    sdshwn_main_cb(0, 7);
    const std::vector<float> fighter = parts();
    // Choice 77, unknown, must give exactly the parts that row 0 gives with the same seed.
    sdsh_ship_type_choice = 77;
    mt_srand(3);
    sdshwn_main_cb(0, 7);
    EXPECT_EQ(parts(), fighter);
    EXPECT_EQ(error_entries(), 0);
}

TEST_F(ShipScreenTest, SaveThenLoadByNameGivesBackTheDesign)
{
    sdsh_ship_type_choice = 2;
    mt_srand(11);
    sdshwn_main_cb(0, 7);
    name("TestShip");
    sdshwn_main_cb(0, 6); // a design as LOAD gives it back: rebuilt from its template
    // Both name gadgets point at design.name itself, so name() changes what both windows show and
    // what save uses.
    EXPECT_EQ(gadget(sdshwn_main_win, 1).d, sdsh_ship_temp.design.name);
    EXPECT_EQ(gadget(sdshwn_ship_win, 0).d, sdsh_ship_temp.design.name);
    const std::vector<float> saved = parts();
    // Gadget 8 saves a file of SDSH_TEMP_BYTES (41520), and the error window stays hidden.
    sdshwn_main_cb(0, 8);
    EXPECT_EQ(std::filesystem::file_size("ship_temps/sdsh_TestShip.temp"), SDSH_TEMP_BYTES);
    EXPECT_EQ(sdshwn_error_win->hidden, 1u) << "a save that wrote its file is not reported";
    EXPECT_EQ(SDSH_TEMP_BYTES, 41520u);

    // A different design is generated first, so the load by name (gadget 9) must restore both the
    // parts and the name.
    sdsh_ship_type_choice = 0;
    mt_srand(12);
    sdshwn_main_cb(0, 7);
    ASSERT_NE(parts(), saved);
    name("TestShip");
    sdshwn_main_cb(0, 9);
    EXPECT_EQ(parts(), saved);
    EXPECT_STREQ(sdsh_ship_temp.design.name, "TestShip");
    EXPECT_EQ(error_entries(), 0);

    // A name with no file keeps the template and rebuilds it.
    name("NoSuchShip");
    sdshwn_main_cb(0, 9);
    EXPECT_EQ(parts(), saved);
    EXPECT_NE(errors().find("Unable to open File ship_temps/sdsh_NoSuchShip.temp"),
              std::string::npos);
}

TEST_F(ShipScreenTest, RefusedNamesWriteAndReadNothing)
{
    mt_srand(5);
    sdshwn_main_cb(0, 7);
    const std::vector<float> before = parts();
    // Four names are refused: the empty name, a path, a name with a space, and one ending in
    // .temp. Each save adds one error entry and shows SDSHWN_SAVE_BAD_NAME, each load adds
    // another, and the template is unchanged.
    for (const char *bad : {"", "../x", "a b", "x.temp"}) {
        SCOPED_TRACE(bad);
        name(bad);
        const int entries = error_entries();
        // The error window and text are reset each round, so each refusal must show anew.
        sdshwn_error_win->hidden = 1;
        sdshwn_error_text[0] = '\0';
        sdshwn_main_cb(0, 8);
        EXPECT_EQ(error_entries(), entries + 1) << "the refusal is reported";
        // The player is told too, in the screen's ERROR STATEMENT.
        EXPECT_EQ(sdshwn_error_win->hidden, 0u);
        EXPECT_STREQ(sdshwn_error_text, SDSHWN_SAVE_BAD_NAME);
        sdshwn_main_cb(0, 9);
        EXPECT_EQ(error_entries(), entries + 2);
        EXPECT_EQ(parts(), before);
    }
    // Nothing was written inside ship_temps or in the working directory.
    EXPECT_TRUE(std::filesystem::is_empty("ship_temps"));
    EXPECT_FALSE(std::filesystem::exists("x.temp"));
    EXPECT_NE(errors().find("invalid name ../x"), std::string::npos);

    // A good name whose file cannot be written is told apart from a refused one.
    std::filesystem::remove("ship_temps");
    name("Good");
    sdshwn_main_cb(0, 8);
    EXPECT_STREQ(sdshwn_error_text, SDSHWN_SAVE_FAILED);
}

TEST_F(ShipScreenTest, EditsShowOnlyAfterRegenerateOrEnter)
{
    mt_srand(9);
    sdshwn_main_cb(0, 7);
    sdshwn_main_cb(0, 6); // the rebuild orders the parts its own way
    const std::vector<float> first = parts();
    ASSERT_TRUE(sdsh_cyl_present(&sdsh_ship_temp.fuselage1));
    // The fuselage's length, edited as its spin does, moves everything stacked on it.
    WNT_gadget &length = gadget(sdshwn_windows[3], 11); // after the WIDTH row and the LENGTH label
    ASSERT_STREQ(length.label, "LENGTH");
    ASSERT_EQ(length.d, &sdsh_ship_temp.fuselage1.length);
    // The hull length is edited directly, as its spin gadget would. Main gadget 4 does not
    // rebuild, so the parts stay as before.
    sdsh_ship_temp.fuselage1.length += 10.0f;
    sdshwn_main_cb(0, 4); // another main gadget changes nothing either
    EXPECT_EQ(parts(), first);
    // Gadget 6 rebuilds with the longer hull. Undoing the edit shows nothing until Enter, which
    // rebuilds as gadget 6 does and gives the first layout back.
    sdshwn_main_cb(0, 6);
    const std::vector<float> second = parts();
    EXPECT_NE(second, first);
    sdsh_ship_temp.fuselage1.length -= 10.0f;
    EXPECT_EQ(parts(), second);
    press(DIK_RETURN);
    EXPECT_EQ(parts(), first);
}

TEST_F(ShipScreenTest, KeysToggleTheirWindowsUnlessTheOverlayOrANameFieldHasThem)
{
    struct Case {
        uint8_t key;
        WNT_window *window;
    };
    const Case cases[] = {{DIK_V, sdshwn_view_win}, {DIK_M, sdshwn_main_win}, {DIK_S, sdshwn_ship_win}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Each key flips the window's hidden flag from wherever it started, clears iconised and
        // raises it above the first fuselage window. A second press restores the flag.
        const uint32_t start = c.window->hidden;
        c.window->iconised = 1;
        press(c.key);
        EXPECT_EQ(c.window->hidden, start ? 0u : 1u);
        EXPECT_EQ(c.window->iconised, 0u);
        EXPECT_GT(c.window->z_order, sdshwn_windows[3]->z_order);
        press(c.key);
        EXPECT_EQ(c.window->hidden, start);
    }
    // The overlay takes the screen's input; it also draws no window.
    op_options_active = 1;
    press(DIK_V);
    EXPECT_EQ(sdshwn_view_win->hidden, 1u);
    op_options_active = 0;
    // A name being typed keeps its letters.
    sdshwn_main_win->mouse_state = WN_MS_EDIT_FOCUS;
    sdshwn_main_win->active_pane = 0;
    sdshwn_main_win->active_gadget = 1;
    EXPECT_NE(press(DIK_S), 0);
    EXPECT_EQ(sdshwn_ship_win->hidden, 1u);
}

TEST_F(ShipScreenTest, EachDrawnFrameMovesTheViewAndWritesBothGearStates)
{
    ShipTest::fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    SDSHT_ship_design &d = sdsh_ship_temp.design;
    // Full extension 600 is set on the first gear state, and each frame copies the screen's
    // extension into both states.
    d.gear[0].full_extension = 600;
    sdsh_retract_gear = 0;
    sdsh_animate_rotors = 1;
    d.anim_angle = 0;
    sdsh_view_angle[1] = 3590;
    // Over 60 frames the gear grows by 10 to 600, the rotors turn by 50 to 3000, and the view
    // turns by 30: 3590 + 1800 = 5390, which is 1790 after mod 3600.
    for (int frame = 0; frame < 60; ++frame)
        sdsh_draw_ship(0);
    EXPECT_EQ(sdsh_gear_extension, 600u);
    EXPECT_EQ(d.gear[0].extension, 600u);
    EXPECT_EQ(d.gear[1].extension, 600u);
    EXPECT_EQ(d.anim_angle, 3000u);
    EXPECT_EQ(sdsh_view_angle[1], (3590u + 60u * 30u) % 3600u);
    // With the gear retracting and the top view chosen, one frame lowers the second state to 590
    // and leaves the view angle where it was.
    sdsh_retract_gear = 1;
    sdsh_view_type = SDSH_VIEW_TOP;
    sdsh_draw_ship(0);
    EXPECT_EQ(d.gear[1].extension, 590u);
    EXPECT_EQ(sdsh_view_angle[1], (3590u + 60u * 30u) % 3600u) << "only ROTATE turns the view";
}

} // namespace
