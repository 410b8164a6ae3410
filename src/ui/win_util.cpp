// Window-system drawing helpers: the saved view window, bevel shades, lines and fills written
// through the window drawing's locked address.
#include "ui/ui_local.h"

#include "base/log.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"

#include "host/host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

/* ---- the skin ---- */

// Source x, y, width, height, offset x, y, hit x0, y0, x1, y1.
const WNUTT_skin_piece wnut_skin_pieces[WNUT_SKIN_PIECES] = {
    {1, 144, 47, 50, -8, -8, -8, -8, 26, 26},      // 0 corner, top left
    {128, 144, 43, 50, -34, -8, -27, -8, 17, 26},  // 1 corner, top right
    {1, 208, 14, 14, -6, -8, -7, -16, 17, 15},     // 2 corner, bottom left
    {32, 208, 14, 14, -8, -8, -9, -18, 15, 15},    // 3 corner, bottom right
    {96, 144, 14, 14, -4, -4, -4, -4, 10, 10},     // 4 close icon
    {192, 144, 14, 14, -9, -4, -9, -4, 4, 10},     // 5 iconise (restore) icon
    {64, 176, 3, 18, 0, -6, 0, -6, 0, 10},         // 6 title strip
    {64, 144, 15, 18, 0, -6, 0, -6, 6, 10},        // 7 title tab end
    {64, 208, 18, 18, -2, -1, -2, -1, 14, 14},     // 8 vertical arrow, top
    {96, 208, 18, 18, -2, -16, -2, -16, 14, 0},    // 9 vertical arrow, bottom
    {64, 240, 12, 9, 0, 0, 0, 0, 10, 9},           // 10 vertical thumb cap, top
    {96, 240, 12, 9, 0, -8, 0, -8, 10, 0},         // 11 vertical thumb cap, bottom
    {192, 176, 18, 18, -1, -2, -1, -2, 14, 14},    // 12 horizontal arrow, left
    {224, 176, 18, 18, -16, -2, -16, -2, 2, 14},   // 13 horizontal arrow, right
    {192, 208, 9, 12, 0, 0, 0, 0, 4, 9},           // 14 horizontal thumb cap, left
    {224, 208, 9, 12, -8, 0, -8, 0, 4, 9},         // 15 horizontal thumb cap, right
    {96, 80, 8, 9, 1, 1, 1, 1, 9, 9},              // 16 list arrow, top
    {112, 80, 8, 9, 1, -8, 1, -8, 9, 1},           // 17 list arrow, bottom
    {96, 96, 8, 6, 0, 0, 0, 0, 8, 8},              // 18 list thumb cap, top
    {112, 96, 8, 6, 0, -5, 0, -5, 8, 3},           // 19 list thumb cap, bottom
    {128, 208, 18, 18, 0, -2, 0, -2, 16, 14},      // 20 tick box, ticked
    {160, 208, 18, 18, 0, -2, 0, -2, 16, 14},      // 21 tick box, empty
    {128, 240, 11, 9, 3, 3, 3, 3, 11, 9},          // 22 tick mark
    {1, 80, 4, 18, 0, -2, 0, -2, 4, 14},           // 23 button, left end
    {33, 80, 4, 18, -4, -2, -4, -2, 0, 14},        // 24 button, right end
    {17, 80, 4, 18, 0, -2, 0, -2, 0, 14},          // 25 button strip
    {48, 80, 4, 18, 0, -2, 0, -2, 4, 14},          // 26 pressed button, left end
    {81, 80, 4, 18, -4, -2, -4, -2, 0, 14},        // 27 pressed button, right end
    {65, 80, 4, 18, 0, -2, 0, -2, 0, 14},          // 28 pressed button strip
    {144, 80, 4, 5, 0, -2, 0, -2, 0, 2},           // 29 edge, top and bottom
    {160, 80, 4, 5, 0, -2, 0, -2, 0, 2},           // 30 bottom resize zone (not drawn)
    {144, 96, 5, 4, -2, 0, -2, 0, 2, 0},           // 31 edge, left and right
    {144, 96, 5, 4, -2, 0, -2, 0, 2, 0},           // 32 right resize zone (not drawn)
    {1, 112, 9, 14, 0, -3, 0, -3, 9, 11},          // 33 spin arrow, decreasing
    {32, 112, 9, 14, 0, -3, 0, -3, 9, 11},         // 34 spin arrow, increasing
    {64, 112, 13, 16, -1, 0, -1, 0, 10, 14},       // 35 slider track, left end
    {96, 112, 13, 16, -3, 0, -3, 0, 10, 11},       // 36 slider track, right end
    {144, 112, 7, 16, -3, 0, -3, 0, 3, 13},        // 37 slider thumb, pressed
    {128, 112, 7, 16, -3, 0, -3, 0, 3, 13},        // 38 slider thumb
    {192, 80, 22, 22, -8, -8, -8, -8, 16, 16},     // 39 icon tab, left end
    {224, 80, 22, 22, -8, -8, -8, -8, 16, 16},     // 40 icon tab, right end
    {1, 32, 3, 22, 0, 0, 0, 0, 0, 18},             // 41 menubar strip
    {16, 32, 4, 18, 0, 0, 0, 0, 4, 18},            // 42 menu box, left end
    {49, 32, 4, 18, -4, 0, -4, 0, 0, 18},          // 43 menu box, right end
    {33, 32, 4, 18, 0, 0, 0, 0, 0, 18},            // 44 menu box strip
    {63, 32, 4, 18, 0, 0, 0, 0, 4, 18},            // 45 highlighted menu box, left end
    {97, 32, 4, 18, -4, 0, -4, 0, 0, 18},          // 46 highlighted menu box, right end
    {81, 32, 4, 18, 0, 0, 0, 0, 0, 18},            // 47 highlighted menu box strip
};

