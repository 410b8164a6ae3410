// The word reader of system description files: separators, comments, keywords by prefix, number
// classes and the end of the file.
#include "system_file_fixture.h"

#include <cstdio>

namespace {

// One token as the reader delivered it: its code, a copy of its text, and the return value of the
// call that produced it, which these tests expect to be 1 when the word ran into the end of the
// file.
struct Word {
    uint32_t code;
    std::string word;
    int result;
};

// Reads tokens from an in-memory stream over text until a call reports LX_NOTHING or returns
// nonzero. A LX_NOTHING token is dropped, while the token of a nonzero call is kept before
// stopping.
std::vector<Word> words_of(const std::string &text)
{
    std::vector<Word> words;
    // The stream reads straight from text's buffer, so text has to outlive every read. It does
    // here, because fclose comes before the return.
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "rb");
    LXT_token token;
    // The cap of 100 calls keeps a reader that never reports an end from hanging the test.
    for (int guard = 0; guard < 100; ++guard) {
        int result = lx_get_token(fp, gledld_keywords, &token);
        // Checked before storing, so input that is empty or holds only blanks gives no words at
        // all.
        if (token.code == LX_NOTHING)
            break;
        words.push_back({token.code, token.word, result});
        // The word is kept before this check, so a word that ends at the end of the file is still
        // delivered, with result 1.
        if (result)
            break;
    }
    std::fclose(fp);
    return words;
}

class LexerTest : public SystemFileTest {};

TEST_F(LexerTest, ClassifiesWordsByKeywordPrefixAndNumberShape)
{
    struct Case {
        const char *word;
        uint32_t code;
    } cases[] = {
        {"-12", LX_INTEGER},       {"+3.5", LX_REAL},        {"1.2.3", LX_OTHER},
        {"12a", LX_OTHER},         {"-", LX_INTEGER},        {".", LX_REAL},
        {"3-", LX_OTHER},          {"0x", LX_OTHER},         {"0x1F", LX_HEX},
        {"0xZZ", LX_HEX},          {"PLANET", GLED_PLANET_TYPE}, {"START", GLED_START_PLANET},
        {"RING", GLED_RING},       {"RING_C", GLED_RING_COLOUR}, {"PLANET_TYPEX", LX_OTHER},
        {"planet_type", LX_OTHER}, {"\"", 0x008},         {"S", GLED_SYSTEM_NAME},
    };
    // Each case is read alone with a newline after it, so the word ends at a separator and the
    // result stays 0. Lone "-" and "." still count as integer and real. "0xZZ" is hex by its
    // prefix alone. "PLANET" and "S" match keywords by prefix, but the longer "PLANET_TYPEX" and
    // lowercase words do not.
    for (const Case &c : cases) {
        std::vector<Word> words = words_of(std::string(c.word) + "\n");
        ASSERT_EQ(words.size(), 1u) << c.word;
        EXPECT_EQ(words[0].code, c.code) << c.word;
        EXPECT_EQ(words[0].word, c.word);
        EXPECT_EQ(words[0].result, 0) << c.word;
    }
}

TEST_F(LexerTest, SeparatesByBlanksAndLineEndsAndTakesCommentsToTheLineEnd)
{
    // The tab and "\r\n" both separate words, and the comment's text stops before the "\r\n".
    std::vector<Word> words = words_of("NO_CITY\t3 # three cities\r\n  NO_BASE\r\n");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].code, GLED_NO_CITY);
    EXPECT_EQ(words[1].code, LX_INTEGER);
    EXPECT_EQ(words[1].word, "3");
    EXPECT_EQ(words[2].code, LX_COMMENT);
    EXPECT_EQ(words[2].word, "# three cities");
    EXPECT_EQ(words[3].code, GLED_NO_BASE);
    // A word holding a zero byte matches no keyword, however it begins.
    std::vector<Word> zero = words_of(std::string("RING\0X PLANET_TYPE\0", 20));
    ASSERT_EQ(zero.size(), 2u);
    EXPECT_EQ(zero[0].code, LX_OTHER);
    EXPECT_EQ(zero[1].code, LX_OTHER);
    // A comment that runs into the end of the file ends it.
    std::vector<Word> tail = words_of("#only a comment");
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0].code, LX_COMMENT);
    EXPECT_EQ(tail[0].result, 1);
}

TEST_F(LexerTest, DeliversAWordThatEndsAtTheEndOfTheFile)
{
    std::vector<Word> words = words_of("PLANET_TYPE 6\nSTART_PLANET");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[2].code, GLED_START_PLANET);
    EXPECT_EQ(words[2].result, 1);
    EXPECT_TRUE(words_of("").empty());
    EXPECT_TRUE(words_of(" \r\n\t").empty());
}

TEST_F(LexerTest, CutsAnOverlongWordOnceAndReadsOnAfterIt)
{
    // Both the digit word and the comment exceed LX_WORD_SIZE. Each is cut to LX_WORD_SIZE - 1
    // characters, reading skips the rest up to the next separator, and the log still gets one
    // entry.
    std::string digits(5000, '7');
    std::vector<Word> words = words_of(digits + " NO_CITY\n#" + digits + "\nNO_BASE");
    ASSERT_EQ(words.size(), 4u);
    // The cut word is LX_OTHER even though all its kept characters are digits.
    EXPECT_EQ(words[0].code, LX_OTHER);
    EXPECT_EQ(words[0].word, std::string(LX_WORD_SIZE - 1, '7'));
    EXPECT_EQ(words[1].code, GLED_NO_CITY);
    EXPECT_EQ(words[2].code, LX_COMMENT);
    EXPECT_EQ(words[2].word.size(), static_cast<size_t>(LX_WORD_SIZE - 1));
    EXPECT_EQ(words[3].code, GLED_NO_BASE);
    EXPECT_EQ(error_count(), 1);
    EXPECT_NE(errors().find("Word too long"), std::string::npos);
}

} // namespace
