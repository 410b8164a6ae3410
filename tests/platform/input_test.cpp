// Keyboard, mouse and joystick devices, force-feedback effects and the effect pool, against the null
// host's recording joystick.
#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "host/host.h"
#include "platform/platform.h"
#include "../core/test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t fake_ticks = 0;
uint32_t fake_clock()
{
    return fake_ticks;
}

// Each test starts from default input settings, a reset null host with an empty call record, a
// fresh effect pool, zeroed per-second counts and game clock, and logs written into the test's
// temporary directory.
class InputTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_warnings_on = 1;
        ut_open_diag_log("w");
        // Resetting the null host clears its added joysticks and its call record, so record
        // indexes in each test count from here.
        host_null_input_reset();
        host_set_tick_source(fake_clock);
        fake_ticks = 1000;
        di_dev = {};
        in_load_input_settings(); // no file: the defaults
        // The pool is initialised before any stick is started, so slots no stick fills keep type
        // -1, as the plain-stick test expects.
        ff_init_effects();
        ix_reset_second_counts();
        game_seconds = 0;
    }
    void TearDown() override
    {
        // Devices are released while the fake tick source is still installed; the source is
        // removed only afterwards.
        di_release_devices();
        host_set_tick_source(nullptr);
        ut_close_diag_log();
        ut_warnings_on = 0;
        TempDirTest::TearDown();
    }
    // DirectInput, the list and the first stick, as start-up brings them up.
    int start_joystick()
    {
        // Create the interface, enumerate with di_dev.object set to 1, then initialise stick 0.
        // Returns 0 on success and 1 when no stick was found.
        EXPECT_EQ(hdi_create(), HDI_OK);
        di_dev.object = 1;
        di_enum_dev();
        return di_init_joystick(0);
    }
    void start_ff_joystick()
    {
        // The stick has its force-feedback flag set and control method 2 is chosen. Start-up must
        // leave in_input_settings.force_feedback at 1, so every effect test begins with a built
        // pool.
        host_null_add_joystick("Force Stick", 1);
        in_input_settings.control_method = 2;
        ASSERT_EQ(start_joystick(), 0);
        ASSERT_EQ(in_input_settings.force_feedback, 1u);
    }
    static std::vector<HostNullRecord> calls(HostNullCall call, int from = 0)
    {
        std::vector<HostNullRecord> out;
        for (int i = from; i < host_null_record_count(); ++i)
            if (host_null_record(i)->call == call)
                out.push_back(*host_null_record(i));
        return out;
    }
};

/* ---- keys to characters ---- */

TEST_F(InputTest, KeyCharacterFollowsTheUkShiftLayout)
{
    struct Case {
        std::vector<uint8_t> old_keys, keys;
        uint8_t expected;
    };
    // Only a key absent from old_keys gives a character, and a shift held since the last frame
    // still shifts. Return gives 10 with or without shift. Shift alone, or no key, gives 0. When
    // two keys are new, the one found first in the lookup table wins.
    const Case cases[] = {
        {{}, {DIK_A}, 'a'},
        {{}, {DIK_A, DIK_LSHIFT}, 'A'},
        {{DIK_RSHIFT}, {DIK_Z, DIK_RSHIFT}, 'Z'},
        {{}, {DIK_3, DIK_LSHIFT}, 163},
        {{}, {DIK_2, DIK_LSHIFT}, '"'},
        {{}, {DIK_0, DIK_RSHIFT}, ')'},
        {{}, {DIK_RETURN}, 10},
        {{}, {DIK_RETURN, DIK_LSHIFT}, 10},
        {{}, {DIK_LSHIFT}, 0},
        {{}, {DIK_BACKSLASH}, '#'},
        {{}, {DIK_BACKSLASH, DIK_LSHIFT}, '~'},
        {{}, {DIK_OEM_102}, '\\'},
        {{}, {DIK_OEM_102, DIK_LSHIFT}, '|'},
        {{}, {DIK_APOSTROPHE, DIK_LSHIFT}, '@'},
        {{}, {DIK_SEMICOLON, DIK_LSHIFT}, ':'},
        {{}, {DIK_PERIOD, DIK_LSHIFT}, '.'},
        {{}, {DIK_EQUALS, DIK_LSHIFT}, '+'},
        {{}, {DIK_MINUS, DIK_LSHIFT}, '_'},
        {{DIK_A}, {DIK_A}, 0},             // held, not new
        {{}, {DIK_1, DIK_A}, 'a'},         // the letters come first in the table
        {{DIK_A}, {DIK_A, DIK_1}, '1'},
        {{}, {DIK_RETURN, DIK_SPACE}, ' '},
        {{}, {}, 0},
    };
    for (const Case &c : cases) {
        // Both arrays are cleared for each case so no key carries over; 0x80 marks a key as down.
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
        for (uint8_t k : c.old_keys)
            di_old_keys[k] = 0x80;
        for (uint8_t k : c.keys)
            di_keys[k] = 0x80;
        EXPECT_EQ(di_get_key_char(), c.expected) << int(c.keys.empty() ? 0 : c.keys[0]);
    }
}

