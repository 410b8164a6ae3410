// The sound effect pool: requests, range edges, expiry, the player's own sounds and the 3-D pass.
#include "sound_test_support.h"
#include "ships/ships.h"
#include "screens/screens.h"
#include "weapons/weapons.h"
#include "world/world.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/screen.h"
#include "core/core_init.h"

#include <cstring>

using namespace sound_test;

namespace {

uint32_t fake_tick = 0;
uint32_t fake_clock()
{
    return fake_tick;
}

// These arrays live at file scope so the pointers that SetUp hands to kz_ships and kzms_missiles
// stay valid for the whole test; SetUp zeroes them again before each test.
KZSHT_ship test_ships[KZ_MAX_SHIPS];
RNT_poly test_models[3];
KZMST_missile test_missiles[KZMS_MAX_MISSILES];

class PoolTest : public SoundTest {
protected:
    void SetUp() override
    {
        // The fake clock is installed before SoundTest::SetUp, so starting the device and loading
        // the sounds already read tick 0.
        fake_tick = 0;
        host_set_tick_source(fake_clock);
        SoundTest::SetUp();
        std::memset(test_ships, 0, sizeof test_ships);
        std::memset(test_models, 0, sizeof test_models);
        std::memset(test_missiles, 0, sizeof test_missiles);
        // Every model is marked in use. Ship 0 is the player's ship, and its max_speed of 100 is
        // what the engine volume cases scale against. Ship 1 is the owner for the tests where a
        // sound follows a ship.
        for (RNT_poly &m : test_models)
            m.in_use = 1;
        test_ships[0].poly = &test_models[0];
        test_ships[0].max_speed = 100.0f;
        test_ships[1].poly = &test_models[1];
        kz_ships = test_ships;
        kzms_missiles = test_missiles;
        op_options_active = 0;
        sx_set_game_calls();
    }
    void TearDown() override
    {
        // The global pointers are cleared before the base TearDown releases the sound, and the
        // real tick source comes back last, the reverse of SetUp's order.
        kz_ships = nullptr;
        kzms_missiles = nullptr;
        op_options_active = 0;
        SoundTest::TearDown();
        host_set_tick_source(nullptr);
    }
    static int request(int32_t type, float x, float y = 0, float z = 0)
    {
        // The arrays are static so the pointers given to sx_create_sfx stay valid after the call
        // returns. Velocity is never written and stays zero, while each call overwrites the shared
        // position.
        static float position[3], velocity[3];
        position[0] = x, position[1] = y, position[2] = z;
        return sx_create_sfx(type, SX_OWNER_NONE, 0, position, velocity);
    }
    static uint32_t status(int slot)
    {
        uint32_t s = 0;
        // A failing host call is recorded as a test failure, and the function then returns 0, the
        // same as no flag being set.
        EXPECT_EQ(hsnd_get_status(sx_sound_fx[slot].buffer, &s), 0);
        return s;
    }
};

TEST_F(PoolTest, TwentySixthRailGunRequestFindsNoSlotUntilOneHasStopped)
{
    // The rail gun owns slots 13 to 37, 25 in all, and requests fill them in order.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(request(SX_RAIL_GUN, 0), 13 + i);
    // This pass starts the 25 shots at tick 0, so they count as playing rather than requested when
    // the 26th request is made.
    sx_play_3d_sfx();
    for (int warnings : {0, 1}) {
        // The refusal happens either way. Only the warning line depends on ut_warnings_on.
        ut_warnings_on = warnings;
        EXPECT_EQ(request(SX_RAIL_GUN, 0), -1);
        EXPECT_EQ(read_file("warn_fl.txt").find("Unable to find free SFX - type 14") != std::string::npos,
                  warnings == 1);
    }
    fake_tick = 800; // the 0.7 s shots have ended by themselves
    // Each file is 700 samples at 1000 Hz, so by tick 800 every shot has ended, and slot 13 is the
    // first free slot again.
    EXPECT_EQ(request(SX_RAIL_GUN, 0), 13);
}

TEST_F(PoolTest, RequestAtExactlyTheRangeIsAcceptedAndBeyondItRefused)
{
    // With the player's model at x = 100, a sound at x = 2100 is exactly 2000 away, which is the
    // rail gun's range. The point at (100, 2000.01) is just beyond it, and the refused request
    // leaves the next slot, 14, idle.
    test_models[0].x = 100.0f;
    EXPECT_EQ(request(SX_RAIL_GUN, 2100.0f), 13);
    EXPECT_EQ(request(SX_RAIL_GUN, 100.0f, 2000.01f), -1);
    EXPECT_EQ(sx_sound_fx[14].state, SX_IDLE);
    EXPECT_FLOAT_EQ(sx_det_sfx_range(SX_RAIL_GUN), 2000.0f);
    // An unknown type gets the very large fallback range instead of a refusal.
    EXPECT_FLOAT_EQ(sx_det_sfx_range(99), 9999999.0f);
}

TEST_F(PoolTest, LoopingSoundAtExactlyItsRangeFromTheCameraIsStopped)
{
    // The camera sits at the origin, and the engine's range is 1500. The first engine lies exactly
    // on the range, the second just inside it, and the explosion lies inside its own range of
    // 4000.
    int at_range = request(SX_SHIP_ENGINE, 1500.0f);
    int inside = request(SX_SHIP_ENGINE, 0, 1499.0f);
    int timed = request(SX_EXPLOSION, 0, 0, 3999.0f); // timed, not looping: never culled
    sc_view.x = sc_view.y = sc_view.z = 0.0f;
    sx_play_3d_sfx();
    EXPECT_EQ(sx_sound_fx[at_range].state, SX_IDLE);
    EXPECT_EQ(sx_sound_fx[inside].state, SX_STARTED);
    EXPECT_EQ(sx_sound_fx[timed].state, SX_STARTED);
    EXPECT_TRUE(status(inside) & HSND_STATUS_LOOPING);
}

TEST_F(PoolTest, SoundOfARemovedShipStopsAtTheNextCull)
{
    // Slot 79 is the first of the police slots. The sound follows ship 1's model position and
    // forward vector.
    int siren = sx_create_sfx(SX_POLICE, SX_OWNER_SHIP, 1, &test_models[1].x, test_models[1].forward);
    ASSERT_EQ(siren, 79);
    sx_play_3d_sfx();
    EXPECT_EQ(sx_sound_fx[siren].state, SX_STARTED);
    // Removing the owning ship's model is enough: the next pass stops the sound, clears its owner
    // and halts the host buffer.
    test_ships[1].poly = nullptr;
    sx_play_3d_sfx();
    EXPECT_EQ(sx_sound_fx[siren].state, SX_IDLE);
    EXPECT_EQ(sx_sound_fx[siren].owner_kind, SX_OWNER_NONE);
    EXPECT_EQ(status(siren) & HSND_STATUS_PLAYING, 0u);
}

TEST_F(PoolTest, TimedSoundIdlesOnceMoreThanItsWholeSecondsPlusOneHavePassed)
{
    struct Case {
        uint32_t requested, now;
        uint32_t state;
    };
    // The laser file is 0.7 s long, so it gets 0 whole seconds plus one. The sound idles once now
    // minus requested exceeds 1. Going from 10 to 11 is a difference of 1 and keeps it; 10 to 12
    // is 2 and idles it. The last two cases give the same differences across the unsigned wrap
    // from 0xFFFFFFFF to 0.
    const Case cases[] = {{10, 11, SX_REQUESTED}, {10, 12, SX_IDLE}, {0xFFFFFFFFu, 0, SX_REQUESTED},
                          {0xFFFFFFFFu, 1, SX_IDLE}};
    for (const Case &c : cases) {
        game_seconds = c.requested;
        int slot = request(SX_LASER, 0);
        ASSERT_EQ(slot, 38);
        game_seconds = c.now;
        sx_expire_sound_fx();
        EXPECT_EQ(sx_sound_fx[slot].state, c.state) << c.requested << " " << c.now;
        // Stopping the sound frees the slot, so every case gets laser slot 38 again.
        sx_stop_sound_fx(slot);
    }
}

TEST_F(PoolTest, JetStartRestartsOnlyWhenTheSpeedCrossesZero)
{
    struct Case {
        float old_speed, speed;
        bool restarted;
    };
    // The table fixes which changes restart the sound. Going from 0 to positive and from positive
    // to negative do. Staying at one speed and going from -1 to 0 do not.
    const Case cases[] = {{0, 5, true}, {5, 5, false}, {5, -1, true}, {-1, -1, false},
                          {-1, 0, false}, {0, 0, false}};
    const int jet = 89;
    for (const Case &c : cases) {
        // The state is set to started before each case, so a restart shows up as the requested
        // state.
        sx_sound_fx[jet].state = SX_STARTED;
        test_ships[0].old_speed = c.old_speed;
        test_ships[0].speed = c.speed;
        sx_create_user_sfx(op_options_active);
        EXPECT_EQ(sx_sound_fx[jet].state, c.restarted ? SX_REQUESTED : SX_STARTED)
            << c.old_speed << " -> " << c.speed;
    }
}

TEST_F(PoolTest, EngineVolumeFollowsSpeedAlsoUnderTheOptionsOverlay)
{
    struct Case {
        float speed;
        int32_t volume;
    };
    // The volume is -4000 at rest and -2000 at half the max_speed of 100. It is 0 at plus or minus
    // max_speed and stays 0 beyond it, as at 250. The same values hold whether or not the options
    // overlay is active.
    const Case cases[] = {{0, -4000}, {100, 0}, {-100, 0}, {50, -2000}, {250, 0}};
    const int engine = 88;
    for (int options : {0, 1}) {
        op_options_active = static_cast<uint8_t>(options);
        for (const Case &c : cases) {
            test_ships[0].speed = c.speed;
            sx_create_user_sfx(op_options_active);
            int32_t volume = 1;
            ASSERT_EQ(hsnd_get_volume(sx_sound_fx[engine].buffer, &volume), 0);
            EXPECT_EQ(volume, c.volume) << c.speed;
        }
    }
    // After the calls, the engine is left requested and following the player's model position.
    EXPECT_EQ(sx_sound_fx[engine].state, SX_REQUESTED);
    EXPECT_EQ(sx_sound_fx[engine].follow_position, &test_models[0].x);
}

TEST_F(PoolTest, WormholeTractorAndAlarmFollowTheShipsState)
{
    struct Case {
        uint8_t mode;
        uint32_t counter;
        int slot; // restarted, -1 for none
    };
    // Exit uses slot 90 at counter 0 and slot 91 at counter 33, with nothing at counter 1. Enter
    // uses slot 92 at counters 0 and 1, with nothing at counter 2.
    const Case cases[] = {{KZ_MODE_WORMHOLE_EXIT, 0, 90}, {KZ_MODE_WORMHOLE_EXIT, 33, 91},
                          {KZ_MODE_WORMHOLE_EXIT, 1, -1},  {KZ_MODE_WORMHOLE_ENTER, 0, 92},
                          {KZ_MODE_WORMHOLE_ENTER, 1, 92}, {KZ_MODE_WORMHOLE_ENTER, 2, -1}};
    for (const Case &c : cases) {
        for (int s : {90, 91, 92})
            sx_sound_fx[s].state = SX_IDLE;
        test_ships[0].mode = c.mode;
        test_ships[0].mode_counter = c.counter;
        sx_create_user_sfx(op_options_active);
        for (int s : {90, 91, 92})
            EXPECT_EQ(sx_sound_fx[s].state, s == c.slot ? SX_REQUESTED : SX_IDLE)
                << int(c.mode) << " " << c.counter << " slot " << s;
    }

    // A tractor_state of 11 requests the tractor sound in slot 94, and 0 idles it again.
    test_ships[0].tractor_state = 11;
    sx_create_user_sfx(op_options_active);
    EXPECT_EQ(sx_sound_fx[94].state, SX_REQUESTED);
    test_ships[0].tractor_state = 0;
    sx_create_user_sfx(op_options_active);
    EXPECT_EQ(sx_sound_fx[94].state, SX_IDLE);

    struct AlarmCase {
        uint32_t scanners;
        uint8_t in_use;
        int32_t target;
        uint32_t state;
    };
    // The alarm in slot 95 is requested only in the second case. There the player holds one
    // enhanced scanner, and missile 7 is in use and targets ship 0. A different target, no
    // scanner, or a missile not in use each leave the alarm idle.
    const AlarmCase alarms[] = {{0, 1, 0, SX_IDLE}, {1, 1, 0, SX_REQUESTED}, {1, 1, 5, SX_IDLE},
                                {2, 0, 0, SX_IDLE}};
    for (const AlarmCase &a : alarms) {
        test_ships[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] = a.scanners;
        test_missiles[7].poly.in_use = static_cast<uint8_t>(a.in_use);
        test_missiles[7].target_kind = KZMS_TARGET_SHIP;
        test_missiles[7].target_index = a.target;
        sx_create_user_sfx(op_options_active);
        EXPECT_EQ(sx_sound_fx[95].state, a.state) << a.scanners << " " << a.target;
    }
}

TEST_F(PoolTest, RestartGoesOnFromWhereTheSoundWasStopped)
{
    const int jet = 89;
    // The jet sound starts at tick 0. If it is stopped and resumed at tick 300, it ends at tick
    // 700; if it is rewound, it ends at tick 1000.
    sx_play_user_sfx(jet);
    sx_play_3d_sfx();
    fake_tick = 300;
    sx_restart_user_sfx(SX_USER_JET_START);
    sx_play_3d_sfx();
    fake_tick = 750; // 0.7 s: a rewound sound would still play, a resumed one has ended
    EXPECT_EQ(status(jet) & HSND_STATUS_PLAYING, 0u);
}

TEST_F(PoolTest, FreeSoundMovesByItsVelocityAndAFollowingOneCopiesItsOwner)
{
    float position[3] = {10, 0, 0}, velocity[3] = {1, 2, 3};
    // The free sound moves by its velocity on each pass. The engine sound reads ship 1's model
    // through the pointers it was given, so changes made after creation still count.
    int blast = sx_create_sfx(SX_EXPLOSION, SX_OWNER_NONE, 0, position, velocity);
    int engine = sx_create_sfx(SX_SHIP_ENGINE, SX_OWNER_SHIP, 1, &test_models[1].x, test_models[1].forward);
    test_models[1].x = 40.0f;
    test_models[1].forward[2] = 7.0f;
    sx_play_3d_sfx();
    sx_play_3d_sfx();
    // Two passes with velocity (1, 2, 3) take x from 10 to 12, y from 0 to 4 and z from 0 to 6.
    EXPECT_FLOAT_EQ(sx_sound_fx[blast].position[0], 12.0f);
    EXPECT_FLOAT_EQ(sx_sound_fx[blast].position[2], 6.0f);
    HostBuffer3DParams p{};
    ASSERT_EQ(hsnd_get_3d_params(sx_sound_fx[blast].buffer_3d, &p), 0);
    EXPECT_FLOAT_EQ(p.position.y, 4.0f);
    ASSERT_EQ(hsnd_get_3d_params(sx_sound_fx[engine].buffer_3d, &p), 0);
    EXPECT_FLOAT_EQ(p.position.x, 40.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, 7.0f);
}

TEST_F(PoolTest, ListenerSitsAtTheCameraFacingAlongItsTurnedAxes)
{
    // SetUp zeroed sc_view, so the camera is unturned. The listener takes its position and its
    // forward speed from the view.
    sc_view.x = 1, sc_view.y = 2, sc_view.z = 3;
    sc_view.speed = 5;
    sx_play_3d_sfx();
    HostListenerParams l{};
    ASSERT_EQ(hsnd_get_listener_params(&l), 0);
    EXPECT_FLOAT_EQ(l.position.z, 3.0f);
    EXPECT_FLOAT_EQ(l.front.z, 1.0f);
    EXPECT_FLOAT_EQ(l.top.y, -1.0f);
    EXPECT_FLOAT_EQ(l.velocity.z, 5.0f);
    EXPECT_FLOAT_EQ(l.doppler_factor, 1.0f);
    EXPECT_FLOAT_EQ(l.rolloff_factor, 1.0f);
    EXPECT_FLOAT_EQ(l.distance_factor, 1.0f);
}

TEST_F(PoolTest, DeviceListIsWrittenBetweenTwoDashLines)
{
    // Closing the diagnostics log first makes its contents readable from the file.
    ut_close_diag_log();
    const std::string dashes(60, '-');
    const std::string expected = "\n\n" + dashes + "\nSOUND DEVICES" +
                                 "\nSound Device Description   : PRIMARY" +
                                 "\nSound Device Name          : PRIMARY\n" +
                                 "\nSound Device Description   : No Output" +
                                 "\nSound Device Name          : No Output\n" + "\n" + dashes;
    EXPECT_NE(read_file("diag_fl.txt").find(expected), std::string::npos);
}

TEST_F(PoolTest, RefusedFormatIsLoggedOnceAndTheListenerIsStillMade)
{
    // The sound is released and the logs restarted so the error log holds only what this second
    // start-up writes.
    ds_release_sound();
    ut_start_logs();
    hnull_audio_refuse_format(1);
    EXPECT_EQ(in_sound_init(), 0);
    hnull_audio_refuse_format(0);
    EXPECT_TRUE(ds_listener_created);
    std::string errors = read_file("error_fl.txt");
    // The refusal is logged once, yet the start-up still returns 0 and creates the listener.
    EXPECT_EQ(count_of(errors, "FUNCTION"), 1);
    EXPECT_NE(errors.find("Failed to set Format 7fff0001"), std::string::npos);
}

class NoDevicePoolTest : public PoolTest {
protected:
    void SetUp() override
    {
        // The flag is set before the base SetUp, so in_sound_init runs with the device refused.
        refuse_device_ = 1;
        PoolTest::SetUp();
    }
};

TEST_F(NoDevicePoolTest, PoolKeepsItsStatesWithoutADevice)
{
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Create DirectSound : 7fff0002"),
              std::string::npos);
    // Without a device, slots are still handed out, started and expired as usual. At game_seconds
    // 2, the 0.7 s shots requested at 0 have expired, so slot 13 is free again.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(request(SX_RAIL_GUN, 0), 13 + i);
    sx_play_3d_sfx();
    EXPECT_EQ(sx_sound_fx[13].state, SX_STARTED);
    EXPECT_EQ(request(SX_RAIL_GUN, 0), -1);
    game_seconds = 2;
    sx_expire_sound_fx();
    EXPECT_EQ(request(SX_RAIL_GUN, 0), 13);
    sx_create_user_sfx(op_options_active);
    sx_stop_all_sound_fx();
    EXPECT_EQ(sx_sound_fx[13].state, SX_IDLE);
    // Only the start-up error: the pool's device calls were all skipped.
    EXPECT_EQ(count_of(read_file("error_fl.txt"), "FUNCTION"), 1);
}

} // namespace
