// Layer generation by type, draw counts, and the blending of layers.
#include "texture_test_support.h"
#include "base/maths.h"
#include "base/parallel.h"
#include "base/screen.h"

namespace {

// The fixture's layers and maps are static, so whatever one test changes would carry into the
// next. SetUp rebuilds all of them before every test, which keeps each test's starting state the
// same.
class TextureLayer : public ::testing::Test {
protected:
    // tx_test_layer gives each of the four layers its own 32-texel map from maps_. The output is a
    // separate 32 x 32 map, and only the blend tests write to it.
    void SetUp() override
    {
        tx_test_ready_scratch();
        for (int k = 0; k < 4; k++)
            tx_test_layer(&layers_[k], &maps_[k], 32);
        txut_create_texture_map(32, 32, 1, 0, &output_);
    }
    // Reseeding the random generator right before generation makes the bytes depend only on the
    // layer's fields and the seed. The result is a copy of the texture's pixels, so calling
    // generate again later does not change it.
    std::vector<uint8_t> generate(TXT_text_layer *layer, uint32_t seed)
    {
        mt_srand(seed);
        txgn_generate_layer(layer);
        return tx_test_pixels(layer->texture);
    }
    static TXT_text_layer layers_[4];
    static BMT_texture maps_[4];
    static BMT_texture output_;
};
TXT_text_layer TextureLayer::layers_[4];
BMT_texture TextureLayer::maps_[4];
BMT_texture TextureLayer::output_;

// If generation takes exactly 1024 draws, the next draw after it equals draw 1025 of a fresh
// seed-5 sequence. 1024 is 32 * 32, the map's texel count.
TEST_F(TextureLayer, FlatNoiseMapDrawsExactly1024RandomNumbers)
{
    generate(&layers_[0], 5);
    uint32_t after = mt_rand();
    mt_srand(5);
    for (int i = 0; i < 1024; i++)
        mt_rand();
    EXPECT_EQ(after, mt_rand());
}

TEST_F(TextureLayer, TileableWorkFrequencyIsWholeCyclesAcrossTheMap)
{
    layers_[0].frequency = 0.07f; // 2.24 cycles over 32 texels
    generate(&layers_[0], 1);
    // With the default tileable layer, 0.07 * 32 = 2.24 cycles. The fraction is not above one
    // half, so this rounds down to 2 whole cycles, giving 2 / 32 = 0.0625.
    EXPECT_EQ(layers_[0].work_frequency, 2.0f / 32.0f);
    // On a sphere layer the given frequency is used unchanged.
    layers_[0].sphere = 1;
    generate(&layers_[0], 1);
    EXPECT_EQ(layers_[0].work_frequency, 0.07f);
}

// A known terrain type and the undefined type 7 must give the same bytes as the layer's default
// type from the same seed.
TEST_F(TextureLayer, UnknownTypesAndTerrainGenerateAsPerlin)
{
    std::vector<uint8_t> perlin = generate(&layers_[0], 3);
    for (uint32_t type : {static_cast<uint32_t>(TX_TERRAIN), 7u}) {
        layers_[0].noise_type = type;
        EXPECT_EQ(generate(&layers_[0], 3), perlin) << "type " << type;
    }
}

TEST_F(TextureLayer, SameSeedGivesTheSameMapForEveryType)
{
    for (uint32_t type : {0u, 1u, 2u}) {
        layers_[0].noise_type = type;
        layers_[0].spot_size = 0.2f;
        layers_[0].streak_blend = 0.5f;
        layers_[0].streak_length = 0.05f;
        layers_[0].streak_power = 0.01f;
        EXPECT_EQ(generate(&layers_[0], 11), generate(&layers_[0], 11)) << "type " << type;
    }
}

// Bands are tested on a sphere layer, where setting fade must leave every byte the same.
TEST_F(TextureLayer, BandsIgnoreFade)
{
    layers_[0].noise_type = TX_BANDS;
    layers_[0].sphere = 1;
    std::vector<uint8_t> plain = generate(&layers_[0], 4);
    layers_[0].fade = 1;
    EXPECT_EQ(generate(&layers_[0], 4), plain);
}

// Each case changes only one field from the one before it. 10 x 8 fails on width and 11 x 4 fails
// on height, so both give the plain bytes. Only 11 x 5 meets both limits and changes the map.
TEST_F(TextureLayer, RipplesNeedATileWiderThan10AndTallerThan4)
{
    std::vector<uint8_t> plain = generate(&layers_[0], 2);
    layers_[0].ripple_width = 10;
    layers_[0].ripple_height = 8;
    EXPECT_EQ(generate(&layers_[0], 2), plain);
    layers_[0].ripple_width = 11;
    layers_[0].ripple_height = 4;
    EXPECT_EQ(generate(&layers_[0], 2), plain);
    layers_[0].ripple_height = 5;
    EXPECT_NE(generate(&layers_[0], 2), plain);
}

// With every row zeroed, no layer takes part in any row. The pointer ends at the first layer and
// the output is untouched. Marking just one layer in row 1 points the result at that layer, here
// layer 2, but one layer alone still writes nothing, even with copy_out set.
TEST_F(TextureLayer, BlendWithOneOrNoLayerLeavesTheOutputAlone)
{
    TXT_blend_row rows[3] = {};
    txut_clear_text_map(&output_, 1, 2, 3);
    std::vector<uint8_t> before = tx_test_pixels(&output_);
    TXT_text_layer *shown = nullptr;
    txgn_blend_layers(3, rows, &output_, layers_, &shown);
    EXPECT_EQ(shown, &layers_[0]);
    rows[1].use_layer[2] = 1;
    rows[1].copy_out = 1;
    txgn_blend_layers(3, rows, &output_, layers_, &shown);
    EXPECT_EQ(shown, &layers_[2]);
    EXPECT_EQ(tx_test_pixels(&output_), before);
}

// Row 0 marks three layers for mixing. The output must match the mix of maps 1 and 2 only, so the
// later pair decides the result. When a mix is written, the pointer comes back null.
TEST_F(TextureLayer, LastPairOfARowWins)
{
    for (int k = 0; k < 3; k++)
        generate(&layers_[k], 20 + k);
    TXT_blend_row rows[3] = {};
    rows[0].use_layer[0] = rows[0].use_layer[1] = rows[0].use_layer[2] = 1;
    rows[0].mix = 1;
    rows[0].copy_out = 1;
    TXT_text_layer *shown = &layers_[0];
    txgn_blend_layers(3, rows, &output_, layers_, &shown);
    EXPECT_EQ(shown, nullptr);
    // The reference map matches the output's 32 x 32 shape, so the two pixel copies compare byte
    // for byte.
    static BMT_texture expected;
    txut_create_texture_map(32, 32, 1, 0, &expected);
    txgn_mix_text_maps(&maps_[1], &maps_[2], &expected);
    EXPECT_EQ(tx_test_pixels(&output_), tx_test_pixels(&expected));
}

// The mix is checked at both screen depths by setting the global bit depth around each pass. A
// white first map gives the first map back, and a black first map gives the second map.
TEST_F(TextureLayer, MixOfWhiteIsWhiteAndOfBlackIsTheSecondMap)
{
    for (uint32_t bpp : {32u, 16u}) {
        uint32_t saved = sc_screen.bits_per_pixel;
        sc_screen.bits_per_pixel = bpp;
        static BMT_texture a, b, out;
        txut_create_texture_map(4, 4, 1, 0, &a);
        txut_create_texture_map(4, 4, 1, 0, &b);
        txut_create_texture_map(4, 4, 1, 0, &out);
        txut_clear_text_map(&b, 200, 40, 100);
        txut_clear_text_map(&a, 255, 255, 255);
        txgn_mix_text_maps(&a, &b, &out);
        // At 16 bits blue reads its six bits over 63, so packed white is not full blue there.
        if (bpp == 32) {
            EXPECT_EQ(tx_test_pixels(&out), tx_test_pixels(&a));
        }
        txut_clear_text_map(&a, 0, 0, 0);
        txgn_mix_text_maps(&a, &b, &out);
        EXPECT_EQ(tx_test_pixels(&out), tx_test_pixels(&b)) << bpp;
        // EXPECT failures do not return early, so this restore always runs. Later tests therefore
        // see the depth they started with.
        sc_screen.bits_per_pixel = saved;
    }
}

// The map now claims 64 x 64 over a 32 x 32 block. Generation must leave all 32 * 32 * 4 bytes of
// the block exactly as they were.
TEST_F(TextureLayer, GenerationRefusesAMapLargerThanItsBlock)
{
    maps_[0].width = maps_[0].height = 64; // the block holds 32 x 32
    std::vector<uint8_t> before(static_cast<uint8_t *>(maps_[0].pixels),
                                static_cast<uint8_t *>(maps_[0].pixels) + 32 * 32 * 4);
    txgn_generate_layer(&layers_[0]);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t *>(maps_[0].pixels),
                                   static_cast<uint8_t *>(maps_[0].pixels) + 32 * 32 * 4),
              before);
}

} // namespace

