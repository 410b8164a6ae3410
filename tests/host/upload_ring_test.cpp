// The upload textures' ring: a slot is written once a frame, and its storage grows only as needed.
#include "host/host_upload_ring.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int32_t W = 1280, H = 1024;

TEST(HostUploadRing, EveryCopyOfAFrameTakesItsOwnSlotAndTheNextFrameReusesThem)
{
    HostUploadRing ring;
    std::set<int> seen;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(seen.insert(ring.take(100, 20, W, H).index).second) << "copy " << i;
    ring.begin_frame();
    for (int i = 0; i < 10; ++i) {
        HostUploadSlot s = ring.take(100, 20, W, H);
        EXPECT_EQ(s.index, i);
        EXPECT_FALSE(s.grow) << "a slot that fits is written as it stands";
    }
    EXPECT_EQ(ring.slots.size(), 10u);
}

TEST(HostUploadRing, StorageGrowsRoundedAndNeverShrinks)
{
    struct Case {
        int32_t w, h;         // the copy, each in a new frame on slot 0
        bool grow;            // the storage is made anew
        int32_t sw, sh;       // the storage after it
    };
    const Case cases[] = {
        {100, 20, true, 128, 64},     // first use: rounded up to the grain
        {128, 64, false, 128, 64},    // exactly fits
        {10, 5, false, 128, 64},      // smaller: kept, not shrunk
        {129, 10, true, 192, 64},     // wider only: the height is kept
        {50, 300, true, 192, 320},    // taller only: the width is kept
        {1270, 1000, true, W, H},     // rounding stops at the picture's size
        {W, H, false, W, H},          // the whole picture fits
        {W + 5, 7, true, W + 5, H},   // past the picture (not met in play): exactly what is asked
    };
    HostUploadRing ring;
    for (const Case &c : cases) {
        ring.begin_frame();
        HostUploadSlot s = ring.take(c.w, c.h, W, H);
        EXPECT_EQ(s.index, 0);
        EXPECT_EQ(s.grow, c.grow) << c.w << " x " << c.h;
        EXPECT_EQ(s.width, c.sw) << c.w << " x " << c.h;
        EXPECT_EQ(s.height, c.sh) << c.w << " x " << c.h;
        EXPECT_GE(s.width, c.w);
        EXPECT_GE(s.height, c.h);
    }
}

TEST(HostUploadRing, AFrameOfMoreCopiesThanSlotsWrapsAroundWithoutMoreStorage)
{
    HostUploadRing ring;
    for (int i = 0; i < HOST_UPLOAD_SLOTS; ++i)
        ring.take(8, 8, W, H);
    HostUploadSlot s = ring.take(8, 8, W, H);
    EXPECT_EQ(s.index, 0);
    EXPECT_FALSE(s.grow);
    EXPECT_EQ(ring.slots.size(), static_cast<size_t>(HOST_UPLOAD_SLOTS));
}

TEST(HostUploadRing, ForgottenSlotsAreMadeAgain)
{
    HostUploadRing ring;
    ring.take(64, 64, W, H);
    ring.forget();
    HostUploadSlot s = ring.take(64, 64, W, H);
    EXPECT_EQ(s.index, 0);
    EXPECT_TRUE(s.grow) << "a new context holds no storage";
}

} // namespace
