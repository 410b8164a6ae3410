// The catalogue's fast load: lines split out of blocks and numbers parsed without the C library
// give exactly what gldb_read_line, strtoll and strtof give, on tricky text and on every field of
// the fixture catalogue and of the installed one.
#include "galaxy/galaxy.h"
#include "base/log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// One reader result: the status it returned and the buffer text up to the first NUL.
struct Line {
    int status;
    std::string text;
    bool operator==(const Line &o) const { return status == o.status && text == o.text; }
};

// The reference reader: gldb_read_line is called once per line into a buffer of size bytes until
// it returns GLDB_LINE_END, and that final call is not recorded. A file that cannot be opened
// fails the test and gives an empty list.
std::vector<Line> lines_by_characters(const std::string &path, size_t size)
{
    std::vector<Line> out;
    std::FILE *fp = std::fopen(path.c_str(), "rb");
    EXPECT_NE(fp, nullptr) << path;
    if (!fp)
        return out;
    std::vector<char> line(size);
    int status;
    while ((status = gldb_read_line(fp, line.data(), size)) != GLDB_LINE_END)
        out.push_back({status, line.data()});
    std::fclose(fp);
    return out;
}

// Reads the same lines through the block reader, which fills block bytes at a time from fp. The
// test closes fp itself after the last call.
std::vector<Line> lines_by_blocks(const std::string &path, size_t size, size_t block)
{
    std::vector<Line> out;
    std::FILE *fp = std::fopen(path.c_str(), "rb");
    EXPECT_NE(fp, nullptr) << path;
    if (!fp)
        return out;
    GLDBKV_lines lines;
    gldbkv_open_lines(&lines, fp, block);
    std::vector<char> line(size);
    int status;
    while ((status = gldbkv_next_line(&lines, line.data(), size)) != GLDB_LINE_END)
        out.push_back({status, line.data()});
    std::fclose(fp);
    return out;
}

// mkstemp creates a new file by replacing the X's and returns its descriptor. fdopen wraps that
// descriptor, so fclose closes it too. The caller must remove the file afterwards.
std::string write_temp(const std::string &bytes)
{
    char name[] = "/tmp/deepfield_lines_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    std::FILE *fp = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::fclose(fp);
    return name;
}

TEST(CatalogueLoad, BlockLinesFollowTheCharacterReaderAtEveryBlockBoundary)
{
    // The cases cover an empty file, a last line with no LF, CR LF endings, a lone CR inside a
    // line and at the end, blank lines, and lines longer than the 11-byte buffer.
    const std::string cases[] = {
        "",
        "one",
        "one\n",
        "one\ntwo",
        "a\r\nb\r\n",
        "cr alone\rstays\n",
        "ends in cr\r",
        "\n\n\r\n\n",
        std::string(9, 'x') + "\n" + std::string(10, 'y') + "\n" + std::string(30, 'z') + "\r\nshort",
        std::string(11, 'w') + "\r",
        "\r\r\n\r",
    };
    for (const std::string &bytes : cases) {
        std::string path = write_temp(bytes);
        // A line of 10 characters fits; blocks from 2 bytes up cut every line and CR LF pair.
        const std::vector<Line> want = lines_by_characters(path, 11);
        // Block size 2 splits every CR LF pair somewhere, and 4096 holds any of these cases whole.
        for (size_t block : {2u, 3u, 4u, 5u, 7u, 11u, 16u, 64u, 4096u})
            EXPECT_EQ(lines_by_blocks(path, 11, block), want)
                << "block " << block << " on \"" << bytes << "\"";
        std::remove(path.c_str());
    }
}

