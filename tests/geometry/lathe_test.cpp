// Lathes and distorted cylinders: revolving, the scale bands, the special lengths, texturing, bends,
// fins, the ring operations, the parameter blocks and every refusal of a block that would not fit.
#include "kit_test_support.h"
#include "model_test_support.h"
#include "base/maths.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A profile as the shipped files hold it: ring points from z = 0 toward negative z, clockwise in
// (y, z), tips on the axis as triangles, the texture rectangle (0, 0)-(255, 100).
SDT_poly_def make_profile(const std::vector<std::pair<float, float>> &points)
{
    SDT_poly_def p{};
    uint32_t ring = static_cast<uint32_t>(points.size());
    for (uint32_t j = 0; j < ring; ++j) {
        p.vertices[j] = {0.0f, points[j].first, points[j].second};
        p.vertices[j + ring] = p.vertices[j];
    }
    for (uint32_t j = 0; j + 1 < ring; ++j) {
        SDT_poly_face &f = p.faces[p.face_count++];
        uint16_t va = static_cast<uint16_t>(j * 10), vb = static_cast<uint16_t>(j * 10 + 10);
        if (j == 0 && points[0].first == 0.0f) {
            f.vertex_count = 3;
            f.vertex[0] = 0, f.vertex[1] = 1, f.vertex[2] = 1 + ring;
            uint16_t uv[3][2] = {{127, va}, {0, vb}, {255, vb}};
            std::memcpy(f.uv, uv, sizeof uv);
        } else if (j + 2 == ring && points[ring - 1].first == 0.0f) {
            f.vertex_count = 3;
            f.vertex[0] = j, f.vertex[1] = j + 1, f.vertex[2] = j + ring;
            uint16_t uv[3][2] = {{0, va}, {0, vb}, {255, va}};
            std::memcpy(f.uv, uv, sizeof uv);
        } else {
            f.vertex_count = 4;
            f.vertex[0] = j, f.vertex[1] = j + 1, f.vertex[2] = j + 1 + ring, f.vertex[3] = j + ring;
            uint16_t uv[4][2] = {{0, va}, {0, vb}, {255, vb}, {255, va}};
            std::memcpy(f.uv, uv, sizeof uv);
        }
    }
    p.vertex_count = 2 * ring;
    p.texture = 31;
    return p;
}

// Ring of eight: a body with distinct start, middle and end bands.
const std::vector<std::pair<float, float>> BODY = {
    {0, 0}, {1, 0}, {2, -1}, {3, -2}, {4, -3}, {3, -4}, {2, -5}, {0, -5}};

// Ten points, so that point p9 = 8 of the type-0 row exists.
const std::vector<std::pair<float, float>> LONG = {{0, 0},     {1, -1}, {2, -2}, {2, -3},
                                                   {2, -4},    {2, -5}, {2, -6}, {2, -7},
                                                   {1.5f, -8}, {0, -8}};

class LatheTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        *cylinder_row(10)->profile = make_profile(BODY);
        *cylinder_row(0)->profile = make_profile(LONG);
        *cylinder_row(160)->profile = make_profile(BODY);
        sd_init_cylinder_def(&cyl);
        cyl.type = 10;
        cyl.segments = 8;
        cyl.end_mode = 0;
        cyl.start_switch = cyl.end_switch = 1;
        cyl.mid_x = cyl.mid_y_low = cyl.mid_y_up = 4.0f; // the profile's own size
        cyl.length = 5.0f;
    }
    SDT_poly_def &piece = sd_scratch_poly;
    SDT_cylinder_def cyl{};
};

