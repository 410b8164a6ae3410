// Shared by the 2-D tests: a null-back-end display at 16 or 32 bits whose back buffer is plain memory,
// synthetic font and pointer sheets, and readers of what was drawn.
#pragma once
#include "../core/test_support.h"

#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "ui/ui.h"
#include "ui/ui_local.h"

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
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_warnings_on = 0;
        ut_trace_file_on = 0;
        ut_start_logs();
        wn_cursor_kind = WN_POINTER_ARROW;
        in_window_settings.frame_colour = 0x60A0CF; // the window settings' defaults
        in_window_settings.text_colour = 0xFFFFFF;
        in_window_settings.large_pointer = 0;
        screen(64, 48);
    }
    void TearDown() override
    {
        dd_release_display();
        host_gfx_reset_test_controls();
        for (BMT_texture &t : bm_textures)
            t = {};
        rndd_draw_context = {};
        TempDirTest::TearDown();
    }

    int depth() const { return GetParam(); }
    int bpp() const { return depth() == 16 ? 2 : 4; }

    // A W x H display at the test's depth with its flip chain on the null back-end, the view
    // window over the whole screen as the frame sets it (0, W - 1, 1, H - 1), and the row pitch
    // the display set-up gives.
    void screen(int w, int h)
    {
        dd_release_display();
        host_gfx_reset_test_controls();
        width_ = w;
        height_ = h;
        sc_screen.width = static_cast<uint16_t>(w);
        sc_screen.height = static_cast<uint16_t>(h);
        sc_screen.bits_per_pixel = static_cast<uint32_t>(depth());
        ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
        ASSERT_EQ(host_dd_set_display_mode(in_dx.ddraw, static_cast<uint32_t>(w),
                                           static_cast<uint32_t>(h), sc_screen.bits_per_pixel, 0, 0),
                  HOST_OK);
        HostSurfaceDesc desc = {};
        desc.size = sizeof desc;
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX |
                    HOST_CAPS_3DDEVICE | HOST_CAPS_VIDEOMEMORY;
        desc.back_buffer_count = 1;
        ASSERT_EQ(host_dd_create_surface(in_dx.ddraw, &desc, &in_dx.primary), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(in_dx.primary, HOST_CAPS_BACKBUFFER, &in_dx.back_buffer),
                  HOST_OK);
        rndd_draw_context = {};
        rndd_draw_context.row_pitch = w * bpp();
        view(0, w - 1, 1, h - 1);
        host_gfx_reset_test_controls(); // count only what the test's drawing does
    }

    static void view(int l, int r, int t, int b)
    {
        rn_view_window.left = l;
        rn_view_window.right = r;
        rn_view_window.top = t;
        rn_view_window.bottom = b;
    }

    // Calls of a kind that reached the display, and failures of the next `times` such calls.
    static uint32_t calls(HostGfxCall call) { return host_gfx_stats.calls[call]; }
    static void fail(HostGfxCall call, int times = 1) { host_gfx_fail_call(call, HOST_E_FAIL, times); }

    // For the _buf and window primitives: the address a caller's own lock gives.
    uint8_t *lock()
    {
        uint8_t *pixels = rndd_lock_back_buffer("test", false);
        EXPECT_NE(pixels, nullptr);
        EXPECT_EQ(host_surface_unlock(in_dx.back_buffer), HOST_OK); // the image stays in place
        rndd_draw_context.window_pixels = pixels;
        return pixels;
    }

    // Every pixel of the back buffer as stored, row by row.
    const uint8_t *image() const { return static_cast<const uint8_t *>(host_gfx_image(nullptr, nullptr, nullptr)); }

    uint32_t px(int x, int y) const
    {
        const uint8_t *row = image() + static_cast<ptrdiff_t>(y) * width_ * bpp();
        return depth() == 16 ? reinterpret_cast<const uint16_t *>(row)[x]
                             : reinterpret_cast<const uint32_t *>(row)[x];
    }

    // Clears the back buffer between the cases of one test.
    void clear()
    {
        uint8_t *pixels = const_cast<uint8_t *>(image());
        std::fill(pixels, pixels + static_cast<ptrdiff_t>(width_) * height_ * bpp(), 0);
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
    std::vector<std::vector<uint8_t>> images_;
};

#define DEPTHS ::testing::Values(16, 32), [](const ::testing::TestParamInfo<int> &i) { \
    return std::to_string(i.param) + "bits";                                           \
}
