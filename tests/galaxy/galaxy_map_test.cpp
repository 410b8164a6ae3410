// The galactic map on the fixture catalogue: the jump rule, the camera keys, culling and picking,
// scans and the direction line, the information texts and the star fields.
#include "galaxy/galaxy.h"
#include "screens/screens.h"
#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Tests the galactic map against the small catalogue, copied into a temporary folder that the
// suite works in. The suite setup allocates the buffers, tables and windows the map code needs
// once. Each test's SetUp snapshots the star database and x slice index, and TearDown restores
// them, so tests may move or rename stars freely. The tests cover the jump rule, the view keys,
// culling and picking in CullTest, scans and the direction line, the information texts, and the
// star field builders.
std::string map_dir;
std::string map_start_dir;

class GalacticMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp replaces the six X characters with a unique name and creates the folder. The
        // catalogue is then copied in as galaxy/gal_db.txt.
        char pattern[] = "/tmp/deepfield_map_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        map_dir = pattern;
        std::string cmd = "mkdir -p " + map_dir + "/galaxy && cp " DF_TEST_DATA
                          "/../../data/galaxy/gal_db_small.txt " + map_dir + "/galaxy/gal_db.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        map_start_dir = cwd;
        // The map code opens galaxy files by relative path, so the suite works inside the
        // temporary folder.
        ASSERT_EQ(chdir(map_dir.c_str()), 0);
        ut_start_logs();
        ut_open_diag_log("w");
        mt_create_angle_tables();
        ut_text_buffer = static_cast<char *>(in_malloc(IN_TEXT_BUFFER_SIZE, "Text Buffer"));
        // These buffers are allocated once per suite and never freed. Every test shares them, as
        // well as the windows created below.
        sl_planets = static_cast<PLT_planet *>(in_malloc(PL_MAX_PLANETS * sizeof(PLT_planet), "Planet"));
        kz_ships = static_cast<KZSHT_ship *>(in_malloc(KZ_MAX_SHIPS * sizeof(KZSHT_ship), "Ships"));
        sp_poly_table = static_cast<SPT_poly_entry *>(
            in_malloc(SP_POLY_TABLE_SIZE * sizeof(SPT_poly_entry), "Poly Table"));
        for (int c = 0; c < SP_CLASSES; ++c)
            sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
                sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records, sp_poly_classes[c].label));
        sl_system_state.star = 0;
        // gl_init loads the copied catalogue. The window setup then creates the system and editor
        // windows that the tests read and hide.
        gl_init();
        glwn_window_init();
        gledwn_window_init();
    }
    // Back to the folder the suite started in before its own goes, so the tests after it do not
    // run in a removed folder.
    static void TearDownTestSuite()
    {
        ASSERT_EQ(chdir(map_start_dir.c_str()), 0);
        std::string cmd = "rm -rf '" + map_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void SetUp() override
    {
        // Clears the current and previous key arrays, so no key carries over from an earlier test.
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        in_user_settings.unlimited_jumps = 0;
        // Snapshots the whole database and x index. TearDown copies them back, undoing moved
        // stars, renamed stars and changed counts.
        saved_.assign(gl_galaxy_db, gl_galaxy_db + gl_star_count);
        saved_count_ = gl_star_count;
        std::memcpy(saved_x_, gl_x_position, sizeof saved_x_);
    }
    void TearDown() override
    {
        std::copy(saved_.begin(), saved_.end(), gl_galaxy_db);
        gl_star_count = saved_count_;
        std::memcpy(gl_x_position, saved_x_, sizeof saved_x_);
        gl_sel_star_id = -1;
    }
    static int star_of(int hip) { return gldb_find_hip_id(hip); }
    // Star b placed d parsecs along x from star a.
    static void place_apart(int a, int b, float d)
    {
        // Only the x distance differs, so the two stars end exactly d parsecs apart.
        gl_galaxy_db[a].x = gl_galaxy_db[a].y = gl_galaxy_db[a].z = 0.0f;
        gl_galaxy_db[b].x = d;
        gl_galaxy_db[b].y = gl_galaxy_db[b].z = 0.0f;
    }
    std::vector<GLT_galaxy_db> saved_;
    uint32_t saved_count_ = 0;
    int32_t saved_x_[GL_X_BUCKETS];
};

/* ---- the jump rule ---- */