TEST_F(LatheTest, LatheRevolvesAndWrapsTheLastSegmentToRingZero)
{
    SDT_poly_def profile = make_profile(BODY);
    float radius = 0;
    sd_create_lathe(&profile, &piece, 8, 8.0f, 10.0f, &radius); // twice the profile's size
    ASSERT_EQ(piece.vertex_count, 64u);
    ASSERT_EQ(piece.face_count, 56u);
    EXPECT_FLOAT_EQ(piece.vertices[4].y, 8.0f);
    EXPECT_FLOAT_EQ(piece.vertices[7].z, -10.0f);
    EXPECT_NEAR(piece.vertices[8 * 2 + 4].x, 8.0f, 1e-5f); // segment 2 is a quarter turn on
    EXPECT_FLOAT_EQ(radius, piece.radius);
    // Face 0 is the start tip (a, b + R, b); the last segment's faces join back to ring 0.
    const SDT_poly_face &tip = piece.faces[0];
    EXPECT_EQ(tip.vertex[0], 0u);
    EXPECT_EQ(tip.vertex[1], 9u);
    EXPECT_EQ(tip.vertex[2], 1u);
    const SDT_poly_face &last = piece.faces[7 * 7 + 1];
    EXPECT_EQ(last.vertex[0], 9u);
    EXPECT_EQ(last.vertex[1], 10u);
    EXPECT_EQ(last.vertex[2], 2u);
    EXPECT_EQ(last.vertex[3], 1u);
    // Odd segments mirror a quad's pairs.
    EXPECT_EQ(piece.faces[7 + 1].uv[0][0], 255);
    EXPECT_EQ(piece.faces[1].uv[0][0], 0);
    EXPECT_EQ(inward_faces(profile, piece), 0);

    // The outward check itself: the profile run the other way is caught.
    SDT_poly_def reversed = profile;
    for (uint32_t f = 0; f < reversed.face_count; ++f) {
        std::swap(reversed.faces[f].vertex[0], reversed.faces[f].vertex[1]);
        std::swap(reversed.faces[f].vertex[2], reversed.faces[f].vertex[3]);
    }
    sd_create_lathe(&reversed, &piece, 8, 8.0f, 10.0f, &radius);
    EXPECT_GT(inward_faces(reversed, piece), 0);
}

TEST_F(LatheTest, UnknownTypeLogsAndBuildsTheFallbackProfile)
{
    sd_init_cylinder_def(&cyl); // type all bits set
    cyl.segments = 8;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_NE(errors().find("sd_create_distorted_cylinder"), std::string::npos);
    EXPECT_NE(errors().find("Unrecognised Cylinder Type ffffffff"), std::string::npos);
    EXPECT_EQ(piece.vertex_count, 64u);
    EXPECT_EQ(piece.face_count, 56u);
}

TEST_F(LatheTest, EndModeZeroScalesThreeBandsAndEachHalf)
{
    cyl.start_switch = cyl.end_switch = 0;
    cyl.start_y_up = 2.0f;  // point 1: |y| 1
    cyl.mid_y_up = 8.0f;    // Ymax 4
    cyl.end_y_up = 6.0f;    // point R - 2: |y| 2
    cyl.start_y_low = 5.0f;
    cyl.start_x = 7.0f;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_FLOAT_EQ(piece.vertices[1].y, 2.0f);
    EXPECT_FLOAT_EQ(piece.vertices[2].y, 4.0f);  // start band: factor 2
    EXPECT_FLOAT_EQ(piece.vertices[3].y, 6.0f);  // middle band: factor 2
    EXPECT_FLOAT_EQ(piece.vertices[4].y, 8.0f);
    EXPECT_FLOAT_EQ(piece.vertices[5].y, 9.0f);  // end band: factor 3
    EXPECT_FLOAT_EQ(piece.vertices[6].y, 6.0f);
    EXPECT_NEAR(piece.vertices[4 * 8 + 1].y, -5.0f, 1e-5f); // segment 4 lies below: lower half
    EXPECT_NEAR(piece.vertices[2 * 8 + 1].x, 7.0f, 1e-5f);  // segment 2 lies along x
    EXPECT_FLOAT_EQ(cyl.radius, piece.radius);
}

TEST_F(LatheTest, OtherEndModesLeaveXAndYUnscaled)
{
    cyl.end_mode = -1;
    cyl.mid_y_up = 100.0f;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_FLOAT_EQ(piece.vertices[4].y, 4.0f);
}

TEST_F(LatheTest, EndModeOneSpecialLengthsAtPointP9)
{
    cyl.type = 0; // p1-p6 = 0, 1, 0, 0, 1, 2; p9 = 8
    cyl.segments = 10;
    cyl.end_mode = 1;
    cyl.mid_x = cyl.mid_y_low = cyl.mid_y_up = 2.0f;
    cyl.length = 8.0f;          // L = 1
    cyl.length_ends = 16.0f;    // L88 = 2
    cyl.length_mid = 24.0f;     // L92 = 3
    sd_create_distorted_cylinder(&piece, &cyl);
    const float expected[10] = {2, 2, 2, 1, 3, 3, 3, 1, 2, 2};
    for (uint32_t s = 0; s < 10; ++s) {
        EXPECT_FLOAT_EQ(piece.vertices[10 * s + 8].z, -8.0f * expected[s]) << "segment " << s;
        EXPECT_FLOAT_EQ(piece.vertices[10 * s + 7].z, -7.0f) << "segment " << s;
    }
    // With two segments both tests hold for every segment: the second wins.
    cyl.segments = 2;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_FLOAT_EQ(piece.vertices[8].z, -16.0f);
    EXPECT_FLOAT_EQ(piece.vertices[18].z, -16.0f);
}

