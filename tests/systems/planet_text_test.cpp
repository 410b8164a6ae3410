// The ring painters of the planet texture module on their work image: ramps, the smear, the ring
// rows and the 16-bit copy, all kept inside the image.
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t FILL = 0x123456;

class PlanetTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pltx_init(); }

    void SetUp() override
    {
        ASSERT_NE(pltx_image, nullptr);
        std::fill(pltx_image, pltx_image + PLTX_SIZE * PLTX_SIZE, FILL);
    }

    static uint32_t pixel(uint32_t x, uint32_t y) { return pltx_image[y * PLTX_SIZE + x]; }
    static uint32_t channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

    // Every channel moves one way only from a to b along the n pixels that get() gives.
    template <class Get> static bool monotone(Get get, uint32_t n, uint32_t a, uint32_t b)
    {
        for (int shift : {16, 8, 0}) {
            bool up = channel(b, shift) >= channel(a, shift);
            for (uint32_t i = 1; i < n; ++i) {
                uint32_t p = channel(get(i - 1), shift), q = channel(get(i), shift);
                if (up ? q < p : q > p)
                    return false;
            }
        }
        return true;
    }
};

TEST_F(PlanetTextTest, RampsHitTheirEndColoursAndMoveOneWayBetween)
{
    // A block of five rows: the first row holds the from colour, the last the to colour.
    pltx_ramp_rows(10, 5, PLTX_SIZE, 0x000000, 0xFF8040);
    for (uint32_t x : {0u, 150u, PLTX_SIZE - 1}) {
        EXPECT_EQ(pixel(x, 10), 0x000000u);
        EXPECT_EQ(pixel(x, 14), 0xFF8040u);
        EXPECT_TRUE(monotone([&](uint32_t i) { return pixel(x, 10 + i); }, 5, 0, 0xFF8040)) << x;
        EXPECT_EQ(pixel(x, 9), FILL);
        EXPECT_EQ(pixel(x, 15), FILL);
    }
    // A narrower block leaves the columns right of it.
    pltx_ramp_rows(20, 3, 100, 0xFFFFFF, 0x000000);
    EXPECT_EQ(pixel(99, 20), 0xFFFFFFu);
    EXPECT_EQ(pixel(100, 20), FILL);

    // A line drawn right to left: x0 gets the from colour, x1 the to colour.
    pltx_ramp_line(30, 200, 100, 0x20FF00, 0xE00010);
    EXPECT_EQ(pixel(200, 30), 0x20FF00u);
    EXPECT_EQ(pixel(100, 30), 0xE00010u);
    EXPECT_TRUE(monotone([&](uint32_t i) { return pixel(200 - i, 30); }, 101, 0x20FF00, 0xE00010));
    EXPECT_EQ(pixel(99, 30), FILL);
    EXPECT_EQ(pixel(201, 30), FILL);

    // No colour: the pixel at that end, 5 brighter and capped.
    pltx_image[40 * PLTX_SIZE + 5] = 0xFAFAFA;
    pltx_image[40 * PLTX_SIZE + 9] = 0x000010;
    pltx_ramp_line(40, 5, 9, PLTX_NO_COLOUR, PLTX_NO_COLOUR);
    EXPECT_EQ(pixel(5, 40), 0xFFFFFFu);
    EXPECT_EQ(pixel(9, 40), 0x050515u);
}

