// 2-D drawing into the locked back buffer: boxes, lines, sprites, discs and bitmap-font text.
#include "ui/ui_local.h"

#include "base/log.h"
#include "base/profile.h"
#include "base/screen.h"
#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

constexpr int RNDD_PROF_RENDER_SPRITE = 50; // "rn_render_sprite"

RNDDT_draw_context rndd_draw_context = {};
RNT_view_window rn_view_window = {};
// wn_init sets the same sizes again; the progress box can run before it.
RNDDT_font rndd_font = {&bm_textures[RNDD_FONT_SLOT], 7, 11, 16};

/* ---- the locked target ---- */

RNDD_target rndd_target(uint8_t *pixels)
{
    const RNDDT_draw_context &dc = rndd_draw_context;
    RNDD_target t = {pixels, dc.row_pitch, 0, 0, rndd_is16()};
    const int32_t bpp = rndd_bytes_per_pixel();
    if (!pixels || dc.row_pitch <= 0 || dc.row_pitch > dc.surface_desc.pitch)
        return t;
    t.cols = std::min<int64_t>(dc.surface_desc.width, dc.row_pitch / bpp);
    t.rows = static_cast<int32_t>(std::min<uint32_t>(dc.surface_desc.height, INT32_MAX));
    return t;
}

uint8_t *rndd_lock_back_buffer(const char *function, bool attach)
{
    HostSurfaceDesc &desc = rndd_draw_context.surface_desc;
    if (attach) {
        desc = {};
        desc.size = sizeof desc;
        desc.caps = HOST_CAPS_BACKBUFFER;
        // The attach hands out a reference of its own; the display keeps the one it made.
        HostObject *back = nullptr;
        in_dx.dd_result = host_surface_get_attached(in_dx.primary, desc.caps, &back);
        if (in_dx.dd_result != HOST_OK) {
            LOG_ERROR_AS(function, "Failed to attach surface");
            return nullptr;
        }
        if (back != in_dx.back_buffer) {
            dd_release_surface(in_dx.back_buffer);
            in_dx.back_buffer = back;
        } else {
            host_release(back);
        }
    }
    desc = {};
    desc.size = sizeof desc;
    in_dx.dd_result = host_surface_lock(in_dx.back_buffer, &desc, HOST_LOCK_WAIT);
    if (in_dx.dd_result != HOST_OK) {
        LOG_ERROR_AS(function, "Failed to lock surface");
        return nullptr;
    }
    return static_cast<uint8_t *>(desc.surface);
}

void rndd_unlock_back_buffer(const char *function, const char *message)
{
    in_dx.dd_result = host_surface_unlock(in_dx.back_buffer);
    if (in_dx.dd_result != HOST_OK)
        LOG_ERROR_AS(function, "%s", message);
}

template <typename P>
static void rndd_hspan_t(const RNDD_target &t, int32_t x0, int32_t x1, int32_t y, uint32_t packed)
{
    P *row = reinterpret_cast<P *>(t.base + static_cast<ptrdiff_t>(y) * t.pitch);
    for (int32_t x = x0; x <= x1; ++x)
        row[x] = static_cast<P>(packed);
}

void rndd_hspan(const RNDD_target &t, int32_t x0, int32_t x1, int32_t y, uint32_t packed)
{
    if (y < 0 || y >= t.rows)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t.cols - 1);
    if (x0 > x1)
        return;
    if (t.is16)
        rndd_hspan_t<uint16_t>(t, x0, x1, y, packed);
    else
        rndd_hspan_t<uint32_t>(t, x0, x1, y, packed);
}

void rndd_vspan(const RNDD_target &t, int32_t x, int32_t y0, int32_t y1, uint32_t packed)
{
    if (x < 0 || x >= t.cols)
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, t.rows - 1);
    for (int32_t y = y0; y <= y1; ++y)
        rndd_put(t, x, y, packed);
}

/*
==================
rndd_start_dd

Once a frame before any 2-D drawing: proves the back buffer attachable and lockable and leaves
surface_desc describing it. Draws nothing.
==================
*/
void rndd_start_dd()
{
    ut_start_profile(UT_PROF_RNDD_START_DD);
    if (!rndd_lock_back_buffer("rndd_start_dd", true))
        return;
    rndd_unlock_back_buffer("rndd_start_dd");
    ut_end_profile(UT_PROF_RNDD_START_DD);
}

/* ---- boxes ---- */

// Cuts a box outline to the view window; false when nothing is left.
static bool rndd_clip_box(int32_t *x, int32_t *y, int32_t *w, int32_t *h)
{
    const RNT_view_window &v = rn_view_window;
    if (*x < v.left + 1) {
        *w -= v.left + 1 - *x;
        *x = v.left + 1;
    }
    if (*y < v.top + 1) {
        *h -= v.top + 1 - *y;
        *y = v.top + 1;
    }
    if (*w < 0 || *h < 0)
        return false;
    if (*x + *w >= v.right - 1)
        *w = v.right - 1 - *x;
    if (*y + *h >= v.bottom - 1)
        *h = v.bottom - 1 - *y;
    return *w >= 0 && *h >= 0;
}

