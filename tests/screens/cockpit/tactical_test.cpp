// The tactical view: the camera keys' limits, the keys' order and the pause, the click pick and
// the levelling over a planet.
#include "base/maths.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "systems/systems.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "scene/scene.h"
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Elevation is in tenths of a degree over two bands, 0 to 800 and 2800 to 3599, joined through 0.
// Up subtracts 30 and down adds 30, each wrapping at 3600 and stopping at 2800 or 800. For
// example, 2820 up clamps to 2800 and 780 down clamps to 800.
TEST(TacticalCamera, ElevationStaysInItsTwoRangesAndAzimuthWraps)
{
    struct Case {
        int32_t from;
        bool up;
        int32_t want;
    };
    const Case cases[] = {
        {3150, true, 3120}, {10, true, 3580}, {2800, true, 2800}, {2820, true, 2800},
        {3590, false, 20},  {800, false, 800}, {780, false, 800}, {0, false, 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.up ? tc_elevation_up(c.from) : tc_elevation_down(c.from), c.want) << c.from << (c.up ? " up" : " down");
    // Azimuth steps wrap modulo 3600 both ways: 0 minus 30 gives 3570, and 3590 plus 30 gives 20.
    EXPECT_EQ(tc_azimuth_step(0, -30), 3570);
    EXPECT_EQ(tc_azimuth_step(3590, 30), 20);
    EXPECT_EQ(tc_azimuth_step(1800, 30), 1830);
}

TEST(TacticalCamera, DistanceIsClampedToTwoAndFiftyRadii)
{
    struct Case {
        float distance, want;
    };
    // With radius 10 the limits are 20 and 500. Values on either bound pass unchanged.
    const Case cases[] = {{1.0f, 20.0f}, {20.0f, 20.0f}, {20.5f, 20.5f}, {400.0f, 400.0f}, {500.0f, 500.0f}, {501.0f, 500.0f}};
    for (const Case &c : cases)
        EXPECT_EQ(tc_clamp_distance(c.distance, 10.0f), c.want) << c.distance;
}

// Points the ship table and the app hooks at fixture fields, so each test can read the yaw, pitch,
// guard and pause values that tc_get_user_input writes. It also clears all key and mouse state, so
// no key is held unless a test sets it.
class TacticalInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mt_create_angle_tables();
        ships_.reset(new KZSHT_ship[KZ_MAX_SHIPS]());
        saved_ships_ = kz_ships;
        kz_ships = ships_.get();
        ships_[0].poly = &me_;
        ships_[0].max_acceleration = 2.0f;
        saved_app_ = scr_app;
        // 77 is a sentinel: a request still at 77 shows the input code never wrote it.
        paused_ = 0, guard_ = 0, yaw_ = 77, pitch_ = 77;
        target_key_calls = 0;
        scr_app.game_paused = &paused_;
        scr_app.key_guard = &guard_;
        scr_app.turn_request = &yaw_;
        scr_app.pitch_request = &pitch_;
        // The hook gets a lambda without captures, so the call count lives in the static member.
        scr_app.get_target_keys = [] { ++target_key_calls; };
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        std::memset(&di_mouse_state, 0, sizeof di_mouse_state);
        std::memset(&di_old_mouse_state, 0, sizeof di_old_mouse_state);
        op_options_active = 0;
        // tc_init resets the camera. The key tests below step from elevation 3150 and distance
        // 400.
        tc_init();
        kz_throttle_hold = 0;
        tg_clear_target();
    }
    void TearDown() override
    {
        std::memset(di_keys, 0, sizeof di_keys);
        scr_app = saved_app_;
        kz_ships = saved_ships_;
        mouse_sel_objects = saved_sel_;
        mouse_sel_object_count = saved_sel_count_;
        tg_clear_target();
    }
    static int target_key_calls;
    std::unique_ptr<KZSHT_ship[]> ships_;
    KZSHT_ship *saved_ships_ = nullptr;
    RNT_poly me_ = {};
    SCRT_app_calls saved_app_ = {};
    uint8_t paused_ = 0, guard_ = 0;
    int32_t yaw_ = 0, pitch_ = 0;
    // These are read when the fixture is constructed, before SetUp, and restored in TearDown. The
    // pick test points the globals at its own list.
    CLT_cull_object *saved_sel_ = mouse_sel_objects;
    uint32_t saved_sel_count_ = mouse_sel_object_count;
};
int TacticalInputTest::target_key_calls = 0;

