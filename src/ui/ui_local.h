// What the files of the window system share and no other folder uses: depth choice, the locked
// target and the writes that can never leave it.
#pragma once
#include "base/screen.h"
#include "platform/platform_states.h"
#include "ui/ui.h"

#include <cstring>

// Exactly 16 bits per pixel selects the 16-bit writers; any other depth (8 and 24 included, which
// the display never offers) writes 4-byte pixels.
inline bool rndd_is16()
{
    return sc_screen.bits_per_pixel == 16;
}

inline int32_t rndd_bytes_per_pixel()
{
    return rndd_is16() ? 2 : 4;
}

// The colour as the current depth stores it.
inline uint32_t rndd_pack(uint32_t colour)
{
    return rndd_is16() ? rndd_pack16(colour) : colour;
}

// A locked back buffer with the part that may be written: the locked surface's size, stepped by
// row_pitch. A row_pitch larger than the locked pitch would run past the image, so nothing is.
struct RNDD_target {
    uint8_t *base;
    int32_t pitch;
    int32_t cols;
    int32_t rows;
    bool is16;
};

RNDD_target rndd_target(uint8_t *pixels);

inline bool rndd_inside(const RNDD_target &t, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < t.cols && y < t.rows;
}

// One pixel of an already packed colour; nothing outside the target.
inline void rndd_put(const RNDD_target &t, int32_t x, int32_t y, uint32_t packed)
{
    if (!rndd_inside(t, x, y))
        return;
    uint8_t *row = t.base + static_cast<ptrdiff_t>(y) * t.pitch;
    if (t.is16)
        reinterpret_cast<uint16_t *>(row)[x] = static_cast<uint16_t>(packed);
    else
        reinterpret_cast<uint32_t *>(row)[x] = packed;
}

// Columns x0..x1 of row y, inclusive, cut to the target.
void rndd_hspan(const RNDD_target &t, int32_t x0, int32_t x1, int32_t y, uint32_t packed);
// Rows y0..y1 of column x, inclusive, cut to the target.
void rndd_vspan(const RNDD_target &t, int32_t x, int32_t y0, int32_t y1, uint32_t packed);

// The bitmap font's cell, as every window text uses it.
constexpr int32_t WN_GW = 7;  // glyph width
constexpr int32_t WN_GH = 11; // glyph height

// The skin can be read: both records hold pixels and cover every piece's rectangle.
bool wnut_skin_usable();

// Text into the window drawing's locked buffer, in the bitmap font.
void wn_text(const char *text, uint32_t colour, int32_t x, int32_t y);
// The first `length` characters of a text, which is never written to.
void wn_text_n(const char *text, size_t length, uint32_t colour, int32_t x, int32_t y);
inline int32_t wn_text_width(const char *text)
{
    return WN_GW * static_cast<int32_t>(std::strlen(text));
}

// The window input's view of this frame's mouse.
struct WNT_mouse {
    int32_t x, y, old_x, old_y;
    bool down, was_down;
};
WNT_mouse wn_mouse();
inline bool wn_pressed(const WNT_mouse &m) { return m.down && !m.was_down; }
inline bool wn_released(const WNT_mouse &m) { return !m.down && m.was_down; }
inline bool wn_in(int32_t px, int32_t py, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return px >= x0 && px <= x1 && py >= y0 && py <= y1;
}

// Locks the back buffer for the window drawing and stores the address in window_pixels.
uint8_t *wn_lock(const char *function);
bool wn_unlock(const char *function);

// Profiler slots of the window drawing.
constexpr int WN_PROF_DRAW_WINDOWS = 8;
constexpr int WN_PROF_DRAW_PB_BB = 170;
constexpr int WN_PROF_DRAW_TEXT = 171;
constexpr int WN_PROF_DRAW_DA = 172;
constexpr int WN_PROF_DRAW_LOCK = 173;
