// The converter's decoding of the package formats and its row format, on tiny hand-made inputs.
#include "stars_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Appends v as four bytes, lowest byte first, which is the byte order this helper feeds to the
// star file reader.
void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A level-0 star file: the header, 20 zone counts and 28-byte records.
std::vector<uint8_t> make_cat(const std::vector<std::pair<int, std::vector<uint32_t>>> &zone_stars)
{
    std::vector<uint8_t> out;
    // Eight header words, the magic first. The values -2000, 12800 and 256 set the magnitude scale
    // traced in the assertion below, and bad_magic flips a bit of the first byte.
    for (uint32_t v : {0x835F040Au, 0u, 0u, 8u, 0u, static_cast<uint32_t>(-2000), 12800u, 256u})
        put32(out, v);
    std::vector<uint32_t> counts(20, 0);
    for (const auto &[zone, stars] : zone_stars)
        counts[zone] = static_cast<uint32_t>(stars.size() / 2);
    for (uint32_t c : counts)
        put32(out, c);
    // Records follow all 20 counts in zone order, so each star lands in the zone whose count
    // claimed it.
    for (int zone = 0; zone < 20; ++zone)
        for (const auto &[z, stars] : zone_stars)
            if (z == zone)
                for (size_t i = 0; i < stars.size(); i += 2) {
                    put32(out, stars[i]); // HIP
                    put32(out, 0);        // x0
                    put32(out, 0);        // x1
                    out.push_back(0);     // bV
                    // The magnitude step; only its low byte is written.
                    out.push_back(static_cast<uint8_t>(stars[i + 1]));
                    out.push_back(7); // spInt
                    out.push_back(0);
                    put32(out, 0);    // proper motion
                    put32(out, 0);
                    // Each record ends here at 28 bytes: three 4-byte words, four single bytes,
                    // then three more words.
                    put32(out, 12345); // parallax, 0.01 mas
                }
    return out;
}

TEST(StarFile, KeepsTheBrightestRecordOfEachNumberAndDecodesTheZone)
{
    // HIP 5 twice (mag steps 100 and 50), HIP 0 and a number beyond the catalogue.
    auto bytes = make_cat({{0, {5, 100, 0, 10}}, {7, {5, 50, 200000, 10}}});
    std::map<int, StarsRecord> records;
    ASSERT_EQ(stars_read_cat(bytes, records), "");
    // Only HIP 5 survives. HIP 0 and 200000, which is past STARS_MAX_HIP, are dropped. Of HIP 5's
    // steps, 100 gives magnitude 3.0 and 50 gives 0.5, and the brighter 0.5 is kept.
    ASSERT_EQ(records.size(), 1u);
    const StarsRecord &r = records.at(5);
    EXPECT_DOUBLE_EQ(r.magnitude, 0.5); // (-2000 + 50 * 12800 / 256) / 1000
    EXPECT_EQ(r.plx, 12345);
    EXPECT_EQ(r.sp_index, 7);

    // The centre of zone 0, the face of corners 1, 0 and 10: (2a + b, 0, -a) normalised.
    double ra, dec;
    stars_zone_direction(0, 0, 0, 0, &ra, &dec);
    // g is the golden ratio. With a = g and b = 1 the centre is (2g + 1, 0, -g); its zero y gives
    // RA 0, and its z and x give the declination through atan2.
    const double g = (1.0 + std::sqrt(5.0)) / 2.0;
    EXPECT_NEAR(ra, 0.0, 1e-9);
    EXPECT_NEAR(dec, std::atan2(-g, 2.0 * g + 1.0) * 180.0 / M_PI, 1e-9);
}

TEST(StarFile, RefusesDamagedFiles)
{
    std::map<int, StarsRecord> records;
    auto good = make_cat({{3, {9, 10}}});
    auto short_file = good;
    short_file.pop_back();
    EXPECT_NE(stars_read_cat(short_file, records), "");
    auto bad_magic = good;
    bad_magic[0] ^= 1;
    EXPECT_NE(stars_read_cat(bad_magic, records), "");
    auto bad_count = good;
    // The 32 header bytes come first, so byte 32 + 4 * 3 is the low byte of zone 3's count.
    bad_count[32 + 4 * 3] = 2; // two stars claimed, one present
    EXPECT_NE(stars_read_cat(bad_count, records), "");
    // Ten bytes cannot hold even the header.
    EXPECT_NE(stars_read_cat(std::vector<uint8_t>(10, 0), records), "");
    // No refused file may leave a record in the map, even one whose star record comes before the
    // damage.
    EXPECT_TRUE(records.empty());
}

