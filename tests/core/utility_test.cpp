// Log formats, the trace ring and its dump, the profiler and whole-file load and save.
#include "base/clock.h"
#include "base/file.h"
#include "base/log.h"
#include "base/profile.h"
#include "core/core_main.h"
#include "host/host_gfx.h"
#include "host/host_system.h"
#include "test_support.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Each test runs in its own temporary folder with the clock at 7 seconds, warnings and the trace
// file off and the trace ring on. The logs are then started and the ring cleared, so every test
// begins from files that hold only their heads and from a ring whose lines are all empty.
class LogTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Every entry stamps this value as "( 7)" after its function name, and the dump's LAST
        // SECOND line repeats it.
        game_seconds = 7;
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_trace_ring_on = 1;
        ut_start_logs();
        ut_init_trace_ring();
    }
    // The switches and the clock back as the game starts them: with the trace file on, the frame's
    // work reads the clock for its trace lines.
    void TearDown() override
    {
        game_seconds = 0;
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_trace_ring_on = 1;
        TempDirTest::TearDown();
    }
};

// Before any entry is logged, each of the three files holds a newline followed by its START head
// and nothing else.
TEST_F(LogTest, EntryLogsStartWithTheirHeads)
{
    EXPECT_EQ(read_file("error_fl.txt"), "\nSTART ERROR");
    EXPECT_EQ(read_file("warn_fl.txt"), "\nSTART WARNINGS");
    EXPECT_EQ(read_file("trace_fl.txt"), "\nSTART TRACE");
}

TEST_F(LogTest, ErrorEntryHasFileLineFunctionAndSeconds)
{
    ut_log_error("src/x.cpp", 42, "in_load_video_options", "Unable to open File %s", "a%sb");
    EXPECT_EQ(read_file("error_fl.txt"),
              "\nSTART ERROR\n\nFILE     : src/x.cpp Line 42\nFUNCTION : in_load_video_options "
              "( 7)\nUnable to open File a%sb");
}

// A warning logged while the switch is off leaves the file at its head and leaves every ring line
// empty. After the switch is turned on, the same call writes an entry that has a FUNCTION line but
// no FILE line.
TEST_F(LogTest, WarningsAreWrittenOnlyWhileSwitchedOnAndNeverReachTheRing)
{
    ut_log_warning("f", "lost");
    EXPECT_EQ(read_file("warn_fl.txt"), "\nSTART WARNINGS");
    for (int i = 0; i < UT_TRACE_LINES; ++i)
        EXPECT_STREQ(ut_trace_ring.lines[i], "");
    ut_warnings_on = 1;
    ut_log_warning("f", "kept %d", 3);
    EXPECT_EQ(read_file("warn_fl.txt"), "\nSTART WARNINGS\n\nFUNCTION : f ( 7)\nkept 3");
}

TEST_F(LogTest, TraceGoesToTheFileOnlyWhileTracingAndToTheRingWhileTheRingIsOn)
{
    // With the file off and the ring on, the entry goes only to ring slot 0. It has the same
    // layout as a file entry, and the write index advances to 1.
    ut_log_trace("WinMain", "Entering Main Loop");
    EXPECT_EQ(read_file("trace_fl.txt"), "\nSTART TRACE");
    EXPECT_STREQ(ut_trace_ring.lines[0], "\n\nFUNCTION : WinMain ( 7)\nEntering Main Loop");
    EXPECT_EQ(ut_trace_ring.index, 1u);

    // With the switches reversed, the file gets the entry and the ring index stays at 1.
    ut_trace_file_on = 1;
    ut_trace_ring_on = 0;
    ut_log_trace("g", "x");
    EXPECT_EQ(read_file("trace_fl.txt"), "\nSTART TRACE\n\nFUNCTION : g ( 7)\nx");
    EXPECT_EQ(ut_trace_ring.index, 1u);

    // Restarting the file cuts it back to its head alone.
    ut_restart_trace_file();
    EXPECT_EQ(read_file("trace_fl.txt"), "\nSTART TRACE");
}

