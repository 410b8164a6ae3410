// Snapshots and save thumbnails: numbering, refusals and what the written images hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bmp_test_support.h"
#include "base/screen.h"

namespace {

uint32_t get32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// A display of the given size whose back buffer holds a pattern: red in the top-left pixel, blue
// in the bottom-right one, grey elsewhere.
class SnapTest : public NullDisplayTest {
protected:
    void SetUp() override
    {
        NullDisplayTest::SetUp();
        saved_ = sc_screen;
        ASSERT_EQ(mkdir("snaps", 0755), 0);
    }
    void TearDown() override
    {
        sn_release_surface();
        sc_screen = saved_;
        NullDisplayTest::TearDown();
    }
    void display(uint16_t w, uint16_t h)
    {
        dd_release_surface(in_dx.back_buffer);
        dd_release_surface(in_dx.primary);
        in_dx.back_buffer = in_dx.primary = nullptr;
        open_display(w, h, 32);
        HostSurfaceDesc desc = {};
        desc.size = 124;
        ASSERT_EQ(host_surface_lock(in_dx.back_buffer, &desc, HOST_LOCK_WAIT), HOST_OK);
        auto *p = static_cast<uint32_t *>(desc.surface);
        for (size_t i = 0; i < size_t(w) * h; i++)
            p[i] = 0x808080;
        p[0] = 0xFF0000;
        p[size_t(w) * h - 1] = 0x0000FF;
        ASSERT_EQ(host_surface_unlock(in_dx.back_buffer), HOST_OK);
    }
    void init()
    {
        sn_init();
        ASSERT_NE(sn_snap_surface, nullptr);
    }
    SCT_screen saved_;
    DisplayDepth depth_{32};
};

TEST_F(SnapTest, NumbersFollowTheSnapshotsAlreadyThere)
{
    for (const char *name : {"snaps/screen0.bmp", "snaps/screen1.bmp"}) {
        std::FILE *f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    display(1600, 1200);
    init();
    EXPECT_EQ(sn_snap_count, 2u);
    sn_screen_snapshot();
    sn_screen_snapshot();
    EXPECT_EQ(sn_snap_count, 4u);
    EXPECT_EQ(read_file("snaps/screen0.bmp"), "");
    std::string snap = read_file("snaps/screen2.bmp");
    ASSERT_EQ(snap.size(), 1600u * 1200 * 3 + 54);
    EXPECT_EQ(get32(snap, 18), 1600u);
    EXPECT_EQ(get32(snap, 22), 1200u);
    // The whole screen: the top-left pixel is the last written, the bottom-right the third byte.
    EXPECT_EQ(uint8_t(snap[snap.size() - 1600 * 3 + 2]), 255); // red of the top-left pixel
    EXPECT_EQ(uint8_t(snap[54 + 1599 * 3]), 255);              // blue of the bottom-right pixel
    EXPECT_TRUE(exists("snaps/screen3.bmp"));
}

TEST_F(SnapTest, TooLargeADisplayIsRefused)
{
    display(1680, 1050);
    init();
    sn_screen_snapshot();
    EXPECT_EQ(sn_snap_count, 0u);
    EXPECT_FALSE(exists("snaps/screen0.bmp"));
    EXPECT_NE(read_file("error_fl.txt").find("Screen Dimensions too large."), std::string::npos);
    // The save's thumbnail copy fails the same way instead of keeping a part of the screen: the
    // save image keeps no thumbnail.
    bm_init();
    std::vector<uint8_t> image(54 + 256 * 256 * 3, 0xAB);
    sn_screen_save(image.data());
    EXPECT_EQ(image[0], 0xAB);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Blit : 88760096"), std::string::npos);
}

TEST_F(SnapTest, AFailedCopyKeepsTheNumberAndAFailedWriteAdvancesIt)
{
    display(64, 32);
    init();
    dd_release_surface(in_dx.back_buffer);
    in_dx.back_buffer = nullptr;
    sn_screen_snapshot();
    EXPECT_EQ(sn_snap_count, 0u);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Blit : "), std::string::npos);

    display(64, 32);
    ASSERT_EQ(rmdir("snaps"), 0);
    sn_screen_snapshot();
    EXPECT_EQ(sn_snap_count, 1u);
    EXPECT_NE(read_file("error_fl.txt").find("Unable to WRITE BMP File : snaps/screen0.bmp"), std::string::npos);
}

TEST_F(SnapTest, SaveThumbnailScalesTheScreenToTheDisplayShape)
{
    display(1280, 1024);
    init();
    bm_init();
    std::vector<uint8_t> image(54 + 256 * 256 * 3, 0);
    sn_screen_save(image.data());
    std::string b(image.begin(), image.end());
    EXPECT_EQ(get32(b, 20), 256u);
    EXPECT_EQ(get32(b, 24), 204u);
    EXPECT_EQ(get32(b, 2), 256u * 204 * 3 + 54);
    size_t top_row = 54 + size_t(203) * 256 * 3;
    EXPECT_GT(image[top_row + 2], 0x80); // red of the top-left pixel pulls its thumbnail pixel up
    EXPECT_EQ(image[54 + 255 * 3 + 2], 0x80);

    image.assign(image.size(), 0xAB);
    dd_release_surface(in_dx.back_buffer);
    in_dx.back_buffer = nullptr;
    sn_screen_save(image.data()); // no copy: nothing is written
    EXPECT_EQ(image[0], 0xAB);
}

} // namespace
