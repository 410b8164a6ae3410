// The windows of every screen: the bevelled box, the progress box and the mouse pointer.
#include "ui/ui_local.h"

#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform_input.h"

#include <cstdio>

uint32_t wn_mouse_pointer = WN_POINTER_ARROW;
uint32_t wn_mouse_pointer_depth = 0;

static const uint32_t wn_black = 0;

/*
==================
wn_init

Window-module start-up; for now the font's sizes (the sheet is texture slot 65).
==================
*/
void wn_init()
{
    rndd_font = {&bm_textures[RNDD_FONT_SLOT], 7, 11, 16};
}

void wn_init_window(WNT_window *) {}

void wn_init_gadget(WNT_gadget *) {}

void wn_raise_window(WNT_window *) {}

void wn_clamp_list_scroll(WNT_gadget *) {}

/*
==================
wn_simple_window

A bevelled box, locking the back buffer itself: the fill, sixteen one-pixel lines in the frame
colour's two shades and twelve black notches. The caller draws any text afterwards.
==================
*/
void wn_simple_window(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t *frame_colour,
                      const uint32_t *fill_colour)
{
    const uint32_t fill = *fill_colour;
    const bool darken = (fill >> 24) == WN_DARKEN_MARK;
    // A darkened background is a Direct3D draw of the window drawing; until that exists such a
    // fill leaves the background as it is.

    uint8_t *pixels = rndd_lock_back_buffer("wn_simple_window", true);
    if (!pixels)
        return;
    rndd_draw_context.window_pixels = pixels;
    if (fill != WN_NO_FILL && !darken)
        wnut_fill_area(x, y, w, h, fill);

    uint32_t L, D;
    wnut_det_bevel_colours(*frame_colour, &L, &D);
    wnut_draw_hline(x, x + w - 3, y, D);
    wnut_draw_hline(x + 3, x + w, y + h, L);
    wnut_draw_hline(x, x + w, y - 1, L);
    wnut_draw_hline(x, x + w, y + h + 1, D);
    wnut_draw_hline(x - 1, x + 10, y - 2, L);
    wnut_draw_hline(x + w - 3, x + w + 1, y - 2, L);
    wnut_draw_hline(x - 1, x + 3, y + h + 2, D);
    wnut_draw_hline(x + w - 9, x + w + 1, y + h + 2, D);
    wnut_draw_vline(x, y, y + h - 3, D);
    wnut_draw_vline(x + w, y + 3, y + h, L);
    wnut_draw_vline(x - 1, y, y + h, L);
    wnut_draw_vline(x + w + 1, y, y + h, D);
    wnut_draw_vline(x - 2, y - 1, y + 5, L);
    wnut_draw_vline(x - 2, y + h - 3, y + h + 1, L);
    wnut_draw_vline(x + w + 2, y - 1, y + 2, D);
    wnut_draw_vline(x + w + 2, y + h - 5, y + h + 1, D);

    // The notches, each kept where the bevel's own lines may draw.
    const int32_t notches[12][2] = {
        {x + 8, y},         {x + 9, y - 1},         {x + w - 3, y - 1},     {x + w - 8, y + h},
        {x + w - 9, y + h + 1}, {x + 3, y + h + 1}, {x, y + 4},             {x - 1, y + 5},
        {x - 1, y + h - 3}, {x + w, y + h - 4},     {x + w + 1, y + h - 5}, {x + w + 1, y + 3},
    };
    const RNT_view_window &v = rn_view_window;
    const RNDD_target t = rndd_target(pixels);
    for (const auto &p : notches)
        if (p[0] >= v.left + 1 && p[0] < v.right && p[1] >= v.top + 1 && p[1] < v.bottom)
            rndd_put(t, p[0], p[1], rndd_pack(0));
    rndd_unlock_back_buffer("wn_simple_window");
}

/*
==================
wn_prepare_status

Copies the shown frame into the back buffer so that progress boxes appear over the last frame.
==================
*/
void wn_prepare_status()
{
    const HostRect screen = {0, 0, sc_screen.width, sc_screen.height};
    in_dx.dd_result = host_surface_blt(in_dx.back_buffer, &screen, in_dx.primary, &screen);
    if (in_dx.dd_result != HOST_OK)
        LOG_ERROR("Failed to Blit : %x", static_cast<unsigned>(in_dx.dd_result));
}

/*
==================
wn_show_progress

The loading box with a message and, for a percent up to 100, a bar; flipped to the screen at once,
since the frame loop is held up by the long operation. Position 0 is the top, 1 the middle and
2 (what every caller uses, and any other value) the bottom.
==================
*/
void wn_show_progress(const char *message, int32_t percent, int32_t position)
{
    const int32_t W = sc_screen.width, H = sc_screen.height;
    const int32_t bx = W / 2 - 200;
    const int32_t by = position == 0 ? 50 : (position == 1 ? H / 2 - 25 : H - 100);
    const RNDDT_font &f = rndd_font;

    wn_simple_window(bx, by, 400, 50, &in_window_settings.frame_colour, &wn_black);
    rndd_draw_str(0, message, in_window_settings.text_colour, bx + 10, by + 10, f.sheet,
                  f.glyph_width, f.glyph_height, f.cell_size);
    const uint32_t p = static_cast<uint32_t>(percent);
    if (p < 101) {
        rndd_draw_box(bx + 10, by + 28, 380, 14, in_window_settings.frame_colour);
        rndd_draw_filled_box(bx + 12, by + 30, static_cast<int32_t>(p * 376 / 100), 11,
                             WN_PROGRESS_BAR_COLOUR);
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", percent);
        rndd_draw_str(0, text, in_window_settings.text_colour, bx + 20, by + 31, f.sheet,
                      f.glyph_width, f.glyph_height, f.cell_size);
    }

    // A flip that keeps failing must not hang the loading screen.
    for (int tries = 0; tries < WN_FLIP_TRIES; ++tries)
        if (dd_flip_primary() == 0)
            return;
    LOG_ERROR("Failed to Flip : %x", static_cast<unsigned>(in_dx.dd_result));
}

/*
==================
wn_draw_cursor

The mouse pointer, drawn keyed from its sheet in the shape window input chose this frame; the
caller has set the view window to the whole screen.
==================
*/
void wn_draw_cursor()
{
    const bool large = in_window_settings.large_pointer != 0;
    const int32_t s = large ? WN_POINTER_CELL_LARGE : WN_POINTER_CELL;
    const int32_t row = large ? 64 : 0;
    int32_t cx = 0, cy = row, ox = 0, oy = 0;
    switch (wn_mouse_pointer) {
    case 1: // top-left and bottom-right corners
    case 4:
        cx = 32, ox = -8, oy = -8;
        break;
    case 2: // bottom-left and top-right corners
    case 3:
        cx = 64, ox = -8, oy = -8;
        break;
    case 5: // top and bottom edges
    case 6:
        cx = 96, oy = -8;
        break;
    case 7: // left and right edges
    case 8:
        cy = row + 32, ox = -8;
        break;
    default: // the arrow, also for the close and iconise kinds
        break;
    }
    rndd_draw_sub_sprite_vd(0, game_mouse_x + ox, game_mouse_y + oy, cx, cy, s, s,
                            &bm_textures[WN_POINTER_SLOT], 0);
}