TEST_F(GalacticMapTest, JumpRangeFuelAndFreeJumpSwitchFollowOneRule)
{
    // Both catalogue numbers must exist in the small catalogue, or the indexes would be -1.
    const int from = star_of(3821), to = star_of(8102);
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    KZSHT_ship ship = {};
    // The cost is 10 tons a parsec here. For example, 8 parsecs costs 80 and 5 parsecs costs 50.
    ship.design.cargo_capacity = 1000; // sqrt(100) = 10 tons a parsec
    struct Case {
        float distance;
        uint32_t unlimited;
        uint32_t hold;
        const char *refusal; // null: the jump starts
        uint32_t hold_after;
    };
    const char *range = "Destination out of range \n\nMax distance 8 Parsecs";
    const char *fuel = "Insufficient Fuel to reach destination";
    const Case cases[] = {
        {8.0f, 0, 80, nullptr, 0},   // exactly in range, a hold of exactly the fuel ends empty
        {8.0f, 0, 79, fuel, 79},
        {8.01f, 0, 1000, range, 1000},
        {8.01f, 2, 0, range, 0},     // free but still limited
        {7.0f, 2, 0, nullptr, 0},
        {50.0f, 1, 0, nullptr, 0},   // free and unlimited
        {0.01f, 0, 1, nullptr, 0},   // a part parsec costs a whole ton
    };
    for (const Case &c : cases) {
        place_apart(from, to, c.distance);
        in_user_settings.unlimited_jumps = c.unlimited;
        ship.holds[0][0] = c.hold;
        int32_t cost = -1;
        const char *refusal = gl_check_jump(from, to, &ship, &cost);
        if (c.refusal) {
            EXPECT_STREQ(refusal, c.refusal) << c.distance << " " << c.unlimited;
            continue;
        }
        ASSERT_EQ(refusal, nullptr) << c.distance << " " << c.unlimited;
        // Landing gear is lowered and the rotor angle set before the jump. This shows that
        // gl_start_jump retracts the gear and leaves the angle alone.
        ship.design.gear[0].extension = 600; // lowered by a landing
        ship.design.gear[1].extension = 300;
        ship.design.anim_angle = 1234;
        gl_start_jump(&ship, to, cost);
        EXPECT_EQ(ship.holds[0][0], c.hold_after) << c.distance;
        EXPECT_EQ(ship.mode, KZ_MODE_WORMHOLE_ENTER);
        EXPECT_EQ(ship.mode_counter, 0u);
        EXPECT_EQ(ship.design.gear[0].extension, 0u);
        EXPECT_EQ(ship.design.gear[1].extension, 0u);
        EXPECT_EQ(ship.design.anim_angle, 1234u) << "the rotors keep turning from where they are";
        EXPECT_EQ(sl_system_state.destination, to);
    }
    // The fuel helper gives the same 80 for 8 parsecs as the jump, and 0 for no distance.
    EXPECT_EQ(gl_det_jump_fuel(8.0f, 1000), 80);
    EXPECT_EQ(gl_det_jump_fuel(0.0f, 1000), 0);
}

TEST_F(GalacticMapTest, MapWKeyJumpsOnlyWithASelectionAndNotWhilePaused)
{
    const int from = star_of(3821), to = star_of(8102);
    sl_system_state.star = from;
    place_apart(from, to, 5.0f);
    uint8_t paused = 0;
    // gl_get_user_input reads the pause flag through this pointer. It is reset to null at the end.
    gl_app.paused = &paused;
    KZSHT_ship &player = kz_ships[0];
    player = {};
    player.design.cargo_capacity = 1000;
    player.holds[0][0] = 100;
    player.mode = 0;
    di_keys[DIK_W] = 0x80;
    // Hiding the system window keeps the pointer from landing on it.
    glwn_system_win->hidden = 1; // the pointer may stand anywhere

    gl_sel_star_id = -1;
    // W with no star selected does not jump.
    gl_get_user_input();
    EXPECT_EQ(player.mode, 0);
    paused = 1;
    gl_sel_star_id = to;
    // W while paused does not jump either, even with a star selected.
    gl_get_user_input();
    EXPECT_EQ(player.mode, 0);
    paused = 0;
    gl_get_user_input();
    EXPECT_EQ(player.mode, KZ_MODE_WORMHOLE_ENTER);
    // The 5 parsec jump costs 50 of the 100 tons, the same cost gl_check_jump gives.
    EXPECT_EQ(player.holds[0][0], 50u); // the map and the flight key share gl_check_jump
    gl_app.paused = nullptr;
    sl_system_state.star = 0;
}

/* ---- the camera ---- */

