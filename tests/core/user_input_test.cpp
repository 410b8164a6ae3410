// Input start-up and the frame's user input: screen keys and their guard, flight input, targets.
#include "base/clock.h"
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "host/host.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "test_support.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// A ship record pointing at this model's address counts as present for the target searches below.
RNT_poly player_model = {}; // any placed model will do

// Each test starts with fresh null-host input, loaded settings, a 1280x1024 screen and the mouse
// at its centre. Ship 0 has a turn limit of 30 and an acceleration limit of 1. The screen is in
// flight mode with no key guard, and the target is kind ship with index KZ_MAX_SHIPS, one past the
// table.
class UserInputTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Cleared so that in_input_init reads the null host's keyboard, not a script that another
        // test named.
        unsetenv("DEEPFIELD_INPUT");
        ut_start_logs();
        ut_open_diag_log("w");
        host_null_input_reset();
        di_dev = {};
        in_load_input_settings();
        in_load_user_settings();
        sc_screen.width = 1280;
        sc_screen.height = 1024;
        sc_screen.half_width = 640;
        sc_screen.half_height = 512;
        ships_.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships_.data();
        kz_ships[0].poly = &player_model;
        kz_ships[0].design.max_rotation = 30;
        kz_ships[0].max_acceleration = 1.0f;
        sc_screen_mode = SC_FLIGHT;
        game_key_guard = 0;
        game_paused = 0;
        op_options_active = 0;
        hl_help_active = 0;
        game_frame_count = 0;
        game_look_return = 0;
        sc_look_angle_x = sc_look_angle_y = 0;
        game_mouse_x = 640;
        game_mouse_y = 512;
        game_mouse_wheel = game_old_mouse_wheel = 0;
        tg_target_kind = TG_SHIP;
        // One past the last record, used here to mean no ship.
        tg_target_ship = KZ_MAX_SHIPS;
        ff_init_effects();
    }
    void TearDown() override
    {
        di_release_devices();
        kz_ships = nullptr;
        unsetenv("DEEPFIELD_INPUT");
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    // One frame with exactly these keys held.
    int frame(std::initializer_list<uint8_t> keys = {})
    {
        // Releases all 256 keys and then presses only those given. It runs get_user_input and
        // advances game_frame_count, the count the key guard is measured against.
        for (int k = 0; k < 256; ++k)
            host_null_set_key(k, 0);
        for (uint8_t k : keys)
            host_null_set_key(k, 1);
        int result = get_user_input();
        ++game_frame_count;
        return result;
    }
    std::vector<KZSHT_ship> ships_;
};

/* ---- start-up ---- */

TEST_F(UserInputTest, WithoutJoystickAJoystickMethodAndForceFeedbackAreDropped)
{
    // Method 3 with force feedback but no stick. Init succeeds, both settings drop to 0, and the
    // keyboard and mouse are still created.
    in_input_settings.control_method = 3;
    in_input_settings.force_feedback = 1;
    EXPECT_EQ(in_input_init(), 0);
    EXPECT_EQ(in_input_settings.control_method, 0u);
    EXPECT_EQ(in_input_settings.force_feedback, 0u);
    EXPECT_NE(di_dev.keyboard, nullptr);
    EXPECT_NE(di_dev.mouse, nullptr);
    EXPECT_NE(read_file("error_fl.txt").find("No Joysticks founds"), std::string::npos);
}

// Mouse method 1 is kept with no stick, and again after a force-feedback stick is added.
TEST_F(UserInputTest, MouseMethodsStayWhateverTheSticks)
{
    in_input_settings.control_method = 1;
    EXPECT_EQ(in_input_init(), 0);
    EXPECT_EQ(in_input_settings.control_method, 1u);
    // Devices are released and the host reset so the second init starts from nothing.
    di_release_devices();
    host_null_input_reset();
    host_null_add_joystick("Force Stick", 1);
    EXPECT_EQ(in_input_init(), 0);
    EXPECT_EQ(in_input_settings.control_method, 1u);
}

