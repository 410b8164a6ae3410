// Mouse routing and gadget input: presses, drags, held arrows, keys and menus, frame by frame.
#include "ui_test_support.h"

#include "platform/platform_input.h"

#include <memory>

namespace {

// Builds one window at (100, 100), 400 by 300, bounded to 50..800 each way. Its first pane is a
// buttons pane whose 300 by 200 content is all visible and starts 20 pixels in. Every gadget slot
// starts unused, and the current and previous input states start empty. Because of this, the first
// press a test sends is a fresh edge and only the gadgets the test creates can take it.
class WindowInputTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_start_logs();
        // The screen is large enough that the resize test's far drag is stopped by the window's
        // own 800 maximum: at x 200 an 800-wide window still ends at 1000, inside 1280.
        sc_screen.width = 1280, sc_screen.height = 1024;
        // Both the current and the previous key and button arrays are zeroed, so nothing counts as
        // held or just pressed in the first frame.
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        std::fill(std::begin(di_old_keys), std::end(di_old_keys), 0);
        di_mouse_state = {}, di_old_mouse_state = {};
        game_mouse_x = game_old_mouse_x = 0;
        game_mouse_y = game_old_mouse_y = 0;
        w_ = std::make_unique<WNT_window>();
        WNT_window &w = *w_;
        wn_init_window(&w);
        w.x = 100, w.y = 100, w.width = 400, w.height = 300;
        w.min_width = w.min_height = 50, w.max_width = w.max_height = 800;
        w.z_order = 1;
        // The window and its pane keep a pointer to this fixture member, so the fixture must
        // outlive the window that uses it.
        w.fill_colour = &no_fill_;
        // Neither a pane nor a gadget starts active; the edit-pane test later checks that a press
        // made pane 1 active.
        w.active_pane = w.active_gadget = -1;
        w.frames_held = 0;
        WNT_pane &p = w.panes[0];
        p.type = WN_PANE_BUTTONS;
        p.body.frame_style = 0;
        p.body.fill_colour = &no_fill_;
        p.body.g = {};
        p.body.g.x = 20, p.body.g.y = 20;
        p.body.g.full_width = p.body.g.content_width = 300;
        p.body.g.full_height = p.body.g.content_height = 200;
        p.body.g.visible_width = 300, p.body.g.visible_height = 200;
        // With every slot marked unused, a press can reach only the gadgets that the test itself
        // sets up through gadget().
        for (WNT_gadget &g : p.body.gadgets)
            g.kind = WN_GADGET_UNUSED;
    }

    // A gadget of pane 0 at (x, y) of the content, left-aligned: its box starts at 122 + x, 122 + y.
    WNT_gadget &gadget(int index, uint8_t kind, int x, int y)
    {
        WNT_gadget &g = w_->panes[0].body.gadgets[index];
        // The slot is re-initialised first so nothing from an earlier use carries over; the fields
        // set after it override whatever wn_init_gadget leaves.
        wn_init_gadget(&g);
        g.kind = kind;
        g.alignment = 0;
        g.x = x, g.y = y;
        // Callbacks are cleared so that only the tests that count calls see one, and they assign
        // it themselves.
        g.callback = nullptr;
        return g;
    }

    // One frame: the pointer at (x, y) with the left button held or not.
    uint32_t frame(int x, int y, bool down)
    {
        // The last pointer position becomes the old one, so drags can measure how far the pointer
        // moved since the previous frame.
        game_old_mouse_x = game_mouse_x, game_old_mouse_y = game_mouse_y;
        game_mouse_x = x, game_mouse_y = y;
        // Input edges come from comparing this state with the previous one: a press is a button
        // down now that was up before, and a release is the reverse.
        di_old_mouse_state = di_mouse_state;
        // Only the high bit marks a button as down, following the DirectInput state layout.
        di_mouse_state.buttons[0] = down ? 0x80 : 0;
        // This frame's keys become the previous ones and then are cleared, so a key sent by
        // key_frame counts as released here rather than pressed again.
        std::copy(std::begin(di_keys), std::end(di_keys), std::begin(di_old_keys));
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        // The pointer shape and hover depth are reset before every read, so a test that reads
        // wn_cursor_kind afterwards sees only what this window set.
        wn_cursor_kind = WN_POINTER_ARROW;
        wn_hover_z = 0;
        // The result is the window's state code, such as a mouse state, WN_MS_MENU_OPEN or
        // WN_CLOSED, and the tests compare it directly.
        return wn_get_user_input(w_.get());
    }

    // One frame, the pointer still, in which a key goes down (it was up at the previous read).
    uint32_t key_frame(uint8_t key)
    {
        // The pointer stays where it was: old and current positions become equal, so no drag
        // movement is reported.
        game_old_mouse_x = game_mouse_x, game_old_mouse_y = game_mouse_y;
        // Copying the current button state into the old one makes this frame show no button edge;
        // a button that was held stays held.
        di_old_mouse_state = di_mouse_state;
        // Clearing the old keys makes the key below a fresh press even if the previous frame also
        // had it down.
        std::fill(std::begin(di_old_keys), std::end(di_old_keys), 0);
        std::fill(std::begin(di_keys), std::end(di_keys), 0);
        di_keys[key] = 0x80;
        return wn_get_user_input(w_.get());
    }

    uint32_t no_fill_ = WN_NO_FILL;
    std::unique_ptr<WNT_window> w_;
};