// An 800-character message does not fit a ring line. It is stored cut to UT_TRACE_LINE_LEN - 1
// characters plus its terminator, and slot 1 stays empty, which shows the excess never runs into
// the next line.
TEST_F(LogTest, RingLineIsCutToFitWithoutSpilling)
{
    std::string long_text(800, 'x');
    ut_log_trace("f", "%s", long_text.c_str());
    EXPECT_EQ(std::strlen(ut_trace_ring.lines[0]), static_cast<size_t>(UT_TRACE_LINE_LEN - 1));
    EXPECT_STREQ(ut_trace_ring.lines[1], "");
}

using LogDeathTest = LogTest;

TEST_F(LogDeathTest, DumpWritesTheRingOldestFirstAfterWrapping)
{
    // DUMP ends the process, so the work runs in a death-test child. The parent then reads the
    // files the child wrote into the shared folder. The last entry is numbered UT_TRACE_LINES + 4,
    // which the check below expects as 1004, so the ring wraps and entries 0 to 4 are overwritten.
    EXPECT_EXIT(
        {
            for (int i = 0; i < UT_TRACE_LINES + 5; ++i)
                ut_log_trace("f", "entry %d", i);
            DUMP(0);
        },
        ::testing::ExitedWithCode(GAME_EXIT_CRASH), "");
    std::string trace = read_file("trace_fl.txt");
    size_t dump = trace.find("\n\n\nDUMP>>>=----------------------------------");
    ASSERT_NE(dump, std::string::npos);
    // The trailing "\n" stops "entry 5" from matching "entry 50", "entry 500" and so on. The same
    // holds for "entry 4" below.
    size_t first = trace.find("entry 5\n", dump);
    size_t last = trace.find("entry 1004\n", dump);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, last);
    EXPECT_EQ(trace.find("entry 4\n", dump), std::string::npos);
    // The dump ends the trace with a LAST SECOND line and also writes a DUMP entry carrying the
    // seconds to the error log.
    EXPECT_NE(trace.find("\n\n\nLAST SECOND 7\n"), std::string::npos);
    EXPECT_NE(read_file("error_fl.txt").find("\nFUNCTION : DUMP ( 7)\nLast Second 7"),
              std::string::npos);
}

TEST_F(LogDeathTest, DumpWithFewEntriesSkipsEmptyLinesAndStartsWithTheFirst)
{
    EXPECT_EXIT(
        {
            ut_log_trace("f", "first");
            ut_log_trace("f", "second");
            DUMP(0);
        },
        ::testing::ExitedWithCode(GAME_EXIT_CRASH), "");
    std::string trace = read_file("trace_fl.txt");
    // Only two slots are filled and no empty slot is printed. The dump starts at slot 0, and each
    // entry appears after one more newline than its stored text starts with.
    EXPECT_NE(trace.find("DUMP>>>=----------------------------------\n\n\nFUNCTION : f ( 7)\nfirst"
                         "\n\n\nFUNCTION : f ( 7)\nsecond\n\n\nLAST SECOND 7\n"),
              std::string::npos);
}

