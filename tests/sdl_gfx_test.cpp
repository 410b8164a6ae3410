// The sdl display under Xvfb: culling and depth as Direct3D judges them, and the 2-D image
// kept in step with the GL picture through locks, clears, draws and flips.
#include "host/host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t W = 1280, H = 1024;

struct TLVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
static_assert(sizeof(TLVertex) == 32);

// The window shows 8 bits a channel; at 16 bits compare what the 5-6-5 picture holds.
uint32_t to_565_and_back(uint32_t c)
{
    uint32_t r = (((c >> 16) & 255) * 31 + 127) / 255, g = (((c >> 8) & 255) * 63 + 127) / 255,
             b = ((c & 255) * 31 + 127) / 255;
    return r << 19 | g << 10 | b << 3;
}

int64_t test_proc(uint32_t, uint64_t, int64_t)
{
    return 0;
}

class SdlGfx : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("DEEPFIELD_WINDOWED", "1", 1);
        host_register_class("WINCLASS1", test_proc);
        ASSERT_EQ(host_create_window("GAME", 400, 300), 1);
    }
    static void TearDownTestSuite() { host_destroy_window(); }

    void open_display(uint32_t bpp)
    {
        ASSERT_EQ(host_dd_create(&dd), HOST_OK);
        ASSERT_EQ(host_dd_set_display_mode(dd, W, H, bpp, 0, 0), HOST_OK);
        HostSurfaceDesc desc = {};
        desc.size = 124;
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX |
                    HOST_CAPS_3DDEVICE | HOST_CAPS_VIDEOMEMORY;
        ASSERT_EQ(host_dd_create_surface(dd, &desc, &primary), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(primary, HOST_CAPS_BACKBUFFER, &back), HOST_OK);
        HostSurfaceDesc zdesc = {};
        zdesc.caps = HOST_CAPS_ZBUFFER;
        zdesc.width = W;
        zdesc.height = H;
        zdesc.pixel_format.bit_count = 32;
        ASSERT_EQ(host_dd_create_surface(dd, &zdesc, &z), HOST_OK);
        ASSERT_EQ(host_surface_add_attached(back, z), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
        ASSERT_EQ(host_d3d_create_device(d3d, HOST_IID_TNL_HAL_DEVICE, back, &dev), HOST_OK);
        host_dev_set_render_state(dev, 137, 0); // no lighting: vertex colours show as they are
        HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    }

    void TearDown() override
    {
        for (HostObject **o : {&dev, &d3d, &z, &back, &primary, &dd}) {
            host_release(*o);
            *o = nullptr;
        }
    }

    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, float z,
                  uint32_t colour)
    {
        TLVertex v[3] = {{x0, y0, z, 1, colour, 0, 0, 0},
                         {x1, y1, z, 1, colour, 0, 0, 0},
                         {x2, y2, z, 1, colour, 0, 0, 0}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_TLVERTEX, v, 3, 0),
                  HOST_OK);
    }

    uint32_t pixel(int x, int y)
    {
        picture.resize(W * H);
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), W, H), 1);
        return picture[y * W + x];
    }

    // Writes a pattern into the locked back buffer: every pixel distinct within a 64 x 64 block.
    void write_pattern(int x0, int y0, uint32_t bpp, uint32_t seed)
    {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        auto *base = static_cast<uint8_t *>(desc.surface);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint32_t v = (static_cast<uint32_t>(x * 4 + y * 977) * 2654435761u + seed) >> 8;
                uint8_t *p = base + (y0 + y) * desc.pitch + (x0 + x) * (bpp / 8);
                if (bpp == 16) {
                    uint16_t w = static_cast<uint16_t>(v);
                    std::memcpy(p, &w, 2);
                } else {
                    v &= 0xFFFFFF;
                    std::memcpy(p, &v, 4);
                }
            }
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    }

    std::vector<uint8_t> copy_block(int x0, int y0, uint32_t bpp)
    {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        EXPECT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        std::vector<uint8_t> out;
        auto *base = static_cast<uint8_t *>(desc.surface);
        for (int y = 0; y < 64; ++y) {
            uint8_t *row = base + (y0 + y) * desc.pitch + x0 * (bpp / 8);
            out.insert(out.end(), row, row + 64 * (bpp / 8));
        }
        host_surface_unlock(back);
        return out;
    }

    HostObject *dd = nullptr, *primary = nullptr, *back = nullptr, *z = nullptr, *d3d = nullptr,
               *dev = nullptr;
    std::vector<uint32_t> picture;
};

TEST_F(SdlGfx, CullModeJudgesWindingOnScreen)
{
    open_display(32);
    // Clockwise as seen on the screen (y grows downwards).
    host_dev_set_render_state(dev, 22, 2);
    triangle(100, 100, 200, 100, 100, 200, 0.5f, 0xFFFF0000u);
    EXPECT_EQ(pixel(120, 120), 0u) << "CULLMODE 2 culls clockwise triangles";
    host_dev_set_render_state(dev, 22, 3);
    triangle(100, 100, 200, 100, 100, 200, 0.5f, 0xFFFF0000u);
    EXPECT_EQ(pixel(120, 120), 0xFF0000u) << "CULLMODE 3 draws them";
}