enum WNUT_tint { WNUT_FRAME, WNUT_CORNER, WNUT_TITLE, WNUT_BUTTON };
static const uint8_t wnut_piece_tints[WNUT_SKIN_PIECES] = {
    WNUT_CORNER, WNUT_CORNER, WNUT_CORNER, WNUT_CORNER, WNUT_TITLE,  WNUT_TITLE,  WNUT_CORNER,
    WNUT_CORNER, WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,
    WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_BUTTON,
    WNUT_BUTTON, WNUT_TITLE,  WNUT_BUTTON, WNUT_BUTTON, WNUT_BUTTON, WNUT_BUTTON, WNUT_BUTTON,
    WNUT_BUTTON, WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_FRAME,  WNUT_BUTTON, WNUT_BUTTON,
    WNUT_BUTTON, WNUT_BUTTON, WNUT_BUTTON, WNUT_BUTTON, WNUT_CORNER, WNUT_CORNER, WNUT_CORNER,
    WNUT_CORNER, WNUT_CORNER, WNUT_CORNER, WNUT_CORNER, WNUT_CORNER, WNUT_CORNER,
};

BMT_texture *wnut_skin_image = &bm_textures[WNUT_SKIN_IMAGE_SLOT];
BMT_texture *wnut_skin_master = &bm_textures[WNUT_SKIN_MASTER_SLOT];

static bool wnut_covers_pieces(const BMT_texture *t)
{
    return t && t->pixels && t->width >= WNUT_SKIN_MIN_WIDTH && t->height >= WNUT_SKIN_MIN_HEIGHT;
}

bool wnut_skin_usable()
{
    return wnut_covers_pieces(wnut_skin_image) && wnut_covers_pieces(wnut_skin_master) &&
           wnut_skin_image->width == wnut_skin_master->width &&
           wnut_skin_image->height == wnut_skin_master->height;
}

/*
==================
wnut_load_skin

Reloads the master copy of the skin at 32 bits whatever the display depth. Every piece is read at a
fixed rectangle, so a skin image too small for them is refused once here and its pieces are then
neither tinted nor drawn.
==================
*/
void wnut_load_skin()
{
    const uint32_t bpp = sc_screen.bits_per_pixel;
    sc_screen.bits_per_pixel = 32;
    std::free(wnut_skin_master->pixels);
    wnut_skin_master->pixels = nullptr;
    bm_read_bmp_file("textures/text_win.bmp", true, false, wnut_skin_master);
    sc_screen.bits_per_pixel = bpp;
    if (!wnut_skin_usable())
        LOG_ERROR("Window skin textures/text_win.bmp is %d x %d, smaller than its pieces (%d x %d)",
                  wnut_skin_master->width, wnut_skin_master->height, WNUT_SKIN_MIN_WIDTH,
                  WNUT_SKIN_MIN_HEIGHT);
}

