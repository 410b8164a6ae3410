// The scripted input, the haptic conversions and the joystick axis scaling of the host layer.
#include "host/host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each bad script line is reported with its line number, its text and the reason it was refused.
struct Report {
    int line;
    std::string text, why;
};
// The reports are kept in a global because record_report is a plain function with no context
// argument. SetUp clears them for each test.
std::vector<Report> reports;

void record_report(int line, const char *text, const char *why)
{
    reports.push_back({line, text, why});
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkstemp creates a uniquely named file. Its descriptor is closed at once, and open_script
        // later rewrites the file by path.
        char pattern[] = "/tmp/deepfield_script_XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
        reports.clear();
    }
    void TearDown() override
    {
        // Closing the script ensures the next test starts with no script active.
        host_script_close();
        std::remove(path_.c_str());
    }
    int open_script(const std::string &text)
    {
        FILE *fp = std::fopen(path_.c_str(), "w");
        std::fputs(text.c_str(), fp);
        std::fclose(fp);
        // The function returns host_script_open's result: 0 on success and 1 for a missing file,
        // as the last script test shows.
        return host_script_open(path_.c_str(), record_report);
    }
    static uint8_t key(int code)
    {
        uint8_t keys[256];
        host_script_keys(keys);
        // Key state is read as a 256-entry table, where 0x80 means down.
        return keys[code];
    }
    std::string path_;
};

TEST_F(ScriptTest, KeysStayDownFromTheirFrameUntilTheirUpLine)
{
    // DIK_COMMA is 0x33. The CRLF ending, the blank line, the comment line and the trailing
    // comment are all accepted, and the hex 0x34 and the decimal 52 name the same key.
    ASSERT_EQ(open_script("# a comment\n\n10 key DIK_COMMA down\n11 key DIK_COMMA up\r\n"
                          "20 key 0x34 down  # hex code\n21 key 52 up\n"),
              0);
    EXPECT_TRUE(host_script_active());
    EXPECT_TRUE(reports.empty());
    host_script_set_frame(9);
    EXPECT_EQ(key(0x33), 0);
    host_script_set_frame(10);
    EXPECT_EQ(key(0x33), 0x80);
    host_script_set_frame(11);
    EXPECT_EQ(key(0x33), 0);
    host_script_set_frame(20);
    EXPECT_EQ(key(0x34), 0x80);
    host_script_set_frame(25); // frames skipped by the reader still apply in order
    EXPECT_EQ(key(0x34), 0);
}

TEST_F(ScriptTest, MouseMotionIsPerReadAndButtonsAndWheelHold)
{
    // Motion from two lines in the same frame adds up to 15 and -5. The last value is a button
    // mask: after both lines, buttons 0 and 2 are down.
    ASSERT_EQ(open_script("0 mouse 10 -5 1\n0 mouse 5 0 5\n1 wheel -2\n3 mouse 0 0 0\n"), 0);
    HostDiMouseState m;
    host_script_set_frame(0);
    host_script_take_mouse(&m);
    EXPECT_EQ(m.x, 15);
    EXPECT_EQ(m.y, -5);
    EXPECT_EQ(m.buttons[0], 0x80);
    EXPECT_EQ(m.buttons[1], 0);
    EXPECT_EQ(m.buttons[2], 0x80);
    host_script_set_frame(1);
    // The motion is used up by the previous read, so x is 0 at frame 1, while the buttons stay
    // down until a later mouse line sets them.
    host_script_take_mouse(&m);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.z, -240); // a notch is 120, as a real wheel reports
    EXPECT_EQ(m.buttons[0], 0x80);
    host_script_set_frame(3);
    host_script_take_mouse(&m);
    EXPECT_EQ(m.z, 0);
    EXPECT_EQ(m.buttons[0], 0);
}

