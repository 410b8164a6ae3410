// Planet mesh operations on the sphere the planet meshes start from: refinement around marked
// faces, vertex neighbours and crater rings, land marks with their coasts and cliffs.
#include "base/maths.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

class PlanetMeshTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mt_create_angle_tables(); }

    void SetUp() override
    {
        mesh_ = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(mesh_.get(), 20.0f, 1);
        sd_det_vertex_normals(mesh_.get());
        marks_.assign(SD_COMP_MAX, 0);
        mt_srand(77);
    }

    // Closed and consistently wound: every directed edge once, its reverse once; no face repeats
    // a corner; and the surface is still a sphere (V - E + F = 2).
    void expect_closed_sphere() const
    {
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        std::set<uint32_t> used;
        for (uint32_t f = 0; f < mesh_->face_count; ++f) {
            const uint32_t *c = mesh_->faces[f].vertex;
            ASSERT_TRUE(c[0] != c[1] && c[1] != c[2] && c[2] != c[0]) << "face " << f;
            for (int k = 0; k < 3; ++k) {
                ASSERT_LT(c[k], mesh_->vertex_count);
                used.insert(c[k]);
                ++edges[{c[k], c[(k + 1) % 3]}];
            }
        }
        for (const auto &[edge, count] : edges) {
            EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
                << "open at " << edge.first << "-" << edge.second;
        }
        EXPECT_EQ(static_cast<int>(used.size()) - static_cast<int>(edges.size() / 2) +
                      static_cast<int>(mesh_->face_count),
                  2);
    }

    std::vector<uint32_t> neighbours(uint32_t vertex) const
    {
        uint32_t list[PL_MAX_ADJ_VERTICES];
        uint32_t n = pl_find_adj_vertices(mesh_.get(), vertex, list, PL_MAX_ADJ_VERTICES);
        n = pl_remove_duplicate_indices(list, n);
        return {list, list + n};
    }

    static float length(const MTT_vector &v)
    {
        MTT_vector copy = v;
        return mt_det_vector_length(&copy);
    }

    std::unique_ptr<SDT_comp_poly_def> mesh_;
    std::vector<uint8_t> marks_;
};

TEST_F(PlanetMeshTest, RefiningMarkedFacesKeepsTheSphereClosed)
{
    expect_closed_sphere();
    uint32_t faces = mesh_->face_count, vertices = mesh_->vertex_count;

    uint32_t adjacent[3];
    ASSERT_EQ(pl_find_adj_faces(mesh_.get(), 0, adjacent), 0);
    for (int k = 0; k < 3; ++k) {
        const uint32_t *c = mesh_->faces[0].vertex;
        const SDT_poly_face &g = mesh_->faces[adjacent[k]];
        std::set<uint32_t> corners(g.vertex, g.vertex + 3);
        EXPECT_TRUE(corners.count(c[k]) && corners.count(c[(k + 1) % 3])) << "edge " << k;
    }

    ASSERT_EQ(pl_mark_face_split(mesh_.get(), 0, marks_.data()), 0);
    EXPECT_EQ(marks_[0], 1);
    for (uint32_t a : adjacent)
        EXPECT_EQ(marks_[a], 2);
    // A neighbour, or a face touching a neighbour, would split a face twice: refused untouched.
    std::vector<uint8_t> before = marks_;
    EXPECT_EQ(pl_mark_face_split(mesh_.get(), adjacent[0], marks_.data()), 1);
    uint32_t beyond[3];
    pl_find_adj_faces(mesh_.get(), adjacent[1], beyond);
    uint32_t touching = beyond[0] != 0 ? beyond[0] : beyond[1];
    EXPECT_EQ(pl_mark_face_split(mesh_.get(), touching, marks_.data()), 1);
    EXPECT_EQ(marks_, before);

    // A second face far from the first.
    uint32_t far = faces;
    for (uint32_t f = 1; f < faces && far == faces; ++f)
        if (pl_mark_face_split(mesh_.get(), f, marks_.data()) == 0)
            far = f;
    ASSERT_LT(far, faces);

    EXPECT_EQ(pl_refine_marked_faces(mesh_.get(), marks_.data(), 0.25f), 2u);
    EXPECT_EQ(mesh_->vertex_count, vertices + 6);
    EXPECT_EQ(mesh_->face_count, faces + 12);
    for (uint32_t f = 0; f < mesh_->face_count; ++f)
        EXPECT_EQ(marks_[f], 0) << "face " << f;
    expect_closed_sphere();
    // Midpoints are pushed out from the sphere, never in, and by less than a quarter edge.
    for (uint32_t v = vertices; v < mesh_->vertex_count; ++v) {
        EXPECT_GE(length(mesh_->vertices[v]), 20.0f - 1e-3f);
        EXPECT_LT(length(mesh_->vertices[v]), 20.0f + 0.25f * 20.0f);
    }
}

