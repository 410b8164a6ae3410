// Texture passes: polar caps, seam join, sine shading, spots, vortices, bulges and streaks.
#include "geometry/texture_local.h"
#include "texture_test_support.h"
#include "base/maths.h"

namespace {

// Every test starts from the same 256 x 256 map, generated from seed 8.
class TexturePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        tx_test_ready_scratch();
        tx_test_layer(&layer_, &map_, 256);
        mt_srand(8);
        txgn_generate_layer(&layer_);
    }
    static TXT_text_layer layer_;
    static BMT_texture map_;
};
TXT_text_layer TexturePass::layer_;
BMT_texture TexturePass::map_;

// Rows 10 and 246 are mirror rows, since 256 - 10 = 246, and both fall inside the solid part of
// the caps.
TEST_F(TexturePass, PolarCapsOn256Rows)
{
    std::vector<uint8_t> before = tx_test_pixels(&map_);
    txgn_tint_poles(&map_, 0.35f, 0.2f, 0x00FF00);
    for (uint32_t c = 0; c < 256; c += 17) {
        EXPECT_EQ(tx_test_texel(&map_, 10, c), 0x00FF00u);
        EXPECT_EQ(tx_test_texel(&map_, 246, c), 0x00FF00u);
    }
    // Cap 44, inner 25: row 44 onwards is untouched, and so is the mirror row 212.
    const uint32_t *old = reinterpret_cast<const uint32_t *>(before.data());
    for (uint32_t r : {44u, 100u, 212u})
        for (uint32_t c = 0; c < 256; c += 17)
            EXPECT_EQ(tx_test_texel(&map_, r, c), old[r * 256 + c]) << "row " << r;
    // Row 30 lies between the inner and outer cap bounds. It is altered but not checked for the
    // tint colour.
    EXPECT_NE(tx_test_texel(&map_, 30, 5), old[30 * 256 + 5]);
}

// After the join, column 0 and column 255 must hold the same texel in every row.
TEST_F(TexturePass, SeamJoinMakesRowEndsEqual)
{
    txgn_join_row_seam(&map_);
    for (uint32_t r = 0; r < 256; r++)
        EXPECT_EQ(tx_test_texel(&map_, r, 0), tx_test_texel(&map_, r, 255));
}

// ASSERT stops at the first byte that grows, instead of reporting for each of the 262144 bytes.
// The final check makes sure the pass changed something.
TEST_F(TexturePass, SineShadingNeverBrightens)
{
    std::vector<uint8_t> before = tx_test_pixels(&map_);
    txgn_shade_sine_waves(&map_);
    std::vector<uint8_t> after = tx_test_pixels(&map_);
    for (size_t i = 0; i < before.size(); i++)
        ASSERT_LE(after[i], before[i]) << i;
    EXPECT_NE(after, before);
}

TEST_F(TexturePass, SpotsRepeatForTheSameSeedAndStayInTheMap)
{
    std::vector<uint8_t> start = tx_test_pixels(&map_);
    // Each call restores the starting pixels and refreshes the 256 x 256 scratch copy, so two runs
    // differ only by seed.
    auto spots = [&](uint32_t seed) {
        std::memcpy(map_.pixels, start.data(), start.size());
        txgn_scratch_map.width = txgn_scratch_map.height = 256;
        txut_copy_text_map(&txgn_scratch_map, &map_);
        txgn_draw_spots(&txgn_scratch_map, &map_, seed, 30, 0, 0.9f, 1, 1, 1.0f, 0.0f, 0.0f);
        return tx_test_pixels(&map_);
    };
    std::vector<uint8_t> first = spots(3);
    EXPECT_NE(first, start);
    EXPECT_EQ(spots(3), first);
    EXPECT_NE(spots(4), first);
}

