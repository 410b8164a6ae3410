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

// The loading box: the shown frame is copied into the back buffer, a box is written over it,
// and the flip shows both.
TEST_F(SdlGfx, BoxWrittenAfterCopyingTheShownFrameShowsOverIt)
{
    open_display(32);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF112233u, 1.0f, 0);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK); // shown: 112233
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF445566u, 1.0f, 0);
    ASSERT_EQ(host_surface_blt(back, &all, primary, &all), HOST_OK);
    HostSurfaceDesc desc = {};
    desc.size = 124;
    ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
    const uint32_t white = 0xFFFFFF;
    for (int x = 0; x < 20; ++x)
        std::memcpy(static_cast<uint8_t *>(desc.surface) + 300 * desc.pitch + (300 + x) * 4, &white, 4);
    ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    std::vector<uint32_t> shown(W * H);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    EXPECT_EQ(shown[5 * W + 5], 0x112233u);
    EXPECT_EQ(shown[300 * W + 305], 0xFFFFFFu);
    EXPECT_EQ(shown[301 * W + 305], 0x112233u);
}

// A run of loading boxes at 16 bits (a display-mode change draws hundreds): each box is written
// over the former front picture and flipped. Once the host has seen both pictures of the pair, a
// box's lock reads nothing back, and what the lock hands out is still exactly the back picture.
TEST_F(SdlGfx, LoadingBoxesAtSixteenBitsReadThePictureBackOnlyAtTheStart)
{
    open_display(16);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF112233u, 1.0f, 0);
    triangle(700, 100, 780, 100, 700, 180, 0.5f, 0xFFFF0000u);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT | HOST_FLIP_DISCARD), HOST_OK);
    ASSERT_EQ(host_surface_blt(back, &all, primary, &all), HOST_OK);
    auto as_rgb = [](uint16_t p) {
        return ((p >> 11) & 31u) << 19 | ((p >> 5) & 63u) << 10 | (p & 31u) << 3;
    };
    // Each box wider and in another colour than the last, so the pair's two pictures differ.
    auto box = [&](int n, bool check) {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        auto *base = static_cast<uint8_t *>(desc.surface);
        std::vector<uint32_t> handed(W * H);
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                uint16_t p;
                std::memcpy(&p, base + y * desc.pitch + x * 2, 2);
                handed[y * W + x] = as_rgb(p);
            }
        const uint16_t colour = static_cast<uint16_t>(0x07E0u + n * 0x0841u);
        for (int y = 900; y < 950; ++y)
            for (int x = 440; x < 600 + n * 40; ++x)
                std::memcpy(base + y * desc.pitch + x * 2, &colour, 2);
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
        if (check) {
            // Read after the box: the lock's pixels must have been the GL picture under it.
            std::vector<uint32_t> real(W * H);
            ASSERT_EQ(host_gfx_read_back_buffer(real.data(), W, H), 1);
            for (int y = 900; y < 950; ++y)
                for (int x = 440; x < 600 + n * 40; ++x)
                    handed[y * W + x] = as_rgb(colour);
            EXPECT_EQ(handed, real) << "box " << n << ": the lock handed out another picture";
        }
        ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    };
    const uint32_t reads_before = host_gfx_stats.read_backs;
    for (int n = 0; n < 6; ++n)
        box(n, false);
    EXPECT_LE(host_gfx_stats.read_backs - reads_before, 1u) << "the boxes read the picture back";
    for (int n = 6; n < 10; ++n)
        box(n, true);
    std::vector<uint32_t> shown(W * H);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    EXPECT_EQ(to_565_and_back(shown[920 * W + 450]), as_rgb(static_cast<uint16_t>(0x07E0u + 9 * 0x0841u)));
    EXPECT_EQ(to_565_and_back(shown[110 * W + 710]), to_565_and_back(0xFF0000u));
    EXPECT_EQ(to_565_and_back(shown[5 * W + 5]), to_565_and_back(0x112233u));
}