// The outline spans w + 1 columns and h + 1 rows and leaves out its bottom-right pixel.
static void rndd_write_box(uint8_t *pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    const RNDD_target t = rndd_target(pixels);
    const uint32_t c = rndd_pack(colour);
    rndd_vspan(t, x, y, y + h - 1, c);
    rndd_vspan(t, x + w, y, y + h - 1, c);
    rndd_hspan(t, x, x + w - 1, y, c);
    rndd_hspan(t, x, x + w - 1, y + h, c);
}

/*
==================
rndd_draw_box

Box outline clipped to the view window, locking the back buffer itself.
==================
*/
void rndd_draw_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (!rndd_clip_box(&x, &y, &w, &h))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_box", true);
    if (!pixels)
        return;
    rndd_write_box(pixels, x, y, w, h, colour);
    rndd_unlock_back_buffer("rndd_draw_box");
}

/*
==================
rndd_draw_box_buf

rndd_draw_box into a buffer the caller has locked.
==================
*/
void rndd_draw_box_buf(uint8_t *pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (rndd_clip_box(&x, &y, &w, &h))
        rndd_write_box(pixels, x, y, w, h, colour);
}

// Cuts a box to the whole screen; a box cut at the right or bottom keeps off the last column or row.
static bool rndd_clip_screen(int32_t *x, int32_t *y, int32_t *w, int32_t *h)
{
    const int32_t W = sc_screen.width, H = sc_screen.height;
    if (*x < 0) {
        *w += *x;
        *x = 0;
    }
    if (*y < 0) {
        *h += *y;
        *y = 0;
    }
    if (*w < 0 || *h < 0)
        return false;
    if (*x + *w >= W)
        *w = W - (*x + 1);
    if (*y + *h >= H)
        *h = H - (*y + 1);
    return !(*w < 0 || *h < 0 || *x >= W || *y >= H);
}

/*
==================
rndd_draw_screen_box

Bracket box for markers: full top and bottom rows, sides only 8 pixels down from the top and 7 up
from the bottom, the right side at x + w - 1. Clipped to the whole screen.
==================
*/
void rndd_draw_screen_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (!rndd_clip_screen(&x, &y, &w, &h))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_screen_box", true);
    if (!pixels)
        return;
    const RNDD_target t = rndd_target(pixels);
    const uint32_t c = rndd_pack(colour);
    for (int32_t i = 0; i < h; ++i) {
        if (i >= 8 && i <= h - 8)
            continue;
        rndd_put(t, x, y + i, c);
        // A box of width 0 has no right side: it would stand left of the box.
        if (w > 0)
            rndd_put(t, x + w - 1, y + i, c);
    }
    rndd_hspan(t, x, x + w - 1, y, c);
    rndd_hspan(t, x, x + w - 1, y + h, c);
    rndd_unlock_back_buffer("rndd_draw_screen_box");
}

/*
==================
rndd_draw_filled_box

Fills rows y..y+h-1, columns x..x+w-1, clipped to the whole screen.
==================
*/
void rndd_draw_filled_box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour)
{
    if (!rndd_clip_screen(&x, &y, &w, &h))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_filled_box", true);
    if (!pixels)
        return;
    const RNDD_target t = rndd_target(pixels);
    const uint32_t c = rndd_pack(colour);
    for (int32_t row = y; row < y + h; ++row)
        rndd_hspan(t, x, x + w - 1, row, c);
    rndd_unlock_back_buffer("rndd_draw_filled_box");
}

/* ---- horizontal and vertical lines ---- */

// A horizontal line may use columns L+1..R-1 and rows T+1..B-2.
static bool rndd_clip_hline(int32_t *x0, int32_t *x1, int32_t y)
{
    const RNT_view_window &v = rn_view_window;
    if (!(y >= v.top + 1 && y < v.bottom - 1))
        return false;
    if (!(*x0 >= v.left + 1 || *x1 >= v.left + 1))
        return false;
    if (!(*x0 < v.right - 1 || *x1 < v.right - 1))
        return false;
    if (*x0 > *x1)
        std::swap(*x0, *x1);
    if (*x0 < v.left + 1)
        *x0 = v.left + 1;
    if (*x1 >= v.right - 1)
        *x1 = v.right - 1;
    return true;
}

