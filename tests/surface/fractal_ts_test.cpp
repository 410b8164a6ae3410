// The whole-step subdivision of meshes that are not a planet's, and the edge-midpoint table under
// it: shared midpoints, the children's order and marks, the seeded jitter.
#include "../core/test_support.h"
#include "base/log.h"
#include "surface/surface.h"

#include <cmath>

namespace {

class SplitStepTest : public TempDirTest {
protected:
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        frts_clear_midpoints();
        fr_planet_seed = 0;
    }
    // Two triangles sharing edge 1-2: (0, 1, 2) and (1, 3, 2), all directions up, seeds 0.
    FRT_fractal_poly *two_triangles()
    {
        FRT_fractal_poly *m = fr_split_poly;
        const MTT_vector p[4] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
        for (int i = 0; i < 4; ++i) {
            m->vertices[i] = p[i];
            m->directions[i] = {0, 0, 1};
            fr_db->seed[i] = 0;
        }
        const uint32_t faces[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (uint32_t f = 0; f < 2; ++f) {
            m->faces[f] = FRT_fractal_face{};
            m->faces[f].type = 3;
            m->faces[f].path = 1;
            for (int c = 0; c < 3; ++c)
                m->faces[f].vertex[c] = faces[f][c];
            fr_db->history[f] = {1, f};
        }
        m->vertex_count = 4;
        m->face_count = 2;
        return m;
    }
    std::string errors() { return read_file("error_fl.txt"); }
};

TEST_F(SplitStepTest, AmplitudeZeroKeepsSharedMidpointsOnTheEdges)
{
    FRT_fractal_poly *m = two_triangles();
    frtssm_cull_fractal_poly_faces(m, 2, 0.0f, 256);
    EXPECT_EQ(m->face_count, 8u);
    EXPECT_EQ(m->vertex_count, 9u); // five edges, the shared one split once
    for (uint32_t v = 4; v < m->vertex_count; ++v) {
        const MTT_vector &p = m->vertices[v];
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_TRUE(std::fmod(p.x, 1.0f) == 0.0f && std::fmod(p.y, 1.0f) == 0.0f)
            << "vertex " << v << " off the edge's middle";
    }
    // The midpoint table is empty again, so the next step can follow at once.
    EXPECT_EQ(frts_find_subdivided_vert(1, 2), 0);
    EXPECT_EQ(errors().find("Unable to find subdivided Vertex"), std::string::npos);
}

TEST_F(SplitStepTest, ChildrenFollowTheSplitRule)
{
    FRT_fractal_poly *m = two_triangles();
    frtssm_cull_fractal_poly_faces(m, 2, 0.0f, 256);
    // Face 0 = (A 0, B 1, C 2): its midpoints are made in the order AB, BC, CA.
    const uint32_t ab = 4, bc = 5, ca = 6;
    const struct {
        uint32_t face;
        uint32_t vertices[3];
        uint16_t path;
        FRT_face_history history;
    } cases[] = {
        {0, {bc, ca, ab}, 4, {1, 0}},
        {2, {0, ab, ca}, 5, {2 | (256u << 4), 1}},
        {3, {1, bc, ab}, 6, {2 | (256u << 4), 2}},
        {4, {2, ca, bc}, 7, {2 | (256u << 4), 3}},
    };
    for (const auto &c : cases) {
        const FRT_fractal_face &f = m->faces[c.face];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(f.vertex[k], c.vertices[k]) << "face " << c.face << " corner " << k;
        EXPECT_EQ(f.path, c.path) << "face " << c.face;
        EXPECT_EQ(f.type, 3) << "face " << c.face;
        EXPECT_EQ(fr_db->history[c.face].bits, c.history.bits) << "face " << c.face;
        EXPECT_EQ(fr_db->history[c.face].id, c.history.id) << "face " << c.face;
    }
    for (uint32_t f = 0; f < m->face_count; ++f) {
        const uint16_t expected[3][2] = {{0, 0}, {255, 0}, {0, 255}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m->faces[f].uv[k][0], expected[k][0]);
            EXPECT_EQ(m->faces[f].uv[k][1], expected[k][1]);
        }
    }
}

TEST_F(SplitStepTest, JitterMovesEveryMidpointAlongItsDirection)
{
    // With every seed and the planet seed 0 the jitter number is 0: each midpoint of the step
    // moves by (0 - 0.2) x (amplitude / 2^level) x 0.2 along its direction.
    FRT_fractal_poly *m = two_triangles();
    frtssm_cull_fractal_poly_faces(m, 2, 100.0f, 256);
    for (uint32_t v = 4; v < m->vertex_count; ++v)
        EXPECT_FLOAT_EQ(m->vertices[v].z, -0.2f * 25.0f * 0.2f) << "vertex " << v;
    // A seed changes the number: (0 - (m + m >> 5 + m >> 10)) & 255 for m = 2 is 254.
    m = two_triangles();
    fr_db->seed[0] = 1;
    fr_db->seed[1] = 1;
    frtssm_cull_fractal_poly_faces(m, 2, 100.0f, 256);
    EXPECT_FLOAT_EQ(m->vertices[4].z, (254.0f / 255.0f - 0.2f) * 25.0f * 0.2f);
}

TEST_F(SplitStepTest, MidpointTableHoldsTwelvePairsAVertex)
{
    for (uint16_t n = 1; n <= 12; ++n)
        frts_log_vert_pair_subdivided(7, n, static_cast<uint16_t>(100 + n));
    EXPECT_EQ(frts_find_subdivided_vert(7, 12), 112);
    EXPECT_EQ(frts_det_subdivide_vert(7, 1), 101);
    frts_log_vert_pair_subdivided(7, 13, 113);
    EXPECT_EQ(frts_find_subdivided_vert(7, 13), 0);
    EXPECT_NE(errors().find("Common Fractal Vertex array overflow 7 -> 13"), std::string::npos);
    EXPECT_EQ(frts_det_subdivide_vert(8, 1), 0);
    EXPECT_NE(errors().find("Unable to find subdivided Vertex 8 -> 1"), std::string::npos);
    // Past the table's reach a vertex has no pairs, and nothing is written out of it.
    EXPECT_EQ(frts_find_subdivided_vert(FR_MIDPOINT_VERTS, 1), 0);
}

} // namespace
