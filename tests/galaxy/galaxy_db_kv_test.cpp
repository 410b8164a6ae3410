// The catalogue reader: which rows it accepts, what it makes of their columns, and damaged files.
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "../core/test_support.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sirius as the converter writes it; the cases change single columns of it.
const std::string sirius =
    " 32349     bf13             9 ffff    e    0 41  1  5 06 45 08.92 -16 42 58.0  379.21  -1.45 Sirius";

// Overwrites text at a zero-based column and pads with blanks when the line is shorter. A case can
// therefore replace exactly one fixed-width field. Example: with(sirius, 86, "  0.00") replaces
// the six-character magnitude.
std::string with(std::string line, size_t column, const std::string &text)
{
    if (line.size() < column + text.size())
        line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
    return line;
}

// Unlike the hp fixture, this one passes table_ straight to the reader instead of redirecting
// gl_galaxy_db. Only gl_star_count, which the reader sets, needs restoring.
class ReaderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
        table_.assign(GL_MAX_STARS, GLT_galaxy_db{});
        saved_count_ = gl_star_count;
    }
    void TearDown() override
    {
        gl_star_count = saved_count_; // the start-up's table stays as it was
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    // Reads a catalogue of a header and these bytes; returns the rows accepted (the Sun not counted).
    int read(const std::string &body)
    {
        // Binary mode keeps "\r\n" and a missing last line end exactly as each test wrote them.
        std::FILE *fp = std::fopen("gal_db.txt", "wb");
        std::string text = "header line\n" + body;
        std::fwrite(text.data(), 1, text.size(), fp);
        std::fclose(fp);
        gldbkv_read_galaxy_file("gal_db.txt", table_.data());
        // gl_star_count includes the Sun's row, hence the minus one.
        return static_cast<int>(gl_star_count) - 1;
    }
    // The diagnostics log so far; it stays open for the rest of the test.
    std::string diag()
    {
        ut_close_diag_log();
        std::string text = read_file("diag_fl.txt");
        ut_open_diag_log("a");
        return text;
    }
    const GLT_galaxy_db *find(int hip)
    {
        for (uint32_t i = 0; i < gl_star_count; ++i)
            if (table_[i].hip_id == hip)
                return &table_[i];
        return nullptr;
    }
    std::vector<GLT_galaxy_db> table_;
    uint32_t saved_count_ = 0;
};

TEST_F(ReaderTest, HeaderOnlyGivesTheSunAlone)
{
    // A file holding only its header still gives one row, the Sun, so the first line is never read
    // as a star.
    EXPECT_EQ(read(""), 0);
    const GLT_galaxy_db &sun = table_[0];
    EXPECT_EQ(sun.hip_id, 0);
    EXPECT_STREQ(sun.name, "SOL");
    EXPECT_EQ(sun.hd_id, -1);
    EXPECT_EQ(sun.dm_id, 0xFFFFFFFFu);
    EXPECT_EQ(sun.constellation, GL_NO_CODE);
    EXPECT_FLOAT_EQ(sun.app_mag, -25.0f);
    EXPECT_FLOAT_EQ(sun.abs_mag, 4.8f);
    EXPECT_EQ(sun.spectra[0].sp_class, 'G');
    EXPECT_EQ(sun.spectra[0].sp_sub, 2);
    EXPECT_EQ(sun.spectra[0].lum_class, 5);
    EXPECT_FLOAT_EQ(sun.radius, 1.0f);
    EXPECT_FLOAT_EQ(sun.luminosity, 1.0f);
    // The closing count is of stars from the file, 0 here.
    EXPECT_NE(diag().find("\nNO STAR 0"), std::string::npos);
}

TEST_F(ReaderTest, AcceptsOnlySoundRows)
{
    struct Case {
        const char *what;
        std::string line;
        bool accepted;
    };
    // Boundaries as worked numbers. A parallax of 0.00999 gives 1000 / 0.00999 ≈ 100100 pc and is
    // refused. At 0h and declination 0, a parallax of 0.90 puts the star at x ≈ 1111 pc, beyond
    // 999, so it is refused. At 12h, a parallax of 1.01 gives x ≈ -990 pc, which is kept. A line
    // of 499 characters is read and one of 500 is not.
    const Case cases[] = {
        {"the converter's row", sirius, true},
        {"Hipparcos number 0", with(sirius, 0, "     0"), false},
        {"no Hipparcos number", with(sirius, 0, "      "), false},
        {"Hipparcos number beyond the index table", with(sirius, 0, "130000"), false},
        {"unknown spectral class", with(sirius, 45, "ff"), false},
        {"magnitude 0", with(sirius, 86, "  0.00"), false},
        {"no magnitude", with(sirius, 86, "      "), false},
        {"parallax 0.00999 mas, 100000 pc or more", with(sirius, 78, "0.00999"), false},
        {"parallax 0", with(sirius, 78, "   0.00"), false},
        {"no parallax", with(sirius, 78, "       "), false},
        {"parallax not a number", with(sirius, 78, "    nan"), false},
        {"parallax infinite", with(sirius, 78, "    inf"), false},
        {"x beyond 999 pc", with(with(sirius, 54, "00 00 00.00"), 66, "+00 00 00.0").replace(78, 7, "   0.90"),
         false},
        {"x just inside -999 pc", with(with(sirius, 54, "12 00 00.00"), 66, "+00 00 00.0").replace(78, 7, "   1.01"),
         true},
        {"negative parallax", with(sirius, 78, "-379.21"), true},
        {"no name, line ends after the magnitude", sirius.substr(0, 92), true},
        {"line of 499 characters", sirius + std::string(499 - sirius.size(), 'x'), true},
        {"line of 500 characters", sirius + std::string(500 - sirius.size(), 'x'), false},
    };
    for (const Case &c : cases) {
        // Each case rewrites the file and reads it from the start, so the result counts only that
        // one row.
        EXPECT_EQ(read(c.line + "\n"), c.accepted ? 1 : 0) << c.what;
    }
}