// Each text goes through strtoll in base 10 and base 16 and through strtof. The fast parsers must
// stop at the same character. Where they read anything, they must also give the same value and,
// for integers, the same out-of-range flag.
TEST(CatalogueLoad, NumbersReadAsTheCLibraryReadsThem)
{
    const char *texts[] = {"0", "42", "-17", "+5", "  7 8", "\t-0", "bf13", "0x1F", "0X", "0xg",
                           "ffff", "-ff", "9223372036854775807", "9223372036854775808",
                           "-9223372036854775808", "-9223372036854775809",
                           "99999999999999999999", "7fffffffffffffff", "8000000000000000", "",
                           " ", "-", "+-1", "x", "12abc", "379.21", "-1.45", "08.92", ".5", "5.",
                           "-.", ".", "1e3", "1e", "1e+", "2.5E-3", "1e-50", "1e50", "-0.0",
                           "0.000", "00.000e5", "inf", "-infinity", "nan", "0x1p3", "3.4028236e38",
                           "1.17549435e-38", "1.4e-45", "0.1", "16.00000001", "58.0",
                           "16777216", "16777217", "1677721.7", "0.0000000001", "0.00000000001",
                           "9999999.9", "-0.000", "1234567890123456789", "5x", "0.3"};
    for (const char *text : texts) {
        for (int base : {10, 16}) {
            char *want_end = nullptr;
            // errno is cleared first so that ERANGE can only come from this call.
            errno = 0;
            long long want = std::strtoll(text, &want_end, base);
            bool want_range = errno == ERANGE;
            long long got = 0;
            bool got_range = false;
            const char *got_end = gldbkv_parse_long(text, base, &got, &got_range);
            EXPECT_EQ(got_end, want_end) << text << " base " << base;
            // When nothing is read, only the end pointer is compared.
            if (got_end != text) {
                EXPECT_EQ(got, want) << text << " base " << base;
                EXPECT_EQ(got_range, want_range) << text << " base " << base;
            }
        }
        char *want_end = nullptr;
        float want = std::strtof(text, &want_end);
        float got = 12345.0f;
        const char *got_end = gldbkv_parse_float(text, &got);
        EXPECT_EQ(got_end, want_end) << text;
        if (got_end != text) {
            // NaN never equals itself, so only its NaN-ness is compared. Every other result is
            // compared bit for bit, which tells -0.0 apart from 0.0.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << text;
            else
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " not " << want;
        }
        // In a line the next column follows at once: a span reads nothing past its end.
        const std::string line = std::string(text) + "5.5e5x1";
        // end marks where the text stops inside the padded line. For "12", base 16 on the whole
        // line would read "125", but the span must stop after 2 characters.
        const char *end = line.c_str() + std::strlen(text);
        long long whole = 0, want_whole = std::strtoll(text, &want_end, 16);
        bool range = false;
        got_end = gldbkv_parse_long_span(line.c_str(), end, 16, &whole, &range);
        // The two calls use different buffers, so their offsets are compared rather than their
        // pointers.
        EXPECT_EQ(got_end - line.c_str(), want_end - text) << text;
        if (got_end != line.c_str()) {
            EXPECT_EQ(whole, want_whole) << text;
        }
        want = std::strtof(text, &want_end);
        got_end = gldbkv_parse_float_span(line.c_str(), end, &got);
        EXPECT_EQ(got_end - line.c_str(), want_end - text) << text;
        if (got_end != line.c_str() && !std::isnan(want)) {
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
        }
    }
}

// Every field the reader cuts, on every line: each number in it parsed both ways.
void expect_fields_parse_alike(const std::string &path)
{
    static const size_t columns[][2] = {{0, 6},  {7, 8},   {16, 8},  {25, 19}, {45, 8},
                                        {54, 11}, {66, 11}, {78, 7}, {86, 6}};
    int mismatches = 0;
    size_t numbers = 0;
    for (const Line &line : lines_by_characters(path, GL_LINE_SIZE)) {
        for (const auto &c : columns) {
            // A column that starts past the line end gives an empty field. substr stops at the end
            // of the line.
            std::string field = c[0] < line.text.size() ? line.text.substr(c[0], c[1]) : "";
            const char *p = field.c_str();
            for (const char *q = p; *q && mismatches < 5; ++q) {
                if (q != p && q[-1] != ' ')
                    continue;
                ++numbers;
                for (int base : {10, 16}) {
                    char *want_end = nullptr;
                    errno = 0;
                    long long want = std::strtoll(q, &want_end, base);
                    long long got = 0;
                    bool range = false;
                    const char *got_end = gldbkv_parse_long(q, base, &got, &range);
                    if (got_end != want_end || (got_end != q && got != want)) {
                        ADD_FAILURE() << path << ": \"" << q << "\" base " << base;
                        ++mismatches;
                    }
                }
                char *want_end = nullptr;
                float want = std::strtof(q, &want_end);
                float got = 0.0f;
                const char *got_end = gldbkv_parse_float(q, &got);
                if (got_end != want_end ||
                    (got_end != q && std::memcmp(&got, &want, sizeof got) != 0 && !std::isnan(want))) {
                    ADD_FAILURE() << path << ": \"" << q << "\" as a float";
                    ++mismatches;
                }
            }
        }
    }
    EXPECT_GT(numbers, 0u) << path;
}

