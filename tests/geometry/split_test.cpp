// The split into one texture pair per vertex and one-sided faces, and the conversion into models.
#include "kit_test_support.h"

#include <map>

namespace {

using SplitTest = KitTest;

// Three triangles around vertex 0, whose corner 0 carries the given u.
void fan(SDT_comp_poly_def *c, uint16_t u0, uint16_t u1, uint16_t u2)
{
    // The centre is vertex 0 and the ring is vertices 1 to 4 along y = 1; each triangle is centre,
    // ring[f], ring[f + 1].
    uint32_t centre = add_vertex(c, 0, 0, 0);
    uint32_t ring[4];
    for (uint32_t i = 0; i < 4; ++i)
        ring[i] = add_vertex(c, static_cast<float>(i), 1, 0);
    const uint16_t u[3] = {u0, u1, u2};
    for (uint32_t f = 0; f < 3; ++f)
        add_face(c, {centre, ring[f], ring[f + 1]},
                          {u[f], 0, static_cast<uint16_t>(f), 1, static_cast<uint16_t>(f + 1), 1});
    for (uint32_t f = 0; f < 3; ++f) // each ring vertex keeps one pair
        for (int k = 1; k < 3; ++k)
            c->faces[f].uv[k][0] = static_cast<uint16_t>(c->faces[f].vertex[k]);
}

TEST_F(SplitTest, DisagreeingPairsGetTheirOwnVertices)
{
    struct Case {
        uint16_t u[3];
        uint32_t vertices;
    };
    // u 7, 8, 8 has two different pairs at vertex 0, so it adds one copy (6 vertices); 7, 8, 9
    // adds two (7); 7, 7, 7 adds none (5).
    const Case cases[] = {{{7, 8, 8}, 6}, {{7, 8, 9}, 7}, {{7, 7, 7}, 5}};
    for (const Case &c : cases) {
        comp->vertex_count = comp->face_count = 0;
        fan(comp.get(), c.u[0], c.u[1], c.u[2]);
        // Vertex 0's normal is set so the copies can be checked for carrying it.
        comp->normals[0] = {0, 0, 1};
        ASSERT_EQ(sdvs_split_vertices(comp.get()), 0u);
        EXPECT_EQ(comp->vertex_count, c.vertices) << c.u[2];
        // After a split every vertex is its own entry in the direct-rendering list, so the bound
        // equals the vertex count.
        EXPECT_EQ(comp->d3d_vertex_bound, comp->vertex_count);
        // Every vertex now carries one pair, and every copy sits where vertex 0 was.
        std::map<uint32_t, std::pair<uint16_t, uint16_t>> pair_of;
        for (uint32_t f = 0; f < comp->face_count; ++f)
            for (int k = 0; k < 3; ++k) {
                const SDT_poly_face &face = comp->faces[f];
                auto pair = std::make_pair(face.uv[k][0], face.uv[k][1]);
                // The first use of a vertex records its pair, and every later use must match it,
                // proving one pair per vertex.
                auto [it, fresh] = pair_of.emplace(face.vertex[k], pair);
                EXPECT_EQ(it->second, pair);
            }
        // Copies start at index 5, right after the five fan vertices.
        for (uint32_t v = 5; v < comp->vertex_count; ++v) {
            EXPECT_EQ(comp->vertices[v].y, 0.0f);
            EXPECT_EQ(comp->normals[v].z, 1.0f);
        }
    }
    // 7, 8, 8: both 8 uses share the one copy.
    comp->vertex_count = comp->face_count = 0;
    fan(comp.get(), 7, 8, 8);
    sdvs_split_vertices(comp.get());
    // Both faces whose centre pair has u 8 point to the single copy, vertex 5.
    EXPECT_EQ(comp->faces[1].vertex[0], 5u);
    EXPECT_EQ(comp->faces[2].vertex[0], 5u);
}

TEST_F(SplitTest, ACompositeWithOnePairPerVertexComesOutUnchanged)
{
    fan(comp.get(), 7, 7, 7);
    // The bound is set beforehand because the split sets it to the vertex count; without this the
    // byte comparison would fail.
    comp->d3d_vertex_bound = comp->vertex_count;
    auto before = std::make_unique<SDT_comp_poly_def>(*comp);
    ASSERT_EQ(sdvs_split_vertices(comp.get()), 0u);
    EXPECT_EQ(std::memcmp(before.get(), comp.get(), sizeof(SDT_comp_poly_def)), 0);
}

TEST_F(SplitTest, ATwoSidedTriangleBecomesABackFaceInPlaceAndAFrontFaceAtTheEnd)
{
    add_vertex(comp.get(), 0, 0, 0);
    add_vertex(comp.get(), 1, 0, 0);
    add_vertex(comp.get(), 0, 1, 0);
    add_face(comp.get(), {0, 1, 2}, {1, 2, 3, 4, 5, 6});
    // The unused vertex 3 moves the back copies to 4, 5 and 6, for a total of 7.
    add_vertex(comp.get(), 5, 5, 5); // unused
    add_face(comp.get(), {0, 1, 2}, {1, 2, 3, 4, 5, 6}).two_sided = 1;
    // Only the two-sided face's normal is set; its reversal gives -1 on the back face.
    comp->faces[1].normal = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
        comp->normals[i] = {0, 0, 1};
    ASSERT_EQ(sdvs_split_vertices(comp.get()), 0u);

    ASSERT_EQ(comp->face_count, 3u);
    ASSERT_EQ(comp->vertex_count, 7u);
    const SDT_poly_face &back = comp->faces[1];
    const SDT_poly_face &front = comp->faces[2];
    EXPECT_EQ(back.two_sided, 0);
    EXPECT_EQ(front.two_sided, 0);
    EXPECT_EQ(back.normal.z, -1.0f);
    EXPECT_EQ(front.normal.z, 1.0f);
    // Back copies 4, 5, 6 of vertices 0, 1, 2, with corners 1 and 2 exchanged.
    EXPECT_EQ(back.vertex[0], 4u);
    // The back face is vertices 0, 2, 1 in copies, so its corner-1 pair comes from original corner
    // 2 (u 5) and its corner-2 pair from corner 1 (u 3).
    EXPECT_EQ(back.vertex[1], 6u);
    EXPECT_EQ(back.vertex[2], 5u);
    EXPECT_EQ(back.uv[1][0], 5);
    EXPECT_EQ(back.uv[2][0], 3);
    EXPECT_EQ(front.vertex[1], 1u);
    // The front face is appended at the end and keeps the original vertices and pairs.
    EXPECT_EQ(front.uv[1][0], 3);
    for (uint32_t v = 4; v < 7; ++v) {
        EXPECT_EQ(comp->normals[v].z, -1.0f);
        EXPECT_EQ(comp->vertices[v].x, comp->vertices[v - 4].x);
    }
    EXPECT_EQ(comp->faces[0].vertex[1], 1u) << "the one-sided face keeps its vertices";
    EXPECT_EQ(comp->d3d_vertex_bound, 7u);
}

TEST_F(SplitTest, TwoSidedFacesSharingAnEdgeShareItsBackCopies)
{
    for (int i = 0; i < 4; ++i)
        add_vertex(comp.get(), static_cast<float>(i & 1), static_cast<float>(i >> 1), 0);
    // The corner order 0, 1, 3, 2 runs round the square.
    add_face(comp.get(), {0, 1, 3, 2}).two_sided = 1; // a quad: corners 1 and 3 exchange
    add_face(comp.get(), {1, 3, 0}).two_sided = 1;
    ASSERT_EQ(sdvs_split_vertices(comp.get()), 0u);
    EXPECT_EQ(comp->face_count, 4u);
    // Four vertices plus one back copy each gives 8; the triangle reuses the quad's copies.
    EXPECT_EQ(comp->vertex_count, 8u) << "one back copy per vertex";
    const SDT_poly_face &quad = comp->faces[0];
    const SDT_poly_face &tri = comp->faces[1];
    // Copies are numbered in the order the quad names its corners: 0→4, 1→5, 3→6, 2→7. Exchanging
    // corners 1 and 3 of 0, 1, 3, 2 gives 0, 2, 3, 1, which is 4, 7, 6, 5.
    EXPECT_EQ(quad.vertex[0], 4u);
    EXPECT_EQ(quad.vertex[1], 7u);
    EXPECT_EQ(quad.vertex[2], 6u);
    EXPECT_EQ(quad.vertex[3], 5u);
    EXPECT_EQ(tri.vertex[0], 5u) << "vertex 1's back copy, shared";
    // The triangle 1, 3, 0 with corners 1 and 2 exchanged is 1, 0, 3, which becomes 5, 4, 6.
    EXPECT_EQ(tri.vertex[1], 4u);
    EXPECT_EQ(tri.vertex[2], 6u);
}

TEST_F(SplitTest, ASplitThatWouldOverflowLeavesTheCompositeAsItWas)
{
    // 3998 vertices; two faces disagreeing on vertex 0 and one two-sided face need 4000 + 3.
    for (int i = 0; i < 3998; ++i)
        add_vertex(comp.get(), static_cast<float>(i), 0, 0);
    // Only the first u differs between the two faces, so they disagree at vertex 0 (and at vertex
    // 2).
    add_face(comp.get(), {0, 1, 2}, {1, 1});
    add_face(comp.get(), {0, 2, 3}, {2, 2});
    add_face(comp.get(), {4, 5, 6}).two_sided = 1;
    // An arbitrary bound, used to show that the refused split leaves it alone.
    comp->d3d_vertex_bound = 12;
    auto before = std::make_unique<SDT_comp_poly_def>(*comp);
    EXPECT_EQ(sdvs_split_vertices(comp.get()), 1u);
    EXPECT_EQ(comp->vertex_count, before->vertex_count);
    EXPECT_EQ(comp->face_count, before->face_count);
    EXPECT_EQ(comp->d3d_vertex_bound, 12u);
    // The three faces keep their indices and pairs byte for byte: the split is refused before it
    // rewrites anything.
    EXPECT_EQ(std::memcmp(before->faces, comp->faces, 3 * sizeof(SDT_poly_face)), 0);
    EXPECT_EQ(error_entries(), 1);

    // Too many faces is found before anything moves.
    comp->face_count = 0;
    // 2001 two-sided faces would double to 4002, over the 4000-face limit, so the split stops
    // before vertices are counted.
    for (int i = 0; i < 2001; ++i)
        add_face(comp.get(), {0, 1, 2}).two_sided = 1;
    EXPECT_EQ(sdvs_split_vertices(comp.get()), 1u);
    EXPECT_EQ(comp->face_count, 2001u);
    EXPECT_EQ(error_entries(), 2);
}

TEST_F(SplitTest, DeletingUnusedVerticesDoesNotRetestTheMovedOne)
{
    add_vertex(comp.get(), 0, 0, 0); // unused
    add_vertex(comp.get(), 1, 0, 0);
    add_vertex(comp.get(), 2, 0, 0);
    add_vertex(comp.get(), 3, 0, 0);
    // Only the triangle's spare fourth index names this vertex.
    add_vertex(comp.get(), 4, 0, 0); // unused: fills the gap at 0 and is not tested there
    add_face(comp.get(), {1, 2, 3}).vertex[3] = 4;
    // Vertex 0 is removed, the last vertex (4) moves into its slot and is not checked again, so it
    // survives and the count goes from 5 to 4.
    sd_delete_unused_vert(comp.get());
    EXPECT_EQ(comp->vertex_count, 4u);
    EXPECT_EQ(comp->vertices[0].x, 4.0f);
    EXPECT_EQ(comp->faces[0].vertex[3], 0u) << "all four corners are renumbered";
}

} // namespace
