// Palettes and bands, and palette-shaded drawing.
#include "texture_test_support.h"

namespace {

// The palette has 10000 entries, and entry i takes 255 * i / 10000 rounded down. Entry 5000 gives
// 127.5, so 0x7F. Entry 9999 gives 254.97, so 0xFE, and the ramp never reaches 0xFF. Band labels
// print the position with six decimals.
TEST(TexturePalette, BlackToWhiteRamp)
{
    static TXT_text_layer layer;
    txgn_init_colour_bands(&layer, 0, 0, 0, 255, 255, 255);
    EXPECT_EQ(layer.palette[0], 0u);
    EXPECT_EQ(layer.palette[5000], 0x7F7F7Fu);
    EXPECT_EQ(layer.palette[9999], 0xFEFEFEu);
    EXPECT_STREQ(layer.band_items[1].text, "Pos 1.000000");
}

// The palette packs red in the high byte, green in the middle and blue in the low byte: 0x0A,
// 0x14, 0x1E are 10, 20, 30.
TEST(TexturePalette, BandChannelsAreRedBlueGreen)
{
    static TXT_text_layer layer;
    txgn_init_colour_bands(&layer, 10, 20, 30, 10, 20, 30);
    EXPECT_EQ(layer.bands[0].red, 10.0f);
    EXPECT_EQ(layer.bands[0].blue, 30.0f);
    EXPECT_EQ(layer.bands[0].green, 20.0f);
    EXPECT_EQ(layer.palette[100], 0x0A141Eu);
}

// Adding at the end position 1.0 or below 0 is refused with 0xFFFFFFFF. Otherwise the call returns
// the new band's index.
TEST(TexturePalette, AddingAndDeletingBands)
{
    static TXT_text_layer layer;
    txgn_init_colour_bands(&layer, 0, 0, 0, 255, 255, 255);
    EXPECT_EQ(txgn_add_colour_band(&layer, 1.0f, 1, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(txgn_add_colour_band(&layer, -0.1f, 1, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(txgn_add_colour_band(&layer, 0.5f, 255, 0, 0), 1u);
    // An equal position goes after the existing band; moved items are renumbered.
    EXPECT_EQ(txgn_add_colour_band(&layer, 0.5f, 0, 255, 0), 2u);
    EXPECT_EQ(layer.band_count, 4u);
    EXPECT_EQ(layer.band_items[3].id, 3u);
    EXPECT_EQ(layer.bands[3].position, 1.0f);
    // The ramp runs from black at 0 up to red at 0.5. Entry 4999 gives 255 * 4999 / 5000 = 254.95,
    // so 0xFE.
    EXPECT_EQ(layer.palette[4999], 0xFE0000u); // red band reached just before 0.5
    // First and last stay.
    EXPECT_EQ(txgn_delete_colour_band(&layer, 0), 0xFFFFFFFFu);
    EXPECT_EQ(txgn_delete_colour_band(&layer, 3), 0xFFFFFFFFu);
    // Deleting the red band at index 1 moves the green band added after it into that slot, with
    // its item renumbered.
    EXPECT_EQ(txgn_delete_colour_band(&layer, 1), 0u);
    EXPECT_EQ(layer.band_count, 3u);
    EXPECT_EQ(layer.bands[1].green, 255.0f);
    EXPECT_EQ(layer.band_items[1].id, 1u);
    // Adding stops at 39 bands, and one more is refused.
    while (layer.band_count < 39)
        ASSERT_NE(txgn_add_colour_band(&layer, 0.25f, 0, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(txgn_add_colour_band(&layer, 0.25f, 0, 0, 0), 0xFFFFFFFFu);
}

// Band 2 sits below band 1, so the segment from 0.9 down to 0.2 is skipped. No entry past 0.9 is
// rewritten, including the marked entry 9950.
TEST(TexturePalette, DecreasingSegmentsAreSkipped)
{
    static TXT_text_layer layer;
    txgn_init_colour_bands(&layer, 0, 0, 0, 255, 255, 255);
    layer.band_count = 3;
    layer.bands[1] = {0.9f, 9, 9, 9};
    layer.bands[2] = {0.2f, 7, 7, 7};
    layer.palette[9950] = 0x123456;
    txgn_create_palette(&layer);
    EXPECT_EQ(layer.palette[9950], 0x123456u);
}

// Setting the list writes the band count into b.u and resets the selection and scroll offset to 0.
// It also rewrites every label, so item 1 now shows the band added at 0.25.
TEST(TexturePalette, SetBandListShowsTheBandsFromTheTop)
{
    static TXT_text_layer layer;
    txgn_init_colour_bands(&layer, 0, 0, 0, 255, 255, 255);
    txgn_add_colour_band(&layer, 0.25f, 0, 0, 0);
    WNT_gadget gadget{};
    gadget.a.i = 99; // scroll offset
    gadget.c.u = 2;  // selection
    txut_set_band_list(&layer, &gadget);
    EXPECT_EQ(gadget.b.u, 3u); // entry count
    EXPECT_EQ(gadget.c.u, 0u);
    EXPECT_EQ(gadget.a.i, 0);
    EXPECT_STREQ(layer.band_items[1].text, "Pos 0.250000");
}

// A quad at value 1 across texels 2 to 12 reads entry 9899, not the last entry. Texel (0, 0) is
// outside the quad and stays black.
TEST(TextureShading, QuadCapsValuesAndStaysInsideTheMap)
{
    static TXT_text_layer layer;
    static BMT_texture map;
    tx_test_layer(&layer, &map, 16);
    txut_clear_text_map(&map, 0, 0, 0);
    txgn_draw_shaded_quad(&layer, 2, 2, 12, 2, 12, 12, 2, 12, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(tx_test_texel(&map, 7, 7), layer.palette[9899]);
    EXPECT_EQ(tx_test_texel(&map, 0, 0), 0u);
    // A quad reaching past every edge is clipped rather than written past the map.
    txgn_draw_shaded_quad(&layer, -20, -20, 40, -20, 40, 40, -20, 40, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(tx_test_texel(&map, 0, 0), layer.palette[4999]);
    EXPECT_EQ(tx_test_texel(&map, 15, 15), layer.palette[4999]);
}

// A span from -3 to 10 across columns 0 to 7 must start at entry 0 and end at entry 9999.
TEST(TextureShading, ValuesOutsideTheUnitRangeStayInThePalette)
{
    static TXT_text_layer layer;
    static BMT_texture map;
    tx_test_layer(&layer, &map, 8);
    txgn_draw_shaded_span(&layer, 0, 7, 0, -3.0f, 10.0f);
    EXPECT_EQ(tx_test_texel(&map, 0, 0), layer.palette[0]);
    EXPECT_EQ(tx_test_texel(&map, 0, 7), layer.palette[9999]);
}

} // namespace