TEST_F(PlanetMeshTest, RefinementRefusesAFullTableAndAnOpenMesh)
{
    ASSERT_EQ(pl_mark_face_split(mesh_.get(), 0, marks_.data()), 0);
    uint32_t faces = mesh_->face_count;
    mesh_->vertex_count = SD_COMP_MAX - 2; // no room for three midpoints
    uint32_t mids[3];
    EXPECT_EQ(pl_fractal_divide_face(mesh_.get(), 0, 0.0f, mids), 1);
    EXPECT_EQ(pl_refine_marked_faces(mesh_.get(), marks_.data(), 0.0f), 0u);
    EXPECT_EQ(mesh_->vertex_count, static_cast<uint32_t>(SD_COMP_MAX - 2));
    EXPECT_EQ(mesh_->face_count, faces);
    EXPECT_EQ(marks_[0], 1);

    mesh_->face_count = SD_COMP_MAX;
    const SDT_poly_face &f = mesh_->faces[0];
    EXPECT_EQ(pl_split_face(mesh_.get(), 0, f.vertex[0], f.vertex[1], 0), 1);
    EXPECT_EQ(mesh_->face_count, static_cast<uint32_t>(SD_COMP_MAX));

    // Without its last face the mesh is open: that face's neighbours have an edge with no face.
    SetUp();
    uint32_t last = mesh_->face_count - 1;
    uint32_t adjacent[3];
    ASSERT_EQ(pl_find_adj_faces(mesh_.get(), last, adjacent), 0);
    --mesh_->face_count;
    uint32_t open[3];
    EXPECT_EQ(pl_find_adj_faces(mesh_.get(), adjacent[0], open), 1);
    EXPECT_EQ(pl_mark_face_split(mesh_.get(), adjacent[0], marks_.data()), 1);
    EXPECT_EQ(marks_[adjacent[0]], 0);
}

TEST_F(PlanetMeshTest, RepeatsAreReplacedByTheLastEntry)
{
    struct Case {
        std::vector<uint32_t> in, out;
    } const cases[] = {
        {{}, {}},
        {{4, 7, 9}, {4, 7, 9}},
        {{5, 5, 5}, {5}},
        {{1, 2, 1, 3, 2, 2}, {1, 2, 3}},
        {{8, 3, 8, 6}, {8, 3, 6}},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> list = c.in;
        uint32_t n = pl_remove_duplicate_indices(list.data(), static_cast<uint32_t>(list.size()));
        list.resize(n);
        EXPECT_EQ(list, c.out);
    }

    // On the closed sphere each neighbour of a vertex is met on two faces.
    uint32_t v = mesh_->faces[0].vertex[0];
    uint32_t list[PL_MAX_ADJ_VERTICES];
    uint32_t n = pl_find_adj_vertices(mesh_.get(), v, list, PL_MAX_ADJ_VERTICES);
    std::vector<uint32_t> once = neighbours(v);
    EXPECT_EQ(n, 2 * once.size());
    EXPECT_EQ(std::set<uint32_t>(once.begin(), once.end()).size(), once.size());
    EXPECT_GE(once.size(), 5u);
    EXPECT_EQ(pl_find_adj_vertices(mesh_.get(), v, list, 3), 3u); // never past the list
    EXPECT_EQ(pl_find_adj_vertices(mesh_.get(), mesh_->vertex_count + 5, list, 8), 0u);
}