// The texel loops run split across threads at start-up; a split must give the one-thread bytes
// and leave the layer as the one-thread run does, for every generator that is split.
TEST(TextureLayerThreads, SplitGenerationGivesTheOneThreadBytes)
{
    static TXT_text_layer layer;
    static BMT_texture map;
    tx_test_ready_scratch();
    // Each case picks a generator type, the sphere flag, and whether the callback path is used
    // instead of plain layer generation.
    struct Case {
        uint32_t type;
        uint8_t sphere;
        bool callback;
    };
    const Case cases[] = {{TX_PERLIN, 0, false}, {TX_PERLIN, 1, false}, {TX_VORONOI, 0, false},
                          {TX_VORONOI, 1, false}, {TX_PERLIN, 0, true}, {TX_PERLIN, 1, true},
                          {TX_VORONOI, 0, true}};
    // Every run rebuilds the layer and reseeds with 9, so the one-thread run and the split runs
    // start from identical state. The run also reports the layer's octave frequency afterwards.
    auto run = [&](const Case &c, uint32_t threads, float *octave_frequency) {
        tx_test_layer(&layer, &map, 130); // rows that do not divide evenly between threads
        layer.noise_type = c.type;
        layer.sphere = c.sphere;
        ut_parallel_threads = threads;
        mt_srand(9);
        if (c.callback)
            txgn_create_callback_map(&layer);
        else
            txgn_generate_layer(&layer);
        // The thread count is set back to 0 before returning, so later runs and tests do not
        // inherit it.
        ut_parallel_threads = 0;
        *octave_frequency = layer.octave_frequency;
        return tx_test_pixels(&map);
    };
    for (const Case &c : cases) {
        float one_f = 0.0f, split_f = 0.0f;
        // The one-thread bytes are the reference. With 130 rows, 3 threads get 43.33 rows each and
        // 8 threads get 16.25, so both splits have uneven shares.
        std::vector<uint8_t> one = run(c, 1, &one_f);
        for (uint32_t threads : {3u, 8u}) {
            EXPECT_EQ(run(c, threads, &split_f), one)
                << "type " << c.type << " sphere " << int(c.sphere) << " callback " << c.callback;
            // Matching octave_frequency checks that a split run leaves the layer's field as the
            // one-thread run does, not just the pixels.
            EXPECT_EQ(split_f, one_f);
        }
    }
}
