// Mouse routing inside a window (close, iconise, resize, move, scroll, menus) and gadget input by
// kind, with the keyboard for edit fields, text boxes and edit panes.
#include "ui/ui_local.h"

#include "base/screen.h"
#include "platform/platform_input.h"

#include <algorithm>
#include <cstring>

// Key codes the edit input reads; newly pressed means down now and up at the previous read.
constexpr uint8_t WN_KEY_BACK = 0x0E, WN_KEY_UP = 0xC8, WN_KEY_LEFT = 0xCB, WN_KEY_RIGHT = 0xCD,
                  WN_KEY_DOWN = 0xD0, WN_KEY_DELETE = 0xD3;

// True only on the frame a key goes down. di_keys holds this read and di_old_keys the previous
// one, so a key that stays held counts once and never repeats.
static bool wn_key(uint8_t key)
{
    return di_keys[key] && !di_old_keys[key];
}

// Writes the three fields that together name the owner of the mouse. Every handler compares all
// three before acting on a held press, so they are always set together.
static void wn_capture(WNT_window *w, uint32_t state, int32_t pane, int32_t gadget)
{
    w->mouse_state = state;
    w->active_pane = pane;
    w->active_gadget = gadget;
}

// The -1 pane and gadget match no index, so after this no handler's ownership test passes until
// something captures again.
static void wn_release(WNT_window *w)
{
    wn_capture(w, WN_MS_NONE, -1, -1);
}

// Claims the pointer shape for this window while no higher window has.
static void wn_pointer(const WNT_window *w, uint32_t kind)
{
    // wn_hover_z is the highest z_order that has set the pointer this frame. Only a strictly
    // higher window replaces it, so a window at z 5 cannot undo a shape chosen by one at z 7, and
    // an equal z does not claim again.
    if (wn_hover_z < w->z_order) {
        wn_cursor_kind = kind;
        wn_hover_z = w->z_order;
    }
}

static int32_t wn_title_len(const WNT_window *w)
{
    // Bounded by WN_LABEL_SIZE, so a title that fills its whole buffer with no terminator still
    // gives a length within the buffer.
    return static_cast<int32_t>(strnlen(w->title, WN_LABEL_SIZE));
}

/* ---- gadgets ---- */

static bool wn_holds(const WNT_window *w, uint32_t pane, uint32_t gadget, bool low16)
{
    // Spin and slider captures pack an arrow or part code into the upper 16 bits of active_gadget,
    // so low16 masks that off and compares only the index. Buttons and lists store the bare index
    // and compare the whole value.
    const uint32_t index = low16 ? (static_cast<uint32_t>(w->active_gadget) & 0xFFFF)
                                 : static_cast<uint32_t>(w->active_gadget);
    return w->mouse_state == WN_MS_GADGET_PRESSED && w->active_pane == static_cast<int32_t>(pane) &&
           index == gadget;
}

// The hit box: the drawn box, 16 high where the drawn height is automatic; edges inside.
static WNT_box wn_hit_box(const WNT_window *w, uint32_t pane, const WNT_gadget &g)
{
    WNT_box b = wn_gadget_box(w, w->panes[pane].body.g, g);
    // Lists and text boxes keep their drawn height because their height counts rows. Other gadgets
    // whose height is -1 (automatic) get a WN_GH + 5 hit height.
    if (g.height == -1 && g.kind != WN_LIST && g.kind != WN_TEXT_BOX)
        b.h = WN_GH + 5;
    return b;
}

static bool wn_in_box(const WNT_mouse &m, const WNT_box &b)
{
    return wn_in(m.x, m.y, b.x, b.y, b.x + b.w, b.y + b.h);
}

static void wn_call(const WNT_gadget &g, uint32_t pane, uint32_t gadget)
{
    // A gadget built without a callback is still handled; only the call is skipped.
    if (g.callback)
        g.callback(pane, gadget);
}

static uint32_t wn_button_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    // Labels and inactive buttons never capture the mouse and never call back.
    if (g.kind == WN_LABEL || g.kind == WN_INACTIVE_BUTTON)
        return 0;
    // On a later frame of the same press, a push button calls back every frame it stays held,
    // while other kinds drop the capture at once, so they act once per press. The state left
    // behind is returned, which decides whether the pane's gadget loop stops here.
    if (wn_holds(w, pane, index, false) && m.down) {
        if (g.kind == WN_PUSH_BUTTON)
            wn_call(g, pane, index);
        else
            wn_release(w);
        return w->mouse_state;
    }
    WNT_box b = wn_hit_box(w, pane, g);
    // Tick and check boxes are hit only on their square, which is drawn after the label. The box
    // is moved right by the label's glyph width plus 7 and made as wide as it is high.
    if (g.kind == WN_TICKED_BOX || g.kind == WN_EMPTY_BOX || g.kind == WN_CHECK_BOX) {
        const int32_t lw = WN_GW * static_cast<int32_t>(strnlen(g.label, WN_LABEL_SIZE));
        b.x += lw + 7;
        b.w = b.h;
    }
    // wn_pressed means the button went down this frame, so dragging onto a button with the button
    // already held does not press it. Any existing capture also blocks it.
    if (!(wn_in_box(m, b) && w->mouse_state == WN_MS_NONE && wn_pressed(m)))
        return 0;
    wn_capture(w, WN_MS_GADGET_PRESSED, static_cast<int32_t>(pane), static_cast<int32_t>(index));
    // The uint32 at d flips between 0 and 1 on each press. Any nonzero value reads as set and
    // becomes 0.
    if (g.kind == WN_CHECK_BOX && g.d) {
        uint32_t &v = *static_cast<uint32_t *>(g.d);
        v = v == 0 ? 1 : 0;
    }
    wn_call(g, pane, index);
    return WN_MS_GADGET_PRESSED;
}

// Steps a spin or slider value and keeps it within its bounds.
static void wn_step_value(WNT_gadget &g, int32_t steps)
{
    // Without a value pointer there is nothing to step.
    if (!g.d)
        return;
    if (g.kind == WN_SPIN_FLOAT || g.kind == WN_SLIDER_FLOAT) {
        float &v = *static_cast<float *>(g.d);
        // The upper bound max(a, b) keeps std::clamp's lo <= hi rule when b < a, and then every
        // value pins to a. Example: a 0, b 10, c 0.5, value 3, steps -10 gives 3 - 5 = -2, clamped
        // to 0.
        v = std::clamp(v + static_cast<float>(steps) * g.c.f, g.a.f, std::max(g.a.f, g.b.f));
    } else {
        int32_t &v = *static_cast<int32_t *>(g.d);
        // Worked in 64 bits so steps * c and the sum cannot overflow int32 before the clamp. For
        // example, a value near INT32_MAX stepped by +100 is still pinned to b.
        const int64_t next = static_cast<int64_t>(v) + static_cast<int64_t>(steps) * g.c.i;
        v = static_cast<int32_t>(std::clamp<int64_t>(next, g.a.i, std::max(g.a.i, g.b.i)));
    }
}