TEST_F(GalacticMapTest, LockedViewStopsAtItsLimitsAndWrapsTheYaw)
{
    struct Case {
        int32_t pitch, yaw;
        float dist;
        uint8_t key;
        bool shift;
        int32_t want_pitch, want_yaw;
        float want_dist;
    };
    const uint8_t up = 0xC8, down = 0xD0, right = 0xCD, prior = 0xC9;
    // The cases show the step and the limits. A normal step is 30 units and a shifted step 3.
    // Pitch stops at 0 and at 895, so 880 plus 30 stops at 895. Yaw wraps past 0, so 10 minus 30
    // gives 3580. The view distance cannot go below 1.0.
    const Case cases[] = {
        {0, 0, 12.0f, down, false, 0, 0, 12.0f},
        {880, 0, 12.0f, up, false, 895, 0, 12.0f},
        {894, 0, 12.0f, up, true, 895, 0, 12.0f},
        {10, 10, 12.0f, right, false, 10, 3580, 12.0f},
        {10, 0, 1.05f, prior, true, 10, 0, 1.0f},
        {10, 0, 1.5f, prior, false, 10, 0, 1.0f},
    };
    // Locked to the selection, the keys move the orbit view. Only one key is pressed in each case.
    gl_lock_to_sel = 1;
    for (const Case &c : cases) {
        std::memset(di_keys, 0, sizeof di_keys);
        di_keys[c.key] = 0x80;
        if (c.shift)
            di_keys[DIK_LSHIFT] = 0x80;
        gl_view_pitch = c.pitch, gl_view_yaw = c.yaw, gl_view_dist = c.dist;
        gl_orbit_view_input();
        EXPECT_EQ(gl_view_pitch, c.want_pitch) << c.pitch;
        EXPECT_EQ(gl_view_yaw, c.want_yaw) << c.yaw;
        EXPECT_FLOAT_EQ(gl_view_dist, c.want_dist) << c.dist;
    }
}

TEST_F(GalacticMapTest, FreeViewKeepsThePitchOutOfTheUpsideDownRange)
{
    struct Case {
        int32_t pitch;
        uint8_t key;
        bool shift;
        int32_t want;
    };
    // In free view, up lowers the pitch and down raises it, wrapping at 3600: 3590 plus 30 gives
    // 20. The pitch cannot enter the band from 895 to 2705. Moving down from 880 stops at 895, and
    // moving up from 2720 stops at 2705.
    const Case cases[] = {
        {0, 0xC8, false, 3570}, {0, 0xC8, true, 3597}, {880, 0xD0, false, 895},
        {2720, 0xC8, false, 2705}, {3590, 0xD0, false, 20},
    };
    for (const Case &c : cases) {
        std::memset(di_keys, 0, sizeof di_keys);
        di_keys[c.key] = 0x80;
        if (c.shift)
            di_keys[DIK_RSHIFT] = 0x80;
        gl_view_pitch = c.pitch;
        gl_free_view_input();
        EXPECT_EQ(gl_view_pitch, c.want) << c.pitch;
    }
}

/* ---- culling and picking ---- */

class CullTest : public GalacticMapTest {
protected:
    void SetUp() override
    {
        GalacticMapTest::SetUp();
        saved_screen_ = sc_screen;
        saved_window_ = rn_view_window;
        // With a width of 1300 the screen centre is 650. The view window spans the screen at
        // projection scale 15.
        sc_screen.width = 1300; // a centre of 650 makes the touching case exact
        sc_screen.height = 1000;
        rn_view_window = {0, 1300, 650, 1, 999, 499, 15};
        gl_proj_scale = 15.0f;
        gl_view_pos[0] = gl_view_pos[1] = gl_view_pos[2] = 0.0f;
        gl_view_pitch = gl_view_yaw = gl_view_roll = 0;
        // Every x slice starts empty. stars_at fills only slice 1000.
        for (int b = 0; b < GL_X_BUCKETS; ++b)
            gl_x_position[b] = -1;
        // At 5,5 the pointer is over no star and no window, so picking is off unless a test moves
        // it.
        game_mouse_x = game_mouse_y = 5; // away from every star and window
        glwn_system_win->hidden = 1;
    }
    void TearDown() override
    {
        sc_screen = saved_screen_;
        rn_view_window = saved_window_;
        glwn_system_win->hidden = 0;
        GalacticMapTest::TearDown();
    }
    // Stars at the given camera-space points, all in slice 1000 (x from 0 to 1 is not needed:
    // the slice index is only where the run starts).
    void stars_at(const std::vector<std::array<float, 3>> &points, float radius = 200.0f)
    {
        // Each star is copied from star 0 before it is placed, so its other fields are valid
        // catalogue values.
        for (size_t i = 0; i < points.size(); ++i) {
            GLT_galaxy_db &s = gl_galaxy_db[i];
            s = gl_galaxy_db[0];
            s.x = points[i][0], s.y = points[i][1], s.z = points[i][2];
            s.radius = radius; // map size 20/30
        }
        gl_star_count = static_cast<uint32_t>(points.size());
        // Slice 1000 starts at star 0, so the candidate run starts at the first of these stars.
        gl_x_position[1000] = 0;
    }
    SCT_screen saved_screen_;
    RNT_view_window saved_window_;
};