/* ---- keyboard and mouse ---- */

TEST_F(InputTest, KeyboardSetUpAcceptsOnlyExactSuccessAndNamesTheFailedStep)
{
    struct Case {
        HostNullCall call;
        int32_t code;
        const char *message;
    };
    // Each case makes one set-up step fail with the given code. HDI_FALSE counts as failure just
    // as HDI_E_FAIL does, and the error log must name the failed step.
    const Case cases[] = {
        {HNC_CREATE_DEVICE, HDI_E_FAIL, "Failed to Create DirectInput Keyboard"},
        {HNC_COOPERATIVE_LEVEL, HDI_FALSE, "Failed to set Keyboard Cooperative Level"},
        {HNC_DATA_FORMAT, HDI_E_FAIL, "Failed to set Keyboard Data Format"},
        {HNC_ACQUIRE, HDI_FALSE, "Failed to set acquire Keyboard"},
    };
    for (const Case &c : cases) {
        // Host, device block and logs are reset each round, so a message logged in an earlier case
        // cannot satisfy this one.
        host_null_input_reset();
        di_dev = {};
        ut_start_logs();
        ASSERT_EQ(hdi_create(), HDI_OK);
        host_null_fail(c.call, HDI_KEYBOARD, c.code, 1);
        EXPECT_EQ(di_init_keyb(), 1) << c.message;
        EXPECT_NE(read_file("error_fl.txt").find(c.message), std::string::npos) << c.message;
    }
}

TEST_F(InputTest, ReadsWithoutDevicesFailAndClear)
{
    // With no device initialised, both reads return 1 and zero the stored state.
    di_keys[5] = 0x80;
    di_mouse_state.x = 7;
    EXPECT_EQ(di_read_keyb(), 1);
    EXPECT_EQ(di_keys[5], 0);
    EXPECT_NE(read_file("error_fl.txt").find("Failure to Read Keyboard - Not Plugged in"),
              std::string::npos);
    EXPECT_EQ(di_read_mouse(), 1);
    EXPECT_EQ(di_mouse_state.x, 0);
}

TEST_F(InputTest, FailedReadsKeepTheStateAndLogTheFixedCodes)
{
    ASSERT_EQ(hdi_create(), HDI_OK);
    ASSERT_EQ(di_init_keyb(), 0);
    ASSERT_EQ(di_init_mouse(), 0);
    // A good read first stores x = 3. The failed mouse read then returns 1 but leaves that value,
    // unlike the not-plugged-in read, which clears it.
    host_null_move_mouse(3, 4, 0, 0);
    ASSERT_EQ(di_read_mouse(), 0);
    host_null_fail(HNC_GET_STATE, HDI_MOUSE, HDI_ERR_INPUTLOST, 1);
    EXPECT_EQ(di_read_mouse(), 1);
    EXPECT_EQ(di_mouse_state.x, 3);
    host_null_fail(HNC_GET_STATE, HDI_KEYBOARD, HDI_ERR_INPUTLOST, 1);
    EXPECT_EQ(di_read_keyb(), 1);
    EXPECT_NE(read_file("error_fl.txt").find("Failure to Read Keyboard 8007001e 8000000a 8007001e 80070057"),
              std::string::npos);
}