// Joystick method 2 is kept when a stick without force feedback exists, and joystick2 is created.
TEST_F(UserInputTest, JoystickMethodSurvivesWithAStick)
{
    host_null_add_joystick("Plain Pad", 0);
    in_input_settings.control_method = 2;
    EXPECT_EQ(in_input_init(), 0);
    EXPECT_EQ(in_input_settings.control_method, 2u);
    EXPECT_NE(di_dev.joystick2, nullptr);
}

// Each case makes one host call fail. Init returns 1, method and feedback drop to 0, no joystick
// is made, sticks are never enumerated, and the case's message is logged. A mouse exists only when
// the failure comes at its data format, after it was made.
TEST_F(UserInputTest, DeviceFailuresStopTheLaterDevices)
{
    struct Case {
        HostNullCall call;
        int kind;
        const char *text;
        bool mouse_made;
    };
    const Case cases[] = {
        {HNC_CREATE, -1, "Failed to Create DirectInput", false},
        {HNC_INITIALIZE, -1, "Failed to Initialise DirectInput 80004005", false},
        {HNC_ACQUIRE, HDI_KEYBOARD, "Failed to set acquire Keyboard", false},
        {HNC_DATA_FORMAT, HDI_MOUSE, "Failed to set Mouse Data Format", true},
    };
    for (const Case &c : cases) {
        di_release_devices();
        host_null_input_reset();
        di_dev = {};
        // Logs are restarted so each case's search sees only its own messages.
        ut_start_logs();
        host_null_add_joystick("Force Stick", 1);
        in_input_settings.control_method = 3;
        in_input_settings.force_feedback = 1;
        // The device kind is -1 for the two calls that are not tied to one device.
        host_null_fail(c.call, c.kind, HDI_E_FAIL, 1);
        EXPECT_EQ(in_input_init(), 1) << c.text;
        EXPECT_EQ(in_input_settings.control_method, 0u) << c.text;
        EXPECT_EQ(in_input_settings.force_feedback, 0u) << c.text;
        EXPECT_EQ(di_dev.mouse != nullptr, c.mouse_made) << c.text;
        EXPECT_EQ(di_dev.joystick2, nullptr) << c.text;
        EXPECT_EQ(host_null_calls(HNC_ENUM), 0) << c.text;
        std::string errors = read_file("error_fl.txt");
        EXPECT_NE(errors.find(c.text), std::string::npos) << c.text;
        // Only the create failure is expected to log under game_init.
        if (c.call == HNC_CREATE) {
            EXPECT_NE(errors.find("FUNCTION : game_init"), std::string::npos);
        }
    }
}

/* ---- screen keys and the key guard ---- */

TEST_F(UserInputTest, KeyActedOnInFrameTenIsNextReadInFrameFifteen)
{
    // The F5 acted on in frame 10 switches to tactical. New screen keys are then ignored until
    // frame 15, five frames later.
    ASSERT_EQ(in_input_init(), 0);
    game_frame_count = 10;
    frame({DIK_F5});
    EXPECT_EQ(sc_screen_mode, SC_TACTICAL);
    // Frames 11-14: each brings a newly pressed screen key, and none is read.
    for (uint8_t key : {DIK_F1, DIK_F2, DIK_F3, DIK_F6}) {
        frame({key});
        EXPECT_EQ(sc_screen_mode, SC_TACTICAL) << game_frame_count;
    }
    frame({DIK_F5}); // frame 15: F5 again returns to the ship's own screen
    EXPECT_EQ(sc_screen_mode, SC_FLIGHT);
}

// F1 from the docked screen opens the solar map. Five empty frames let the guard lift, and F1
// again returns to the docked screen that matches the ship's mode, not to flight.
TEST_F(UserInputTest, SecondPressReturnsToTheScreenOfTheShipsState)
{
    ASSERT_EQ(in_input_init(), 0);
    kz_ships[0].mode = KZ_MODE_STATION_DOCKED;
    sc_screen_mode = SC_STATION_DOCKED;
    frame({DIK_F1});
    EXPECT_EQ(sc_screen_mode, SC_SOLAR_MAP);
    for (int i = 0; i < 5; ++i)
        frame();
    frame({DIK_F1});
    EXPECT_EQ(sc_screen_mode, SC_STATION_DOCKED);
}

