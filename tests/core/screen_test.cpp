// The flight camera and the frame stages, watched through the stage recorder.
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each stage the frame code reports through sc_stage_recorder, in call order, with the value it
// passed. count() and position() read this list, and each test clears it before the frame it
// checks.
std::vector<std::pair<std::string, double>> stages;
// The generator state taken each time the nv_check_origin stage is reported. The seed test
// compares these states between two runs.
std::vector<uint32_t> step_states;

// Installed as sc_stage_recorder. It keeps the reported text only up to its first '(', so
// "rn_render_scene(3)" is recorded as "rn_render_scene". A name without '(' is kept whole, because
// find returns npos and substr then copies everything.
void record(const char *stage, double value)
{
    std::string name(stage);
    name = name.substr(0, name.find('('));
    stages.emplace_back(name, value);
    // This is the only stage that captures mt_rand_state. The seed test expects one capture for
    // each sc_move_objects call, so four steps give four states.
    if (name == "nv_check_origin")
        step_states.push_back(mt_rand_state);
}

// Fixture with a 1280x1024 32-bit screen in flight mode and player ship 0 of radius 5. The ship's
// model sits at (10, 20, 30) with all angles 0 and faces +z. Keys and target are cleared and the
// recorder is installed.
class ScreenTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        // kz_ships points into this vector until TearDown nulls it. The vector must not be resized
        // in between, or data() would move.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships.data();
        model = RNT_poly{};
        model.x = 10;
        model.y = 20;
        model.z = 30;
        // The camera tests' expected offsets along the model's turned axes depend on this +z
        // forward vector and on the zero angles.
        model.forward[2] = 1;
        kz_ships[0].poly = &model;
        kz_ships[0].radius = 5;
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = 32;
        in_set_screen_geometry();
        sc_screen_mode = SC_FLIGHT;
        sc_view_kind = 0;
        sc_look_angle_x = sc_look_angle_y = 0;
        op_options_active = hl_help_active = 0;
        game_paused = 0;
        game_seconds = 0; // the log entries' time stamps read "( 0)"
        tg_target_ship = 0;
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        std::fill(std::begin(di_old_keys), std::end(di_old_keys), 0);
        stages.clear();
        step_states.clear();
        // TearDown resets the recorder to null so that nothing after the test writes into these
        // globals.
        sc_stage_recorder = record;
    }
    void TearDown() override
    {
        sc_stage_recorder = nullptr;
        kz_ships = nullptr;
        TempDirTest::TearDown();
    }
    // Counts the recorded calls of one stage. A stage that was never reported gives 0.
    int count(const std::string &name) const
    {
        return static_cast<int>(std::count_if(stages.begin(), stages.end(),
                                              [&](const auto &s) { return s.first == name; }));
    }
    // Returns the index of the first recording, or stages.size() when the stage is absent. A `<`
    // test between two positions therefore places a missing stage after every present one.
    size_t position(const std::string &name) const
    {
        for (size_t i = 0; i < stages.size(); ++i)
            if (stages[i].first == name)
                return i;
        return stages.size();
    }
    std::vector<KZSHT_ship> ships;
    RNT_poly model;
};

// Distance from the camera to the model's fixed position (10, 20, 30).
float distance_to_model()
{
    return std::sqrt((sc_view.x - 10) * (sc_view.x - 10) + (sc_view.y - 20) * (sc_view.y - 20) +
                     (sc_view.z - 30) * (sc_view.z - 30));
}

// View 1 places the camera by the counter. At 75 it sits 10 below the model (two sizes of 5), so y
// = 20 - 10 = 10. At 0 it sits 12 sizes ahead, so z = 30 + 12 × 5 = 90, with y still 10.
TEST_F(ScreenTest, ChaseViewSweepsWithTheCounter)
{
    sc_set_camera(1, &model, 75, 5.0f);
    EXPECT_NEAR(distance_to_model(), 10.0f, 1e-4) << "two sizes off the model at 75";
    EXPECT_NEAR(sc_view.y, 10.0f, 1e-4) << "along the model's turned (0, -1, 0)";
    EXPECT_EQ(sc_view.az, 0u);
    EXPECT_EQ(sc_view.speed, 0.0f);
    // The camera looks at the model: its forward vector points from the camera to it.
    EXPECT_NEAR(sc_view.forward[1], 1.0f, 1e-3);
    sc_set_camera(1, &model, 0, 5.0f);
    EXPECT_NEAR(sc_view.z, 90.0f, 1e-3) << "12 sizes ahead along the turned (0, 0, 1) at 0";
    EXPECT_NEAR(sc_view.y, 10.0f, 1e-4);
}