// A vertical line may use columns L+1..R-2 and rows T+1..B-1.
static bool rndd_clip_vline(int32_t x, int32_t *y0, int32_t *y1)
{
    const RNT_view_window &v = rn_view_window;
    if (!(*y0 >= v.top + 1 || *y1 >= v.top + 1))
        return false;
    if (!(*y0 < v.bottom - 1 || *y1 < v.bottom - 1))
        return false;
    if (!(x >= v.left + 1 && x < v.right - 1))
        return false;
    if (*y0 > *y1)
        std::swap(*y0, *y1);
    if (*y0 < v.top + 1)
        *y0 = v.top + 1;
    if (*y1 >= v.bottom - 1)
        *y1 = v.bottom - 1;
    return true;
}

/*
==================
rndd_draw_hline

Horizontal line from x0 to x1 inclusive on row y, in either order.
==================
*/
void rndd_draw_hline(int32_t x0, int32_t x1, int32_t y, uint32_t colour)
{
    if (!rndd_clip_hline(&x0, &x1, y))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_hline", true);
    if (!pixels)
        return;
    rndd_hspan(rndd_target(pixels), x0, x1, y, rndd_pack(colour));
    rndd_unlock_back_buffer("rndd_draw_hline");
}

/*
==================
rndd_draw_hline_buf

rndd_draw_hline into a buffer the caller has locked.
==================
*/
void rndd_draw_hline_buf(uint8_t *pixels, int32_t x0, int32_t x1, int32_t y, uint32_t colour)
{
    if (rndd_clip_hline(&x0, &x1, y))
        rndd_hspan(rndd_target(pixels), x0, x1, y, rndd_pack(colour));
}

/*
==================
rndd_draw_vline

Vertical line from y0 to y1 inclusive in column x, in either order.
==================
*/
void rndd_draw_vline(int32_t x, int32_t y0, int32_t y1, uint32_t colour)
{
    if (!rndd_clip_vline(x, &y0, &y1))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_vline", true);
    if (!pixels)
        return;
    rndd_vspan(rndd_target(pixels), x, y0, y1, rndd_pack(colour));
    rndd_unlock_back_buffer("rndd_draw_vline");
}

/*
==================
rndd_draw_vline_buf

rndd_draw_vline into a buffer the caller has locked.
==================
*/
void rndd_draw_vline_buf(uint8_t *pixels, int32_t x, int32_t y0, int32_t y1, uint32_t colour)
{
    if (rndd_clip_vline(x, &y0, &y1))
        rndd_vspan(rndd_target(pixels), x, y0, y1, rndd_pack(colour));
}

/* ---- general lines ---- */

/*
==================
rndd_clip_line_x

Slides an end point along the line onto the view window's left or right edge.
==================
*/
void rndd_clip_line_x(int32_t *x, int32_t *y, float slope)
{
    const RNT_view_window &v = rn_view_window;
    if (*x < v.left) {
        *y += static_cast<int32_t>(static_cast<float>(v.left - *x) * slope);
        *x = v.left;
    } else if (*x >= v.right) {
        *y += static_cast<int32_t>(static_cast<float>(v.right - *x) * slope);
        *x = v.right - 1;
    }
}

/*
==================
rndd_clip_line_y

Slides an end point along the line onto the view window's top or bottom edge.
==================
*/
void rndd_clip_line_y(int32_t *x, int32_t *y, float slope)
{
    const RNT_view_window &v = rn_view_window;
    if (*y < v.top) {
        *x += static_cast<int32_t>(static_cast<float>(v.top - *y) * slope);
        *y = v.top;
    } else if (*y >= v.bottom - 1) {
        *x += static_cast<int32_t>(static_cast<float>(v.bottom - *y) * slope);
        *y = v.bottom - 1;
    }
}

/*
==================
rndd_draw_line

A line in three colour segments (the first sixth, up to two thirds, the rest), one to three pixels
wide by the low byte of width. Rejected only when both ends lie beyond one edge.
==================
*/
void rndd_draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                    uint32_t colour2, uint32_t colour3, uint32_t width)
{
    const RNT_view_window &v = rn_view_window;
    if (!(y0 >= v.top + 1 || y1 >= v.top + 1) || !(y0 < v.bottom - 1 || y1 < v.bottom - 1))
        return;
    if (!(x0 >= v.left + 1 || x1 >= v.left + 1) || !(x0 < v.right - 1 || x1 < v.right - 1))
        return;
    if (rndd_is16())
        rndd_draw_line16b(x0, y0, x1, y1, colour1, colour2, colour3, width);
    else
        rndd_draw_line32b(x0, y0, x1, y1, colour1, colour2, colour3, width);
}