static uint32_t wn_spin_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    uint32_t result = 0;
    const WNT_box b = wn_hit_box(w, pane, g);
    // A held press keeps the capture; the arrow code stored when the press began decides the step.
    if (wn_holds(w, pane, index, true) && m.down) {
        result = WN_MS_GADGET_PRESSED;
    } else if (wn_in_box(m, b) && w->mouse_state == WN_MS_NONE && m.down) {
        // Three 10-pixel zones from the left edge give codes 1, 2, 3 and three from the right edge
        // give 17, 18, 19. The later test wins on shared boundaries, and a press between them
        // leaves 0. Example: box x 100, width 80. A click at 110 (dx 10) first matches 1, then 2
        // overrides it. A click at 175 lies in 170..180, giving 17.
        uint32_t code = 0;
        const int32_t dx = m.x - b.x, right = b.x + b.w;
        if (dx >= 0 && dx <= 10) code = 1;
        if (dx >= 10 && dx <= 20) code = 2;
        if (dx >= 20 && dx <= 30) code = 3;
        if (m.x >= right - 10 && m.x <= right) code = 17;
        if (m.x >= right - 20 && m.x <= right - 10) code = 18;
        if (m.x >= right - 30 && m.x <= right - 20) code = 19;
        // The code goes into the upper 16 bits of active_gadget with the index in the lower bits.
        // frames_held restarts so the first step happens on this frame.
        wn_capture(w, WN_MS_GADGET_PRESSED, static_cast<int32_t>(pane),
                   static_cast<int32_t>(index | code << 16));
        w->frames_held = 0;
        result = WN_MS_GADGET_PRESSED;
    }
    // Only this field's own capture steps it: a window state held by another gadget (an edit
    // field's focus) would read that gadget's number as an arrow code and step this value.
    if (result != 0 && (w->frames_held == 0 || w->frames_held > 9)) {
        // Codes 1..3 step by -100, -10, -1 from the outermost left zone inward. Codes 17..19
        // mirror them as +100, +10, +1 from the outermost right zone. Each step is then scaled by
        // c in wn_step_value, so code 17 with c 2 adds 200.
        static const int32_t steps[] = {0, -100, -10, -1};
        const uint32_t code = static_cast<uint32_t>(w->active_gadget) >> 16;
        const int32_t s = code >= 1 && code <= 3 ? steps[code]
                          : code >= 17 && code <= 19 ? -steps[code - 16] : 0;
        if (s != 0)
            wn_step_value(g, s);
        wn_call(g, pane, index); // a press between the arrows calls back too, changing nothing
    }
    return result;
}

static uint32_t wn_slider_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    const WNT_box b = wn_hit_box(w, pane, g);
    // The thumb offset o runs over 0..track and is drawn at b.x + 13 + o.
    const int32_t track = b.w - 28;
    uint32_t result = 0;
    if (wn_holds(w, pane, index, true) && m.down) {
        result = WN_MS_GADGET_PRESSED;
    } else if (w->mouse_state == WN_MS_NONE && m.down && wn_in(m.y, 0, b.y, 0, b.y + b.h, 0)) {
        int32_t o = 0;
        if (g.d) {
            // The thumb as drawn.
            if (g.kind == WN_SLIDER_FLOAT) {
                // The thumb offset is track * (value - a) / (b - a), and the division is skipped
                // when b <= a. Example (int): a 0, b 100, value 25, b.w 128 gives track 100 and o
                // 25, so the thumb centre is at b.x + 38.
                float f = static_cast<float>(track) * (*static_cast<float *>(g.d) - g.a.f);
                if (g.b.f - g.a.f > 0.0f)
                    f /= g.b.f - g.a.f;
                o = static_cast<int32_t>(f);
            } else {
                int64_t v = (static_cast<int64_t>(*static_cast<int32_t *>(g.d)) - g.a.i) * track;
                if (static_cast<int64_t>(g.b.i) - g.a.i > 0)
                    v /= static_cast<int64_t>(g.b.i) - g.a.i;
                o = static_cast<int32_t>(v);
            }
        }
        const int32_t tx = b.x + 13 + o;
        uint32_t part = 0;
        // The thumb (tx - 7 .. tx + 3) is tested first, so a thumb near either end wins over the
        // arrows. Part 1 is the left arrow and 17 the right. A press on the bare track captures
        // nothing.
        if (m.x >= tx - 7 && m.x <= tx + 3)
            part = 32;
        else if (m.x >= b.x && m.x <= b.x + 10)
            part = 1;
        else if (m.x >= b.x + b.w - 10 && m.x <= b.x + b.w)
            part = 17;
        if (part != 0) {
            wn_capture(w, WN_MS_GADGET_PRESSED, static_cast<int32_t>(pane),
                       static_cast<int32_t>(index | part << 16));
            w->frames_held = 0;
            result = WN_MS_GADGET_PRESSED;
        }
    }
    const uint32_t part = static_cast<uint32_t>(w->active_gadget) >> 16;
    // Thumb drags update on every held frame. Arrows step on the press frame and then after 9 held
    // frames, as in the spin field.
    if (result != 0 && (part == 32 || w->frames_held == 0 || w->frames_held > 9) && g.d) {
        if (part == 1)
            wn_step_value(g, -1);
        else if (part == 17)
            wn_step_value(g, 1);
        else if (part == 32 && track > 0) {
            if (g.kind == WN_SLIDER_FLOAT) {
                float &v = *static_cast<float *>(g.d);
                // This inverts the thumb formula: value = a + (m.x - (b.x + 13)) * (b - a) /
                // track, then clamped. Example: a 0, b 100, track 100, pointer at b.x + 63 gives
                // 50.
                v = g.a.f + static_cast<float>(m.x - (b.x + 13)) * (g.b.f - g.a.f) /
                                static_cast<float>(track);
                v = std::clamp(v, g.a.f, std::max(g.a.f, g.b.f));
            } else {
                int32_t &v = *static_cast<int32_t *>(g.d);
                // The product is formed in 64 bits. The division is by track, which the branch
                // condition keeps above 0.
                const int64_t next = g.a.i + static_cast<int64_t>(m.x - (b.x + 13)) *
                                                 (static_cast<int64_t>(g.b.i) - g.a.i) / track;
                v = static_cast<int32_t>(std::clamp<int64_t>(next, g.a.i, std::max(g.a.i, g.b.i)));
            }
        }
        // The callback runs on each acting frame, even when the clamp left the value unchanged.
        wn_call(g, pane, index);
    }
    return result;
}

static bool wn_focused_on(const WNT_window *w, uint32_t pane, int32_t gadget)
{
    return w->mouse_state == WN_MS_EDIT_FOCUS && w->active_pane == static_cast<int32_t>(pane) &&
           w->active_gadget == gadget;
}

