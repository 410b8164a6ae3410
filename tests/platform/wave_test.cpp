// The WAV reader and the sound list: chunk walking inside the file, accepted and refused files.
#include "sound_test_support.h"
#include "base/log.h"

#include <cstring>

using namespace sound_test;

namespace {

class WaveTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // The slot is zeroed after the logs start, so any field the reader leaves unset reads as
        // 0.
        TempDirTest::SetUp();
        ut_start_logs();
        std::memset(&slot_, 0, sizeof slot_);
    }
    void read(const char *path)
    {
        // The type 40, flags 17, minimum distance 500 and range 2000 given here are what the tests
        // find stored in the slot.
        wv_read_wav_file(path, &slot_, DS_CAPS_PLAIN, 40, 17, 3600, 3600, 0, 500.0f, 2000.0f);
    }
    SXT_sound_fx slot_;
};

TEST_F(WaveTest, FmtAfterListChunkIsFound)
{
    Bytes c;
    // chunk() pads the 15-byte body to 16 bytes, so the fmt chunk begins one byte after where the
    // claimed size alone would put it.
    chunk(c, "LIST", Bytes(15, 'x')); // odd size: the walk must step over the pad byte
    chunk(c, "fmt ", fmt_body(1, 1, 11025, 8, true));
    chunk(c, "data", Bytes(2205, 0x80));
    write_bytes("a.wav", riff(c));
    read("a.wav");
    EXPECT_EQ(slot_.rate, 11025u);
    EXPECT_EQ(slot_.data_size, 2205u);
    // The duration is 2205 bytes at 11025 Hz, which is 0.2 s.
    EXPECT_FLOAT_EQ(slot_.duration, 0.2f);
    EXPECT_EQ(slot_.type, 40);
    EXPECT_EQ(slot_.flags, 17u);
    EXPECT_FLOAT_EQ(slot_.range, 2000.0f);
    EXPECT_FLOAT_EQ(slot_.min_distance, 500.0f);
}

TEST_F(WaveTest, SixteenByteFmtTakesItsLastTwoBytesFromWhatFollows)
{
    // simple_wav writes a 16-byte fmt chunk with no extra field, so the two bytes the reader takes
    // past it belong to the next chunk's id.
    write_bytes("a.wav", simple_wav(8000, 400));
    read("a.wav");
    EXPECT_EQ(slot_.format.format_tag, 1);
    EXPECT_EQ(slot_.format.bits_per_sample, 8);
    EXPECT_EQ(slot_.format.extra_size, uint16_t('d' | ('a' << 8))); // the start of "data"
    EXPECT_EQ(slot_.data_size, 400u);
}

TEST_F(WaveTest, WideStereoFileIsTakenAsBytesOverRate)
{
    Bytes c;
    chunk(c, "fmt ", fmt_body(1, 2, 4000, 16, false));
    chunk(c, "data", Bytes(8000, 0));
    write_bytes("a.wav", riff(c));
    read("a.wav");
    EXPECT_EQ(slot_.format.channels, 2);
    // The duration is 8000 bytes over 4000 Hz, which is 2.0 s. The channel count and the 16-bit
    // samples are not used in this division.
    EXPECT_FLOAT_EQ(slot_.duration, 2.0f);
}

// Each case is named in the failure messages and pairs the file's bytes with the error line
// expected in the log.
struct RefusedCase {
    const char *name;
    Bytes file; // empty: no file at all
    const char *message;
};