TEST_F(CullTest, DepthLimitsAndTheWindowEdgeAreExclusive)
{
    // Of these stars, only 2 (depth 59) and 4 (x -43.9) survive culling. Depth 0.1, depth 60,
    // depth -5 and x -44 are dropped. Both depth limits are exclusive.
    stars_at({{0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 60.0f}, {0.0f, 0.0f, 59.0f}, {-44.0f, 0.0f, 1.0f},
              {-43.9f, 0.0f, 1.0f}, {0.0f, 0.0f, -5.0f}});
    gl_cull_stars();
    ASSERT_EQ(gl_view_star_count, 2);
    EXPECT_EQ(gl_view_stars[0].index, 2u);
    EXPECT_EQ(gl_view_stars[1].index, 4u) << "a square touching the left edge is out";
}

TEST_F(CullTest, AtMostTenThousandStarsAreKeptAndOnlyThoseArePickable)
{
    // 10001 stars are passed. The last one is near and right under the pointer, but it is past the
    // limit.
    std::vector<std::array<float, 3>> points(10001, {0.0f, 0.0f, 10.0f});
    points[10000] = {-20.0f, -20.0f, 5.0f}; // the last in x order: near, under the pointer
    stars_at(points, 1.0f);
    game_mouse_x = 650 - 60, game_mouse_y = 500 - 60;
    gl_cull_stars();
    // The kept list stops at GL_MAX_VIEW_STARS. The star past the limit is neither kept nor
    // picked, so the picked id stays -1.
    EXPECT_EQ(gl_view_star_count, GL_MAX_VIEW_STARS);
    EXPECT_EQ(gl_mouse_star_id, -1);
}

TEST_F(CullTest, NearestStarUnderThePointerWinsUnlessAWindowIsThere)
{
    // All three stars project to the same point. The pointer is over them, and the nearest star,
    // index 1 at depth 10, is picked.
    stars_at({{1.0f, 1.0f, 20.0f}, {0.5f, 0.5f, 10.0f}, {2.0f, 2.0f, 40.0f}});
    game_mouse_x = 650 + 1, game_mouse_y = 500 + 1;
    gl_cull_stars();
    EXPECT_EQ(gl_mouse_star_id, 1);
    glwn_system_win->hidden = 0;
    // The system window placed over the pointer blocks picking. It is then moved aside for the
    // tests that follow.
    glwn_system_win->x = 600, glwn_system_win->y = 450;
    gl_cull_stars();
    EXPECT_EQ(gl_mouse_star_id, -1);
    glwn_system_win->x = glwn_system_win->y = 30;
}

TEST_F(CullTest, CandidateRangeIsClampedToTheSliceIndex)
{
    stars_at({{0.5f, 0.0f, 10.0f}, {0.7f, 0.0f, 10.0f}});
    uint32_t first = 99, end = 99;
    // A position with no slice nearby, or one below the index, gives an empty range where first
    // equals end. Position 30 gives the whole run, 0 to 2.
    gl_det_candidate_range(5000.0f, &first, &end); // no slice near
    EXPECT_EQ(first, end);
    gl_det_candidate_range(-1000.0f, &first, &end); // s - 60 below the index
    EXPECT_EQ(first, end);
    gl_det_candidate_range(30.0f, &first, &end);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(end, 2u);
}

/* ---- scans and the direction line ---- */

TEST_F(GalacticMapTest, ScanStacksOneDiscPerWholeParsec)
{
    // One disc for each whole parsec, rounding down: 5.9 gives 5, and 0.9 gives none.
    EXPECT_EQ(gl_scan_disc_count(5.9f), 5);
    EXPECT_EQ(gl_scan_disc_count(0.9f), 0);
    EXPECT_EQ(gl_scan_disc_count(1.0f), 1);
    EXPECT_EQ(gl_scan_disc_count(8.0f), 8);
}

TEST_F(GalacticMapTest, ScanDiscIsAFanOfTheRimAndItsLinesAddTwelveDiameters)
{
    // Vertex 0 is the fan's centre. The rim runs from vertex 1 to vertex 144, which returns to x 1
    // to close the circle.
    EXPECT_EQ(gl_scan_disc[0].colour, 0x0000DFu);
    EXPECT_NEAR(gl_scan_disc[1].x, 1.0f, 1e-6f);
    EXPECT_NEAR(gl_scan_disc[144].x, 1.0f, 1e-5f); // the last rim vertex closes the circle
    EXPECT_EQ(gl_scan_disc[1].colour, 0x001018u);
    for (int i = 0; i < GL_SCAN_LINE_VERTICES; ++i)
        EXPECT_EQ(gl_scan_lines[i].colour, 0x002030u);
    // A diameter joins opposite rim points.
    EXPECT_NEAR(gl_scan_lines[144].x, -gl_scan_lines[145].x, 1e-5f);
    EXPECT_NEAR(gl_scan_lines[144].z, -gl_scan_lines[145].z, 1e-5f);
}