TEST_F(LatheTest, ReferencePointsAndTheOneThatLiesPastThePiece)
{
    cyl.type = 160; // p7 = p8 = 0
    cyl.segments = 10;
    cyl.length = 10.0f;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_FLOAT_EQ(cyl.start_z, 0.0f);
    EXPECT_FLOAT_EQ(cyl.end_z, piece.vertices[5 * 8 + 8].z); // segment 6, point 0
    cyl.type = 10; // p7 = 3, p8 = 4
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_FLOAT_EQ(cyl.start_z, piece.vertices[3].z);
    EXPECT_FLOAT_EQ(cyl.end_z, piece.vertices[5 * 8 + 4].z);
    cyl.type = 160;
    cyl.segments = 2; // H * R + R = T: not read
    cyl.text_mode = 0;
    cyl.end_z = 99.0f;
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_EQ(piece.vertex_count, 16u);
    EXPECT_FLOAT_EQ(cyl.end_z, 0.0f);
}

TEST_F(LatheTest, WrapTexturingRunsAcrossAndBackInSixteenBits)
{
    cyl.segments = 10;
    cyl.text_mode = 1;
    sd_create_distorted_cylinder(&piece, &cyl);
    const uint32_t faces = 7;
    const SDT_poly_face &s0 = piece.faces[1];
    const SDT_poly_face &s5 = piece.faces[5 * faces + 1];
    EXPECT_EQ(s0.uv[3][0], 0);
    EXPECT_EQ(s0.uv[2][0], 0);
    EXPECT_EQ(s0.uv[1][0], 51);
    EXPECT_EQ(s0.uv[0][0], 51);
    EXPECT_EQ(s5.uv[3][0], 255);
    EXPECT_EQ(s5.uv[2][0], 255);
    EXPECT_EQ(s5.uv[1][0], 204);
    EXPECT_EQ(s5.uv[0][0], 204);
    EXPECT_EQ(s0.uv[1][1], 20); // v stays the template's
    // Face 0, the start tip: pair 2 near, pair 1 far, pair 0 the middle.
    const SDT_poly_face &tip = piece.faces[5 * faces];
    EXPECT_EQ(tip.uv[2][0], 255);
    EXPECT_EQ(tip.uv[1][0], 204);
    EXPECT_EQ(tip.uv[0][0], 127);
    // The end tip has pairs 0 and 1 exchanged.
    const SDT_poly_face &end = piece.faces[faces - 1];
    EXPECT_EQ(end.uv[2][0], 0);
    EXPECT_EQ(end.uv[0][0], 51);
    EXPECT_EQ(end.uv[1][0], 127);
}

TEST_F(LatheTest, MirrorTexturingTurnsOddSegments)
{
    cyl.text_mode = 0;
    cyl.texture = 7;
    sd_create_distorted_cylinder(&piece, &cyl);
    const SDT_poly_def &t = *cylinder_row(10)->profile;
    const uint32_t faces = 7;
    EXPECT_EQ(piece.faces[1].uv[0][0], t.faces[1].uv[0][0]); // even: kept
    EXPECT_EQ(piece.faces[faces + 1].uv[0][0], t.faces[1].uv[3][0]);
    EXPECT_EQ(piece.faces[faces + 1].uv[1][1], t.faces[1].uv[2][1]);
    EXPECT_EQ(piece.faces[faces].uv[1][0], t.faces[0].uv[2][0]); // face 0: 1 and 2 exchanged
    EXPECT_EQ(piece.faces[faces].uv[2][0], t.faces[0].uv[1][0]);
    EXPECT_EQ(piece.faces[2 * faces - 1].uv[0][0], t.faces[6].uv[2][0]); // others: 0 and 2
    EXPECT_EQ(piece.faces[2 * faces - 1].uv[2][0], t.faces[6].uv[0][0]);
    EXPECT_EQ(piece.faces[3].texture, 7u);
    EXPECT_EQ(piece.faces[3].texture2, 7u);
    EXPECT_EQ(piece.texture, 7u);
}

