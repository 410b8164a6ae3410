// The line reader: comments and blank lines skipped, long lines split, CRLF read like LF.
#include "base/read_line.h"
#include "../core/test_support.h"

#include <string>
#include <vector>

namespace {

class ReadLineTest : public TempDirTest {
protected:
    // Writes the content in binary mode so CRLF bytes reach the file as given. It reopens the file
    // in text mode and collects each line until in_read_line returns nonzero. One more call must
    // still return 1.
    std::vector<std::string> read_all(const std::string &content)
    {
        {
            std::ofstream out("lines.txt", std::ios::binary);
            out << content;
        }
        std::vector<std::string> lines;
        FILE *fp = std::fopen("lines.txt", "r");
        EXPECT_NE(fp, nullptr);
        if (!fp)
            return lines;
        char buffer[IN_LINE_SIZE];
        while (in_read_line(fp, buffer) == 0)
            lines.emplace_back(buffer);
        EXPECT_EQ(in_read_line(fp, buffer), 1); // stays at the end
        std::fclose(fp);
        return lines;
    }
    // Puts a CR before every LF, so "a\nb" becomes "a\r\nb". Line ends with no LF, such as a final
    // unterminated line, are left as they are.
    static std::string to_crlf(const std::string &lf)
    {
        std::string out;
        for (char c : lf) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }
};

struct LinesCase {
    const char *name;
    std::string content;
    std::vector<std::string> expected;
};

TEST_F(ReadLineTest, SkipsCommentsAndBlankLinesAndSplitsLongLines)
{
    // The 250 characters come back as a 199-character piece and then the remaining 51 with the
    // line end.
    const std::string long_line(250, 'x');
    // With CRLF, the 198 characters plus the CR fill 199, leaving only the LF for the next read.
    // The reader must still return one line ending in "\n" and no empty line after it.
    const std::string line_198(198, 'y');
    const LinesCase cases[] = {
        {"comments then numbers", "# one\n# two\n#three\n\n1 2 3 4\n", {"1 2 3 4\n"}},
        {"indented comment, later hash kept", "   # hidden\n\t#also\nA b # kept\n",
         {"A b # kept\n"}},
        {"no final line end", "# c\nfirst\nlast", {"first\n", "last"}},
        {"250 characters", long_line + "\n",
         {std::string(199, 'x'), std::string(51, 'x') + "\n"}},
        {"blank lines between records", "a\n   \n\t\n\nb\n", {"a\n", "b\n"}},
        {"CR just past the buffer", line_198 + "\nz\n", {line_198 + "\n", "z\n"}},
        {"empty file", "", {}},
    };
    // Both forms of each case must yield the same list, so CRLF files read exactly like LF ones.
    for (const LinesCase &c : cases) {
        EXPECT_EQ(read_all(c.content), c.expected) << c.name;
        EXPECT_EQ(read_all(to_crlf(c.content)), c.expected) << c.name << " (CRLF)";
    }
}

} // namespace