// F4 with no live target keeps flight but still sets the guard, so the F3 in the next frame is
// ignored. Ship 7 is then given a model and targeted, the guard lifts, and F4 opens target info.
TEST_F(UserInputTest, TargetScreenWithoutALiveTargetOnlySetsTheGuard)
{
    ASSERT_EQ(in_input_init(), 0);
    frame({DIK_F4});
    EXPECT_EQ(sc_screen_mode, SC_FLIGHT);
    frame({DIK_F3});
    EXPECT_EQ(sc_screen_mode, SC_FLIGHT); // blocked by the guard F4 set
    kz_ships[7].poly = &player_model;
    tg_target_ship = 7;
    for (int i = 0; i < 4; ++i)
        frame();
    frame({DIK_F4});
    EXPECT_EQ(sc_screen_mode, SC_TARGET_INFO);
}

// F10 while its own vegetation view is up keeps that view instead of leaving it. F11 after the
// guard lifts switches to texture design.
TEST_F(UserInputTest, FunctionKeysTenAndElevenSwitchEvenWhenShown)
{
    ASSERT_EQ(in_input_init(), 0);
    sc_screen_mode = SC_VEGETATION_VIEW;
    frame({DIK_F10});
    EXPECT_EQ(sc_screen_mode, SC_VEGETATION_VIEW);
    for (int i = 0; i < 5; ++i)
        frame();
    frame({DIK_F11});
    EXPECT_EQ(sc_screen_mode, SC_TEXTURE_DESIGN);
}

// Space pauses. Escape and H in one frame open both the options and the help. Switching to ship
// design closes the help on the next frame, with no key pressed.
TEST_F(UserInputTest, PauseOptionsAndHelpToggle)
{
    ASSERT_EQ(in_input_init(), 0);
    frame({DIK_SPACE});
    EXPECT_EQ(game_paused, 1);
    for (int i = 0; i < 5; ++i)
        frame();
    frame({DIK_ESCAPE, DIK_H});
    EXPECT_EQ(op_options_active, 1);
    EXPECT_EQ(hl_help_active, 1);
    for (int i = 0; i < 5; ++i)
        frame();
    sc_screen_mode = SC_SHIP_DESIGN;
    frame();
    EXPECT_EQ(hl_help_active, 0); // the ship designer closes the help overlay
}

// Over the help overlay the tactical view's keys still act: the help takes the mouse from the
// cockpit windows and the pick, not the camera and the commands.
TEST_F(UserInputTest, TacticalKeysActUnderTheHelpOverlay)
{
    ASSERT_EQ(in_input_init(), 0);
    hl_init();
    ASSERT_NE(hl_help_win, nullptr);
    hl_help_active = 1;
    game_mouse_x = hl_help_win->x + 50; // dragging the help window by its title
    game_mouse_y = hl_help_win->y + 5;
    host_null_move_mouse(0, 0, 0, 1);
    sc_screen_mode = SC_TACTICAL;
    // tc_init sets the start elevation, which is read next as the base for the expected change of
    // -30.
    tc_init();
    const int32_t elevation = tc_cam_elevation;
    frame({0xC8}); // Up arrow
    EXPECT_EQ(hl_help_win->mouse_state, WN_MS_MOVE) << "the help took the mouse";
    EXPECT_EQ(tc_cam_elevation, elevation - 30);
    // Releases the mouse and closes the help, since both are global.
    host_null_move_mouse(0, 0, 0, 0);
    hl_help_active = 0;
}

