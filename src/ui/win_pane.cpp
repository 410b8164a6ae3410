// Pane drawing: how a pane's visible size follows its window, its background, frame and scroll
// bars, and the content of text, edit and drawing-area panes.
#include "ui/ui_local.h"

#include "base/screen.h"

#include <algorithm>

/*
==================
wn_set_view_rect

The view window to a rectangle, cut to the screen.
==================
*/
void wn_set_view_rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    RNT_view_window &v = rn_view_window;
    v.left = std::max(x, 0);
    v.right = std::min(x + w, sc_screen.width - 1);
    v.top = std::max(y, 0);
    v.bottom = std::min(y + h, sc_screen.height - 1);
}

/*
==================
wn_clip_view_rect

The view window narrowed to its meeting with a rectangle, cut to the screen.
==================
*/
void wn_clip_view_rect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    RNT_view_window &v = rn_view_window;
    v.left = std::max({v.left, x, 0});
    v.right = std::min({v.right, x + w, sc_screen.width - 1});
    v.top = std::max({v.top, y, 0});
    v.bottom = std::min({v.bottom, y + h, sc_screen.height - 1});
}

static void wn_fit(const WNT_window *w, WNT_pane_geometry *g, int32_t margin)
{
    g->visible_width = g->full_width;
    if (g->x + g->full_width + margin > w->width)
        g->visible_width = g->full_width - (g->x + g->full_width + margin - w->width);
    g->visible_height = g->full_height;
    if (g->y + g->full_height + margin > w->height)
        g->visible_height = g->full_height - (g->y + g->full_height + margin - w->height);
    if (g->content_width - g->visible_width < g->scroll_x)
        g->scroll_x = g->content_width - g->visible_width;
    if (g->content_height - g->visible_height < g->scroll_y)
        g->scroll_y = g->content_height - g->visible_height;
    if (g->content_width <= g->visible_width)
        g->scroll_x = 0;
    if (g->content_height <= g->visible_height)
        g->scroll_y = 0;
}

/*
==================
wn_fit_pane

A pane's visible size from its window's size, with room for its frame and bars (35 pixels framed,
22 unframed); the scroll offsets are clamped to the content.
==================
*/
void wn_fit_pane(const WNT_window *w, WNT_pane_geometry *g, uint8_t frame_style)
{
    wn_fit(w, g, frame_style != 0 ? 35 : 22);
}

void wn_fit_drawing_pane(const WNT_window *w, WNT_pane_geometry *g)
{
    wn_fit(w, g, 0);
}

/*
==================
wn_pane_shown

A pane shrunk by a small window disappears instead of being squeezed: it shows at its minimum size
or above, and in each direction whole or more than 49 pixels of it.
==================
*/
bool wn_pane_shown(const WNT_pane_geometry &g)
{
    return g.visible_width >= g.min_width && g.visible_height >= g.min_height &&
           (g.full_width <= g.visible_width || g.visible_width > 49) &&
           (g.full_height <= g.visible_height || g.visible_height > 49);
}

// Thumb length and position along a bar; the divisions are guarded where the content does not
// exceed the pane, where the bar is not drawn or used.
static void wn_thumb(WNT_scroll_bar *bar, int32_t scroll, int32_t content, int32_t visible)
{
    bar->thumb_length = content > 0 ? bar->usable * bar->usable / content : bar->usable;
    bar->thumb_length = std::max(bar->thumb_length, 8);
    bar->thumb_pos = content != visible
                         ? static_cast<int32_t>(static_cast<int64_t>(scroll) *
                                                (bar->usable - bar->thumb_length) /
                                                (content - visible))
                         : scroll;
}

void wn_hscroll_geometry(const WNT_window *w, const WNT_pane_geometry *g, WNT_scroll_bar *bar)
{
    bar->vertical = 0;
    bar->x = w->x + g->x;
    bar->y = w->y + 2 + g->y + g->visible_height;
    bar->thickness = 13;
    bar->length = g->visible_width;
    bar->usable = g->visible_width - 32;
    wn_thumb(bar, g->scroll_x, g->content_width, g->visible_width);
}