// Shared call counter for gadget callbacks; each test that reads it sets it to 0 first.
int calls_ = 0;
void count_call(uint32_t, uint32_t) { ++calls_; }

TEST_F(WindowInputTest, HeldSpinArrowActsOnThePressThenFromTheTenthFrameHeld)
{
    int value = 500;
    WNT_gadget &g = gadget(0, WN_SPIN_INT, 50, 50);
    // Range 0..1000 with the value pointer in d; the press moves it from 500 to 400, and a further
    // 100 on each repeat step.
    g.a.i = 0, g.b.i = 1000, g.c.i = 1, g.d = &value;
    // A frame with the button up comes first, so the next frame's press is a new edge.
    frame(0, 0, false);
    frame(173, 175, true); // the outer decreasing arrow
    EXPECT_EQ(value, 400);
    // After the press frame, nine held frames change nothing; the tenth held frame is the first
    // repeat, and from then on every held frame repeats.
    for (int held = 1; held <= 9; ++held)
        frame(173, 175, true);
    EXPECT_EQ(value, 400);
    frame(173, 175, true);
    EXPECT_EQ(value, 300);
    frame(173, 175, true);
    EXPECT_EQ(value, 200);
    // 200 goes to 100 and then to 0, and the last three frames stay at 0.
    for (int held = 0; held < 5; ++held)
        frame(173, 175, true);
    EXPECT_EQ(value, 0); // never below the minimum
}

TEST_F(WindowInputTest, SpinPressBetweenItsArrowsCallsBackWithoutChangingTheValue)
{
    int value = 500;
    calls_ = 0;
    WNT_gadget &g = gadget(0, WN_SPIN_INT, 50, 50);
    g.a.i = 0, g.b.i = 1000, g.c.i = 1, g.d = &value;
    // The callback is the only sign of the press between the arrows, so the counter measures it.
    g.callback = count_call;
    frame(0, 0, false);
    frame(265, 175, true); // the number, between the arrows
    EXPECT_EQ(calls_, 1);
    // The middle press repeats on the same schedule as the arrows: nothing for nine held frames, a
    // second call on the tenth, and the value never moves.
    for (int held = 1; held <= 9; ++held)
        frame(265, 175, true);
    EXPECT_EQ(calls_, 1);
    frame(265, 175, true); // the tenth frame held
    EXPECT_EQ(calls_, 2);
    EXPECT_EQ(value, 500);
}

