// Window records, stacking, fitting, hit tests, text lines and the skin's tint, on the null back-end.
#include "ui_test_support.h"

#include <memory>

namespace {

// Heap-allocates a window and initialises it; each test owns its windows through the returned
// pointer.
std::unique_ptr<WNT_window> new_window()
{
    auto w = std::make_unique<WNT_window>();
    wn_init_window(w.get());
    return w;
}

TEST(WindowRecords, InitialisedWindowHasNoPanesAndEveryGadgetSlotUnused)
{
    auto w = new_window();
    // Set before a second wn_init_window to show that initialisation doesn't touch this field.
    w->opened_at = 77;
    wn_init_window(w.get());
    EXPECT_EQ(w->opened_at, 77u); // left to whoever opens a timed window
    EXPECT_EQ(w->auto_close, WN_NEVER);
    for (const WNT_pane &p : w->panes) {
        EXPECT_EQ(p.type, WN_PANE_UNUSED);
        for (const WNT_gadget &g : p.body.gadgets)
            ASSERT_EQ(g.kind, WN_GADGET_UNUSED);
        // Each pane's last menubar slot holds 255 after initialisation, just like its gadget slots
        // are all reset.
        EXPECT_EQ(p.bar.menus[99].in_use, 255);
    }
}

TEST(WindowStacking, RaiseNumbersStayOnTopAndMenubarsAboveAndLowersToZero)
{
    auto a = new_window(), b = new_window(), c = new_window(), bar = new_window();
    a->next = b.get(), b->previous = a.get(), b->next = c.get(), c->previous = b.get();
    a->z_order = 0, b->z_order = 1, c->z_order = 2;
    b->stay_on_top = 1;
    // a takes the number above the highest, 2, so it gets 3; stay-on-top b is moved above it to 4,
    // and c keeps 2.
    wn_raise_window(a.get());
    EXPECT_EQ(a->z_order, 3u);
    EXPECT_EQ(b->z_order, 4u);
    EXPECT_EQ(c->z_order, 2u);
    // Before lowering, c is 5 and b is 6; subtracting the lowest number, 2, gives a 1, c 3 and b
    // 4.
    wn_raise_window(c.get()); // lowest is now 2: everything is lowered by it
    EXPECT_EQ(a->z_order, 1u);
    EXPECT_EQ(c->z_order, 3u);
    EXPECT_EQ(b->z_order, 4u);

    c->next = bar.get(), bar->previous = c.get();
    bar->kind = WN_MENUBAR_WINDOW;
    // The numbering starts from the head, found by walking back from b: a 1, b 2, c 3 and the
    // menubar 4.
    wn_number_windows(b.get()); // from the middle of the list: 1..4 from the head
    EXPECT_EQ(a->z_order, 1u);
    EXPECT_EQ(bar->z_order, 4u);
    wn_raise_window(a.get()); // a 5, b 6, one number free, bar 8; then lowered by 1
    EXPECT_EQ(a->z_order, 4u);
    EXPECT_EQ(b->z_order, 5u);
    EXPECT_EQ(bar->z_order, 7u);
}

TEST(WindowStacking, ClampKeepsBoundsThenScreenAndAWideWindowEndsLeftOfZero)
{
    sc_screen.width = 640, sc_screen.height = 480;
    auto w = new_window();
    struct Case { int x, y, width, min_w, max_w, want_x, want_width; };
    // The screen is 640 wide and the window keeps a 2-pixel margin. A 700-wide window gets 640 -
    // 700 - 2 = -62. A width of 50 under min 100 becomes 100 at x 2. A width of 300 at x 600 is
    // cut to 200 and placed at 640 - 200 - 2 = 438.
    const Case cases[] = {
        {10, 10, 700, 0, 1000, -62, 700},
        {0, 10, 50, 100, 200, 2, 100},
        {600, 10, 300, 100, 200, 438, 200},
        {10, 10, 50, 300, 200, 10, 200}, // the maximum wins when the bounds cross
    };
    for (const Case &c : cases) {
        w->x = c.x, w->y = c.y, w->width = c.width, w->height = 20;
        w->min_width = c.min_w, w->max_width = c.max_w, w->min_height = 0, w->max_height = 100;
        wn_clamp_window(w.get());
        EXPECT_EQ(w->x, c.want_x) << c.x << " " << c.width;
        EXPECT_EQ(w->width, c.want_width) << c.x << " " << c.width;
    }
}

TEST(WindowHits, RectangleWithMarginAndIconisedTab)
{
    auto w = new_window();
    w->x = 100, w->y = 100, w->width = 200, w->height = 150;
    // The window counts as hit 7 pixels outside its edges: 100 - 7 = 93 on the left and top, 300 +
    // 7 = 307 on the right and 250 + 7 = 257 at the bottom. Column 92 misses.
    EXPECT_EQ(wnut_in_window(w.get(), 93, 93), 1u);
    EXPECT_EQ(wnut_in_window(w.get(), 307, 257), 1u);
    EXPECT_EQ(wnut_in_window(w.get(), 92, 100), 0u);
    w->hidden = 1;
    EXPECT_EQ(wnut_in_window(w.get(), 150, 150), 0u);
    w->hidden = 0;
    w->iconised = 1;
    std::snprintf(w->title, sizeof w->title, "ABCD");
    w->icon_x = 10, w->icon_y = 500;
    // An iconised window is hit only on its title tab at icon_x, icon_y, with the same 7-pixel
    // margin on the left and top. Here it spans 3..88 across and ends at 515 down.
    EXPECT_EQ(wnut_in_window(w.get(), 3, 493), 1u);
    EXPECT_EQ(wnut_in_window(w.get(), 88, 515), 1u);
    EXPECT_EQ(wnut_in_window(w.get(), 89, 515), 0u);
    EXPECT_EQ(wnut_in_window(w.get(), 3, 516), 0u);
    w->iconised = 0;
    w->kind = WN_MENUBAR_WINDOW;
    // A menubar window is never hit by this test, even inside its rectangle.
    EXPECT_EQ(wnut_in_window(w.get(), 150, 150), 0u);
}

TEST(PaneFitting, MarginsVisibilityAndThumbAtTheTrackEnd)
{
    auto w = new_window();
    w->width = 600, w->height = 400;
    WNT_pane_geometry g = {};
    g.x = 20, g.full_width = 640, g.full_height = 100;
    // Flag 1 takes 13 more pixels off the visible width than flag 0 does: 545 against 558.
    wn_fit_pane(w.get(), &g, 1);
    EXPECT_EQ(g.visible_width, 545);
    wn_fit_pane(w.get(), &g, 0);
    EXPECT_EQ(g.visible_width, 558);

    g = {};
    g.full_width = 100, g.full_height = 260, g.visible_width = 100;
    // A pane is shown from a visible height of 50 upward.
    for (const auto &[visible, shown] : {std::pair{49, false}, {50, true}}) {
        g.visible_height = visible;
        EXPECT_EQ(wn_pane_shown(g), shown) << visible;
    }

    g = {};
    g.full_width = g.visible_width = 300, g.content_width = 1000, g.scroll_x = 900;
    w->width = 2000;
    // The scroll offset can't pass content minus visible, 1000 - 300 = 700.
    wn_fit_pane(w.get(), &g, 1);
    EXPECT_EQ(g.scroll_x, 700); // the largest offset
    WNT_scroll_bar bar;
    wn_hscroll_geometry(w.get(), &g, &bar);
    EXPECT_EQ(bar.usable, 268);
    // The thumb is usable x usable / content, 71 pixels here. At the largest offset it ends
    // exactly at the track's end.
    EXPECT_EQ(bar.thumb_length, 268 * 268 / 1000);
    EXPECT_EQ(bar.thumb_pos + bar.thumb_length, bar.usable);
    g.content_width = 0; // guarded: no division by an empty content
    wn_hscroll_geometry(w.get(), &g, &bar);
    // With empty content the thumb still has a length of at least 8.
    EXPECT_GE(bar.thumb_length, 8);
}

TEST(TextLines, SplitsAtLineFeedsAndKeepsTheTableBounded)
{
    struct Case { const char *text; std::vector<int> starts, lengths; };
    // Each line's length includes its line feed, or the terminator for the last line: "ab\ncd"
    // gives 3 and 3. An empty text is one line of length 1, and a trailing line feed adds a line
    // of length 1.
    const Case cases[] = {
        {"ab\ncd", {0, 3}, {3, 3}},
        {"", {0}, {1}},
        {"ab\n", {0, 3}, {3, 1}},
    };
    for (const Case &c : cases) {
        wnut_split_text_lines(c.text);
        ASSERT_EQ(wnut_line_count, static_cast<int>(c.starts.size())) << c.text;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(wnut_line_start[i], c.starts[i]) << c.text;
            EXPECT_EQ(wnut_line_length[i], c.lengths[i]) << c.text;
        }
    }
}