std::vector<RefusedCase> refused_cases()
{
    std::vector<RefusedCase> cases;
    {
        Bytes c;
        // Format tag 3 is not PCM, so the file is refused even though its chunks are whole.
        chunk(c, "fmt ", fmt_body(3, 1, 8000, 32, true));
        chunk(c, "data", Bytes(64, 0));
        cases.push_back({"float", riff(c), "Not PCM WAV File : a.wav"});
    }
    {
        Bytes c;
        chunk(c, "fmt ", fmt_body(1, 1, 8000, 8, false));
        // The data chunk's size field claims 100000 bytes while only 100 follow.
        chunk(c, "data", Bytes(100, 0x80), 100000); // claims far more than the file holds
        cases.push_back({"data past the end", riff(c), "Failed to read WAV File : a.wav"});
    }
    {
        Bytes c;
        // A rate of 0 is refused as a failed read.
        chunk(c, "fmt ", fmt_body(1, 1, 0, 8, false));
        chunk(c, "data", Bytes(100, 0x80));
        cases.push_back({"rate 0", riff(c), "Failed to read WAV File : a.wav"});
    }
    {
        Bytes c;
        chunk(c, "data", Bytes(10, 0));
        // This fmt header claims 16 bytes, but only 4 follow before the file ends.
        c.insert(c.end(), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0}); // cut short in the chunk
        cases.push_back({"truncated fmt", riff(c), "Failed to read WAV File : a.wav"});
    }
    {
        Bytes c;
        chunk(c, "fmt ", fmt_body(1, 1, 8000, 8, true));
        cases.push_back({"no data", riff(c), "Failed to descend WAVdata File : a.wav"});
    }
    {
        Bytes c;
        chunk(c, "data", Bytes(10, 0));
        cases.push_back({"no fmt", riff(c), "Failed to descend WAVfmt File : a.wav"});
    }
    // The header is a valid size and form, but the first id is not RIFF.
    cases.push_back({"not riff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
                     "Failed to descend WAV File : a.wav"});
    cases.push_back({"missing", Bytes{}, "Unable to OPEN WAV File : a.wav"});
    return cases;
}

TEST_F(WaveTest, DamagedFilesEndTheRunWithTheirEntryAndAFailureStatus)
{
    for (const RefusedCase &c : refused_cases()) {
        // The old file is removed first, so the missing case really has no file.
        std::remove("a.wav");
        if (!c.file.empty())
            write_bytes("a.wav", c.file);
        // EXPECT_EXIT runs the read in a child process. Its error lines reach error_fl.txt, and
        // the parent restarts the logs before the next case.
        EXPECT_EXIT(read("a.wav"), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "") << c.name;
        EXPECT_NE(read_file("error_fl.txt").find(c.message), std::string::npos) << c.name;
        ut_start_logs();
    }
}

// SoundTest's SetUp has already loaded the list from the 18 files of 700 bytes each.
class SoundListTest : public SoundTest {};

