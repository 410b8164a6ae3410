// The 23 bark and leaf pieces against the roles the shaping expects, read by the game's reader and
// shaped by the builder's own blocks.
#include "vegetation_support.h"

#include <cmath>

namespace {

struct BarkCase {
    // Each row describes one bark type. The base ring runs 0 to base_last, the top ring top_first
    // to top_last and the faces 0 to stretched_last. closed marks rings whose last vertex repeats
    // the first. For type 1 that is a base ring 0-8, a top ring 9-17 and eight faces. Types 4 and
    // 5 are open, with two faces and one.
    uint32_t type; // 1-5, index type - 1 of the bark pieces
    uint32_t base_last, top_first, top_last, stretched_last;
    bool closed;
};
constexpr BarkCase BARK[] = {
    {1, 8, 9, 17, 7, true}, {2, 5, 6, 11, 4, true}, {3, 3, 4, 7, 2, true},
    {4, 3, 4, 7, 1, false}, {5, 3, 4, 7, 0, false},
};

uint32_t indexes(const VET_piece &p)
{
    // Counts render indices: a quad takes 6, a triangle 3, and a two-sided face doubles its share.
    // So a two-sided quad counts 12.
    uint32_t n = 0;
    for (uint32_t f = 0; f < p.face_count; ++f)
        n += (p.faces[f].vertex_count == 4 ? 6u : 3u) * (p.faces[f].two_sided ? 2u : 1u);
    return n;
}

void expect_common(const VET_piece &p, const char *what)
{
    SCOPED_TRACE(what);
    // Every piece has at most 30 vertices and 30 faces. Each face is one-sided and textured with
    // VE_TREE_TEXTURE_REF, as is the piece itself.
    EXPECT_LE(p.vertex_count, 30u);
    EXPECT_LE(p.face_count, 30u);
    for (uint32_t f = 0; f < p.face_count; ++f) {
        EXPECT_EQ(p.faces[f].texture, VE_TREE_TEXTURE_REF) << "face " << f;
        EXPECT_EQ(p.faces[f].two_sided, 0) << "face " << f;
    }
    EXPECT_EQ(p.texture, VE_TREE_TEXTURE_REF);
}

} // namespace

TEST_F(VegetationTest, BarkPiecesFollowTheirRings)
{
    EXPECT_EQ(ve_texture, VE_TREE_TEXTURE_REF);
    for (const BarkCase &c : BARK) {
        const VET_piece &p = ve_bark_pieces[c.type - 1];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(p.type, c.type);
        expect_common(p, "bark");
        // These ASSERTs end the whole test on a count mismatch, because the loops below index up
        // to top_last and stretched_last.
        ASSERT_EQ(p.vertex_count, c.top_last + 1);
        ASSERT_EQ(p.face_count, c.stretched_last + 1);
        for (uint32_t i = 0; i <= c.top_last; ++i) {
            const SDT_vertex &v = p.vertices[i];
            // Base-ring vertices lie at y = 0 and top-ring vertices at y = -1, all on the unit
            // circle around the y axis.
            EXPECT_FLOAT_EQ(v.y, i < c.top_first ? 0.0f : -1.0f) << i;
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 1.0f, 1e-5f) << i;
        }
        if (c.closed) { // the seam vertex repeats the ring's first
            EXPECT_EQ(p.vertices[c.base_last].x, p.vertices[0].x);
            EXPECT_EQ(p.vertices[c.base_last].z, p.vertices[0].z);
            EXPECT_EQ(p.vertices[c.top_last].x, p.vertices[c.top_first].x);
        }
        // Every face must have exactly two corners on the top ring, each with v 48, and all its u
        // values within 0-49.
        for (uint32_t f = 0; f <= c.stretched_last; ++f) {
            const SDT_poly_face &face = p.faces[f];
            int top_corners = 0;
            for (int k = 0; k < face.vertex_count; ++k) {
                EXPECT_LE(face.uv[k][0], 49) << "strip 0 only";
                if (face.vertex[k] >= c.top_first) {
                    EXPECT_EQ(face.uv[k][1], 48);
                    ++top_corners;
                }
            }
            EXPECT_EQ(top_corners, 2);
            if (c.closed) {
                // The normal comes from corners 0, 1 and the last corner (3 for a quad, 2 for a
                // triangle). mid is an unnormalised sum of the corners' x and z; that is enough
                // because only the sign of the dot product matters. A positive sign means the
                // normal points away from the axis; the message names a failing face.
                MTT_vector n{}, mid{};
                mt_det_face_normal(&p.vertices[face.vertex[0]], &p.vertices[face.vertex[1]],
                                   &p.vertices[face.vertex[face.vertex_count == 4 ? 3 : 2]], &n);
                for (int k = 0; k < face.vertex_count; ++k) {
                    mid.x += p.vertices[face.vertex[k]].x;
                    mid.z += p.vertices[face.vertex[k]].z;
                }
                EXPECT_GT(n.x * mid.x + n.z * mid.z, 0.0f) << "face " << f << " faces inward";
            }
        }
        // Shaped as a branch of length 2 with radii 0.5 and 0.25: the top ring follows.
        VET_piece shaped;
        uint32_t top = 0;
        // The fourth argument 3 is expected to move u into 150-199, a strip as wide as strip 0's
        // 0-49. The returned top index must be the first top-ring vertex, now at y = -2 on a
        // circle of radius 0.25.
        ve_distort_cyl(&p, &shaped, 0.25f, 0.5f, 2.0f, 3, &top);
        EXPECT_EQ(top, c.top_first);
        EXPECT_FLOAT_EQ(shaped.vertices[top].y, -2.0f);
        EXPECT_NEAR(std::sqrt(shaped.vertices[top].x * shaped.vertices[top].x +
                              shaped.vertices[top].z * shaped.vertices[top].z),
                    0.25f, 1e-5f);
        EXPECT_GE(shaped.faces[0].uv[0][0], 150);
        EXPECT_LE(shaped.faces[0].uv[0][0], 199);
    }
}