TEST_F(SdlGfx, NearerTriangleWinsInEitherOrder)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    host_dev_set_render_state(dev, 7, 1);
    triangle(10, 10, 300, 10, 10, 300, 0.3f, 0xFF00FF00u);
    triangle(10, 10, 300, 10, 10, 300, 0.6f, 0xFF0000FFu);
    EXPECT_EQ(pixel(50, 50), 0x00FF00u);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    triangle(10, 10, 300, 10, 10, 300, 0.6f, 0xFF0000FFu);
    triangle(10, 10, 300, 10, 10, 300, 0.3f, 0xFF00FF00u);
    EXPECT_EQ(pixel(50, 50), 0x00FF00u);
    EXPECT_EQ(host_dev_set_render_state(dev, 7, 2), HOST_E_UNSUPPORTED) << "no W buffer";
}

class SdlGfxDepth : public SdlGfx, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SdlGfxDepth, LockedPatternSurvivesGlClearAndShowsAfterFlip)
{
    uint32_t bpp = GetParam();
    open_display(bpp);
    write_pattern(40, 40, bpp, 0x1234);
    std::vector<uint8_t> before = copy_block(40, 40, bpp);
    // A GL clear of a small viewport elsewhere forces the image through GL and back.
    HostViewport vp = {600, 500, 50, 40, 0, 1};
    host_dev_set_viewport(dev, &vp);
    host_dev_clear(dev, 0, nullptr, HOST_CLEAR_TARGET, 0xFF8040C0u, 1.0f, 0);
    std::vector<uint8_t> after = copy_block(40, 40, bpp);
    EXPECT_EQ(before, after) << "CPU-written pixels read back bit-exact at " << bpp << " bits";
    uint32_t cleared = pixel(610, 510);
    EXPECT_EQ(cleared, bpp == 32 ? 0x8040C0u : 0x8040B8u); // 5-6-5 keeps 5 bits of blue
    std::vector<uint32_t> back_picture(W * H);
    ASSERT_EQ(host_gfx_read_back_buffer(back_picture.data(), W, H), 1);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    std::vector<uint32_t> shown(W * H);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    for (int y = 40; y < 104; ++y)
        for (int x = 40; x < 104; ++x)
            ASSERT_EQ(bpp == 16 ? to_565_and_back(shown[y * W + x]) : shown[y * W + x],
                      back_picture[y * W + x])
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Depths, SdlGfxDepth, ::testing::Values(32u, 16u));

TEST_F(SdlGfx, BackBufferHoldsFormerFrontAfterFlip)
{
    open_display(32);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF112233u, 1.0f, 0);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK); // front: 112233
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF445566u, 1.0f, 0);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK); // front: 445566
    EXPECT_EQ(pixel(5, 5), 0x112233u);
}

TEST_F(SdlGfx, InterleavedTwoAndThreeDimensionalDrawingBothShow)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    for (int round = 0; round < 2; ++round) {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        auto *base = static_cast<uint8_t *>(desc.surface);
        uint32_t colour = round ? 0x00FFFFu : 0xFFFF00u;
        for (int x = 0; x < 20; ++x)
            std::memcpy(base + (500 + round * 40) * desc.pitch + (500 + x) * 4, &colour, 4);
        host_surface_unlock(back);
        float o = static_cast<float>(round * 200);
        triangle(700 + o, 100, 780 + o, 100, 700 + o, 180, 0.5f, round ? 0xFF0000FFu : 0xFFFF0000u);
    }
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    std::vector<uint32_t> shown(W * H);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    EXPECT_EQ(shown[500 * W + 505], 0xFFFF00u);
    EXPECT_EQ(shown[540 * W + 505], 0x00FFFFu);
    EXPECT_EQ(shown[110 * W + 710], 0xFF0000u);
    EXPECT_EQ(shown[110 * W + 910], 0x0000FFu);
}

// Not a check: the cost of keeping the 2-D image in step, as a frame of the game pays it.
TEST_F(SdlGfx, MeasuresTwoDimensionalSyncCost)
{
    open_display(32);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    constexpr int frames = 30;
    double sync_ms = 0, frame_ms = 0;
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
        triangle(10, 10, 300, 10, 10, 300, 0.5f, 0xFF00FF00u);
        auto t1 = std::chrono::steady_clock::now();
        HostSurfaceDesc desc = {};
        desc.size = 124;
        host_surface_lock(back, &desc, HOST_LOCK_WAIT); // reads the GL picture back
        static_cast<uint8_t *>(desc.surface)[0] = 1;
        host_surface_unlock(back);
        host_gfx_read_back_buffer(nullptr, 0, 0);
        auto t2 = std::chrono::steady_clock::now();
        host_surface_flip(primary, HOST_LOCK_WAIT); // draws the image, then flips
        auto t3 = std::chrono::steady_clock::now();
        sync_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
        frame_ms += std::chrono::duration<double, std::milli>(t3 - t0).count();
    }
    std::printf("2-D sync at %ux%u: lock read-back %.2f ms per frame; whole frame with the "
                "upload and flip %.2f ms\n",
                W, H, sync_ms / frames, frame_ms / frames);
}

} // namespace