TEST_F(PlanetMeshTest, CraterRimRisesThenFallsUnderItsCap)
{
    sdsp_subdivide_sphere(mesh_.get());
    sdsp_subdivide_sphere(mesh_.get());
    const uint32_t *corners = mesh_->faces[0].vertex;
    EXPECT_EQ(pl_create_crater(mesh_.get(), marks_.data(), 0, 4, 255), 4u);
    std::set<uint32_t> ring0(corners, corners + 3), ring1;
    for (uint32_t c : ring0) {
        EXPECT_EQ(marks_[c], 1);
        for (uint32_t n : neighbours(c))
            if (!ring0.count(n))
                ring1.insert(n);
    }
    for (uint32_t n : ring1)
        EXPECT_EQ(marks_[n], 2) << n;
    uint32_t ones = 0, twos = 0;
    for (uint32_t v = 0; v < mesh_->vertex_count; ++v) {
        EXPECT_LE(marks_[v], 2);
        ones += marks_[v] == 1;
        twos += marks_[v] == 2;
    }
    EXPECT_GT(ones, 3u); // the outer ring falls back to 1
    EXPECT_GT(twos, ring1.size());

    // A second crater on the same face adds to the marks, up to the cap.
    pl_create_crater(mesh_.get(), marks_.data(), 0, 4, 3);
    for (uint32_t c : ring0)
        EXPECT_EQ(marks_[c], 2);
    for (uint32_t n : ring1)
        EXPECT_EQ(marks_[n], 3);

    // The bare sphere has too few rings for ten: every vertex is reached and the rest refused.
    SetUp();
    uint32_t rings = pl_create_crater(mesh_.get(), marks_.data(), 0, 50, 255);
    EXPECT_LT(rings, static_cast<uint32_t>(PL_MAX_CRATER_RINGS));
    for (uint32_t v = 0; v < mesh_->vertex_count; ++v)
        EXPECT_GT(marks_[v], 0) << v;
}

TEST_F(PlanetMeshTest, LandMarksGrowSpreadAndMakeCoasts)
{
    uint32_t start = 5;
    uint32_t raised = plsl_grow_land_patch(mesh_.get(), marks_.data(), start, 6);
    EXPECT_EQ(marks_[start], 6);
    uint32_t marked = 0;
    for (uint32_t v = 0; v < mesh_->vertex_count; ++v) {
        EXPECT_LE(marks_[v], 6);
        marked += marks_[v] != 0;
    }
    EXPECT_EQ(raised, marked);
    EXPECT_EQ(plsl_grow_land_patch(mesh_.get(), marks_.data(), SD_COMP_MAX, 6), 0u);

    // One marked vertex: its neighbours come to one below it in a few passes, no others.
    marks_.assign(SD_COMP_MAX, 0);
    marks_[start] = 3;
    for (int pass = 0; pass < 40; ++pass)
        plsl_spread_marks(mesh_.get(), marks_.data(), 3);
    std::vector<uint32_t> around = neighbours(start);
    std::set<uint32_t> ring(around.begin(), around.end());
    for (uint32_t v = 0; v < mesh_->vertex_count; ++v)
        EXPECT_EQ(marks_[v], v == start ? 3 : ring.count(v) ? 2 : 0) << v;

    // Coasts: the faces with marked and unmarked corners, coded by which corners are land.
    marks_.assign(SD_COMP_MAX, 0);
    marks_[start] = 1;
    for (uint32_t f = 0; f < mesh_->face_count; ++f)
        mesh_->faces[f].terrain = PL_CLASS_SEA;
    EXPECT_EQ(plsl_create_coasts(mesh_.get(), marks_.data()), around.size());
    for (uint32_t f = 0; f < mesh_->face_count; ++f) {
        const uint32_t *c = mesh_->faces[f].vertex;
        int k = c[0] == start ? 0 : c[1] == start ? 1 : c[2] == start ? 2 : -1;
        EXPECT_EQ(plsl_det_coast_edges(mesh_.get(), f, marks_.data()), k < 0 ? 16 : 16 + (1 << k));
        EXPECT_EQ(mesh_->faces[f].terrain, k < 0 ? PL_CLASS_SEA : PL_CLASS_BEACH) << f;
    }
    EXPECT_EQ(plsl_det_coast_edges(mesh_.get(), mesh_->face_count, marks_.data()), 0);
}