TEST_F(ScriptTest, BadLinesAreReportedWithTheirNumberAndSkipped)
{
    // Of the 15 lines, only "14 key DIK_B down" and "16 key DIK_F down" stand. The line at frame 4
    // is refused because it follows frame 14, and the run of 300 nines is refused too.
    ASSERT_EQ(open_script("5 key DIK_NOSUCH down\n"
                          "6 jump 130000\n"
                          "7 key DIK_A sideways\n"
                          "8 mouse 1 2\n"
                          "9 mouse 1 2 8\n"
                          "10 wheel 1001\n"
                          "x key DIK_A down\n"
                          "12 key 256 down\n"
                          "13 key 0x100 down\n"
                          "14 key DIK_B down\n"
                          "4 key DIK_C down\n"
                          "-1 key DIK_D down\n"
                          "15 key DIK_E down extra\n" +
                          std::string(300, '9') + "\n"
                          "16 key DIK_F down\n"),
              0);
    ASSERT_EQ(reports.size(), 13u);
    EXPECT_EQ(reports[0].line, 1);
    EXPECT_EQ(reports[0].text, "5 key DIK_NOSUCH down");
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i].line, static_cast<int>(i < 9 ? i + 1 : i + 2)) << reports[i].why;
    host_script_set_frame(100);
    // 0x30 and 0x21 are the keys of the two good lines; 0x2E is the key of the refused line at
    // frame 4.
    EXPECT_EQ(key(0x30), 0x80); // the good lines around the bad ones still stand
    EXPECT_EQ(key(0x21), 0x80);
    EXPECT_EQ(key(0x2E), 0);
}

// A NUL byte once made its line look unfinished: the next line was swallowed as its rest and every
// later report named the line before its own.
TEST_F(ScriptTest, LineWithANulByteIsReportedOnceAndTheNextLineStands)
{
    const char bytes[] = "# a\0b\n2 key DIK_A down\n3 key DIK_NOSUCH down\n";
    FILE *fp = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    std::fwrite(bytes, 1, sizeof bytes - 1, fp);
    std::fclose(fp);
    ASSERT_EQ(host_script_open(path_.c_str(), record_report), 0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].line, 1);
    EXPECT_EQ(reports[0].text, "# a");
    EXPECT_EQ(reports[0].why, "line holds a NUL byte");
    EXPECT_EQ(reports[1].line, 3);
    EXPECT_EQ(reports[1].text, "3 key DIK_NOSUCH down");
    host_script_set_frame(2);
    EXPECT_EQ(key(0x1E), 0x80);
}

TEST_F(ScriptTest, GameVerbsAreHandedOverAtTheirFrameInScriptOrder)
{
    // Good lines are held until their frame and handed out one per call, in script order. Lines
    // with a wrong count of values, a value out of range or an unknown verb are reported when the
    // script is read.
    ASSERT_EQ(open_script("3 jump 0\n"
                          "3 pointer 640 512\n"
                          "3 pointer 640\n"          // too few values
                          "4 pointer 100001 0\n"     // off any screen
                          "5 jump -1\n"
                          "6 place 1 2 3 4 5 6 7\n"  // too many values
                          "7 ship target 12\n"
                          "8 teleport 1\n"),
              0);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0].line, 3);
    EXPECT_EQ(reports[4].text, "8 teleport 1");
    HostScriptCommand command;
    host_script_set_frame(2);
    // Nothing is handed out before frame 3.
    EXPECT_EQ(host_script_next_command(&command), 0);
    host_script_set_frame(3);
    ASSERT_EQ(host_script_next_command(&command), 1);
    EXPECT_STREQ(command.verb, "jump");
    EXPECT_EQ(command.count, 1);
    EXPECT_STREQ(command.args[0], "0");
    ASSERT_EQ(host_script_next_command(&command), 1);
    EXPECT_STREQ(command.verb, "pointer");
    EXPECT_STREQ(command.args[1], "512");
    EXPECT_EQ(host_script_next_command(&command), 0);
    // Jumping to frame 10 still delivers the frame-7 line, which keeps its own frame number. Its
    // count includes the word "target".
    host_script_set_frame(10);
    ASSERT_EQ(host_script_next_command(&command), 1);
    EXPECT_EQ(command.frame, 7u);
    EXPECT_STREQ(command.verb, "ship");
    EXPECT_EQ(command.count, 2);
    EXPECT_STREQ(command.args[1], "12");
    EXPECT_EQ(host_script_next_command(&command), 0);
}