// Starts the logs in the temporary directory of each test, so the error file read below holds only
// this test's output.
class WindowLogTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_start_logs();
    }
};

TEST_F(WindowLogTest, TooManyLinesJoinTheRestIntoTheLastWithOneError)
{
    // WNUT_MAX_LINES + 5 line feeds give more lines than the table holds, so the last entry takes
    // everything from its start.
    std::string text(WNUT_MAX_LINES + 5, '\n');
    wnut_split_text_lines(text.c_str());
    EXPECT_EQ(wnut_line_count, WNUT_MAX_LINES);
    EXPECT_EQ(wnut_line_start[WNUT_MAX_LINES - 1], WNUT_MAX_LINES - 1);
    EXPECT_EQ(wnut_line_length[WNUT_MAX_LINES - 1], 7); // five line feeds, one more and the end
    const std::string log = read_file("error_fl.txt");
    // find and rfind agree only if "more than" appears once: the overflow is reported one time,
    // not once per line.
    EXPECT_EQ(log.find("more than"), log.rfind("more than"));
    EXPECT_NE(log.find("more than"), std::string::npos);
}

TEST(EditScroll, CaretKeptInViewByWholeGlyphs)
{
    auto w = new_window();
    WNT_pane_body &p = w->panes[0].body;
    p.g = {};
    p.text = {};
    p.g.full_width = 150, p.g.full_height = 110;
    struct Case { uint32_t column, row; int sx, sy; };
    // Column 19 still fits in the 150-wide pane, while column 20 scrolls by 7. Row 7 scrolls by 11
    // down.
    for (const Case &c : {Case{20, 0, 7, 0}, Case{19, 0, 0, 0}, Case{0, 7, 0, 11}}) {
        p.g.scroll_x = p.g.scroll_y = 0;
        p.text.caret_column = c.column, p.text.caret_row = c.row;
        wnut_clamp_edit_scroll(w.get(), 0);
        EXPECT_EQ(p.g.scroll_x, c.sx) << c.column;
        EXPECT_EQ(p.g.scroll_y, c.sy) << c.row;
    }
}