/* ---- joysticks ---- */

TEST_F(InputTest, ForceFeedbackSticksComeFirstAndProductsAreListedOnce)
{
    // Three sticks with one product named twice leave two entries, with the force-feedback stick
    // first.
    host_null_add_joystick("Plain Pad", 0);
    host_null_add_joystick("Force Stick", 1);
    host_null_add_joystick("Plain Pad", 0);
    ASSERT_EQ(start_joystick(), 0);
    EXPECT_EQ(di_device_count, 2u);
    EXPECT_EQ(di_ff_device_count, 1u);
    EXPECT_STREQ(di_devices[0].product_name, "Force Stick");
    EXPECT_STREQ(di_devices[1].product_name, "Plain Pad");
    EXPECT_EQ(in_input_settings.force_feedback, 1u);
    // The diagnostic log is closed so its text can be read. It is reopened in append mode so
    // TearDown can close it.
    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    EXPECT_NE(diag.find("\nDIRECT INPUT FORCE FEEDBACK DEVICES"), std::string::npos);
    EXPECT_NE(diag.find("\n\nNumber of Devices : 2 1"), std::string::npos);
    size_t first = diag.find("\nProduct Name                Force Stick");
    ASSERT_NE(first, std::string::npos);
    // The Force Stick product line must appear twice in the diagnostic text, so a second match is
    // searched for after the first.
    EXPECT_NE(diag.find("\nProduct Name                Force Stick", first + 1), std::string::npos);
    ut_open_diag_log("a");
}

TEST_F(InputTest, ListHoldsTwentyAndNamesAreCutToTheirField)
{
    // Twenty-three sticks are offered, one with a 400-character name. The list stops at 20 and
    // keeps the first 259 characters of the long name.
    std::string long_name(400, 'x');
    host_null_add_joystick(long_name.c_str(), 0);
    for (int i = 0; i < 22; ++i)
        host_null_add_joystick(("Pad " + std::to_string(i)).c_str(), 0);
    ASSERT_EQ(hdi_create(), HDI_OK);
    di_dev.object = 1;
    EXPECT_EQ(di_enum_dev(), 0);
    EXPECT_EQ(di_device_count, 20u);
    EXPECT_EQ(std::strlen(di_devices[0].product_name), 259u);
}

TEST_F(InputTest, NoJoystickIsLoggedAndClearsTheFlag)
{
    // The flag is set beforehand to show that a failed start clears it.
    in_input_settings.force_feedback = 1;
    EXPECT_EQ(start_joystick(), 1);
    EXPECT_EQ(in_input_settings.force_feedback, 0u);
    EXPECT_NE(read_file("error_fl.txt").find("No Joysticks founds"), std::string::npos);
}