// The frame loop's flips draw straight into the window: the back buffer reads what the frame drew
// (the snapshot's path), and nothing of the window is kept for a copy. A plain flip after them
// shows its frame and takes the framebuffer pair back, with the Z buffer; from then on the back
// buffer holds the former front again.
TEST_F(SdlGfx, DiscardingFlipsDrawInTheWindowAndAPlainFlipTakesThePairBack)
{
    open_display(32);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    std::vector<uint32_t> shown(W * H);
    auto clear = [&](uint32_t colour) {
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, colour, 1.0f, 0);
    };
    auto write = [&](int x, int y, uint32_t colour) {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        auto *row = static_cast<uint8_t *>(desc.surface) + y * desc.pitch;
        for (int i = 0; i < 10; ++i)
            std::memcpy(row + (x + i) * 4, &colour, 4);
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    };
    const uint32_t discard = HOST_LOCK_WAIT | HOST_FLIP_DISCARD;
    host_dev_set_render_state(dev, 22, 1);
    host_dev_set_render_state(dev, 7, 1);
    for (uint32_t colour : {0xFF102030u, 0xFF405060u, 0xFF708090u}) {
        SCOPED_TRACE(colour);
        clear(colour);
        triangle(700, 100, 780, 100, 700, 180, 0.5f, 0xFFFF0000u);
        write(300, 300, 0xFFFFFFu);
        EXPECT_EQ(pixel(705, 105), 0xFF0000u);
        EXPECT_EQ(pixel(305, 300), 0xFFFFFFu);
        EXPECT_EQ(pixel(5, 5), colour & 0xFFFFFFu);
        ASSERT_EQ(host_surface_flip(primary, discard), HOST_OK);
        EXPECT_EQ(host_gfx_read_window(shown.data(), W, H), 0) << "no copy of the window is kept";
    }

    // The Z buffer tests in the window as in the pair.
    clear(0xFF000000u);
    triangle(10, 10, 300, 10, 10, 300, 0.6f, 0xFF0000FFu);
    triangle(10, 10, 300, 10, 10, 300, 0.3f, 0xFF00FF00u);
    triangle(10, 10, 300, 10, 10, 300, 0.6f, 0xFF0000FFu);
    EXPECT_EQ(pixel(50, 50), 0x00FF00u);

    // A plain flip: its frame shows (2-D writes, and the loading box's copy of the front, which
    // here keeps the frame drawn so far), and the Z buffer goes along into the pair.
    ASSERT_EQ(host_surface_blt(back, &all, primary, &all), HOST_OK);
    write(400, 400, 0xFFFFFFu);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    EXPECT_EQ(shown[50 * W + 50], 0x00FF00u);
    EXPECT_EQ(shown[400 * W + 405], 0xFFFFFFu);
    EXPECT_EQ(shown[5 * W + 5], 0u);
    triangle(10, 10, 300, 10, 10, 300, 0.6f, 0xFF0000FFu);
    EXPECT_EQ(pixel(50, 50), 0x00FF00u) << "the Z buffer kept the nearer triangle's depth";

    // The pair again: the back buffer holds the former front after each plain flip.
    clear(0xFF112233u);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    clear(0xFF445566u);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    EXPECT_EQ(pixel(5, 5), 0x112233u);
    ASSERT_EQ(host_gfx_read_window(shown.data(), W, H), 1);
    EXPECT_EQ(shown[5 * W + 5], 0x445566u);
}