TEST(Spectra, MapToClassSubclassAndLuminosityClass)
{
    struct Case {
        const char *text;
        int sp_class, sp_sub, lum;
    };
    // Class is expected as its letter, and subclass and luminosity as small numbers, with 0xFF for
    // unknown. For example, A1/A2V leaves the luminosity unknown, while G8III/IV gives 3.
    const Case cases[] = {
        {"K0III", 'K', 0, 3},   {"G8III/IV", 'G', 8, 3}, {"A1/A2V", 'A', 1, 0xFF},
        {"B9.5V", 'B', 9, 5},   {"M", 'M', 0xFF, 0xFF},  {"F5 V", 'F', 5, 5},
        {"K2:III", 'K', 2, 3},  {"O9.5Ia", 'O', 9, 0},   {"C5,4", 'C', 5, 0xFF},
        {"kA2hA5mA7V", 'A', 5, 0xFF}, // metallic-line: the hydrogen type
        {"WC8", 'O', 8, 0xFF},  {"WN7+O5", 'O', 7, 0xFF}, {"S3.5e", 'M', 3, 0xFF},
        {"DA2", 'A', 2, 6},     {"DA", 'A', 0xFF, 6},    {"sdB5", 'B', 5, 6},
        {"gG7", 'g', 0xFF, 0xFF}, {"", 0xFF, 0xFF, 0xFF}, {"(A)", 0xFF, 0xFF, 0xFF},
        {"e", 0xFF, 0xFF, 0xFF},
    };
    for (const Case &c : cases) {
        uint8_t sp_class, sp_sub, lum;
        stars_parse_spectral(c.text, &sp_class, &sp_sub, &lum);
        EXPECT_EQ(sp_class, c.sp_class) << c.text;
        EXPECT_EQ(sp_sub, c.sp_sub) << c.text;
        EXPECT_EQ(lum, c.lum) << c.text;
    }
}

TEST(Designations, GreekFlamsteedAndConstellationCodes)
{
    // Greek letters count from α as 0, so γ is 2, η is 6 and ω is 23. And, Col, Cas, TrA and Tri
    // are expected to map to 0, 10, 18, 80 and 81.
    const std::string fab = "  9640|γ1_And\n"
                            "  9640|γ2_And\n"
                            "  3821|η_Cas\n"
                            "  3821|24_Cas\n"
                            " 10176|59_And_A\n"
                            " 12345|13_Xyz\n"
                            " 27000|α_Col\n"
                            " 28000|β_TrA\n"
                            " 29000|3_Tri\n"
                            " 30000|ω_Vul\n";
    auto d = stars_read_designations(fab);
    EXPECT_EQ(d.at(9640).greek, 2);
    EXPECT_EQ(d.at(9640).bayer_sup, 1); // the first Greek line holds
    EXPECT_EQ(d.at(9640).constellation, 0);
    EXPECT_EQ(d.at(3821).greek, 6);
    EXPECT_EQ(d.at(3821).flamsteed, 24);
    EXPECT_EQ(d.at(3821).bayer_sup, STARS_NONE16);
    EXPECT_EQ(d.at(3821).constellation, 18);
    EXPECT_EQ(d.at(10176).flamsteed, 59);
    EXPECT_EQ(d.at(10176).greek, STARS_NONE16);
    EXPECT_EQ(d.count(12345), 0u); // an unknown abbreviation leaves the codes none
    EXPECT_EQ(d.at(27000).constellation, 10);
    EXPECT_EQ(d.at(28000).constellation, 80);
    EXPECT_EQ(d.at(29000).constellation, 81);
    EXPECT_EQ(d.at(30000).greek, 23);
}

TEST(CommonNames, FirstNameInLatin1WithoutTheSunsSearchWords)
{
    // Only the first name line of a number counts. HIP 300's Cyrillic name has no Latin-1 form, so
    // its later Latin name is not used either.
    const std::string fab = "# star names\n"
                            "  3821|_(\"Achird\") 1,12\n"
                            "  3821|_(\"Marfak\") 37\n"
                            " 96295|_(\"Campbell’s Hydrogen Star\")\n"
                            "   100|_(\"Sol\")\n"
                            "   200|_(\"So\")\n"
                            "   300|_(\"Тест\")\n"
                            "   300|_(\"Second\")\n"
                            "   400|_(\"Taïs\") 38\n"
                            "   500|_(\"A name that runs well past twenty-nine\")\n";
    auto n = stars_read_common_names(fab);
    EXPECT_EQ(n.at(3821), "Achird");
    // The typographic apostrophe is expected to come out as a plain one.
    EXPECT_EQ(n.at(96295), "Campbell's Hydrogen Star");
    EXPECT_EQ(n.count(100), 0u);
    EXPECT_EQ(n.count(200), 0u);
    EXPECT_EQ(n.count(300), 0u); // the main name cannot be written: no name at all
    EXPECT_EQ(n.at(400), "Ta\xefs");
    // The long name is cut to its first 29 characters.
    EXPECT_EQ(n.at(500), "A name that runs well past tw");
}

