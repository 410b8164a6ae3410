// The translation templates: the aligned template line and the files written and replaced.
#include "core/core_init.h"
#include "test_support.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <string>
#include <sys/stat.h>

namespace {

// Adds nothing to TempDirTest; each test below calls lt_init before it writes any template.
class LanguageTextTest : public TempDirTest {};

// A template line holds the text twice, each copy in braces, and the second copy starts at index
// 72 when it can. With n = 35 the first copy "{…}" takes indexes 0 to 36 and spaces fill the gap
// to 72. With n = 90 the first copy already ends at 91, so the second copy follows directly at n +
// 2 = 92. The cut-over is n = 70, where the first copy ends at 71.
TEST_F(LanguageTextTest, TemplateLinesPutTheCopyAtColumn72)
{
    lt_init();
    FILE *fp = std::fopen("t.txt", "w");
    for (size_t n : {0, 1, 35, 70, 90})
        lt_write_template_line(fp, std::string(n, 'x').c_str());
    std::fclose(fp);
    std::string all = read_file("t.txt");
    // Each template line opens with its own line feed, as the window-set test's expected text also
    // shows, so the file's first byte is dropped before the text is split into lines.
    std::stringstream ss(all.substr(1));
    std::string line;
    size_t lengths[] = {0, 1, 35, 70, 90};
    for (size_t n : lengths) {
        ASSERT_TRUE(std::getline(ss, line));
        // The search starts at index 1 to pass over the first copy's opening brace. For n = 0 the
        // first copy is "{}", and the next brace found is the second copy's.
        size_t second = line.find('{', 1);
        EXPECT_EQ(second, n <= 70 ? 72u : n + 2) << n;
        // The expected second copy is n + 2 characters with braces at both ends, for example "{}"
        // when n = 0. Comparing it with substr(second) also checks that nothing follows it on the
        // line.
        std::string want(n + 2, 'x');
        want.front() = '{';
        want.back() = '}';
        EXPECT_EQ(line.substr(second), want);
    }
}

TEST_F(LanguageTextTest, KeyWritesAllFilesAndReplacesThem)
{
    lt_init();
    // language/ does not exist yet, so this call can only fail to write. The test only needs it to
    // return before the folder is made.
    lt_write_table_files(); // no folder: each failure is an error entry, nothing else
    ASSERT_EQ(mkdir("language", 0755), 0);
    lt_write_table_files();
    // This first output is kept so the third write can be compared with it: writing again must
    // replace each file with the same text, not add to it.
    std::string first = read_file("language/failure.txt");
    EXPECT_NE(first.find("{SUCCESS}"), std::string::npos);
    // Tables of modes, purposes, statuses, results and the three weapon catalogues, each row its
    // built-in name or empty.
    const struct {
        // Each table is checked by its path, by its expected row count measured in line feeds, and
        // by one built-in row that must appear somewhere in it.
        const char *file;
        size_t rows;
        const char *row;
    } tables[] = {{"language/ship_mode.txt", 260, "{MATERIALISING}"},
                  {"language/ship_activity.txt", 40, "{AF-WS-RD}"},
                  {"language/crime_status.txt", 7, "{Cop Killer}"},
                  {"language/failure.txt", 100, "{Velocity to high to Land}"},
                  {"language/light_cannon.txt", 20, "{RAILGUN C-1}"},
                  {"language/heavy_cannon.txt", 6, "{PLASMA CANNON C-6}"},
                  {"language/missile.txt", 20, "{MAELSTROM}"}};
    for (const auto &t : tables) {
        std::string text = read_file(t.file);
        EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), t.rows) << t.file;
        EXPECT_NE(text.find(t.row), std::string::npos) << t.file;
    }
    lt_write_table_files();
    // After a second successful write the failure table is byte for byte unchanged.
    EXPECT_EQ(read_file("language/failure.txt"), first);
    struct stat st;
    // The help-window template comes from the same call. Only its existence is checked, through
    // stat returning 0.
    EXPECT_EQ(stat("language/help_windows.txt", &st), 0);
}

// Each window in the chain writes a separator, a WINDOW entry with its title line, and then one
// COMPONENT entry for each of five panes. A menubar pane also lists its menu labels under
// MENUBAR_GROUP and its item labels under MENUBAR. In the button pane, the push button, gauge and
// group-frame labels are written, but the list's label is not.
TEST_F(LanguageTextTest, WindowSetFileListsEachWindowsTitleAndLabelsFromTheFirstWindow)
{
    lt_init();
    auto bar = std::make_unique<WNT_window>(), info = std::make_unique<WNT_window>();
    wn_init_window(bar.get());
    wn_init_window(info.get());
    // The two windows are linked both ways, so the writer can reach the menubar window from info
    // by way of previous.
    bar->next = info.get(), info->previous = bar.get();
    bar->kind = WN_MENUBAR_WINDOW;
    bar->panes[0].type = WN_PANE_MENUBAR;
    wn_init_menu(&bar->panes[0].bar.menus[0]);
    wn_set_label(bar->panes[0].bar.menus[0].label, "CONTACTS");
    wn_init_menu_item(&bar->panes[0].bar.items[0]);
    wn_set_label(bar->panes[0].bar.items[0].label, "SHIPS");
    wn_set_label(info->title, "SHIP");
    // Only pane 1 gets gadgets, so pane 0 of info comes out as a bare COMPONENT entry.
    info->panes[1].type = WN_PANE_BUTTONS;
    struct { uint8_t kind; const char *label; } gadgets[] = {
        {WN_PUSH_BUTTON, "SAVE"}, {WN_LIST, "LIST"}, {WN_GAUGE_SHORT, "HULL"}, {WN_GROUP_FRAME, "DRIVE"}};
    for (size_t i = 0; i < 4; ++i) {
        WNT_gadget &g = info->panes[1].body.gadgets[i];
        wn_init_gadget(&g);
        g.kind = gadgets[i].kind;
        wn_set_label(g.label, "%s", gadgets[i].label);
    }
    lt_write_window_set(info.get(), "set.txt"); // from any window of the set
    const std::string text = read_file("set.txt");
    auto line = [](const char *t) {
        // "{t}" is strlen(t) + 2 characters, and 70 − strlen(t) spaces bring the second copy to
        // index 72. The empty title gives "{}", 70 spaces, and "{}".
        std::string s = "\n{" + std::string(t) + "}" + std::string(70 - std::strlen(t), ' ');
        return s + "{" + t + "}";
    };
    const std::string separator = "\n#" + std::string(116, '-');
    // The menubar window has no title, so its WINDOW line is line(""). It comes first even though
    // the writer was handed info.
    const std::string want = separator + "\nWINDOW" + line("") + "\n\nCOMPONENT\nMENUBAR_GROUP" +
                             line("CONTACTS") + "\n\nMENUBAR" + line("SHIPS") +
                             "\n\nCOMPONENT\n\nCOMPONENT\n\nCOMPONENT\n\nCOMPONENT" + separator +
                             "\nWINDOW" + line("SHIP") + "\n\nCOMPONENT\n\nCOMPONENT" +
                             line("SAVE") + line("HULL") + line("DRIVE") +
                             "\n\nCOMPONENT\n\nCOMPONENT\n\nCOMPONENT";
    EXPECT_EQ(text, want);
}

} // namespace