TEST_F(PlanetTextTest, PaintersStayInsideTheImage)
{
    // A line with an end past the row draws nothing; a block past the bottom is cut there.
    pltx_ramp_line(0, 10, PLTX_SIZE, 0, 0);
    pltx_ramp_line(PLTX_SIZE, 0, 10, 0, 0);
    EXPECT_EQ(pixel(10, 0), FILL);
    pltx_ramp_rows(PLTX_SIZE - 2, 40, PLTX_SIZE + 50, 0x000000, 0x0000FF);
    EXPECT_EQ(pixel(0, PLTX_SIZE - 1), 0x0000FFu);

    // The smear only moves the rectangle's own pixels, even one that runs past the image.
    std::fill(pltx_image, pltx_image + PLTX_SIZE * PLTX_SIZE, FILL);
    for (uint32_t y = 290; y < PLTX_SIZE; ++y)
        for (uint32_t x = 280; x < PLTX_SIZE; ++x)
            pltx_image[y * PLTX_SIZE + x] = (x + y) & 1 ? 0xFF0000 : 0x00FF00;
    pltx_smear_pixels(280, 290, 100, 100, 5000);
    for (uint32_t y = 0; y < PLTX_SIZE; ++y)
        for (uint32_t x = 0; x < PLTX_SIZE; ++x) {
            uint32_t p = pixel(x, y);
            if (x >= 280 && y >= 290) {
                ASSERT_TRUE(p == 0xFF0000 || p == 0x00FF00) << x << "," << y;
            } else {
                ASSERT_EQ(p, FILL) << x << "," << y;
            }
        }

    // The 16-bit copy packs 5 bits a channel and refuses a block larger than the image.
    pltx_image[0] = 0xFFFFFF;
    pltx_image[1] = 0x080808;
    std::vector<uint16_t> out(PLTX_SIZE * PLTX_SIZE + 1, 0xABCD);
    EXPECT_EQ(pltx_copy_text_16(out.data(), 2, 1), 0);
    EXPECT_EQ(out[0], 0xFFDF);
    EXPECT_EQ(out[1], (1 << 11) | (1 << 6) | 1);
    EXPECT_EQ(out[2], 0xABCD);
    EXPECT_EQ(pltx_copy_text_16(out.data(), PLTX_SIZE + 1, 1), 1);
}

TEST_F(PlanetTextTest, RingRowsArePaintedFromOneSeedWithinTheirBlock)
{
    for (int t = 0; t < PLTX_COLOUR_TABLES; ++t)
        EXPECT_EQ(pltx_colour_rows[t], 10u) << t;
    PLT_planet p;
    pl_clear_planet(&p);
    p.gas_seed = 120000;
    p.gas_seed2 = 40000;
    const uint32_t row = 40;
    pltx_create_ring_text(&p, row);
    EXPECT_LT(p.ring_colour_index, 10u);
    std::vector<uint32_t> first(pltx_image, pltx_image + PLTX_SIZE * PLTX_SIZE);

    bool striped = false;
    for (uint32_t x = 1; x < 256; ++x)
        striped = striped || pixel(x, row) != pixel(0, row);
    EXPECT_TRUE(striped);
    for (uint32_t r = 1; r <= 2; ++r)
        EXPECT_EQ(std::memcmp(&pltx_image[row * PLTX_SIZE], &pltx_image[(row + r) * PLTX_SIZE], 256 * 4), 0);
    // Outside the 20 rows and the 256 columns nothing changes.
    for (uint32_t y = 0; y < PLTX_SIZE; ++y) {
        for (uint32_t x = 0; x < PLTX_SIZE; ++x) {
            if (y < row || y >= row + 20 || x >= 256) {
                ASSERT_EQ(pixel(x, y), FILL) << x << "," << y;
            }
        }
    }

    // The same seeds paint the same rows; a block that would pass the bottom is not painted.
    std::fill(pltx_image, pltx_image + PLTX_SIZE * PLTX_SIZE, FILL);
    PLT_planet again;
    pl_clear_planet(&again);
    again.gas_seed = 120000;
    again.gas_seed2 = 40000;
    pltx_create_ring_text(&again, row);
    EXPECT_EQ(again.ring_colour_index, p.ring_colour_index);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), pltx_image));
    std::fill(pltx_image, pltx_image + PLTX_SIZE * PLTX_SIZE, FILL);
    pltx_create_ring_text(&again, PLTX_SIZE - 19);
    EXPECT_EQ(pixel(0, PLTX_SIZE - 1), FILL);
}

} // namespace
