// The letter models: counts and widths of every letter, centring, the word layout and the light.
#include "geometry/geometry.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The angle tables and the Poly Table are built once for the whole suite, and the letters are then
// created into them.
class AlphabetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        mt_create_angle_tables();
        // Allocation is skipped when a table already exists. Each class's area is the record size
        // of class c + 1 times that class's record count.
        if (!sp_poly_table) {
            sp_poly_table = static_cast<SPT_poly_entry *>(
                in_malloc(SP_POLY_TABLE_SIZE * sizeof(SPT_poly_entry), "Poly Table"));
            for (int c = 0; c < SP_CLASSES; ++c)
                sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
                    sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records,
                    sp_poly_classes[c].label));
        }
        sdal_init_alphabet();
    }
    static SPT_d3d_poly_def *model(char c)
    {
        // Indexed by c - 'a', so only lowercase letters are valid. An id outside the table gives
        // nullptr, which the ASSERT_NE below reports for that letter.
        uint32_t id = sdal_letter_pd_ids[c - 'a'];
        return id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ? sp_poly_table[id].model : nullptr;
    }
};

TEST_F(AlphabetTest, EveryLetterHasItsVertexAndIndexCountsAndWidth)
{
    struct {
        char letter;
        uint32_t verts, indices;
        float width;
    } const table[] = {
        {'a', 99, 345, 19.380f},  {'b', 162, 597, 20.043f}, {'c', 94, 354, 14.933f},
        {'d', 100, 366, 20.043f}, {'e', 162, 570, 19.074f}, {'f', 124, 435, 19.074f},
        {'g', 132, 489, 18.356f}, {'h', 129, 450, 23.664f}, {'m', 157, 555, 26.520f},
        {'n', 119, 420, 23.664f}, {'o', 111, 432, 17.136f}, {'p', 105, 381, 18.717f},
        {'r', 143, 516, 22.389f}, {'s', 163, 618, 16.849f}, {'t', 81, 285, 17.340f},
        {'v', 81, 285, 20.400f},  {'z', 119, 420, 17.952f},
    };
    for (const auto &row : table) {
        SPT_d3d_poly_def *m = model(row.letter);
        ASSERT_NE(m, nullptr) << row.letter;
        EXPECT_EQ(m->vertex_count, row.verts) << row.letter;
        EXPECT_EQ(m->index_count, row.indices) << row.letter;
        // The radius field holds the letter's width, the spacing that the word layout advances by.
        EXPECT_NEAR(m->radius, row.width, 0.0015f) << row.letter;
        EXPECT_STREQ(m->name, "ALPHABET");
        // Centred: the extent is symmetric about x = 0 (the p reaches only to its left half:
        // its width counts from the seed 0.1 on the right).
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        float lo = 1e9f, hi = -1e9f;
        for (uint32_t i = 0; i < m->vertex_count; ++i) {
            lo = std::fmin(lo, v[i].x);
            hi = std::fmax(hi, v[i].x);
        }
        // The largest |x| is width / 1.02 / 2. For 'o' that is 17.136 / 1.02 = 16.8, halved to
        // 8.4, the edge extent the next test measures.
        EXPECT_NEAR(std::fmax(-lo, hi), m->radius / 1.02f / 2.0f, 1e-4f) << row.letter;
        if (row.letter != 'p') {
            EXPECT_NEAR(lo, -hi, 1e-4f) << row.letter;
        }
    }
    // Letters with no model hold SDAL_NO_LETTER instead of an id.
    for (char c : {'i', 'j', 'k', 'l', 'q', 'u', 'w', 'x', 'y'})
        EXPECT_EQ(sdal_letter_pd_ids[c - 'a'], SDAL_NO_LETTER) << c;
}

TEST_F(AlphabetTest, TheOIsAnEllipseOfSevenByTen)
{
    const D3DVERTEX *v = sp_poly_def_vertices(model('o'));
    float max_ridge_x = 0, max_ridge_y = 0, max_edge_x = 0;
    // 111 is the vertex count of 'o' in the table above.
    for (uint32_t i = 0; i < 111; ++i) {
        // Vertices at z = -1 form the ridge, an ellipse with half-axes 7 and 10. The remaining
        // vertices form the edge, which reaches 8.4 in x.
        if (v[i].z < 0) {
            EXPECT_FLOAT_EQ(v[i].z, -1.0f);
            max_ridge_x = std::fmax(max_ridge_x, std::fabs(v[i].x));
            max_ridge_y = std::fmax(max_ridge_y, std::fabs(v[i].y));
        } else {
            max_edge_x = std::fmax(max_edge_x, std::fabs(v[i].x));
        }
    }
    EXPECT_NEAR(max_ridge_x, 7.0f, 1e-4f);
    EXPECT_NEAR(max_ridge_y, 10.0f, 1e-4f);
    EXPECT_NEAR(max_edge_x, 8.4f, 1e-4f);
}