// Inserts a character at a text position, the rest moved one place on; the caller checked room.
static void wn_insert(char *text, size_t at, char c)
{
    // At is clamped to len, so inserting past the end appends. The move covers len - at + 1 bytes
    // so the terminator shifts too, which means the buffer needs room for len + 2 bytes.
    const size_t len = std::strlen(text);
    at = std::min(at, len);
    std::memmove(text + at + 1, text + at, len - at + 1);
    text[at] = c;
}

static void wn_remove(char *text, size_t at)
{
    // A position at or past the end removes nothing. Otherwise len - at bytes move down, including
    // the terminator.
    const size_t len = std::strlen(text);
    if (at < len)
        std::memmove(text + at, text + at + 1, len - at);
}

static uint32_t wn_edit_field_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    char *text = static_cast<char *>(g.d);
    if (!text)
        return 0;
    const int32_t columns = std::max(g.width, 0);
    const WNT_box b = wn_hit_box(w, pane, g);
    // A press inside the field takes the focus and puts the caret at the clicked column, (m.x -
    // (b.x + 7)) / WN_GW, limited to 0..len. A click past the text lands at its end.
    if (wn_in_box(m, b) && wn_pressed(m)) {
        wn_capture(w, WN_MS_EDIT_FOCUS, static_cast<int32_t>(pane), static_cast<int32_t>(index));
        const int32_t len = static_cast<int32_t>(strnlen(text, static_cast<size_t>(columns)));
        g.c.i = std::clamp((m.x - (b.x + 7)) / WN_GW, 0, len);
    }
    // A new press anywhere clears the focus in wn_get_user_input before this runs, so only a press
    // on this field keeps it. Focus otherwise lasts past the release.
    if (!wn_focused_on(w, pane, static_cast<int32_t>(index)))
        return 0;
    const int32_t len = static_cast<int32_t>(strnlen(text, static_cast<size_t>(columns)));
    text[len] = '\0'; // the buffer holds width + 1 bytes
    g.c.i = std::clamp(g.c.i, 0, len);
    // Zero means no character this frame. A newline is ignored because the field has one line.
    const uint8_t c = di_get_key_char();
    if (c == '\n') {
    } else if (c == 0) {
        // Several keys can act in the same frame, each one using the caret as the previous key
        // left it.
        if (wn_key(WN_KEY_BACK) && g.c.i > 0)
            wn_remove(text, static_cast<size_t>(--g.c.i));
        if (wn_key(WN_KEY_DELETE))
            wn_remove(text, static_cast<size_t>(g.c.i));
        if (wn_key(WN_KEY_LEFT) && g.c.i > 0)
            --g.c.i;
        if (wn_key(WN_KEY_RIGHT) && g.c.i < len)
            ++g.c.i;
    } else if (len < columns) {
        wn_insert(text, static_cast<size_t>(g.c.i), static_cast<char>(c));
        g.c.i = std::min(g.c.i + 1, columns);
    }
    // This returns the focus state, which is nonzero, so the pane's gadget loop stops at the
    // focused field.
    return w->mouse_state;
}

static uint32_t wn_text_box_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    char *text = static_cast<char *>(g.d);
    // The caret is column a.i and row b.i, and text position is b.i * C + a.i. The text fills row
    // by row with no line breaks. C and R are at least 1, so the divisions and the C * R bound are
    // defined.
    const int32_t C = std::max(g.width, 1), R = std::max(g.height, 1);
    if (!text)
        return 0;
    const WNT_box b = wn_hit_box(w, pane, g);
    // A caret at or past the end of the text moves to the end: column len % C, row len / C.
    // Example: C 10, len 23, a click at row 4 column 2 (position 42) becomes column 3, row 2.
    auto clamp_caret = [&]() {
        const int32_t len = static_cast<int32_t>(strnlen(text, static_cast<size_t>(C * R)));
        if (len == 0)
            g.a.i = g.b.i = 0;
        else if (len <= g.b.i * C + g.a.i)
            g.a.i = len % C, g.b.i = len / C;
    };
    if (wn_in_box(m, b) && wn_pressed(m)) {
        wn_capture(w, WN_MS_EDIT_FOCUS, static_cast<int32_t>(pane), static_cast<int32_t>(index));
        // The clicked column and row are measured from 7 and 3 pixels inside the box.
        g.a.i = std::max((m.x - (b.x + 7)) / WN_GW, 0);
        g.b.i = std::max((m.y - (b.y + 3)) / WN_GH, 0);
        clamp_caret();
    }
    if (!wn_focused_on(w, pane, static_cast<int32_t>(index)))
        return 0;
    const int32_t len = static_cast<int32_t>(strnlen(text, static_cast<size_t>(C * R)));
    text[len] = '\0';
    const uint8_t c = di_get_key_char();
    // Steps the caret back one place, wrapping to the last column of the previous row. Callers
    // check at_start first, so the row never goes below 0.
    auto back = [&]() {
        if (g.a.i > 0)
            --g.a.i;
        else
            g.a.i = C - 1, --g.b.i;
    };
    // Worked out once before the keys, so Backspace and Left in the same frame both test the
    // caret's starting place.
    const bool at_start = g.a.i == 0 && g.b.i == 0;
    if (c == '\n') {
    } else if (c == 0) {
        // Backspace moves back, then removes the character now under the caret, which is the one
        // before the original caret.
        if (wn_key(WN_KEY_BACK) && !at_start) {
            back();
            wn_remove(text, static_cast<size_t>(g.b.i * C + g.a.i));
        }
        if (wn_key(WN_KEY_DELETE))
            wn_remove(text, static_cast<size_t>(g.b.i * C + g.a.i));
        if (wn_key(WN_KEY_LEFT) && !at_start)
            back();
        // Right advances within the row, or wraps to column 0 of the next row only if that row
        // already holds text (row < len / C).
        if (wn_key(WN_KEY_RIGHT)) {
            if (g.a.i < C - 1)
                ++g.a.i;
            else if (g.b.i < len / C)
                g.a.i = 0, ++g.b.i;
        }
        // Up and Down change only the row. clamp_caret afterwards pulls a caret that passed the
        // end of the text back to the end.
        if (wn_key(WN_KEY_UP) && g.b.i > 0)
            --g.b.i;
        if (wn_key(WN_KEY_DOWN) &&
            (g.b.i < len / C - 1 || (g.b.i < len / C && g.a.i < len % C)))
            ++g.b.i;
        clamp_caret();
    } else if (len < C * R) {
        // The len < C * R test guarantees room. The caret advances and wraps to the next row at
        // column C.
        wn_insert(text, static_cast<size_t>(std::min(g.b.i * C + g.a.i, len)), static_cast<char>(c));
        if (++g.a.i >= C)
            g.a.i = 0, ++g.b.i;
    }
    return w->mouse_state;
}

