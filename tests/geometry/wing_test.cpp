// Wings: scaling to span and chord, sweeps, the two turns, mirroring and the fin blocks.
#include "kit_test_support.h"
#include "model_test_support.h"
#include "base/maths.h"

#include <cmath>
#include <vector>

namespace {

// A wing template of boxes: sections of four vertices at span x from root to tip, outward quads.
void make_wing(uint32_t type, const std::vector<std::pair<uint32_t, float>> &sections)
{
    // The template is cleared before it is filled, so a type already built in an earlier test
    // keeps no stray vertices or faces in its table entry.
    SDT_poly_def &w = sd_wing_templates[type];
    w = SDT_poly_def{};
    for (auto [first, x] : sections) {
        w.vertices[first + 0] = {x, 0.1f, 1.0f};
        w.vertices[first + 1] = {x, 0.1f, -1.0f};
        w.vertices[first + 2] = {x, -0.1f, -1.0f};
        w.vertices[first + 3] = {x, -0.1f, 1.0f};
        // The count follows the highest set written, so sections may be listed with any first
        // index; type 0's sets at 0, 4 and 8 give 12.
        w.vertex_count = std::max(w.vertex_count, first + 4);
    }
    // The lambda appends one four-cornered face to the template, taking the next free face slot.
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        SDT_poly_face &f = w.faces[w.face_count++];
        f.vertex_count = 4;
        const uint32_t v[4] = {a, b, c, d};
        for (int k = 0; k < 4; ++k) {
            f.vertex[k] = v[k];
            // Each corner gets its own uv (0,0), (10,1), (20,2), (30,3), so the mirroring test can
            // tell which corner's uv moved where.
            f.uv[k][0] = static_cast<uint16_t>(10 * k);
            f.uv[k][1] = static_cast<uint16_t>(k);
        }
    };
    // Between each pair of neighbouring sections four sides are added: the y = 0.1 top, the y =
    // -0.1 bottom, the z = 1 side and the z = -1 side. Three sections give 2 × 4 + 2 caps = 10
    // faces, the count the first test expects.
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        uint32_t a = sections[k].first, b = sections[k + 1].first;
        quad(a, b, b + 1, a + 1);
        quad(a + 3, a + 2, b + 2, b + 3);
        quad(a + 3, b + 3, b, a);
        quad(a + 1, b + 1, b + 2, a + 2);
    }
    // The root and tip caps list their corners in opposite orders, so both face outward.
    uint32_t root = sections.front().first, tip = sections.back().first;
    quad(root, root + 1, root + 2, root + 3);
    quad(tip, tip + 3, tip + 2, tip + 1);
}

class WingTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Span 4 over |x| 2 gives a span factor of 2. Chord 3 over |z| 1 gives 3, and the tests
        // show y scaled by the same 3: 0.1 becomes 0.3.
        make_wing(0, {{0, 0.0f}, {4, 1.0f}, {8, 2.0f}}); // span vertex 9: |x| 2
        make_wing(6, {{0, 0.0f}, {4, 2.0f}});              // span vertex 5
        sd_init_wing_def(&wing);
        wing.span = 4.0f;  // factor 2
        wing.chord = 3.0f; // |z of vertex 2| is 1: factor 3
        wing.texture = 9;
    }
    SDT_wing_def wing{};
    // The piece is the shared scratch polygon, so each call to sd_create_wing overwrites what the
    // last one built.
    SDT_poly_def &piece = sd_scratch_poly;
};