TEST_F(LatheTest, BendWithCapsKeepsTheEndRingsTogether)
{
    std::vector<SDT_vertex> grid(6, SDT_vertex{0.0f, 10.0f, 5.0f});
    sd_bend_vertex_grid(grid.data(), 1, 6, 1, 900, 0, 0.0f, 0, 0, 0.0f);
    EXPECT_FLOAT_EQ(grid[0].z, 0.0f);
    EXPECT_FLOAT_EQ(grid[0].y, 10.0f);
    EXPECT_FLOAT_EQ(grid[1].y, grid[0].y);
    EXPECT_FLOAT_EQ(grid[1].z, grid[0].z);
    EXPECT_NE(grid[2].z, 0.0f);
    EXPECT_FLOAT_EQ(grid[4].y, grid[5].y); // the last two take the full angle
    EXPECT_FLOAT_EQ(grid[4].z, grid[5].z);
    EXPECT_NEAR(std::fabs(grid[5].z), 10.0f, 1e-4f);

    std::vector<SDT_vertex> flat(6, SDT_vertex{0.0f, 10.0f, 5.0f});
    sd_bend_vertex_grid(flat.data(), 1, 6, 1, 0, 0, 3.0f, -5, 0, 3.0f); // no bend: z stays
    EXPECT_FLOAT_EQ(flat[3].z, 5.0f);
    EXPECT_FLOAT_EQ(flat[3].y, 10.0f);
    sd_bend_vertex_grid(flat.data(), 1, 3, 1, 900, 0, 0.0f, 0, 0, 0.0f); // too few columns
    EXPECT_FLOAT_EQ(flat[2].z, 5.0f);
    EXPECT_EQ(error_entries(), 1);
}

