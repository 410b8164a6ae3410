// Gadget drawing by kind: box placement, automatic sizes, skin pieces, labels and values.
#include "ui/ui_local.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Pixel width of the label: WN_GW per character. strnlen stops at WN_LABEL_SIZE, so a label with
// no terminator counts as at most that many characters. For example, a 5-character label is 5 *
// WN_GW wide.
static int32_t wn_label_width(const WNT_gadget &g)
{
    return WN_GW * static_cast<int32_t>(strnlen(g.label, WN_LABEL_SIZE));
}

// The gadget's d pointer, read as its array of entries. A choice keeps the entry count in a.u and
// a list keeps it in b.u.
static const WNT_list_item *wn_items(const WNT_gadget &g)
{
    return static_cast<const WNT_list_item *>(g.d);
}

// A size of -1 means "automatic", so the given default is used; any other value, including 0, is
// kept as it is.
static int32_t wn_auto(int32_t value, int32_t automatic)
{
    return value == -1 ? automatic : value;
}

/*
==================
wn_choice_entry_width

A drop-down choice is as wide as its widest entry (or its own width).
==================
*/
int32_t wn_choice_entry_width(const WNT_gadget &g)
{
    // Starts at 0, so a choice whose d is null or whose a.u is 0 is 0 pixels wide.
    int32_t widest = 0;
    const WNT_list_item *items = wn_items(g);
    // A set width wins for every entry, but only once at least one entry exists. Otherwise each
    // entry adds 14 pixels of margin to its text: a 6-character entry gives 6 * WN_GW + 14.
    for (uint32_t i = 0; items && i < g.a.u; ++i)
        widest = std::max(widest, g.width != -1
                                      ? g.width
                                      : WN_GW * static_cast<int32_t>(
                                                    strnlen(items[i].text, WN_LABEL_SIZE)) + 14);
    return widest;
}

/*
==================
wn_choice_selected

The last entry whose id is the chosen value, -1 when none.
==================
*/
int32_t wn_choice_selected(const WNT_gadget &g)
{
    int32_t s = -1;
    const WNT_list_item *items = wn_items(g);
    // A null entry array or a null value pointer gives -1 before anything is read.
    if (!items || !g.c.id)
        return -1;
    // No early break, so every entry is checked, and with duplicate ids the later one overwrites
    // s.
    for (uint32_t i = 0; i < g.a.u; ++i)
        if (items[i].id == *g.c.id)
            s = static_cast<int32_t>(i);
    return s;
}

// The drawn width and height of a gadget by kind.
static void wn_gadget_size(const WNT_gadget &g, int32_t *w, int32_t *h)
{
    switch (g.kind) {
    case WN_SPIN_FLOAT:
    // Spin fields default to 7 * 18 + 60 = 186 pixels wide and 17 tall.
    case WN_SPIN_INT:
        *w = wn_auto(g.width, 7 * 18 + 60), *h = wn_auto(g.height, 17);
        break;
    case WN_SLIDER_FLOAT:
    case WN_SLIDER_INT:
    case WN_GAUGE_FLOAT:
    case WN_GAUGE_INT:
    case WN_GAUGE_SHORT:
        *w = wn_auto(g.width, 100), *h = wn_auto(g.height, 17);
        break;
    // Edit fields, text boxes and lists give width in characters with no automatic case, plus two
    // characters of margin. A width of 10 gives 12 * WN_GW pixels.
    case WN_EDIT_FIELD:
        *w = (g.width + 2) * WN_GW, *h = wn_auto(g.height, 17);
        break;
    case WN_TEXT_BOX:
        *w = (g.width + 2) * WN_GW, *h = g.height * WN_GH + 6;
        break;
    case WN_LIST:
        *w = (g.width + 2) * WN_GW, *h = g.height * WN_GH + 2;
        break;
    case WN_CHOICE:
        *w = wn_choice_entry_width(g), *h = wn_auto(g.height, 18);
        break;
    default:
        *w = wn_auto(g.width, wn_label_width(g) + 14), *h = wn_auto(g.height, 17);
        break;
    }
}

