// The translation templates: the aligned template line and the files written and replaced.
#include "core/core_init.h"
#include "test_support.h"

#include <string>
#include <sys/stat.h>

namespace {

class LanguageTextTest : public TempDirTest {};

TEST_F(LanguageTextTest, TemplateLinesPutTheCopyAtColumn72)
{
    lt_init();
    FILE *fp = std::fopen("t.txt", "w");
    for (size_t n : {0, 1, 35, 70, 90})
        lt_write_template_line(fp, std::string(n, 'x').c_str());
    std::fclose(fp);
    std::string all = read_file("t.txt");
    std::stringstream ss(all.substr(1));
    std::string line;
    size_t lengths[] = {0, 1, 35, 70, 90};
    for (size_t n : lengths) {
        ASSERT_TRUE(std::getline(ss, line));
        size_t second = line.find('{', 1);
        EXPECT_EQ(second, n <= 70 ? 72u : n + 2) << n;
        std::string want(n + 2, 'x');
        want.front() = '{';
        want.back() = '}';
        EXPECT_EQ(line.substr(second), want);
    }
}

TEST_F(LanguageTextTest, KeyWritesAllFilesAndReplacesThem)
{
    lt_init();
    lt_write_table_files(); // no folder: each failure is an error entry, nothing else
    ASSERT_EQ(mkdir("language", 0755), 0);
    lt_write_table_files();
    std::string first = read_file("language/failure.txt");
    EXPECT_NE(first.find("{SUCCESS}"), std::string::npos);
    EXPECT_EQ(read_file("language/ship_mode.txt").size(), 260u * 75u);
    lt_write_table_files();
    EXPECT_EQ(read_file("language/failure.txt"), first);
    struct stat st;
    EXPECT_EQ(stat("language/help_windows.txt", &st), 0);
}

} // namespace