// Declared ahead because the list's scroll bar uses the shared bar code in the scroll bar section
// below.
static uint32_t wn_list_scroll_input(WNT_window *w, WNT_pane_geometry *block, uint32_t pane,
                                     uint32_t index);

static uint32_t wn_list_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_pane_geometry &pg = w->panes[pane].body.g;
    const WNT_mouse m = wn_mouse();
    const WNT_box b = wn_gadget_box(w, pg, g);
    // g.b.u is the row count, g.a.i the scroll offset in pixels and g.c.u the selected row. With 4
    // or more rows, a window-relative geometry is built from the list's box, and the shared scroll
    // bar input runs on it. The new offset is copied back.
    if (g.b.u >= 4) {
        WNT_pane_geometry block = {};
        block.x = b.x - w->x;
        block.y = b.y + 1 - w->y;
        block.scroll_y = g.a.i;
        block.visible_width = b.w - 10;
        block.visible_height = b.h - 1;
        block.content_height = static_cast<int32_t>(g.b.u) * WN_GH;
        const uint32_t r = wn_list_scroll_input(w, &block, pane, index);
        // A nonzero result means the list's bar owns the mouse, so the selection is not touched
        // this frame.
        if (r != 0) {
            g.a.i = block.scroll_y;
            return r;
        }
    }
    // A list is offered a callback on each selection; one built without it still selects.
    if (wn_holds(w, pane, index, false) && m.down) {
        wn_release(w);
        wn_call(g, pane, index);
        return 0;
    }
    // y1 is the screen top of the rows: window y + pane y + the gadget's y less the pane's scroll,
    // + 3. The hit area leaves out the 12 rightmost pixels, where the bar lies.
    const int32_t y1 = w->y + pg.y + (g.y - pg.scroll_y) + 3;
    const int32_t hr = g.height * WN_GH;
    if (wn_in(m.x, m.y, b.x, y1, b.x + b.w - 12, y1 + hr + 2) && w->mouse_state == WN_MS_NONE &&
        m.down) {
        wn_capture(w, WN_MS_GADGET_PRESSED, static_cast<int32_t>(pane), static_cast<int32_t>(index));
        if (g.b.u > 0) {
            // The row counts from the top of the whole list, scroll included. With a.i 0, a click
            // 2 pixels below y1 picks row 0. With a.i scrolled by 3 * WN_GH, the same click picks
            // row 3. The result is clamped to 0..b.u - 1.
            const int32_t row = (m.y - (y1 - g.a.i + 2)) / WN_GH;
            g.c.u = static_cast<uint32_t>(std::clamp<int32_t>(row, 0, static_cast<int32_t>(g.b.u) - 1));
        }
        wn_call(g, pane, index);
        return WN_MS_GADGET_PRESSED;
    }
    return 0;
}

static uint32_t wn_choice_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_gadget &g = w->panes[pane].body.gadgets[index];
    const WNT_mouse m = wn_mouse();
    const WNT_box b = wn_gadget_box(w, w->panes[pane].body.g, g);
    // s is the selected entry. eh, the closed box's height, is also the height of each entry in
    // the open list.
    const int32_t s = wn_choice_selected(g), eh = b.h;
    const bool open = w->mouse_state == WN_MS_CHOICE_OPEN &&
                      w->active_pane == static_cast<int32_t>(pane) &&
                      w->active_gadget == static_cast<int32_t>(index);
    // When closed, a fresh press in the box opens the list with the current selection highlighted
    // in g.b.i.
    if (!open) {
        if (w->mouse_state == WN_MS_NONE && wn_pressed(m) && wn_in_box(m, b)) {
            g.b.i = s;
            wn_capture(w, WN_MS_CHOICE_OPEN, static_cast<int32_t>(pane), static_cast<int32_t>(index));
            return WN_MS_CHOICE_OPEN;
        }
        // 0 even while another gadget of the pane holds the capture: answering with that state
        // would end the pane's loop here, and a held push button, spin arrow or slider thumb
        // later in the pane would stop acting while the button is held.
        return 0;
    }
    // d points to g.a.u items. On release, the highlighted item's id is written through g.c.id and
    // the list closes.
    const WNT_list_item *items = static_cast<const WNT_list_item *>(g.d);
    if (!m.down) {
        // Released with nothing highlighted, the value stays as it was.
        if (items && g.c.id && g.b.i >= 0 && g.b.u < g.a.u)
            *g.c.id = items[g.b.u].id;
        wn_release(w);
        return 0;
    }
    // The open list is drawn with the selected entry over the box, so its top t lies s entries
    // above b.y. Example: eh 20, s 2, b.y 100 gives t 60, and a pointer at y 95 highlights entry
    // 1. Outside the list the highlight stays put.
    const int32_t t = b.y - s * eh;
    if (eh > 0 && wn_in(m.x, m.y, b.x, t, b.x + b.w, t + static_cast<int32_t>(g.a.u) * eh))
        g.b.i = std::min((m.y - t) / eh, static_cast<int32_t>(g.a.u) - 1);
    return WN_MS_CHOICE_OPEN;
}

static uint32_t wn_gadget_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    // Kinds not listed here take no input.
    switch (w->panes[pane].body.gadgets[index].kind) {
    case WN_PUSH_BUTTON: case WN_LABEL: case WN_INACTIVE_BUTTON: case WN_PRESS_BUTTON:
    case WN_TICKED_BOX: case WN_EMPTY_BOX: case WN_CHECK_BOX: case WN_OWNER_BUTTON:
        return wn_button_input(w, pane, index);
    case WN_SPIN_FLOAT: case WN_SPIN_INT: return wn_spin_input(w, pane, index);
    case WN_SLIDER_FLOAT: case WN_SLIDER_INT: return wn_slider_input(w, pane, index);
    case WN_EDIT_FIELD: return wn_edit_field_input(w, pane, index);
    case WN_LIST: return wn_list_input(w, pane, index);
    case WN_CHOICE: return wn_choice_input(w, pane, index);
    case WN_TEXT_BOX: return wn_text_box_input(w, pane, index);
    default: return 0;
    }
}

/* ---- edit pane ---- */