/*
==================
wn_gadget_box

A gadget's box on the screen: its place in the pane's content, scrolled, moved by its alignment.
==================
*/
WNT_box wn_gadget_box(const WNT_window *w, const WNT_pane_geometry &g, const WNT_gadget &gadget)
{
    WNT_box b;
    wn_gadget_size(gadget, &b.w, &b.h);
    // The 2 pixels are the window border. Gadget x is in the pane's content coordinates, so the
    // scroll is taken off. With window x 100, pane x 10, gadget x 50 and scroll_x 20, b.x = 100 +
    // 2 + 10 + 30 = 142.
    b.x = w->x + 2 + g.x + (gadget.x - g.scroll_x);
    b.y = w->y + 2 + g.y + (gadget.y - g.scroll_y);
    // Alignment 1 centres the box on the anchor and 2 ends it there; any other value keeps the
    // anchor as the left edge.
    if (gadget.alignment == 1)
        b.x -= b.w / 2;
    else if (gadget.alignment == 2)
        b.x -= b.w;
    return b;
}

static bool wn_gadget_held(const WNT_window *w, const WNT_pane *pane, const WNT_gadget *g,
                           uint32_t state, bool low16)
{
    // Only a window in the given mouse state, whose active pane index is in range and is this
    // pane, can hold the gadget.
    if (w->mouse_state != state || w->active_pane < 0 || w->active_pane >= WN_MAX_PANES)
        return false;
    const WNT_pane &p = w->panes[w->active_pane];
    if (&p != pane)
        return false;
    // When low16 is set, only the low 16 bits of active_gadget are compared as the slot index; the
    // upper bits are ignored.
    const int32_t index = low16 ? (w->active_gadget & 0xFFFF) : w->active_gadget;
    // Compared by address, so only this exact slot in the active pane matches.
    return index >= 0 && index < WN_MAX_GADGETS && &p.body.gadgets[index] == g;
}

static void wn_skin_button(int32_t left, int32_t width, int32_t y, bool pressed)
{
    // The end caps' width sets where the middle strip starts and stops. Pieces 23-25 are the plain
    // skin and 26-28 the pressed one.
    const int32_t m = wnut_skin_pieces[26].width;
    wnut_draw_skin_hstrip(left + m, left + width - m, y, pressed ? 28 : 25);
    wnut_draw_skin_piece(left, y, pressed ? 26 : 23);
    wnut_draw_skin_piece(left + width, y, pressed ? 27 : 24);
}

static void wn_draw_button(WNT_window *w, const WNT_box &b, const WNT_gadget &g, bool pressed,
                           int32_t x0)
{
    // x0 is the gadget's anchor before alignment. Centred boxes centre the label on it;
    // right-aligned boxes centre it on the box middle, x0 - b.w / 2.
    const int32_t lw = wn_label_width(g);
    int32_t lx = b.x;
    switch (g.alignment) {
    case 0: lx = b.x + b.w / 2 - lw / 2; break;
    case 1: lx = x0 - lw / 2; break;
    case 2: lx = x0 - b.w / 2 - lw / 2; break;
    default: break;
    }
    const bool boxed = g.kind == WN_TICKED_BOX || g.kind == WN_EMPTY_BOX || g.kind == WN_CHECK_BOX;
    // Tick boxes put the label at the box's left, with the tick drawn after it.
    if (boxed)
        lx = b.x;
    // An owner button draws nothing itself. The callback gets the window's pixel buffer, the box
    // and b.u; with a null callback the slot stays blank.
    if (g.kind == WN_OWNER_BUTTON) {
        if (g.a.owner_draw)
            g.a.owner_draw(rndd_draw_context.window_pixels, b.x, b.y, b.w, b.h, g.b.u);
        return;
    }
    // Only these three kinds get a skin button behind the label.
    if (g.kind == WN_PUSH_BUTTON || g.kind == WN_INACTIVE_BUTTON || g.kind == WN_PRESS_BUTTON)
        wn_skin_button(b.x, b.w, b.y, pressed);
    // Push and press buttons use the title colour; the inactive button and all other kinds use the
    // text colour.
    const bool title = g.kind == WN_PUSH_BUTTON || g.kind == WN_PRESS_BUTTON;
    wn_text(g.label, title ? *g.title_colour : *g.text_colour, lx, b.y + 3);
    if (!boxed)
        return;
    // A check box shows ticked only when d points at a value of exactly 1. A null d or any other
    // value shows empty.
    const bool ticked = g.kind == WN_TICKED_BOX ||
                        (g.kind == WN_CHECK_BOX && g.d && *static_cast<const uint32_t *>(g.d) == 1);
    // The tick sits 7 pixels past the end of the label.
    const int32_t tx = b.x + lw + 7;
    if (ticked) {
        // Piece 22 is drawn over piece 20 at the same place.
        wnut_draw_skin_piece(tx, b.y, 20);
        wnut_draw_skin_piece(tx, b.y, 22);
    } else {
        wnut_draw_skin_piece(tx, b.y, 21);
    }
    (void)w;
}