TEST_F(SdlGfx, ColourKeyedTexelsAreSkippedOnlyWhileKeyingIsOn)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.caps = HOST_CAPS_TEXTURE;
    desc.width = desc.height = 2;
    desc.pixel_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF,
                         0xFF000000u};
    HostObject *tex = nullptr;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &tex), HOST_OK);
    HostSurfaceDesc lock = {};
    ASSERT_EQ(host_surface_lock(tex, &lock, 0), HOST_OK);
    auto *texels = static_cast<uint32_t *>(lock.surface);
    texels[0] = 0xFF00FF; // the key, top left
    texels[1] = texels[2] = texels[3] = 0x2080C0;
    host_surface_unlock(tex);
    host_surface_set_colour_key(tex, 0xFF00FF, 0xFF00FF);
    host_dev_set_texture(dev, 0, tex);
    auto quad = [&](float x, float y) {
        TLVertex v[6] = {{x, y, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                         {x + 64, y, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                         {x, y + 64, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
                         {x + 64, y, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                         {x + 64, y + 64, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1},
                         {x, y + 64, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_TLVERTEX, v, 6, 0),
                  HOST_OK);
    };
    quad(100, 100);
    host_dev_set_render_state(dev, 41, 1);
    quad(300, 100);
    EXPECT_EQ(pixel(110, 110), 0xFF00FFu) << "without keying the key colour is drawn";
    EXPECT_EQ(pixel(150, 150), 0x2080C0u) << "point filtering keeps texels exact";
    EXPECT_EQ(pixel(310, 110), 0u) << "keyed texels leave the picture untouched";
    EXPECT_EQ(pixel(350, 150), 0x2080C0u);
    host_dev_set_texture(dev, 0, nullptr);
    host_release(tex);
}

// Vegetation is drawn lit, keyed, with a material whose diffuse alpha is 0.5: that alpha reaches
// the fragment, and the key's test (alpha above 0) must still pass every texel but the key.
TEST_F(SdlGfx, HalfAlphaMaterialPassesTheColourKeyTest)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    host_dev_set_render_state(dev, 137, 1);
    host_dev_set_render_state(dev, 139, 0x808080u);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float proj[16] = {1.732f, 0, 0, 0, 0, 1.732f, 0, 0, 0, 0, 1, 1, 0, 0, -5, 0};
    host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_PROJECTION, proj);
    HostMaterial half = {{1, 1, 1, 0.5f}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50};
    host_dev_set_material(dev, &half);
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.caps = HOST_CAPS_TEXTURE;
    desc.width = desc.height = 2;
    desc.pixel_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF,
                         0xFF000000u};
    HostObject *tex = nullptr;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &tex), HOST_OK);
    HostSurfaceDesc lock = {};
    ASSERT_EQ(host_surface_lock(tex, &lock, 0), HOST_OK);
    auto *texels = static_cast<uint32_t *>(lock.surface);
    texels[0] = texels[1] = texels[2] = texels[3] = 0x40C040; // a leaf green, no key anywhere
    host_surface_unlock(tex);
    host_surface_set_colour_key(tex, 0, 0);
    host_dev_set_texture(dev, 0, tex);
    host_dev_set_render_state(dev, 41, 1);
    HostLight light = {};
    light.type = HOST_LIGHT_DIRECTIONAL;
    light.diffuse = {1, 1, 1, 1};
    light.direction[2] = 1;
    host_dev_set_light(dev, 0, &light);
    host_dev_light_enable(dev, 0, 1);
    const float v[3][8] = {{-5, -5, 20, 0, 0, -1, 0.25f, 0.25f}, {5, -5, 20, 0, 0, -1, 0.75f, 0.25f},
                           {-5, 5, 20, 0, 0, -1, 0.25f, 0.75f}};
    ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX, v, 3, 0), HOST_OK);
    EXPECT_NE(pixel(W / 2 - 20, H / 2 + 20), 0u) << "the half-alpha fragment was keyed away";
    host_dev_set_render_state(dev, 41, 0);
    host_dev_light_enable(dev, 0, 0);
    host_dev_set_texture(dev, 0, nullptr);
    host_release(tex);
}

