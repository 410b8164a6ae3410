// The settings files: defaults, versions, forced fields, range checks and the debug switches.
#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "systems/systems.h"
#include "test_support.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test starts with an empty user folder for the loaders and writers to use, restarted logs,
// tracing off and the game clock at zero; the teardown turns tracing off again.
class OptionsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The ASSERT stops the test here if the folder cannot be made, for example because it
        // already exists, so no case runs against files left over from elsewhere.
        ASSERT_EQ(mkdir("user", 0755), 0);
        // The tests call this again before each case and then read error_fl.txt, relying on it to
        // start the log afresh so that a search finds only that case's entries.
        ut_start_logs();
        // The trace switch is global, so a TRACE line read by an earlier test would otherwise
        // still be on here.
        ut_trace_file_on = 0;
        game_seconds = 0; // the log entries' time stamps read "( 0)"
    }
    void TearDown() override
    {
        // Cleared on the way out as well, so tests in other fixtures never inherit a switch a
        // debug.txt case turned on.
        ut_trace_file_on = 0;
        TempDirTest::TearDown();
    }
    // Truncates or creates the file and writes the bytes unchanged; the stream closes when the
    // function returns, before any loader opens the file.
    static void write_bytes(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Binary mode writes "\r\n" exactly as given, so the CRLF debug case reaches the loader with
    // its carriage returns.
    static void write_text(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // Stores v low byte first, as the settings files hold their words; for example 800 (0x320) at
    // offset 4 puts 0x20, 0x03, 0x00, 0x00 in bytes 4 to 7. The caller must keep offset + 4 within
    // b.
    static void put32(std::vector<uint8_t> &b, size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // An image of the given size whose words all hold a valid, non-default value where given.
    static std::vector<uint8_t> image(size_t size, uint32_t version)
    {
        // Every byte starts at zero, and only the version word at offset 0 is set here; callers
        // overwrite the words they need.
        std::vector<uint8_t> b(size, 0);
        put32(b, 0, version);
        return b;
    }
    // error_fl.txt is where the loaders and writers put the entries these tests look for.
    std::string errors() { return read_file("error_fl.txt"); }
    // user/user.sav from a settings image whose other fields hold values the loader keeps.
    static void write_user_settings(std::vector<uint8_t> &b)
    {
        // 0x41200000 is 10.0 as an IEEE 754 float, written to the float words at 204 and 208; the
        // counts at 228, 240 and 288 get values the range table below keeps. The skin text at
        // offset 4 stays as the caller wrote it.
        put32(b, 204, 0x41200000u);
        put32(b, 208, 0x41200000u);
        put32(b, 228, 1000);
        put32(b, 240, 1000);
        put32(b, 288, 6000);
        write_bytes("user/user.sav", b);
    }
};

// With no user/debug.txt, the entry sits under the loader's name with the "( 0)" time stamp that
// SetUp's zero clock gives.
TEST_F(OptionsTest, MissingDebugFileLogsUnderTheLoaderAndLeavesTracingOff)
{
    in_load_debug_options();
    EXPECT_NE(errors().find("\nFUNCTION : in_load_debug_options ( 0)\n"
                            "Unable to open File user/debug.txt"),
              std::string::npos);
    EXPECT_EQ(ut_trace_file_on, 0u);
}

// name labels a failing case, text is the whole of debug.txt, and trace is the value
// ut_trace_file_on must hold after loading it.
struct DebugCase {
    const char *name;
    std::string text;
    uint32_t trace;
};

// The cases fix the rule: a line counts when it begins with "TRACE" in upper case at column 0, so
// "TRACEX" turns tracing on but "  TRACE" and "trace" do not. Lines starting with '#' and empty
// lines are not counted. Nineteen "LINE"s and then TRACE make TRACE the twentieth counted line and
// it is read; twenty make it the twenty-first and it is not. Sixty comment and blank lines
// followed by TRACE with no final newline still turn tracing on.
TEST_F(OptionsTest, OnlyTheFirstFiveCharactersOfTwentyMeaningfulLinesCount)
{
    std::string nineteen, twenty, comments;
    for (int i = 0; i < 19; ++i)
        nineteen += "LINE\n";
    twenty = nineteen + "LINE\n";
    for (int i = 0; i < 30; ++i)
        comments += "# TRACE in a comment\n\n";
    const DebugCase cases[] = {
        {"plain", "TRACE\n", 1},
        {"longer word", "TRACEX\n", 1},
        {"comment", "# TRACE\n", 0},
        {"indented", "  TRACE\n", 0},
        {"lower case", "trace\n", 0},
        {"twentieth line", nineteen + "TRACE\n", 1},
        {"after twenty", twenty + "TRACE\n", 0},
        {"comments are not counted", comments + "TRACE", 1},
        {"CRLF", "# c\r\nTRACE\r\n", 1},
    };
    for (const DebugCase &c : cases) {
        // Cleared before each case so every expectation depends only on that case's file, not on
        // what the previous case set.
        ut_trace_file_on = 0;
        write_text("user/debug.txt", c.text);
        in_load_debug_options();
        EXPECT_EQ(ut_trace_file_on, c.trace) << c.name;
    }
    // debug.txt exists in every case, so the loader must log nothing under its name.
    EXPECT_EQ(errors().find("in_load_debug_options"), std::string::npos);
}

// 63 bytes is one short of the 64-byte video record, so the whole file is ignored, even though its
// version 1 and width 800 are valid.
TEST_F(OptionsTest, ShortVideoFileGivesEveryDefault)
{
    std::vector<uint8_t> b = image(63, 1);
    put32(b, 4, 800);
    write_bytes("user/video.sav", b);
    // Zeroing the record first means each expected value below must come from the loader's
    // defaults and not from an earlier test.
    in_video_settings = {};
    in_load_video_settings();
    EXPECT_EQ(in_video_settings.version, 1u);
    EXPECT_EQ(in_video_settings.width, -1);
    EXPECT_EQ(in_video_settings.height, -1);
    EXPECT_EQ(in_video_settings.bits_per_pixel, -1);
    EXPECT_EQ(in_video_settings.options_switch, 1u);
    EXPECT_EQ(in_video_settings.text_size[0], 512u);
    EXPECT_EQ(in_video_settings.text_size[1], 256u);
    EXPECT_EQ(in_video_settings.surface_text_size, -1);
    EXPECT_EQ(txut_template_text_size, 1024u);
}

// Only the first 64 bytes of the 80 are used, so the word at 64 never reaches the record. Each
// word is read low byte first, as put32 wrote it.
TEST_F(OptionsTest, LongerVideoFileIsReadForItsFirstBytesLittleEndian)
{
    std::vector<uint8_t> b = image(80, 1);
    put32(b, 4, 1024);
    put32(b, 8, 768);
    put32(b, 12, 16);
    put32(b, 16, 0); // forced to 1
    put32(b, 20, 1);
    // The seven texture group sizes take the words at 32, 36 and so on up to 56; text_size[i] is
    // at offset 32 + 4 * i.
    for (size_t off = 32; off <= 56; off += 4)
        put32(b, off, 1024);
    put32(b, 60, 256);
    put32(b, 64, 0xDEADBEEF); // beyond the image
    write_bytes("user/video.sav", b);
    in_load_video_settings();
    EXPECT_EQ(in_video_settings.width, 1024);
    EXPECT_EQ(in_video_settings.height, 768);
    EXPECT_EQ(in_video_settings.bits_per_pixel, 16);
    EXPECT_EQ(in_video_settings.options_switch, 1u);
    EXPECT_EQ(in_video_settings.use_w_buffer, 1u);
    EXPECT_EQ(in_video_settings.text_size[1], 1024u);
    EXPECT_EQ(in_video_settings.surface_text_size, 256);
    // Every value written here is one the loader keeps, so nothing may be refused.
    EXPECT_EQ(errors().find("Invalid setting"), std::string::npos);
}

// A full-length file whose version word is 2 is rejected as a whole, so the width from the file is
// lost and the default -1 is used.
TEST_F(OptionsTest, OtherVersionGivesDefaults)
{
    std::vector<uint8_t> b = image(64, 2);
    put32(b, 4, 1024);
    write_bytes("user/video.sav", b);
    in_load_video_settings();
    EXPECT_EQ(in_video_settings.width, -1);
}

// size is both the record's size and the length of the file written, and version is the one that
// loader accepts. After loading, the test reads the word at offset in record, which assumes the
// record is laid out exactly as the file.
struct RangeCase {
    const char *file;
    size_t size;
    uint32_t version;
    size_t offset;
    uint32_t value;
    void (*load)();
    const void *record;
    uint32_t expected; // the value itself when it is kept
    bool refused;      // the default with one error entry
};

// IEEE 754 bit patterns: a quiet NaN, positive infinity, 5.0 and 12.0.
constexpr uint32_t F_NAN = 0x7FC00000u, F_INF = 0x7F800000u, F_5 = 0x40A00000u, F_12 = 0x41400000u;

// A value is refused only when using it would be unsafe: a zero or negative divisor, a texture
// size the code does not support, a non-finite float, or a count that would keep a builder from
// finishing. For example, joystick sensitivity s at offset 24 feeds the divisor (101 - s) x 10, so
// 101 gives 0 and is replaced by 50, while 0 gives 1010 and is kept.
TEST_F(OptionsTest, ValuesAreUsedAsReadOutsideTheGadgetRangesUnlessUnsafe)
{
    const char *I = "user/input.sav", *V = "user/video.sav", *W = "user/window.sav",
               *U = "user/user.sav";
    // auto * deduces plain function pointers, so every loader fits the RangeCase load field.
    auto *li = in_load_input_settings, *lv = in_load_video_settings,
         *lw = in_load_window_settings, *lu = in_load_user_settings;
    const void *ri = &in_input_settings, *rv = &in_video_settings, *rw = &in_window_settings,
               *ru = &in_user_settings;
    // Sizes 76, 64, 56 and 320 select the input, video, window and user files. The user loader
    // accepts version 2 and the others accept version 1.
    const RangeCase cases[] = {
        // Outside the gadget's range, yet safe: kept as read, nothing logged.
        {I, 76, 1, 4, 4, li, ri, 4, false},              // control method past the list
        {I, 76, 1, 12, 0, li, ri, 0, false},             // mouse dead zone
        {I, 76, 1, 16, 101, li, ri, 101, false},         // mouse sensitivity above 100
        {I, 76, 1, 24, 0, li, ri, 0, false},             // joystick sensitivity: divisor 1010
        {I, 76, 1, 28, 11, li, ri, 11, false},           // look-around sensitivity
        {I, 76, 1, 48, 0, li, ri, 0, false},             // overall force
        {I, 76, 1, 56, 7, li, ri, 7, false},             // a switch
        {V, 64, 1, 4, 0, lv, rv, 0, false},              // a width no mode has
        {V, 64, 1, 12, 24, lv, rv, 24, false},           // a depth no mode has
        {V, 64, 1, 20, 2, lv, rv, 2, false},             // W-buffer switch
        {V, 64, 1, 24, 2, lv, rv, 2, false},             // environment map switch
        {W, 56, 1, 32, 101, lw, rw, 101, false},         // darkening factor
        {W, 56, 1, 40, 1000, lw, rw, 1000, false},       // error message timeout
        {W, 56, 1, 48, 2, lw, rw, 2, false},             // large pointer switch
        {W, 56, 1, 52, 9, lw, rw, 9, false},             // font switch
        {U, 320, 2, 204, F_5, lu, ru, F_5, false},       // min vegetation size below 7
        {U, 320, 2, 212, 300, lu, ru, 300, false},       // ambient light above 255
        {U, 320, 2, 228, 599, lu, ru, 599, false},       // vegetation create below 600
        {U, 320, 2, 236, 100000, lu, ru, 100000, false}, // grass per step
        {U, 320, 2, 276, 12, lu, ru, 12, false},         // engine volume above 11
        {U, 320, 2, 284, 99, lu, ru, 99, false},         // clouds per step
        {U, 320, 2, 288, 1000, lu, ru, 1000, false},     // fractal texture create below 5000
        {U, 320, 2, 316, 5, lu, ru, 5, false},           // high altitude detail
        // Unsafe: the default, with one entry.
        {I, 76, 1, 16, 0, li, ri, 5, true},              // the mouse flight's divisor
        {I, 76, 1, 16, 0xFFFFFFFFu, li, ri, 5, true},    // a negative divisor
        {I, 76, 1, 24, 101, li, ri, 50, true},           // the joystick's divisor (101 - s) x 10
        {V, 64, 1, 36, 300, lv, rv, 256, true},          // a texture size no block is made for
        {V, 64, 1, 52, 4096, lv, rv, 512, true},         // larger than the largest texture
        {V, 64, 1, 60, 0, lv, rv, 0xFFFFFFFFu, true},    // the surface texture size
        {U, 320, 2, 204, F_NAN, lu, ru, F_12, true},     // not a number
        {U, 320, 2, 220, F_INF, lu, ru, 0x3F051EB8u /* 0.52 */, true},
        {U, 320, 2, 228, 0, lu, ru, 600, true},          // a builder that never finishes
        {U, 320, 2, 232, 0, lu, ru, 300, true},
        {U, 320, 2, 240, 0x80000000u, lu, ru, 500, true}, // a negative count
        {U, 320, 2, 292, 0, lu, ru, 5000, true},
    };
    for (const RangeCase &c : cases) {
        // The log is restarted for each case so that the single-entry check below counts only this
        // case's entries.
        ut_start_logs();
        std::vector<uint8_t> b = image(c.size, c.version);
        // Safe values wherever zero is unsafe, so only the field under test can be refused.
        if (c.size == 76)
            put32(b, 16, 10);
        if (c.size == 64) {
            // Zero texture sizes are refused, so the seven group sizes get 512 and the surface
            // size gets 1024.
            for (size_t off = 32; off <= 56; off += 4)
                put32(b, off, 512);
            put32(b, 60, 1024);
        }
        if (c.size == 320) {
            // A valid skin with its terminator (9 bytes), and 1000 in the counts where zero would
            // be refused or would make a builder never finish.
            std::memcpy(&b[4], "none1234", 9);
            for (size_t off : {228, 232, 236, 240, 284, 288, 292})
                put32(b, off, 1000);
        }
        // The word under test is written last, so it replaces any safe value set above at the same
        // offset.
        put32(b, c.offset, c.value);
        write_bytes(c.file, b);
        c.load();
        uint32_t got;
        std::memcpy(&got, static_cast<const uint8_t *>(c.record) + c.offset, 4);
        EXPECT_EQ(got, c.expected) << c.file << " offset " << c.offset;
        std::string log = errors();
        // The entry names the file and the byte offset of the refused word, which is how a refusal
        // is tied to this case's field.
        std::string want = std::string("Invalid setting in ") + c.file + " at offset " +
                           std::to_string(c.offset) + " : ";
        if (c.refused) {
            EXPECT_NE(log.find(want), std::string::npos) << c.file << " offset " << c.offset;
            // Searching again from one past the first match fails the test if any second "Invalid
            // setting" follows, so each refusal makes exactly one entry.
            EXPECT_EQ(log.find("Invalid setting", log.find(want) + 1), std::string::npos)
                << "one entry only: " << log;
        } else {
            EXPECT_EQ(log.find("Invalid setting"), std::string::npos)
                << c.file << " offset " << c.offset << ": " << log;
        }
    }
}

// entry is text that must appear in error_fl.txt after load reads bytes from file.
struct DamagedCase {
    const char *file;
    std::string bytes;
    void (*load)();
    const char *entry;
};

// Too short a file, or one whose first word is not an accepted version, gives the defaults and an
// entry naming the file.
TEST_F(OptionsTest, EveryDamagedSettingsFileIsNamedInAnEntryAndGivesTheDefaults)
{
    // The text is longer than the largest record (320 bytes), so only the version check can reject
    // it; its first four characters "[vid" read low byte first give the 6469765b shown in the
    // entries.
    const std::string text = "[video]\nwidth=1024\nheight=768\nbpp=32\n"
                             "and then a good deal more text than any record needs..........\n"
                             "........................................................................"
                             "........................................................................"
                             "........................................................................"
                             "........................................................................";
    // The right length for the input record, 76 bytes, filled with 0x07, with 3 as its version
    // word, so only the version is wrong.
    std::string version3(76, '\x07');
    version3.replace(0, 4, std::string("\x03\x00\x00\x00", 4));
    const DamagedCase cases[] = {
        {"user/user.sav", std::string(100, '\x02'), in_load_user_settings,
         "Error loading File user/user.sav ( Items read 0 pos 100) : Error  - Unexpected end of "
         "file"},
        {"user/video.sav", std::string(10, '\x01'), in_load_video_settings,
         "Error loading File user/video.sav ( Items read 0 pos 10) : Error  - Unexpected end of "
         "file"},
        {"user/video.sav", text, in_load_video_settings,
         "Unrecognised Settings File Version in user/video.sav ( 6469765b) : defaults used"},
        {"user/window.sav", text, in_load_window_settings,
         "Unrecognised Settings File Version in user/window.sav ( 6469765b) : defaults used"},
        {"user/input.sav", version3, in_load_input_settings,
         "Unrecognised Settings File Version in user/input.sav ( 3) : defaults used"},
        {"user/user.sav", text, in_load_user_settings,
         "Unrecognised Settings File Version in user/user.sav ( 6469765b) : defaults used"},
    };
    for (const DamagedCase &c : cases) {
        ut_start_logs();
        write_text(c.file, c.bytes);
        // EAGAIN is set before the load, and the check below requires that its message text (as
        // glibc words it) is absent, so an entry must not report an errno the loader did not
        // cause.
        errno = EAGAIN; // an error number left by some earlier call
        c.load();
        std::string log = errors();
        EXPECT_NE(log.find(c.entry), std::string::npos) << c.file << ": " << log;
        EXPECT_EQ(log.find("Resource temporarily unavailable"), std::string::npos) << log;
    }
    // After the loop each record holds its defaults, because every case gave defaults for its
    // file.
    EXPECT_EQ(in_video_settings.width, -1);
    EXPECT_EQ(in_window_settings.frame_colour, 0x60a0cfu);
    EXPECT_EQ(in_input_settings.mouse_sensitivity, 5u);
    EXPECT_STREQ(in_user_settings.skin, "none1234");
    EXPECT_EQ(in_user_settings.veg_create, 600u);
}

// A version 1 user file is rejected as a whole; its skin path is well formed, so the defaults come
// from the version alone.
TEST_F(OptionsTest, UserFileOfVersionOneGivesDefaultsAndForcedFieldsAlwaysHold)
{
    std::vector<uint8_t> b = image(320, 1);
    std::memcpy(&b[4], "textures/ships/ship_3.bmp", 26);
    write_bytes("user/user.sav", b);
    in_load_user_settings();
    EXPECT_STREQ(in_user_settings.skin, "none1234");
    EXPECT_EQ(in_user_settings.veg_create, 600u);
    EXPECT_FLOAT_EQ(in_user_settings.nebula_light1, 0.45f);
    EXPECT_EQ(in_user_settings.reserved, -1);

    // The words at 244, 248, 264 and 272 are written opposite to the values checked below. The
    // loader forces those four fields whatever the file says, yet it keeps veg_create from the
    // same file.
    std::vector<uint8_t> v2 = image(320, 2);
    std::memcpy(&v2[4], "none1234", 9);
    put32(v2, 204, 0x41200000u);
    put32(v2, 208, 0x41200000u);
    put32(v2, 228, 1000);
    put32(v2, 240, 1000);
    put32(v2, 288, 6000);
    put32(v2, 244, 0);
    put32(v2, 248, 1);
    put32(v2, 264, 0);
    put32(v2, 272, 0);
    write_bytes("user/user.sav", v2);
    in_load_user_settings();
    EXPECT_EQ(in_user_settings.water, 1u);
    EXPECT_EQ(in_user_settings.waves, 0u);
    EXPECT_EQ(in_user_settings.unlimited_jumps, 1u);
    EXPECT_EQ(in_user_settings.no_rank_check, 1u);
    EXPECT_EQ(in_user_settings.veg_create, 1000u);

    // With no file, the defaults path must force the same fields.
    std::remove("user/user.sav");
    in_load_user_settings();
    EXPECT_EQ(in_user_settings.waves, 0u);
    EXPECT_EQ(in_user_settings.no_rank_check, 1u);
}

// kept says whether the loader keeps skin or puts "none1234" in its place and logs an entry.
struct SkinCase {
    std::string skin;
    bool kept;
};

// The cases accept "none1234" or "textures/ships/" followed by a name with no "..", '/' or space,
// ending in ".bmp" after at least one character. The whole path must be under 100 characters: the
// 15-character prefix, 80 letters and ".bmp" make 99 and are kept, while 81 letters make 100 and
// are refused.
TEST_F(OptionsTest, SkinPathMustNameABitmapInTheSkinsFolder)
{
    const SkinCase cases[] = {
        {"none1234", true},
        {"textures/ships/ship_1.bmp", true},
        {"textures/ships/my-skin.v2.bmp", true},
        {"textures/ships/../../user/x.bmp", false},
        {"textures/ships/a..b.bmp", false},
        {"textures/ships/sub/x.bmp", false},
        {"textures/ships/a b.bmp", false},
        {"textures/ships/x.txt", false},
        {"textures/ships/.bmp", false},
        {"/etc/passwd", false},
        {"textures/ships/" + std::string(81, 'a') + ".bmp", false}, // 100 characters
        {"textures/ships/" + std::string(80, 'a') + ".bmp", true},  // 99 characters
        {std::string(200, 'a'), false},                              // no terminator
        {"", false},
    };
    for (const SkinCase &c : cases) {
        ut_start_logs();
        std::vector<uint8_t> b = image(320, 2);
        // The skin field is the 200 bytes at offsets 4 to 203. A 200-character path fills it with
        // no NUL, and the empty path copies nothing, so the field stays zero.
        std::memcpy(&b[4], c.skin.data(), std::min<size_t>(c.skin.size(), 200));
        write_user_settings(b);
        in_load_user_settings();
        std::string expected = c.kept ? c.skin : "none1234";
        EXPECT_EQ(std::string(in_user_settings.skin), expected) << c.skin;
        // The last byte of the field is NUL after every load, whatever the file held.
        EXPECT_EQ(in_user_settings.skin[199], '\0');
        // A refused skin is logged at offset 4, and a kept one makes no entry.
        bool logged = errors().find("Invalid setting in user/user.sav at offset 4") !=
                      std::string::npos;
        EXPECT_EQ(logged, !c.kept) << c.skin;
    }
}

// A damaged skin path reaches error_fl.txt escaped and cut, never as its raw bytes.
TEST_F(OptionsTest, ADamagedSkinPathIsLoggedEscapedAndCut)
{
    ut_start_logs();
    std::vector<uint8_t> b = image(320, 2);
    // 200 bytes of 0x07 and 0xC3 with no terminator: the path is refused, and its bytes are not
    // printable.
    for (int i = 0; i < 200; ++i)
        b[4 + i] = static_cast<uint8_t>(i % 3 == 0 ? 0x07 : 0xC3);
    write_user_settings(b);
    in_load_user_settings();
    EXPECT_STREQ(in_user_settings.skin, "none1234");
    std::string shown;
    // Each of the first UT_LOG_TEXT_CHARS bytes appears as a four-character \xNN escape, and "..."
    // marks where the text was cut.
    for (size_t i = 0; i < UT_LOG_TEXT_CHARS; ++i)
        shown += i % 3 == 0 ? "\\x07" : "\\xC3";
    const std::string want = "Invalid setting in user/user.sav at offset 4 : " + shown + "... ( default used)";
    const std::string log = errors();
    EXPECT_NE(log.find(want), std::string::npos) << log;
    // Every character of the log must be printable ASCII or a newline.
    for (char c : log)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "a raw byte " << static_cast<int>(c);
}

// The user switches at 296, 300, 304 and 312 set texture groups 1, 3, 5 and 4 (video offsets 32,
// 40, 48 and 44): 1 gives 1024 and 0 gives 512, replacing the 256 from the video file. The checks
// from in_choose_display_mode on pin values that in_load_options also sets, with no window or
// input file present.
TEST_F(OptionsTest, LoadOptionsSizesTextureGroupsByTheUserSwitches)
{
    std::vector<uint8_t> v = image(64, 1);
    put32(v, 4, 0xFFFFFFFFu);
    put32(v, 8, 0xFFFFFFFFu);
    put32(v, 12, 0xFFFFFFFFu);
    for (size_t off = 32; off <= 56; off += 4)
        put32(v, off, 256);
    put32(v, 60, 0xFFFFFFFFu);
    write_bytes("user/video.sav", v);
    std::vector<uint8_t> u = image(320, 2);
    std::memcpy(&u[4], "none1234", 9);
    put32(u, 204, 0x41200000u);
    put32(u, 208, 0x41200000u);
    put32(u, 228, 1000);
    put32(u, 240, 1000);
    put32(u, 288, 6000);
    put32(u, 296, 1); // group 1, offset 32
    put32(u, 300, 0); // group 3, offset 40
    put32(u, 304, 1); // group 5, offset 48
    put32(u, 312, 0); // group 4, offset 44
    write_bytes("user/user.sav", u);
    in_load_options();
    EXPECT_EQ(in_video_settings.text_size[0], 1024u);
    EXPECT_EQ(in_video_settings.text_size[2], 512u);
    EXPECT_EQ(in_video_settings.text_size[4], 1024u);
    EXPECT_EQ(in_video_settings.text_size[3], 512u);
    EXPECT_EQ(in_video_settings.text_size[1], 256u); // the other groups keep the file's size

    EXPECT_EQ(in_choose_display_mode, 1u);
    EXPECT_EQ(d3d_choose_device, 1u);
    EXPECT_EQ(in_use_static_vbs, 1u);
    EXPECT_EQ(sl_system_state.star, 41215);
    EXPECT_EQ(in_start_hip_id, 3821);
    EXPECT_STREQ(in_user_ship_design, "Redure");
    EXPECT_STREQ(in_system_ship_design, "Redure");
    EXPECT_EQ(game_pointer_width, 16u);
    EXPECT_EQ(game_pointer_height, 16u);
    EXPECT_EQ(in_blending.src_blend[1], 2u);
    EXPECT_EQ(in_blending.dest_blend[0], 1u);
    EXPECT_EQ(in_blending.stage_states[1][1][4], 2u);
    EXPECT_EQ(in_window_settings.fill_colour, 0xfe000000u);
    EXPECT_EQ(in_input_settings.mouse_sensitivity, 5u);
}

/* ---- the writers ---- */

struct RecordCase {
    const char *file;
    void *record;
    size_t size;
    int (*save)();
    void (*load)();
};

// Each settings file with its record, the record's byte size, its writer and its loader, shared by
// the round-trip and failed-write tests.
static const RecordCase record_cases[] = {
    {"user/video.sav", &in_video_settings, 64, in_save_video_settings, in_load_video_settings},
    {"user/input.sav", &in_input_settings, 76, in_save_input_settings, in_load_input_settings},
    {"user/window.sav", &in_window_settings, 56, in_save_window_settings, in_load_window_settings},
    {"user/user.sav", &in_user_settings, 320, in_save_user_settings, in_load_user_settings},
};

// Edits every gadget could make, plus the words nobody edits, each to a valid non-default value.
static void edit_every_record()
{
    in_video_settings.width = 1024;
    in_video_settings.height = 768;
    in_video_settings.bits_per_pixel = 16;
    in_video_settings.use_w_buffer = 1;
    in_video_settings.reserved = 0x12345678; // offset 28: nothing reads it, the file keeps it
    in_video_settings.text_size[1] = 1024;
    in_video_settings.surface_text_size = 256;

    in_input_settings.control_method = 3;
    in_input_settings.force_feedback = 1;
    in_input_settings.mouse_dead_zone = 77;
    in_input_settings.spring_strength = 0;
    in_input_settings.reserved1 = 0xA1A2A3A4; // offsets 40, 44 and 72
    in_input_settings.reserved2 = 0xB1B2B3B4;
    in_input_settings.reserved3 = 0xC1C2C3C4;

    in_window_settings.frame_colour = 0x112233;
    in_window_settings.fill_colour = 0x00445566;
    in_window_settings.darkening = 99;
    in_window_settings.error_timeout = 0;
    in_window_settings.large_pointer = 1;
    in_window_settings.font = 0;

    // The whole field is cleared first so the bytes after the terminator are zero, because the
    // round trip compares all 200 bytes.
    std::memset(in_user_settings.skin, 0, sizeof in_user_settings.skin);
    std::strcpy(in_user_settings.skin, "textures/ships/ship_2.bmp");
    in_user_settings.min_veg_size = 7.5f;
    in_user_settings.nebula_light2 = 0.25f;
    in_user_settings.engine_volume = 3;
    in_user_settings.target_keys = 1; // offset 268: only the file sets it
    in_user_settings.reserved = 1234; // offset 308
    in_user_settings.hi_alt_detail = 1;
}

// A copy of the record's raw bytes, c.size of them.
static std::vector<uint8_t> record_bytes(const RecordCase &c)
{
    const uint8_t *p = static_cast<const uint8_t *>(c.record);
    return std::vector<uint8_t>(p, p + c.size);
}

TEST_F(OptionsTest, EveryRecordRoundTripsByteForByteAtDefaultsAndAfterEdits)
{
    for (bool edited : {false, true}) {
        for (const RecordCase &c : record_cases) {
            // With no file, the load leaves the record at its defaults and forced words.
            std::remove(c.file);
            c.load(); // defaults and forced words
        }
        if (edited)
            edit_every_record();
        for (const RecordCase &c : record_cases) {
            std::vector<uint8_t> before = record_bytes(c);
            // A writer returns 0 on success and 1 on failure.
            ASSERT_EQ(c.save(), 0) << c.file;
            // The file is the record as it stands (this machine is little-endian, as the files).
            std::string file = read_file(c.file);
            ASSERT_EQ(file.size(), c.size) << c.file;
            EXPECT_EQ(std::memcmp(file.data(), before.data(), c.size), 0) << c.file;
            // Zeroing the record before the reload means any word the loader failed to restore
            // shows up in the comparison.
            std::memset(c.record, 0, c.size);
            c.load();
            EXPECT_EQ(record_bytes(c), before) << c.file << (edited ? " edited" : " defaults");
        }
    }
    // Neither the defaults nor the edits may be refused when read back.
    EXPECT_EQ(errors().find("Invalid setting"), std::string::npos) << errors();
}

struct WindowSizeCase {
    size_t size;
    uint32_t darkening;
};

// The window record is 56 bytes. At 55 the file is ignored, so darkening keeps its default 50 and
// frame_colour keeps 0x60a0cf. At 56 and 57 the first 56 bytes are used, so darkening is 70 and
// frame_colour is 0 from the zeroed image.
TEST_F(OptionsTest, WindowFileShorterThanItsRecordIsIgnoredAndALongerOneReadForItsFirstBytes)
{
    const WindowSizeCase cases[] = {{55, 50}, {56, 70}, {57, 70}};
    for (const WindowSizeCase &c : cases) {
        std::vector<uint8_t> b = image(c.size, 1);
        put32(b, 32, 70);
        write_bytes("user/window.sav", b);
        in_load_window_settings();
        EXPECT_EQ(in_window_settings.darkening, c.darkening) << c.size;
        EXPECT_EQ(in_window_settings.frame_colour, c.darkening == 50 ? 0x60a0cfu : 0u) << c.size;
    }
}

TEST_F(OptionsTest, SavedUserSwitchesComeBackAsStartUpForcesThem)
{
    // Loading with no files leaves every record at its defaults before the edits.
    in_load_options();
    for (size_t i = 0; i < 7; ++i)
        in_video_settings.text_size[i] = 256;
    // Each switch is set opposite to what the next in_load_options will produce, so the reload
    // must take the group sizes from these switches.
    in_user_settings.large_text_group1 = 0; // video offset 32
    in_user_settings.large_text_group3 = 1; // 40
    in_user_settings.large_text_group4 = 1; // 44
    in_user_settings.large_text_group5 = 0; // 48
    // Saved opposite to the values start-up forces, 1 and 0, to show the reload ignores what was
    // saved.
    in_user_settings.unlimited_jumps = 0;
    in_user_settings.waves = 1;
    ASSERT_EQ(in_save_video_settings(), 0);
    ASSERT_EQ(in_save_user_settings(), 0);

    in_load_options();
    EXPECT_EQ(in_user_settings.unlimited_jumps, 1u);
    EXPECT_EQ(in_user_settings.waves, 0u);
    EXPECT_EQ(in_video_settings.text_size[0], 512u);
    EXPECT_EQ(in_video_settings.text_size[2], 1024u);
    EXPECT_EQ(in_video_settings.text_size[3], 1024u);
    EXPECT_EQ(in_video_settings.text_size[4], 512u);
    EXPECT_EQ(in_video_settings.text_size[1], 256u); // saved, and no switch overrides it

    // Saving the forced value itself also comes back unchanged.
    in_user_settings.unlimited_jumps = 1;
    ASSERT_EQ(in_save_user_settings(), 0);
    in_load_user_settings();
    EXPECT_EQ(in_user_settings.unlimited_jumps, 1u);
}

TEST_F(OptionsTest, WritersRemakeAMissingUserFolder)
{
    // The folder is still empty, so rmdir succeeds and the writer must make it again.
    ASSERT_EQ(rmdir("user"), 0);
    in_load_window_settings();
    in_window_settings.darkening = 20;
    EXPECT_EQ(in_save_window_settings(), 0);
    struct stat st {};
    ASSERT_EQ(stat("user", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    in_window_settings.darkening = 0;
    in_load_window_settings();
    EXPECT_EQ(in_window_settings.darkening, 20u);
}

TEST_F(OptionsTest, AFailedWriteReturnsOneNamesTheFileAndLeavesTheOldFile)
{
    for (const RecordCase &c : record_cases) {
        ut_start_logs();
        write_text(c.file, "old");
        std::string temp = std::string(c.file) + ".tmp";
        // A folder where the temporary file must go: the open fails even for root.
        ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
        EXPECT_EQ(c.save(), 1) << c.file;
        EXPECT_NE(errors().find(std::string("Unable to open File ") + c.file), std::string::npos)
            << c.file;
        EXPECT_EQ(read_file(c.file), "old");
        // The directory is removed so the next record's case starts without it.
        ASSERT_EQ(rmdir(temp.c_str()), 0);
    }
}

} // namespace