TEST_F(ReaderTest, ReadsTheColumns)
{
    ASSERT_EQ(read(sirius + "\n"), 1);
    const GLT_galaxy_db *s = find(32349);
    ASSERT_NE(s, nullptr);
    // Catalogue numbers are written in hex: bf13 is 48915.
    EXPECT_EQ(s->hd_id, 0xbf13);
    // The ffff column marks no DM number, and the same value in the superscript column gives
    // GL_NO_CODE.
    EXPECT_EQ(s->dm_id, 0xFFFFFFFFu);
    EXPECT_EQ(s->flamsteed, 9);
    EXPECT_EQ(s->bayer_sup, GL_NO_CODE);
    // The constellation column "e" is hex for 14, and the spectral column 41 is the character code
    // of 'A'.
    EXPECT_EQ(s->constellation, 14);
    EXPECT_EQ(s->greek, 0);
    EXPECT_EQ(s->spectra_count, 1);
    EXPECT_EQ(s->spectra[0].sp_class, 'A');
    EXPECT_STREQ(s->name, "Sirius");
    // Worked: 6h 45m 8.92s is 6.752478 h. The distance is 1000 / 379.21 = 2.637 pc, so the
    // absolute magnitude is -1.45 - 5·log10(0.2637) ≈ 1.44.
    EXPECT_NEAR(s->ra, 6.0 + (45 * 60 + 8.92) / 3600.0, 1e-5);
    EXPECT_NEAR(s->dc, -(16.0 + (42 * 60 + 58.0) / 3600.0), 1e-5);
    EXPECT_NEAR(s->distance, 1000.0 / 379.21, 1e-4);
    EXPECT_NEAR(s->abs_mag, -1.45 - 5.0 * std::log10(s->distance / 10.0), 1e-4);
    // x, y and z place the star on a sphere whose radius is its distance.
    EXPECT_NEAR(std::sqrt(s->x * s->x + s->y * s->y + s->z * s->z), s->distance, 1e-4);
    EXPECT_LT(s->x, 0.0f); // 6h 45m lies just past the +y axis
    EXPECT_GT(s->y, 0.0f);
    EXPECT_LT(s->z, 0.0f);
}

TEST_F(ReaderTest, DeclinationSignAppliesToTheWholeValue)
{
    struct Case {
        const char *column;
        float degrees;
    };
    // A per-field sign would lose "-00 30", since -0 equals 0. Reading the sign off the column and
    // applying it to the sum gives -0.5. A blank or '+' gives a positive value.
    const Case cases[] = {{"-00 30 00.0", -0.5f}, {"+00 30 00.0", 0.5f}, {" 00 30 00.0", 0.5f},
                          {"-16 30 00.0", -16.5f}};
    for (const Case &c : cases) {
        ASSERT_EQ(read(with(sirius, 66, c.column) + "\n"), 1) << c.column;
        EXPECT_FLOAT_EQ(find(32349)->dc, c.degrees) << c.column;
    }
}

TEST_F(ReaderTest, CodesBeyondTheNameTablesAndUnreadableNumbersAreNone)
{
    // The code columns are hex. Constellation 0x59 is 89 and greek 0x18 is 24, each one past the
    // end of its name table, so both become GL_NO_CODE.
    ASSERT_EQ(read(with(with(sirius, 25, "   9 ffff   59   18"), 45, "41 zz 1ff") + "\n"), 1);
    const GLT_galaxy_db *s = find(32349);
    EXPECT_EQ(s->flamsteed, 9);
    EXPECT_EQ(s->constellation, GL_NO_CODE); // 89 genitives
    EXPECT_EQ(s->greek, GL_NO_CODE);         // 24 letters
    EXPECT_EQ(s->spectra[0].sp_class, 'A');
    // "zz" is no number and 0x1ff does not fit: both unknown, then derived from the magnitude.
    EXPECT_EQ(s->spectra[0].sp_sub, 0xF5);
    EXPECT_EQ(s->spectra[0].lum_class & 0xF0, 0xF0);
}