TEST_F(ScriptTest, ShipOrdersAreCheckedByTheirOwnCountsAndRanges)
{
    // Accepted are station 29, city 1 19, cash up to 2147483647 and a hold quantity of 1000000. A
    // station of 30, city 0, city 30, negative or larger cash, a quantity of 1000001, a hold with
    // a missing value and too many values are all refused.
    ASSERT_EQ(open_script("1 ship dock 29\n"
                          "1 ship dock 30\n"            // no such station
                          "1 ship dock\n"               // no station
                          "1 ship city 1 19\n"
                          "1 ship city 0 0\n"           // record 0 is the system
                          "1 ship city 30 20\n"         // past the cities
                          "1 ship cash 2147483647\n"
                          "1 ship cash -1\n"
                          "1 ship cash 2147483648\n"
                          "1 ship hold 4 6 1000000\n"
                          "1 ship hold 2 6 1\n"         // six heavy cannon rows
                          "1 ship hold 0 17 1000001\n"
                          "1 ship hold 5 0 1\n"
                          "1 ship hold 1 19\n"
                          "1 ship dock 0 1 2 3 4 5 6\n"  // past the verb's seven values
                          "1 ship teleport\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 ship dock 30", "1 ship dock", "1 ship city 0 0", "1 ship city 30 20",
                                                 "1 ship cash -1", "1 ship cash 2147483648", "1 ship hold 2 6 1",
                                                 "1 ship hold 0 17 1000001", "1 ship hold 5 0 1", "1 ship hold 1 19",
                                                 "1 ship dock 0 1 2 3 4 5 6", "1 ship teleport"}));
    HostScriptCommand command;
    host_script_set_frame(1);
    int taken = 0;
    while (host_script_next_command(&command))
        ++taken;
    // The four accepted lines are dock 29, city 1 19, the largest cash and hold 4 6 1000000.
    EXPECT_EQ(taken, 4);
}

TEST_F(ScriptTest, ShipFaceTakesAsteroidOrFragmentOnly)
{
    // "face" takes exactly one value, and only asteroid or fragment.
    ASSERT_EQ(open_script("1 ship face asteroid\n"
                          "1 ship face fragment\n"
                          "1 ship face\n"
                          "1 ship face ship\n"
                          "1 ship face asteroid 1\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 ship face", "1 ship face ship", "1 ship face asteroid 1"}));
}

TEST_F(ScriptTest, AimTakesTreeOrAnimalOnly)
{
    // "aim" takes exactly one value, and only tree or animal.
    ASSERT_EQ(open_script("1 aim tree\n"
                          "1 aim animal\n"
                          "1 aim\n"
                          "1 aim rock\n"
                          "1 aim animal 2\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 aim", "1 aim rock", "1 aim animal 2"}));
}

TEST_F(ScriptTest, DrawTakesOnOrOffOnly)
{
    // "draw" takes exactly one value, on or off. The frame-0 line waits and is handed out at frame
    // 2, ahead of that frame's own line.
    ASSERT_EQ(open_script("0 draw off\n"
                          "0 draw\n"
                          "0 draw 0\n"
                          "0 draw on off\n"
                          "2 draw on\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"0 draw", "0 draw 0", "0 draw on off"}));
    host_script_set_frame(2);
    HostScriptCommand command;
    std::vector<std::string> args;
    while (host_script_next_command(&command))
        args.push_back(std::string(command.verb) + " " + command.args[0]);
    EXPECT_EQ(args, (std::vector<std::string>{"draw off", "draw on"}));
}

TEST_F(ScriptTest, ClockAndCrimeLinesAreCheckedWhenRead)
{
    // The clock accepts 0 to 2^40 as a single value. A crime line needs six counts, each within 0
    // to 4294967295 and each a number.
    ASSERT_EQ(open_script("0 clock 1099511627776\n"
                          "0 clock 1099511627777\n"  // beyond 2^40
                          "0 clock -1\n"
                          "0 clock 5 6\n"
                          "1 ship crime 0 2 0 1 0 4294967295\n"
                          "1 ship crime 0 2 0 1 0\n"  // five counts
                          "1 ship crime 0 2 0 1 0 4294967296\n"
                          "1 ship crime 0 2 x 1 0 0\n"),
              0);
    ASSERT_EQ(reports.size(), 6u);
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i].line, static_cast<int>(i < 3 ? i + 2 : i + 3)) << reports[i].why;
    host_script_set_frame(1);
    HostScriptCommand command;
    ASSERT_EQ(host_script_next_command(&command), 1);
    EXPECT_STREQ(command.verb, "clock");
    ASSERT_EQ(host_script_next_command(&command), 1);
    EXPECT_STREQ(command.verb, "ship");
    // The count takes in the word "crime" and its six numbers, so the last count is args[6].
    EXPECT_EQ(command.count, 7);
    EXPECT_STREQ(command.args[6], "4294967295");
}

