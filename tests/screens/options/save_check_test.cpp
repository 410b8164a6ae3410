// The saved-game validation: the sound fixture passes, and one damage of each family is refused
// with its first bad field; the save-name form and the list order of the LOAD GAME window.
#include "save_fixture.h"

#include "screens/options/save_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Planet-count callbacks: the fixture's record agrees with 3, and 4 must be refused.
uint32_t fixture_planets(uint32_t, uint32_t) { return 3; }
uint32_t other_planets(uint32_t, uint32_t) { return 4; }

SVT_limits limits(uint32_t (*planets)(uint32_t, uint32_t) = fixture_planets)
{
    return SVT_limits{10, 20, planets};
}

// Wraps the checker with the vector's data and size, at full scope with the fixture's limits
// unless a test gives others; the fault is filled on refusal.
int check(const std::vector<uint8_t> &v, SVT_fault *fault, SVE_scope scope = SV_SCOPE_FULL,
          const SVT_limits &lim = limits())
{
    return sv_check_image(v.data(), v.size(), lim, scope, fault);
}

constexpr uint32_t SHIP = SV_SHIPS;

TEST(SaveCheck, TheFixtureIsSoundInEveryScope)
{
    auto v = sv_fixture_image();
    SVT_fault f = {};
    EXPECT_EQ(check(v, &f), SV_SOUND) << f.section << " " << f.offset;
    EXPECT_EQ(check(v, &f, SV_SCOPE_JUMP), SV_SOUND);
    EXPECT_EQ(check(v, &f, SV_SCOPE_PREVIEW), SV_SOUND);
}

// One byte short or long is refused as a bad size, even though its version is valid; with the size
// right, version 3 is refused as a bad version.
TEST(SaveCheck, SizeAndVersionComeFirst)
{
    auto v = sv_fixture_image();
    SVT_fault f = {};
    auto shorter = v;
    shorter.pop_back();
    EXPECT_EQ(check(shorter, &f), SV_BAD_SIZE);
    auto longer = v;
    longer.push_back(0);
    EXPECT_EQ(check(longer, &f), SV_BAD_SIZE);
    sv_put32(v.data(), 3);
    EXPECT_EQ(check(v, &f), SV_BAD_VERSION);
}

// One damage per check family: the image is refused, naming the field's offset.
struct Damage {
    const char *name;
    std::function<void(uint8_t *)> apply;
    const char *section;
    uint32_t offset;
};

// A magazine that passes, for the first ship: word 20 in weapon slot 0, one magazine of capacity
// 5, and ten entries of 0xFFFFFFFF. The capacity-11 case changes only the capacity.
void set_magazine(uint8_t *img)
{
    uint8_t *s = img + SHIP;
    sv_put16(s + SVR_WEAPONS, 20); // slot 0 a heavy mount of class 0
    sv_put32(s + SVR_MAGS, 1);
    sv_put32(s + SVR_MAG0, 5);
    for (int k = 0; k < 10; ++k)
        sv_put32(s + SVR_MAG0 + 16 + 4 * k, 0xFFFFFFFFu);
}

// One missile whose record has a float of 1.0 at 16 and 255 at byte 97; the row-20 case adds word
// 108.
void set_missile(uint8_t *img)
{
    sv_put32(img + SV_STATUS + SVS_MISSILES, 1);
    sv_putf(img + SV_MISSILES + 16, 1.0f);
    img[SV_MISSILES + 97] = 255;
}