static void wn_value_text(const WNT_gadget &g, char *out, size_t size)
{
    // With no value pointer the text is empty, so nothing is printed.
    if (!g.d) {
        out[0] = '\0';
        return;
    }
    switch (g.kind) {
    case WN_SPIN_FLOAT:
    case WN_SLIDER_FLOAT:
    case WN_GAUGE_FLOAT:
        // %f prints six decimals.
        std::snprintf(out, size, "%f", static_cast<double>(*static_cast<const float *>(g.d)));
        break;
    case WN_GAUGE_SHORT:
        // The 16 bits are printed as signed, so 0xFFFF shows as -1.
        std::snprintf(out, size, "%d", static_cast<int16_t>(*static_cast<const uint16_t *>(g.d)));
        break;
    default:
        // Every other kind with a value, including the integer spin, slider and gauge, is read as
        // a 32-bit signed int.
        std::snprintf(out, size, "%d", *static_cast<const int32_t *>(g.d));
        break;
    }
}

/*
==================
wn_draw_spin_arrow

One arrow of a spin field, anchored at (x, y). Codes 1-3 step the value down and 17-19 up, by
100, 10 and 1 steps from the outside in; each direction has its own skin piece.
==================
*/
void wn_draw_spin_arrow(const WNT_window *, const WNT_gadget &, int32_t x, int32_t y, uint32_t code)
{
    // Codes from 17 up use piece 34 and lower codes use piece 33.
    wnut_draw_skin_piece(x, y, code >= 17 ? 34 : 33);
}

static void wn_draw_spin(const WNT_window *w, const WNT_box &b, const WNT_gadget &g, bool pressed)
{
    const int32_t m = wnut_skin_pieces[26].width;
    const int32_t mid = b.x + 33;
    // The middle strip runs between the two caps, 33 pixels in from each edge, leaving room for
    // the arrows. The default width of 186 leaves a 120-pixel button.
    wnut_draw_skin_hstrip(mid + m, mid + m + b.w - 2 * m - 66, b.y, pressed ? 28 : 25);
    wnut_draw_skin_piece(mid, b.y, pressed ? 26 : 23);
    wnut_draw_skin_piece(b.x + b.w - 33, b.y, pressed ? 27 : 24);
    char value[64];
    wn_value_text(g, value, sizeof value);
    // The value is centred in the field and the label is centred 10 pixels above it.
    const int32_t cx = b.x + b.w / 2;
    wn_text(value, *g.title_colour, cx - wn_text_width(value) / 2, b.y + 3);
    wn_text(g.label, *g.text_colour, cx - wn_label_width(g) / 2, b.y - 10);
    const int32_t ay = b.y + 3;
    // Three arrows on each side, 10 pixels apart: codes 1, 2, 3 at b.x, +10 and +20, and codes 17,
    // 18, 19 at the right edge minus 10, 20 and 30.
    for (uint32_t k = 0; k < 3; ++k) {
        const int32_t step = 10 * static_cast<int32_t>(k);
        wn_draw_spin_arrow(w, g, b.x + step, ay, 1 + k);
        wn_draw_spin_arrow(w, g, b.x + b.w - 10 - step, ay, 17 + k);
    }
}