TEST_F(ScriptTest, NearPlanetTakesAHeightInUnitsOrRadiiASunAndAPitch)
{
    // A planet line takes an optional height, either in units or as a number followed by r, then
    // an optional sun angle of 0 to 3599 and a pitch of up to 1800. The first four lines are the
    // accepted forms.
    ASSERT_EQ(open_script("1 near planet 1\n"
                          "1 near planet 1 3500\n"
                          "1 near planet 1 0.06r 3599 1800\n"
                          "1 near planet 1 0.3r 0 0\n"
                          "1 near planet 1 r\n"          // radii without a number
                          "1 near planet 1 0.3rr\n"
                          "1 near planet 1 inf\n"
                          "1 near planet 1 100 3600\n"   // past the last tenth of a degree
                          "1 near planet 1 100 0 1801\n" // past straight up
                          "1 near planet 1 100 0 0 7\n"
                          "1 near station 2 100\n"),     // stations take no height
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 near planet 1 r", "1 near planet 1 0.3rr", "1 near planet 1 inf",
                                                 "1 near planet 1 100 3600", "1 near planet 1 100 0 1801",
                                                 "1 near planet 1 100 0 0 7", "1 near station 2 100"}));
    HostScriptCommand command;
    host_script_set_frame(1);
    int taken = 0;
    while (host_script_next_command(&command))
        ++taken;
    EXPECT_EQ(taken, 4);
}

TEST_F(ScriptTest, NearRingTakesADistanceOutAndAHeight)
{
    // A ring line takes a planet other than 0, an optional distance out above 0 and an optional
    // height, which may be negative. The first three lines pass.
    ASSERT_EQ(open_script("1 near ring 6\n"
                          "1 near ring 6 1.12\n"
                          "1 near ring 6 1.12 -50\n"
                          "1 near ring 0\n"        // planet 0 is the sun
                          "1 near ring 6 0\n"      // out at the centre
                          "1 near ring 6 -1\n"
                          "1 near ring 6 1.1 nan\n"
                          "1 near ring 6 1.1 50 0\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 near ring 0", "1 near ring 6 0", "1 near ring 6 -1",
                                                 "1 near ring 6 1.1 nan", "1 near ring 6 1.1 50 0"}));
    HostScriptCommand command;
    host_script_set_frame(1);
    int taken = 0;
    while (host_script_next_command(&command))
        ++taken;
    EXPECT_EQ(taken, 3);
}

TEST_F(ScriptTest, NearCityTakesAPlanetASiteAHeightAndAPitch)
{
    // A city line needs a planet from 1 to 30, a site from 0 to 19 and a height, which may be
    // negative, with an optional pitch of up to 1800.
    ASSERT_EQ(open_script("1 near city 6 1 3000 700\n"
                          "1 near city 30 19 -12.5\n"
                          "1 near city 1 0 0 1800\n"
                          "1 near city 0 0 3000\n"    // planet 0 is the sun
                          "1 near city 31 0 3000\n"
                          "1 near city 1 20 3000\n"   // past the 20 sites
                          "1 near city 1 0\n"         // no height
                          "1 near city 1 0 nan\n"
                          "1 near city 1 0 3000 1801\n"),
              0);
    std::vector<std::string> refused;
    for (const Report &r : reports)
        refused.push_back(r.text);
    EXPECT_EQ(refused, (std::vector<std::string>{"1 near city 0 0 3000", "1 near city 31 0 3000",
                                                 "1 near city 1 20 3000", "1 near city 1 0",
                                                 "1 near city 1 0 nan", "1 near city 1 0 3000 1801"}));
    HostScriptCommand command;
    host_script_set_frame(1);
    int taken = 0;
    while (host_script_next_command(&command))
        ++taken;
    EXPECT_EQ(taken, 3);
}

// A fixed wall clock reads its seconds and UTC fields until it is released.
TEST(WallTimeTest, AFixedClockKeepsItsValueInUtc)
{
    // While the clock is fixed it returns the same seconds and fills the broken-down UTC fields; a
    // null pointer skips the fields.
    host_fix_wall_time(1700000000);
    std::tm t = {};
    EXPECT_EQ(host_wall_time(&t), 1700000000);
    EXPECT_EQ(t.tm_year + 1900, 2023);
    EXPECT_EQ(t.tm_mon + 1, 11);
    EXPECT_EQ(t.tm_mday, 14);
    EXPECT_EQ(t.tm_hour, 22);
    EXPECT_EQ(t.tm_min, 13);
    EXPECT_EQ(t.tm_sec, 20);
    EXPECT_EQ(host_wall_time(nullptr), 1700000000);
    host_release_wall_time();
    // Once released, the real clock is read again, and it is later than the fixed value.
    EXPECT_GT(host_wall_time(nullptr), 1700000000);
}

