// The catalogue construction readers: designations, spectral types and luminosity classes, the
// Hipparcos main, designation and name files, and the comma-separated star list.
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "../core/test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

GLT_galaxy_db designated(const char *text, void (*parse)(const char *, GLT_galaxy_db *))
{
    GLT_galaxy_db s = {};
    parse(text, &s);
    return s;
}

// Each case names the parser it runs. The plain cases take abbreviations such as "Alp". The hp
// cases take forms such as "alf" with the superscript written straight after it.
// "99999999999999999999999 Cyg" shows that a number too large to read drops the whole designation,
// constellation included.
TEST(Designations, FullAndAbbreviatedNamesGiveTheirCodes)
{
    // flamsteed, bayer_sup, constellation and greek are the four codes a designation can set. Each
    // one the text does not give must come back as GL_NO_CODE.
    struct Case {
        const char *text;
        void (*parse)(const char *, GLT_galaxy_db *);
        uint16_t flamsteed, bayer_sup, constellation, greek;
    };
    // The record starts zeroed, so every N expected here shows the parser writing GL_NO_CODE
    // itself rather than leaving the field at 0.
    const uint16_t N = GL_NO_CODE;
    const Case cases[] = {
        {"21Alp And", gldb_read_designation, 21, N, 0, 0},
        {"61", gldb_read_designation, 61, N, N, N},
        {"Tri", gldb_read_designation, N, N, 80, N}, // the first genitive it begins
        {"Cnc", gldb_read_designation, N, N, 12, N}, // found among the alternative names
        {"Alp Tau", gldb_read_designation, N, N, 78, 0},
        {"Eps2 Lyr", gldb_read_designation, N, 2, 52, 4},
        {"87 Tau", gldb_read_designation, 87, N, 78, 18}, // Tau taken for the letter, then Tauri
        {"", gldb_read_designation, N, N, N, N},
        {"alf CMa", gldbhp_read_designation, N, N, 14, 0},
        {"alf1Cen", gldbhp_read_designation, N, 1, 19, 0},
        {"21 Cyg", gldbhp_read_designation, 21, N, 31, N},
        {"Cyg", gldbhp_read_designation, N, N, N, N}, // neither letter nor number: nothing
        {"99999999999999999999999 Cyg", gldbhp_read_designation, N, N, N, N},
    };
    for (const Case &c : cases) {
        // Tags each failure with the designation text, since one loop runs every case.
        SCOPED_TRACE(c.text);
        GLT_galaxy_db s = designated(c.text, c.parse);
        EXPECT_EQ(s.flamsteed, c.flamsteed);
        EXPECT_EQ(s.bayer_sup, c.bayer_sup);
        EXPECT_EQ(s.constellation, c.constellation);
        EXPECT_EQ(s.greek, c.greek);
    }
}