static uint32_t wn_edit_pane_input(WNT_window *w, uint32_t pane)
{
    // The caret is a row and column in t. The line tables wnut_line_start, wnut_line_length and
    // wnut_line_count are filled by wnut_split_text_lines, which runs again here because the text
    // may have changed since the last frame.
    WNT_pane_body &p = w->panes[pane].body;
    WNT_text_block &t = p.text;
    if (!t.text)
        return 0;
    const WNT_mouse m = wn_mouse();
    const int32_t ox = w->x + 2 + p.g.x, oy = w->y + 2 + p.g.y;
    wnut_split_text_lines(t.text);
    // A press in the visible area takes the focus (gadget 0) and places the caret at the clicked
    // row and column, counting the pane's scroll.
    if (wn_in(m.x, m.y, ox, oy, ox + p.g.visible_width, oy + p.g.visible_height) && wn_pressed(m)) {
        wn_capture(w, WN_MS_EDIT_FOCUS, static_cast<int32_t>(pane), 0);
        t.caret_column = static_cast<uint32_t>(std::max((m.x - (ox - p.g.scroll_x)) / WN_GW, 0));
        t.caret_row = static_cast<uint32_t>(std::max((m.y - (oy - p.g.scroll_y)) / WN_GH, 0));
    }
    // Keeps the row within the line count and the column below the line's length, so a click past
    // a line's end lands on its last place.
    auto clamp_caret = [&]() {
        t.caret_row = std::min(t.caret_row, static_cast<uint32_t>(wnut_line_count - 1));
        t.caret_column = std::min(t.caret_column,
                                  static_cast<uint32_t>(wnut_line_length[t.caret_row] - 1));
    };
    // This runs even without the focus, so a caret set by a click is already valid before any key
    // uses it.
    clamp_caret();
    if (!wn_focused_on(w, pane, 0))
        return 0;
    // The caret's text position comes from the line table as split before this frame's key.
    const size_t at = static_cast<size_t>(wnut_line_start[t.caret_row]) + t.caret_column;
    const uint8_t c = di_get_key_char();
    if (c == 0) {
        const bool start = t.caret_row == 0 && t.caret_column == 0;
        auto back = [&]() {
            if (t.caret_column > 0) {
                --t.caret_column;
            } else {
                --t.caret_row;
                t.caret_column = static_cast<uint32_t>(wnut_line_length[t.caret_row] - 1);
            }
        };
        // One key a frame: the line table and the caret's text position are worked out once, so a
        // second key newly pressed in the same frame would edit at a stale place.
        if (wn_key(WN_KEY_BACK) && !start) {
            // Back moves the caret first, so removing at at - 1 deletes the character it now sits
            // on. When it crossed a line, that is the previous line's last position.
            back();
            wn_remove(t.text, at - 1);
        } else if (wn_key(WN_KEY_DELETE)) {
            wn_remove(t.text, at);
        } else if (wn_key(WN_KEY_LEFT) && !start) {
            back();
        } else if (wn_key(WN_KEY_RIGHT)) {
            if (t.caret_column < static_cast<uint32_t>(wnut_line_length[t.caret_row] - 1))
                ++t.caret_column;
            else if (t.caret_row + 1 < static_cast<uint32_t>(wnut_line_count))
                t.caret_column = 0, ++t.caret_row;
        } else if (wn_key(WN_KEY_UP) && t.caret_row > 0) {
            --t.caret_row;
        } else if (wn_key(WN_KEY_DOWN) && t.caret_row + 1 < static_cast<uint32_t>(wnut_line_count)) {
            ++t.caret_row;
        }
        // After an edit the lines are split again so the caret is clamped against the new text.
        // wnut_clamp_edit_scroll then adjusts the pane's scroll.
        wnut_split_text_lines(t.text);
        clamp_caret();
        wnut_clamp_edit_scroll(w, static_cast<int>(pane));
        return w->mouse_state;
    }
    // Capacity bounds the string length. A typed newline starts a new line with the caret at
    // column 0.
    if (std::strlen(t.text) < t.capacity) {
        wn_insert(t.text, at, static_cast<char>(c));
        if (c == '\n')
            t.caret_column = 0, ++t.caret_row;
        else
            ++t.caret_column;
    }
    wnut_clamp_edit_scroll(w, static_cast<int>(pane));
    return 0;
}

/* ---- scroll bars ---- */

// One bar's input along its axis: arrows, thumb and track. `first` is the state of its first
// arrow; the next two are the second arrow and the thumb.
static uint32_t wn_bar_input(WNT_window *w, const WNT_scroll_bar &bar, int32_t *scroll,
                             int32_t content, int32_t visible, uint32_t pane, int32_t gadget,
                             uint32_t first, int32_t arrow, int32_t offset)
{
    // The pointer is reduced to along and across the bar's axis, so one routine serves vertical,
    // horizontal and list bars.
    const WNT_mouse m = wn_mouse();
    const int32_t along = bar.vertical ? m.y : m.x, across = bar.vertical ? m.x : m.y;
    const int32_t start = bar.vertical ? bar.y : bar.x, side = bar.vertical ? bar.x : bar.y;
    // press_x/press_y hold the pointer's last position along the axis. wn_get_user_input resets
    // them at the start of each press, and a thumb drag moves them each frame.
    int32_t *press = bar.vertical ? &w->press_y : &w->press_x;
    const bool inside = across >= side && across <= side + bar.thickness;
    // Held states continue only for the pane that owns the capture and, for a list bar, its
    // gadget. Pane bars pass -1 and match any gadget.
    const bool mine = w->active_pane == static_cast<int32_t>(pane) &&
                      (gadget < 0 || w->active_gadget == gadget);
    const uint32_t s = w->mouse_state;
    // The largest scroll offset, which is 0 when the content fits.
    const int32_t most = std::max(content - visible, 0);
    // Records this bar as owner. Pane bars leave active_gadget as it is.
    auto take = [&](uint32_t state) {
        w->mouse_state = state;
        w->active_pane = static_cast<int32_t>(pane);
        if (gadget >= 0)
            w->active_gadget = gadget;
        return state;
    };
    const bool in_first = inside && along >= start && along < start + arrow;
    const bool in_last = inside && along > start + bar.length - arrow && along <= start + bar.length;
    // An arrow scrolls by 1 on the press and on every held frame after that, within 0..most.
    if ((in_first && s == 0) || (s == first && mine)) {
        *scroll = std::max(*scroll - 1, 0);
        return take(first);
    }
    if ((in_last && s == 0) || (s == first + 1 && mine)) {
        *scroll = std::min(*scroll + 1, most);
        return take(first + 1);
    }
    const int32_t thumb = start + offset + bar.thumb_pos;
    const bool on_thumb = inside && along >= thumb && along <= thumb + bar.thumb_length;
    if ((on_thumb && s == 0) || (s == first + 2 && mine)) {
        // A drag converts pointer movement into content movement: delta * (content - visible) /
        // room. Example: usable 200, thumb 50, content 1000, visible 250 gives room 150, so a
        // 3-pixel move scrolls 3 * 750 / 150 = 15. A room under 2 sets the scroll to 0.
        const int32_t room = bar.usable - bar.thumb_length;
        if (room < 2)
            *scroll = 0;
        else
            *scroll = std::clamp(*scroll + static_cast<int32_t>(static_cast<int64_t>(along - *press) *
                                                                (content - visible) / room),
                                 0, most);
        *press = along;
        return take(first + 2);
    }
    // A press on the track pages one visible size toward the pointer, once per press and with no
    // capture. List bars return the thumb state so the list skips its selection. Pane bars return
    // 0.
    if (inside && along >= start + arrow && along <= start + bar.length - arrow && wn_pressed(m) &&
        s == 0) {
        *scroll = std::clamp(along < thumb ? *scroll - visible : *scroll + visible, 0, most);
        return gadget >= 0 ? first + 2 : 0;
    }
    return 0;
}

