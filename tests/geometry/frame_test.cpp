// Face frames, neighbour lists and bounding spheres.
#include "kit_test_support.h"
#include "base/models.h"

#include <cmath>

namespace {

using FrameTest = KitTest;

TEST_F(FrameTest, AQuadFramedWithAQuarterGivesFourQuadsAndPushesItsCornersOut)
{
    const float corners[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (const auto &c : corners)
        add_vertex(comp.get(), c[0], c[1], 4);
    // The eight numbers are the face's four uv pairs, copied to the frame quads.
    SDT_poly_face &q = add_face(comp.get(), {0, 1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8});
    q.flags = 0x12;
    q.texture = q.texture2 = 5;
    // A return of 0 means the frames were built. With 1 as the last argument, the original corners
    // are scaled by 1.025 from the origin, as checked below.
    ASSERT_EQ(sd_create_face_frames(comp.get(), 0.25f, 1), 0u);

    EXPECT_EQ(comp->face_count, 4u);
    EXPECT_EQ(comp->vertex_count, 8u);
    for (uint32_t i = 0; i < 4; ++i) {
        // Inset points: a quarter of the way to the centre (0, 0, 4).
        EXPECT_FLOAT_EQ(comp->vertices[4 + i].x, corners[i][0] * 0.75f);
        EXPECT_FLOAT_EQ(comp->vertices[4 + i].z, 4.0f);
        // Starting corners: 2.5 % further from the origin.
        EXPECT_FLOAT_EQ(comp->vertices[i].x, corners[i][0] * 1.025f);
        EXPECT_FLOAT_EQ(comp->vertices[i].z, 4.0f * 1.025f);
        const SDT_poly_face &f = comp->faces[i];
        EXPECT_EQ(f.vertex_count, 4);
        EXPECT_EQ(f.two_sided, 1);
        EXPECT_EQ(f.flags, 0x12);
        EXPECT_EQ(f.texture2, 5u);
        EXPECT_EQ(f.uv[3][1], 8);
        EXPECT_GT(f.normal.z, 0.98f) << "tilted a little by the pushed-out corners";
    }
    // Quad i runs along outer edge i → i + 1, then back along the inner edge. Vertex 4 + i is the
    // inset point of corner i.
    const uint32_t expected[4][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(comp->faces[i].vertex[k], expected[i][k]) << i << " " << k;
    // Four framed quads give a vertex bound of 48.
    EXPECT_EQ(comp->d3d_vertex_bound, 4u * 12u);
}

TEST_F(FrameTest, AFramedTriangleGivesThreeQuadsAndKeepsItsPairs)
{
    add_vertex(comp.get(), 0, 0, 0);
    add_vertex(comp.get(), 3, 0, 0);
    add_vertex(comp.get(), 0, 3, 0);
    add_face(comp.get(), {0, 1, 2}, {1, 2, 3, 4, 5, 6, 7, 8});
    // The centroid is (1, 1, 0), and the inset points lie half way to it: (0.5, 0.5), (2, 0.5) and
    // (0.5, 2) become vertices 3, 4 and 5.
    ASSERT_EQ(sd_create_face_frames(comp.get(), 0.5f, 0), 0u);
    EXPECT_EQ(comp->face_count, 3u);
    EXPECT_EQ(comp->vertex_count, 6u);
    const uint32_t expected[3][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(comp->faces[i].vertex_count, 4);
        // The triangle's unused fourth uv pair (7, 8) ends up on a real corner of each quad.
        EXPECT_EQ(comp->faces[i].uv[3][0], 7) << "the spare pair becomes a real corner's";
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(comp->faces[i].vertex[k], expected[i][k]);
    }
    EXPECT_EQ(comp->vertices[0].x, 0.0f) << "a corner at the origin does not move";
    // Three framed quads give a vertex bound of 18.
    EXPECT_EQ(comp->d3d_vertex_bound, 18u);
}

TEST_F(FrameTest, FramesThatWouldNotFitLeaveTheCompositeAsItWas)
{
    // Framing 300 quads would turn each into four faces and add four vertices per face, more than
    // the composite has room for.
    for (int i = 0; i < 3000; ++i)
        add_vertex(comp.get(), static_cast<float>(i), 1, 0);
    for (int i = 0; i < 300; ++i)
        add_face(comp.get(), {0, 1, 2, 3});
    auto before = std::make_unique<SDT_comp_poly_def>(*comp);
    EXPECT_EQ(sd_create_face_frames(comp.get(), 0.1f, 0), 1u);
    // The whole struct is compared byte by byte, so even the counts must be unchanged after the
    // refusal.
    EXPECT_EQ(std::memcmp(before.get(), comp.get(), sizeof(SDT_comp_poly_def)), 0);
    EXPECT_EQ(error_entries(), 1);
    EXPECT_NE(errors().find("sd_create_face_frames"), std::string::npos);
}

TEST_F(FrameTest, NeighbourListsAreAscendingAndHoldTheFaceItself)
{
    // This is on the heap because there are SD_COMP_MAX records.
    auto neighbours = std::make_unique<SDT_face_neighbours[]>(SD_COMP_MAX);
    for (int i = 0; i < 7; ++i)
        add_vertex(comp.get(), static_cast<float>(i), 0, 0);
    add_face(comp.get(), {4, 5, 6});    // alone
    add_face(comp.get(), {2, 3, 1});    // shares vertex 1 with face 2 only
    add_face(comp.get(), {0, 1, 0, 0}); // a quad
    // A stale count on a record with no face checks that every record is reset before the lists
    // are filled.
    neighbours[5].count = 9;
    sd_det_face_neighbours(comp.get(), neighbours.get());
    // Each list includes the face itself, in ascending order. Face 0 shares no vertex, so its list
    // holds only itself.
    EXPECT_EQ(neighbours[0].count, 1u);
    EXPECT_EQ(neighbours[0].faces[0], 0u);
    ASSERT_EQ(neighbours[1].count, 2u);
    EXPECT_EQ(neighbours[1].faces[0], 1u);
    EXPECT_EQ(neighbours[1].faces[1], 2u);
    ASSERT_EQ(neighbours[2].count, 2u);
    EXPECT_EQ(neighbours[2].faces[0], 1u);
    EXPECT_EQ(neighbours[5].count, 0u) << "every record is reset";

    // A 21st neighbour is refused and the table is left alone.
    comp->face_count = 0;
    for (int i = 0; i < 21; ++i)
        add_face(comp.get(), {0, 1, 2});
    sd_det_face_neighbours(comp.get(), neighbours.get());
    EXPECT_EQ(neighbours[1].count, 2u);
    EXPECT_EQ(error_entries(), 1);
}

class BoundingSphereTest : public KitTest {
protected:
    // A cube of side 2 about the origin, converted; returns its id.
    uint32_t cube()
    {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z.
        for (int i = 0; i < 8; ++i)
            add_vertex(comp.get(), i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                       i & 4 ? 1.0f : -1.0f);
        const uint32_t quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                      {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto &q : quads)
            add_face(comp.get(), {q[0], q[1], q[2], q[3]});
        // The bound is 6 faces × 2 triangles × 3 vertices = 36.
        comp->d3d_vertex_bound = 36;
        uint32_t id = SP_NO_POLY_DEF;
        sd_create_d3d_structure(&id, comp.get());
        return id;
    }
};

TEST_F(BoundingSphereTest, FewerThanTwoAskedForOrNoVerticesGiveNone)
{
    uint32_t id = cube();
    // Asking for 0 or 1 sphere clears any old count instead of keeping it.
    for (uint32_t k : {0u, 1u}) {
        table[id].model->sphere_count = 7;
        sd_create_bounding_spheres(id, k);
        EXPECT_EQ(table[id].model->sphere_count, 0u) << k;
    }
    // With no vertices, even a large limit gives zero spheres and no log entry.
    table[id].model->vertex_count = 0;
    table[id].model->sphere_count = 7;
    sd_create_bounding_spheres(id, 20);
    EXPECT_EQ(table[id].model->sphere_count, 0u);
    EXPECT_EQ(error_entries(), 0);
}

TEST_F(BoundingSphereTest, SpheresCoverEveryVertexWithinTheLimit)
{
    uint32_t id = cube();
    SPT_d3d_poly_def *model = table[id].model;
    sd_create_bounding_spheres(id, 20);
    ASSERT_GE(model->sphere_count, 2u);
    // The cube has 8 vertices, so there are at most 8 centres.
    EXPECT_LE(model->sphere_count, 8u);
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    float radius = model->spheres[0].radius;
    for (uint32_t s = 0; s < model->sphere_count; ++s)
        EXPECT_EQ(model->spheres[s].radius, radius);
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        bool covered = false;
        for (uint32_t s = 0; s < model->sphere_count; ++s) {
            const D3DVERTEX &c = v[model->spheres[s].vertex];
            float d = std::sqrt((v[i].x - c.x) * (v[i].x - c.x) + (v[i].y - c.y) * (v[i].y - c.y) +
                                (v[i].z - c.z) * (v[i].z - c.z));
            covered = covered || d <= radius;
        }
        EXPECT_TRUE(covered) << i;
    }
    // The cube's farthest distances tie, so vertex order decides: vertex 0 is the first centre,
    // and with the longest edge 2 * sqrt(2) the radius 0.33 of it is too small to cover.
    EXPECT_EQ(model->spheres[0].vertex, 0u);
    // The radius exceeds 0.33 × 2√2, about 0.93.
    EXPECT_GT(radius, 0.33f * 2.0f * std::sqrt(2.0f));

    // Two runs place the same spheres.
    std::vector<SPT_sphere_ref> first(model->spheres, model->spheres + model->sphere_count);
    sd_create_bounding_spheres(id, 20);
    ASSERT_EQ(model->sphere_count, first.size());
    for (size_t s = 0; s < first.size(); ++s)
        EXPECT_EQ(model->spheres[s].vertex, first[s].vertex);

    // A limit of 2 caps the count at 2, even though both centres are then vertex 0.
    sd_create_bounding_spheres(id, 2);
    EXPECT_EQ(model->sphere_count, 2u);
    EXPECT_EQ(model->spheres[1].vertex, model->spheres[0].vertex)
        << "sphere 0's centre needs a second sphere on itself";
}

TEST_F(BoundingSphereTest, AModelWithoutEdgesStillGetsItsSpheres)
{
    // Two points and no triangle: the longest edge is 0 and doubling could never cover them.
    add_vertex(comp.get(), 0, 0, 0);
    add_vertex(comp.get(), 5, 0, 0);
    std::vector<uint8_t> record(sp_poly_def_record_size(1));
    auto *model = reinterpret_cast<SPT_d3d_poly_def *>(record.data());
    model->vertex_count = 2;
    sp_poly_def_vertices(model)[1].x = 5.0f;
    // The record is placed in entry 80 with size class 1 and removed again at the end, so the
    // table keeps no pointer into the vector once it is freed.
    table[80] = {1, model};
    sd_create_bounding_spheres(80, 5);
    EXPECT_EQ(model->sphere_count, 2u);
    // The radius is the distance 5 between the two points.
    EXPECT_EQ(model->spheres[0].radius, 5.0f);
    table[80] = {};
}

TEST_F(BoundingSphereTest, ALongestEdgeComesFromTheIndexListOrConsecutiveVertices)
{
    std::vector<uint8_t> record(sp_poly_def_record_size(1));
    auto *model = reinterpret_cast<SPT_d3d_poly_def *>(record.data());
    D3DVERTEX *v = sp_poly_def_vertices(model);
    v[0] = {0, 0, 0, 0, 0, 0, 0, 0};
    v[1] = {1, 0, 0, 0, 0, 0, 0, 0};
    v[2] = {0, 1, 0, 0, 0, 0, 0, 0};
    v[3] = {0, 0, 9, 0, 0, 0, 0, 0};
    model->vertex_count = 4;
    // The record is zero-filled, so it has no index list. Edges then come from consecutive vertex
    // triples, and vertices 0 to 2 form the only full triangle, which leaves vertex 3 out. The
    // longest edge is 1 → 2 = √2.
    EXPECT_FLOAT_EQ(sd_det_longest_edge(model), std::sqrt(2.0f)) << "vertex 3 is no triangle's";
    uint16_t indexes[3] = {0, 3, 1};
    model->indexes = indexes;
    model->index_count = 3;
    // The index list makes 3 → 1 an edge: (1, 0, -9) has length √(1 + 81) = √82.
    EXPECT_FLOAT_EQ(sd_det_longest_edge(model), std::sqrt(82.0f));
}

} // namespace
