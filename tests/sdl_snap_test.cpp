// Snapshots on the sdl display under Xvfb: the file holds the GL picture with the 2-D layer over it.
#include "base/log.h"
#include "base/screen.h"
#include "host/host.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t W = 1280, H = 1024;

int64_t test_proc(uint32_t, uint64_t, int64_t)
{
    return 0;
}

std::string read_file(const char *path)
{
    std::string out;
    if (std::FILE *f = std::fopen(path, "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// Blue, green, red of image pixel (x, y), y from the top, in a bottom-up 24-bit file.
uint32_t file_pixel(const std::string &bmp, uint32_t x, uint32_t y)
{
    size_t at = 54 + (size_t(H - 1 - y) * W + x) * 3;
    return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 | uint8_t(bmp[at]);
}

TEST(SdlSnapshot, FileHoldsTheClearedFrameAndTheTwoDimensionalPixelsOverIt)
{
    char dir[] = "/tmp/deepfield_snap_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    ASSERT_EQ(mkdir("snaps", 0755), 0);
    ut_start_logs();
    setenv("DEEPFIELD_WINDOWED", "1", 1);
    host_register_class("WINCLASS1", test_proc);
    ASSERT_EQ(host_create_window("GAME", 400, 300), 1);

    // The display as the start-up leaves it: a flip chain of W x H at 32 bits and a device.
    ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
    ASSERT_EQ(host_dd_set_display_mode(in_dx.ddraw, W, H, 32, 0, 0), HOST_OK);
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX | HOST_CAPS_3DDEVICE;
    ASSERT_EQ(host_dd_create_surface(in_dx.ddraw, &desc, &in_dx.primary), HOST_OK);
    ASSERT_EQ(host_surface_get_attached(in_dx.primary, HOST_CAPS_BACKBUFFER, &in_dx.back_buffer), HOST_OK);
    ASSERT_EQ(host_dd_query_direct3d(in_dx.ddraw, &in_dx.d3d), HOST_OK);
    ASSERT_EQ(host_d3d_create_device(in_dx.d3d, HOST_IID_TNL_HAL_DEVICE, in_dx.back_buffer, &in_dx.device),
              HOST_OK);
    sc_screen.width = W;
    sc_screen.height = H;
    sc_screen.bits_per_pixel = 32;
    d3d_texture_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};

    // GL clears the frame; the 2-D layer writes a bar into the locked back buffer.
    HostRect all = {0, 0, int32_t(W), int32_t(H)};
    ASSERT_EQ(host_dev_clear(in_dx.device, 1, &all, HOST_CLEAR_TARGET, 0xFF204080u, 1.0f, 0), HOST_OK);
    desc = {};
    desc.size = 124;
    ASSERT_EQ(host_surface_lock(in_dx.back_buffer, &desc, HOST_LOCK_WAIT), HOST_OK);
    uint32_t bar = 0xF0E010;
    for (uint32_t x = 100; x < 300; x++)
        std::memcpy(static_cast<uint8_t *>(desc.surface) + 200 * desc.pitch + x * 4, &bar, 4);
    ASSERT_EQ(host_surface_unlock(in_dx.back_buffer), HOST_OK);

    sn_init();
    ASSERT_NE(sn_snap_surface, nullptr);
    sn_screen_snapshot();
    std::string bmp = read_file("snaps/screen0.bmp");
    ASSERT_EQ(bmp.size(), size_t(W) * H * 3 + 54);
    EXPECT_EQ(file_pixel(bmp, 0, 0), 0x204080u);
    EXPECT_EQ(file_pixel(bmp, W - 1, H - 1), 0x204080u);
    EXPECT_EQ(file_pixel(bmp, 150, 200), 0xF0E010u);
    EXPECT_EQ(file_pixel(bmp, 150, 201), 0x204080u);

    sn_release_surface();
    for (HostObject **o : {&in_dx.device, &in_dx.d3d, &in_dx.back_buffer, &in_dx.primary, &in_dx.ddraw}) {
        host_release(*o);
        *o = nullptr;
    }
    host_destroy_window();
    std::system((std::string("rm -rf ") + dir).c_str());
}

} // namespace