TEST_F(TacticalInputTest, KeypadEightWinsAndEveryFrameClearsTheRequests)
{
    struct Case {
        std::vector<uint8_t> keys;
        int32_t yaw, pitch;
        uint32_t steer;
    };
    // Keypad 4 and 6 write yaw 3590 or 10, and keypad 2 and 8 write pitch 10 or 3590. Each key
    // handled sets both requests and zeroes the other axis, so with several keys held only the
    // last one handled counts.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{0x4B}, 3590, 0, 1},             // keypad 4: one degree the other way
        {{0x4D}, 10, 0, 1},               // keypad 6
        {{0x4B, 0x50}, 0, 10, 1},         // keypad 2 written after 4
        {{0x4B, 0x4D, 0x50, 0x48}, 0, 3590, 1}, // keypad 8 last of all
    };
    for (const Case &c : cases) {
        std::memset(di_keys, 0, sizeof di_keys);
        for (uint8_t k : c.keys)
            di_keys[k] = 0x80;
        // Reset to the sentinel each round, so the empty key set proves both requests are brought
        // back to 0.
        yaw_ = pitch_ = 77;
        tc_get_user_input();
        EXPECT_EQ(yaw_, c.yaw);
        EXPECT_EQ(pitch_, c.pitch);
        EXPECT_EQ(tc_keypad_steer, c.steer);
    }
}

TEST_F(TacticalInputTest, ThePauseStopsTheCommandsButNotTheCamera)
{
    di_keys[0xC8] = 0x80; // Up arrow
    di_keys[0x48] = 0x80; // keypad 8
    di_keys[DIK_EQUALS] = 0x80;
    paused_ = 1;
    tc_get_user_input();
    // The camera still moves while paused (3150 to 3120). The pitch request is still cleared to 0,
    // the steer flag stays 0 and "=" adds no acceleration.
    EXPECT_EQ(tc_cam_elevation, 3120);
    EXPECT_EQ(pitch_, 0);
    EXPECT_EQ(tc_keypad_steer, 0u);
    EXPECT_EQ(ships_[0].acceleration, 0.0f);
    EXPECT_EQ(target_key_calls, 1); // the target keys are read in every frame
    paused_ = 0;
    tc_get_user_input();
    EXPECT_EQ(tc_cam_elevation, 3090);
    EXPECT_EQ(pitch_, 3590);
    // Unpaused, the same keys tilt the camera on to 3090, write pitch 3590 and add 0.1
    // acceleration.
    EXPECT_FLOAT_EQ(ships_[0].acceleration, 0.1f);
    // Nothing at all while the options overlay is open.
    op_options_active = 1;
    tc_get_user_input();
    EXPECT_EQ(tc_cam_elevation, 3090);
    // The count stays at 2, so the frame with the overlay open skips the target keys as well.
    EXPECT_EQ(target_key_calls, 2);
    op_options_active = 0;
}

// "=" is capped only above and "-" floored only below: a throttle the fast keys left beyond the
// slow limit (maximum 2) steps back towards it rather than jumping to it.
TEST_F(TacticalInputTest, EachThrottleKeyIsBoundedOnlyTheWayItMoves)
{
    struct Case {
        uint8_t key;
        bool fast;
        float from, want;
    };
    // Slow steps are 0.1 and cap at the ship's maximum of 2; shifted steps reach 2000. From -500,
    // "=" only adds 0.1 to reach -499.9. From 500, "-" only drops to 499.9.
    const Case cases[] = {
        {DIK_EQUALS, false, 1.95f, 2.0f},    {DIK_EQUALS, false, -500.0f, -499.9f},
        {DIK_MINUS, false, -1.95f, -2.0f},   {DIK_MINUS, false, 500.0f, 499.9f},
        {DIK_EQUALS, true, 1998.0f, 2000.0f}, {DIK_MINUS, true, -1998.0f, -2000.0f},
    };
    for (const Case &c : cases) {
        std::memset(di_keys, 0, sizeof di_keys);
        di_keys[c.key] = 0x80;
        if (c.fast)
            di_keys[DIK_RSHIFT] = 0x80;
        ships_[0].acceleration = c.from;
        tc_get_user_input();
        EXPECT_FLOAT_EQ(ships_[0].acceleration, c.want) << (c.key == DIK_EQUALS ? "= from " : "- from ") << c.from;
    }
}