// The slider thumb's offset along its track. A value beyond the slider's range (a settings file
// may hold one, and it is used as read) puts the thumb at that end of the track, never off it.
static int32_t wn_slider_offset(const WNT_gadget &g, int32_t track)
{
    // A null value or a track of no length puts the thumb at the start.
    if (!g.d || track <= 0)
        return 0;
    if (g.kind == WN_SLIDER_FLOAT) {
        const float v = *static_cast<const float *>(g.d);
        // With a range of 0 to 10, a track of 72 and v = 5, o = 72 * 5 / 10 = 36. When the range
        // is not positive, no division happens and the raw product is kept.
        float o = static_cast<float>(track) * (v - g.a.f);
        if (g.b.f - g.a.f > 0.0f)
            o /= g.b.f - g.a.f;
        if (!(o > 0.0f)) // NaN too
            return 0;
        return o >= static_cast<float>(track) ? track : static_cast<int32_t>(o);
    }
    // 64-bit arithmetic keeps (v - min) * track from overflowing. With a range of -10 to 10, track
    // 72 and v = 0, o = 10 * 72 / 20 = 36. The division truncates toward zero.
    const int64_t v = *static_cast<const int32_t *>(g.d);
    int64_t o = (v - g.a.i) * track;
    if (static_cast<int64_t>(g.b.i) - g.a.i > 0)
        o /= static_cast<int64_t>(g.b.i) - g.a.i;
    return static_cast<int32_t>(std::clamp<int64_t>(o, 0, track));
}

static void wn_draw_slider(const WNT_box &b, const WNT_gadget &g, bool pressed)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*g.button_colour, &L, &D);
    // A groove three lines high: light above, base colour on the centre line, dark below.
    const int32_t c = b.y + b.h / 2;
    wnut_draw_hline(b.x + 10, b.x + b.w - 11, c, *g.button_colour);
    wnut_draw_hline(b.x + 10, b.x + b.w - 11, c + 1, D);
    wnut_draw_hline(b.x + 10, b.x + b.w - 11, c - 1, L);
    // The track is 28 pixels shorter than the box and the thumb starts 13 in. A 100-wide slider
    // moves its thumb over 72 pixels.
    const int32_t o = wn_slider_offset(g, b.w - 28);
    wnut_draw_skin_piece(b.x + 13 + o, b.y, pressed ? 37 : 38);
    char value[64];
    wn_value_text(g, value, sizeof value);
    wn_text(value, *g.text_colour, b.x, b.y + 16);
    wn_text(g.label, *g.text_colour, b.x, b.y - 10);
    // The end pieces are drawn last, over the groove and the thumb.
    wnut_draw_skin_piece(b.x, b.y, 35);
    wnut_draw_skin_piece(b.x + b.w - 10, b.y, 36);
}

// A 3-pixel bevelled vertical mark: light, base, dark.
static void wn_tick(int32_t x, int32_t y0, int32_t y1, uint32_t B, uint32_t L, uint32_t D)
{
    wnut_draw_vline(x, y0, y1, L);
    wnut_draw_vline(x + 1, y0, y1, B);
    wnut_draw_vline(x + 2, y0, y1, D);
}