// A float end point truncated to a pixel; out of range or NaN saturates instead of overflowing.
static int32_t rndd_truncate(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

/*
==================
rndd_draw_line_record

A line record drawn with rndd_draw_line, its end points truncated: 1 pixel wide below level 2 or
beyond the far distance, 2 beyond the middle distance, else 3. Nothing calls it yet.
==================
*/
void rndd_draw_line_record(const RNDDT_line_record *line, float distance)
{
    uint32_t width = 3;
    if (line->level < 2 || distance > line->far_distance)
        width = 1;
    else if (distance > line->mid_distance)
        width = 2;
    rndd_draw_line(rndd_truncate(line->x0), rndd_truncate(line->y0), rndd_truncate(line->x1),
                   rndd_truncate(line->y1), line->colours[0], line->colours[1], line->colours[2],
                   width);
}

static void rndd_write_line(const char *function, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            uint32_t colour1, uint32_t colour2, uint32_t colour3, uint32_t width)
{
    const RNT_view_window &v = rn_view_window;
    int32_t dx = x1 - x0, dy = y1 - y0;
    const float slope_y = dx != 0 ? static_cast<float>(dy) / static_cast<float>(dx) : 1.0f;
    const float slope_x = dy != 0 ? static_cast<float>(dx) / static_cast<float>(dy) : 1.0f;
    rndd_clip_line_x(&x0, &y0, slope_y);
    rndd_clip_line_x(&x1, &y1, slope_y);
    rndd_clip_line_y(&x0, &y0, slope_x);
    rndd_clip_line_y(&x1, &y1, slope_x);
    x0 = std::clamp(x0, v.left, std::max(v.left, v.right - 1));
    x1 = std::clamp(x1, v.left, std::max(v.left, v.right - 1));
    y0 = std::clamp(y0, v.top, std::max(v.top, v.bottom - 1));
    y1 = std::clamp(y1, v.top, std::max(v.top, v.bottom - 1));

    dx = x1 - x0;
    dy = y1 - y0;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int32_t major_x, major_y, minor_x, minor_y, n, m;
    if (std::abs(dx) > std::abs(dy)) {
        major_x = sx, major_y = 0, minor_x = 0, minor_y = sy;
        n = std::abs(dx), m = std::abs(dy);
    } else {
        major_x = 0, major_y = sy, minor_x = sx, minor_y = 0;
        n = std::abs(dy), m = std::abs(dx);
    }

    uint8_t *pixels = rndd_lock_back_buffer(function, true);
    if (!pixels)
        return;
    const RNDD_target t = rndd_target(pixels);
    const uint32_t c1 = rndd_pack(colour1), c2 = rndd_pack(colour2), c3 = rndd_pack(colour3);
    const uint32_t w = width & 0xFF;
    const int32_t first_end = n / 6, second_end = (n / 3) * 2;
    int32_t x = x0, y = y0, e = 0;
    for (int32_t i = 0; i <= n; ++i) {
        const uint32_t c = i < first_end ? c1 : (i <= second_end ? c2 : c3);
        rndd_put(t, x, y, c);
        // The ends stay one pixel wide; the widening pixels are kept inside the back buffer.
        if (w >= 2 && i != 0 && i != n) {
            rndd_put(t, x + minor_x, y + minor_y, c);
            if (w == 3)
                rndd_put(t, x - minor_x, y - minor_y, c);
        }
        e += m;
        if (e > n) {
            e -= n;
            x += minor_x;
            y += minor_y;
        }
        x += major_x;
        y += major_y;
    }
    rndd_unlock_back_buffer(function);
}

/*
==================
rndd_draw_line16b

The line writer at 16 bits per pixel.
==================
*/
void rndd_draw_line16b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                       uint32_t colour2, uint32_t colour3, uint32_t width)
{
    rndd_write_line("rndd_draw_line16b", x0, y0, x1, y1, colour1, colour2, colour3, width);
}

/*
==================
rndd_draw_line32b

The line writer at 32 bits per pixel.
==================
*/
void rndd_draw_line32b(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour1,
                       uint32_t colour2, uint32_t colour3, uint32_t width)
{
    rndd_write_line("rndd_draw_line32b", x0, y0, x1, y1, colour1, colour2, colour3, width);
}

/* ---- sprites ---- */

// Copies a w x h block of an image in the screen's format; zero pixels are skipped unless opaque.
template <typename P>
static void rndd_copy_block(const RNDD_target &t, int32_t dst_x, int32_t dst_y, const uint8_t *src,
                            int32_t src_stride_px, int32_t w, int32_t h, bool opaque)
{
    for (int32_t r = 0; r < h; ++r) {
        const P *s = reinterpret_cast<const P *>(src) + static_cast<ptrdiff_t>(r) * src_stride_px;
        P *d = reinterpret_cast<P *>(t.base + static_cast<ptrdiff_t>(dst_y + r) * t.pitch) + dst_x;
        if (opaque) {
            std::memcpy(d, s, static_cast<size_t>(w) * sizeof(P));
            continue;
        }
        for (int32_t k = 0; k < w; ++k)
            if (s[k] != 0)
                d[k] = s[k];
    }
}