TEST_F(TacticalInputTest, PageKeysZoomByFiveOrTwentyFiveAndWSetsTheKeyGuard)
{
    di_keys[0xC9] = 0x80; // Page Up
    tc_get_user_input();
    // Page Up brings the camera 5 closer from 400. With right shift held it moves 25.
    EXPECT_EQ(tc_cam_distance, 395.0f);
    di_keys[DIK_RSHIFT] = 0x80;
    tc_get_user_input();
    EXPECT_EQ(tc_cam_distance, 370.0f);
    std::memset(di_keys, 0, sizeof di_keys);
    di_keys[0xD1] = 0x80; // Page Down
    tc_get_user_input();
    // The keys were cleared, shift included, so Page Down moves back out by 5 only.
    EXPECT_EQ(tc_cam_distance, 375.0f);
    // W without a star selected only sets the guard.
    std::memset(di_keys, 0, sizeof di_keys);
    di_keys[DIK_W] = 0x80;
    const uint8_t mode = ships_[0].mode;
    tc_get_user_input();
    EXPECT_EQ(guard_, 1);
    EXPECT_EQ(ships_[0].mode, mode);
}

TEST_F(TacticalInputTest, WJumpsByTheMapsRuleAndRetractsTheGear)
{
    GLT_galaxy_db stars[2] = {};
    GLT_galaxy_db *saved_db = gl_galaxy_db;
    const uint32_t saved_count = gl_star_count;
    const uint32_t saved_unlimited = in_user_settings.unlimited_jumps;
    gl_galaxy_db = stars, gl_star_count = 2;
    // Star 0, the current system, stays at the origin, so star 1's x is the jump distance.
    sl_system_state.star = 0;
    in_user_settings.unlimited_jumps = 0;
    KZSHT_ship &p = ships_[0];
    p.design.cargo_capacity = 1000; // 10 tons a parsec
    struct Case {
        float distance;
        uint32_t hold;
        uint8_t mode;       // 80: the jump started
        uint32_t hold_after;
    };
    // The range stops at 8 parsecs: 8.01 fails even with 1000 in the hold. The fuel is the
    // distance times 10, rounded up to whole tons (0.32 needs 4), and is taken from holds[0][0]. A
    // started jump sets mode 80 and brings both gear extensions to 0.
    const Case cases[] = {
        {8.0f, 80, 80, 0},
        {8.01f, 1000, 0, 1000}, // out of range without the free jump
        {0.32f, 4, 80, 0},      // 3.2 tons take 4
        {0.32f, 3, 0, 3},       // too little fuel
    };
    di_keys[DIK_W] = 0x80;
    for (const Case &c : cases) {
        stars[1].x = c.distance;
        p.mode = 0;
        p.holds[0][0] = c.hold;
        p.design.gear[0].extension = p.design.gear[1].extension = 40;
        gl_sel_star_id = 1;
        tc_get_user_input();
        EXPECT_EQ(p.mode, c.mode) << c.distance;
        EXPECT_EQ(p.holds[0][0], c.hold_after) << c.distance;
        EXPECT_EQ(p.design.gear[0].extension, c.mode == 80 ? 0u : 40u) << c.distance;
        EXPECT_EQ(p.design.gear[1].extension, c.mode == 80 ? 0u : 40u) << c.distance;
    }
    // Puts back the selection and the galaxy and settings globals, which the fixture's TearDown
    // does not restore.
    gl_sel_star_id = -1;
    gl_galaxy_db = saved_db, gl_star_count = saved_count;
    in_user_settings.unlimited_jumps = saved_unlimited;
}

