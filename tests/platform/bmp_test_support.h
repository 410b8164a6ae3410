// Shared by the bitmap and snapshot tests: a null display with the texture format of a depth.
#pragma once
#include "../core/test_support.h"
#include "base/log.h"
#include "base/screen.h"
#include "host/host.h"
#include "host/host_gfx_native.h"
#include "platform/platform.h"

// The display depth for maps and surfaces alike, restored afterwards.
struct DisplayDepth {
    // These defaults run before the constructor body calls set, so the saved values are the
    // globals as they stood before the test changed them.
    uint32_t saved_bpp = sc_screen.bits_per_pixel;
    DDPIXELFORMAT saved_format = d3d_texture_format;
    uint32_t saved_shifts[4] = {d3d_red_shift, d3d_green_shift, d3d_blue_shift, d3d_alpha_shift};
    explicit DisplayDepth(uint32_t bpp) { set(bpp); }
    // Static, so a test can switch depth again without a second guard. A value of 16 picks a 5-6-5
    // layout with no alpha; any other value picks 8 bits per channel with alpha. Each shift is the
    // lowest set bit of its mask: 0x07E0 gives 5, and 0xFF000000 gives 24.
    static void set(uint32_t bpp)
    {
        sc_screen.bits_per_pixel = bpp;
        if (bpp == 16) {
            d3d_texture_format = {32, HOST_PF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
            d3d_red_shift = 11, d3d_green_shift = 5, d3d_blue_shift = 0, d3d_alpha_shift = 0;
        } else {
            d3d_texture_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
            d3d_red_shift = 16, d3d_green_shift = 8, d3d_blue_shift = 0, d3d_alpha_shift = 24;
        }
    }
    // Puts back all four globals that set touches, so a later test sees the depth and format that
    // were there before this guard.
    ~DisplayDepth()
    {
        sc_screen.bits_per_pixel = saved_bpp;
        d3d_texture_format = saved_format;
        d3d_red_shift = saved_shifts[0], d3d_green_shift = saved_shifts[1];
        d3d_blue_shift = saved_shifts[2], d3d_alpha_shift = saved_shifts[3];
    }
};

// Each test in a fresh folder with fresh logs and a DirectDraw object of the null back-end.
class NullDisplayTest : public TempDirTest {
protected:
    // The test controls are reset before the DirectDraw object is made, so failures injected by an
    // earlier test cannot hit this creation. An ASSERT failure here stops the test before its body
    // runs.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        host_gfx_reset_test_controls();
        ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
    }
    // Tracked surfaces go first, then the back buffer, the primary and the DirectDraw object
    // itself. Each global is set to null so later code finds no stale pointer.
    void TearDown() override
    {
        for (HostObject *s : surfaces_)
            dd_release_surface(s);
        surfaces_.clear();
        for (HostObject **o : {&in_dx.back_buffer, &in_dx.primary, &in_dx.ddraw}) {
            dd_release_surface(*o);
            *o = nullptr;
        }
        host_gfx_reset_test_controls();
        TempDirTest::TearDown();
    }
    // The pointer is recorded even when creation failed, and EXPECT_NE lets the test go on, so
    // TearDown may receive a null entry.
    HostObject *surface(uint32_t w, uint32_t h)
    {
        HostObject *s = dd_create_surface(w, h, HOST_CAPS_TEXTURE, 0);
        EXPECT_NE(s, nullptr);
        surfaces_.push_back(s);
        return s;
    }
    // A display of w x h with its back buffer, as the display start-up leaves it.
    void open_display(uint32_t w, uint32_t h, uint32_t bpp)
    {
        // Width and height are cut to 16 bits; a size above 65535 would wrap.
        sc_screen.width = uint16_t(w);
        sc_screen.height = uint16_t(h);
        ASSERT_EQ(host_dd_set_display_mode(in_dx.ddraw, w, h, bpp, 0, 0), HOST_OK);
        HostSurfaceDesc desc = {};
        desc.size = 124;
        desc.flags = HOST_SD_CAPS | HOST_SD_BACKBUFFERCOUNT;
        desc.back_buffer_count = 1;
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX | HOST_CAPS_3DDEVICE;
        ASSERT_EQ(host_dd_create_surface(in_dx.ddraw, &desc, &in_dx.primary), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(in_dx.primary, HOST_CAPS_BACKBUFFER, &in_dx.back_buffer), HOST_OK);
    }
    // Reads at byte offset y * pitch + x * 4. For example, x 3 and y 2 with a pitch of 64 give
    // offset 140. memcpy avoids an unaligned load. Neither coordinate is checked against the
    // surface size.
    static uint32_t pixel32(const HostObject *s, uint32_t x, uint32_t y)
    {
        uint32_t p;
        std::memcpy(&p, s->pixels.data() + size_t(y) * s->pitch + x * 4, 4);
        return p;
    }
    static uint16_t pixel16(const HostObject *s, uint32_t x, uint32_t y)
    {
        uint16_t p;
        std::memcpy(&p, s->pixels.data() + size_t(y) * s->pitch + x * 2, 2);
        return p;
    }
    std::vector<HostObject *> surfaces_;
};