/*
==================
wnut_tint_skin_piece

Scales the master's grey levels of one piece by a colour into the skin image; zero pixels stay
zero, so they stay transparent.
==================
*/
void wnut_tint_skin_piece(int piece, uint32_t red, uint32_t green, uint32_t blue)
{
    if (piece < 0 || piece >= WNUT_SKIN_PIECES || !wnut_skin_usable())
        return;
    const WNUTT_skin_piece &p = wnut_skin_pieces[piece];
    const int32_t w = wnut_skin_master->width;
    const uint32_t *master = static_cast<const uint32_t *>(wnut_skin_master->pixels);
    const bool is16 = rndd_is16();
    for (int32_t y = p.src_y; y < p.src_y + p.height; ++y)
        for (int32_t x = p.src_x; x < p.src_x + p.width; ++x) {
            const uint32_t m = master[y * w + x];
            if (m == 0)
                continue;
            const uint32_t r = std::min<uint32_t>(((m >> 16) & 0xFF) * red / 255, 255);
            const uint32_t g = std::min<uint32_t>(((m >> 8) & 0xFF) * green / 255, 255);
            const uint32_t b = std::min<uint32_t>((m & 0xFF) * blue / 255, 255);
            const uint32_t c = r << 16 | g << 8 | b;
            if (is16)
                static_cast<uint16_t *>(wnut_skin_image->pixels)[y * w + x] = rndd_pack16(c);
            else
                static_cast<uint32_t *>(wnut_skin_image->pixels)[y * w + x] = c;
        }
}