TEST(SaveCheck, EachFamilyOfDamageIsRefusedAtItsField)
{
    const Damage cases[] = {
        {"directory word", [](uint8_t *i) { sv_put32(i + SV_DIRECTORY + 8, SV_DESIGNS + 4); }, "directory",
         SV_DIRECTORY + 8},
        {"star", [](uint8_t *i) { sv_put32(i + 36, 10); }, "header", 36},
        {"port 36", [](uint8_t *i) { sv_put32(i + SHIP + SVR_PORT, 36); }, "ships", SHIP + SVR_PORT},
        {"purpose 21", [](uint8_t *i) { sv_put32(i + SHIP + SVR_PURPOSE, 21); }, "ships", SHIP + SVR_PURPOSE},
        {"skin 250", [](uint8_t *i) { sv_put32(i + SHIP + SVR_SKIN, 250); }, "ships", SHIP + SVR_SKIN},
        {"unterminated skin path", [](uint8_t *i) { std::memset(i + SV_STATUS + SVS_SKIN, 'A', 200); }, "status",
         SV_STATUS + SVS_SKIN},
        {"magazine capacity 11",
         [](uint8_t *i) {
             set_magazine(i);
             sv_put32(i + SHIP + SVR_MAG0, 11);
         },
         "ships", SHIP + SVR_MAG0},
        {"missile row 20",
         [](uint8_t *i) {
             set_missile(i);
             sv_put32(i + SV_MISSILES + 108, 20);
         },
         "missiles", SV_MISSILES + 108},
        {"angle 3600", [](uint8_t *i) { sv_put32(i + SHIP + 2592, 3600); }, "ships", SHIP + 2592},
        {"NaN position",
         [](uint8_t *i) { sv_putf(i + SHIP + SVR_POLY, std::numeric_limits<float>::quiet_NaN()); }, "ships",
         SHIP + SVR_POLY},
        {"unterminated design name", [](uint8_t *i) { std::memset(i + SV_DESIGNS + 57, 'A', 31); }, "designs",
         SV_DESIGNS + 57},
        {"design name ../x", [](uint8_t *i) { std::memcpy(i + SV_DESIGNS + 57, "../x\0\0\0\0\0\0\0\0", 12); },
         "designs", SV_DESIGNS + 57},
        {"contract kind 7",
         [](uint8_t *i) {
             sv_put32(i + SV_STATUS + SVS_ACC_COUNT, 1);
             sv_put32(i + SV_STATUS + SVS_ACC_NEXT, 1);
             sv_put32(i + SV_ACCEPTED, 7);
         },
         "accepted", SV_ACCEPTED},
        {"squadron index 500",
         [](uint8_t *i) {
             sv_put32(i + SV_STATUS + SVS_SQUAD_COUNT, 1);
             sv_put32(i + SV_SQUADRON, 500);
         },
         "squadron", SV_SQUADRON},
        {"window set 5",
         [](uint8_t *i) {
             sv_put32(i + SV_STATUS + SVS_WIN_COUNT, 1);
             sv_put32(i + SV_WINDOWS, 5);
         },
         "windows", SV_WINDOWS},
        {"record past its count", [](uint8_t *i) { i[SV_SHIPS + SV_SHIP_SIZE + 100] = 1; }, "ships",
         SV_SHIPS + SV_SHIP_SIZE + 100},
        {"design index past its category's count",
         [](uint8_t *i) {
             // A second ship copied from the first, with its first two words set to 7 and 4; the
             // fault lands on its design field.
             sv_put32(i + SV_STATUS + SVS_SHIPS, 2);
             std::memcpy(i + SHIP + SV_SHIP_SIZE, i + SHIP, SV_SHIP_SIZE);
             sv_put32(i + SHIP + SV_SHIP_SIZE, 7);
             sv_put32(i + SHIP + SV_SHIP_SIZE + 4, 4);
         },
         "ships", SHIP + SV_SHIP_SIZE + SVR_DESIGN}, // type 4, whose category holds no design
        {"docked screen in flight", [](uint8_t *i) { sv_put32(i + SV_STATUS + SVS_SCREEN, 8); }, "status",
         SV_STATUS + SVS_SCREEN},
    };
    // A fresh image for each case, so one case's damage never carries into the next.
    for (const Damage &d : cases) {
        auto v = sv_fixture_image();
        d.apply(v.data());
        SVT_fault f = {};
        EXPECT_EQ(check(v, &f), SV_DAMAGED) << d.name;
        EXPECT_STREQ(f.section, d.section) << d.name;
        EXPECT_EQ(f.offset, d.offset) << d.name;
    }
}

// Both helpers together still pass. The fault then carries the field's raw value, 36, and record 0
// for the first ship.
TEST(SaveCheck, TheValueIsTheFieldsRawBitsAndSoundMagazinesAndMissilesPass)
{
    auto v = sv_fixture_image();
    set_magazine(v.data());
    set_missile(v.data());
    SVT_fault f = {};
    EXPECT_EQ(check(v, &f), SV_SOUND) << f.section << " " << f.offset;
    sv_put32(v.data() + SHIP + SVR_PORT, 36);
    ASSERT_EQ(check(v, &f), SV_DAMAGED);
    EXPECT_EQ(f.value, 36u);
    EXPECT_EQ(f.record, 0);
}