static uint32_t wn_hscroll_input(WNT_window *w, WNT_pane_geometry *g, uint32_t pane)
{
    // A bar takes input only when the content is larger than the view and the button is down.
    if (!(g->visible_width < g->content_width) || !wn_mouse().down)
        return 0;
    WNT_scroll_bar bar;
    wn_hscroll_geometry(w, g, &bar);
    return wn_bar_input(w, bar, &g->scroll_x, g->content_width, g->visible_width, pane, -1,
                        WN_MS_HSCROLL_LEFT, 16, 16);
}

static uint32_t wn_vscroll_input(WNT_window *w, WNT_pane_geometry *g, uint32_t pane)
{
    if (!(g->visible_height < g->content_height) || !wn_mouse().down)
        return 0;
    WNT_scroll_bar bar;
    wn_vscroll_geometry(w, g, &bar);
    return wn_bar_input(w, bar, &g->scroll_y, g->content_height, g->visible_height, pane, -1,
                        WN_MS_VSCROLL_UP, 16, 16);
}

static uint32_t wn_list_scroll_input(WNT_window *w, WNT_pane_geometry *block, uint32_t pane,
                                     uint32_t index)
{
    if (!wn_mouse().down)
        return 0;
    WNT_scroll_bar bar;
    wn_list_scroll_geometry(w, block, &bar);
    return wn_bar_input(w, bar, &block->scroll_y, block->content_height, block->visible_height,
                        pane, static_cast<int32_t>(index), WN_MS_LIST_UP, 10, 10);
}

/* ---- panes ---- */

static uint32_t wn_pane_scroll_input(WNT_window *w, uint32_t pane)
{
    WNT_pane_body &p = w->panes[pane].body;
    // Panes with frame_style 0 have no bars. A horizontal bar only marks the pane active, and the
    // vertical bar's result is returned.
    if (p.frame_style == 0)
        return 0;
    if (wn_hscroll_input(w, &p.g, pane) != 0)
        w->active_pane = static_cast<int32_t>(pane);
    const uint32_t v = wn_vscroll_input(w, &p.g, pane);
    if (v != 0)
        w->active_pane = static_cast<int32_t>(pane);
    return v;
}

static uint32_t wn_button_pane_input(WNT_window *w, uint32_t pane)
{
    // The first gadget that answers nonzero ends the loop, so gadgets after it get no input this
    // frame.
    for (uint32_t i = 0; i < WN_MAX_GADGETS; ++i) {
        const uint32_t r = wn_gadget_input(w, pane, i);
        if (r != 0)
            return r;
    }
    return 0;
}

static uint32_t wn_pane_input(WNT_window *w, uint32_t pane)
{
    const uint32_t type = w->panes[pane].type;
    if (type == WN_PANE_UNUSED || type == WN_PANE_MENUBAR)
        return 0;
    const uint32_t result = wn_pane_scroll_input(w, pane);
    const WNT_pane_body &p = w->panes[pane].body;
    const WNT_mouse m = wn_mouse();
    const int32_t px = w->x + p.g.x, py = w->y + p.g.y;
    // Gadgets get input when the pointer is in the pane, when the window holds a capture, or when
    // the button is up, so a focused field keeps receiving keys. Their results are not returned;
    // only the scroll result is.
    if (wn_in(m.x, m.y, px, py, px + p.g.visible_width, py + p.g.visible_height) ||
        w->mouse_state != 0 || !m.down) {
        if (type == WN_PANE_BUTTONS)
            wn_button_pane_input(w, pane);
        else if (type == WN_PANE_EDIT)
            wn_edit_pane_input(w, pane);
    }
    return result;
}

static uint32_t wn_panes_input(WNT_window *w)
{
    // While a pane holds the capture, only that pane gets input.
    if (w->active_pane >= 0 && w->active_pane < WN_MAX_PANES)
        return wn_pane_input(w, static_cast<uint32_t>(w->active_pane));
    for (uint32_t i = 0; i < WN_MAX_PANES; ++i) {
        if (w->panes[i].type == WN_PANE_UNUSED)
            continue;
        const uint32_t r = wn_pane_input(w, i);
        if (r != 0)
            return r;
    }
    return 0;
}

/* ---- menubar ---- */

static int32_t wn_bar_height()
{
    return wnut_skin_pieces[41].height;
}

static uint32_t wn_menu_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_menu &menu = w->panes[pane].bar.menus[index];
    const WNT_mouse m = wn_mouse();
    const bool open = w->mouse_state == WN_MS_MENU_OPEN &&
                      w->active_pane == static_cast<int32_t>(pane) &&
                      w->active_gadget == static_cast<int32_t>(index);
    // An open menu ignores a released button here. The menubar pane clears the state once its
    // items have seen the release.
    if (open && !m.down)
        return 0;
    const int32_t len = WN_GW * static_cast<int32_t>(strnlen(menu.label, WN_LABEL_SIZE));
    // A width of -1 means the label's glyph width plus two glyphs. A height of -1 comes from the
    // skin. The title is centred vertically in the bar.
    const int32_t width = menu.width == -1 ? len + 2 * WN_GW : menu.width;
    const int32_t height = menu.height == -1 ? wnut_skin_pieces[47].height : menu.height;
    const int32_t top = wn_bar_height() / 2 - height / 2;
    int32_t left = menu.x;
    // Alignment 1 centres the title on menu.x, 2 ends it there, and any other value starts it
    // there.
    if (menu.alignment == 1)
        left -= width / 2;
    else if (menu.alignment == 2)
        left -= width;
    if (!(wn_in(m.x, m.y, left, top, left + width, top + height) && w->mouse_state == 0 &&
          wn_pressed(m)))
        return 0;
    // Opening captures the mouse, runs the callback, and shows and raises the menu's window if it
    // has one.
    wn_capture(w, WN_MS_MENU_OPEN, static_cast<int32_t>(pane), static_cast<int32_t>(index));
    if (menu.callback)
        menu.callback(pane, index);
    if (menu.window) {
        menu.window->iconised = 0;
        menu.window->hidden = 0;
        wn_raise_window(menu.window);
    }
    return WN_MS_MENU_OPEN;
}