/*
==================
wnut_build_skin

Tints every piece from the window colours as they are now.
==================
*/
void wnut_build_skin()
{
    const INT_window_settings &s = in_window_settings;
    const uint32_t colours[4] = {s.frame_colour, s.corner_colour, s.title_colour, s.button_colour};
    for (int piece = 0; piece < WNUT_SKIN_PIECES; ++piece) {
        const uint32_t c = colours[wnut_piece_tints[piece]];
        wnut_tint_skin_piece(piece, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    }
}

template <typename P>
static P wnut_skin_pixel(int32_t x, int32_t y)
{
    return static_cast<const P *>(wnut_skin_image->pixels)[y * wnut_skin_image->width + x];
}

template <typename P>
static void wnut_piece_t(int32_t x, int32_t y, int piece)
{
    if (piece < 0 || piece >= WNUT_SKIN_PIECES || !wnut_skin_usable())
        return;
    const WNUTT_skin_piece &p = wnut_skin_pieces[piece];
    const RNT_view_window &v = rn_view_window;
    const RNDD_target t = rndd_target(rndd_draw_context.window_pixels);
    const int32_t x0 = x + p.offset_x, y0 = y + p.offset_y;
    const int32_t cx0 = std::max(x0, v.left), cx1 = std::min(x0 + p.width, v.right);
    const int32_t cy0 = std::max(y0, v.top), cy1 = std::min(y0 + p.height, v.bottom);
    for (int32_t sy = cy0; sy < cy1; ++sy)
        for (int32_t sx = cx0; sx < cx1; ++sx) {
            const P c = wnut_skin_pixel<P>(p.src_x + sx - x0, p.src_y + sy - y0);
            if (c != 0)
                rndd_put(t, sx, sy, c);
        }
}

template <typename P>
static void wnut_hstrip_t(int32_t x0, int32_t x1, int32_t y, int piece)
{
    if (piece < 0 || piece >= WNUT_SKIN_PIECES || !wnut_skin_usable())
        return;
    const RNT_view_window &v = rn_view_window;
    if (!(x0 >= v.left + 1 || x1 >= v.left + 1) || !(x0 < v.right - 1 || x1 < v.right - 1))
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    x0 = std::max(x0, v.left + 1);
    if (x1 >= v.right - 1)
        x1 = v.right - 1;
    const WNUTT_skin_piece &p = wnut_skin_pieces[piece];
    const RNDD_target t = rndd_target(rndd_draw_context.window_pixels);
    const int32_t top = y + p.offset_y;
    for (int32_t row = std::max(top, v.top); row < std::min(top + p.height, v.bottom); ++row) {
        const P c = wnut_skin_pixel<P>(p.src_x, p.src_y + row - top);
        if (c != 0)
            rndd_hspan(t, x0, x1, row, c);
    }
}

template <typename P>
static void wnut_vstrip_t(int32_t x, int32_t y0, int32_t y1, int piece)
{
    if (piece < 0 || piece >= WNUT_SKIN_PIECES || !wnut_skin_usable())
        return;
    const RNT_view_window &v = rn_view_window;
    if (!(y0 >= v.top + 1 || y1 >= v.top + 1) || !(y0 < v.bottom - 1 || y1 < v.bottom - 1))
        return;
    if (y0 > y1)
        std::swap(y0, y1);
    y0 = std::max(y0, v.top + 1);
    if (y1 >= v.bottom - 1)
        y1 = v.bottom - 1;
    const WNUTT_skin_piece &p = wnut_skin_pieces[piece];
    const RNDD_target t = rndd_target(rndd_draw_context.window_pixels);
    const int32_t left = x + p.offset_x;
    for (int32_t col = std::max(left, v.left); col < std::min(left + p.width, v.right); ++col) {
        const P c = wnut_skin_pixel<P>(p.src_x + col - left, p.src_y);
        if (c != 0)
            rndd_vspan(t, col, y0, y1, c);
    }
}

/*
==================
wnut_draw_skin_piece16b, wnut_draw_skin_piece32b

A piece copied with its top-left at the anchor plus its offset, zero pixels keyed out, kept to
columns L..R-1 and rows T..B-1.
==================
*/
void wnut_draw_skin_piece16b(int32_t x, int32_t y, int piece) { wnut_piece_t<uint16_t>(x, y, piece); }
void wnut_draw_skin_piece32b(int32_t x, int32_t y, int piece) { wnut_piece_t<uint32_t>(x, y, piece); }

/*
==================
wnut_draw_skin_hstrip16b, wnut_draw_skin_hstrip32b

The piece's first column stretched from x0 to x1: only its vertical profile shows.
==================
*/
void wnut_draw_skin_hstrip16b(int32_t x0, int32_t x1, int32_t y, int piece)
{
    wnut_hstrip_t<uint16_t>(x0, x1, y, piece);
}
void wnut_draw_skin_hstrip32b(int32_t x0, int32_t x1, int32_t y, int piece)
{
    wnut_hstrip_t<uint32_t>(x0, x1, y, piece);
}

/*
==================
wnut_draw_skin_vstrip16b, wnut_draw_skin_vstrip32b

The piece's first row stretched from y0 to y1: only its horizontal profile shows.
==================
*/
void wnut_draw_skin_vstrip16b(int32_t x, int32_t y0, int32_t y1, int piece)
{
    wnut_vstrip_t<uint16_t>(x, y0, y1, piece);
}
void wnut_draw_skin_vstrip32b(int32_t x, int32_t y0, int32_t y1, int piece)
{
    wnut_vstrip_t<uint32_t>(x, y0, y1, piece);
}

void wnut_draw_skin_piece(int32_t x, int32_t y, int piece)
{
    rndd_is16() ? wnut_draw_skin_piece16b(x, y, piece) : wnut_draw_skin_piece32b(x, y, piece);
}

void wnut_draw_skin_hstrip(int32_t x0, int32_t x1, int32_t y, int piece)
{
    rndd_is16() ? wnut_draw_skin_hstrip16b(x0, x1, y, piece) : wnut_draw_skin_hstrip32b(x0, x1, y, piece);
}

void wnut_draw_skin_vstrip(int32_t x, int32_t y0, int32_t y1, int piece)
{
    rndd_is16() ? wnut_draw_skin_vstrip16b(x, y0, y1, piece) : wnut_draw_skin_vstrip32b(x, y0, y1, piece);
}

/*
==================
wnut_draw_bevel_box

Styles 2 and 4 are raised (light first), every other style sunken; 3 and 4 draw only the outer
frame.
==================
*/
void wnut_draw_bevel_box(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t light,
                         uint32_t dark)
{
    style &= 0xFF;
    const bool raised = style == 2 || style == 4;
    const uint32_t first = raised ? light : dark, second = raised ? dark : light;
    wnut_draw_hline(x - 1, x + w + 1, y - 1, first);
    wnut_draw_hline(x - 1, x + w + 1, y + h + 1, second);
    wnut_draw_vline(x - 1, y, y + h + 1, first);
    wnut_draw_vline(x + w + 1, y, y + h + 1, second);
    if (style == 3 || style == 4)
        return;
    wnut_draw_hline(x, x + w, y, first);
    wnut_draw_hline(x, x + w, y + h, second);
    wnut_draw_vline(x, y, y + h, first);
    wnut_draw_vline(x + w, y + 1, y + h, second);
}

/*
==================
wnut_centre_window

Centres a window on the screen, halving in integers.
==================
*/
void wnut_centre_window(WNT_window *window)
{
    window->x = sc_screen.half_width - window->width / 2;
    window->y = sc_screen.half_height - window->height / 2;
}

/* ---- darkened areas and the pane viewport ---- */

static HostViewport wnut_viewport = {};

static void wnut_set_viewport(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    wnut_viewport = {x, y, w, h, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &wnut_viewport); // its result is not needed
}

// One triangle list through the shared dynamic vertex buffer.
static void wnut_draw_vertices(const D3DVERTEX *vertices, uint32_t count)
{
    if (!in_shared_vb || d3d_copy_vert_to_vb(in_shared_vb, count, vertices)) {
        LOG_ERROR_AS("wnut_darken_area", "Failed to Copy D3D Vertices");
        return;
    }
    in_dx.d3d_result =
        host_dev_draw_primitive_vb(in_dx.device, HOST_PT_TRIANGLELIST, in_shared_vb, 0, count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("wnut_darken_area", "Failed to Render Vertices due to %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

static void wnut_ambient_material(float r, float g, float b)
{
    D3DMATERIAL7 m = {};
    m.ambient = {r, g, b, 0.0f};
    m.power = 50.0f;
    d3d_set_material(&m);
}

/*
==================
wnut_darken_area

Dims the picture behind a rectangle by the darkening factor with one lit triangle, then adds the
square of a tint with a second one; culling is left off. The triangle is sized from the rectangle but at least from 8
pixels each way, so that areas only a few pixels wide or high are still covered whole.
==================
*/
void wnut_darken_area(uint32_t colour, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return;
    wnut_set_viewport(static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)),
                      static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    D3DMATRIX world;
    d3d_make_world_matrix(0.0f, 0.0f, 5.0f, 1.0f, 0, 0, 0, &world);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &world._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    d3d_set_proj_transform();
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<unsigned>(in_dx.d3d_result));
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, nullptr);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Texture : %x", static_cast<unsigned>(in_dx.d3d_result));
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", static_cast<unsigned>(in_dx.d3d_result));
    d3d_set_render_state(RS_LIGHTING, 1);
    // White is also the state cache's empty mark, which the cache never sends: straight to the
    // device. The entry is then marked "not recorded" (which is white too), so that the next
    // request for any other ambient reaches the device instead of matching a stale value.
    in_dx.d3d_result = host_dev_set_render_state(in_dx.device, RS_AMBIENT, 0xFFFFFFFF);
    if (in_dx.d3d_result == HOST_OK)
        d3d_render_states[RS_AMBIENT] = D3D_STATE_EMPTY;
    // The view turns y over, so the triangle's winding depends on it: drawn from both sides.
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);

    const float f = static_cast<float>(in_window_settings.darkening) / 100.0f;
    wnut_ambient_material(f, f, f);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_DESTBLEND, BLEND_SRCCOLOR);
    const float tw = 3.0f * static_cast<float>(std::max(w, 8));
    const float th = 3.0f * static_cast<float>(std::max(h, 8));
    const D3DVERTEX triangle[3] = {
        {-tw, -th, 20.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {0.0f, th, 20.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f},
        {tw, -th, 20.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f},
    };
    // The scratch list is shared; before start-up has made it, the triangle is drawn from here.
    const D3DVERTEX *vertices = triangle;
    if (sp_d3d_vertices) {
        std::copy(triangle, triangle + 3, sp_d3d_vertices);
        sp_d3d_vertex_count = 3;
        vertices = sp_d3d_vertices;
    }
    wnut_draw_vertices(vertices, 3);

    if (colour != 0xFE000000) {
        wnut_ambient_material(static_cast<float>((colour >> 16) & 0xFF) / 256.0f,
                              static_cast<float>((colour >> 8) & 0xFF) / 256.0f,
                              static_cast<float>(colour & 0xFF) / 256.0f);
        d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
        d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
        wnut_draw_vertices(vertices, 3);
    }
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
}