// The script's third line names an unknown key, so it is logged by line number and by name. F5
// goes down at frame 3, so frames 0 to 2 stay in flight and frame 3 turns tactical, while the real
// F1 held throughout is ignored.
TEST_F(UserInputTest, ScriptFeedsTheKeyboardReads)
{
    FILE *fp = std::fopen("script.txt", "w");
    std::fputs("3 key DIK_F5 down\n4 key DIK_F5 up\n2 key DIK_NOSUCH down\n", fp);
    std::fclose(fp);
    setenv("DEEPFIELD_INPUT", "script.txt", 1);
    ASSERT_EQ(in_input_init(), 0);
    EXPECT_NE(read_file("error_fl.txt").find("Input script line 3"), std::string::npos);
    EXPECT_NE(read_file("error_fl.txt").find("DIK_NOSUCH"), std::string::npos);
    host_null_set_key(DIK_F1, 1); // the real keyboard is not read while a script stands
    for (int i = 0; i < 3; ++i) {
        get_user_input();
        ++game_frame_count;
        EXPECT_EQ(sc_screen_mode, SC_FLIGHT);
    }
    get_user_input();
    EXPECT_EQ(sc_screen_mode, SC_TACTICAL);
}

/* ---- flight input ---- */

TEST_F(UserInputTest, MouseTurnDividesByTheSensitivityAndClampsToTheTurnLimit)
{
    // Worked for method 0 with sensitivity 5: 100/5 = 20 and 12/5 = 2, while 400/5 = 80 clamps to
    // the ship's limit of 30. Offsets up to the dead zone of 10 give 0. Method 1 negates pitch,
    // and offset 11 at sensitivity 20 still gives 1. Sensitivity 0 at offset 40 gives the full 30.
    struct Case {
        uint32_t method, dead_zone, sensitivity;
        int32_t offset, turn, pitch;
    };
    const Case cases[] = {
        {0, 10, 5, 100, 20, 20},     {0, 10, 5, -100, -20, -20}, {0, 10, 5, 9, 0, 0},
        {0, 10, 5, 12, 2, 2},        {0, 10, 5, 400, 30, 30},     {0, 10, 5, -400, -30, -30},
        {1, 10, 20, 11, 1, -1},      {1, 10, 20, -11, -1, 1},     {1, 10, 20, 9, 0, 0},
        {1, 10, 20, 45, 2, -2},      {1, 10, 5, 11, 2, -2},       {0, 10, 0, 40, 30, 30},
        {0, 10, 200, 400, 2, 2}, // a file's value above the window's 100 is used as read
    };
    for (const Case &c : cases) {
        in_input_settings.control_method = c.method;
        in_input_settings.mouse_dead_zone = c.dead_zone;
        in_input_settings.mouse_sensitivity = c.sensitivity;
        game_mouse_x = 640 + c.offset;
        game_mouse_y = 512 + c.offset;
        get_mouse_flight_input();
        EXPECT_EQ(sc_turn_input, c.turn) << c.method << " " << c.sensitivity << " " << c.offset;
        EXPECT_EQ(sc_pitch_input, c.pitch) << c.method << " " << c.sensitivity << " " << c.offset;
    }
    // Paused, the mouse gives no turn.
    game_paused = 1;
    get_mouse_flight_input();
    EXPECT_EQ(sc_turn_input, 0);
}

TEST_F(UserInputTest, WheelLookNeverRestsBehindTheShip)
{
    in_input_settings.pov_sensitivity = 5;
    // Wheel moves of many sizes and both signs. After each one, look y must lie in a front arc, 0
    // to 900 or 2700 to 3599.
    for (int notches : {1, 3, 7, 8, 15, -1, -4, -8, -20, 2, 30}) {
        game_old_mouse_wheel = game_mouse_wheel;
        game_mouse_wheel += notches * 120;
        get_mouse_flight_input();
        EXPECT_FALSE(sc_look_angle_y >= 901 && sc_look_angle_y <= 2699) << sc_look_angle_y;
        EXPECT_LT(sc_look_angle_y, 3600u);
    }
    game_old_mouse_wheel = game_mouse_wheel;
    game_mouse_wheel += 120;
    sc_look_angle_y = 0;
    get_mouse_flight_input();
    EXPECT_EQ(sc_look_angle_y, 120u); // one notch: 120 x 5 / 5
}