// Views 2 and 6 set the camera's az to 3600 minus the model's az. That gives 3600 - 0 = 3600, then
// 3600 - 900 = 2700.
TEST_F(ScreenTest, MaterialisingAndObservationViewsTurnAboutZAgainstTheModel)
{
    sc_set_camera(2, &model, 75, 5.0f);
    EXPECT_EQ(sc_view.az, 3600u) << "3600 minus an angle of 0 is a valid table index";
    model.az = 900;
    sc_set_camera(6, &model, 0, 2.0f);
    EXPECT_EQ(sc_view.az, 2700u);
}

// View 0 copies the model's three angles and ship 0's speed. With a look angle set, only the
// angles change: they become the model's angles turned by the look, while the forward vector stays
// (0, 0, 1).
TEST_F(ScreenTest, CockpitCopiesTheModelUnlessLookingAround)
{
    model.ax = 123;
    model.ay = 3456;
    model.az = 789;
    kz_ships[0].speed = 42.0f;
    sc_set_camera(0, &model, 0, 5.0f);
    EXPECT_EQ(sc_view.ax, 123u);
    EXPECT_EQ(sc_view.ay, 3456u);
    EXPECT_EQ(sc_view.az, 789u);
    EXPECT_EQ(sc_view.speed, 42.0f);
    // The expected ay comes from the same rotation helper, applied to the model's angles with a
    // 300 turn about y, matching sc_look_angle_y below.
    uint32_t ax = 123, ay = 3456, az = 789;
    mt_add_rotation(0, 300, 0, &ax, &ay, &az);
    sc_look_angle_y = 300;
    sc_set_camera(0, &model, 0, 5.0f);
    EXPECT_EQ(sc_view.ay, ay);
    EXPECT_EQ(sc_view.forward[2], 1.0f) << "the forward vector is the model's, not turned";
}

// Brings the display and the device up through in_screen_init so that sc_draw_view can run whole
// frames. The stages are cleared after init so the recordings begin at the test's own frame.
// TearDown releases the device, the static vertex buffers and the display, in that order.
class FrameTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Static storage, because in_video_description keeps pointing at this buffer after SetUp
        // returns.
        static char text[IN_VIDEO_DESCRIPTION_SIZE];
        in_video_description = text;
        in_use_static_vbs = 0;
        in_choose_display_mode = 1;
        d3d_choose_device = 1;
        ASSERT_EQ(in_screen_init(), 0);
        stages.clear();
    }
    void TearDown() override
    {
        d3d_release_device();
        in_release_static_vbs();
        dd_release_display();
        ScreenTest::TearDown();
    }
};

// In blank mode the frame draws no scene, target, window, sprite or string. It draws exactly one
// number, the frame rate, and the cursor, and the error log gains no line mentioning "Scene".
TEST_F(FrameTest, BlankScreenDrawsOnlyTheStatusTexts)
{
    sc_screen_mode = SC_BLANK;
    sc_draw_view(0);
    const char *drawing[] = {"rn_render_scene", "tg_draw_target", "scwn_draw_screen_win",
                             "rndd_draw_sprite_vd", "in_draw_info_win", "slmpwn_draw_win",
                             "rndd_draw_str", "wn_simple_window"};
    for (const char *name : drawing)
        EXPECT_EQ(count(name), 0) << name;
    EXPECT_EQ(count("rndd_draw_num"), 1) << "the frame rate";
    EXPECT_EQ(count("wn_draw_cursor"), 1);
    EXPECT_EQ(read_file("error_fl.txt").find("Scene"), std::string::npos);
}

// The target screen must fall back to flight before it draws any ship stats. The frame then
// renders the scene once, with em_render_scene recorded ahead of rn_render_scene.
TEST_F(FrameTest, TargetScreenWithoutATargetFallsBackBeforeDrawing)
{
    // An index past the table, and a cleared target, whose index 0 names the player's own record.
    struct Case {
        uint8_t kind;
        uint32_t ship;
    } const cases[] = {{TG_SHIP, 600}, {TG_NONE, 0}};
    for (const Case &c : cases) {
        stages.clear();
        sc_screen_mode = SC_TARGET_INFO;
        tg_target_kind = c.kind;
        tg_target_ship = c.ship;
        sc_draw_view(0);
        EXPECT_EQ(sc_screen_mode, SC_FLIGHT) << c.ship;
        EXPECT_EQ(count("in_draw_ship_stats"), 0) << c.ship;
        EXPECT_EQ(count("rn_render_scene"), 1) << c.ship;
        EXPECT_LT(position("em_render_scene"), position("rn_render_scene")) << c.ship;
    }
    // Restores the kind to none, since SetUp resets only the ship index.
    tg_target_kind = TG_NONE;
}