TEST(DumpTest, LinesCarryTheirFrameAndTagAndANewFileEmptiesTheOld)
{
    char pattern[] = "/tmp/deepfield_dump_XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    for (int run = 0; run < 2; ++run) {
        // The dump file is named by DEEPFIELD_DUMP. Opening it a second time empties the first
        // run's lines, so only the frame-7 lines remain.
        setenv("DEEPFIELD_DUMP", pattern, 1);
        ASSERT_EQ(host_dump_open(), 0);
        EXPECT_TRUE(host_dump_active());
        host_dump_set_frame(run ? 7 : 3);
        host_dump_line("system", "%d %s", 42, "x");
        host_dump_line("mark", nullptr);
        host_dump_close();
    }
    unsetenv("DEEPFIELD_DUMP");
    FILE *fp = std::fopen(pattern, "r");
    ASSERT_NE(fp, nullptr);
    char text[100] = {};
    size_t got = std::fread(text, 1, sizeof text - 1, fp);
    std::fclose(fp);
    std::remove(pattern);
    // Each line is the frame, the tag and then the formatted text. A null format writes the tag
    // alone.
    EXPECT_EQ(std::string(text, got), "7 system 42 x\n7 mark\n");
    // With the variable unset, opening succeeds but leaves dumping off. An unwritable path returns
    // 1.
    EXPECT_EQ(host_dump_open(), 0); // no file asked for
    EXPECT_FALSE(host_dump_active());
    host_dump_line("system", "%d", 1); // goes nowhere
    setenv("DEEPFIELD_DUMP", "/nonexistent/deepfield/dump.txt", 1);
    EXPECT_EQ(host_dump_open(), 1);
    unsetenv("DEEPFIELD_DUMP");
}

TEST_F(ScriptTest, MissingFileIsRefused)
{
    EXPECT_EQ(host_script_open("/nonexistent/deepfield/script.txt", record_report), 1);
    EXPECT_FALSE(host_script_active());
}

TEST(HapticTest, DirectInputUnitsMapToTheHapticRanges)
{
    // Saturation maps 0 to 10000 onto 0 to 65535 and stops at 65535 above that: 5000 gives 32767
    // from 32767.5.
    EXPECT_EQ(host_ff_saturation(5000), 32767);
    EXPECT_EQ(host_ff_saturation(10000), 65535);
    EXPECT_EQ(host_ff_saturation(20000), 65535);
    EXPECT_EQ(host_ff_level(10000), 32767);
    EXPECT_EQ(host_ff_level(-10000), -32767);
    // Levels map ±10000 onto ±32767: 300 gives 983, the nearest whole number to 982.99.
    EXPECT_EQ(host_ff_level(300), 983);
    EXPECT_EQ(host_ff_ms(HDI_INFINITE), HOST_FF_INFINITY);
    // Durations are converted from microseconds to milliseconds, and the infinite value maps to
    // the host's own infinity.
    EXPECT_EQ(host_ff_ms(150000), 150u);
}

TEST(JoystickAxisTest, DeadZoneGivesZeroAndTheRestIsRescaled)
{
    struct Case {
        int32_t raw;
        uint32_t dead_zone;
        int32_t expected;
    };
    // Raw values from -32768 to 32767 span -1024 to 1024, and the dead zone is in ten-thousandths
    // of the half-range. With 1000, raw values within about ±3276 give 0, and 18022 lands halfway
    // through the remainder at 512; with 10000, even full deflection gives 0.
    const Case cases[] = {
        {0, 0, 0},           {32767, 0, 1024},   {-32768, 0, -1024}, {16384, 0, 512},
        {3276, 1000, 0},     {-3276, 1000, 0},   {32767, 1000, 1024}, {-32767, 1000, -1024},
        {18022, 1000, 512},  {32767, 10000, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(host_joy_axis(c.raw, -1024, 1024, c.dead_zone), c.expected)
            << c.raw << " " << c.dead_zone;
}

TEST(KeyNameTest, NamesFromTheTableAndNothingElse)
{
    // Names are matched exactly, including case, and unknown names give -1.
    EXPECT_EQ(host_dik_code("DIK_F1"), 0x3B);
    EXPECT_EQ(host_dik_code("DIK_COMMA"), 0x33);
    EXPECT_EQ(host_dik_code("DIK_OEM_102"), 0x56);
    EXPECT_EQ(host_dik_code("DIK_NOSUCH"), -1);
    EXPECT_EQ(host_dik_code("dik_f1"), -1);
}

} // namespace