void wn_vscroll_geometry(const WNT_window *w, const WNT_pane_geometry *g, WNT_scroll_bar *bar)
{
    bar->vertical = 1;
    bar->x = w->x + 2 + g->x + g->visible_width;
    bar->y = w->y + g->y;
    bar->thickness = 13;
    bar->length = g->visible_height;
    bar->usable = g->visible_height - 32;
    wn_thumb(bar, g->scroll_y, g->content_height, g->visible_height);
}

void wn_list_scroll_geometry(const WNT_window *w, const WNT_pane_geometry *g, WNT_scroll_bar *bar)
{
    bar->vertical = 1;
    bar->x = w->x + 2 + g->x + g->visible_width;
    bar->y = w->y + g->y;
    bar->thickness = 10;
    bar->length = g->visible_height;
    bar->usable = bar->length - 20;
    wn_thumb(bar, g->scroll_y, g->content_height, g->visible_height);
}

/*
==================
wn_draw_hscroll, wn_draw_vscroll, wn_draw_list_scroll

A sunken track, the two arrows and a thumb in the window's frame colour between its skin caps.
==================
*/
void wn_draw_hscroll(const WNT_window *w, const WNT_scroll_bar &b)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    wnut_draw_bevel_box(3, b.x, b.y, b.length, b.thickness, L, D);
    wnut_draw_skin_piece(b.x, b.y, 12);
    wnut_draw_skin_piece(b.x + b.length, b.y, 13);
    const int32_t tx = b.x + 16 + b.thumb_pos;
    wnut_fill_area(tx, b.y + 3, b.thumb_length, 7, *w->frame_colour);
    wnut_draw_hline(tx, tx + b.thumb_length, b.y + 3, L);
    wnut_draw_hline(tx + 1, tx + b.thumb_length - 1, b.y + 10, D);
    wnut_draw_skin_piece(tx, b.y + 1, 14);
    wnut_draw_skin_piece(tx + b.thumb_length, b.y + 1, 15);
}

void wn_draw_vscroll(const WNT_window *w, const WNT_scroll_bar &b)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    wnut_draw_bevel_box(3, b.x, b.y, b.thickness, b.length, L, D);
    wnut_draw_skin_piece(b.x, b.y, 8);
    wnut_draw_skin_piece(b.x, b.y + b.length, 9);
    const int32_t ty = b.y + 16 + b.thumb_pos;
    wnut_fill_area(b.x + 3, ty + 2, 7, b.thumb_length - 4, *w->frame_colour);
    wnut_draw_vline(b.x + 3, ty, ty + b.thumb_length, L);
    wnut_draw_vline(b.x + 10, ty + 1, ty + b.thumb_length - 1, D);
    wnut_draw_skin_piece(b.x + 1, ty, 10);
    wnut_draw_skin_piece(b.x + 1, ty + b.thumb_length, 11);
}

void wn_draw_list_scroll(const WNT_window *w, const WNT_scroll_bar &b)
{
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    wnut_draw_bevel_box(3, b.x, b.y, b.thickness, b.length, L, D);
    wnut_draw_skin_piece(b.x, b.y, 16);
    wnut_draw_skin_piece(b.x, b.y + b.length, 17);
    const int32_t ty = b.y + 10 + b.thumb_pos;
    wnut_fill_area(b.x + 3, ty + 2, 4, b.thumb_length - 4, *w->frame_colour);
    wnut_draw_hline(b.x + 3, b.x + 5, ty, L);
    wnut_draw_vline(b.x + 3, ty, ty + b.thumb_length, L);
    wnut_draw_hline(b.x + 4, b.x + 5, ty + b.thumb_length, D);
    wnut_draw_vline(b.x + 5, ty + 1, ty + b.thumb_length - 1, D);
    wnut_draw_skin_piece(b.x + 1, ty, 18);
    wnut_draw_skin_piece(b.x + 1, ty + b.thumb_length, 19);
}