// Draws the rectangle (src_x, src_y, w, h) of an image at (x, y): cut to the view window (left and
// top inside, right and bottom outside), to the image and to the target.
static void rndd_write_image(const char *function, int32_t x, int32_t y, const BMT_texture *image,
                             int32_t src_x, int32_t src_y, int32_t w, int32_t h, uint32_t mode)
{
    const RNT_view_window &v = rn_view_window;
    // Never read outside the image, whatever cell a caller names.
    if (src_x < 0) {
        x -= src_x, w += src_x, src_x = 0;
    }
    if (src_y < 0) {
        y -= src_y, h += src_y, src_y = 0;
    }
    w = std::min(w, image->width - src_x);
    h = std::min(h, image->height - src_y);

    uint8_t *pixels = rndd_lock_back_buffer(function, false);
    if (!pixels)
        return;
    const RNDD_target t = rndd_target(pixels);
    const int32_t left = std::max({x, v.left, 0});
    const int32_t top = std::max({y, v.top, 0});
    const int32_t right = std::min({x + w, v.right, t.cols});
    const int32_t bottom = std::min({y + h, v.bottom, t.rows});
    if (right > left && bottom > top) {
        const int32_t bpp = t.is16 ? 2 : 4;
        const uint8_t *src = static_cast<const uint8_t *>(image->pixels) +
                             (static_cast<ptrdiff_t>(src_y + top - y) * image->width + src_x +
                              (left - x)) * bpp;
        const bool opaque = (mode & 0xFF) == RNDD_SPRITE_OPAQUE;
        if (t.is16)
            rndd_copy_block<uint16_t>(t, left, top, src, image->width, right - left, bottom - top,
                                      opaque);
        else
            rndd_copy_block<uint32_t>(t, left, top, src, image->width, right - left, bottom - top,
                                      opaque);
    }
    rndd_unlock_back_buffer(function);
}

/*
==================
rndd_draw_sprite_vd

Draws an image with its top-left pixel at (x, y); mode 2 (low byte) is opaque, any other value
keys out 0 pixels.
==================
*/
void rndd_draw_sprite_vd(void *reserved, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode)
{
    rndd_clip_sprite_vd(reserved, x, y, image, mode);
}

/*
==================
rndd_clip_sprite_vd

Rejects an image that cannot be seen and picks the writer by depth.
==================
*/
void rndd_clip_sprite_vd(void *reserved, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode)
{
    const RNT_view_window &v = rn_view_window;
    if (!image || !image->pixels)
        return;
    if (!(x < v.right && y < v.bottom && v.left < x + image->width && v.top < y + image->height))
        return;
    if (rndd_is16())
        rndd_draw_sprite_vd16b(reserved, x, y, image, mode);
    else
        rndd_draw_sprite_vd32b(reserved, x, y, image, mode);
}

/*
==================
rndd_draw_sprite_vd16b

The image writer at 16 bits per pixel; locks without asking for the attached back buffer.
==================
*/
void rndd_draw_sprite_vd16b(void *, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode)
{
    rndd_write_image("rndd_draw_sprite_vd16b", x, y, image, 0, 0, image->width, image->height, mode);
}

/*
==================
rndd_draw_sprite_vd32b

The image writer at 32 bits per pixel; locks without asking for the attached back buffer.
==================
*/
void rndd_draw_sprite_vd32b(void *, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode)
{
    rndd_write_image("rndd_draw_sprite_vd32b", x, y, image, 0, 0, image->width, image->height, mode);
}

/*
==================
rndd_draw_sub_sprite_vd

Draws the cell (cell_x, cell_y, cell_w, cell_h) of a sheet with its top-left pixel at (x, y).
==================
*/
void rndd_draw_sub_sprite_vd(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                             int32_t cell_w, int32_t cell_h, const BMT_texture *sheet, uint32_t mode)
{
    rndd_clip_sub_sprite_vd(reserved, x, y, cell_x, cell_y, cell_w, cell_h, sheet, mode);
}

/*
==================
rndd_clip_sub_sprite_vd

Rejects by the whole sheet's size, not the cell's, and picks the writer by depth.
==================
*/
void rndd_clip_sub_sprite_vd(void *reserved, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                             int32_t cell_w, int32_t cell_h, const BMT_texture *sheet, uint32_t mode)
{
    const RNT_view_window &v = rn_view_window;
    if (!sheet || !sheet->pixels)
        return;
    if (!(x < v.right && y < v.bottom && v.left < x + sheet->width && v.top < y + sheet->height))
        return;
    if (rndd_is16())
        rndd_draw_sub_sprite_vd16b(reserved, x, y, cell_x, cell_y, cell_w, cell_h, sheet, mode);
    else
        rndd_draw_sub_sprite_vd32b(reserved, x, y, cell_x, cell_y, cell_w, cell_h, sheet, mode);
}