TEST_F(UserInputTest, JoystickTurnUsesTheDeadZoneAndTheSensitivity)
{
    host_null_add_joystick("Plain Pad", 0);
    in_input_settings.control_method = 2;
    ASSERT_EQ(in_input_init(), 0);
    struct Case {
        int32_t raw;
        uint32_t sensitivity;
        int32_t turn;
    };
    // The axis is rescaled outside the 10 percent dead zone: raw 9000 reads 198, raw 18022 512.
    const Case cases[] = {
        {3276, 50, 0},     {18022, 50, 30}, {9000, 50, 11},
        {-32767, 100, -30}, {9000, 101, 30}, {9000, 1, 5},
    };
    for (const Case &c : cases) {
        in_input_settings.joy_sensitivity = c.sensitivity;
        // Only the first axis moves. 0xFFFFFFFF is the hat value the hat test uses to let the look
        // return to the centre.
        host_null_set_joystick_state(c.raw, 0, 0xFFFFFFFFu, 0);
        get_joystick_flight_input();
        EXPECT_EQ(sc_turn_input, c.turn) << c.raw << " " << c.sensitivity;
        EXPECT_EQ(sc_pitch_input, 0);
    }
}

// The hat is held in each of six directions for 40 polls. Look x must never land in 801 to 2799,
// nor look y in 901 to 2699. Forty centred polls then bring both angles and game_look_return back
// to 0.
TEST_F(UserInputTest, HatLookSnapsPastTheSideLimits)
{
    host_null_add_joystick("Plain Pad", 0);
    in_input_settings.control_method = 2;
    in_input_settings.pov_sensitivity = 10;
    ASSERT_EQ(in_input_init(), 0);
    for (uint32_t hat : {0u, 9000u, 18000u, 27000u, 4500u, 31500u}) {
        for (int i = 0; i < 40; ++i) {
            host_null_set_joystick_state(0, 0, hat, 0);
            get_joystick_flight_input();
            EXPECT_FALSE(sc_look_angle_x >= 801 && sc_look_angle_x <= 2799) << hat;
            EXPECT_FALSE(sc_look_angle_y >= 901 && sc_look_angle_y <= 2699) << hat;
        }
    }
    for (int i = 0; i < 40; ++i) {
        host_null_set_joystick_state(0, 0, 0xFFFFFFFFu, 0);
        get_joystick_flight_input();
    }
    EXPECT_EQ(sc_look_angle_x, 0u);
    EXPECT_EQ(sc_look_angle_y, 0u);
    EXPECT_EQ(game_look_return, 0u);
}

// Method 3 without a stick zeroes turn and pitch, leaves the look angle as it was, and never
// polls.
TEST_F(UserInputTest, JoystickMethodWithoutAStickGivesNoFlightInputAndReadsNothing)
{
    ASSERT_EQ(in_input_init(), 0);
    in_input_settings.control_method = 3; // as the options window can leave it
    sc_turn_input = 5;
    sc_look_angle_y = 300;
    get_joystick_flight_input();
    EXPECT_EQ(sc_turn_input, 0);
    EXPECT_EQ(sc_pitch_input, 0);
    EXPECT_EQ(sc_look_angle_y, 300u);
    EXPECT_EQ(host_null_calls(HNC_POLL), 0);
}

// The pointer is clamped to 1280 - 14 = 1266 and 1024 - 17 = 1007 at the far edges, and to 1 at
// the near ones.
TEST_F(UserInputTest, PointerStaysInsideTheScreen)
{
    ASSERT_EQ(in_input_init(), 0);
    host_null_move_mouse(5000, 5000, 0, 0);
    frame();
    EXPECT_EQ(game_mouse_x, 1280 - 14);
    EXPECT_EQ(game_mouse_y, 1024 - 17);
    host_null_move_mouse(-9000, -9000, 0, 0);
    frame();
    EXPECT_EQ(game_mouse_x, 1);
    EXPECT_EQ(game_mouse_y, 1);
}

/* ---- throttle and targets ---- */