// The player's ship is exploding. At counter 59 no game-over text is drawn. At 60 the text's
// recorded value is 640, and at 300 it is 40.
TEST_F(FrameTest, GameOverWordsComeFromDistance640)
{
    kz_ships[0].mode = KZ_MODE_EXPLODING;
    // Pairs of mode counter and expected recorded value. -1 means the stage must not be reported
    // at all.
    for (auto [counter, want] : {std::pair<uint32_t, double>{59, -1}, {60, 640}, {300, 40}}) {
        stages.clear();
        kz_ships[0].mode_counter = counter;
        sc_draw_view(0);
        size_t at = position("sc_draw_gameover_text");
        if (want < 0) {
            EXPECT_EQ(at, stages.size()) << counter;
        } else {
            ASSERT_LT(at, stages.size()) << counter;
            EXPECT_DOUBLE_EQ(stages[at].second, want) << counter;
        }
    }
}

// Cases are key, current byte, previous byte, input flag and expected snapshots. Only a key that
// is down now (0x80) and was up before, with input 0, takes one picture. A held key (0x80 in both
// bytes) or window input 1 takes none.
TEST_F(FrameTest, SnapshotsTakeOnlyAFreshKeyWithNoWindowInput)
{
    struct Case {
        uint8_t key, now, before;
        int input;
        int snapshots;
    } cases[] = {{DIK_COMMA, 0x80, 0, 0, 1},  {DIK_COMMA, 0x80, 0, 1, 0},
                 {DIK_COMMA, 0x80, 0x80, 0, 0}, {DIK_PERIOD, 0x80, 0, 0, 1},
                 {DIK_PERIOD, 0x80, 0, 1, 0}};
    for (const Case &c : cases) {
        stages.clear();
        di_keys[c.key] = c.now;
        di_old_keys[c.key] = c.before;
        sc_draw_view(c.input);
        EXPECT_EQ(count("sn_screen_snapshot"), c.snapshots) << int(c.key) << " " << c.input;
        if (c.snapshots) {
            // The comma takes the picture before the 2-D layer, the full stop after it.
            bool before_2d = position("sn_screen_snapshot") < position("rndd_start_dd");
            EXPECT_EQ(before_2d, c.key == DIK_COMMA);
        }
        // Clears both bytes so the next case starts with no key held.
        di_keys[c.key] = di_old_keys[c.key] = 0;
    }
}

// With options open, the frame runs no movement, culling, mission text or 3-D sound. It still
// updates user sound and music and draws the options window once. When paused, the surface is
// culled and mission text is built, but there is no movement, economy update or 3-D sound, and the
// incident timer stands still.
TEST_F(FrameTest, OptionsOverlayStopsTheSimulationPauseKeepsTheSurface)
{
    op_options_active = 1;
    sc_draw_view(0);
    EXPECT_EQ(count("sc_move_objects"), 0);
    EXPECT_EQ(count("frsd_cull_sd_fractal_poly_faces"), 0);
    EXPECT_EQ(count("miwn_create_mission_text"), 0);
    EXPECT_EQ(count("sx_play_3d_sfx"), 0);
    EXPECT_EQ(count("sx_create_user_sfx"), 1);
    EXPECT_EQ(count("mx_update_music_fx"), 1);
    EXPECT_EQ(count("op_draw_options_win"), 1);

    op_options_active = 0;
    game_paused = 1;
    stages.clear();
    // Copy of the timer, to show that the paused frame leaves it untouched.
    uint32_t timer = sc_incident_timer;
    sc_draw_view(0);
    EXPECT_EQ(count("frsd_cull_sd_fractal_poly_faces"), 1);
    EXPECT_EQ(count("miwn_create_mission_text"), 1);
    EXPECT_EQ(count("sc_move_objects"), 0);
    EXPECT_EQ(count("ec_update_system_economy"), 0);
    EXPECT_EQ(count("sx_play_3d_sfx"), 0);
    EXPECT_EQ(sc_incident_timer, timer);
}