/*
==================
rndd_draw_sub_sprite_vd16b

The sheet-cell writer at 16 bits per pixel; the cell is also cut to the sheet.
==================
*/
void rndd_draw_sub_sprite_vd16b(void *, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                                int32_t cell_w, int32_t cell_h, const BMT_texture *sheet,
                                uint32_t mode)
{
    rndd_write_image("rndd_draw_sub_sprite_vd16b", x, y, sheet, cell_x, cell_y, cell_w, cell_h, mode);
}

/*
==================
rndd_draw_sub_sprite_vd32b

The sheet-cell writer at 32 bits per pixel; the cell is also cut to the sheet.
==================
*/
void rndd_draw_sub_sprite_vd32b(void *, int32_t x, int32_t y, int32_t cell_x, int32_t cell_y,
                                int32_t cell_w, int32_t cell_h, const BMT_texture *sheet,
                                uint32_t mode)
{
    rndd_write_image("rndd_draw_sub_sprite_vd32b", x, y, sheet, cell_x, cell_y, cell_w, cell_h, mode);
}

/*
==================
rndd_draw_sprite

Blits an image's texture surface to (x, y) of the back buffer without waiting for the blitter:
mode 0 keys with the image's own colour key, other modes copy opaque. A blitter still busy gets
one more try (other modes then wait for it). Nothing calls it.
==================
*/
void rndd_draw_sprite(void *, int32_t x, int32_t y, const BMT_texture *image, uint32_t mode)
{
    const RNT_view_window &v = rn_view_window;
    if (!image || !(x < v.right && y < v.bottom && v.left < x + image->width && v.top < y + image->height))
        return;
    ut_start_profile(RNDD_PROF_RENDER_SPRITE);
    const HostRect dest = {x, y, x + image->width, y + image->height};
    const uint32_t flags = mode == 0 ? HOST_BLT_ASYNC | HOST_BLT_KEY_SRC : HOST_BLT_ASYNC;
    in_dx.dd_result = host_surface_blt_fx(in_dx.back_buffer, &dest, image->surface, nullptr, flags, 0);
    if (in_dx.dd_result == HOST_E_STILL_DRAWING)
        in_dx.dd_result = host_surface_blt_fx(in_dx.back_buffer, &dest, image->surface, nullptr,
                                              mode == 0 ? flags : HOST_BLT_WAIT, 0);
    if (in_dx.dd_result != HOST_OK)
        LOG_ERROR("Failed to Blit %x %d", static_cast<unsigned>(in_dx.dd_result), 0);
    ut_end_profile(RNDD_PROF_RENDER_SPRITE);
}

/*
==================
rndd_draw_scaled_sprite

Stretches an image's texture surface into the rectangle centre +- half sizes, waiting for the
blitter: mode 0 keys out the image's 0 pixels whatever its own key, other modes copy opaque.
Nothing calls it.
==================
*/
void rndd_draw_scaled_sprite(void *, int32_t cx, int32_t cy, int32_t half_w, int32_t half_h,
                             const BMT_texture *image, uint32_t mode)
{
    const RNT_view_window &v = rn_view_window;
    const HostRect dest = {cx - half_w, cy - half_h, cx + half_w, cy + half_h};
    if (!image || dest.left >= v.right || dest.top >= v.bottom || dest.right <= v.left ||
        dest.bottom <= v.top)
        return;
    const uint32_t flags = mode == 0 ? HOST_BLT_WAIT | HOST_BLT_KEY_SRC_OVERRIDE : HOST_BLT_WAIT;
    in_dx.dd_result = host_surface_blt_fx(in_dx.back_buffer, &dest, image->surface, nullptr, flags, 0);
    if (in_dx.dd_result != HOST_OK)
        LOG_ERROR("Failed to Blit %x %d", static_cast<unsigned>(in_dx.dd_result), 0);
}

/* ---- discs ---- */

/*
==================
rndd_draw_sphere

A filled disc with an outline, drawn only when it lies wholly and strictly inside the view window.
x, y and the radius count by their low 16 bits; a colour of 0xFFFF leaves that part out.
==================
*/
void rndd_draw_sphere(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill)
{
    const RNT_view_window &v = rn_view_window;
    const int32_t cx = static_cast<int32_t>(x & 0xFFFF), cy = static_cast<int32_t>(y & 0xFFFF);
    const int32_t r = static_cast<int32_t>(radius & 0xFFFF);
    if (!(cx + r < v.right && cy + r < v.bottom && cx - r > v.left && cy - r > v.top))
        return;
    if (rndd_is16())
        rndd_draw_sphere16b(x, y, radius, outline, fill);
    else
        rndd_draw_sphere32b(x, y, radius, outline, fill);
}