TEST_F(VegetationTest, LeafPiecesFollowTheirRoles)
{
    for (uint32_t type = 1; type <= 6; ++type)
        for (uint32_t res = 0; res < 3; ++res) {
            // Leaf pieces are stored three per type at (type - 1) × 3 + res, so type 4 at
            // resolution 1 is entry 10.
            const VET_piece &p = ve_leaf_pieces[(type - 1) * 3 + res];
            SCOPED_TRACE(::testing::Message() << "leaf " << type << " resolution " << res);
            EXPECT_EQ(p.type, type);
            expect_common(p, "leaf");
            EXPECT_GE(p.vertex_count, res == 0 ? 8u : 10u);
            // Types 4 and 5 anchor on vertex 2, the others on vertex 0. The anchor must sit on the
            // y axis, every vertex at y = 0, and vertex 7 on the +z side.
            const uint32_t anchor = type == 4 || type == 5 ? 2 : 0;
            EXPECT_FLOAT_EQ(p.vertices[anchor].x, 0.0f);
            EXPECT_FLOAT_EQ(p.vertices[anchor].z, 0.0f);
            for (uint32_t i = 0; i < p.vertex_count; ++i)
                EXPECT_FLOAT_EQ(p.vertices[i].y, 0.0f) << i;
            EXPECT_GT(p.vertices[7].z, 0.0f) << "the tip lies along +z";
            for (uint32_t f = 0; f < p.face_count; ++f)
                for (int k = 0; k < p.faces[f].vertex_count; ++k) {
                    EXPECT_GE(p.faces[f].uv[k][1], 200) << "leaf texels lie in rows 200-255";
                }
            if (res == 0) {
                // 48 is the per-leaf divisor of the leaf budget, L = (7000 - D) / 48, checked in
                // LeafBudgetCases.
                EXPECT_LE(indexes(p), 48u) << "a full leaf within the leaf budget's 48 indices";
            }
            if (res == 2)
                continue; // the low leaves are loaded but never placed
            // Shaped at level 0 or 1: the anchor stays at the origin after the move the cluster
            // makes, and the curls reach the roles.
            VET_piece shaped;
            // 99 is a sentinel, so the check below shows the call wrote the anchor index.
            uint32_t a = 99;
            ASSERT_TRUE(ve_distort_leaf(static_cast<uint8_t>(res), static_cast<uint8_t>(type), &shaped,
                                        0.5f, -0.3f, -0.3f, 0.2f, 1.0f, 1.0f, 2.0f, &a));
            EXPECT_EQ(a, anchor);
            // After shaping, vertex 7 must sit at y = 1 and vertex 1 at y = -0.2.
            EXPECT_FLOAT_EQ(shaped.vertices[7].y, 1.0f);
            EXPECT_FLOAT_EQ(shaped.vertices[1].y, -0.2f);
        }
}

// A piece file that holds more than a piece ends the start-up, naming the file; a missing one
// ends it with the reader's entry.
class VegetationPieceFileTest : public KitTest {};

TEST_F(VegetationPieceFileTest, OversizedOrMissingPieceEndsTheStartUp)
{
    // Slot 66 gets the tree texture's path before ve_init runs, as VegetationTest's SetUp does.
    seed_texture_slots();
    std::snprintf(bm_textures[66].path, sizeof bm_textures[66].path, "textures/tree.bmp");
    // The shipped cylinder and leaf files are copied into a local objects folder so they can be
    // altered; this needs a shell with mkdir and cp.
    ASSERT_EQ(std::system("mkdir objects && cp " DF_GAME_DIR "/objects/cylinder*.txt " DF_GAME_DIR
                          "/objects/leaf*.txt objects/"),
              0);
    {
        // cylinder3.txt is rewritten as a piece named big whose header declares 101 vertices,
        // followed by 101 vertex lines and one face line.
        std::FILE *f = std::fopen("objects/cylinder3.txt", "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "big\n101 1 0 1.0\n");
        for (int i = 0; i < 101; ++i)
            std::fprintf(f, "%d 0 0\n", i);
        std::fprintf(f, "0 0 0 0 0 0 0 0 tree.bmp tree.bmp 3 0 1 2 0 0 1 0 1 1\n");
        std::fclose(f);
    }
    // The death test's child runs ve_init, while the file changes made by the parent stay in place
    // for the next step.
    EXPECT_EXIT(ve_init(), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(errors().find("Vegetation piece objects/cylinder3.txt holds 101 vertices"), std::string::npos);
    // Restoring cylinder3.txt and deleting leaf4_mr.txt moves the failure to the reader's open of
    // that file.
    ASSERT_EQ(std::system("cp " DF_GAME_DIR "/objects/cylinder3.txt objects/ && rm objects/leaf4_mr.txt"), 0);
    EXPECT_EXIT(ve_init(), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(errors().find("Unable to open File objects/leaf4_mr.txt"), std::string::npos);
}