TEST_F(TexturePass, WarpsRepeatFromTheSameRandomState)
{
    std::vector<uint8_t> start = tx_test_pixels(&map_);
    // The generator is reseeded with 21 before each warp, so a repeated warp draws the same
    // numbers and must give the same bytes.
    auto warp = [&](int kind) {
        std::memcpy(map_.pixels, start.data(), start.size());
        txgn_scratch_map.width = txgn_scratch_map.height = 256;
        txut_copy_text_map(&txgn_scratch_map, &map_);
        mt_srand(21);
        if (kind == 0)
            txgn_warp_vortices(&txgn_scratch_map, &map_, 77, 600); // clamped to the 256 buffers
        else if (kind == 1)
            txgn_warp_bulges(&txgn_scratch_map, &map_, 40, 40, 0.5f, 6);
        else
            txgn_warp_ripples(&txgn_scratch_map, &map_, 0, 300, 40);
        return tx_test_pixels(&map_);
    };
    for (int kind = 0; kind < 3; kind++) {
        std::vector<uint8_t> once = warp(kind);
        EXPECT_NE(once, start) << kind;
        EXPECT_EQ(warp(kind), once) << kind;
    }
}

// Each pass gets arguments outside what it works on. Because all of them write to the same map,
// one comparison at the end covers every call.
TEST_F(TexturePass, TooSmallOrTooLargeArgumentsChangeNothing)
{
    std::vector<uint8_t> start = tx_test_pixels(&map_);
    txgn_scratch_map.width = txgn_scratch_map.height = 256;
    txut_copy_text_map(&txgn_scratch_map, &map_);
    txgn_warp_vortices(&txgn_scratch_map, &map_, 1, 5);
    txgn_warp_ripples(&txgn_scratch_map, &map_, 1, 9, 50);
    txgn_warp_bulges(&txgn_scratch_map, &map_, 3, 3, 0.5f, 6);
    txgn_warp_bulges(&txgn_scratch_map, &map_, 256, 256, 0.5f, 6); // no room to move
    txgn_draw_spots(&txgn_scratch_map, &map_, 1, 5, 0, 0.01f, 1, 1, 1, 1, 1); // radius 2
    txgn_draw_streaks(&map_, &txgn_scratch_map, 1, 0.5f, 0.05f, 0.0f, 1);
    EXPECT_EQ(tx_test_pixels(&map_), start);
}

TEST(TexturePassVortex, TemplateFourLeavesThePatchInPlace)
{
    // The returned diameter is 77 % 20 + 20 = 37, and the loops check a 37 x 37 square of each
    // template. Each row is TX_MAX_WARP_SIZE entries apart.
    uint32_t diameter = txgn_create_vortex_templates(77, 40);
    ASSERT_EQ(diameter, 77u % 20 + 20);
    int moved[8] = {};
    for (int k = 0; k < 8; k++)
        for (uint32_t i = 0; i < diameter; i++)
            for (uint32_t j = 0; j < diameter; j++) {
                const TXT_warp_entry &e = txgn_warp_templates[k][i * TX_MAX_WARP_SIZE + j];
                bool in_place = e.x == static_cast<float>(j) && e.y == static_cast<float>(i);
                if (k == 4) {
                    ASSERT_TRUE(in_place) << i << ", " << j;
                }
                // Template 4 must map every entry to its own place. Templates 0, 3, 5 and 7 must
                // each move at least one entry.
                moved[k] += in_place ? 0 : 1;
            }
    for (int k : {0, 3, 5, 7})
        EXPECT_GT(moved[k], 0) << "template " << k;
}

// The map is 1024 rows tall and filled with jittered band rows from a fixed seed. Streaking it
// with these arguments must still change it.
TEST(TexturePassStreaks, TallMapsKeepTheirStreaks)
{
    tx_test_ready_scratch();
    static TXT_text_layer layer;
    static BMT_texture map;
    tx_test_layer(&layer, &map, 1024);
    layer.noise_type = TX_BANDS;
    layer.band_jitter = 40;
    mt_srand(2);
    txgn_draw_band_rows(&layer);
    std::vector<uint8_t> before = tx_test_pixels(&map);
    txgn_draw_streaks(&map, &txgn_scratch_map, 0, 0.8f, 0.05f, 0.005f, 1);
    EXPECT_NE(tx_test_pixels(&map), before);
}

} // namespace
