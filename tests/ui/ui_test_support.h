// Shared by the 2-D tests: a plain-memory back buffer at 16 or 32 bits with guard rows around it,
// synthetic font and pointer sheets, and readers of what was drawn.
#pragma once
#include "../core/test_support.h"

#include "core/core.h"
#include "ui/ui.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

using Pixel = std::pair<int, int>; // x, y
using PixelSet = std::set<Pixel>;

// Every pixel of the inclusive rectangle.
inline PixelSet rect_pixels(int x0, int y0, int x1, int y1)
{
    PixelSet s;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            s.insert({x, y});
    return s;
}

inline PixelSet &operator+=(PixelSet &a, const PixelSet &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

class BackBufferTest : public TempDirTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int GUARD_ROWS = 2;

    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_start_logs();
        rndd_provisional_display = {};
        wn_mouse_pointer = WN_POINTER_ARROW;
        in_window_settings.frame_colour = 0x60A0CF; // the window settings' defaults
        in_window_settings.text_colour = 0xFFFFFF;
        in_window_settings.large_pointer = 0;
        screen(64, 48);
    }
    void TearDown() override
    {
        EXPECT_TRUE(guards_clean()) << "a write left the back buffer";
        rndd_provisional_display = {};
        for (BMT_texture &t : bm_textures)
            t = {};
        rndd_draw_context = {};
        TempDirTest::TearDown();
    }

    int depth() const { return GetParam(); }
    int bpp() const { return depth() == 16 ? 2 : 4; }

    // A W x H back buffer at the test's depth, the view window over the whole screen as the frame
    // sets it (0, W - 1, 1, H - 1), and the row pitch the display set-up gives.
    void screen(int w, int h)
    {
        width_ = w;
        height_ = h;
        sc_screen.width = static_cast<uint16_t>(w);
        sc_screen.height = static_cast<uint16_t>(h);
        sc_screen.bits_per_pixel = depth();
        memory_.assign(static_cast<size_t>(w * bpp() * (h + 2 * GUARD_ROWS)), 0);
        primary_.assign(static_cast<size_t>(w * bpp() * h), 0);
        rndd_provisional_display.back = memory_.data() + w * bpp() * GUARD_ROWS;
        rndd_provisional_display.primary = primary_.data();
        rndd_provisional_display.pitch = w * bpp();
        rndd_provisional_display.width = w;
        rndd_provisional_display.height = h;
        rndd_draw_context = {};
        rndd_draw_context.row_pitch = w * bpp();
        view(0, w - 1, 1, h - 1);
    }

    static void view(int l, int r, int t, int b)
    {
        rn_view_window.left = l;
        rn_view_window.right = r;
        rn_view_window.top = t;
        rn_view_window.bottom = b;
    }

    uint8_t *back() { return rndd_provisional_display.back; }

    // For the _buf and window primitives: the address a caller's own lock gives.
    uint8_t *lock()
    {
        rndd_draw_context.surface_desc = {};
        rndd_draw_context.surface_desc.size = sizeof rndd_draw_context.surface_desc;
        EXPECT_EQ(rndd_dd_lock_back_buffer(&rndd_draw_context.surface_desc), 0);
        rndd_draw_context.window_pixels = rndd_draw_context.surface_desc.surface;
        return rndd_draw_context.surface_desc.surface;
    }

    uint32_t px(int x, int y) const
    {
        const uint8_t *row = rndd_provisional_display.back + static_cast<ptrdiff_t>(y) * width_ * bpp();
        return depth() == 16 ? reinterpret_cast<const uint16_t *>(row)[x]
                             : reinterpret_cast<const uint32_t *>(row)[x];
    }

    // The colour as the test's depth stores it.
    uint32_t stored(uint32_t colour) const { return depth() == 16 ? rndd_pack16(colour) : colour; }

    PixelSet lit() const
    {
        PixelSet s;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (px(x, y) != 0)
                    s.insert({x, y});
        return s;
    }

    PixelSet lit_in(uint32_t colour) const
    {
        PixelSet s;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (px(x, y) == stored(colour))
                    s.insert({x, y});
        return s;
    }

    bool guards_clean() const
    {
        const size_t guard = static_cast<size_t>(width_ * bpp() * GUARD_ROWS);
        for (size_t i = 0; i < guard; ++i)
            if (memory_[i] != 0 || memory_[memory_.size() - 1 - i] != 0)
                return false;
        return true;
    }

    // An image in the screen's format whose pixels are given as 0x00RRGGBB by a function of (x, y).
    template <typename F>
    void make_image(BMT_texture *t, int w, int h, F colour_at)
    {
        images_.emplace_back(static_cast<size_t>(w * h * bpp()), 0);
        uint8_t *p = images_.back().data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = stored(colour_at(x, y));
                if (depth() == 16)
                    reinterpret_cast<uint16_t *>(p)[y * w + x] = static_cast<uint16_t>(c);
                else
                    reinterpret_cast<uint32_t *>(p)[y * w + x] = c;
            }
        *t = {};
        t->width = static_cast<uint16_t>(w);
        t->height = static_cast<uint16_t>(h);
        t->pixels = p;
    }

    // A 256 x 256 font sheet: every code but 0 and the blank is a solid 7 x 11 glyph.
    void make_solid_font(BMT_texture *t)
    {
        make_image(t, 256, 256, [](int x, int y) -> uint32_t {
            const int code = (y / 16) * 16 + x / 16;
            return (code != 0 && code != ' ' && x % 16 < 7 && y % 16 < 11) ? 0xFFFFFF : 0;
        });
    }

    std::string error_log() const { return read_file("error_fl.txt"); }

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> memory_, primary_;
    std::vector<std::vector<uint8_t>> images_;
};

#define DEPTHS ::testing::Values(16, 32), [](const ::testing::TestParamInfo<int> &i) { \
    return std::to_string(i.param) + "bits";                                           \
}