TEST_F(SoundListTest, TwentyRowsFillSlotsZeroToNinetyFive)
{
    struct Row {
        int first, last;
        int32_t type;
        uint32_t flags;
        float min_distance, range;
        bool is_3d;
    };
    // Each row covers a run of slots from first to last that share one type, one set of flags and
    // one set of distances. Only 3-D rows get a 3-D buffer, a full 360 cone and a maximum distance
    // equal to their range.
    const Row rows[] = {
        {0, 11, 0, 9, 1000, 4000, true},  {12, 12, 1, 9, 1000, 4000, true},
        {13, 37, 20, 9, 500, 2000, true}, {38, 49, 21, 9, 500, 2000, true},
        {50, 57, 22, 9, 500, 2000, true}, {58, 65, 30, 9, 500, 2000, true},
        {66, 66, 40, 17, 500, 2000, false}, {67, 73, 2, 12, 300, 1500, true},
        {74, 78, 3, 9, 500, 2500, true},  {79, 81, 50, 12, 300, 2000, true},
        {82, 84, 60, 9, 1000, 7000, true}, {85, 87, 61, 9, 1000, 7000, true},
        {88, 88, 10, 20, 300, 1500, false}, {89, 89, 11, 17, 500, 2500, false},
        {90, 90, 13, 17, 1000, 7000, false}, {91, 91, 12, 17, 1000, 7000, false},
        {92, 92, 14, 17, 1000, 7000, false}, {93, 93, 70, 17, 300, 1500, false},
        {94, 94, 15, 20, 300, 1500, false}, {95, 95, 71, 20, 300, 1500, false},
    };
    for (const Row &r : rows)
        for (int i = r.first; i <= r.last; ++i) {
            const SXT_sound_fx &s = sx_sound_fx[i];
            EXPECT_EQ(s.type, r.type) << i;
            EXPECT_EQ(s.flags, r.flags) << i;
            EXPECT_FLOAT_EQ(s.min_distance, r.min_distance) << i;
            EXPECT_FLOAT_EQ(s.range, r.range) << i;
            EXPECT_NE(s.buffer, 0) << i;
            EXPECT_EQ(s.buffer_3d != 0, r.is_3d) << i;
            if (r.is_3d) {
                EXPECT_EQ(s.params.inside_cone_angle, 360u) << i;
                EXPECT_FLOAT_EQ(s.params.max_distance, r.range) << i;
            }
        }
    // The slots past 95 stay unused, with type -1, all flag bits set and no buffer.
    for (int i = 96; i < SX_MAX_SOUND_FX; ++i) {
        EXPECT_EQ(sx_sound_fx[i].type, -1) << i;
        EXPECT_EQ(sx_sound_fx[i].flags, 0xFFFFFFFFu) << i;
        EXPECT_EQ(sx_sound_fx[i].buffer, 0) << i;
    }
    EXPECT_EQ(wv_sound_count, 96u);
    // The memory total is 96 slots of 700 bytes, which is 67200.
    EXPECT_EQ(wv_sound_memory, 96u * 700u);
    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    EXPECT_EQ(count_of(diag, "\nWAVE sounds/"), 96);
    EXPECT_NE(diag.find("\nWAVE sounds/exp0.wav           - rate = 1000     size = 700      "
                        "DURATION = 0.700000 CHANNELS 1 FORMAT 1"),
              std::string::npos);
    EXPECT_NE(diag.find("\n\n---------------------------------------------------------\nWAVE FILES"),
              std::string::npos);
    EXPECT_NE(diag.find("\n\n\nTOTAL SOUNDS 96\nTOTAL MEMORY 67200"), std::string::npos);
}

TEST_F(SoundListTest, MissingLastFileEndsTheRunAfterNinetyFiveSlots)
{
    // alarm.wav feeds only the last slot, 95. The run fills the 95 slots before it and then exits
    // fatally.
    std::remove("sounds/alarm.wav");
    EXPECT_EXIT(wv_load_wav_files(), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(read_file("error_fl.txt").find("Unable to OPEN WAV File : sounds/alarm.wav"),
              std::string::npos);
    ut_close_diag_log();
    // The diagnostics of the first load and of the failed one: 96 + 95 lines.
    EXPECT_EQ(count_of(read_file("diag_fl.txt"), "\nWAVE sounds/"), 96 + 95);
}

class NoDeviceListTest : public SoundTest {
protected:
    void SetUp() override
    {
        // The flag is set before the base SetUp, so the list loads with the device refused.
        refuse_device_ = 1;
        SoundTest::SetUp();
    }
};

TEST_F(NoDeviceListTest, FilesAreStillReadAndCheckedWithoutADevice)
{
    EXPECT_EQ(wv_sound_count, 96u);
    // Without a device, no buffers are made, but each file is still read into the slot's data.
    for (int i = 0; i < 96; ++i) {
        EXPECT_EQ(sx_sound_fx[i].buffer, 0);
        EXPECT_NE(sx_sound_fx[i].data, nullptr);
    }
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Create DirectSound : "), std::string::npos);
    std::remove("sounds/police.wav");
    // A missing file is still fatal when there is no device.
    EXPECT_EXIT(wv_load_wav_files(), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
}

} // namespace