static void wn_draw_gauge(const WNT_box &b, const WNT_gadget &g)
{
    const uint32_t B = *g.button_colour;
    uint32_t L, D;
    wnut_det_bevel_colours(B, &L, &D);
    const int32_t w = b.w, h = b.h, c = b.y + h / 2, left = b.x;
    // The rail reaches 3 pixels past the box on the left and 2 on the right. Full-height ticks
    // stand at both ends and the middle; the quarter ticks are inset by h / 4 at top and bottom.
    wnut_draw_hline(left - 3, left + w + 2, c, B);
    wnut_draw_hline(left - 3, left + w + 2, c + 1, D);
    wn_tick(left - 3, b.y, b.y + h, B, L, D);
    wnut_draw_hline(left - 3, left + w + 2, c - 1, L);
    wn_tick(left + w, b.y, b.y + h, B, L, D);
    wn_tick(left + w / 2 - 3, b.y, b.y + h, B, L, D);
    wn_tick(left + w / 4 - 3, b.y + h / 4, b.y + h - h / 4, B, L, D);
    wn_tick(left + 3 * (w / 4) - 3, b.y + h / 4, b.y + h - h / 4, B, L, D);
    int32_t bar = 0;
    if (g.d) {
        if (g.kind == WN_GAUGE_FLOAT) {
            // The float path scales the absolute value. With width 100, a range of 0 to 50 and
            // value -25, v = 98 * 25 / 50 = 49.
            float v = (static_cast<float>(w - 2)) * (std::abs(*static_cast<const float *>(g.d)) - g.a.f);
            if (g.b.f - g.a.f > 0.0f)
                v /= g.b.f - g.a.f;
            bar = static_cast<int32_t>(v);
        } else {
            // A 16-bit gauge reads its value unsigned for the bar and prints it signed below.
            const int64_t value = g.kind == WN_GAUGE_SHORT ? *static_cast<const uint16_t *>(g.d)
                                                           : *static_cast<const int32_t *>(g.d);
            // An empty range has no scale: the bar stays empty rather than drawing the raw value.
            int64_t v = (value - std::abs(static_cast<int64_t>(g.a.i))) * (w - 2);
            if (static_cast<int64_t>(g.b.i) - g.a.i > 0)
                v /= static_cast<int64_t>(g.b.i) - g.a.i;
            else
                v = 0;
            bar = static_cast<int32_t>(v);
        }
        // A value past the maximum (a destroyed part) fills the gauge and no more.
        bar = std::clamp(bar, 0, std::max(w - 2, 0));
    }
    // A null bar colour pointer falls back to the button colour.
    const uint32_t bar_colour = g.bar_colour ? *g.bar_colour : B;
    uint32_t bl, bd;
    wnut_det_bevel_colours(bar_colour, &bl, &bd);
    // The bar is 6 pixels tall, centred on the rail, and bar pixels long.
    wnut_fill_area(left, c - 3, bar, 6, bar_colour);
    wnut_draw_bevel_box(4, left, c - 3, bar - 1, 5, bl, bd);
    // hide_value drops only the number; the label is always drawn.
    if (!g.hide_value) {
        char value[64];
        wn_value_text(g, value, sizeof value);
        wn_text(value, *g.text_colour, left, b.y + h + 3);
    }
    wn_text(g.label, *g.text_colour, left, b.y - 10);
}

static void wn_caret(const WNT_window *w, bool focused, int32_t x, int32_t y, uint32_t colour)
{
    // Blinks: shown for frames 0-9 of every 20 frames held, and only while focused.
    if (focused && w->frames_held % 20 < 10)
        wnut_fill_area(x, y, 9, 13, colour);
}

// The same alignment rule as button labels; unknown alignments put the label at the box's left.
static int32_t wn_field_label_x(const WNT_box &b, const WNT_gadget &g, int32_t x0)
{
    const int32_t lw = wn_label_width(g);
    switch (g.alignment) {
    case 0: return b.x + b.w / 2 - lw / 2;
    case 1: return x0 - lw / 2;
    case 2: return x0 - b.w / 2 - lw / 2;
    default: return b.x;
    }
}

static void wn_draw_edit_field(const WNT_window *w, const WNT_box &b, const WNT_gadget &g,
                               bool focused, int32_t x0)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*g.button_colour, &L, &D);
    // Bevel style 3 while focused and 4 otherwise.
    wnut_draw_bevel_box(focused ? 3 : 4, b.x, b.y, b.w - 1, b.h - 1, L, D);
    wn_text(g.label, *g.text_colour, wn_field_label_x(b, g, x0), b.y - 14);
    // c.i is the caret column. Column k sits at b.x - 1 + (k + 1) * WN_GW, so column 0 is at b.x -
    // 1 + WN_GW.
    wn_caret(w, focused, b.x - 1 + (g.c.i + 1) * WN_GW, b.y + 1, *g.button_colour);
    // At most width characters are shown; a negative width shows none. With a null d, the box,
    // label and caret are still drawn.
    if (g.d)
        wn_text_n(static_cast<const char *>(g.d), strnlen(static_cast<const char *>(g.d),
                                                          static_cast<size_t>(std::max(g.width, 0))),
                  *g.text_colour, b.x + 7, b.y + 3);
}