TEST_F(TacticalInputTest, AFreshClickTargetsTheCheckedPickAndAimsTheTurrets)
{
    static RNT_poly other;
    ships_[5].poly = &other;
    // Only this first entry gets aimed below. The empty turret (65535) and the fixed gun keep the
    // 65535 sentinel written next.
    ships_[0].design.weapons[0] = {12, 3, {}, 0, 0};     // a turret with a weapon
    ships_[0].design.weapons[1] = {12, 65535, {}, 0, 0}; // an empty turret
    ships_[0].design.weapons[2] = {2, 3, {}, 0, 0};      // a fixed gun
    for (auto &t : ships_[0].turret_targets)
        t[0] = t[1] = 65535;
    static CLT_cull_object list[2] = {};
    list[0].type = 1, list[0].index = 5;
    list[1].type = 1, list[1].index = 600;
    mouse_sel_objects = list;
    mouse_sel_object_count = 2;
    // The button is down in every case; old_down decides whether the press is fresh.
    di_mouse_state.buttons[0] = 0x80;
    struct Case {
        uint32_t picked;
        bool old_down;
        uint8_t kind;
    };
    const Case cases[] = {
        {0, true, TG_NONE},        // held, not fresh
        {1, false, TG_NONE},       // index past the ship table
        {2, false, TG_NONE},       // past the list's count
        {TC_NONE, false, TG_NONE}, // nothing picked
        {0, false, TG_SHIP},
    };
    for (const Case &c : cases) {
        tg_clear_target();
        // tc_picked_object indexes mouse_sel_objects, and TC_NONE means nothing was picked.
        tc_picked_object = c.picked;
        di_old_mouse_state.buttons[0] = c.old_down ? 0x80 : 0;
        tc_pick_target();
        EXPECT_EQ(tg_target_kind, c.kind) << c.picked;
    }
    EXPECT_EQ(tg_target_ship, 5u);
    // The same pick also sets lr_selected_ship to ship 5.
    EXPECT_EQ(lr_selected_ship, 5u);
    EXPECT_EQ(ships_[0].turret_targets[0][0], 0);
    EXPECT_EQ(ships_[0].turret_targets[0][1], 5);
    EXPECT_EQ(ships_[0].turret_targets[1][1], 65535);
    EXPECT_EQ(ships_[0].turret_targets[2][1], 65535);
}

TEST_F(TacticalInputTest, LevellingTurnsTheShipLevelAtItsRateOfTurn)
{
    // max_rotation 20 bounds each call's turn. The loop checks that every change of ax, taken the
    // short way round 3600, is at most 20.
    ships_[0].design.max_rotation = 20;
    me_.ax = 300, me_.ay = 0, me_.az = 0; // nose 30 degrees off level
    kz_reset_orientation(&me_);
    const float down[3] = {0.0f, -1.0f, 0.0f};
    int calls = 0;
    uint32_t done = 0;
    // From 300, at 20 a call, the turn needs about 15 calls. The cap of 100 ends the loop if
    // levelling never reports done.
    while (!done && calls < 100) {
        const uint32_t ax = me_.ax;
        done = tc_level_ship(&ships_[0], down);
        ++calls;
        const int32_t step = std::abs(static_cast<int32_t>(me_.ax) - static_cast<int32_t>(ax));
        EXPECT_LE(std::min(step, 3600 - step), 20);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(calls, 5);
    // Level now: the nose lies across the planet's direction.
    EXPECT_NEAR(me_.forward[1], 0.0f, 0.06f);
    // Already level: at once, without turning.
    const uint32_t kept[3] = {me_.ax, me_.ay, me_.az};
    // A ship already level returns 1 on the first call and leaves all three angles unchanged.
    EXPECT_EQ(tc_level_ship(&ships_[0], down), 1u);
    EXPECT_EQ(me_.ax, kept[0]);
    EXPECT_EQ(me_.ay, kept[1]);
    EXPECT_EQ(me_.az, kept[2]);
}

} // namespace
