// The fire-effect tables made at start-up, and the grid steps' cooling floor and wrapping.
#include "render_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>

namespace {

// TearDown frees the eight tables and nulls their pointers, so no later test sees memory from this
// one.
class FireEffectTest : public RenderTest {
protected:
    void TearDown() override
    {
        // The std::ref wrappers bind t to the global pointers themselves, so t = nullptr clears
        // the globals and not copies.
        for (int32_t *&t : {std::ref(fe_fire_large[0]), std::ref(fe_fire_large[1]),
                            std::ref(fe_fire_small[0]), std::ref(fe_fire_small[1]),
                            std::ref(fe_fire_mask), std::ref(fe_fire_image), std::ref(fe_rand_dir),
                            std::ref(fe_rand)}) {
            std::free(t);
            t = nullptr;
        }
        RenderTest::TearDown();
    }
};

TEST_F(FireEffectTest, StartUpMakesTheTablesInOrderWithABalancedMaskAndDirections)
{
    // A fixed seed makes the random tables the same on every run.
    mt_srand(1234);
    fe_init_fire_effects();
    // The diag log is closed so the file can be read in full, then reopened for appending so later
    // logging goes on.
    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    ut_open_diag_log("a");
    // Each line gives a size in decimal and then in hex (0x6400 is 25600): two large grids, two
    // small ones, the mask, the image, then the two random tables.
    const char *const order[] = {
        "Allocating Memory : Fire Effect Buffer -> 25600 6400",
        "Allocating Memory : Fire Effect Buffer -> 25600 6400",
        "Allocating Memory : Fire Effect Buffer -> 14400 3840",
        "Allocating Memory : Fire Effect Buffer -> 14400 3840",
        "Allocating Memory : Fire Effect Buffer -> 25600 6400",
        "Allocating Memory : Fire Effect Buffer -> 21600 5460",
        "Allocating Memory : Fire Effect Rand -> 49380 c0e4",
        "Allocating Memory : Fire Effect Rand -> 49380 c0e4",
    };
    size_t at = 0;
    // Each search starts past the last match, so the lines must appear in this order, and each of
    // the repeated lines needs its own match.
    for (const char *line : order) {
        at = diag.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << diag;
        at += std::strlen(line);
    }

    uint32_t count[3] = {0, 0, 0};
    for (uint32_t i = 0; i < FE_RAND_ENTRIES; ++i) {
        ASSERT_GE(fe_rand_dir[i], -1);
        ASSERT_LE(fe_rand_dir[i], 1);
        ASSERT_GE(fe_rand[i], 0);
        ASSERT_LE(fe_rand[i], 32767);
        ++count[fe_rand_dir[i] + 1];
    }
    // Clearing the low bit before comparing lets the three direction counts differ by one within a
    // pair, for example 4114 and 4115.
    EXPECT_EQ(count[0] & ~1u, count[1] & ~1u);
    EXPECT_EQ(count[1] & ~1u, count[2] & ~1u);
    EXPECT_EQ(fe_rand_index, 0u);

    struct Cell {
        uint32_t x, y;
        int32_t value;
    };
    // On column 40 the mask is full from row 8 up, half from row 7 down to row 1, and 0 on row 0;
    // the corners are 0 too.
    const Cell cells[] = {{40, 40, 0xFFFFFF}, {40, 8, 0xFFFFFF}, {40, 7, 0x7F7F7F},
                          {40, 1, 0x7F7F7F},  {40, 0, 0},        {0, 0, 0},
                          {79, 0, 0},         {0, 79, 0},        {79, 79, 0}};
    for (const Cell &c : cells)
        EXPECT_EQ(fe_fire_mask[c.y * 80 + c.x], c.value) << c.x << " " << c.y;

    // The frame's call draws and changes nothing.
    std::vector<int32_t> before(fe_rand_dir, fe_rand_dir + FE_RAND_ENTRIES);
    for (int i = 0; i < 3; ++i)
        fe_draw_fire_effects();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fe_rand_dir));
    EXPECT_EQ(fe_rand_index, 0u);
}

TEST_F(FireEffectTest, GridStepsCoolNoCellBelowZeroAndWrapColumns)
{
    // A 4 x 4 grid; the last row is reseeded, so only rows 0-2 are checked.
    const int32_t src[16] = {0, 0, 0, 40,   //
                             8, 0, 0, 0,    //
                             0, 0, 100, 0,  //
                             0, 0, 0, 0};
    // Each case runs one step over the whole grid with a cooling value and checks a single
    // destination cell.
    struct Case {
        void (*step)(const int32_t *, int32_t *, uint32_t, int32_t);
        int32_t cooling;
        uint32_t x, y;
        int32_t want;
    };
    // At (0, 0) the blur takes left 40 from column 3, right 0, above itself 0, below 8 and eight
    // times 0 as centre: 48 / 16 is 3.
    const Case cases[] = {
        // Rising: (left + right + 2 below) / 4 - cooling; column 0's left is column 3.
        {fe_rise_fire, 0, 0, 0, (40 + 0 + 2 * 8) / 4},
        {fe_rise_fire, 20, 0, 0, 0},   // cooled past zero stays 0
        {fe_rise_fire, 0, 2, 1, 50},   // (0 + 0 + 200) / 4
        {fe_rise_fire, 60, 2, 1, 0},
        // Blurring: (left + right + above + below + 8 centre) / 16; row 0's above is itself.
        {fe_blur_fire, 0, 3, 0, (0 + 0 + 40 + 0 + 320) / 16},
        {fe_blur_fire, 0, 0, 0, (40 + 0 + 0 + 8) / 16},
        {fe_blur_fire, 30, 3, 0, 0},
    };
    for (const Case &c : cases) {
        // The destination is zeroed in each case, so the checked cell holds only what this step
        // wrote.
        int32_t dst[16] = {};
        c.step(src, dst, 4, c.cooling);
        EXPECT_EQ(dst[c.y * 4 + c.x], c.want) << c.x << " " << c.y << " cooling " << c.cooling;
    }
}

} // namespace