// The common steps before a pane's content: fit, visibility, background, frame and bars. Returns
// the locked address with the view window on the content, or null when nothing more is drawn.
static uint8_t *wn_begin_pane(WNT_window *w, WNT_pane *pane, const char *function)
{
    WNT_pane_body &p = pane->body;
    WNT_pane_geometry &g = p.g;
    wn_fit_pane(w, &g, p.frame_style);
    if (!wn_pane_shown(g))
        return nullptr;
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    const int32_t px = w->x + g.x, py = w->y + g.y, vw = g.visible_width, vh = g.visible_height;
    wn_set_view_rect(px - 2, py - 2, vw + 7, vh + 7);
    const uint32_t fill = *p.fill_colour;
    const bool darken = (fill >> 24) == WN_DARKEN_MARK;
    if (darken)
        wnut_darken_area(fill, px, py, vw, vh);
    uint8_t *pixels = wn_lock(function);
    if (!pixels)
        return nullptr;
    if (fill != WN_NO_FILL && !darken)
        wnut_fill_area(px, py, vw, vh, fill);
    if (p.frame_style != 0) {
        wnut_draw_bevel_box(p.frame_style, px, py, vw, vh, L, D);
        WNT_scroll_bar bar;
        if (vw < g.content_width) {
            rn_view_window.bottom += 13;
            wn_hscroll_geometry(w, &g, &bar);
            wn_draw_hscroll(w, bar);
        }
        if (vh < g.content_height) {
            rn_view_window.right += 13;
            wn_vscroll_geometry(w, &g, &bar);
            wn_draw_vscroll(w, bar);
        }
    }
    wn_set_view_rect(px - 2, py - 2, vw + 5, vh + 5);
    return pixels;
}

static void wn_content_view(const WNT_window *w, const WNT_pane_geometry &g)
{
    wn_set_view_rect(w->x + g.x, w->y + g.y, g.visible_width - 2, g.visible_height);
}

/*
==================
wn_draw_pb_bb

A button pane: every gadget slot in index order, the view window reset before each because some
gadgets narrow it and an open choice widens it.
==================
*/
void wn_draw_pb_bb(WNT_window *w, WNT_pane *pane)
{
    if (!wn_begin_pane(w, pane, "wn_draw_pb_bb"))
        return;
    WNT_pane_body &p = pane->body;
    for (WNT_gadget &gadget : p.gadgets) {
        wn_content_view(w, p.g);
        wn_draw_gadget(w, pane, p.g, &gadget);
    }
    wn_unlock("wn_draw_pb_bb");
}

// Draws a text's lines from an origin while they fit the stored measurement, and measures it anew.
// Each line is drawn by its length, so the text itself is never written to.
static void wn_draw_lines(WNT_text_block &t, const WNT_pane_geometry &g, int32_t ox, int32_t oy)
{
    (void)g;
    const char *s = t.text ? t.text : "";
    uint32_t widest = 0, k = 0;
    while (*s) {
        const char *end = std::strchr(s, '\n');
        const size_t len = end ? static_cast<size_t>(end - s) : std::strlen(s);
        widest = std::max(widest, static_cast<uint32_t>(len));
        if (widest <= t.columns && k <= t.rows)
            wn_text_n(s, len, *t.text_colour, ox, oy + static_cast<int32_t>(k) * WN_GH);
        ++k;
        s += len;
        if (*s == '\n')
            ++s;
    }
    t.columns = widest;
    t.rows = k;
}