static void wn_draw_text_box(const WNT_window *w, const WNT_box &b, const WNT_gadget &g,
                             bool focused, int32_t x0)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*g.button_colour, &L, &D);
    wnut_draw_bevel_box(focused ? 3 : 4, b.x, b.y, b.w - 1, b.h - 1, L, D);
    wn_text(g.label, *g.text_colour, wn_field_label_x(b, g, x0), b.y - 14);
    // a.i is the caret column and b.i its row, each row WN_GH pixels down.
    wn_caret(w, focused, b.x - 1 + (g.a.i + 1) * WN_GW, b.y + 1 + g.b.i * WN_GH, *g.button_colour);
    // The text is clipped to the box, less 2 pixels on the right.
    wn_clip_view_rect(b.x, b.y, b.w - 2, b.h);
    const char *s = static_cast<const char *>(g.d);
    // At least one column, so each pass uses up at least one character and the loop ends even for
    // a width of 0 or less.
    const size_t columns = static_cast<size_t>(std::max(g.width, 1));
    // Each row takes up to columns characters, stopping at a line feed. With 4 columns, "abcdef"
    // shows "abcd" then "ef".
    for (int32_t k = 0; s && *s; ++k) {
        size_t n = 0;
        while (n < columns && s[n] && s[n] != '\n')
            ++n;
        wn_text_n(s, n, *g.text_colour, b.x + 7, b.y + 3 + k * WN_GH);
        s += n;
        // A line feed right after a full line ends that same line rather than a new empty one, so
        // a text laid out to the box's width, a line feed after each line, shows no blank rows.
        if (*s == '\n')
            ++s;
    }
}

static void wn_draw_list(const WNT_window *w, const WNT_box &b, const WNT_gadget &g)
{
    uint32_t L, D;
    // The list's bevel uses the window's frame colour; the selected row uses the gadget's button
    // colour.
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    const int32_t y1 = b.y + 1;
    // The box stops 14 pixels short of the full width, leaving room for the scroll bar.
    wnut_draw_bevel_box(3, b.x, y1, b.w - 14, b.h - 1, L, D);
    // A scroll bar appears only with 4 or more items.
    if (g.b.u >= 4) {
        // A one-off pane geometry describes the list for the scroll bar code. It is relative to
        // the window, with a.i as the pixel scroll and the items' total height as content.
        WNT_pane_geometry block = {};
        block.x = b.x - w->x;
        block.y = y1 - w->y;
        block.scroll_y = g.a.i;
        block.visible_width = b.w - 10;
        block.visible_height = b.h - 1;
        block.content_height = static_cast<int32_t>(g.b.u) * WN_GH;
        WNT_scroll_bar bar;
        wn_list_scroll_geometry(w, &block, &bar);
        wn_draw_list_scroll(w, bar);
    }
    wn_clip_view_rect(b.x, y1, b.w - 13, b.h);
    const WNT_list_item *items = wn_items(g);
    for (uint32_t i = 0; items && i < g.b.u; ++i) {
        // The row top: items are WN_GH apart, moved up by the scroll in a.i.
        const int32_t r = y1 - g.a.i + static_cast<int32_t>(i) * WN_GH;
        // Rows wholly outside the current view window are skipped.
        if (r + WN_GH < rn_view_window.top || r > rn_view_window.bottom)
            continue;
        // c.u is the selected index; a value past the count highlights nothing.
        if (i == g.c.u)
            wnut_fill_area(b.x, r + 1, b.w - 13, WN_GH, *g.button_colour);
        wn_text_n(items[i].text, strnlen(items[i].text, WN_LABEL_SIZE), *g.text_colour, b.x + 4,
                  r + 2);
    }
}

