// The frame loop's pacing arithmetic, its counters and the quit path, on the null host.
#include "base/clock.h"
#include "base/log.h"
#include "core/core_main.h"
#include "host/host.h"
#include "test_support.h"

#include <cstdlib>

namespace {

struct WaitCase {
    uint32_t start, now;
    int done;
};

TEST(PacingTest, WaitEndsAtThirtyMillisecondsAcrossTheWrap)
{
    const WaitCase cases[] = {
        {1000, 1029, 0}, {1000, 1030, 1}, {1000, 1500, 1},
        {0xFFFFFFF0u, 0x0000000Du, 0}, // 29 ms across the wrap
        {0xFFFFFFF0u, 0x0000000Eu, 1}, // 30 ms across the wrap
    };
    for (const WaitCase &c : cases)
        EXPECT_EQ(game_frame_wait_done(c.now, c.start), c.done) << c.start << " " << c.now;
}

TEST(PacingTest, SecondBoundaryIsStrictlyAfterThousandMilliseconds)
{
    const WaitCase cases[] = {
        {5000, 6000, 0}, {5000, 6001, 1}, {0xFFFFFF00u, 0x000002E8u, 0}, {0xFFFFFF00u, 0x000002E9u, 1}};
    for (const WaitCase &c : cases)
        EXPECT_EQ(game_second_due(c.now, c.start), c.done) << c.start << " " << c.now;
}

uint32_t fake_now = 0;
uint32_t fake_step = 0;
uint32_t fake_clock()
{
    uint32_t t = fake_now;
    fake_now += fake_step;
    return t;
}

class LoopTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        unsetenv("DEEPFIELD_FRAMES");
        unsetenv("DEEPFIELD_NO_PACING");
        unsetenv("DEEPFIELD_FAULT_AT");
        // The log switches as the game starts them: with the trace file on, a frame reads the
        // clock more often, and the seconds would run ahead of the passes.
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_trace_ring_on = 1;
        ut_start_logs();
        ut_init_trace_ring();
        host_register_class("WINCLASS1", WindowProc);
        host_create_window("GAME", 400, 300);
        HostMsg m;
        while (host_peek_message(&m)) {
        }
        game_loop_reset();
        host_set_tick_source(fake_clock);
    }
    void TearDown() override
    {
        host_set_tick_source(nullptr);
        host_destroy_window();
        HostMsg m;
        while (host_peek_message(&m)) {
        }
        TempDirTest::TearDown();
    }
};

TEST_F(LoopTest, SlowFramesCountOncePerPassAndSecondsFollowTheClock)
{
    fake_now = 0xFFFFF000u; // the clock wraps during the run
    fake_step = 40;         // each read of the clock: 40 ms later, so no extra wait is needed
    uint32_t stamp = fake_now;
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(game_loop_pass(&stamp), 1);
    EXPECT_EQ(game_frame_count, 30u);
    // Three clock reads per pass (start, wait test, second test): 120 ms a pass, a second every
    // ninth pass once more than 1000 ms have gone.
    EXPECT_EQ(game_seconds, 3u);
    EXPECT_EQ(game_fps, 9u);
    EXPECT_EQ(game_frames_this_second, 3u);
}

TEST_F(LoopTest, UnpacedSecondsFollowTheFramesWhateverTheClock)
{
    setenv("DEEPFIELD_NO_PACING", "1", 1);
    game_loop_reset();
    unsetenv("DEEPFIELD_NO_PACING");
    // A clock racing ahead (seconds per frame) and one standing still give the same seconds.
    for (uint32_t step : {0u, 3000u}) {
        game_seconds = game_frames_this_second = game_frame_count = 0;
        fake_now = 0xFFFFF000u;
        fake_step = step;
        uint32_t stamp = fake_now;
        for (uint32_t i = 0; i < 3 * GAME_UNPACED_SECOND_FRAMES + 5; ++i)
            ASSERT_EQ(game_loop_pass(&stamp), 1);
        EXPECT_EQ(game_seconds, 3u) << step;
        EXPECT_EQ(game_fps, GAME_UNPACED_SECOND_FRAMES) << step;
        EXPECT_EQ(game_frames_this_second, 5u) << step;
    }
}

TEST_F(LoopTest, FastFramesWaitForThirtyMilliseconds)
{
    fake_now = 100;
    fake_step = 1;
    uint32_t stamp = fake_now;
    ASSERT_EQ(game_loop_pass(&stamp), 1);
    EXPECT_GE(fake_now - 100, 31u);
    EXPECT_EQ(game_frame_count, 1u);
}

TEST_F(LoopTest, QuitRequestSendsOneCloseAndTheQuitPassCountsNoFrame)
{
    fake_now = 0;
    fake_step = 40;
    uint32_t stamp = 0;
    game_quit_request = 1;
    ASSERT_EQ(game_loop_pass(&stamp), 1); // game_main sends the close message
    EXPECT_EQ(game_closing, 1);
    EXPECT_FALSE(host_window_exists());
    EXPECT_EQ(game_loop_pass(&stamp), 0); // the quit message ends the loop at once
    EXPECT_EQ(game_frame_count, 1u);
}

TEST_F(LoopTest, WindowCloseEndsTheLoopThroughTheQuitMessage)
{
    fake_now = 0;
    fake_step = 40;
    uint32_t stamp = 0;
    host_post_message(HOST_WM_CLOSE, 0, 0);
    ASSERT_EQ(game_loop_pass(&stamp), 1);
    EXPECT_FALSE(host_window_exists());
    EXPECT_EQ(game_loop_pass(&stamp), 0);
    EXPECT_EQ(game_shutdown(), 0); // nothing was created: every release is skipped
}

TEST_F(LoopTest, FrameLimitLeavesThroughTheQuitPath)
{
    setenv("DEEPFIELD_FRAMES", "3", 1);
    game_loop_reset();
    fake_now = 0;
    fake_step = 40;
    uint32_t stamp = 0;
    int passes = 0;
    while (game_loop_pass(&stamp) && passes < 10)
        ++passes;
    EXPECT_EQ(passes, 4); // three frames, one pass that sends the close, then the quit
    EXPECT_EQ(game_frame_count, 4u);
    unsetenv("DEEPFIELD_FRAMES");
}

using LoopDeathTest = LoopTest;

TEST_F(LoopDeathTest, FaultInsideAFrameDumpsAndEndsWithCrashStatus)
{
    setenv("DEEPFIELD_FAULT_AT", "2", 1);
    game_loop_reset();
    fake_now = 0;
    fake_step = 40;
    EXPECT_EXIT(
        {
            uint32_t stamp = 0;
            while (game_loop_pass(&stamp)) {
            }
        },
        ::testing::ExitedWithCode(GAME_EXIT_CRASH), "");
    unsetenv("DEEPFIELD_FAULT_AT");
    std::string trace = read_file("trace_fl.txt");
    size_t dump = trace.find("DUMP>>>=");
    ASSERT_NE(dump, std::string::npos);
    EXPECT_NE(trace.find("Getting User Input", dump), std::string::npos);
    EXPECT_NE(trace.find("LAST SECOND", dump), std::string::npos);
    EXPECT_NE(read_file("error_fl.txt").find("Last Second"), std::string::npos);
}

} // namespace