// The fixture is always checked. The installed catalogue is checked only when its file exists.
// Each file must parse alike field by field and give the same lines through GLDBKV_BLOCK-sized
// blocks.
TEST(CatalogueLoad, EveryFieldOfTheFixtureAndTheInstalledCatalogueParsesAlike)
{
    const std::string fixture = DF_TEST_DATA "/../../data/galaxy/gal_db_small.txt";
    const std::string installed = DF_GAME_DIR "/galaxy/gal_db.txt";
    for (const std::string &path : {fixture, installed}) {
        std::FILE *fp = std::fopen(path.c_str(), "rb");
        if (!fp)
            continue; // the game folder is not assembled in every build
        std::fclose(fp);
        expect_fields_parse_alike(path);
        EXPECT_EQ(lines_by_blocks(path, GL_LINE_SIZE, GLDBKV_BLOCK),
                  lines_by_characters(path, GL_LINE_SIZE))
            << path;
    }
}

/* ---- the table as the character reader and the C library build it ---- */

// A field cut by copying, characters past the line end read as blanks, blanks trimmed.
std::string reference_field(const char *line, size_t length, size_t column, size_t width)
{
    // For example, " 12" in a field of width 5 reads as " 12  " and trims to "12". A field of only
    // blanks gives "".
    std::string field;
    for (size_t i = 0; i < width; ++i)
        field += column + i < length ? line[column + i] : ' ';
    const size_t from = field.find_first_not_of(' ');
    if (from == std::string::npos)
        return "";
    return field.substr(from, field.find_last_not_of(' ') - from + 1);
}

// Reads up to count integers one after another and stops where nothing parses. A value out of
// range is stored as -1 so the callers' range checks reject it. Returns how many numbers were
// read.
int reference_numbers(const std::string &field, int base, long long *values, int count)
{
    const char *p = field.c_str();
    int found = 0;
    while (found < count) {
        char *end = nullptr;
        errno = 0;
        long long v = std::strtoll(p, &end, base);
        if (end == p)
            break;
        values[found++] = errno == ERANGE ? -1 : v;
        p = end;
    }
    return found;
}

// Each of the count hex codes becomes none when it is missing or outside 0..limit. values holds 4,
// and the calls ask for 4 or 3.
void reference_codes(const std::string &field, long long limit, long long none, long long *out, int count)
{
    long long values[4];
    int found = reference_numbers(field, 16, values, count);
    for (int i = 0; i < count; ++i)
        out[i] = (i < found && values[i] >= 0 && values[i] <= limit) ? values[i] : none;
}

// Reads the whole and minutes parts as base-10 integers and the seconds as a float, in that order.
// It stops at the first missing part and leaves the rest as the caller set them.
void reference_angle(const std::string &field, long long *whole, long long *minutes, float *seconds)
{
    const char *p = field.c_str();
    char *end = nullptr;
    *whole = std::strtoll(p, &end, 10);
    if (end == p)
        return;
    p = end;
    *minutes = std::strtoll(p, &end, 10);
    if (end == p)
        return;
    p = end;
    *seconds = std::strtof(p, &end);
}

// Returns false without touching *value when strtof reads nothing.
bool reference_float(const std::string &field, float *value)
{
    char *end = nullptr;
    float v = std::strtof(field.c_str(), &end);
    if (end == field.c_str())
        return false;
    *value = v;
    return true;
}

