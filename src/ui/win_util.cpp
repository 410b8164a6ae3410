// Window-system drawing helpers: the saved view window, bevel shades, lines and fills written
// through the window drawing's locked address.
#include "ui/ui_local.h"

#include <algorithm>

RNT_view_window wnut_saved_view_window = {};

/*
==================
wnut_save_view_window

Keeps one copy of the view window while a pane narrows it; saves do not nest.
==================
*/
void wnut_save_view_window()
{
    wnut_saved_view_window = rn_view_window;
}

/*
==================
wnut_restore_view_window

Puts back the copy kept by wnut_save_view_window.
==================
*/
void wnut_restore_view_window()
{
    rn_view_window = wnut_saved_view_window;
}

/*
==================
wnut_det_bevel_colours

The light and dark shades of a colour, byte by byte (the top byte too): light b | b >> 1; dark
3b / 4, but b - b / 4 for the blue byte.
==================
*/
void wnut_det_bevel_colours(uint32_t colour, uint32_t *light, uint32_t *dark)
{
    uint32_t l = 0, d = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t b = (colour >> shift) & 0xFF;
        l |= ((b | (b >> 1)) & 0xFF) << shift;
        d |= (shift == 0 ? b - b / 4 : (3 * b) / 4) << shift;
    }
    *light = l;
    *dark = d;
}

/*
==================
wnut_draw_hline

Horizontal line through window_pixels: columns L+1..R-1, rows T+1..B-2.
==================
*/
void wnut_draw_hline(int32_t x0, int32_t x1, int32_t y, uint32_t colour)
{
    const RNT_view_window &v = rn_view_window;
    if (!(y >= v.top + 1 && y < v.bottom - 1))
        return;
    if (!(x0 >= v.left + 1 || x1 >= v.left + 1) || !(x0 < v.right - 1 || x1 < v.right - 1))
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    x0 = std::max(x0, v.left + 1);
    if (x1 >= v.right - 1)
        x1 = v.right - 1;
    rndd_hspan(rndd_target(rndd_draw_context.window_pixels), x0, x1, y, rndd_pack(colour));
}

/*
==================
wnut_draw_vline

Vertical line through window_pixels: columns L+1..R-1 (one more than rndd_draw_vline), rows
T+1..B-1.
==================
*/
void wnut_draw_vline(int32_t x, int32_t y0, int32_t y1, uint32_t colour)
{
    const RNT_view_window &v = rn_view_window;
    if (!(y0 >= v.top + 1 || y1 >= v.top + 1) || !(y0 < v.bottom - 1 || y1 < v.bottom - 1))
        return;
    if (!(x >= v.left + 1 && x < v.right))
        return;
    if (y0 > y1)
        std::swap(y0, y1);
    y0 = std::max(y0, v.top + 1);
    if (y1 >= v.bottom - 1)
        y1 = v.bottom - 1;
    rndd_vspan(rndd_target(rndd_draw_context.window_pixels), x, y0, y1, rndd_pack(colour));
}

/*
==================
wnut_fill_area

Fills a rectangle through window_pixels, kept to columns L+1..R-2 and rows T+1..B-2.
==================
*/
void wnut_fill_area(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    const RNT_view_window &v = rn_view_window;
    if (!(v.top + 1 <= y + h && y < v.bottom - 1 && v.left + 1 <= x + w && x < v.right))
        return;
    if (x < v.left + 1) {
        w -= v.left + 1 - x;
        x = v.left + 1;
    }
    if (y < v.top + 1) {
        h -= v.top + 1 - y;
        y = v.top + 1;
    }
    if (w < 0 || h < 0)
        return;
    if (x + w >= v.right - 1)
        w = v.right - 1 - x;
    if (y + h >= v.bottom - 1)
        h = v.bottom - 1 - y;
    if (w < 0 || h < 0)
        return;
    const RNDD_target t = rndd_target(rndd_draw_context.window_pixels);
    const uint32_t c = rndd_pack(colour);
    for (int32_t row = y; row < y + h; ++row)
        rndd_hspan(t, x, x + w - 1, row, c);
}
