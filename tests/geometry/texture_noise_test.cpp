// Noise: the hash, tile periods, the lattice look-up, octave sums with shaping and clamping, and
// cellular noise.
#include "texture_test_support.h"

#include <cmath>

namespace {

// These hash values are pinned to fixed numbers. txgn_cell_hash must equal txgn_hash for the same
// arguments. The loop includes n values at the signed and unsigned limits, and every result must
// stay in (-1, 1].
TEST(TextureNoise, HashValues)
{
    EXPECT_NEAR(txgn_hash(0, 0), -0.281791f, 5e-7);
    EXPECT_NEAR(txgn_hash(1, 0), -0.226373f, 5e-7);
    EXPECT_EQ(txgn_hash(1, 0), txgn_hash(0, 1)); // only n + seed enters
    EXPECT_EQ(txgn_cell_hash(12345, 99), txgn_hash(12345, 99));
    for (uint32_t n : {0u, 7u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        float v = txgn_hash(n, 3);
        EXPECT_GT(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(TextureNoise, TilePeriodRoundsUpOnlyAboveOneHalf)
{
    struct Case {
        float width, frequency;
        int32_t period;
    };
    const Case cases[] = {{256, 0.01f, 3}, {10, 0.25f, 2}, {2, 0.25f, 0}, {10, 0.27f, 3}, {256, 0.05f, 13}};
    for (const Case &c : cases)
        EXPECT_EQ(txgn_det_tile_period(c.width, c.frequency), c.period) << c.width << " x " << c.frequency;
}

TEST(TextureNoise, TileableHashWrapsWithThePeriod)
{
    BMT_texture map{};
    map.width = 256;
    TXT_text_layer layer{};
    layer.texture = &map;
    layer.tileable = 1;
    layer.octave_frequency = 0.01f; // period 3
    // With period 3, x = 4 wraps to 1 and y = -1 wraps to 2. This shows that negative coordinates
    // wrap too.
    EXPECT_EQ(txgn_det_hash_2d(4, -1, &layer), txgn_det_hash_2d(1, 2, &layer));
    layer.tileable = 0;
    // Without tiling, nothing wraps, so 4 and 1 are distinct lattice points.
    EXPECT_NE(txgn_det_hash_2d(4, 0, &layer), txgn_det_hash_2d(1, 0, &layer));
}

TEST(TextureNoise, LatticeLookUpUsesEntriesAndTheRepeatedTail)
{
    static float lattice[TX_LATTICE_SIZE];
    txgn_create_noise_lattice(lattice, 77);
    TXT_text_layer layer{};
    // A whole-number point reads its entry directly, at index 5 + 32 * 6 + 1024 * 7 = 7365.
    EXPECT_EQ(txgn_det_lattice_noise(5, 6, 7, &layer, lattice), lattice[5 + 32 * 6 + 1024 * 7]);
    // Base 32767: the +1 neighbour is the repeated entry 0, with no per-axis wrap.
    float v = txgn_det_lattice_noise(31.5f, 31, 31, &layer, lattice);
    EXPECT_FLOAT_EQ(v, lattice[32767] + (lattice[0] - lattice[32767]) * 0.5f);
    // The tail from index 32768 copies the start of the lattice, covering at least the first 2048
    // entries.
    EXPECT_EQ(lattice[32768 + 2047], lattice[2047]);
}

TEST(TextureNoise, OctaveSumsShapeAndClamp)
{
    static float lattice[TX_LATTICE_SIZE];
    txgn_create_noise_lattice(lattice, 1);
    BMT_texture map{};
    map.width = 256;
    TXT_text_layer layer{};
    layer.texture = &map;
    layer.clamp = 1;
    // No octaves: the start value, clamped.
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, 0.3f, &layer, lattice), 0.3f);
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, 1.7f, &layer, lattice), 1.0f);
    // The 2-D sum takes no lattice, and with clamping it lifts -0.5 to 0.
    EXPECT_EQ(txgn_det_noise_2d(1, 1, -0.5f, &layer), 0.0f);
    // open_top lifts the upper bound of the 3-D sum only.
    layer.open_top = 1;
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, 1.7f, &layer, lattice), 1.7f);
    EXPECT_EQ(txgn_det_noise_2d(1, 1, 1.7f, &layer), 1.0f);
    layer.open_top = 0;
    // Sine lines: -0.5 is -900 tenths, brought to 2700: -1.
    layer.clamp = 0;
    layer.line_count = 1;
    EXPECT_FLOAT_EQ(txgn_det_noise_3d(1, 1, 1, -0.5f, &layer, lattice), -1.0f);
    layer.thin_lines = 1;
    // With thin_lines set, the same input that gave -1 comes out as 1.
    EXPECT_FLOAT_EQ(txgn_det_noise_3d(1, 1, 1, -0.5f, &layer, lattice), 1.0f);
    // Norm clamp maps [-1, 1] onto [0, 1]; abs clamp folds then caps.
    layer.line_count = 0;
    layer.thin_lines = 0;
    layer.norm_clamp = 1;
    // The norm clamp computes (x + 1) / 2. For 0.5 that is 0.75. For -2 it is -0.5, which is then
    // held at 0.
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, 0.5f, &layer, lattice), 0.75f);
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, -2.0f, &layer, lattice), 0.0f);
    layer.abs_clamp = 1; // the first applicable rule wins
    // norm_clamp is still set, which alone would give 0.25. The abs rule gives 0.5, so it is
    // applied first.
    EXPECT_EQ(txgn_det_noise_3d(1, 1, 1, -0.5f, &layer, lattice), 0.5f);
}

// The grid samples every third texel. Manhattan and Euclidean dual distances must never be
// negative, while Chebyshev must go below zero at least once.
TEST(TextureNoise, DualDistanceSignsByMeasure)
{
    BMT_texture map{};
    map.width = 64;
    TXT_text_layer layer{};
    layer.texture = &map;
    layer.work_frequency = 0.1f;
    layer.seed = 5;
    layer.dual_distance = 1;
    bool chebyshev_negative = false;
    for (uint32_t r = 0; r < 64; r += 3)
        for (uint32_t c = 0; c < 64; c += 3) {
            layer.manhattan = 1;
            layer.chebyshev = 0;
            EXPECT_GE(txgn_det_voronoi_2d(r, c, &layer), 0.0f);
            layer.manhattan = 0;
            EXPECT_GE(txgn_det_voronoi_2d(r, c, &layer), 0.0f);
            layer.chebyshev = 1;
            chebyshev_negative = chebyshev_negative || txgn_det_voronoi_2d(r, c, &layer) < 0.0f;
        }
    EXPECT_TRUE(chebyshev_negative);
}

TEST(TextureNoise, TileableVoronoiMatchesAcrossTheMapEdge)
{
    BMT_texture map{};
    map.width = 64;
    TXT_text_layer layer{};
    layer.texture = &map;
    // At 0.125 * 64 = 8 cells, the cell grid fits the map exactly, so row 64 wraps to row 0.
    layer.work_frequency = 0.125f; // 8 cells across
    layer.tileable = 1;
    layer.seed = 9;
    // Rows 0 and 64 are the same place on a tiling map.
    for (uint32_t c = 0; c < 64; c += 7)
        EXPECT_NEAR(txgn_det_voronoi_2d(0, c, &layer), txgn_det_voronoi_2d(64, c, &layer), 1e-4);
}

} // namespace