TEST_F(InputTest, EffectsAreMadeBeforeAcquireAndPropertiesInOrder)
{
    start_ff_joystick();
    // These hold the first record index of each call kind; every effect must be created before the
    // first acquire.
    int first_effect = -1, acquire = -1;
    for (int i = 0; i < host_null_record_count(); ++i) {
        const HostNullRecord *r = host_null_record(i);
        if (r->call == HNC_CREATE_EFFECT && first_effect < 0)
            first_effect = i;
        if (r->call == HNC_ACQUIRE && acquire < 0)
            acquire = i;
    }
    ASSERT_GE(first_effect, 0);
    EXPECT_LT(first_effect, acquire);

    // The property block: Unacquire, range X, range Y, dead zone X, dead zone Y, auto-centre,
    // gain, Acquire.
    std::vector<HostNullCall> seq;
    std::vector<HostNullRecord> props;
    // Every call after that first acquire is collected, so the expected sequence also proves
    // nothing else is called in between.
    for (int i = acquire + 1; i < host_null_record_count(); ++i) {
        const HostNullRecord *r = host_null_record(i);
        seq.push_back(r->call);
        if (r->call == HNC_SET_RANGE || r->call == HNC_SET_DWORD)
            props.push_back(*r);
    }
    const std::vector<HostNullCall> expected = {HNC_UNACQUIRE, HNC_SET_RANGE, HNC_SET_RANGE,
                                                HNC_SET_DWORD, HNC_SET_DWORD, HNC_SET_DWORD,
                                                HNC_SET_DWORD, HNC_ACQUIRE};
    EXPECT_EQ(seq, expected);
    ASSERT_EQ(props.size(), 6u);
    // In order, props holds the X range low bound, the Y range high bound, the X dead zone, the Y
    // dead zone, auto-centre 0 (the plain stick below gets 1) and gain 10000.
    EXPECT_EQ(props[0].object, HDI_JOFS_X);
    EXPECT_EQ(props[0].value_a, -1024);
    EXPECT_EQ(props[1].object, HDI_JOFS_Y);
    EXPECT_EQ(props[1].value_b, 1024);
    EXPECT_EQ(props[2].property, HDI_PROP_DEADZONE);
    EXPECT_EQ(props[2].value_a, 1000); // 10 percent in hundredths of a percent
    EXPECT_EQ(props[3].object, HDI_JOFS_Y);
    EXPECT_EQ(props[4].property, HDI_PROP_AUTOCENTER);
    EXPECT_EQ(props[4].value_a, 0);
    EXPECT_EQ(props[5].property, HDI_PROP_FFGAIN);
    EXPECT_EQ(props[5].value_a, 10000);
}

TEST_F(InputTest, PlainStickCentresItselfAndGetsNoEffects)
{
    // A stick without force feedback clears the flag and makes no effect. Its dword properties are
    // the two dead zones and auto-centre 1.
    host_null_add_joystick("Plain Pad", 0);
    ASSERT_EQ(start_joystick(), 0);
    EXPECT_EQ(in_input_settings.force_feedback, 0u);
    EXPECT_EQ(host_null_calls(HNC_CREATE_EFFECT), 0);
    for (const IXT_input_fx &fx : ix_input_fx)
        EXPECT_EQ(fx.type, -1);
    std::vector<HostNullRecord> dwords = calls(HNC_SET_DWORD);
    ASSERT_EQ(dwords.size(), 3u); // two dead zones and auto-centre on; no gain
    EXPECT_EQ(dwords[2].property, HDI_PROP_AUTOCENTER);
    EXPECT_EQ(dwords[2].value_a, 1);
}

/* ---- force-feedback effects ---- */

TEST_F(InputTest, PoolHoldsKicksAndForcesWithTheirParameters)
{
    start_ff_joystick();
    // Slots 0-9 have type 0, slots 10-14 type 1 and slots 15-24 type 2, each with an effect; slot
    // 25 stays empty.
    for (int i = 0; i < 25; ++i) {
        EXPECT_NE(ix_input_fx[i].effect, nullptr) << i;
        EXPECT_EQ(ix_input_fx[i].type, i < 10 ? 0 : i < 15 ? 1 : 2) << i;
    }
    EXPECT_EQ(ix_input_fx[25].effect, nullptr);
    // Creations follow slot order, so made[0], made[10] and made[15] are the first effects of
    // types 0, 1 and 2.
    std::vector<HostNullRecord> made = calls(HNC_CREATE_EFFECT);
    ASSERT_EQ(made.size(), 27u); // 25 pool effects and the two springs (friction 0 by default)
    EXPECT_EQ(made[0].kind, HDI_FX_SAWTOOTH_UP);
    EXPECT_EQ(made[0].desc.duration, 500000u);
    EXPECT_EQ(made[0].envelope.attack_level, 300u);
    EXPECT_EQ(made[10].envelope.attack_level, 700u);
    EXPECT_EQ(made[0].periodic.period, 250000u);
    EXPECT_EQ(made[0].direction[1], 1);
    EXPECT_EQ(made[15].kind, HDI_FX_CONSTANT);
    EXPECT_EQ(made[15].constant.magnitude, 10000);
    EXPECT_EQ(made[15].envelope.attack_level, 7500u);
    EXPECT_EQ(made[15].envelope.attack_time, 10000u);
    EXPECT_EQ(made[15].envelope.fade_time, 150000u);
    EXPECT_EQ(made[15].desc.duration, 1000000u);
}

