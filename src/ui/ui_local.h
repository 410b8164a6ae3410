// What the files of the window system share and no other folder uses: depth choice, the locked
// target and the writes that can never leave it.
#pragma once
#include "base/screen.h"
#include "ui/ui.h"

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

// Attaches (unless the caller keeps the surface already there) and locks the back buffer into
// surface_desc; nullptr after logging the failure under the caller's name. No call is retried.
uint8_t *rndd_lock_back_buffer(const char *function, bool attach);
void rndd_unlock_back_buffer(const char *function, const char *message = "Failed to Unlock Backbuffer");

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