static uint32_t wn_menu_item_input(WNT_window *w, uint32_t pane, uint32_t index)
{
    WNT_menubar_body &bar = w->panes[pane].bar;
    const WNT_menu_item &item = bar.items[index];
    if (item.menu >= WN_MAX_MENUS)
        return 0;
    const WNT_menu &menu = bar.menus[item.menu];
    const WNT_mouse m = wn_mouse();
    // A height of -1 means 18. Items stack below the bar from the menu's first_item: top = bar
    // height + 3 + (index - first_item) * h. Example: bar 20, first_item 4, index 6 gives top 59.
    const int32_t h = item.height == -1 ? 18 : item.height;
    const int32_t top = wn_bar_height() + 3 + (static_cast<int32_t>(index) - menu.first_item) * h;
    // An item acts on release over it, and only while its own menu is the open one.
    if (wn_in(m.x, m.y, menu.x, top, menu.x + menu.drop_width, top + h) &&
        w->mouse_state == WN_MS_MENU_OPEN && w->active_gadget == static_cast<int32_t>(item.menu) &&
        wn_released(m)) {
        if (item.callback)
            item.callback(pane, index);
        // An item shows its window and raises it; it never hides one already shown.
        if (item.window) {
            item.window->iconised = 0;
            item.window->hidden = 0;
            wn_raise_window(item.window);
        }
    }
    return 0;
}

static uint32_t wn_menubar_pane_input(WNT_window *w, uint32_t pane)
{
    if (w->panes[pane].type != WN_PANE_MENUBAR)
        return 0;
    WNT_menubar_body &bar = w->panes[pane].bar;
    // Menus are tested first. One that opens ends this frame's menubar input before the items are
    // looked at.
    for (uint32_t i = 0; i < WN_MAX_MENUS; ++i)
        if (bar.menus[i].in_use == 1) {
            const uint32_t r = wn_menu_input(w, pane, i);
            if (r != 0)
                return r;
        }
    for (uint32_t i = 0; i < WN_MAX_MENU_ITEMS; ++i)
        if (bar.items[i].in_use == 1)
            wn_menu_item_input(w, pane, i);
    // On release the state clears, closing the open menu after its items have seen the release.
    if (!wn_mouse().down)
        w->mouse_state = WN_MS_NONE;
    return 0;
}

static uint32_t wn_menubar_input(WNT_window *w)
{
    const WNT_mouse m = wn_mouse();
    // With nothing held, the owner is reset and the press origin is taken from the pointer.
    if (w->mouse_state == WN_MS_NONE) {
        w->active_pane = w->active_gadget = -1;
        w->press_x = m.x, w->press_y = m.y;
    }
    // An open menu's pane gets the input first and keeps the mouse while its state holds.
    if (w->active_pane >= 0 && w->active_pane < WN_MAX_PANES) {
        const uint32_t r = wn_menubar_pane_input(w, static_cast<uint32_t>(w->active_pane));
        if (w->mouse_state != 0)
            return w->mouse_state;
        if (r != 0)
            return r;
    }
    // Below the bar with nothing held, the menubar leaves the mouse to other windows.
    if (m.y > wn_bar_height() && w->mouse_state == WN_MS_NONE)
        return 0;
    // Takes the arrow pointer with a hover z one below its own, so a window above it can still
    // claim the pointer.
    wn_cursor_kind = WN_POINTER_ARROW;
    wn_hover_z = w->z_order - 1;
    return wn_menubar_pane_input(w, 0);
}

/* ---- the window ---- */

static void wn_move_by_pointer(WNT_window *w, const WNT_mouse &m)
{
    // The window follows the pointer's movement since the last frame, then is clamped. The state
    // becomes a move so the drag continues while held.
    w->x += m.x - m.old_x;
    w->y += m.y - m.old_y;
    wn_clamp_window(w);
    w->mouse_state = WN_MS_MOVE;
}

static uint32_t wn_icon_input(WNT_window *w)
{
    const WNT_mouse m = wn_mouse();
    // t is the icon's title width, the title's glyphs plus 31. The hit rectangles below are
    // offsets from icon_x and icon_y.
    const int32_t t = WN_GW * wn_title_len(w) + 31, ix = w->icon_x, iy = w->icon_y;
    const uint32_t s = w->mouse_state;
    // Outside the icon with nothing held, the icon takes no input.
    if (!wn_in(m.x, m.y, ix - 7, iy - 7, ix + t + 19, iy + 15) && s == 0) {
        w->mouse_state = 0;
        return 0;
    }
    // The close box at the icon's left hides the window rather than restoring it.
    if (wn_in(m.x, m.y, ix - 4, iy - 4, ix + 10, iy + 10) && s == 0 && w->close_icon && m.down) {
        w->hidden = 1;
        w->iconised = 0;
        w->mouse_state = 0;
        return 0;
    }
    if (m.down)
        wn_raise_window(w);
    // The box at the icon's right end restores the window.
    if (wn_in(m.x, m.y, ix + t + 6, iy - 4, ix + t + 19, iy + 10) && s == 0 && m.down) {
        w->iconised = 0;
        w->mouse_state = 0;
        return 0;
    }
    // A drag moves the icon, then keeps it at least 2 pixels inside the screen on each side,
    // measured with the title width t and a height of 15.
    if (((wn_in(m.x, m.y, ix - 7, iy - 7, ix + t + 7, iy + 22) && s == 0) || s == WN_MS_MOVE) &&
        m.down) {
        w->icon_x += m.x - m.old_x;
        w->icon_y += m.y - m.old_y;
        wn_clamp_window(w);
        w->mouse_state = WN_MS_MOVE;
        const int32_t sw = sc_screen.width, sh = sc_screen.height;
        w->icon_x = std::max(w->icon_x, 2);
        if (w->icon_x + t > sw - 2)
            w->icon_x = sw - 2 - t;
        w->icon_y = std::max(w->icon_y, 2);
        if (w->icon_y + 15 > sh - 2)
            w->icon_y = sh - 2 - 15;
        return WN_MS_MOVE;
    }
    // Any other press on the icon holds a state that is neither 0 nor a move, so the drag branch
    // does not start on this press.
    if (s == 0 && m.down)
        w->mouse_state = WN_MS_TAB_PRESSED;
    return w->mouse_state;
}

struct WNT_zone {
    int32_t x0, y0, x1, y1; // relative to x (or x + w) and y (or y + h), see the flags
    bool right_x, bottom_y;  // measured from the right edge, from the bottom edge
    // The pointer kind claimed through wn_pointer while hovering this zone.
    uint32_t pointer;
    bool left, top, right, bottom; // the edges that follow the pointer
};

// The resize zones in the order they are tested; each is a corner's or an edge's hit rectangle.
static const WNT_zone wn_zones[8] = {
    {-8, -8, 26, 26, false, false, 1, true, true, false, false},
    {-27, -8, 17, 26, true, false, 3, false, true, true, false},
    {-7, -16, 17, 15, false, true, 2, true, false, false, true},
    {-9, -18, 15, 15, true, true, 4, false, false, true, true},
    {-8, -8, 8, 2, false, false, 5, false, true, false, false},   // top: x - 8 .. x + w + 8
    {-8, -2, 8, 8, false, true, 6, false, false, false, true},    // bottom
    {-8, -8, 2, 8, false, false, 7, true, false, false, false},   // left: y - 8 .. y + h + 8
    {-2, -8, 8, 8, true, false, 8, false, false, true, false},    // right
};