TEST_F(InputTest, SpringStrengthFiftyGivesBothAxesSaturationFiveThousand)
{
    // Strength 50 gives saturation 5000 and friction 20 gives 2000, a factor of 100 in both. The
    // springs are records 25 and 26, and friction is record 27.
    in_input_settings.spring_strength = 50;
    in_input_settings.friction_strength = 20;
    start_ff_joystick();
    std::vector<HostNullRecord> made = calls(HNC_CREATE_EFFECT);
    ASSERT_EQ(made.size(), 29u);
    const HostNullRecord &x = made[25], &y = made[26], &fx = made[27];
    for (const HostNullRecord *r : {&x, &y}) {
        EXPECT_EQ(r->kind, HDI_FX_SPRING);
        EXPECT_EQ(r->condition.positive_saturation, 5000u);
        EXPECT_EQ(r->condition.negative_saturation, 5000u);
        EXPECT_EQ(r->condition.positive_coefficient, 10000);
        EXPECT_EQ(r->desc.duration, HDI_INFINITE);
        EXPECT_EQ(host_ff_saturation(r->condition.positive_saturation), 32767);
    }
    EXPECT_EQ(x.direction[0], 1);
    EXPECT_EQ(x.direction[1], 0);
    EXPECT_EQ(y.direction[0], 0);
    EXPECT_EQ(y.direction[1], 1);
    EXPECT_EQ(fx.kind, HDI_FX_FRICTION);
    EXPECT_EQ(fx.condition.positive_saturation, 2000u);
}

TEST_F(InputTest, NoStrengthMakesNoConditionAndStartsNothing)
{
    // With spring strength 0, only the 25 pool effects are made, and starting conditions calls
    // Start not at all.
    in_input_settings.spring_strength = 0;
    start_ff_joystick();
    EXPECT_EQ(calls(HNC_CREATE_EFFECT).size(), 25u);
    int before = host_null_calls(HNC_START);
    ff_start_conditions();
    EXPECT_EQ(host_null_calls(HNC_START), before);
}

TEST_F(InputTest, ConditionStartsOnceAndAFailedStartIsNotRetriedEachFrame)
{
    start_ff_joystick();
    // The next Start fails. Both springs stay flagged, so the second ff_start_conditions starts
    // nothing more, and the record holds exactly two Starts.
    host_null_fail(HNC_START, -1, HDI_E_FAIL, 1);
    ff_start_conditions();
    EXPECT_EQ(ff_spring_x.playing, 1u); // marked before the failed start
    EXPECT_EQ(ff_spring_y.playing, 1u);
    ff_start_conditions();
    std::vector<HostNullRecord> starts = calls(HNC_START);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].iterations, HDI_INFINITE);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Play Condition due to 80004005"),
              std::string::npos);
}

TEST_F(InputTest, OptionsSequenceRebuildsTheConditionsOnly)
{
    start_ff_joystick();
    ff_start_conditions();
    // Records from here on belong to the options sequence.
    int from = host_null_record_count();
    in_input_settings.spring_strength = 30;
    di_set_joystick_param();
    ff_stop_conditions();
    ff_release_effects();
    ff_create_all_conditions();
    ff_start_conditions();
    std::vector<HostNullCall> effect_calls;
    // Only records tied to an effect, plus creations, are kept. They show the two springs alone
    // being stopped, released, recreated and started, with strength 30 giving saturation 3000.
    for (int i = from; i < host_null_record_count(); ++i)
        if (host_null_record(i)->effect >= 0 || host_null_record(i)->call == HNC_CREATE_EFFECT)
            effect_calls.push_back(host_null_record(i)->call);
    const std::vector<HostNullCall> expected = {
        HNC_STOP,          HNC_STOP,          HNC_EFFECT_RELEASE, HNC_EFFECT_RELEASE,
        HNC_CREATE_EFFECT, HNC_CREATE_EFFECT, HNC_START,          HNC_START};
    EXPECT_EQ(effect_calls, expected);
    EXPECT_EQ(calls(HNC_CREATE_EFFECT, from)[0].condition.positive_saturation, 3000u);
    EXPECT_NE(ix_input_fx[0].effect, nullptr); // the pool is not rebuilt
}