TEST_F(LogDeathTest, FatalEntryEndsWithNonZeroStatus)
{
    // The fatal call writes its message to the error log before it exits with GAME_EXIT_FATAL.
    EXPECT_EXIT(ut_log_fatal("a.cpp", 1, "in_malloc", "FAIL to allocate memory"),
                ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(read_file("error_fl.txt").find("FAIL to allocate memory"), std::string::npos);
}

TEST(ProfileTest, SlotsCarryTheirNames)
{
    // Slot names are fixed, and slots with no work read "UNUSED". Index 199 being readable means
    // there are at least 200 slots.
    EXPECT_STREQ(ut_profile_slots[0].name, "Total");
    EXPECT_STREQ(ut_profile_slots[71].name, "rn_render_gen_objects");
    EXPECT_STREQ(ut_profile_slots[173].name, "wn_draw_lock");
    EXPECT_STREQ(ut_profile_slots[UT_PROF_FLIP_FRAME].name, "dd_flip_frame");
    EXPECT_STREQ(ut_profile_slots[13].name, "UNUSED");
    EXPECT_STREQ(ut_profile_slots[199].name, "UNUSED");
}

// Folding adds each frame_sum to total and counts only frames where that sum was nonzero. Here 10
// + 0 + 5 gives a total of 15 over 2 frames. Clearing resets total and frames but keeps the slot's
// name.
TEST(ProfileTest, FrameSumsFoldIntoTotalsAndCountFrames)
{
    ut_clear_profile();
    ut_clear_frame_profile();
    UTT_profile_slot &s = ut_profile_slots[4];
    s.frame_sum = 10;
    ut_fold_profile();
    ut_clear_frame_profile();
    ut_fold_profile(); // a frame where the slot was not timed
    ut_clear_frame_profile();
    s.frame_sum = 5;
    ut_fold_profile();
    EXPECT_EQ(s.total, 15u);
    EXPECT_EQ(s.frames, 2u);
    ut_clear_profile();
    EXPECT_EQ(s.total, 0u);
    EXPECT_EQ(s.frames, 0u);
    EXPECT_STREQ(s.name, "General CPU actions");
}

class ProfileReportTest : public TempDirTest {};

// The host counters only grow, so the report takes each frame's difference from the value at the
// clear. Draws per frame are 3, then 1, then 2 after the reset, giving a mean of 6/3 = 2.000 and a
// maximum of 3. State changes are 10, 0, 0, giving a mean of 3.333 over 3 frames. Host rows count
// every frame, even frames that added nothing.
TEST_F(ProfileReportTest, DisplayCountsArePerFrameFromTheClearOn)
{
    host_gfx_stats.draws += 1000; // work before the clear (the start-up) is not counted
    ut_clear_profile();
    ut_clear_frame_profile();
    host_gfx_stats.draws += 3;
    host_gfx_stats.state_changes += 10;
    host_gfx_stats.vertices_uploaded += 300;
    host_gfx_stats.pixels_read_back += 1310720;
    ut_fold_profile();
    host_gfx_stats.draws += 1;
    ut_fold_profile();
    host_gfx_reset_test_controls(); // counts set back: the next frame counts from zero
    host_gfx_stats.draws = 2;
    ut_fold_profile();
    ASSERT_EQ(ut_write_profile_report("prof.txt"), 0);
    std::string report = read_file("prof.txt");
    for (const char *line : {"\nHost draw calls 3 2.000 3.000\n", "\nHost state changes 3 3.333 10.000\n",
                             "\nHost vertices uploaded 3 100.000 300.000\n",
                             "\nHost pixels read back 3 436906.667 1310720.000\n"})
        EXPECT_NE(("\n" + report).find(line), std::string::npos) << line << " in\n" << report;
    ut_clear_profile();
}

TEST_F(ProfileReportTest, FramesThatJumpAreLeftOutOfTheWorstFrameOutsideJumps)
{
    ut_clear_profile();
    const uint64_t ms = host_perf_frequency() / 1000; // ticks of one millisecond
    const uint64_t totals[3] = {10 * ms, 900 * ms, 30 * ms}, jumps[3] = {0, 850 * ms, 0};
    for (int f = 0; f < 3; ++f) {
        ut_clear_frame_profile();
        ut_profile_slots[UT_PROF_TOTAL].frame_sum = totals[f];
        ut_profile_slots[UT_PROF_JUMP].frame_sum = jumps[f];
        ut_fold_profile();
    }
    ASSERT_EQ(ut_write_profile_report("prof.txt"), 0);
    std::string report = "\n" + read_file("prof.txt");
    EXPECT_NE(report.find("\nTotal 3 313.333 900.000\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nsl_jump_to_solar_system 1 850.000 850.000\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\nTotal outside jumps 2 20.000 30.000\n"), std::string::npos) << report;
    ut_clear_profile();
}

// An end reading that is not above its start would wrap when subtracted, so it adds nothing. Each
// proper start and end pair adds its own span.
TEST(ProfileTest, EndNotAboveStartAddsNothing)
{
    ut_clear_frame_profile();
    UTT_profile_slot &s = ut_profile_slots[5];
    s.start_count = ~0ull >> 1; // later than any counter value
    ut_end_profile(5);
    EXPECT_EQ(s.frame_sum, 0u);
    // Each timing adds exactly its own span to the frame's sum.
    ut_start_profile(5);
    ut_end_profile(5);
    const uint64_t first = s.end_count - s.start_count;
    EXPECT_EQ(s.frame_sum, first);
    ut_start_profile(5);
    ut_end_profile(5);
    EXPECT_EQ(s.frame_sum, first + (s.end_count - s.start_count));
}

class FileTest : public LogTest {};

// A missing file and a file shorter than the buffer both return 1 and log an entry. The short read
// asks for the 8 bytes as one item, gets none of them, and leaves the stream at position 3.
TEST_F(FileTest, LoadFailuresAreLoggedAndReturnOne)
{
    char buf[8] = {};
    EXPECT_EQ(ut_load_file("missing.sav", buf, sizeof buf), 1);
    { std::ofstream("short.sav", std::ios::binary) << "abc"; }
    errno = EAGAIN;
    EXPECT_EQ(ut_load_file("short.sav", buf, sizeof buf), 1);
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0); // the caller's buffer keeps what the read left
    std::string err = read_file("error_fl.txt");
    EXPECT_NE(err.find("Unable to open File missing.sav"), std::string::npos);
    // A file that simply ends is said to end, whatever error number an earlier call left.
    EXPECT_NE(err.find("Error loading File short.sav ( Items read 0 pos 3) : Error  - "
                       "Unexpected end of file"),
              std::string::npos);
}