// One row as the reader read it before its fields were parsed in place; no log entries, and no
// row of the cases below lacks its coordinates.
bool reference_row(const char *line, GLT_galaxy_db *star)
{
    const size_t length = std::strlen(line);
    long long v[4];
    // Clearing the whole record also zeroes its padding, which the byte-for-byte comparison relies
    // on. The defaults follow: no ids, one spectrum, and the spare spectra unknown.
    std::memset(star, 0, sizeof *star);
    star->aux_id = -1;
    star->spectra_count = 1;
    for (int i = 1; i < 4; ++i)
        star->spectra[i] = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};
    star->hip_id = -1;
    // The Hipparcos number is read in base 10 and kept only when it is at least 1 and below
    // GL_MAX_HIP_ID.
    if (reference_numbers(reference_field(line, length, 0, 6), 10, v, 1) == 1 && v[0] >= 1 &&
        v[0] < GL_MAX_HIP_ID)
        star->hip_id = static_cast<int32_t>(v[0]);
    star->hd_id = -1;
    if (reference_numbers(reference_field(line, length, 7, 8), 16, v, 1) == 1 && v[0] >= 0 &&
        v[0] <= 0x7FFFFFFF)
        star->hd_id = static_cast<int32_t>(v[0]);
    star->dm_id = 0xFFFFFFFFu;
    if (reference_numbers(reference_field(line, length, 16, 8), 16, v, 1) == 1 && v[0] >= 0 &&
        v[0] <= 0xFFFFFFFFll)
        star->dm_id = static_cast<uint32_t>(v[0]);
    // Four hex codes are read from the 19-wide field. Constellation and Greek letter must also be
    // below their counts, otherwise they become GL_NO_CODE.
    reference_codes(reference_field(line, length, 25, 19), 0xFFFF, GL_NO_CODE, v, 4);
    star->flamsteed = static_cast<uint16_t>(v[0]);
    star->bayer_sup = static_cast<uint16_t>(v[1]);
    star->constellation = v[2] < GL_CONSTELLATIONS ? static_cast<uint16_t>(v[2]) : GL_NO_CODE;
    star->greek = v[3] < GL_GREEK_LETTERS ? static_cast<uint16_t>(v[3]) : GL_NO_CODE;
    reference_codes(reference_field(line, length, 45, 8), 0xFF, GL_SP_UNKNOWN, v, 3);
    star->spectra[0] = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};

    long long whole = 0, minutes = 0;
    float seconds = 0.0f;
    std::string field = reference_field(line, length, 54, 11);
    reference_angle(field, &whole, &minutes, &seconds);
    // Sirius "06 45 08.92" gives 6 + (45*60 + 8.92)/3600 = 6 + 2708.92/3600 ≈ 6.75248.
    star->ra = static_cast<float>(whole) + (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    whole = minutes = 0;
    seconds = 0.0f;
    field = reference_field(line, length, 66, 11);
    reference_angle(field, &whole, &minutes, &seconds);
    float fraction = (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    // The sign comes from the field's first character, because a whole part of 0 in "-00 42 58.0"
    // cannot carry it. Sirius "-16 42 58.0" gives -16 - 2578/3600 ≈ -16.7161.
    star->dc = field[0] == '-' ? static_cast<float>(whole) - fraction : static_cast<float>(whole) + fraction;

    float parallax = 0.0f;
    // A missing, NaN or infinite parallax rejects the row. Sirius 379.21 gives a distance of
    // 1000/379.21 ≈ 2.637, and fabs makes a negative parallax count as positive.
    if (!reference_float(reference_field(line, length, 78, 7), &parallax) || !std::isfinite(parallax))
        return false;
    star->distance = std::fabs(1000.0f / parallax);
    if (!reference_float(reference_field(line, length, 86, 6), &star->app_mag))
        star->app_mag = 0.0f;
    // An unreadable magnitude becomes 0, which the check at the end rejects. For Sirius, -1.45 -
    // 5*log10(0.2637) ≈ 1.44.
    star->abs_mag = star->app_mag - 5.0f * std::log10(star->distance / 10.0f);
    // The name is the text from column 93 onward, at most GL_NAME_SIZE - 1 characters, and only
    // when the line runs past column 93.
    if (length > 93)
        std::snprintf(star->name, sizeof star->name, "%.*s", GL_NAME_SIZE - 1, line + 93);
    gldbkv_det_position(star);
    if (!std::isfinite(star->ra) || !std::isfinite(star->dc) || !std::isfinite(star->app_mag))
        return false;
    // A tiny parallax such as 0.0000001 gives a distance of 1e10 and fails the < 100000 test here.
    return star->distance < 100000.0f && star->spectra[0].sp_class != GL_SP_UNKNOWN &&
           star->hip_id != -1 && star->hip_id != 0 && star->x > -999.0f && star->x < 999.0f &&
           star->app_mag != 0.0f;
}

// The whole table: rows by the character reader, then the same derived values, Sun and order.
uint32_t reference_table(const std::string &path, GLT_galaxy_db *table)
{
    std::FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return 0;
    char line[GL_LINE_SIZE];
    int status = gldb_read_line(fp, line, sizeof line);
    uint32_t count = 0;
    while (status != GLDB_LINE_END && count < GL_MAX_STARS - 1) {
        status = gldb_read_line(fp, line, sizeof line);
        if (status == GLDB_LINE_OK && reference_row(line, &table[count])) {
            table[count].id = count;
            ++count;
        }
    }
    std::fclose(fp);
    // The global count is set before the calls below, which receive only the table.
    gl_star_count = count;
    gldb_det_lum_classes(table);
    gldb_det_star_size(table);
    gldbkv_append_sun(&table[gl_star_count]);
    ++gl_star_count;
    gldbkv_sort_table(table);
    return gl_star_count;
}

// Byte for byte, padding included (both readers clear a record before they fill it).
void expect_tables_identical(const std::string &path)
{
    // Both builders set gl_star_count, so its value is saved and put back afterwards. At most 5
    // differing records are reported.
    const uint32_t saved = gl_star_count;
    std::vector<GLT_galaxy_db> want(GL_MAX_STARS), got(GL_MAX_STARS);
    const uint32_t want_count = reference_table(path, want.data());
    gldbkv_read_galaxy_file(path.c_str(), got.data());
    EXPECT_EQ(gl_star_count, want_count) << path;
    int differing = 0;
    for (uint32_t i = 0; i < std::min(gl_star_count, want_count) && differing < 5; ++i)
        if (std::memcmp(&got[i], &want[i], sizeof got[i]) != 0) {
            ADD_FAILURE() << path << ": record " << i << " (Hipparcos " << want[i].hip_id << ") differs";
            ++differing;
        }
    gl_star_count = saved;
}

// The catalogue reader runs with the logs started and the diagnostic log open for writing, and the
// log is closed after each test.
class CatalogueTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ut_start_logs();
        ut_open_diag_log("w");
    }
    void TearDown() override { ut_close_diag_log(); }
};