static void wn_draw_choice(const WNT_window *w, const WNT_pane *pane, const WNT_box &b,
                           const WNT_gadget &g)
{
    const WNT_list_item *items = wn_items(g);
    const int32_t s = wn_choice_selected(g);
    const int32_t eh = b.h;
    const bool open = wn_gadget_held(w, pane, &g, WN_MS_CHOICE_OPEN, false);
    // Closed, the choice is one skin button showing the selected entry; with nothing selected it
    // is blank.
    if (!open) {
        wn_skin_button(b.x, b.w, b.y, false);
        if (s >= 0)
            wn_text_n(items[s].text, strnlen(items[s].text, WN_LABEL_SIZE), *g.title_colour,
                      b.x + 7, b.y + 3);
        return;
    }
    // The open list belongs over everything: back to the view window kept before the pane.
    rn_view_window.left = wnut_saved_view_window.left;
    rn_view_window.right = wnut_saved_view_window.right;
    rn_view_window.top = wnut_saved_view_window.top;
    rn_view_window.bottom = wnut_saved_view_window.bottom;
    // The open list is placed so the selected entry lands on the gadget's own row. With eh 18, s 2
    // and b.y 200, t = 164 and entry 2 sits at 200. With nothing selected, the list starts one row
    // below.
    const int32_t t = s >= 0 ? b.y - s * eh : b.y + eh;
    uint32_t L, D;
    wnut_det_bevel_colours(*g.button_colour, &L, &D);
    const int32_t count = static_cast<int32_t>(g.a.u);
    // A dark backing inset 5 pixels at top and bottom shows through between the entry buttons.
    wnut_fill_area(b.x, t + 5, b.w, count * eh - 10, D);
    for (int32_t i = 0; items && i < count; ++i) {
        // Entry b.u is drawn pressed.
        wn_skin_button(b.x, b.w, t + i * eh, static_cast<uint32_t>(i) == g.b.u);
        wn_text_n(items[i].text, strnlen(items[i].text, WN_LABEL_SIZE), *g.title_colour, b.x + 7,
                  t + i * eh + 3);
    }
}

/*
==================
wn_gadget_extent

Grows a group frame's box (left, top, right, bottom in its x, y, width, height) by one gadget's,
in the pane's content coordinates.
==================
*/
void wn_gadget_extent(WNT_gadget *frame, const WNT_gadget &g)
{
    // Only drawable kinds count, and group frames are left out, so a frame is never grown by
    // another frame.
    if (g.kind < WN_PUSH_BUTTON || g.kind > WN_TEXT_BOX || g.kind == WN_GROUP_FRAME)
        return;
    int32_t w, h;
    wn_gadget_size(g, &w, &h);
    // Tick boxes are 24 pixels wider than their label box, which makes room for the tick.
    if (g.kind == WN_TICKED_BOX || g.kind == WN_EMPTY_BOX || g.kind == WN_CHECK_BOX)
        w += 24;
    if (g.kind == WN_CHOICE)
        h = wn_auto(g.height, 17);
    if (g.kind == WN_TEXT_BOX)
        h = g.height * WN_GH;
    // Same alignment rule as wn_gadget_box, but in content coordinates with no scroll.
    int32_t left = g.x;
    if (g.alignment == 1)
        left -= w / 2;
    else if (g.alignment == 2)
        left -= w;
    frame->x = std::min(frame->x, left);
    frame->y = std::min(frame->y, g.y);
    frame->width = std::max(frame->width, left + w);
    frame->height = std::max(frame->height, g.y + h);
}