static void rndd_write_sphere(const char *function, const char *unlock_message, uint32_t x,
                              uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill)
{
    const int32_t cx = static_cast<int32_t>(x & 0xFFFF), cy = static_cast<int32_t>(y & 0xFFFF);
    const int32_t r = static_cast<int32_t>(radius & 0xFFFF);
    uint8_t *pixels = rndd_lock_back_buffer(function, true);
    if (!pixels)
        return;
    const RNDD_target t = rndd_target(pixels);
    const int64_t r2 = static_cast<int64_t>(r) * r;
    if (fill != RNDD_NO_COLOUR) {
        const uint32_t c = rndd_pack(fill);
        for (int32_t i = 0; i < r; ++i) {
            const int32_t j = static_cast<int32_t>(std::sqrt(static_cast<double>(r2 - int64_t(i) * i)));
            rndd_vspan(t, cx + i, cy - j, cy + j - 1, c);
            rndd_vspan(t, cx - i, cy - j, cy + j - 1, c);
        }
    }
    if (outline != RNDD_NO_COLOUR) {
        const uint32_t c = rndd_pack(outline);
        for (int32_t i = 0; i < r; ++i) {
            const int32_t j = static_cast<int32_t>(std::sqrt(static_cast<double>(r2 - int64_t(i) * i)));
            rndd_put(t, cx + i, cy - j, c);
            rndd_put(t, cx - i, cy - j, c);
            rndd_put(t, cx + i, cy + j, c);
            rndd_put(t, cx - i, cy + j, c);
            rndd_put(t, cx + j, cy - i, c);
            rndd_put(t, cx - j, cy - i, c);
            rndd_put(t, cx + j, cy + i, c);
            rndd_put(t, cx - j, cy + i, c);
        }
    }
    rndd_unlock_back_buffer(function, unlock_message);
}

/*
==================
rndd_draw_sphere16b

The disc writer at 16 bits per pixel.
==================
*/
void rndd_draw_sphere16b(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill)
{
    rndd_write_sphere("rndd_draw_sphere16b", "Failed to Unlock Backbuffer16b", x, y, radius,
                      outline, fill);
}

/*
==================
rndd_draw_sphere32b

The disc writer at 32 bits per pixel.
==================
*/
void rndd_draw_sphere32b(uint32_t x, uint32_t y, uint32_t radius, uint32_t outline, uint32_t fill)
{
    rndd_write_sphere("rndd_draw_sphere32b", "Failed to Unlock Backbuffer", x, y, radius, outline,
                      fill);
}

/* ---- bitmap font text ---- */

// The sheet is a file, so it is checked before any glyph is read: 16 cells of the cell size each
// way, glyphs no larger than a cell. A refused sheet is logged once; an empty slot draws nothing.
static bool rndd_font_usable(const char *function, const BMT_texture *sheet, int32_t gw, int32_t gh,
                             int32_t cell)
{
    static const BMT_texture *refused_sheet = nullptr;
    static int32_t refused_size[5] = {};
    // A slot not loaded (yet) has nothing to draw and nothing to report.
    if (!sheet || !sheet->pixels)
        return false;
    if (cell > 0 && gw > 0 && gh > 0 && gw <= cell && gh <= cell &&
        sheet->width >= int64_t(RNDD_FONT_CELLS) * cell &&
        sheet->height >= int64_t(RNDD_FONT_CELLS) * cell)
        return true;
    const int32_t size[5] = {sheet->width, sheet->height, gw, gh, cell};
    if (sheet != refused_sheet || std::memcmp(size, refused_size, sizeof size) != 0) {
        refused_sheet = sheet;
        std::memcpy(refused_size, size, sizeof size);
        LOG_ERROR_AS(function, "Font sheet %s of %d x %d cannot hold %d x %d glyphs in %d pixel cells",
                     sheet->path, size[0], size[1], gw, gh, cell);
    }
    return false;
}

static int32_t rndd_text_length(const char *text, bool trim)
{
    int32_t n = static_cast<int32_t>(std::strlen(text));
    if (trim)
        while (n > 0 && text[n - 1] == ' ')
            --n;
    return n;
}

static bool rndd_text_visible(int32_t n, int32_t x, int32_t y, int32_t gw, int32_t gh)
{
    const RNT_view_window &v = rn_view_window;
    return n > 0 && x < v.right && y < v.bottom && v.left < x + int64_t(n) * gw && v.top < y + gh;
}