TEST_F(SdlGfx, DirectionalLightShinesAlongItsDirection)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    host_dev_set_render_state(dev, 137, 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float proj[16] = {1.732f, 0, 0, 0, 0, 1.732f, 0, 0, 0, 0, 1, 1, 0, 0, -5, 0};
    host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_PROJECTION, proj);
    HostMaterial red = {{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    host_dev_set_material(dev, &red);
    HostLight light = {};
    light.type = HOST_LIGHT_DIRECTIONAL;
    light.diffuse = {1, 1, 1, 1};
    light.direction[2] = 1; // shining away from the viewer, onto faces that look back at it
    host_dev_set_light(dev, 0, &light);
    host_dev_light_enable(dev, 0, 1);
    // Position, normal (towards the viewer), texture pair.
    const float v[3][8] = {{-5, -5, 20, 0, 0, -1, 0, 0}, {5, -5, 20, 0, 0, -1, 0, 0},
                           {-5, 5, 20, 0, 0, -1, 0, 0}};
    ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX, v, 3, 0), HOST_OK);
    // The centre of the screen lies inside the triangle's lower-left half.
    EXPECT_EQ(pixel(W / 2 - 20, H / 2 + 20), 0xFF0000u);
    host_dev_light_enable(dev, 0, 0);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX, v, 3, 0), HOST_OK);
    EXPECT_EQ(pixel(W / 2 - 20, H / 2 + 20), 0u) << "unlit, with no ambient light, it is black";
}

// One frame mixing every order of 2-D and 3-D work, composed the same way on the CPU into one
// shared picture: the snapshot copy of the back buffer must match it pixel for pixel, and
// nothing is read back from GL before the snapshot asks for it.
TEST_F(SdlGfx, MixedFrameSnapshotMatchesOneSharedPicture)
{
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    std::vector<uint32_t> want(W * H, 0);
    // Corners half a pixel up and left: no pixel centre lies on an edge, so the rectangle covers
    // exactly columns x0..x1-1 and rows y0..y1-1 whatever the fill rule.
    auto quad = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
        const float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
        TLVertex v[6] = {{l, t, 0.5f, 1, colour, 0, 0, 0}, {r, t, 0.5f, 1, colour, 0, 0, 0},
                         {l, b, 0.5f, 1, colour, 0, 0, 0}, {r, t, 0.5f, 1, colour, 0, 0, 0},
                         {r, b, 0.5f, 1, colour, 0, 0, 0}, {l, b, 0.5f, 1, colour, 0, 0, 0}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_TLVERTEX, v, 6, 0),
                  HOST_OK);
    };
    auto gl_rect = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
        quad(x0, y0, x1, y1, colour);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                want[y * W + x] = colour & 0xFFFFFFu;
    };
    auto cpu_rect = [&](int x0, int y0, int x1, int y1, uint32_t colour) {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::memcpy(static_cast<uint8_t *>(desc.surface) + y * desc.pitch + x * 4, &colour, 4);
                want[y * W + x] = colour & 0xFFFFFFu;
            }
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    };
    // The frame before: its 2-D writes must not come back in this one.
    cpu_rect(20, 20, 60, 60, 0x00FFFFu);
    ASSERT_EQ(host_surface_flip(primary, HOST_LOCK_WAIT), HOST_OK);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0);
    std::fill(want.begin(), want.end(), 0x102030u);
    host_gfx_stats.pixels_read_back = 0;

    gl_rect(100, 100, 500, 400, 0xFFFFFFFFu); // a 3-D pane
    cpu_rect(150, 150, 250, 250, 0x00FF00u);  // 2-D over it
    gl_rect(200, 200, 300, 300, 0xFF0000FFu); // 3-D over the 2-D
    cpu_rect(280, 280, 320, 320, 0xFFFF00u);  // 2-D over the 3-D again
    cpu_rect(30, 30, 40, 40, 0x000000u);      // a write of black where nothing was drawn
    // A darkened area over the pane: dest × source colour, exact where the pane is white.
    host_dev_set_render_state(dev, 27, 1);
    host_dev_set_render_state(dev, 19, 1); // ZERO
    host_dev_set_render_state(dev, 20, 3); // SRCCOLOR
    {
        quad(400, 120, 480, 180, 0xFF804020u);
        for (int y = 120; y < 180; ++y)
            for (int x = 400; x < 480; ++x)
                want[y * W + x] = 0x804020u;
    }
    host_dev_set_render_state(dev, 27, 0);
    cpu_rect(420, 140, 430, 150, 0xABCDEFu); // text over the darkened area
    EXPECT_EQ(host_gfx_stats.pixels_read_back, 0u) << "nothing in the frame reads the back buffer";

    // A reader's rectangle comes back alone and holds the picture.
    HostRect pane = {190, 190, 210, 210};
    ASSERT_EQ(host_surface_fetch_rect(back, &pane), HOST_OK);
    EXPECT_EQ(host_gfx_stats.pixels_read_back, 400u);
    {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(back, &desc, HOST_LOCK_WAIT), HOST_OK);
        for (int y = 190; y < 210; ++y)
            for (int x = 190; x < 210; ++x) {
                uint32_t p;
                std::memcpy(&p, static_cast<uint8_t *>(desc.surface) + y * desc.pitch + x * 4, 4);
                ASSERT_EQ(p & 0xFFFFFFu, want[y * W + x]) << x << "," << y;
            }
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    }

    // The snapshot: a copy of the back buffer into a surface of its own.
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.caps = HOST_CAPS_OFFSCREENPLAIN;
    desc.width = W;
    desc.height = H;
    desc.pixel_format = {32, HOST_PF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    HostObject *snap = nullptr;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &snap), HOST_OK);
    ASSERT_EQ(host_surface_blt(snap, &all, back, &all), HOST_OK);
    HostSurfaceDesc lock = {};
    lock.size = 124;
    ASSERT_EQ(host_surface_lock(snap, &lock, 0), HOST_OK);
    int wrong = 0;
    for (uint32_t y = 0; y < H && wrong < 5; ++y)
        for (uint32_t x = 0; x < W && wrong < 5; ++x) {
            uint32_t p;
            std::memcpy(&p, static_cast<uint8_t *>(lock.surface) + y * lock.pitch + x * 4, 4);
            if ((p & 0xFFFFFFu) != want[y * W + x]) {
                ADD_FAILURE() << x << "," << y << ": " << std::hex << p << " not " << want[y * W + x];
                ++wrong;
            }
        }
    host_surface_unlock(snap);
    host_release(snap);
}

