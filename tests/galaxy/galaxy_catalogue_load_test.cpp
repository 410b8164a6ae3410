// The catalogue's fast load: lines split out of blocks and numbers parsed without the C library
// give exactly what gldb_read_line, strtoll and strtof give, on tricky text and on every field of
// the fixture catalogue and of the installed one.
#include "galaxy/galaxy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
    int status;
    std::string text;
    bool operator==(const Line &o) const { return status == o.status && text == o.text; }
};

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
        for (size_t block : {2u, 3u, 4u, 5u, 7u, 11u, 16u, 64u, 4096u})
            EXPECT_EQ(lines_by_blocks(path, 11, block), want)
                << "block " << block << " on \"" << bytes << "\"";
        std::remove(path.c_str());
    }
}

TEST(CatalogueLoad, NumbersReadAsTheCLibraryReadsThem)
{
    const char *texts[] = {"0", "42", "-17", "+5", "  7 8", "\t-0", "bf13", "0x1F", "0X", "0xg",
                           "ffff", "-ff", "9223372036854775807", "9223372036854775808",
                           "-9223372036854775808", "-9223372036854775809",
                           "99999999999999999999", "7fffffffffffffff", "8000000000000000", "",
                           " ", "-", "+-1", "x", "12abc", "379.21", "-1.45", "08.92", ".5", "5.",
                           "-.", ".", "1e3", "1e", "1e+", "2.5E-3", "1e-50", "1e50", "-0.0",
                           "0.000", "00.000e5", "inf", "-infinity", "nan", "0x1p3", "3.4028236e38",
                           "1.17549435e-38", "1.4e-45", "0.1", "16.00000001", "58.0"};
    for (const char *text : texts) {
        for (int base : {10, 16}) {
            char *want_end = nullptr;
            errno = 0;
            long long want = std::strtoll(text, &want_end, base);
            bool want_range = errno == ERANGE;
            long long got = 0;
            bool got_range = false;
            const char *got_end = gldbkv_parse_long(text, base, &got, &got_range);
            EXPECT_EQ(got_end, want_end) << text << " base " << base;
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
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << text;
            else
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " not " << want;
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

} // namespace