TEST_F(WingTest, ScalesSweepsAndTextures)
{
    // With both turns off, the coordinates checked below come from scaling and sweeps alone.
    wing.turn_first = wing.turn_after = 0;
    wing.sweep1 = 0.5f;
    wing.sweep2 = -2.0f;
    sd_create_wing(&piece, &wing);
    ASSERT_EQ(piece.vertex_count, 12u);
    EXPECT_EQ(piece.face_count, 10u);
    EXPECT_FLOAT_EQ(piece.vertices[9].x, 4.0f);
    EXPECT_FLOAT_EQ(piece.vertices[1].z, -3.0f);
    EXPECT_FLOAT_EQ(piece.vertices[0].y, 0.3f);
    // Vertex 5 belongs to the first set (4 to 7): 0.1 × 3 + sweep1. Vertex 10 belongs to the third
    // set (8 to 11): -0.1 × 3 + sweep2.
    EXPECT_FLOAT_EQ(piece.vertices[5].y, 0.3f + 0.5f); // first set
    EXPECT_FLOAT_EQ(piece.vertices[10].y, -0.3f - 2.0f); // third set
    EXPECT_EQ(piece.faces[3].texture, 9u);
    EXPECT_EQ(piece.faces[3].texture2, 9u);
    EXPECT_EQ(piece.texture, 9u);
    // The wing's radius is written back from the built piece.
    EXPECT_FLOAT_EQ(wing.radius, piece.radius);
    // A positive volume shows the faces still wind outward after scaling and sweeps.
    EXPECT_GT(piece_volume(piece), 0.0);
}

TEST_F(WingTest, TypesWithoutAFirstSetMoveOnlyTheThirdSet)
{
    // Type 6 has only a root set and a tip set, so sweep1 has nothing to move: the tip's vertex 4
    // gets 0.3 + 1 from sweep2, and no fin vertices are added.
    wing.wing_type = 6;
    wing.turn_first = wing.turn_after = 0;
    wing.sweep1 = 5.0f;
    wing.sweep2 = 1.0f;
    wing.fins[0].mode = 1; // never used: no first set
    wing.fins[0].wing_type = 6;
    sd_create_wing(&piece, &wing);
    EXPECT_EQ(piece.vertex_count, 8u);
    EXPECT_FLOAT_EQ(piece.vertices[0].y, 0.3f);
    EXPECT_FLOAT_EQ(piece.vertices[4].y, 1.3f);
}

TEST_F(WingTest, ResetTurnsTwiceFinsTurnOnceAfterScaling)
{
    wing.wing_type = 6;
    wing.angle = 900;
    sd_create_wing(&piece, &wing); // both switches 1: turned, scaled, turned again
    EXPECT_NEAR(piece.vertices[5].x, -6.0f, 1e-4f); // (2, 0.1) -> (0.1, -2) -> (0.2, -6)
    EXPECT_NEAR(piece.vertices[5].y, -0.2f, 1e-4f);
    // With only the late turn, (2, 0.1) is scaled to (4, 0.3) and then turned, so the magnitudes
    // swap. The test checks magnitudes only.
    wing.turn_first = 0;
    sd_create_wing(&piece, &wing); // scaled unturned, turned once
    EXPECT_NEAR(std::fabs(piece.vertices[5].y), 4.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(piece.vertices[5].x), 0.3f, 1e-4f);
}

TEST_F(WingTest, MirroredWingNegatesXAndKeepsItsFacesOutward)
{
    wing.turn_first = wing.turn_after = 0;
    sd_create_wing(&piece, &wing);
    // A copy is kept because the next build overwrites the shared scratch piece.
    SDT_poly_def plain = piece;
    wing.mirror = 1;
    sd_create_wing(&piece, &wing);
    for (uint32_t i = 0; i < piece.vertex_count; ++i) {
        EXPECT_FLOAT_EQ(piece.vertices[i].x, -plain.vertices[i].x);
        EXPECT_FLOAT_EQ(piece.vertices[i].y, plain.vertices[i].y);
    }
    for (uint32_t f = 0; f < piece.face_count; ++f) {
        // Mirroring swaps corners 1 and 3, and their uvs, in every face. This reverses the winding
        // that negating x would otherwise turn inward, and the volume check below confirms it.
        EXPECT_EQ(piece.faces[f].vertex[1], plain.faces[f].vertex[3]);
        EXPECT_EQ(piece.faces[f].vertex[3], plain.faces[f].vertex[1]);
        EXPECT_EQ(piece.faces[f].uv[1][0], plain.faces[f].uv[3][0]);
        EXPECT_EQ(piece.faces[f].uv[3][1], plain.faces[f].uv[1][1]);
    }
    EXPECT_GT(piece_volume(piece), 0.0);
}