TEST_F(SdlGfx, PointsAreOnePixelAndTakeTheAmbientColourUnderABlackLight)
{
    // The background stars: a point list lit by the ambient colour alone, as the sky draws them.
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    host_dev_set_render_state(dev, 137, 1);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float proj[16] = {1.732f, 0, 0, 0, 0, 1.732f, 0, 0, 0, 0, 1, 1, 0, 0, -5, 0};
    host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, identity);
    host_dev_set_transform(dev, HOST_TRANSFORM_PROJECTION, proj);
    HostMaterial white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50};
    host_dev_set_material(dev, &white);
    HostLight black = {};
    black.type = HOST_LIGHT_POINT;
    black.range = 1.0e19f;
    black.attenuation0 = 1;
    host_dev_set_light(dev, 0, &black);
    host_dev_light_enable(dev, 0, 1);
    for (uint32_t ambient : {0x00FF00u, 0x0000FFu}) {
        HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
        host_dev_set_render_state(dev, 139, ambient);
        const float v[1][8] = {{0, 0, 20, 0, 0, -1, 0, 0}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_POINTLIST, HOST_FVF_VERTEX, v, 1, 0), HOST_OK);
        int lit = 0;
        uint32_t colour = 0;
        pixel(0, 0); // reads the whole picture once
        for (int y = static_cast<int>(H) / 2 - 3; y <= static_cast<int>(H) / 2 + 3; ++y)
            for (int x = static_cast<int>(W) / 2 - 3; x <= static_cast<int>(W) / 2 + 3; ++x)
                if (uint32_t c = picture[static_cast<size_t>(y) * W + static_cast<size_t>(x)]) {
                    ++lit;
                    colour = c;
                }
        EXPECT_EQ(lit, 1) << "a point is one pixel";
        EXPECT_EQ(colour, ambient);
    }
}