static void wn_draw_group_frame(const WNT_window *w, WNT_pane *pane, const WNT_pane_geometry &pg,
                                WNT_gadget *frame)
{
    // An x of -1 marks the extent as not yet worked out. It is built once from gadgets a.i to b.i
    // inclusive, clamped to the slots. After that it is kept, so moved gadgets do not move the
    // frame until x is set back to -1.
    if (frame->x == -1) {
        // Starting values that any gadget's edges replace through min and max.
        frame->x = frame->y = 100000;
        frame->width = frame->height = 0;
        const int32_t first = std::max(frame->a.i, 0);
        const int32_t last = std::min(frame->b.i, WN_MAX_GADGETS - 1);
        for (int32_t i = first; i <= last; ++i)
            wn_gadget_extent(frame, pane->body.gadgets[i]);
    }
    // The frame sits 5 pixels left of and 18 above the gadgets, which leaves room for the label.
    const int32_t fx = w->x + 2 + pg.x + (frame->x - pg.scroll_x) - 5;
    const int32_t fy = w->y + 2 + pg.y + (frame->y - pg.scroll_y) - 18;
    // width and height hold right and bottom edges here. Gadgets spanning x 20 to 120 and y 40 to
    // 80 give fw = 110 and fh = 70.
    const int32_t fw = frame->width - frame->x + 10;
    const int32_t fh = frame->height - frame->y + 30;
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    // The top line starts after the label's width, so the label sits in a gap in the frame.
    wnut_draw_hline(fx - 1 + wn_label_width(*frame), fx + fw + 1, fy - 1, D);
    wnut_draw_hline(fx - 1, fx + fw + 1, fy + fh + 1, L);
    // Dark top and left, light bottom and right: an etched look.
    wnut_draw_vline(fx - 1, fy, fy + fh + 1, D);
    wnut_draw_vline(fx + fw + 1, fy, fy + fh + 1, L);
    wn_text(frame->label, *frame->text_colour, fx, fy - 4);
}

/*
==================
wn_draw_gadget

One gadget slot of a button pane, drawn into the pane's lock; unused slots draw nothing.
==================
*/
void wn_draw_gadget(WNT_window *w, WNT_pane *pane, const WNT_pane_geometry &g, WNT_gadget *gadget)
{
    const WNT_gadget &gd = *gadget;
    // Kinds outside the drawable range, including unused slots, draw nothing.
    if (gd.kind < WN_PUSH_BUTTON || gd.kind > WN_TEXT_BOX)
        return;
    if (gd.kind == WN_GROUP_FRAME) {
        wn_draw_group_frame(w, pane, g, gadget);
        return;
    }
    const WNT_box b = wn_gadget_box(w, g, gd);
    // The anchor before alignment, which the button, edit field and text box labels align against.
    const int32_t x0 = w->x + 2 + g.x + (gd.x - g.scroll_x);
    const bool spin = gd.kind == WN_SPIN_FLOAT || gd.kind == WN_SPIN_INT ||
                      gd.kind == WN_SLIDER_FLOAT || gd.kind == WN_SLIDER_INT;
    // Spin fields and sliders match on the low 16 bits of active_gadget.
    const bool pressed = wn_gadget_held(w, pane, gadget, WN_MS_GADGET_PRESSED, spin);
    // Focus matters only to edit fields and text boxes, which show the caret and the focused
    // bevel.
    const bool focused = wn_gadget_held(w, pane, gadget, WN_MS_EDIT_FOCUS, false);
    switch (gd.kind) {
    case WN_SPIN_FLOAT:
    case WN_SPIN_INT: wn_draw_spin(w, b, gd, pressed); break;
    case WN_SLIDER_FLOAT:
    case WN_SLIDER_INT: wn_draw_slider(b, gd, pressed); break;
    case WN_EDIT_FIELD: wn_draw_edit_field(w, b, gd, focused, x0); break;
    case WN_GAUGE_FLOAT:
    case WN_GAUGE_INT:
    case WN_GAUGE_SHORT: wn_draw_gauge(b, gd); break;
    case WN_LIST: wn_draw_list(w, b, gd); break;
    case WN_CHOICE: wn_draw_choice(w, pane, b, gd); break;
    case WN_TEXT_BOX: wn_draw_text_box(w, b, gd, focused, x0); break;
    default: wn_draw_button(w, b, gd, pressed, x0); break;
    }
}