/* ---- the effect pool ---- */

TEST_F(InputTest, GunFireIsOffByDefaultWhileHitsPush)
{
    start_ff_joystick();
    // With scales 0.1 and 0.3, magnitude and attack level are the made 10000 and 7500 times 0.1.
    // Attack and fade times are the made 10000 and 150000 times 0.3. The expected direction is x
    // times 100 and minus z times 100, which gives 50 and 25.
    const float v[3] = {0.5f, 0.0f, -0.25f};
    // With gun fire off, a kick returns 1 and starts nothing. A hit takes slot 15, the first
    // type-2 slot, with one SetParameters call and one Start.
    EXPECT_EQ(ix_create_ifx(0), 1);
    EXPECT_EQ(host_null_calls(HNC_START), 0);
    EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 15);
    std::vector<HostNullRecord> set = calls(HNC_SET_PARAMETERS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].constant.magnitude, 1000);
    EXPECT_EQ(set[0].envelope.attack_level, 750u);
    EXPECT_EQ(set[0].envelope.attack_time, 3000u);
    EXPECT_EQ(set[0].envelope.fade_time, 45000u);
    EXPECT_EQ(set[0].direction[0], 50);
    EXPECT_EQ(set[0].direction[1], 25);
    EXPECT_EQ(set[0].flags & HDI_EP_DURATION, 0u); // the made second stays
    EXPECT_EQ(calls(HNC_START).size(), 1u);
    EXPECT_EQ(ix_input_fx[15].playing, 1u);
}

TEST_F(InputTest, HitStraightAboveHasNoDirectionOnTheStick)
{
    start_ff_joystick();
    // The y component plays no part in the stick direction, so straight up gives (0, 0).
    const float up[3] = {0.0f, 1.0f, 0.0f};
    ASSERT_EQ(ix_create_const_force_ifx(4, up, 0.1f, 0.3f), 15);
    EXPECT_EQ(calls(HNC_SET_PARAMETERS)[0].direction[0], 0);
    EXPECT_EQ(calls(HNC_SET_PARAMETERS)[0].direction[1], 0);
}

TEST_F(InputTest, SeventhHitInASecondIsRefusedSilentlyAndCollisionsCountApart)
{
    start_ff_joystick();
    const float v[3] = {1.0f, 0.0f, 0.0f};
    // Six hits in one second take slots 15 to 20. The seventh returns 1 and writes nothing to the
    // error or warning logs.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 15 + i);
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 1);
    EXPECT_EQ(read_file("error_fl.txt"), errors);
    EXPECT_EQ(read_file("warn_fl.txt").find("IFX"), std::string::npos);
    // A type-3 collision is counted apart and still gets slot 21. After the counts are reset, hits
    // are accepted again at slot 22.
    EXPECT_EQ(ix_create_const_force_ifx(3, v, 1.0f, 1.0f), 21);
    ix_reset_second_counts();
    EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 22);
}

TEST_F(InputTest, RefusedWithMouseControlOrWithoutForceFeedback)
{
    start_ff_joystick();
    const float v[3] = {1.0f, 0.0f, 0.0f};
    // Gun fire is on, so the refusals below come from control method 1, then from hit_fx 0, then
    // from a force-feedback flag of 0.
    in_input_settings.gun_fire_fx = 1;
    in_input_settings.control_method = 1;
    EXPECT_EQ(ix_create_ifx(0), 1);
    EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 1);
    int statuses = host_null_calls(HNC_STATUS);
    // Under control method 1, the playing check queries no effect status.
    ix_check_fx_playing(0, 1, 0);
    EXPECT_EQ(host_null_calls(HNC_STATUS), statuses);
    in_input_settings.control_method = 2;
    in_input_settings.hit_fx = 0;
    EXPECT_EQ(ix_create_const_force_ifx(4, v, 0.1f, 0.3f), 1);
    in_input_settings.force_feedback = 0;
    EXPECT_EQ(ix_create_ifx(0), 1);
    EXPECT_EQ(host_null_calls(HNC_START), 0);
}