TEST(Spectra, TypesSubclassesAndLuminosityClasses)
{
    // U, which is GL_SP_UNKNOWN, stands for a subclass or luminosity class the text leaves out.
    struct Type {
        uint8_t sp_class, sp_sub, lum;
    };
    struct Case {
        const char *text;
        uint8_t count;
        Type types[2];
    };
    const uint8_t U = GL_SP_UNKNOWN;
    // Worked cases. "G8III/IV" gives one type whose luminosity byte 0x43 holds the III in its low
    // nibble and the IV in its high one. "G5IV-V" gives 0x54 the same way. "B2.5Ib" stores the
    // subclass as 0x52, with the half in the high nibble. "A1/A2V" gives two types, and only the
    // second has a class. "K2-3III" keeps the 2 and loses the class. A lowercase 'k' is kept as
    // written, and "Xe" counts no type.
    const Case cases[] = {
        {"K0III", 1, {{'K', 0, 3}}},
        {"G8III/IV", 1, {{'G', 8, 0x43}}},
        {"A1/A2V", 2, {{'A', 1, U}, {'A', 2, 5}}},
        {"M", 1, {{'M', U, U}}},
        {"B2.5Ib", 1, {{'B', 0x52, 1}}},
        {"F5 V", 1, {{'F', 5, 5}}},
        {"K2-3III", 1, {{'K', 2, U}}},
        {"G5IV-V", 1, {{'G', 5, 0x54}}},
        {"k", 1, {{'k', U, U}}},
        {"Xe", 0, {{U, U, U}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        GLT_galaxy_db s = {};
        gldb_read_spectral_type(c.text, &s);
        ASSERT_EQ(s.spectra_count, c.count);
        // With a count of 0 the loop still checks slot 0. So "Xe" also proves the parser wrote
        // unknown codes into the first slot even though it counted nothing.
        for (int i = 0; i < (c.count ? c.count : 1); ++i) {
            EXPECT_EQ(s.spectra[i].sp_class, c.types[i].sp_class);
            EXPECT_EQ(s.spectra[i].sp_sub, c.types[i].sp_sub);
            EXPECT_EQ(s.spectra[i].lum_class, c.types[i].lum);
        }
    }
    // Four types fill the record; a fifth text changes nothing.
    GLT_galaxy_db s = {};
    gldb_read_spectral_type("A0/A1/A2/A3/A4", &s);
    EXPECT_EQ(s.spectra_count, 4);
    // Slot 3 holds A3, so the four slots took the first four texts in order.
    EXPECT_EQ(s.spectra[3].sp_sub, 3);
    // A record that is already full refuses the whole new text. The expected class is still the A
    // from the first call, not B.
    gldb_read_spectral_type("B1V", &s);
    EXPECT_EQ(s.spectra[3].sp_class, 'A');
}

TEST(Spectra, LuminosityClassTakesTheLongestNumeral)
{
    struct Case {
        const char *text;
        uint8_t code;
        int length;
    };
    const Case cases[] = {{"III", 3, 3}, {" II", 2, 3}, {":Ia", 0, 3}, {"IV", 4, 2},
                          {"VI", 6, 2},  {"V", 5, 1},   {"Q", 255, 0}, {"", 255, 0}};
    for (const Case &c : cases) {
        // Both outputs start at values the reader must overwrite, so a case that left them
        // untouched would fail.
        uint8_t code = 0;
        int length = -1;
        gldb_read_lum_class(c.text, &code, &length);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

// Points the global catalogue and Hipparcos index at fresh test-owned vectors for each test.
// TearDown puts the three saved globals back, so later tests see the start-up table again.
class CatalogueReaderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
        saved_db_ = gl_galaxy_db;
        saved_count_ = gl_star_count;
        saved_hip_ = gl_hip_indexes;
        table_.assign(GL_MAX_STARS, GLT_galaxy_db{});
        // -1 in the index means no row for that Hipparcos number.
        hip_.assign(GL_MAX_HIP_ID, -1);
        gl_galaxy_db = table_.data();
        gl_hip_indexes = hip_.data();
    }
    void TearDown() override
    {
        gl_galaxy_db = saved_db_;
        gl_star_count = saved_count_;
        gl_hip_indexes = saved_hip_;
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    static std::string fixture(const char *name) { return std::string(DF_TEST_DATA "/fixtures/") + name; }
    // Linear search over the rows read so far. It returns null when the number is absent. The
    // Sun's row matches 0.
    const GLT_galaxy_db *star(int hip)
    {
        for (uint32_t i = 0; i < gl_star_count; ++i)
            if (table_[i].hip_id == hip)
                return &table_[i];
        return nullptr;
    }
    // The diagnostics log so far; it stays open for the rest of the test.
    std::string diag()
    {
        // Closing flushes the diagnostics file so read_file sees every message. Reopening with "a"
        // keeps later messages after the ones already written.
        ut_close_diag_log();
        std::string text = read_file("diag_fl.txt");
        ut_open_diag_log("a");
        return text;
    }

    std::vector<GLT_galaxy_db> table_;
    std::vector<int32_t> hip_;

private:
    GLT_galaxy_db *saved_db_ = nullptr;
    uint32_t saved_count_ = 0;
    int32_t *saved_hip_ = nullptr;
};

TEST_F(CatalogueReaderTest, HipparcosFilesFillTheTableInFileOrder)
{
    gldbhp_read_galaxy_file(fixture("hip_main_small.dat").c_str(), gl_galaxy_db);
    // 3821, 32349, 100 (negative parallax, kept), 71683, 300; 200 has no parallax; then the Sun.
    ASSERT_EQ(gl_star_count, 6u);
    const int order[6] = {3821, 32349, 100, 71683, 300, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table_[i].hip_id, order[i]);
    // The Sun is appended after the file's rows, with number 0 and name "SOL".
    EXPECT_STREQ(table_[5].name, "SOL");
    const GLT_galaxy_db *eta = star(3821);
    // Right ascension is in hours and declination in degrees. Worked: 0h 49m 6.29s is 0.818414 h,
    // and 57° 48' 54.7" is 57.815194°. The distance is 1000 / parallax, here 1000 / 167.99 =
    // 5.9527.
    EXPECT_NEAR(eta->ra, 0.0 + 49.0 / 60 + 6.29 / 3600, 1e-5);
    EXPECT_NEAR(eta->dc, 57.0 + 48.0 / 60 + 54.7 / 3600, 1e-5);
    EXPECT_NEAR(eta->distance, 1000.0 / 167.99, 1e-4);
    EXPECT_EQ(eta->hd_id, 4614);
    // The DM number packs the zone from bit 16 up and the star number in the low 16 bits. 57 and
    // 150 give 0x00390096.
    EXPECT_EQ(eta->dm_id, (57u << 16) | 150u); // Bonner, north
    EXPECT_EQ(eta->aux_id, -1);
    EXPECT_EQ(eta->greek, GL_NO_CODE);
    // The same Bonner layout with bit 31 set, the bit that the north-zone star above leaves clear.
    // Bits 29 and up pick the other catalogues below.
    EXPECT_EQ(star(32349)->dm_id, 0x80000000u | (16u << 16) | 1591u);
    EXPECT_EQ(star(71683)->dm_id, 0x80000000u | (2u << 29) | (60u << 16) | 5483u); // Cordoba
    EXPECT_EQ(star(300)->dm_id, 0x80000000u | (1u << 29) | (40u << 16) | 1234u);   // Cape
    EXPECT_EQ(star(300)->spectra[0].lum_class, 0x43);
    // A negative parallax is kept rather than refused. It yields a negative distance and no DM
    // number, all bits set.
    EXPECT_LT(star(100)->distance, 0.0f);
    EXPECT_EQ(star(100)->dm_id, 0xFFFFFFFFu);
    // Messages give the row index and then the Hipparcos number. Star 200 is row 3 although it was
    // skipped, so every row read counts. The closing line reports 5 stars from the file, one with
    // negative parallax.
    EXPECT_NE(diag().find("\nNEGATIVE Parallax for 2 100 ( -5.200000 -> -5.20)"), std::string::npos) << diag();
    EXPECT_NE(diag().find("\nNo Parallax for 3 200"), std::string::npos);
    EXPECT_NE(diag().find("\nNO STAR 5 ( NEG PARALLAX = 1)"), std::string::npos);

    // Builds the Hipparcos index from the rows just read. The designation file is then matched by
    // Hipparcos number, and 9999, which has no row, is logged.
    gldb_create_hipparcos_table();
    gldbhp_add_designations(fixture("hip_designations_small.dat").c_str(), gl_galaxy_db);
    EXPECT_EQ(star(3821)->greek, 6);
    EXPECT_EQ(star(3821)->constellation, 18);
    EXPECT_EQ(star(71683)->bayer_sup, 1);
    EXPECT_EQ(star(300)->constellation, GL_NO_CODE);
    EXPECT_NE(diag().find("\nUnable to find Hipparcos Number 9999"), std::string::npos);

    // Names are matched by HD number, as the log messages show. "Sirius " keeps its trailing
    // blank. A second name for the same HD number is logged as a duplicate and not stored.
    gldbhp_add_common_name(fixture("hd_names_small.dat").c_str(), gl_galaxy_db);
    EXPECT_STREQ(star(32349)->name, "Sirius ");
    EXPECT_STREQ(star(3821)->name, "Achird");
    EXPECT_STREQ(star(71683)->name, "Rigil Kentaurus");
    EXPECT_NE(diag().find("\nDuplicate name 48915 Sirius  -> Canicula"), std::string::npos) << diag();
    EXPECT_NE(diag().find("\nUnable to find HD Number 1"), std::string::npos);
}

TEST_F(CatalogueReaderTest, FixedRecordsReadAlikeWithLfOrCrlf)
{
    const std::string record(10, 'a');
    for (const char *end : {"\n", "\r\n"}) {
        {
            std::ofstream out("r.dat", std::ios::binary);
            out << record << end << "bcd" << end << "0123456789XYZ" << end;
        }
        FILE *fp = std::fopen("r.dat", "rb");
        // Ten record characters plus the terminator.
        char line[11];
        ASSERT_EQ(gldbhp_read_fixed_line(fp, line, 10), 0);
        EXPECT_EQ(std::string(line), record);
        ASSERT_EQ(gldbhp_read_fixed_line(fp, line, 10), 0);
        EXPECT_EQ(std::string(line), "bcd       "); // a short record is padded, never shifted
        ASSERT_EQ(gldbhp_read_fixed_line(fp, line, 10), 0);
        // A record longer than asked for is cut at 10. The rest of its line, "XYZ" and the line
        // end, is skipped, so the next call finds end of file and returns 1.
        EXPECT_EQ(std::string(line), "0123456789");
        EXPECT_EQ(gldbhp_read_fixed_line(fp, line, 10), 1);
        std::fclose(fp);
    }
}

TEST_F(CatalogueReaderTest, CommaSeparatedListIsSortedByX)
{
    // The list reader sorts its rows, the Sun included, by ascending x. star() therefore searches
    // rather than indexing by file order.
    gldbpk_read_galaxy_file(fixture("star_list_small.csv").c_str(), gl_galaxy_db);
    // 3821, 32349 and 500 with the Sun; the row without a number, the overlong line and the far
    // star are left out.
    ASSERT_EQ(gl_star_count, 4u);
    for (uint32_t i = 1; i < gl_star_count; ++i)
        EXPECT_LE(table_[i - 1].x, table_[i].x);
    const GLT_galaxy_db *sirius = star(32349);
    ASSERT_NE(sirius, nullptr);
    EXPECT_STREQ(sirius->name, "Sirius");
    EXPECT_STREQ(sirius->gliese, "Gl 244");
    EXPECT_EQ(sirius->greek, 0);
    EXPECT_EQ(sirius->flamsteed, 9);
    // The list supplies no DM number or HD number, so those read as all bits set and -1.
    EXPECT_EQ(sirius->dm_id, 0xFFFFFFFFu);
    EXPECT_EQ(sirius->aux_id, -1);
    const GLT_galaxy_db *cygni = star(500);
    EXPECT_EQ(cygni->flamsteed, 61);
    EXPECT_EQ(cygni->constellation, 31);
    EXPECT_EQ(cygni->aux_id, 7);
    EXPECT_EQ(cygni->abs_mag, 0.0f); // an empty number reads 0
    EXPECT_EQ(cygni->hd_id, -1);
    EXPECT_NE(diag().find("\n GALACTIC FILE \nNumber Lines = 6 3"), std::string::npos) << diag();
}

TEST_F(CatalogueReaderTest, NoteFileHoldsItsTwoLines)
{
    // Writes two fixed lines to the named file. The whole file is compared, so an extra line end
    // fails the test.
    gldbhp_construct_ky_vemro_db("note.txt");
    EXPECT_EQ(read_file("note.txt"),
              "\nNEED TO RE-ADD ra,dc,parallax and app_mag to GLT_galaxy_db"
              "\nTHESE also need to be added as DB is contructed - do search for app_mag");
}

} // namespace