// Zones 4 and 5 span the full width and zones 6 and 7 the full height, with both ends offset from
// the window's edges. The corners anchor at one corner. Example: window x 100, width 200, y 50
// gives the top edge x 92..308, y 42..52, and the top-left corner x 92..126, y 42..76.
static bool wn_in_zone(const WNT_window *w, int k, const WNT_mouse &m)
{
    const WNT_zone &z = wn_zones[k];
    int32_t x0, x1, y0, y1;
    if (k == 4 || k == 5) { // the full width
        x0 = w->x + z.x0, x1 = w->x + w->width + z.x1;
        const int32_t base = k == 4 ? w->y : w->y + w->height;
        y0 = base + z.y0, y1 = base + z.y1;
    } else if (k == 6 || k == 7) { // the full height
        y0 = w->y + z.y0, y1 = w->y + w->height + z.y1;
        const int32_t base = k == 6 ? w->x : w->x + w->width;
        x0 = base + z.x0, x1 = base + z.x1;
    } else {
        const int32_t bx = z.right_x ? w->x + w->width : w->x;
        const int32_t by = z.bottom_y ? w->y + w->height : w->y;
        x0 = bx + z.x0, x1 = bx + z.x1, y0 = by + z.y0, y1 = by + z.y1;
    }
    return wn_in(m.x, m.y, x0, y0, x1, y1);
}

/*
==================
wn_get_user_input

One window's share of this frame's mouse: its icons, resize zones, title drag, panes and gadgets,
in that order. Returns the window's mouse state after the frame's input, WN_CLOSED, WN_ICONISED
or 0.
==================
*/
uint32_t wn_get_user_input(WNT_window *w)
{
    if (w->kind == WN_MENUBAR_WINDOW)
        return wn_menubar_input(w);
    if (w->hidden) {
        w->mouse_state = 0;
        return 0;
    }
    const WNT_mouse m = wn_mouse();
    // Release ends every capture except an edit focus or an open choice, which outlast it. A new
    // press then clears the focus, and the field takes it back only if the press lands on it.
    if (!m.down && w->mouse_state != WN_MS_EDIT_FOCUS && w->mouse_state != WN_MS_CHOICE_OPEN)
        w->mouse_state = 0;
    if (wn_pressed(m) && w->mouse_state == WN_MS_EDIT_FOCUS)
        w->mouse_state = 0;
    // An iconised window gets only the icon's input, with the owner and press origin reset every
    // frame.
    if (w->iconised) {
        w->active_pane = w->active_gadget = -1;
        w->press_x = m.x, w->press_y = m.y;
        w->frames_held = 0;
        return wn_icon_input(w);
    }
    // With no capture, the owner and press origin reset. Otherwise frames_held counts the held
    // frames for spin and slider repeat.
    if (w->mouse_state == 0) {
        w->active_pane = w->active_gadget = -1;
        w->press_x = m.x, w->press_y = m.y;
        w->frames_held = 0;
    } else {
        ++w->frames_held;
    }
    // The captured pane is served first. If it still holds the mouse, the rest of the window is
    // skipped.
    if (w->active_pane >= 0 && w->active_pane < WN_MAX_PANES) {
        wn_pane_input(w, static_cast<uint32_t>(w->active_pane));
        if (w->mouse_state != 0)
            return w->mouse_state;
    }
    const int32_t x = w->x, y = w->y, ww = w->width, h = w->height;
    // The 7-pixel margin lets the edge grips and icons, which reach outside the window, still be
    // hit.
    if (!wn_in(m.x, m.y, x - 7, y - 7, x + ww + 7, y + h + 7) && w->mouse_state == 0)
        return 0;
    if (m.down)
        wn_raise_window(w);
    // The arrow is the default. Using a hover z one below this window lets its own icons and zones
    // override it below.
    if (wn_hover_z < w->z_order) {
        wn_cursor_kind = WN_POINTER_ARROW;
        wn_hover_z = w->z_order - 1;
    }
    const uint32_t s = w->mouse_state;
    // The close box at the top-left corner hides the window and returns WN_CLOSED.
    if (w->close_icon && s == 0 && wn_in(m.x, m.y, x - 4, y - 4, x + 10, y + 10)) {
        wn_pointer(w, 9);
        if (wn_pressed(m)) {
            w->hidden = 1;
            w->mouse_state = 0;
            return WN_CLOSED;
        }
    }
    // The box at the top-right corner iconises the window and returns WN_ICONISED.
    if (s == 0 && wn_in(m.x, m.y, x + ww - 9, y - 4, x + ww + 4, y + 10)) {
        wn_pointer(w, 10);
        if (wn_pressed(m)) {
            w->iconised = 1;
            w->mouse_state = 0;
            return WN_ICONISED;
        }
    }
    // Zones are tested in table order and the first match wins. State k + 1 continues that zone's
    // resize while held, even after the pointer leaves it. Hovering alone only claims the pointer.
    for (int k = 0; k < 8; ++k) {
        const uint32_t zone = static_cast<uint32_t>(k + 1);
        if (!((wn_in_zone(w, k, m) && s == 0) || s == zone))
            continue;
        const WNT_zone &z = wn_zones[k];
        wn_pointer(w, z.pointer);
        if (!(m.down && (wn_pressed(m) || s == zone)))
            continue;
        // A left or top edge follows the pointer only while the pointer is beyond 2. The width or
        // height grows by the same amount, so the opposite edge stays put. Example: x 100, width
        // 200, pointer at 90 gives x 90, width 210.
        if (z.left && m.x > 2) {
            w->width += w->x - m.x;
            w->x = m.x;
        }
        if (z.top && m.y > 2) {
            w->height += w->y - m.y;
            w->y = m.y;
        }
        // A right or bottom edge sits at the pointer, for example width = m.x - x.
        if (z.right)
            w->width = m.x - w->x;
        if (z.bottom)
            w->height = m.y - w->y;
        wn_clamp_window(w);
        w->mouse_state = zone;
        return zone;
    }
    const int32_t n = wn_title_len(w);
    // The title area spans the title's glyphs plus 28 pixels. A move state keeps the drag going
    // after the pointer leaves it.
    if (((wn_in(m.x, m.y, x - 8, y - 8, x + 20 + WN_GW * n, y + 15) && s == 0) || s == WN_MS_MOVE) &&
        m.down) {
        wn_move_by_pointer(w, m);
        return WN_MS_MOVE;
    }
    // If no pane or gadget captured the press, a press on the window's body drags the whole
    // window. Later frames continue through the move state above.
    wn_panes_input(w);
    if (w->mouse_state == 0 && m.down) {
        wn_move_by_pointer(w, m);
        return WN_MS_MOVE;
    }
    return w->mouse_state;
}