/*
==================
wn_draw_text

A text pane; its content size comes from the previous frame's measurement, so a longer new line
shows a frame later.
==================
*/
void wn_draw_text(WNT_window *w, WNT_pane *pane)
{
    WNT_pane_body &p = pane->body;
    p.g.content_width = static_cast<int32_t>(p.text.columns) * WN_GW;
    p.g.content_height = static_cast<int32_t>(p.text.rows) * WN_GH + WN_GH;
    if (!wn_begin_pane(w, pane, "wn_draw_text"))
        return;
    wn_content_view(w, p.g);
    wn_draw_lines(p.text, p.g, w->x + 2 + p.g.x - p.g.scroll_x, w->y + 2 + p.g.y - p.g.scroll_y);
    wn_unlock("wn_draw_text");
}

/*
==================
wn_draw_edit

An edit pane: a text pane with room for the caret, which blinks 10 frames on and 10 off while the
pane has the keyboard.
==================
*/
void wn_draw_edit(WNT_window *w, WNT_pane *pane)
{
    WNT_pane_body &p = pane->body;
    p.g.content_width = static_cast<int32_t>(p.text.columns) * WN_GW + WN_GW;
    p.g.content_height = static_cast<int32_t>(p.text.rows) * WN_GH + WN_GH;
    if (!wn_begin_pane(w, pane, "wn_draw_edit"))
        return;
    wn_content_view(w, p.g);
    const int32_t ox = w->x + 2 + p.g.x - p.g.scroll_x, oy = w->y + 2 + p.g.y - p.g.scroll_y;
    const bool focused = w->mouse_state == WN_MS_EDIT_FOCUS && w->active_pane >= 0 &&
                         w->active_pane < WN_MAX_PANES && &w->panes[w->active_pane] == pane;
    if (focused && w->frames_held % 20 < 10)
        wnut_fill_area(ox - 1 + static_cast<int32_t>(p.text.caret_column) * WN_GW,
                       oy - 1 + static_cast<int32_t>(p.text.caret_row) * WN_GH, 9, 13,
                       *p.text.caret_colour);
    wn_draw_lines(p.text, p.g, ox, oy);
    wn_unlock("wn_draw_edit");
}

/*
==================
wn_draw_da

A drawing area: no margin, the bars before the frame, then the screen's locked callback; the
unlocked one runs only when the unlock succeeded.
==================
*/
void wn_draw_da(WNT_window *w, WNT_pane *pane)
{
    WNT_pane_body &p = pane->body;
    WNT_pane_geometry &g = p.g;
    wn_fit_drawing_pane(w, &g);
    if (!wn_pane_shown(g))
        return;
    uint32_t L, D;
    wnut_det_bevel_colours(*w->frame_colour, &L, &D);
    const int32_t px = w->x + g.x, py = w->y + g.y, vw = g.visible_width, vh = g.visible_height;
    wn_set_view_rect(px - 2, py - 2, vw + 7, vh + 7);
    const uint32_t fill = *p.fill_colour;
    const bool darken = (fill >> 24) == WN_DARKEN_MARK;
    if (darken)
        wnut_darken_area(fill, px, py, vw, vh);
    uint8_t *pixels = wn_lock("wn_draw_da");
    if (!pixels)
        return;
    if (fill != WN_NO_FILL && !darken)
        wnut_fill_area(px, py, vw, vh, fill);
    if (p.frame_style != 0) {
        WNT_scroll_bar bar;
        if (vw < g.content_width) {
            rn_view_window.bottom += 13;
            wn_hscroll_geometry(w, &g, &bar);
            wn_draw_hscroll(w, bar);
        }
        if (vh < g.content_height) {
            rn_view_window.right += 13;
            wn_vscroll_geometry(w, &g, &bar);
            wn_draw_vscroll(w, bar);
        }
    }
    wn_set_view_rect(px - 2, py - 2, vw + 5, vh + 5);
    if (p.frame_style != 0)
        wnut_draw_bevel_box(p.frame_style, px, py, vw, vh, L, D);
    wn_content_view(w, g);
    if (p.drawing.draw_locked)
        p.drawing.draw_locked(pixels, pane, px, py);
    if (wn_unlock("wn_draw_da") && p.drawing.draw)
        p.drawing.draw(pane, px, py);
}