TEST_F(ReaderTest, RefusedRowsLeaveTheirSlotAndRowNumbersCountEveryRow)
{
    // The refused row has a blank parallax. The accepted row after it takes slot id 0, while the
    // log still numbers the refused row 0.
    std::string refused = with(sirius, 78, "       ");
    std::string second = with(sirius, 0, " 32350");
    ASSERT_EQ(read(refused + "\n" + second + "\n"), 1);
    EXPECT_EQ(find(32350)->id, 0u);
    EXPECT_NE(diag().find("\nNo Parallax for 0 32349"), std::string::npos);
}

TEST_F(ReaderTest, CrlfLinesAndALastLineWithoutLfAreRead)
{
    std::string second = with(sirius, 0, " 32350");
    // The first line ends in CRLF and the second has no line end at all. Both names still read as
    // "Sirius" with no stray CR.
    EXPECT_EQ(read(sirius + "\r\n" + second), 2);
    EXPECT_STREQ(find(32349)->name, "Sirius");
    EXPECT_STREQ(find(32350)->name, "Sirius");
}

TEST_F(ReaderTest, LongLineIsLoggedAndSkipped)
{
    std::string second = with(sirius, 0, " 32350");
    // A row of 500 characters or more is logged to error_fl.txt and skipped whole. The row after
    // it is still read.
    EXPECT_EQ(read(sirius + std::string(600, 'x') + "\n" + second + "\n"), 1);
    EXPECT_NE(find(32350), nullptr);
    EXPECT_NE(read_file("error_fl.txt").find("500 characters or more"), std::string::npos);
}

TEST_F(ReaderTest, UnknownSubclassAndClassAreDerivedAndMarked)
{
    // A G star with absolute magnitude above 2.5 (Sirius's distance, magnitude 3).
    std::string line = with(with(sirius, 45, "47 ff ff"), 86, "  3.00");
    ASSERT_EQ(read(line + "\n"), 1);
    const GLT_galaxy_db *s = find(32349);
    // The low nibble 5 is the value derived from the absolute magnitude. The high nibble F marks
    // it as derived, which the spectral text drops when it prints "G5V".
    EXPECT_EQ(s->spectra[0].sp_sub, 0xF5);
    EXPECT_EQ(s->spectra[0].lum_class, 0xF5);
    char text[16];
    gldb_det_spectral_text(s, text, sizeof text);
    EXPECT_STREQ(text, "G5V");
}

TEST_F(ReaderTest, TableIsSortedByXWithTheSunAmongThem)
{
    // Right ascension 0h lies on +x and 12h on -x. The Sun at x = 0 is therefore sorted between
    // the two stars.
    std::string east = with(with(sirius, 0, "     5"), 54, "00 00 00.00");
    std::string west = with(with(sirius, 0, "     6"), 54, "12 00 00.00");
    ASSERT_EQ(read(east + "\n" + west + "\n"), 2);
    EXPECT_EQ(table_[0].hip_id, 6);
    EXPECT_EQ(table_[1].hip_id, 0);
    EXPECT_EQ(table_[2].hip_id, 5);
}

TEST_F(ReaderTest, MissingCatalogueIsFatal)
{
    // EXPECT_EXIT runs the read in a child process. The error log it wrote is still there to read
    // afterwards.
    EXPECT_EXIT(gldbkv_read_galaxy_file("galaxy/gal_db.txt", table_.data()),
                ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(read_file("error_fl.txt").find("Unable to open File galaxy/gal_db.txt"), std::string::npos);
}

TEST_F(ReaderTest, RowWithoutCoordinatesIsFatal)
{
    // The first read fails at entry 0. In the second, the first row reads, so the blank
    // declination is reported for entry 1.
    EXPECT_EXIT(read(with(sirius, 54, "           ") + "\n"), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(read_file("error_fl.txt").find("No Right Ascension for entry 0"), std::string::npos);
    EXPECT_EXIT(read(sirius + "\n" + with(sirius, 66, "           ") + "\n"),
                ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(read_file("error_fl.txt").find("No Declination for entry 1"), std::string::npos);
}

TEST(LineReader, TrimsKeepTheFirstCharacterAndHonourTheLimit)
{
    struct Case {
        const char *in;
        int limit;
        const char *leading;
        const char *both;
    };
    // A limit of 0 trims the whole text. Limit 4 cuts "  abcdef" to four characters before
    // trimming, leaving "ab". An all-blank text trims to empty.
    const Case cases[] = {{"  ab  ", 0, "ab  ", "ab"},
                          {"      ", 0, "", ""},
                          {"  abcdef", 4, "ab", "ab"},
                          {"a", 0, "a", "a"}};
    for (const Case &c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        gldb_trim_leading_blanks(text, c.limit);
        EXPECT_STREQ(text, c.leading) << c.in;
        gldb_trim_trailing_blanks(text, c.limit);
        EXPECT_STREQ(text, c.both) << c.in;
    }
    char blank_first[] = " ";
    // The first character is never removed by the trailing trim, so a lone blank survives.
    gldb_trim_trailing_blanks(blank_first, 0);
    EXPECT_STREQ(blank_first, " ");
}

} // namespace