TEST(SaveCheck, APlanetCountOtherThanTheRebuildsIsRefused)
{
    auto v = sv_fixture_image();
    SVT_fault f = {};
    // A planet count the callback disagrees with is refused at the status planet field.
    EXPECT_EQ(check(v, &f, SV_SCOPE_FULL, limits(other_planets)), SV_DAMAGED);
    EXPECT_EQ(f.offset, SV_STATUS + SVS_PLANETS);
}

TEST(SaveCheck, TheJumpLoadChecksOnlyWhatItReads)
{
    auto v = sv_fixture_image();
    // Damage to the window records passes at jump scope; damage to a ship's purpose does not.
    sv_put32(v.data() + SV_STATUS + SVS_WIN_COUNT, 1);
    sv_put32(v.data() + SV_WINDOWS, 5);
    SVT_fault f = {};
    EXPECT_EQ(check(v, &f, SV_SCOPE_JUMP), SV_SOUND);
    sv_put32(v.data() + SHIP + SVR_PURPOSE, 21);
    EXPECT_EQ(check(v, &f, SV_SCOPE_JUMP), SV_DAMAGED);
}

TEST(SaveCheck, ThePreviewNeedsASmallTwentyFourBitThumbnail)
{
    // Thumbnail width and height sit at 20 and 24: too wide, zero height, zero width and too tall
    // are each refused. A 16 at 30 fails the 24-bit rule.
    const std::pair<uint32_t, uint32_t> sizes[] = {{4096, 4}, {256, 0}, {0, 4}, {256, 400}};
    for (auto [w, h] : sizes) {
        auto v = sv_fixture_image();
        sv_put32(v.data() + SV_THUMB + 20, w);
        sv_put32(v.data() + SV_THUMB + 24, h);
        SVT_fault f = {};
        EXPECT_EQ(check(v, &f, SV_SCOPE_PREVIEW), SV_DAMAGED) << w << "x" << h;
    }
    auto v = sv_fixture_image();
    sv_put16(v.data() + SV_THUMB + 30, 16);
    SVT_fault f = {};
    EXPECT_EQ(check(v, &f, SV_SCOPE_PREVIEW), SV_DAMAGED);
}

TEST(SaveNames, BothFormsPutTheTimeAndDateAtFixedPlaces)
{
    char name[128];
    // Form 0 writes "game_"; form 1 writes "CRASH" with no underscore. Each field is padded to two
    // digits and the year is cut to its last two: 2023 gives 23, 2006 gives 06.
    sv_save_name(name, sizeof name, 0, 22, 13, 20, 14, 11, 2023);
    EXPECT_STREQ(name, "user/saves/game_22_13_20T14_11_23.sav");
    sv_save_name(name, sizeof name, 1, 1, 2, 3, 4, 5, 2006);
    EXPECT_STREQ(name, "user/saves/CRASH01_02_03T04_05_06.sav");
}

TEST(SaveList, DisplayTextReplacesThePatternOnly)
{
    char text[30];
    // Only the pattern is changed: time underscores become colons, T a space, date underscores
    // slashes. The text is padded with spaces to 29 characters, or cut to 29.
    opld_display_text("game_12_30_05T25_12_06.sav", text);
    EXPECT_STREQ(text, "game_12:30:05 25/12/06.sav   ");
    opld_display_text("mine.sav", text);
    EXPECT_STREQ(text, "mine.sav                     ");
    opld_display_text("a_very_long_file_name_that_is_cut.sav", text);
    EXPECT_EQ(std::strlen(text), 29u);
}

TEST(SaveList, UndatedFirstThenNewestDateThenNewestTime)
{
    // Undated first, then newer dates (01/01/07 before 31/12/06), then later times on one date.
    const char *names[] = {"game_10_00_00T31_12_06.sav", "game_09_00_00T01_01_07.sav", "mine.sav",
                           "game_11_00_00T01_01_07.sav", "CRASH11_00_00T01_01_07.sav"};
    char texts[5][30];
    for (int i = 0; i < 5; ++i)
        opld_display_text(names[i], texts[i]);
    // Expected order by index.
    const int want[5] = {2, 4, 3, 1, 0};
    // For every pair, including a with itself, the compare must return true exactly when a comes
    // before b in want.
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            int pa = 0, pb = 0;
            for (int k = 0; k < 5; ++k) {
                if (want[k] == a)
                    pa = k;
                if (want[k] == b)
                    pb = k;
            }
            EXPECT_EQ(opld_compare_save_names(texts[a], a, texts[b], b), pa < pb) << names[a] << " / " << names[b];
        }
}

} // namespace