TEST_F(UserInputTest, ThrottleMovesWhileHeldAndIdlesWhenReleased)
{
    ASSERT_EQ(in_input_init(), 0);
    for (int i = 0; i < 15; ++i)
        frame({DIK_EQUALS});
    EXPECT_FLOAT_EQ(kz_ships[0].acceleration, 1.0f); // 0.1 a frame up to the acceleration limit
    // From 1.0, minus with right shift reaches -4 in one frame. Releasing every key returns the
    // throttle to 0.
    frame({DIK_MINUS, DIK_RSHIFT});
    EXPECT_FLOAT_EQ(kz_ships[0].acceleration, -4.0f);
    frame();
    EXPECT_FLOAT_EQ(kz_ships[0].acceleration, 0.0f);
    // With throttle hold set, equals leaves the acceleration at 0.
    kz_throttle_hold = 1;
    frame({DIK_EQUALS});
    EXPECT_FLOAT_EQ(kz_throttle_hold, 1u);
    EXPECT_FLOAT_EQ(kz_ships[0].acceleration, 0.0f);
}

// From the past-the-table index, V wraps to record 0. The next V finds ship 5. The third V skips
// the far ship 499 and wraps back to 0. Empty frames separate the presses.
TEST_F(UserInputTest, ShipTargetSearchStartsInsideTheTable)
{
    ASSERT_EQ(in_input_init(), 0);
    kz_ships[5].poly = &player_model;
    kz_ships[499].poly = &player_model;
    kz_ships[499].far = 1;
    tg_target_ship = KZ_MAX_SHIPS; // none
    frame({DIK_V});
    EXPECT_EQ(tg_target_ship, 0u);
    frame();
    frame({DIK_V});
    EXPECT_EQ(tg_target_ship, 5u);
    frame();
    frame({DIK_V});
    EXPECT_EQ(tg_target_ship, 0u); // 499 is far: skipped, and the search wraps
}

// "No target" names ship 0, the player's own live record: only its kind says none, and neither
// the target screen nor the next-ship key may take it for a ship.
TEST_F(UserInputTest, NoTargetIsNeverTakenForThePlayersShip)
{
    // Clearing leaves kind none, ship 0, planet 1 and lock 0, and the target is not live. F4 must
    // then stay in flight. After the guard lifts, V skips record 0 and takes ship 5.
    ASSERT_EQ(in_input_init(), 0);
    tg_target_kind = TG_PLANET;
    tg_target_ship = 7;
    tg_target_planet = 9;
    tg_target_lock = 30;
    tg_clear_target();
    EXPECT_EQ(tg_target_kind, TG_NONE);
    EXPECT_EQ(tg_target_ship, 0u);
    EXPECT_EQ(tg_target_planet, 1u);
    EXPECT_EQ(tg_target_lock, 0);
    EXPECT_FALSE(tg_target_ship_live());
    frame({DIK_F4});
    EXPECT_EQ(sc_screen_mode, SC_FLIGHT);
    for (int i = 0; i < 5; ++i)
        frame();
    kz_ships[5].poly = &player_model;
    frame({DIK_V});
    EXPECT_EQ(tg_target_kind, TG_SHIP);
    EXPECT_EQ(tg_target_ship, 5u); // the search starts after record 0
}

TEST_F(UserInputTest, CityKeySkipsAPlanetWithoutCities)
{
    ASSERT_EQ(in_input_init(), 0);
    // Local planets, published through sl_planets and nulled at the end.
    std::vector<PLT_planet> planets(PL_MAX_PLANETS, PLT_planet{});
    sl_planets = planets.data();
    tg_target_planet = 3;
    tg_target_kind = TG_SHIP;
    tg_target_city = 0;
    // Planet 3 has no cities, so O changes neither the kind nor the city.
    frame({DIK_O});
    EXPECT_EQ(tg_target_kind, TG_SHIP);
    EXPECT_EQ(tg_target_city, 0u);
    planets[3].city_count = 2;
    for (uint32_t expected : {1u, 0u, 1u}) {
        frame();
        frame({DIK_O});
        EXPECT_EQ(tg_target_city, expected); // wraps at the planet's count
    }
    EXPECT_EQ(tg_target_kind, TG_SHIP); // an unexplored planet's city is not taken
    sl_planets = nullptr;
}

} // namespace