template <typename P>
static void rndd_write_text(uint8_t *pixels, const char *text, uint32_t packed, int32_t x, int32_t y,
                            const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    const RNT_view_window &v = rn_view_window;
    const RNDD_target t = rndd_target(pixels);
    const int32_t n = rndd_text_length(text, false);
    if (!rndd_text_visible(n, x, y, gw, gh))
        return;
    // Strictly inside the view window, and inside the target.
    const int64_t left = std::max<int64_t>(v.left + 1, 0), right = std::min<int64_t>(v.right, t.cols);
    const int64_t top = std::max<int64_t>(v.top + 1, 0), bottom = std::min<int64_t>(v.bottom, t.rows);
    const P *glyphs = static_cast<const P *>(sheet->pixels);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = static_cast<unsigned char>(text[i]);
        const P *cell_origin = glyphs + static_cast<ptrdiff_t>(cell) * (c >> 4) * sheet->width +
                               static_cast<ptrdiff_t>(cell) * (c & 15);
        const int64_t gx = x + int64_t(i) * gw;
        for (int32_t r = 0; r < gh; ++r) {
            const int64_t py = int64_t(y) + r;
            if (py < top || py >= bottom)
                continue;
            const P *src = cell_origin + static_cast<ptrdiff_t>(r) * sheet->width;
            P *dst = reinterpret_cast<P *>(t.base + static_cast<ptrdiff_t>(py) * t.pitch);
            for (int32_t k = 0; k < gw; ++k) {
                const int64_t px = gx + k;
                if (src[k] != 0 && px >= left && px < right)
                    dst[px] = static_cast<P>(packed);
            }
        }
    }
}

/*
==================
rndd_draw_str16b

Writes every glyph of the text at 16 bits per pixel, each pixel strictly inside the view window.
==================
*/
void rndd_draw_str16b(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                      const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (rndd_font_usable("rndd_draw_str16b", sheet, gw, gh, cell))
        rndd_write_text<uint16_t>(pixels, text, rndd_pack16(colour), x, y, sheet, gw, gh, cell);
}

/*
==================
rndd_draw_str32b

Writes every glyph of the text at 32 bits per pixel, each pixel strictly inside the view window.
==================
*/
void rndd_draw_str32b(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                      const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (rndd_font_usable("rndd_draw_str32b", sheet, gw, gh, cell))
        rndd_write_text<uint32_t>(pixels, text, colour, x, y, sheet, gw, gh, cell);
}

/*
==================
rndd_draw_str

Text in the bitmap font, locking the back buffer itself. Visibility is judged on the text without
its trailing blanks; text that cannot be seen does not lock.
==================
*/
void rndd_draw_str(void *, const char *text, uint32_t colour, int32_t x, int32_t y,
                   const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (!text || !rndd_text_visible(rndd_text_length(text, true), x, y, gw, gh))
        return;
    if (!rndd_font_usable("rndd_draw_str", sheet, gw, gh, cell))
        return;
    uint8_t *pixels = rndd_lock_back_buffer("rndd_draw_str", true);
    if (!pixels)
        return;
    if (rndd_is16())
        rndd_draw_str16b(pixels, text, colour, x, y, sheet, gw, gh, cell);
    else
        rndd_draw_str32b(pixels, text, colour, x, y, sheet, gw, gh, cell);
    rndd_unlock_back_buffer("rndd_draw_str");
}

/*
==================
rndd_draw_str_buf

rndd_draw_str into a buffer the caller has locked.
==================
*/
void rndd_draw_str_buf(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y,
                       const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (!text || !rndd_text_visible(rndd_text_length(text, true), x, y, gw, gh))
        return;
    if (rndd_is16())
        rndd_draw_str16b(pixels, text, colour, x, y, sheet, gw, gh, cell);
    else
        rndd_draw_str32b(pixels, text, colour, x, y, sheet, gw, gh, cell);
}

// A number is drawn only when its first glyph's top-left pixel is strictly inside the window.
static bool rndd_num_visible(int32_t x, int32_t y)
{
    const RNT_view_window &v = rn_view_window;
    return v.left < x && x < v.right && v.top < y && y < v.bottom;
}

/*
==================
rndd_draw_num

A signed number ("%d") in the bitmap font, locking the back buffer itself.
==================
*/
void rndd_draw_num(void *reserved, int32_t value, uint32_t colour, int32_t x, int32_t y,
                   const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (!rndd_num_visible(x, y))
        return;
    char digits[16]; // "-2147483648" and its end
    std::snprintf(digits, sizeof digits, "%d", value);
    rndd_draw_str(reserved, digits, colour, x, y, sheet, gw, gh, cell);
}

/*
==================
rndd_draw_num_buf

rndd_draw_num into a buffer the caller has locked.
==================
*/
void rndd_draw_num_buf(uint8_t *pixels, int32_t value, uint32_t colour, int32_t x, int32_t y,
                       const BMT_texture *sheet, int32_t gw, int32_t gh, int32_t cell)
{
    if (!rndd_num_visible(x, y))
        return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    rndd_draw_str_buf(pixels, digits, colour, x, y, sheet, gw, gh, cell);
}