/*
==================
wnut_prepare_view_port

Points Direct3D at a pane for a 3-D view with half-angles of 30 and 24.8 degrees; the height follows
from the width alone. The screen's own half-angles are put back afterwards.
==================
*/
void wnut_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *tangent)
{
    const uint16_t hfov = sc_screen.hfov, vfov = sc_screen.vfov;
    sc_screen.hfov = 300;
    sc_screen.vfov = 248;
    if (tangent)
        *tangent = 0.46206f;
    const uint32_t w = width & 0xFFFF;
    const uint32_t h = (w * 248 / 300) & 0xFFFF;
    wnut_set_viewport(static_cast<uint32_t>(x), static_cast<uint32_t>(y), w, h);
    d3d_set_proj_transform();
    sc_screen.hfov = hfov;
    sc_screen.vfov = vfov;
}

/* ---- hit tests, text lines and the edit scroll ---- */

int32_t wnut_line_count = 0;
int32_t wnut_line_start[WNUT_MAX_LINES];
int32_t wnut_line_length[WNUT_MAX_LINES];

/*
==================
wnut_in_window

Whether a point hits a window: its rectangle grown by 7 pixels, or its iconised tab. Menubars and
hidden windows never hit.
==================
*/
uint32_t wnut_in_window(const WNT_window *w, int32_t px, int32_t py)
{
    if (w->kind == WN_MENUBAR_WINDOW || w->hidden)
        return 0;
    if (!w->iconised)
        return wn_in(px, py, w->x - 7, w->y - 7, w->x + w->width + 7, w->y + w->height + 7);
    const int32_t n = static_cast<int32_t>(strnlen(w->title, WN_LABEL_SIZE));
    return wn_in(px, py, w->icon_x - 7, w->icon_y - 7, w->icon_x + WN_GW * n + 50,
                 w->icon_y + WN_GH + 4);
}