TEST_F(GalacticMapTest, DirectionLineHasTwoPlusFourVerticesPerStep)
{
    GLT_lit_vertex v[64];
    const float level[3] = {5.5f, 0.0f, 0.0f};
    // 5.5 parsecs along the level gives 5 steps, so 2 + 4 × 5 = 22 vertices. Asking for 8 steps
    // still gives 5.
    EXPECT_EQ(gl_make_direction_line(level, 5, v, 64), 2u + 4u * 5u);
    EXPECT_EQ(gl_make_direction_line(level, 8, v, 64), 2u + 4u * 5u) << "no more steps than parsecs";
    const float near[3] = {0.5f, 3.0f, 0.4f};
    // A target less than a parsec away horizontally, or straight above, gives only the 2-vertex
    // line.
    EXPECT_EQ(gl_make_direction_line(near, 5, v, 64), 2u);
    const float above[3] = {0.0f, 6.0f, 0.0f};
    EXPECT_EQ(gl_make_direction_line(above, 5, v, 64), 2u);
    const float rising[3] = {3.0f, 3.0f, 0.0f};
    // A target 3 across and 3 up with 3 steps gives 2 + 4 × 3 = 14 vertices.
    ASSERT_EQ(gl_make_direction_line(rising, 3, v, 64), 14u);
    // Step 2 starts on the line two parsecs out horizontally and drops to the plane.
    EXPECT_NEAR(v[6].x, 2.0f, 1e-5f);
    EXPECT_NEAR(v[6].y, 2.0f, 1e-5f);
    EXPECT_NEAR(v[7].y, 0.0f, 1e-6f);
    EXPECT_EQ(v[7].colour, 0x006090u);
}

/* ---- information texts ---- */

TEST_F(GalacticMapTest, SunTextOfSolReadsYellowDwarfAt5800Kelvin)
{
    const int sol = star_of(0);
    std::vector<PLT_planet> planets(1);
    static char text[GL_TEXT_SIZE];
    // The planets array holds only the sun, and the third argument 0 asks for no exploration text.
    glin_create_sun_text(sol, planets.data(), 0, text, sizeof text);
    const std::string t = text;
    EXPECT_NE(t.find("\nSTAR TYPE    Yellow Dwarf\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nTEMPERATURE  5800 Kelvin\n\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\nSPECTRA      G2V"), std::string::npos) << t;
}

TEST_F(GalacticMapTest, PeriodsUseA356DayYearAndHoursUpToADay)
{
    const int sol = star_of(0);
    std::vector<PLT_planet> p(1);
    p[0].number = 3;
    p[0].parent = 0;
    std::snprintf(p[0].name, sizeof p[0].name, "3");
    static char text[GL_TEXT_SIZE];
    struct Case {
        uint32_t orbit, rotation;
        const char *orbit_text, *rotation_text;
    };
    const Case cases[] = {
        {30758400, 86400, "Orbital Period           : 356.0 Days", "Rotation Period          : 24.0 Hours"},
        {30758401, 86401, "Orbital Period           : 1.0 Years", "Rotation Period          : 1.0 Days"},
        {4000000000u, 3600, "Orbital Period           : 130.0 Years", "Rotation Period          : 1.0 Hours"},
    };
    for (const Case &c : cases) {
        p[0].orbit_period = c.orbit;
        p[0].rotation_period = c.rotation;
        glin_create_planet_text(sol, &p[0], 0, text, sizeof text);
        const std::string t = text;
        EXPECT_NE(t.find(c.orbit_text), std::string::npos) << t;
        EXPECT_NE(t.find(c.rotation_text), std::string::npos) << t;
    }
}