// Not a check, so not part of the suite: the cost of keeping the 2-D image in step, as a frame of
// the game pays it. scripts/measure_2d_sync.sh runs it and prints the figures.
TEST_F(SdlGfx, DISABLED_MeasuresTwoDimensionalSyncCost)
{
    open_display(32);
    HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
    HostViewport full = {0, 0, W, H, 0, 1}, small = {0, 0, 8, 8, 0, 1};
    constexpr int frames = 30;
    double read_ms = 0, upload_ms = 0, flip_ms = 0, text_ms = 0;
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (int f = 0; f < frames; ++f) {
        host_dev_set_viewport(dev, &full);
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
        triangle(10, 10, 300, 10, 10, 300, 0.5f, 0xFF00FF00u);
        HostSurfaceDesc desc = {};
        desc.size = 124;
        auto t0 = clock::now();
        host_surface_lock(back, &desc, HOST_LOCK_WAIT); // the whole GL picture read back
        auto t1 = clock::now();
        std::memset(static_cast<uint8_t *>(desc.surface) + 100 * desc.pitch, 0x40, 20 * desc.pitch);
        host_surface_unlock(back);
        host_dev_set_viewport(dev, &small);
        auto t2 = clock::now();
        host_dev_clear(dev, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0); // the image drawn over GL
        auto t3 = clock::now();
        // A text over a 3-D pane: the pane's rectangle read back, the image drawn again.
        triangle(0, 0, 7, 0, 0, 7, 0.5f, 0xFFFF0000u);
        host_surface_lock(back, &desc, HOST_LOCK_WAIT);
        host_surface_unlock(back);
        host_dev_clear(dev, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
        auto t4 = clock::now();
        host_surface_flip(primary, HOST_LOCK_WAIT);
        auto t5 = clock::now();
        read_ms += ms(t0, t1);
        upload_ms += ms(t2, t3);
        text_ms += ms(t3, t4);
        flip_ms += ms(t4, t5);
    }
    std::printf("2-D sync at %ux%u per frame: whole read-back %.2f ms, image drawn over GL %.2f ms, "
                "small pane round trip %.2f ms, flip %.2f ms\n",
                W, H, read_ms / frames, upload_ms / frames, text_ms / frames, flip_ms / frames);
}

} // namespace