TEST_F(InputTest, InstanceStartedAtSecondTenIsPlayingUntilTwelve)
{
    start_ff_joystick();
    const float v[3] = {1.0f, 0.0f, 0.0f};
    // An instance made at second 10 is still flagged at 11 and cleared by the expiry pass at 12.
    game_seconds = 10;
    ASSERT_EQ(ix_create_const_force_ifx(3, v, 1.0f, 1.0f), 15);
    game_seconds = 11;
    ix_expire_input_fx();
    EXPECT_EQ(ix_input_fx[15].playing, 1u);
    game_seconds = 12;
    ix_expire_input_fx();
    EXPECT_EQ(ix_input_fx[15].playing, 0u);
}

TEST_F(InputTest, EleventhRailGunKickReusesAFinishedSlotOrWarns)
{
    in_input_settings.gun_fire_fx = 1;
    start_ff_joystick();
    // Gun fire was switched on before start-up, so ten kicks fill slots 0 to 9 in order.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ix_create_ifx(0), i);
    EXPECT_EQ(ix_create_ifx(0), -1); // all ten still play on the device
    EXPECT_NE(read_file("warn_fl.txt").find("Unable to find free IFX - type 0"), std::string::npos);
    fake_ticks += 600; // past the half second the kicks last
    EXPECT_EQ(ix_create_ifx(0), 0);
}

TEST_F(InputTest, StandingRecordsRestartOnlyWhenStoppedOrWithRefresh)
{
    start_ff_joystick();
    // While both springs play, checks with refresh 0 start nothing. After the X spring is stopped
    // on the host, one check restarts it and warns.
    ff_start_conditions();
    int starts = host_null_calls(HNC_START);
    for (int i = 0; i < IX_STANDING_EFFECTS; ++i)
        ix_check_fx_playing(i, 1, 0);
    EXPECT_EQ(host_null_calls(HNC_START), starts); // the springs play for ever
    hdi_effect_stop(ff_spring_x.effect);
    ix_check_fx_playing(0, 1, 0);
    EXPECT_EQ(host_null_calls(HNC_START), starts + 1);
    EXPECT_NE(read_file("warn_fl.txt").find("Effect has stopped"), std::string::npos);
    // With refresh 1, each standing record that holds an effect is restarted, which adds two
    // Starts.
    for (int i = 0; i < IX_STANDING_EFFECTS; ++i)
        ix_check_fx_playing(i, 1, 1);
    EXPECT_EQ(host_null_calls(HNC_START), starts + 3); // only the two springs exist
}

TEST_F(InputTest, StopAllLeavesTheConditionsPlaying)
{
    start_ff_joystick();
    ff_start_conditions();
    const float v[3] = {1.0f, 0.0f, 0.0f};
    // The hit in slot 15 is the only pool instance playing, so stopping all gives one Stop, clears
    // its flag and leaves the springs flagged.
    ix_create_const_force_ifx(3, v, 1.0f, 1.0f);
    int stops = host_null_calls(HNC_STOP);
    ix_stop_all_input_fx();
    EXPECT_EQ(host_null_calls(HNC_STOP), stops + 1);
    EXPECT_EQ(ix_input_fx[15].playing, 0u);
    EXPECT_EQ(ff_spring_x.playing, 1u);
}

TEST_F(InputTest, ReleaseEmptiesPoolAndRecords)
{
    start_ff_joystick();
    // Releasing the stick drops the device pointer, both spring effects and every pool slot. The
    // 27 releases are the 25 pool effects plus the two springs.
    di_release_joystick();
    EXPECT_EQ(di_dev.joystick2, nullptr);
    EXPECT_EQ(ff_spring_x.effect, nullptr);
    for (const IXT_input_fx &fx : ix_input_fx) {
        EXPECT_EQ(fx.effect, nullptr);
        EXPECT_EQ(fx.type, -1);
    }
    EXPECT_EQ(host_null_calls(HNC_EFFECT_RELEASE), 27);
}

} // namespace