TEST_F(AlphabetTest, PrimitivesCountStationsAndRefuseToOverrunTheScratch)
{
    std::vector<D3DVERTEX> verts(SDAL_MAX_VERTS);
    std::vector<uint16_t> idx(SDAL_MAX_INDICES);
    uint32_t vc = 0, ic = 0;
    const float a[3] = {0, 0, 0}, b[3] = {0, 10, 0};
    sdal_add_bar_stroke(a, b, 4, 1.0f, &vc, &ic, verts.data(), idx.data());
    EXPECT_EQ(vc, 15u);
    EXPECT_EQ(ic, 48u);
    vc = ic = 0;
    sdal_add_arc_stroke(0, 2350, 10, 7, 1, 0.5f, 2, 0, 0, &vc, &ic, verts.data(), idx.data());
    // 72 vertices is three for each of the 24 stations.
    EXPECT_EQ(vc, 72u); // 24 stations, the last at start + 2300
    sdal_add_fixed_serif(1, a, &vc, &ic, verts.data(), idx.data());
    // The fixed serif adds 5 vertices to the 72.
    EXPECT_EQ(vc, 77u);
    // A stroke that would pass the end of the scratch area adds nothing and leaves the counts
    // untouched.
    vc = 990;
    ic = 0;
    sdal_add_bar_stroke(a, b, 10, 1.0f, &vc, &ic, verts.data(), idx.data());
    EXPECT_EQ(vc, 990u);
    vc = 0;
    ic = 995;
    // The same refusal applies to the index count for a serif.
    sdal_add_serif(a, a, b, b, 1.5f, &vc, &ic, verts.data(), idx.data());
    EXPECT_EQ(ic, 995u);
}

TEST_F(AlphabetTest, WordLayoutCentresGameAndSkipsLettersWithoutModels)
{
    float pos[SDAL_MAX_WORD_CHARS][3];
    // With 1 as the third argument the word is centred on x = 0. The pen returns the total
    // advance, and every position takes the given y of -12.
    float pen = sdal_det_word_layout("game", pos, 1, 0.0f, -12.0f);
    EXPECT_NEAR(pen, 83.330f, 0.004f);
    const float want[4] = {-32.487f, -13.619f, 9.331f, 32.128f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pos[i][0], want[i], 0.003f) << i;
        EXPECT_FLOAT_EQ(pos[i][1], -12.0f);
    }
    // With 0 as the third argument, layout starts at x = 0. The o spans 0 to 17.136 and the space
    // is 7 wide, so its centre is at 17.136 + 3.5. The total is 2 × 17.136 + 7 = 41.272.
    EXPECT_NEAR(sdal_det_word_layout("o o", pos, 0, 0.0f, 0.0f), 41.272f, 0.002f);
    EXPECT_NEAR(pos[1][0], 17.136f + 3.5f, 0.002f);
    // "gime": the i takes no room, the others stand as in "gme".
    float gme[SDAL_MAX_WORD_CHARS][3];
    sdal_det_word_layout("gme", gme, 1, 0.0f, 0.0f);
    sdal_det_word_layout("gime", pos, 1, 0.0f, 0.0f);
    // The i has no model and adds no width, so the later letters line up with those of "gme".
    EXPECT_FLOAT_EQ(pos[2][0], gme[1][0]);
    EXPECT_FLOAT_EQ(pos[3][0], gme[2][0]);
    // A long text stops at the positions' capacity.
    std::vector<char> longtext(300, 'o');
    longtext.back() = '\0';
    // There are 299 o's, but the total is 100 widths: layout stops at SDAL_MAX_WORD_CHARS.
    EXPECT_NEAR(sdal_det_word_layout(longtext.data(), pos, 0, 0, 0), 100 * 17.136f, 0.05f);
}

TEST_F(AlphabetTest, TheTitleLightIsBackAtZeroAfterSeventyTwoFrames)
{
    // After 72 frames the light angle has come back to 0.
    sdal_light_angle = 0;
    for (int i = 0; i < 72; ++i)
        sdal_draw_letter();
    EXPECT_EQ(sdal_light_angle, 0);
}

} // namespace