TEST_F(SdlGfx, BackPictureCopiedIntoADrawnTextureStaysInGlUntilTheCpuReadsIt)
{
    // The advert's copy: a corner of the back picture, 3-D with 2-D over it, into a texture the
    // scene already draws with. Nothing comes back from GL until the texture is locked, and then
    // the texture holds what a read-back would have given: the picture's colours, alpha 0, and
    // the texture's own pixels around the rectangle.
    open_display(32);
    host_dev_set_render_state(dev, 22, 1);
    triangle(0, 0, 300, 0, 0, 240, 0.5f, 0xFF3060C0u);
    triangle(300, 0, 300, 240, 0, 240, 0.5f, 0xFFC06030u);

    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.caps = HOST_CAPS_TEXTURE;
    desc.width = 256;
    desc.height = 256;
    desc.pixel_format = {32, HOST_PF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    HostObject *tex = nullptr;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &tex), HOST_OK);
    std::vector<uint32_t> own(256 * 256);
    HostSurfaceDesc lock = {};
    lock.size = 124;
    ASSERT_EQ(host_surface_lock(tex, &lock, 0), HOST_OK);
    for (uint32_t i = 0; i < own.size(); ++i) {
        own[i] = (i * 2654435761u) >> 8;
        std::memcpy(static_cast<uint8_t *>(lock.surface) + (i / 256) * lock.pitch + (i % 256) * 4, &own[i], 4);
    }
    ASSERT_EQ(host_surface_unlock(tex), HOST_OK);
    // Keyed by the colour of the corner's first triangle, which the copy then cuts out.
    ASSERT_EQ(host_surface_set_colour_key(tex, 0x3060C0u, 0x3060C0u), HOST_OK);
    // The scene draws with it keyed once (out of the copied corner), so GL holds its keyed copy.
    host_dev_set_render_state(dev, 41, 1);
    ASSERT_EQ(host_dev_set_texture(dev, 0, tex), HOST_OK);
    triangle(900, 900, 920, 900, 900, 920, 0.5f, 0xFFFFFFFFu);
    ASSERT_EQ(host_dev_set_texture(dev, 0, nullptr), HOST_OK);
    // The texture drawn 1:1 with the key on, over grey; its picture at (x, y).
    auto draw_keyed = [&](float x, float y) {
        ASSERT_EQ(host_dev_set_texture(dev, 0, nullptr), HOST_OK);
        TLVertex grey[4] = {{x, y, 0.5f, 1, 0xFF808080u, 0, 0, 0}, {x + 256, y, 0.5f, 1, 0xFF808080u, 0, 0, 0},
                            {x, y + 256, 0.5f, 1, 0xFF808080u, 0, 0, 0},
                            {x + 256, y + 256, 0.5f, 1, 0xFF808080u, 0, 0, 0}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLESTRIP, HOST_FVF_TLVERTEX, grey, 4, 0), HOST_OK);
        ASSERT_EQ(host_dev_set_texture(dev, 0, tex), HOST_OK);
        TLVertex q[4] = {{x, y, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0}, {x + 256, y, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 0},
                         {x, y + 256, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 1},
                         {x + 256, y + 256, 0.5f, 1, 0xFFFFFFFFu, 0, 1, 1}};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLESTRIP, HOST_FVF_TLVERTEX, q, 4, 0), HOST_OK);
        ASSERT_EQ(host_dev_set_texture(dev, 0, nullptr), HOST_OK);
    };
    write_pattern(100, 100, 32, 0x77); // 2-D writes inside the corner, not yet in GL's picture

    // Into the texture at (3, 5): the picture's (30, 20)-(280, 208).
    host_gfx_stats.pixels_read_back = 0;
    const HostRect from = {30, 20, 280, 208}, to = {3, 5, 253, 193};
    ASSERT_EQ(host_surface_blt(tex, &to, back, &from), HOST_OK);
    EXPECT_EQ(host_gfx_stats.pixels_read_back, 0u) << "the copy stayed in GL";
    draw_keyed(400, 400); // GL's own keyed copy
    EXPECT_EQ(host_gfx_stats.pixels_read_back, 0u) << "the keyed copy was made in GL";
    ASSERT_EQ(host_surface_lock(tex, &lock, 0), HOST_OK);
    EXPECT_EQ(host_gfx_stats.pixels_read_back, 250u * 188u) << "the lock fetched the copied rectangle";
    std::vector<uint32_t> got(256 * 256);
    for (int y = 0; y < 256; ++y)
        std::memcpy(&got[y * 256], static_cast<uint8_t *>(lock.surface) + y * lock.pitch, 256 * 4);
    host_surface_unlock(tex);
    draw_keyed(700, 400); // the keyed copy made anew from the CPU's pixels
    ASSERT_EQ(host_dev_set_texture(dev, 0, nullptr), HOST_OK);
    host_release(tex);

    const uint32_t written = pixel(110, 110);
    EXPECT_EQ(written, ((10u * 4 + 10u * 977) * 2654435761u + 0x77) >> 8 & 0xFFFFFFu);
    EXPECT_EQ(picture[20 * W + 40], 0x3060C0u);
    int cut = 0, differ = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            cut += picture[(400 + y) * W + 400 + x] == 0x808080u;
            differ += picture[(400 + y) * W + 400 + x] != picture[(400 + y) * W + 700 + x];
        }
    EXPECT_GT(cut, 1000) << "the key cut the first triangle out";
    EXPECT_EQ(differ, 0) << "GL's keyed copy draws as the one made from the CPU's pixels";
    int wrong = 0;
    for (int y = 0; y < 256 && wrong < 5; ++y)
        for (int x = 0; x < 256 && wrong < 5; ++x) {
            const bool in = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
            const uint32_t expect =
                in ? picture[(y - to.top + from.top) * W + (x - to.left + from.left)] : own[y * 256 + x];
            if (got[y * 256 + x] != expect) {
                ADD_FAILURE() << x << "," << y << ": " << std::hex << got[y * 256 + x] << " not " << expect;
                ++wrong;
            }
        }
}