TEST_F(PlanetMeshTest, CliffsRaiseTheLandAndWallItIn)
{
    // Land: one vertex and its neighbours, so the faces round the vertex are land.
    uint32_t centre = 5;
    std::vector<uint32_t> around = neighbours(centre);
    marks_[centre] = 1;
    for (uint32_t n : around)
        marks_[n] = 1;
    std::set<uint32_t> land;
    for (uint32_t f = 0; f < mesh_->face_count; ++f) {
        const uint32_t *c = mesh_->faces[f].vertex;
        if (marks_[c[0]] && marks_[c[1]] && marks_[c[2]])
            land.insert(f);
    }
    ASSERT_FALSE(land.empty());
    uint32_t faces = mesh_->face_count, vertices = mesh_->vertex_count;
    MTT_vector centre_position = mesh_->vertices[centre];

    uint32_t walls = plsl_create_cliffs(mesh_.get(), marks_.data());
    EXPECT_EQ(walls, 2 * around.size());
    EXPECT_EQ(mesh_->face_count, faces + walls);
    EXPECT_EQ(mesh_->vertex_count, vertices + around.size()); // the coast, not the inland vertex
    expect_closed_sphere();
    for (uint32_t f = faces; f < mesh_->face_count; ++f)
        EXPECT_EQ(mesh_->faces[f].terrain, PL_CLASS_ROCK);
    // The land's coast corners are copies, each a coast vertex pushed out.
    for (uint32_t f : land)
        for (int k = 0; k < 3; ++k) {
            uint32_t c = mesh_->faces[f].vertex[k];
            if (c == centre)
                continue;
            ASSERT_GE(c, vertices) << "face " << f;
            const MTT_vector &copy = mesh_->vertices[c];
            bool pushed = false;
            for (uint32_t o : around) {
                const MTT_vector &v = mesh_->vertices[o];
                MTT_vector d = {copy.x - v.x * PLSL_CLIFF_RISE, copy.y - v.y * PLSL_CLIFF_RISE,
                                copy.z - v.z * PLSL_CLIFF_RISE};
                pushed = pushed || length(d) < 1e-4f;
            }
            EXPECT_TRUE(pushed) << "vertex " << c;
        }
    EXPECT_EQ(length(mesh_->vertices[centre]), length(centre_position));

    // With no room for the copies and walls nothing changes.
    SetUp();
    marks_[centre] = 1;
    for (uint32_t n : around)
        marks_[n] = 1;
    mesh_->vertex_count = PLSL_CLIFF_LIMIT - 1;
    EXPECT_EQ(plsl_create_cliffs(mesh_.get(), marks_.data()), 0u);
    EXPECT_EQ(mesh_->vertex_count, PLSL_CLIFF_LIMIT - 1);
    EXPECT_EQ(mesh_->face_count, faces);
    mesh_->vertex_count = PLSL_CLIFF_LIMIT;
    EXPECT_EQ(plsl_split_coast_vertex(mesh_.get(), centre, marks_.data()), PL_NONE);
    mesh_->face_count = PLSL_CLIFF_LIMIT;
    EXPECT_EQ(plsl_add_cliff_face(mesh_.get(), 0, 1, 2, &mesh_->faces[0]), PL_NONE);
}

} // namespace