// A block that would not fit a piece, or would divide by zero, gives an error entry and an empty
// piece instead of writing past the piece.
TEST_F(LatheTest, BlocksThatWouldNotFitAreRefused)
{
    *cylinder_row(11)->profile = make_profile({{0, 0}, {1, -1}, {0, -2}});
    *cylinder_row(15)->profile = make_profile(LONG);
    // The bands scale by the radius at ring points 1 and R - 2 and by the largest y and z.
    *cylinder_row(1)->profile = make_profile({{0, 0}, {0, -1}, {2, -2}, {2, -3}, {1, -4}, {0, -5}});
    *cylinder_row(2)->profile = make_profile({{0, 0}, {1, -1}, {2, -2}, {2, -3}, {0, -4}, {0, -5}});
    *cylinder_row(5)->profile = make_profile({{0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 0}});
    struct Case {
        const char *what;
        uint32_t type, segments, text_mode;
    } cases[] = {
        {"zero segments", 10, 0, 0},
        {"wrap with one segment", 10, 1, 1},
        {"profile of three ring points", 11, 8, 0},
        {"more than 300 vertices", 15, 31, 0},
        {"no radius at ring point 1", 1, 8, 0},
        {"no radius at the ring point before the last", 2, 8, 0},
        {"profile with no length", 5, 8, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        piece.vertex_count = piece.face_count = 7;
        cyl.type = c.type;
        cyl.segments = c.segments;
        cyl.text_mode = c.text_mode;
        cyl.radius = 1.0f;
        int before = error_entries();
        sd_create_distorted_cylinder(&piece, &cyl);
        EXPECT_EQ(error_entries(), before + 1);
        EXPECT_EQ(piece.vertex_count, 0u);
        EXPECT_EQ(piece.face_count, 0u);
        EXPECT_EQ(cyl.radius, 0.0f);
    }
    // The plain lathe has no bands: three ring points revolve, and only an empty profile is refused.
    SDT_poly_def small = make_profile({{0, 0}, {1, -1}, {0, -2}});
    float radius = 0.0f;
    sd_create_lathe(&small, &piece, 6, 1.0f, 1.0f, &radius);
    EXPECT_EQ(piece.vertex_count, 18u);
    EXPECT_EQ(piece.face_count, 6 * small.face_count);
    EXPECT_GT(radius, 0.0f);
    SDT_poly_def none = small;
    none.vertex_count = 1;
    int before = error_entries();
    sd_create_lathe(&none, &piece, 6, 1.0f, 1.0f, &radius);
    EXPECT_EQ(error_entries(), before + 1);
    EXPECT_EQ(piece.vertex_count, 0u);
    EXPECT_EQ(radius, 0.0f);
    SDT_poly_def body = make_profile(BODY);
    sd_create_lathe(&body, &piece, 0, 1.0f, 1.0f, &radius);
    EXPECT_EQ(piece.vertex_count, 0u);
    // A profile lying on the axis, or flat across it, has no extent to scale to.
    SDT_poly_def on_axis = make_profile({{0, 0}, {0, -1}, {0, -2}, {0, -3}});
    SDT_poly_def flat = make_profile({{0, 0}, {1, 0}, {2, 0}, {1, 0}});
    for (const SDT_poly_def *p : {&on_axis, &flat}) {
        radius = 1.0f;
        piece.vertex_count = 7;
        sd_create_lathe(p, &piece, 6, 1.0f, 1.0f, &radius);
        EXPECT_EQ(piece.vertex_count, 0u);
        EXPECT_EQ(radius, 0.0f);
    }
}

class FinTest : public LatheTest {
protected:
    void SetUp() override
    {
        LatheTest::SetUp();
        // Wing type 6: a root section 0-3 and a tip section 4-7 (the span vertex 5).
        SDT_poly_def &w = sd_wing_templates[6];
        w = SDT_poly_def{};
        const float x[2] = {0.0f, 2.0f};
        for (int s = 0; s < 2; ++s) {
            w.vertices[4 * s + 0] = {x[s], 0.1f, 1.0f};
            w.vertices[4 * s + 1] = {x[s], 0.1f, -1.0f};
            w.vertices[4 * s + 2] = {x[s], -0.1f, -1.0f};
            w.vertices[4 * s + 3] = {x[s], -0.1f, 1.0f};
        }
        const uint32_t quads[6][4] = {{0, 4, 5, 1}, {3, 2, 6, 7}, {3, 7, 4, 0},
                                      {1, 5, 6, 2}, {0, 1, 2, 3}, {4, 7, 6, 5}};
        for (const auto &q : quads) {
            SDT_poly_face &f = w.faces[w.face_count++];
            f.vertex_count = 4;
            for (int k = 0; k < 4; ++k) {
                f.vertex[k] = q[k];
                f.uv[k][0] = static_cast<uint16_t>(150 + k);
                f.uv[k][1] = 160;
            }
        }
        w.vertex_count = 8;
        cyl.fins[0].wing_type = 6;
        cyl.fins[0].span = 4.0f;
        cyl.fins[0].chord = 2.0f;
        cyl.fins[0].x = 3.0f;
    }
};

TEST_F(FinTest, OneFinOrAPairMirroredInX)
{
    cyl.fins[0].mode = 1;
    sd_create_distorted_cylinder(&piece, &cyl);
    ASSERT_EQ(piece.vertex_count, 64u + 8u);
    EXPECT_EQ(piece.face_count, 56u + 6u);
    EXPECT_FLOAT_EQ(piece.vertices[64 + 5].x, 3.0f + 4.0f);
    EXPECT_EQ(piece.faces[56].texture, cyl.texture);

    cyl.fins[0].mode = 2;
    sd_create_distorted_cylinder(&piece, &cyl);
    ASSERT_EQ(piece.vertex_count, 64u + 16u);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(piece.vertices[72 + i].x, -piece.vertices[64 + i].x);
        EXPECT_FLOAT_EQ(piece.vertices[72 + i].y, piece.vertices[64 + i].y);
    }
    EXPECT_FLOAT_EQ(cyl.radius, piece.radius); // fins included
}

TEST_F(FinTest, FinBlocksWithUnknownTablesOrRowsAreRefused)
{
    cyl.fins[0].mode = 1;
    cyl.fins[0].rect_row = 12; // row 11 of the fin table: (149, 151)-(183, 207) onto itself
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_EQ(piece.vertex_count, 72u);
    EXPECT_EQ(piece.faces[56].uv[0][0], 150);

    for (auto [table, row] : {std::pair<uint32_t, uint32_t>{2, 1}, {0, 18}}) {
        cyl.fins[0].rect_table = table;
        cyl.fins[0].rect_row = row;
        int before = error_entries();
        sd_create_distorted_cylinder(&piece, &cyl);
        EXPECT_EQ(error_entries(), before + 1);
        EXPECT_EQ(piece.vertex_count, 64u); // the cylinder without the fin
    }
    // Row 0 keeps the wing's texture coordinates and reads no table, whatever its number.
    cyl.fins[0].rect_table = 2;
    cyl.fins[0].rect_row = 0;
    int before = error_entries();
    sd_create_distorted_cylinder(&piece, &cyl);
    EXPECT_EQ(error_entries(), before);
    EXPECT_EQ(piece.vertex_count, 72u);
}

