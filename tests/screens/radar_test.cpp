// The radar's blips on a null-back-end display at 16 and 32 bits.
#include "../ui/ui_test_support.h"

#include "base/maths.h"
#include "scene/scene.h"
#include "screens/screens.h"

namespace {

class RadarTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        mt_create_angle_tables();
        screen(300, 200);
    }
    static void range(uint32_t r)
    {
        rd_range = r;
        rd_scale_x = 100.0f / static_cast<float>(r);
        rd_scale_y = rd_scale_z = 50.0f / static_cast<float>(r);
        rd_half_height = 120 / 2 - 6; // the shipped 240 x 120 image
    }
    // The pixels one blip lights around the centre (150, 100).
    PixelSet blip(float x, float y, float z, RDT_clip c = {0, 0, 299, 199})
    {
        clear();
        RNT_poly me = {};
        rd_draw_blip(lock(), c, 150, 100, &me, x, y, z, -1.0f, 0xDF0000);
        return lit();
    }
};

TEST_P(RadarTest, BlipsScaleWithTheRangeAndStopAtIt)
{
    struct Case {
        uint32_t range;
        float x, y, z;
        PixelSet want;
    };
    const Case cases[] = {
        {2000, 0, 0, 0, {{150, 100}, {151, 100}}},          // the player's own two-pixel dot
        {2000, 1000, 0, 0, {{200, 100}, {201, 100}}},       // 50 px right at range 2000
        {10000, 1000, 0, 0, {{160, 100}, {161, 100}}},      // 10 px at range 10000
        {2000, 2000, 0, 0, {{250, 100}, {251, 100}}},       // exactly at the range: drawn
        {2000, 2001, 0, 0, {}},                             // beyond it: not
        {2000, 0, 1400, -1400, {}},                         // in range, but the stalk leaves the image
        {2000, 0, 200, 0, {{150, 100}, {150, 101}, {150, 102}, {150, 103}, {150, 104}, {150, 105}, {151, 105}}},
    };
    for (const Case &c : cases) {
        range(c.range);
        EXPECT_EQ(blip(c.x, c.y, c.z), c.want) << "range " << c.range << " at " << c.x << " " << c.y << " " << c.z;
    }
    range(2000);
    const PixelSet one = blip(1000, 0, 0);
    EXPECT_EQ(px(200, 100), stored(0xDF0000));
    EXPECT_EQ(one.size(), 2u);
}

TEST_P(RadarTest, EveryPixelStaysInsideTheClip)
{
    range(2000);
    // A clip of the image's rectangle only: the blip 50 px right falls outside and writes nothing.
    EXPECT_TRUE(blip(1000, 0, 0, {140, 90, 160, 110}).empty());
    // Half a blip: the end pixel inside, its right neighbour past the clip's edge.
    EXPECT_EQ(blip(1000, 0, 0, {140, 90, 200, 110}), (PixelSet{{200, 100}}));
    // Non-finite positions draw nothing.
    EXPECT_TRUE(blip(std::numeric_limits<float>::quiet_NaN(), 0, 0).empty());
    EXPECT_TRUE(blip(std::numeric_limits<float>::infinity(), 0, 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, RadarTest, ::testing::Values(16, 32));

TEST(TargetTrunc, FloatsOutsideI32AreClamped)
{
    EXPECT_EQ(tg_trunc(1.9f), 1);
    EXPECT_EQ(tg_trunc(-1.9f), -1);
    EXPECT_EQ(tg_trunc(3e10f), INT32_MAX);
    EXPECT_EQ(tg_trunc(-3e10f), INT32_MIN);
    EXPECT_EQ(tg_trunc(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace

#include "ships/ships.h"

#include <memory>

namespace {

// Choosing a ship: a free record is refused, the same ship keeps its lock, another restarts it.
TEST(TargetChoice, OnlyAnotherShipRestartsTheLockOn)
{
    auto ships = std::make_unique<KZSHT_ship[]>(KZ_MAX_SHIPS);
    RNT_poly a = {}, b = {};
    ships[3].poly = &a;
    ships[4].poly = &b;
    KZSHT_ship *saved = kz_ships;
    kz_ships = ships.get();
    tg_clear_target();
    EXPECT_FALSE(tg_set_target_ship(5));
    EXPECT_FALSE(tg_set_target_ship(KZ_MAX_SHIPS));
    EXPECT_EQ(tg_target_kind, TG_NONE);
    ASSERT_TRUE(tg_set_target_ship(3));
    EXPECT_EQ(tg_target_object, &a);
    tg_target_lock = 50;
    ASSERT_TRUE(tg_set_target_ship(3));
    EXPECT_EQ(tg_target_lock, 50);
    ASSERT_TRUE(tg_set_target_ship(4));
    EXPECT_EQ(tg_target_lock, 0);
    EXPECT_EQ(tg_target_ship, 4u);
    // A target whose record is freed is dropped by the next drawing.
    ships[4].poly = nullptr;
    tg_draw_target();
    EXPECT_EQ(tg_target_kind, TG_NONE);
    EXPECT_EQ(tg_marker.drawn, '-');
    kz_ships = saved;
}

} // namespace