TEST_F(GalacticMapTest, MarketRowsUseTheFontCodesAndThePoundByte)
{
    ECT_market market = {};
    market.goods[0].current_stock = 12;
    market.goods[0].price = 34;
    static char text[GL_TEXT_SIZE];
    text[0] = '\0';
    glin_create_market_text(&market, text, sizeof text);
    const std::string t = text;
    // The rule under the header is a run of 25, 10 and 6 bytes of code 0x07, with code 0x0C
    // between the runs. This matches the three columns, which are separated by \b in the text
    // rows.
    const std::string rule = "\n" + std::string(25, '\x07') + "\x0C" + std::string(10, '\x07') + "\x0C" +
                             std::string(6, '\x07');
    EXPECT_EQ(t.rfind("\n\n\nCOMMODITY                \b QUANTITY \b PRICE" + rule, 0), 0u);
    // Stock 12 and price 34 show in the first goods row, with the price after byte 0xA3.
    EXPECT_NE(t.find("\nDeuterium                \b 12       \b \xA3" "34   "), std::string::npos);
    EXPECT_NE(t.find("\n\nEQUIPMENT                \b QUANTITY \b PRICE"), std::string::npos);
    // A buffer too small is filled and terminated, never overrun.
    char small[40];
    small[0] = '\0';
    glin_create_market_text(&market, small, sizeof small);
    // A 40-byte buffer ends up holding 39 characters and the terminator.
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST_F(GalacticMapTest, CatalogueGridHidesIdentifiersPastItsFifthLine)
{
    const int star = star_of(8102);
    GLT_galaxy_db &s = gl_galaxy_db[star];
    std::snprintf(s.name, sizeof s.name, "TEST STAR");
    s.constellation = 21;
    s.greek = 18;
    s.bayer_sup = GL_NO_CODE;
    s.dm_id = (4u << 16) | 4048u;
    s.hd_id = 10700;
    std::snprintf(s.gliese, sizeof s.gliese, "GJ 71");
    static char text[GL_TEXT_SIZE];
    glin_create_star_text(star, text, sizeof text);
    const std::string t = text;
    // The grid is five lines of 100 characters, with a newline at the end of each of the first
    // four. There is no terminator inside the text.
    ASSERT_EQ(t.size(), 500u);
    for (int i : {99, 199, 299, 399})
        EXPECT_EQ(t[static_cast<size_t>(i)], '\n');
    EXPECT_EQ(t.rfind("COMMON NAME  TEST STAR", 0), 0u);
    // Each field is padded to its column width, so the text beyond its value is spaces.
    EXPECT_EQ(t.substr(100, 33), "BAYER        Tau Ceti  " + std::string(10, ' '));
    EXPECT_EQ(t.substr(200, 22), "BONNER DM    +04 4048 ");
    // The grid has no room for the Hipparcos number or the star id.
    EXPECT_EQ(t.find("HIPPARCOS"), std::string::npos);
    EXPECT_EQ(t.find("STAR ID"), std::string::npos);
    EXPECT_EQ(t.substr(35, 15), "POSITION     X ");
    EXPECT_EQ(t.find('\0'), std::string::npos);
}

TEST_F(GalacticMapTest, CatalogueGridStatusColumnFollowsTheRaceOfAnExploredStar)
{
    const int sol = star_of(0), alien = star_of(59803);
    ASSERT_GE(alien, 0);
    // The exploration table is indexed by catalogue number, so 0 is the home star.
    gl_explore_db[0] = 1;
    gl_explore_db[59803] = 1;
    static char text[GL_TEXT_SIZE];
    glin_create_star_text(sol, text, sizeof text);
    std::string t = text;
    // Human space: three level lines on lines 2 to 4; the home star has crime 1, policing 5.
    EXPECT_EQ(t.substr(270, 23), "CRIME LEVEL    Very Low");
    EXPECT_EQ(t.substr(370, 24), "POLICING LEVEL Very High");
    EXPECT_EQ(t.substr(470, 15), "ALIEN RAIDERS  ");
    glin_create_star_text(alien, text, sizeof text);
    t = text;
    // For an explored alien star the first status line reads ALIEN SYSTEM, and the next line is
    // blank.
    EXPECT_EQ(t.substr(270, 13), "ALIEN SYSTEM ");
    EXPECT_EQ(t.substr(370, 29), std::string(29, ' '));
    // Moved beyond both home stars' 30 parsecs: nobody's space.
    const int far = star_of(8102);
    // At x 500 the star is more than 30 parsecs from both home stars, so it belongs to no one.
    gl_galaxy_db[far].x = 500.0f;
    gl_explore_db[8102] = 1;
    glin_create_star_text(far, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(270, 12), "UNINHABITED ");
    gl_explore_db[0] = gl_explore_db[59803] = gl_explore_db[8102] = 0;
}

TEST_F(GalacticMapTest, ExploredPlanetsShowTheirPeopleAndMarketOnlyWhenAskedFor)
{
    const int sol = star_of(0);
    std::vector<PLT_planet> p(5);
    p[0].population = 1234;
    p[0].city_count = 7;
    std::snprintf(p[0].description, sizeof p[0].description, "HOME");
    for (uint32_t k = 1; k < 5; ++k) {
        p[k].number = k;
        std::snprintf(p[k].name, sizeof p[k].name, "%u", k);
    }
    p[3].population = 99;
    static char text[GL_TEXT_SIZE];
    gl_explore_db[0] = 0;
    glin_create_sun_text(sol, p.data(), 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("\nUNEXPLORED SYSTEM"), std::string::npos);
    EXPECT_EQ(std::string(text).find("COMMODITY"), std::string::npos);
    // Bit 3 stands for planet 3. Any set bit makes the system explored.
    gl_explore_db[0] = 1u << 3; // planet 3 alone
    glin_create_sun_text(sol, p.data(), 1, text, sizeof text);
    std::string t = text;
    // The exploration text shows the sun's record, population 1234, 7 cities and the description.
    // The market follows only when the third argument is 1.
    EXPECT_NE(t.find("\nPopulation               : 1234\nNumber of Cities         : 7\n\nHOME\n\n"),
              std::string::npos) << t;
    EXPECT_NE(t.find("COMMODITY"), std::string::npos);
    // Planet 3's own bit is set, so its population shows. The third argument 0 leaves out the
    // market.
    glin_create_planet_text(sol, &p[3], 0, text, sizeof text);
    t = text;
    EXPECT_NE(t.find("\nPopulation               : 99"), std::string::npos) << t;
    EXPECT_EQ(t.find("COMMODITY"), std::string::npos);
    // Planet 4's bit is clear, so it reads UNEXPLORED PLANET and shows no market, even though the
    // third argument asks for one.
    glin_create_planet_text(sol, &p[4], 1, text, sizeof text);
    t = text;
    EXPECT_NE(t.find("\n\nUNEXPLORED PLANET"), std::string::npos) << t;
    EXPECT_EQ(t.find("COMMODITY"), std::string::npos);
    // A star whose catalogue number lies outside the exploration table is unexplored.
    const int other = star_of(8102);
    // A catalogue number past GL_MAX_HIP_ID is never looked up in the table. The star counts as
    // unexplored in both texts.
    gl_galaxy_db[other].hip_id = GL_MAX_HIP_ID + 5;
    glin_create_sun_text(other, p.data(), 1, text, sizeof text);
    EXPECT_NE(std::string(text).find("\nUNEXPLORED SYSTEM"), std::string::npos);
    glin_create_star_text(other, text, sizeof text);
    EXPECT_EQ(std::string(text).substr(270, 17), "UNEXPLORED SYSTEM");
    gl_explore_db[0] = 0;
}

TEST_F(GalacticMapTest, RowPlacesMoonsUnderTheirPlanetAndSizesByKind)
{
    std::vector<PLT_planet> p(6);
    p[0].type = 20;
    auto body = [&](int k, uint8_t type, float radius, uint8_t ring, uint32_t parent, uint32_t moon) {
        p[k].type = type, p[k].radius = radius, p[k].ring = ring, p[k].parent = parent;
        p[k].moon_index = moon;
    };
    body(1, 3, 30000.0f, 0, 0, 0);  // rock
    body(2, 0, 600000.0f, 1, 0, 0); // ringed gas giant
    body(3, 6, 20000.0f, 0, 0, 0);  // small life world
    body(4, 3, 5000.0f, 0, 2, 1);   // first moon of 2
    body(5, 3, 5000.0f, 0, 2, 2);   // second moon of 2
    GLWNT_row_place places[GL_PLANETS] = {};
    // Here 4 matches the sun plus three main planets, and 6 the record count.
    glwn_det_row_places(p.data(), 4, 6, places);
    // Each body's x is the previous x plus the previous body's half gap plus its own. Small bodies
    // use 15 and the gas giant 35, giving 135, then 185, then 235.
    EXPECT_EQ(places[1].x, 120 + 15);
    EXPECT_EQ(places[1].width, 18);   // 150 / 8
    EXPECT_EQ(places[2].x, 135 + 15 + 35);
    // The pick half is 34, a quarter of the 136 width, where a body without a ring gets half.
    EXPECT_EQ(places[2].width, 136);  // 150 / 1.1
    EXPECT_EQ(places[2].pick_half, 34) << "a ring halves the pick area";
    EXPECT_EQ(places[3].x, 185 + 35 + 15);
    EXPECT_EQ(places[3].width, 12);   // 150 / 12: below radius 25000 the divisor doubles
    // Moons share their planet's x and sit in rows 95 and 115 below the main row at 65.
    EXPECT_EQ(places[4].x, places[2].x);
    EXPECT_EQ(places[4].row, 95);
    EXPECT_EQ(places[5].row, 115);
    EXPECT_EQ(places[1].row, 65);
}

/* ---- star fields ---- */

TEST_F(GalacticMapTest, StarFieldOfTheSmallCatalogueLeavesOutTheViewingStar)
{
    const int viewing = star_of(3821);
    // Every other star in the catalogue becomes a bright star 1000 units from the viewer, with the
    // viewer left out.
    gl_create_star_field(viewing);
    EXPECT_EQ(gl_bright_star_count, gl_star_count - 1);
    for (uint32_t k = 0; k < gl_bright_star_count; ++k) {
        EXPECT_NE(gl_bright_stars[k].star, viewing);
        const float l = std::sqrt(gl_bright_stars[k].x * gl_bright_stars[k].x +
                                  gl_bright_stars[k].y * gl_bright_stars[k].y +
                                  gl_bright_stars[k].z * gl_bright_stars[k].z);
        EXPECT_NEAR(l, 1000.0f, 0.5f);
    }
    // The viewing star is sorted last in the galactic order, because its apparent magnitude is set
    // to 100.
    EXPECT_EQ(gl_galactic_indexes[gl_star_count - 1], viewing);
    EXPECT_FLOAT_EQ(gl_galaxy_db[viewing].app_mag, 100.0f);
    const SPT_d3d_poly_def *bright = sp_poly_table[gl_bstar_field_poly_id].model;
    // Each bright star is one triangle, with 3 vertices and 3 indexes. Because every star is
    // bright, the point field is empty.
    EXPECT_EQ(bright->vertex_count, 3 * gl_bright_star_count);
    EXPECT_EQ(bright->index_count, 3 * gl_bright_star_count);
    EXPECT_EQ(sp_poly_table[gl_star_field_poly_id].model->vertex_count, 0u) << "no stars left for points";
}

TEST_F(GalacticMapTest, ClassLettersPickTheirColourColumnAndTexturePlace)
{
    float u = 9.0f, v = 9.0f;
    gl_det_star_text_coords('A', &u, &v);
    EXPECT_EQ(u, 0.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(gl_det_star_colour_index('A'), 0);
    // Colour index 0 gives a column value of 202/255. The formula used here is the one this test
    // repeats from the expected colour.
    EXPECT_FLOAT_EQ((5.0f * static_cast<float>(gl_det_star_colour_index('A')) + 202.0f) / 255.0f,
                    202.0f / 255.0f);
    EXPECT_EQ(gl_det_star_colour_index('Q'), 1);
    u = 0.25f, v = 0.5f;
    gl_det_star_text_coords('Q', &u, &v);
    // 'Q' is not in the texture table, so the coordinates passed in are left as they were. It
    // still gets colour index 1.
    EXPECT_EQ(u, 0.25f) << "a letter outside the table leaves the place as it was";
    EXPECT_EQ(v, 0.5f);
}

TEST_F(GalacticMapTest, NearStarOrderPutsTheStarFirst)
{
    const int star = star_of(32349);
    gl_sort_near_stars(star);
    // The order starts with the star itself at distance 0, and the distances never fall after
    // that.
    EXPECT_EQ(gl_near_indexes[0], star);
    EXPECT_EQ(gl_galaxy_db[star].distance, 0.0f);
    for (uint32_t i = 1; i < gl_star_count; ++i)
        EXPECT_LE(gl_galaxy_db[gl_near_indexes[i - 1]].distance, gl_galaxy_db[gl_near_indexes[i]].distance);
}

TEST_F(GalacticMapTest, BorderStarsAreEachListedOnceWithinEightParsecs)
{
    const int a = star_of(60866), b = star_of(54400), c = star_of(8102);
    // Two centres 4 pc apart share their neighbourhood; a star exactly 8 pc out is a border star.
    for (uint32_t i = 0; i < gl_star_count; ++i)
        gl_galaxy_db[i].x = 500.0f + static_cast<float>(i); // everything else far away
    gl_galaxy_db[a].x = gl_galaxy_db[a].y = gl_galaxy_db[a].z = 0.0f;
    gl_galaxy_db[b].x = 4.0f, gl_galaxy_db[b].y = gl_galaxy_db[b].z = 0.0f;
    // c is 8 parsecs from b and 12 from a. It counts as a border star even though it is exactly at
    // the limit.
    gl_galaxy_db[c].x = 12.0f, gl_galaxy_db[c].y = gl_galaxy_db[c].z = 0.0f;
    gl_create_border_stars();
    std::vector<int32_t> list(gl_border_indexes, gl_border_indexes + gl_border_star_count);
    std::sort(list.begin(), list.end());
    // After sorting, no two neighbours in the list are equal. c is therefore listed once, even
    // though it lies near two centres.
    EXPECT_EQ(std::adjacent_find(list.begin(), list.end()), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), c), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), a), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), b), list.end());
}

} // namespace
