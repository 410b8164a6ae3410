// Planet sphere maps made within a texel budget.
#include "texture_test_support.h"

namespace {

// Fixture whose shared temp_ supplies the noise settings for each test's layer; the lattice is
// shared too, so a test that needs two independent layers declares a second lattice of its own.
class TextureSphere : public ::testing::Test {
protected:
    void SetUp() override
    {
        // temp_ is static and shared by every test, so it is zeroed first; every layer and field
        // other than those set below is then zero each time.
        std::memset(&temp_, 0, sizeof temp_);
        TXT_temp_layer &l = temp_.layers[0];
        l.frequency = 0.0123f;
        l.amplitude = 0.6f;
        l.octaves = 5;
        l.persistence = 0.5f;
        l.lacunarity = 2.0f;
        l.cosine_interp = 1;
        l.norm_clamp = 1;
        l.band_count = 2;
        l.bands[0] = {0.0f, 0.0f, 40.0f, 10.0f};
        l.bands[1] = {1.0f, 250.0f, 200.0f, 240.0f};
    }
    // Makes a square black-to-white layer of the given size, then applies temp_'s noise with the
    // fixed seed 4242, so two layers prepared with different lattices get identical settings.
    void prepare(TXT_text_layer *layer, BMT_texture *map, uint32_t size, float *lattice)
    {
        tx_test_layer(layer, map, size);
        txut_set_noise_from_temp(&temp_, 4242, layer, lattice);
    }
    static TXT_text_temp temp_;
    static float lattice_[TX_LATTICE_SIZE];
};
TXT_text_temp TextureSphere::temp_;
float TextureSphere::lattice_[TX_LATTICE_SIZE];

TEST_F(TextureSphere, BudgetIsComparedAtRowEnds)
{
    static TXT_text_layer layer;
    static BMT_texture map;
    prepare(&layer, &map, 64, lattice_);
    layer.open_top = 1;
    float frequency = layer.work_frequency;
    uint32_t column = 0, row = 0;
    // The budget is compared only after a whole row, so even a budget of 0 makes the first row and
    // leaves column at the row width of 64.
    EXPECT_EQ(txgn_create_sphere_text_part(&layer, lattice_, &column, &row, 0), 0);
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(column, 64u);
    EXPECT_EQ(txgn_create_sphere_text_part(&layer, lattice_, &column, &row, 64), 0);
    EXPECT_EQ(row, 2u);
    // A budget of 65 is one texel over a row, so the check after row 3 (64 texels used) still
    // passes and row 4 is made too: rows go from 2 to 4.
    EXPECT_EQ(txgn_create_sphere_text_part(&layer, lattice_, &column, &row, 65), 0);
    EXPECT_EQ(row, 4u);
    EXPECT_EQ(layer.work_frequency, frequency);
    EXPECT_EQ(layer.open_top, 1u);
    EXPECT_EQ(txgn_create_sphere_text_part(&layer, lattice_, &column, &row, 100000000), 1);
    EXPECT_EQ(row, 64u);
    std::vector<uint8_t> done = tx_test_pixels(&map);
    // Once all 64 rows are done, a further call returns 1 and leaves every pixel as it was.
    EXPECT_EQ(txgn_create_sphere_text_part(&layer, lattice_, &column, &row, 0), 1);
    EXPECT_EQ(tx_test_pixels(&map), done);
}

// Budgets of 3 rows then 5 rows on one layer must give the same first 8 rows, at 4 bytes a texel,
// as one 8-row budget on another layer.
TEST_F(TextureSphere, SplitBudgetsGiveTheSameRows)
{
    static TXT_text_layer a, b;
    static BMT_texture map_a, map_b;
    static float lattice_b[TX_LATTICE_SIZE];
    prepare(&a, &map_a, 64, lattice_);
    prepare(&b, &map_b, 64, lattice_b);
    uint32_t ca = 0, ra = 0, cb = 0, rb = 0;
    txgn_create_sphere_text_part(&a, lattice_, &ca, &ra, 3 * 64);
    txgn_create_sphere_text_part(&a, lattice_, &ca, &ra, 5 * 64);
    txgn_create_sphere_text_part(&b, lattice_b, &cb, &rb, 8 * 64);
    EXPECT_EQ(ra, 8u);
    EXPECT_EQ(rb, 8u);
    EXPECT_EQ(std::memcmp(map_a.pixels, map_b.pixels, 8 * 64 * 4), 0);
}

// Every texel of the 256 map must equal the 512 map's texel at twice its row and column, so a
// texel's place on the sphere does not depend on the map size.
TEST_F(TextureSphere, SameDirectionAtEverySize)
{
    static TXT_text_layer small, large;
    static BMT_texture map_small, map_large;
    static float lattice_large[TX_LATTICE_SIZE];
    prepare(&small, &map_small, 256, lattice_);
    prepare(&large, &map_large, 512, lattice_large);
    uint32_t c = 0, r = 0;
    ASSERT_EQ(txgn_create_sphere_text_part(&small, lattice_, &c, &r, 100000000), 1);
    c = r = 0;
    ASSERT_EQ(txgn_create_sphere_text_part(&large, lattice_large, &c, &r, 100000000), 1);
    for (uint32_t row = 0; row < 256; row++)
        for (uint32_t col = 0; col < 256; col++)
            ASSERT_EQ(tx_test_texel(&map_small, row, col), tx_test_texel(&map_large, 2 * row, 2 * col))
                << row << ", " << col;
}

} // namespace