TEST_F(WingTest, UnknownTypeLeavesThePieceAndTheRadius)
{
    // Marker counts and a marker radius let the test see that a refused type writes to neither the
    // piece nor the wing. The error text names both the function and the type number.
    piece.vertex_count = 5;
    piece.face_count = 3;
    wing.wing_type = 8;
    wing.radius = 77.0f;
    sd_create_wing(&piece, &wing);
    EXPECT_EQ(piece.vertex_count, 5u);
    EXPECT_EQ(piece.face_count, 3u);
    EXPECT_FLOAT_EQ(wing.radius, 77.0f);
    EXPECT_NE(errors().find("sd_create_wing"), std::string::npos);
    EXPECT_NE(errors().find("Unrecognised Wing Type 8"), std::string::npos);
}

TEST_F(WingTest, FinBlocksHangOnTheSetsAndPairsMirrorInAngle)
{
    wing.turn_first = wing.turn_after = 0;
    // The reference edits wing.fins[0] in place.
    SDT_fin_def &fin = wing.fins[0];
    fin.wing_type = 6;
    fin.span = 2.0f;
    fin.chord = 1.0f;
    fin.angle = 300;
    fin.y = 1.0f;
    // Mode 1 appends one type-6 fin of 8 vertices after the wing's 12, so its first vertex is
    // index 12.
    fin.mode = 1;
    sd_create_wing(&piece, &wing);
    ASSERT_EQ(piece.vertex_count, 12u + 8u);
    // the fin's root sits on vertex 4 (the first set's first vertex), moved by the fin's offset
    SDT_vertex root{0.0f, 0.1f, 1.0f};
    // The fin's scale is 1 on both axes (span 2 over 2, chord 1 over 1), so its root corner stays
    // (0, 0.1, 1). It is turned by the fin angle and then offset from vertex 4, with fin.y added
    // to y.
    mt_rotate_z_cs(&root, mt_cos(300), mt_sin(300));
    EXPECT_NEAR(piece.vertices[12].x, piece.vertices[4].x + root.x, 1e-5f);
    EXPECT_NEAR(piece.vertices[12].y, piece.vertices[4].y + 1.0f + root.y, 1e-5f);

    // Mode 2 adds a pair of 8-vertex fins. The second fin starts at index 20 and is turned by 3300
    // instead of 300; the two angles sum to 3600.
    fin.mode = 2;
    sd_create_wing(&piece, &wing);
    ASSERT_EQ(piece.vertex_count, 12u + 16u);
    SDT_vertex tip{2.0f, 0.1f, -1.0f}; // the fin's span vertex 5, scaled by 1
    SDT_vertex turned = tip, back = tip;
    mt_rotate_z_cs(&turned, mt_cos(300), mt_sin(300));
    mt_rotate_z_cs(&back, mt_cos(3300), mt_sin(3300));
    EXPECT_NEAR(piece.vertices[12 + 5].x - piece.vertices[4].x, turned.x, 1e-5f);
    EXPECT_NEAR(piece.vertices[20 + 5].x - piece.vertices[4].x, back.x, 1e-5f);
    EXPECT_NEAR(piece.vertices[20 + 5].y - piece.vertices[4].y, back.y + 1.0f, 1e-5f);
    EXPECT_GT(piece.radius, 0.0f);

    // With slot 0 off and the copy in slot 1, the fin again starts at index 12, but its root
    // follows vertex 8.
    wing.fins[1] = fin; // the third set's first vertex, 8
    wing.fins[0].mode = 0;
    wing.fins[1].mode = 1;
    sd_create_wing(&piece, &wing);
    EXPECT_NEAR(piece.vertices[12].x, piece.vertices[8].x + root.x, 1e-5f);
}

} // namespace
