// Folder listings: prefix and suffix matched exactly, a bare suffix left out, sorted bytewise.
#include "base/file.h"
#include "../core/test_support.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class ListFolderTest : public TempDirTest {};

TEST_F(ListFolderTest, MatchesPrefixAndSuffixAndSortsBytewise)
{
    ASSERT_EQ(mkdir("f", 0755), 0);
    // The names that must be left out are the bare suffix ".bmp", "c.BMP" with its suffix in
    // another case, and "c.bmp.txt" with the suffix not at the end.
    for (const char *name : {"b.bmp", "a.bmp", "B.bmp", ".bmp", "c.BMP", "c.bmp.txt", "build1.bmp", "build.bmp",
                             "buil.bmp"})
        std::fclose(std::fopen((std::string("f/") + name).c_str(), "w"));
    // In bytewise order 'B' (0x42) sorts before 'a' (0x61).
    EXPECT_EQ(ut_list_folder("f", "", ".bmp"),
              (std::vector<std::string>{"B.bmp", "a.bmp", "b.bmp", "buil.bmp", "build.bmp", "build1.bmp"}));
    // The prefix must match in full, so "buil.bmp" is excluded; a missing folder gives an empty
    // list, not an error.
    EXPECT_EQ(ut_list_folder("f", "build", ".bmp"), (std::vector<std::string>{"build.bmp", "build1.bmp"}));
    EXPECT_TRUE(ut_list_folder("missing", "", ".bmp").empty());
}

} // namespace