// The save writes through "x.sav.tmp", which must be gone once the save succeeds. Loads into a
// buffer of the same size and into a smaller buffer both return 0 and log nothing.
TEST_F(FileTest, SaveThenLoadRoundTripsAndLeavesNoTemporary)
{
    const char data[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(ut_save_file("x.sav", data, sizeof data), 0);
    char back[6] = {};
    ASSERT_EQ(ut_load_file("x.sav", back, sizeof back), 0);
    EXPECT_EQ(std::memcmp(data, back, sizeof data), 0);
    EXPECT_EQ(access("x.sav.tmp", F_OK), -1);
    char longer[4] = {};
    EXPECT_EQ(ut_load_file("x.sav", longer, sizeof longer), 0); // a longer file gives its first bytes
    EXPECT_EQ(read_file("error_fl.txt"), "\nSTART ERROR");
}

TEST_F(FileTest, SaveIntoMissingFolderFailsWithoutTouchingAnything)
{
    const char data[2] = {1, 2};
    // When the folder does not exist, the save returns 1 and logs that the file could not be
    // opened.
    EXPECT_EQ(ut_save_file("nofolder/x.sav", data, sizeof data), 1);
    EXPECT_NE(read_file("error_fl.txt").find("Unable to open File nofolder/x.sav"),
              std::string::npos);
}

// The byte \xe9 lies outside ASCII and is left unchanged in both directions, as are the digits,
// the hyphen and the space.
TEST(CaseTest, ConvertsOnlyAsciiLetters)
{
    char reg[] = "abc-123 \xe9z";
    ut_upper_case(reg);
    EXPECT_STREQ(reg, "ABC-123 \xe9Z");
    ut_lower_case(reg);
    EXPECT_STREQ(reg, "abc-123 \xe9z");
}

} // namespace
