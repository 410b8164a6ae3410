// A file's text as a log entry shows it: escaped and cut.
#include "base/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LogTextCase {
    std::string text;
    size_t size;
    const char *expected;
};

TEST(LogText, KeepsPrintableAsciiEscapesTheRestAndCutsWithAMark)
{
    const std::string long_text(200, 'a');
    const std::string cut = std::string(UT_LOG_TEXT_CHARS, 'a') + "...";
    const std::string exact(UT_LOG_TEXT_CHARS, 'b');
    const LogTextCase cases[] = {
        {"textures/ships/x.bmp", 100, "textures/ships/x.bmp"},
        {"", 10, ""},
        {std::string("a\nb\tc\x7f\xff~ ", 9), 100, "a\\x0Ab\\x09c\\x7F\\xFF~ "},
        {long_text, long_text.size(), cut.c_str()},
        {exact, exact.size() + 1, exact.c_str()},
        // A field without its terminator: the size stops the read.
        {"abcdef", 3, "abc"},
    };
    for (const LogTextCase &c : cases)
        EXPECT_STREQ(ut_log_text(c.text.c_str(), c.size).text, c.expected) << c.text;
    EXPECT_STREQ(ut_log_text(nullptr, 10).text, "");
    // Every byte escaped still fits: 64 bytes of four characters, the mark and the terminator.
    const std::string worst(100, '\x01');
    const std::string shown = ut_log_text(worst.c_str(), worst.size()).text;
    EXPECT_EQ(shown.size(), UT_LOG_TEXT_CHARS * 4 + 3);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

} // namespace