/*
==================
wnut_in_any_window

Whether a point hits any window of the list the window belongs to.
==================
*/
uint32_t wnut_in_any_window(const WNT_window *window, int32_t x, int32_t y)
{
    while (window && window->previous)
        window = window->previous;
    for (; window; window = window->next)
        if (wnut_in_window(window, x, y))
            return 1;
    return 0;
}

/*
==================
wnut_split_text_lines

Fills the shared line table; each line's length counts its line feed, the last one its terminator.
The table has a fixed size: past its last line the rest of the text is joined into that line, and
one error is logged.
==================
*/
void wnut_split_text_lines(const char *text)
{
    const int32_t len = static_cast<int32_t>(std::strlen(text));
    int32_t count = 0, s = 0;
    wnut_line_start[0] = 0;
    wnut_line_length[0] = 0;
    for (int32_t i = 0; i < len; ++i) {
        if (text[i] != '\n')
            continue;
        if (count == WNUT_MAX_LINES - 1) {
            LOG_ERROR("Text has more than %d lines; the rest is kept in the last line",
                      WNUT_MAX_LINES);
            break;
        }
        wnut_line_length[count] = i + 1 - s;
        ++count;
        wnut_line_start[count] = i + 1;
        s = i + 1;
    }
    wnut_line_length[count] = len + 1 - s;
    wnut_line_count = count + 1;
}

/*
==================
wnut_clamp_edit_scroll

Scrolls an edit pane by whole glyphs so that its caret stays in view, one glyph width and three
glyph heights of the pane kept free.
==================
*/
void wnut_clamp_edit_scroll(WNT_window *window, int pane_index)
{
    WNT_pane_body &p = window->panes[pane_index].body;
    const WNT_text_block &t = p.text;
    const uint32_t cols = static_cast<uint32_t>((p.g.full_width - WN_GW) / WN_GW);
    const uint32_t first_col = static_cast<uint32_t>(p.g.scroll_x / WN_GW);
    if (cols + first_col <= t.caret_column)
        p.g.scroll_x = static_cast<int32_t>((t.caret_column - cols + 1) * WN_GW);
    if (t.caret_column < static_cast<uint32_t>(p.g.scroll_x / WN_GW))
        p.g.scroll_x = static_cast<int32_t>(t.caret_column * WN_GW);
    const uint32_t rows = static_cast<uint32_t>((p.g.full_height - 3 * WN_GH) / WN_GH);
    const uint32_t first_row = static_cast<uint32_t>(p.g.scroll_y / WN_GH);
    if (rows + first_row <= t.caret_row)
        p.g.scroll_y = static_cast<int32_t>((t.caret_row - rows + 1) * WN_GH);
    if (t.caret_row < static_cast<uint32_t>(p.g.scroll_y / WN_GH))
        p.g.scroll_y = static_cast<int32_t>(t.caret_row * WN_GH);
}