// The repair switch mends the design's components, where the damage is: every part but the
// weapons that no slot carries, and the ship's status follows.
TEST_F(FrameTest, RepairSwitchMendsTheDesignsComponentsButUnfittedWeapons)
{
    KZSHT_ship &p = kz_ships[0];
    p.max_shields = 500;
    p.shields = 20;
    SDSHT_ship_design &d = p.design;
    for (SDSHT_weapon_pos &w : d.weapons)
        w.row = w.weapon = w.mount = 65535;
    struct Comp {
        uint32_t type, damage;
        uint32_t after;
    };
    // Each row holds the component type, its damage before the frame, and the damage the test
    // expects after it.
    const Comp comps[] = {
        {4, 900, 0},     // the fuselage, destroyed
        {6, 100, 0},     // the cockpit, destroyed
        {121, 70, 0},    // a weapon a slot carries
        {125, 40, 40},   // a weapon in no slot
        {138, 65534, 0}, // a weapon just destroyed, in a slot
    };
    d.comp_count = 5;
    // Every component gets max_damage 100, so the damage values 900 and 65534 lie above it.
    for (uint32_t c = 0; c < 5; ++c)
        d.comps[c] = {}, d.comps[c].type = comps[c].type, d.comps[c].damage = comps[c].damage,
        d.comps[c].max_damage = 100;
    d.weapons[0].row = 3, d.weapons[0].weapon = 2;
    d.weapons[1].row = 0, d.weapons[1].weapon = 4;
    d.weapons[2].row = 1, d.weapons[2].weapon = 5000; // a damaged saved game's slot
    // Both bits set, with shields at 20 of 500. The repair must clear both bits and refill the
    // shields to 500.
    p.status = KZSH_STATUS_DESTROYED | KZSH_STATUS_DISABLED;
    // Blank mode, so the frame draws almost nothing yet still acts on the repair switch.
    sc_screen_mode = SC_BLANK;
    game_paused = 1; // the frame draws and repairs, but no simulation step acts on the wreck
    in_user_settings.repair = 1;
    sc_draw_view(0);
    // Reset straight after the frame because in_user_settings is global and outlives this test.
    in_user_settings.repair = 0;
    game_paused = 0;
    for (uint32_t c = 0; c < 5; ++c)
        EXPECT_EQ(d.comps[c].damage, comps[c].after) << "component " << c;
    EXPECT_EQ(p.shields, 500);
    EXPECT_EQ(p.status & (KZSH_STATUS_DESTROYED | KZSH_STATUS_DISABLED), 0u);
}

// Each sc_move_objects step must start its random draws from a state that does not depend on the
// earlier seed or draws. Runs seeded with 1 and with 4242 record the same four states. The fourth
// state equals the one mt_srand(3) leaves.
TEST_F(FrameTest, EverySimulationStepStartsFromItsOwnSeed)
{
    auto run = [&](uint32_t seed_before) {
        // Counters are reset so that both runs begin their steps alike. Only the generator's prior
        // state differs between them.
        sc_move_seed = 0;
        sc_incident_timer = 0;
        sc_incident_period = 1000;
        mt_srand(seed_before);
        for (int i = 0; i < 7; ++i)
            mt_rand();
        step_states.clear();
        for (int step = 0; step < 4; ++step) {
            sc_move_objects();
            // An extra draw between steps. If a step continued the shared sequence instead of
            // starting afresh, it would record a different state here.
            mt_rand(); // whatever else happens between steps
        }
        return step_states;
    };
    std::vector<uint32_t> a = run(1), b = run(4242);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    mt_srand(3);
    EXPECT_EQ(a[3], mt_rand_state);
}

} // namespace

namespace {

// The host refuses the flip, and then both whole-frame views run. Each must log the flip failure
// under its own function name.
TEST_F(FrameTest, WholeFrameViewsGiveUpARefusedFlip)
{
    host_gfx_fail_call(HOST_CALL_FLIP, HOST_E_FAIL, -1);
    sc_draw_gameover_view();
    sc_draw_title_view();
    // Host controls are restored before the checks, so an ASSERT failure cannot leave later tests
    // with refused flips.
    host_gfx_reset_test_controls();
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("FUNCTION : sc_draw_gameover_view ( 0)\nFailed to Flip Primary Surface"),
              std::string::npos);
    EXPECT_NE(errors.find("FUNCTION : sc_draw_title_view ( 0)\nFailed to Flip Primary Surface"),
              std::string::npos);
    EXPECT_EQ(errors.find("Scene"), std::string::npos) << "begin and end scene pair up";
}

} // namespace