TEST(CylinderBlockTest, ResetAndByteImageAtTheFixedOffsets)
{
    SDT_cylinder_def cyl;
    std::memset(&cyl, 0x5A, sizeof cyl);
    sd_init_cylinder_def(&cyl);
    EXPECT_EQ(cyl.type, 0xFFFFFFFFu);
    EXPECT_EQ(cyl.end_mode, -1);
    EXPECT_EQ(cyl.text_mode, 1u);
    EXPECT_EQ(cyl.segments, 0u);
    EXPECT_EQ(cyl.fins[1].mode, 0u);
    EXPECT_EQ(cyl.reserved2, 0x5A5A5A5Au); // offset 160 is left as it was

    cyl.texture = 31;
    cyl.length = 1.0f;
    cyl.rotate[0] = 1800;
    cyl.fins[1].angle = 0x01020304;
    uint8_t image[sizeof(SDT_cylinder_def)];
    sd_write_cylinder_def(&cyl, image);
    const uint8_t texture[4] = {31, 0, 0, 0}, end_mode[4] = {0xFF, 0xFF, 0xFF, 0xFF},
                  length[4] = {0, 0, 0x80, 0x3F}, rotate[4] = {0x08, 0x07, 0, 0},
                  angle[4] = {4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(image + 8, texture, 4), 0);
    EXPECT_EQ(std::memcmp(image + 16, end_mode, 4), 0);
    EXPECT_EQ(std::memcmp(image + 84, length, 4), 0);
    EXPECT_EQ(std::memcmp(image + 140, rotate, 4), 0);
    EXPECT_EQ(std::memcmp(image + 224 + 32, angle, 4), 0);
    SDT_cylinder_def back{};
    sd_read_cylinder_def(image, &back);
    EXPECT_EQ(std::memcmp(&back, &cyl, sizeof cyl), 0);

    SDT_wing_def wing;
    std::memset(&wing, 0x11, sizeof wing);
    sd_init_wing_def(&wing);
    uint8_t wimage[sizeof(SDT_wing_def)];
    sd_write_wing_def(&wing, wimage);
    EXPECT_EQ(wimage[52], 1);
    EXPECT_EQ(wimage[60], 1);
    EXPECT_EQ(wimage[64], 1);
    EXPECT_EQ(wimage[16], 0);
    EXPECT_EQ(wimage[68], 0x11); // the fin blocks are the caller's
    EXPECT_EQ(wimage[179], 0x11);
    EXPECT_EQ(wimage[180], 0);
}

TEST_F(LatheTest, FlattenRingsKeepsARingOnTheAxis)
{
    SDT_poly_def &p = piece;
    p.vertex_count = 8;
    for (int i = 0; i < 4; ++i)
        p.vertices[i] = {0.0f, 0.0f, float(i)};
    p.vertices[4] = {2, 0, 1};
    p.vertices[5] = {0, 4, 1};
    p.vertices[6] = {-1, 0, 1};
    p.vertices[7] = {0, -4, 1};
    const MTT_vector dirs[2] = {{1, 1, 0}, {3, 0.5f, 0}};
    sd_flatten_rings(&p, dirs, 2);
    EXPECT_FLOAT_EQ(p.vertices[2].x, 0.0f);
    EXPECT_FLOAT_EQ(p.vertices[2].z, 2.0f);
    EXPECT_FLOAT_EQ(p.vertices[5].x, 3.0f);
    EXPECT_FLOAT_EQ(p.vertices[5].y, 0.5f);
    EXPECT_FLOAT_EQ(p.vertices[4].x, 1.5f);
    EXPECT_FLOAT_EQ(p.vertices[6].z, 1.0f);
}

TEST_F(LatheTest, CopyFaceColumnsTakesTheChosenColumnsOfEachRow)
{
    for (uint32_t f = 0; f < 12; ++f)
        sd_scratch_poly.faces[f].vertex[0] = f;
    uint32_t count = 0;
    sd_copy_face_columns(&count, 0, 0, 3, 4, 1, 2);
    ASSERT_EQ(count, 6u);
    const uint32_t expected[6] = {1, 2, 5, 6, 9, 10};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(sd_comp_poly.faces[i].vertex[0], expected[i]);
}

} // namespace