TEST_F(CatalogueTable, FixtureAndInstalledCatalogueBuildTheSameTableAsTheCharacterReader)
{
    const std::string fixture = DF_TEST_DATA "/../../data/galaxy/gal_db_small.txt";
    const std::string installed = DF_GAME_DIR "/galaxy/gal_db.txt";
    expect_tables_identical(fixture);
    if (std::FILE *fp = std::fopen(installed.c_str(), "rb")) { // the game folder is not in every build
        std::fclose(fp);
        expect_tables_identical(installed);
    }
}

TEST_F(CatalogueTable, DamagedAndUnusualRowsBuildTheSameTableAsTheCharacterReader)
{
    // Columns in this row: Hipparcos at 0, HD at 7, DM at 16, codes at 25, spectra at 45, right
    // ascension at 54, declination at 66, parallax at 78, magnitude at 86 and name at 93.
    const std::string sirius =
        " 32349     bf13             9 ffff    e    0 41  1  5 06 45 08.92 -16 42 58.0  379.21  -1.45 Sirius";
    // Overwrites text at the given column, first padding the row with blanks when it is too short.
    auto with = [&](size_t column, const std::string &text) {
        std::string line = sirius;
        if (line.size() < column + text.size())
            line.resize(column + text.size(), ' ');
        return line.replace(column, text.size(), text);
    };
    std::string body;
    // Each field gets unusual forms: hex prefixes, signs, blanks, values out of range, too many
    // codes, tabs, exponents inside angles, NaN and infinite parallax, a long name, a short row, a
    // CR, an embedded NUL and an overlong line.
    for (const std::string &line :
         {sirius, with(0, "  0x10"), with(0, "    -5"), with(0, "      "), with(0, "130000"),
          with(7, "0x1f    "), with(7, "-1      "), with(16, "ffffffff"), with(16, "100000000"),
          with(25, "1 2 3 4 5 6 7 8 9 a"), with(25, "\t9 ffff 58 17"), with(45, "4d ff 0"),
          with(45, "0x41 1 5"), with(54, "06 45 8.925"), with(54, "6 45 08.92e1"), with(54, "+06 -4 1e-3"),
          with(66, "-00 42 58.0"), with(66, "+16 42 0x1p3"), with(66, "-16 42 58.01234"),
          with(78, "  1e+02"), with(78, "   .5  "), with(78, "  12345678"), with(78, "0.0000001"),
          with(78, "    nan"), with(78, "  inf  "), with(78, "-379.21"), with(78, "       "),
          with(86, " -1.5e0"), with(86, "  0.00"), with(86, "      "), with(86, "  7.   "),
          with(86, "16777217"), with(86, "0.1234567891"), with(93, std::string(40, 'n')),
          sirius.substr(0, 92), sirius + "\r", with(95, std::string(1, '\0')), sirius + std::string(420, 'x')})
        body += line + "\n";
    body += sirius; // a last line without its LF
    // The "header" line comes first because both readers drop the first line.
    const std::string path = write_temp("header\r\n" + body);
    expect_tables_identical(path);
    std::remove(path.c_str());
}

} // namespace