TEST_F(WindowInputTest, SliderThumbDragFollowsThePointer)
{
    float value = 0.0f;
    WNT_gadget &g = gadget(0, WN_SLIDER_FLOAT, 50, 50);
    // Range 0..1 with step 0.1, starting at 0, so the thumb sits at the left end of the track
    // where the first press lands.
    g.a.f = 0.0f, g.b.f = 1.0f, g.c.f = 0.1f, g.d = &value;
    frame(0, 0, false);
    frame(172 + 13, 176, true);
    // Dragging 36 pixels to the right moves the value by 0.5, half the range.
    frame(172 + 13 + 36, 176, true);
    EXPECT_FLOAT_EQ(value, 0.5f);
    frame(900, 176, true); // still dragged outside, clamped
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(WindowInputTest, CheckBoxTurnsAnyValueIntoZeroAndZeroIntoOne)
{
    // Any non-zero value counts as checked, so the first press turns 7 into 0 rather than toggling
    // one bit.
    uint32_t value = 7;
    WNT_gadget &g = gadget(0, WN_CHECK_BOX, 50, 50);
    g.d = &value;
    calls_ = 0;
    g.callback = count_call;
    const int box_x = 172 + 7 + 3; // after the empty label
    frame(0, 0, false);
    frame(box_x, 175, true);
    EXPECT_EQ(value, 0u);
    // A release between the presses is needed; otherwise the second frame with the button down
    // would count as held, not pressed.
    frame(box_x, 175, false);
    frame(box_x, 175, true);
    EXPECT_EQ(value, 1u);
    // Each toggle calls back once, so two presses make two calls.
    EXPECT_EQ(calls_, 2);
}

TEST_F(WindowInputTest, FullEditFieldIgnoresCharactersAndBackspaceAtTheStartDoesNothing)
{
    // Eight characters fill the eight-column field, leaving only the terminator.
    char text[9] = "ABCDEFGH";
    WNT_gadget &g = gadget(0, WN_EDIT_FIELD, 50, 50);
    g.width = 8, g.d = text;
    frame(0, 0, false);
    frame(172, 175, true); // the first column: caret 0
    EXPECT_EQ(w_->mouse_state, WN_MS_EDIT_FOCUS);
    EXPECT_EQ(g.c.i, 0);
    // Releasing the button keeps edit focus; the keys below go to this field.
    frame(172, 175, false);
    // A full field drops a typed character instead of pushing one out.
    key_frame(DIK_X);
    EXPECT_STREQ(text, "ABCDEFGH");
    key_frame(0x0E); // Backspace
    EXPECT_STREQ(text, "ABCDEFGH");
    // Delete removes the character under the caret and frees one column, so the next character
    // fits.
    key_frame(0xD3); // Delete
    EXPECT_STREQ(text, "BCDEFGH");
    // The character goes in at caret 0 and the caret moves one column on; it is stored in lower
    // case.
    key_frame(DIK_X);
    EXPECT_STREQ(text, "xBCDEFGH");
    EXPECT_EQ(g.c.i, 1);
}

TEST_F(WindowInputTest, TextBoxCaretMovesByColumnsAndRows)
{
    // Fifteen characters over 10 columns give a full row 0 and a row 1 of 5.
    char text[31] = "ABCDEFGHIJKLMNO"; // 15 characters in 10 columns
    WNT_gadget &g = gadget(0, WN_TEXT_BOX, 50, 50);
    g.width = 10, g.height = 3, g.d = text;
    frame(0, 0, false);
    // A press inside the box then a release gives the box edit focus, so the key frames below
    // reach it.
    frame(180, 176, true);
    frame(180, 176, false);
    ASSERT_EQ(w_->mouse_state, WN_MS_EDIT_FOCUS);
    struct Case { int column, row; uint8_t key; int want_column, want_row; };
    // The caret is set directly in a.i (column) and b.i (row) before each key. Down from column 3
    // reaches row 1 because row 1 holds 5 characters; Left from the start of a row goes to the
    // last column of the row above.
    const Case cases[] = {
        {9, 0, 0xCD, 0, 1}, // Right at the last column goes to the next row
        {7, 0, 0xD0, 7, 0}, // Down: 7 is not below 15 mod 10
        {3, 0, 0xD0, 3, 1},
        {0, 1, 0xCB, 9, 0}, // Left from a row's start
    };
    for (const Case &c : cases) {
        g.a.i = c.column, g.b.i = c.row;
        key_frame(c.key);
        EXPECT_EQ(g.a.i, c.want_column) << c.column << "," << c.row;
        EXPECT_EQ(g.b.i, c.want_row) << c.column << "," << c.row;
    }
}

TEST_F(WindowInputTest, EditPaneBackspaceAtALineStartJoinsTheLines)
{
    char text[32] = "ab\ncd";
    // A second pane, of edit type, lies below the buttons pane at content offset (20, 240) in the
    // same window.
    WNT_pane &p = w_->panes[1];
    p.type = WN_PANE_EDIT;
    p.body.frame_style = 0;
    p.body.fill_colour = &no_fill_;
    p.body.g = {};
    p.body.g.x = 20, p.body.g.y = 240;
    p.body.g.full_width = p.body.g.visible_width = 300;
    p.body.g.full_height = p.body.g.visible_height = 50;
    p.body.text = {};
    p.body.text.text = text;
    // A capacity one below the buffer size leaves room for the terminator.
    p.body.text.capacity = 31;
    frame(0, 0, false);
    frame(123, 354, true); // row 1, column 0
    frame(123, 354, false);
    ASSERT_EQ(w_->active_pane, 1);
    EXPECT_EQ(p.body.text.caret_row, 1u);
    EXPECT_EQ(p.body.text.caret_column, 0u);
    // Backspace at the start of row 1 removes the line feed: "ab" and "cd" join. The caret then
    // sits where "cd" now begins, row 0, column 2.
    key_frame(0x0E);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(p.body.text.caret_row, 0u);
    EXPECT_EQ(p.body.text.caret_column, 2u);
}

TEST_F(WindowInputTest, ChoiceOpensWithTheSelectionOverItsBoxAndCommitsOnRelease)
{
    WNT_list_item items[3] = {{"FIVE", 5}, {"NINE", 9}, {"TWELVE", 12}};
    uint32_t value = 9;
    WNT_gadget &g = gadget(0, WN_CHOICE, 50, 50);
    // x and y are set again after wn_init_choice, so the gadget's place doesn't depend on what
    // that call leaves in them.
    wn_init_choice(&g);
    g.x = 50, g.y = 50;
    // a.u is the item count, c.id points at the id that a choice commits to, and d holds the
    // items.
    g.a.u = 3, g.c.id = &value, g.d = items;
    frame(0, 0, false);
    frame(175, 175, true);
    EXPECT_EQ(w_->mouse_state, WN_MS_CHOICE_OPEN);
    // The list opens at index 1, the item whose id matches the current value 9.
    EXPECT_EQ(g.b.i, 1);
    frame(175, 172 - 18 + 4, true); // the first row lies one entry above the box
    // The release commits the id of the row under the pointer and ends the open state.
    frame(175, 172 - 18 + 4, false);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(w_->mouse_state, 0u);
}

TEST_F(WindowInputTest, ListWithoutCallbackStillSelects)
{
    WNT_list_item items[3] = {{"A", 1}, {"B", 2}, {"C", 3}};
    WNT_gadget &g = gadget(0, WN_LIST, 50, 50);
    // Ten columns by three rows showing three items from the top, with the first item selected.
    g.width = 10, g.height = 3, g.a.i = 0, g.b.u = 3, g.c.u = 0, g.d = items;
    frame(0, 0, false);
    // Rows are 11 pixels apart below a 2-pixel inset from the box at 172, so this point lies 3
    // pixels into row 1.
    frame(180, 172 + 2 + 11 + 3, true); // the second row
    EXPECT_EQ(g.c.u, 1u);
    frame(180, 172 + 2 + 11 + 3, true); // held: released, then taken again next frame
    // Moved down one row to 172 + 2 + 22 while still held, the list takes the press again and
    // selects row 2.
    frame(180, 172 + 2 + 22 + 3, true);
    EXPECT_EQ(g.c.u, 2u);
}

TEST_F(WindowInputTest, TitleDragMovesAndCornerDragResizesWithinBounds)
{
    // The window needs a title, so that a press near its top counts as a title-bar drag.
    std::snprintf(w_->title, sizeof w_->title, "MAP");
    frame(130, 110, false);
    frame(130, 110, true);
    // The pointer moved by (100, 50), so the window moves from (100, 100) to (200, 150).
    frame(230, 160, true);
    EXPECT_EQ(w_->x, 200);
    EXPECT_EQ(w_->y, 150);
    frame(230, 150, false);
    // After the move the window spans 200..600 by 150..450, so this press lands on its
    // bottom-right corner.
    frame(600, 450, true); // bottom-right corner zone
    // A move of (100, 30) grows 400 by 300 to 500 by 330.
    frame(700, 480, true);
    EXPECT_EQ(w_->width, 500);
    EXPECT_EQ(w_->height, 330);
    // The pointer would take the width to 1000, but it stops at max_width 800. The mouse state
    // stays in the resize state while the button is held outside the window.
    frame(1200, 1000, true); // held far outside: still resizing, up to the bounds
    EXPECT_EQ(w_->width, 800);
    EXPECT_EQ(w_->mouse_state, WN_MS_SIZE_BOTTOM_RIGHT);
}

TEST_F(WindowInputTest, CloseIconWithoutItsFlagFallsIntoTheCornerZoneAndOnlyHigherWindowsSetThePointer)
{
    frame(0, 0, false);
    // (103, 103) is 3 pixels inside the window's top-left corner; hovering there sets pointer kind
    // 1 while the window's z_order is above 0.
    frame(103, 103, false);
    EXPECT_EQ(wn_cursor_kind, 1u);
    w_->z_order = 0; // the lowest window never claims the shape
    frame(103, 103, false);
    EXPECT_EQ(wn_cursor_kind, 0u);
    w_->z_order = 1;
    // With close_icon off, a press there starts a top-left resize and the window stays shown.
    EXPECT_EQ(frame(103, 103, true), WN_MS_SIZE_TOP_LEFT);
    EXPECT_EQ(w_->hidden, 0u);
    frame(103, 103, false);
    // With the flag on, the same press closes the window: it returns WN_CLOSED and sets hidden.
    w_->close_icon = 1;
    EXPECT_EQ(frame(103, 103, true), WN_CLOSED);
    EXPECT_EQ(w_->hidden, 1u);
}

TEST_F(WindowInputTest, MenuOpensOnPressAndItsItemShowsAndRaisesItsWindowOnRelease)
{
    // The menu's target starts hidden and is linked after the menubar, so numbering and raising
    // can reach both through next and previous.
    auto target = std::make_unique<WNT_window>();
    wn_init_window(target.get());
    target->hidden = 1;
    WNT_window &bar = *w_;
    wn_init_window(&bar);
    bar.kind = WN_MENUBAR_WINDOW;
    bar.next = target.get(), target->previous = &bar;
    bar.panes[0].type = WN_PANE_MENUBAR;
    WNT_menu &menu = bar.panes[0].bar.menus[0];
    wn_init_menu(&menu);
    wn_set_label(menu.label, "CONTACTS");
    // Menu 0 owns items 0..2 and its title sits at x 310, so a press at x 320 falls on it.
    menu.x = 310, menu.first_item = 0, menu.item_count = 3;
    for (int i = 0; i < 3; ++i) {
        WNT_menu_item &item = bar.panes[0].bar.items[i];
        wn_init_menu_item(&item);
        item.menu = 0;
        wn_set_label(item.label, "ITEM %d", i);
    }
    // Only item 1 names a window to show.
    bar.panes[0].bar.items[1].window = target.get();
    menu.drop_width = 90; // as the last drawing stored it
    frame(0, 0, false);
    EXPECT_EQ(frame(320, 10, true), WN_MS_MENU_OPEN);
    // The drop-down begins at 22 + 3 with rows 18 high, so y 48 is 5 pixels into the second row,
    // item 1. Holding the button there only highlights it.
    frame(320, 22 + 3 + 18 + 5, true);
    EXPECT_EQ(target->hidden, 1u);
    // The release acts on the item: its window is shown and raised.
    frame(320, 22 + 3 + 18 + 5, false);
    EXPECT_EQ(target->hidden, 0u);
    EXPECT_EQ(target->z_order, 1u); // raised; the menubar stays above it
    EXPECT_EQ(bar.z_order, 3u);
    frame(320, 10, true);
    // Choosing the item again doesn't toggle the window; a shown target stays shown.
    frame(320, 22 + 3 + 18 + 5, false); // again: shown stays shown
    EXPECT_EQ(target->hidden, 0u);
}

} // namespace
