// Texture maps: packing, clearing, copying, the scalar helpers and the slot-group setters.
#include <gtest/gtest.h>

#include "base/screen.h"
#include "geometry/geometry.h"

namespace {

// Sets the global screen depth for one test and puts the old value back when the guard goes out of
// scope, so later tests see the original depth.
struct DepthGuard {
    uint32_t saved = sc_screen.bits_per_pixel;
    explicit DepthGuard(uint32_t bpp) { sc_screen.bits_per_pixel = bpp; }
    ~DepthGuard() { sc_screen.bits_per_pixel = saved; }
};

TEST(TextureMap, PacksColoursAtSixteenBitsWithBitFiveClear)
{
    DepthGuard depth(16);
    // At 16 bits white packs to 0xFFDF, every bit set except bit 5; red alone fills the top five
    // bits and blue the low five.
    EXPECT_EQ(txut_pack_colour(0xFFFFFF), 0xFFDFu);
    EXPECT_EQ(txut_pack_colour(0xFF0000), 0xF800u);
    EXPECT_EQ(txut_pack_colour(0x0000FF), 0x1Fu);
}

TEST(TextureMap, ThirtyTwoBitTexelIsTheColour)
{
    DepthGuard depth(32);
    EXPECT_EQ(txut_pack_colour(0x123456), 0x123456u);
}

TEST(TextureMap, ClearTakesRedBlueGreen)
{
    DepthGuard depth(32);
    BMT_texture map{};
    txut_create_texture_map(4, 2, 1, 0, &map);
    // The arguments are taken as red 0x11, blue 0x22, green 0x33, and every texel reads 0x113322,
    // red high, green middle, blue low.
    txut_clear_text_map(&map, 0x11, 0x22, 0x33);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(static_cast<uint32_t *>(map.pixels)[i], 0x113322u);
}

TEST(TextureMap, CreateWithoutSwitchesOnlySetsTheSize)
{
    BMT_texture map{};
    map.path[0] = 'x';
    // With both switches 0 only the size is set: no pixels or surface, and the path is cleared.
    txut_create_texture_map(64, 32, 0, 0, &map);
    EXPECT_EQ(map.width, 64);
    EXPECT_EQ(map.height, 32);
    EXPECT_EQ(map.pixels, nullptr);
    EXPECT_EQ(map.surface, nullptr);
    EXPECT_EQ(map.path[0], '\0');
}

TEST(TextureMap, DesignerMapsAlwaysHoldTheLargestSize)
{
    txut_create_texture_map(256, 256, 1, 0, &bm_textures[TX_SLOT_DESIGN + 2]);
    // A designer slot always gets room for 1024 by 1024 texels whatever size is asked, while the
    // ring slot gets exactly 256 by 256.
    EXPECT_EQ(bm_textures[TX_SLOT_DESIGN + 2].map_capacity, 1024u * 1024u);
    txut_create_texture_map(256, 256, 1, 0, &bm_textures[TX_SLOT_RING]);
    EXPECT_EQ(bm_textures[TX_SLOT_RING].map_capacity, 256u * 256u);
}

TEST(TextureMap, CopyNeverRunsPastTheSmallerMap)
{
    DepthGuard depth(32);
    BMT_texture wide{}, narrow{};
    txut_create_texture_map(8, 2, 1, 0, &wide);    // 16 texels
    txut_create_texture_map(2, 16, 1, 0, &narrow); // 32 texels, narrower
    txut_clear_text_map(&narrow, 255, 255, 255);
    txut_copy_text_map(&wide, &narrow); // would copy 32 texels into 16 without the bound
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(static_cast<uint32_t *>(wide.pixels)[i], 0xFFFFFFu);
}

TEST(TextureMap, SmoothStepAndWrap)
{
    // Halfway between the edges gives 0.5, and each edge gives its end value.
    EXPECT_FLOAT_EQ(txut_smooth_step(0.2f, 0.8f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(txut_smooth_step(0.2f, 0.8f, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(txut_smooth_step(0.2f, 0.8f, 0.8f), 1.0f);
    // Wrapping -0.25 into a span of 1 gives 0.75, and 1 itself wraps to 0.
    EXPECT_FLOAT_EQ(txut_wrap(-0.25f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(txut_wrap(1.0f, 1.0f), 0.0f);
}

TEST(TextureMap, EachSetterSizesExactlyItsGroup)
{
    struct Case {
        void (*setter)(uint16_t);
        int first, count;
    };
    const Case cases[] = {
        {txut_set_near_planet_text_size, 95, 2}, {txut_set_atmos_text_size, 100, 6},
        {txut_set_sun_text_size, 106, 1},        {txut_set_fractal_text_size, 107, 1},
        {txut_set_design_text_size, 108, 5},     {txut_set_ring_text_size, 113, 6},
        {txut_set_nebula_text_size, 119, 1},     {txut_set_planet_text_size, 120, 31},
    };
    for (const Case &c : cases) {
        // Every slot from 90 to 159 is reset to 7 before each setter, so any write outside the
        // setter's own group shows as a size other than 7.
        for (int i = 90; i < 160; i++)
            bm_textures[i].width = bm_textures[i].height = 7;
        c.setter(300);
        for (int i = 90; i < 160; i++) {
            bool inside = i >= c.first && i < c.first + c.count;
            EXPECT_EQ(bm_textures[i].width, inside ? 300 : 7) << "slot " << i;
            EXPECT_EQ(bm_textures[i].height, inside ? 300 : 7) << "slot " << i;
        }
    }
}

} // namespace