TEST(ListRecords, SelectByIdAndClampScroll)
{
    WNT_list_item items[3] = {{"a", 5}, {"b", 9}, {"c", 9}};
    WNT_gadget g{};
    g.kind = WN_LIST;
    g.b.u = 3, g.c.u = 0, g.d = items;
    // Id 9 appears twice; the first match, index 1, is selected, and 0 is returned when a match is
    // found.
    EXPECT_EQ(wn_select_list_item(&g, 9), 0u);
    EXPECT_EQ(g.c.u, 1u);
    // An id that is missing returns 1 and leaves the selection as it was.
    EXPECT_EQ(wn_select_list_item(&g, 4), 1u);
    EXPECT_EQ(g.c.u, 1u);
    g.height = 5, g.a.i = 30;
    // Three items fit in five rows, so any offset falls to 0.
    wn_clamp_list_scroll(&g);
    EXPECT_EQ(g.a.i, 0);
    g.b.u = 10, g.a.i = 100;
    wn_clamp_list_scroll(&g);
    // Ten items with five rows visible allow (10 - 5) x 11 = 55, so the offset counts 11 pixels
    // per row.
    EXPECT_EQ(g.a.i, 55);
    g.a.i = -4; // never raised
    wn_clamp_list_scroll(&g);
    EXPECT_EQ(g.a.i, -4);
}

TEST(WindowLabels, LongNamesAreCutToTheField)
{
    auto w = new_window();
    const std::string name(300, 'X');
    wn_set_label(w->title, "STAR %s", name.c_str());
    // A title that doesn't fit is cut to the field size less one, leaving room for the terminator.
    EXPECT_EQ(std::strlen(w->title), static_cast<size_t>(WN_LABEL_SIZE - 1));
}

} // namespace