TEST(CrossIds, FirstHenryDraperNumberOfEachStar)
{
    // Columns are tab-separated with the HD number fourth. An empty HD field gives no entry, and
    // the second line for HIP 102962 is ignored.
    const std::string dat = "# HIP\t\tSAO\tHD\tHR\n"
                            "1\t\t128522\t224700\t\n"
                            "7\t\t108952\t\t\n"
                            "102962\tA\t254883\t198160\t7959\n"
                            "102962\tB\t254884\t198161\t7960\n";
    auto hd = stars_read_cross_ids(dat);
    EXPECT_EQ(hd.at(1), 224700);
    EXPECT_EQ(hd.count(7), 0u);
    EXPECT_EQ(hd.at(102962), 198160);
}

// Achird at RA 0h 49m 05.15s and declination +57° 48′ 59.4″. This row is also the template that
// the later tests alter.
StarsRow achird()
{
    StarsRow row;
    row.hip = 3821;
    row.hd = 4614;
    row.flamsteed = 24;
    row.constellation = 18;
    row.greek = 6;
    row.sp_class = 'F';
    row.sp_sub = 9;
    row.lum = 5;
    row.ra_hours = (49.0 * 60.0 + 5.15) / 3600.0;
    row.dec_deg = 57.0 + (48.0 * 60.0 + 59.4) / 3600.0;
    row.parallax = 167.99;
    row.magnitude = 3.45;
    row.name = "Achird";
    return row;
}

TEST(Rows, FixedColumnsAsTheGameReadsThem)
{
    // HIP stays decimal, but the codes are written in hex: HD 4614 as 1206, Flamsteed 24 as 18,
    // constellation 18 as 12 and class 'F' as 46. The unset Bayer superscript shows as ffff, and
    // the DM column stays blank.
    EXPECT_EQ(stars_format_row(achird()),
              "  3821     1206            18 ffff   12    6 46  9  5 00 49 05.15 +57 48 59.4  167.99   "
              "3.45 Achird");
    StarsRow row = achird();
    row.name.clear();
    row.hd = -1;
    row.ra_hours = 23.0 + (59.0 * 60.0 + 59.999) / 3600.0; // rounds to the next day
    row.dec_deg = -0.00001;                               // rounds to zero: no minus sign
    row.magnitude = 0.001;                                // a real 0.00 is written as 0.01
    std::string line = stars_format_row(row);
    EXPECT_EQ(line.size(), 92u);
    // HD -1 leaves its eight columns blank.
    EXPECT_EQ(line.substr(7, 8), "        ");
    // 59.999 s rounds to 60.00, which carries through the minutes and hours to 24h and wraps to
    // 00.
    EXPECT_EQ(line.substr(54, 11), "00 00 00.00");
    EXPECT_EQ(line.substr(66, 11), "+00 00 00.0");
    EXPECT_EQ(line.substr(86, 6), "  0.01");
    row.ra_hours = (59.0 * 60.0 + 59.996) / 3600.0;
    // 59 m 59.996 s rounds up to a whole hour.
    EXPECT_EQ(stars_format_row(row).substr(54, 11), "01 00 00.00");
}

TEST(Rows, OnlyRowsTheGameAcceptsAreWritten)
{
    EXPECT_TRUE(stars_row_acceptable(achird()));
    StarsRow row = achird();
    row.parallax = 0.0;
    EXPECT_FALSE(stars_row_acceptable(row));
    row = achird();
    row.sp_class = STARS_NONE8;
    EXPECT_FALSE(stars_row_acceptable(row));
    row = achird();
    row.ra_hours = 0.0;
    row.dec_deg = 0.0;
    row.parallax = 0.9; // 1111 pc along +x
    EXPECT_FALSE(stars_row_acceptable(row));
    // A NaN parallax must be refused as well, not written out.
    row.parallax = NAN;
    EXPECT_FALSE(stars_row_acceptable(row));
}

TEST(Package, SiriusAndAlphaCentauriDecodeToTheirPositions)
{
    // DF_STELLARIUM_DIR comes from the build. Without the installed package this test is skipped
    // rather than failed.
    const std::string path = std::string(DF_STELLARIUM_DIR) + "/stars/default/stars_0_0v0_8.cat";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "stellarium-data is not installed";
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::map<int, StarsRecord> records;
    ASSERT_EQ(stars_read_cat(std::vector<uint8_t>(text.begin(), text.end()), records), "");
    struct Case {
        int hip;
        const char *ra, *dec;
    };
    // Sirius and Alpha Centauri, checked through their formatted RA and declination columns.
    const Case cases[] = {{32349, "06 45 08.92", "-16 42 58.0"}, {71683, "14 39 36.50", "-60 50 02.3"}};
    for (const Case &c : cases) {
        // The Achird row supplies every other field, so only the decoded position changes the
        // compared columns.
        StarsRow row = achird();
        row.ra_hours = records.at(c.hip).ra_hours;
        row.dec_deg = records.at(c.hip).dec_deg;
        std::string line = stars_format_row(row);
        EXPECT_EQ(line.substr(54, 11), c.ra) << c.hip;
        EXPECT_EQ(line.substr(66, 11), c.dec) << c.hip;
    }
}

} // namespace
