// The planet surface's mesh work on a small hand-made sphere: noise and prescribed midpoints, the
// planet split, the site shapes of cities, craters and volcanoes, the lava, the loader's refusals
// and the shared table functions.
#include "../core/test_support.h"
#include "base/log.h"
#include "surface/surface.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// Radius of the test sphere. RELIEF becomes the planet's atmos_thickness, and the height cases
// show it acting as the relief range: height 1.0 lands at R0 + RELIEF.
constexpr float R0 = 10000.0f;
constexpr float RELIEF = 400.0f;

// Each test gets a fresh planet, a fresh city table, an empty midpoint table and a rebuilt sphere
// in the shared fr_split_poly. TearDown clears the global planet and city pointers so that no
// later test reaches this fixture's freed objects.
class SurfaceTest : public TempDirTest {
protected:
    // Runs once per suite. fr_init is called only while fr_db is unset, so the tables it marks
    // (checked in InitMarksTablesEmpty) are set up a single time.
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
        mt_create_angle_tables();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        planet_ = std::make_unique<PLT_planet>();
        planet_->radius = R0;
        planet_->atmos_thickness = RELIEF;
        planet_->type = 6;
        planet_->number = 1;
        fr_planet = planet_.get();
        fr_planet_type = 6;
        fr_planet_seed = 12013;
        fr_noise_layer = TXT_text_layer{}; // no octaves: every noise height is 0
        // The crater test expects a crater on base face 0 to take exactly this size. Volcano sizes
        // below are shares of fr_volcano_scale.
        fr_crater_scale = R0 / 85.0f;
        fr_volcano_scale = R0 / 35.0f;
        fr_split_pending = 0;
        frtscr_crater_count = 0;
        frvc_volcano_count = 0;
        city_db_ = std::make_unique<FRBDT_city_db>();
        frbd_city_db = city_db_.get();
        // With the midpoint table cleared, frts_find_subdivided_vert returns 0 for any pair, and
        // several tests rely on that as the "not made" answer.
        frts_clear_midpoints();
        build_sphere();
    }
    void TearDown() override
    {
        fr_planet = nullptr;
        frbd_city_db = nullptr;
        TempDirTest::TearDown();
    }

    // An icosahedron split twice and pushed onto the sphere: 320 faces, 162 vertices, every face
    // plain, map corners of its own, history {1, face}.
    void build_sphere()
    {
        // The golden ratio: the twelve cyclic permutations of (0, ±1, ±t) are the corners of an
        // icosahedron, and the 20 triples below are its faces.
        const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
        std::vector<MTT_vector> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        std::vector<std::array<uint32_t, 3>> f = {
            {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
            {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
            {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
        // Each pass turns every triangle into four. That gives 20→80→320 faces and 12→42→162
        // vertices, since every shared edge gains exactly one new vertex (30 edges, then 120).
        for (int pass = 0; pass < 2; ++pass) {
            std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
            // The key is built with minmax, so edge a-b and edge b-a share one midpoint and
            // neighbouring triangles meet without a crack. The new point is the plain mean of the
            // two ends; it is pushed out to the sphere later.
            auto mid = [&](uint32_t a, uint32_t b) {
                auto key = std::minmax(a, b);
                auto it = mids.find(key);
                if (it != mids.end())
                    return it->second;
                v.push_back({(v[a].x + v[b].x) / 2, (v[a].y + v[b].y) / 2, (v[a].z + v[b].z) / 2});
                return mids[key] = static_cast<uint32_t>(v.size() - 1);
            };
            std::vector<std::array<uint32_t, 3>> next;
            for (auto &tri : f) {
                uint32_t ab = mid(tri[0], tri[1]), bc = mid(tri[1], tri[2]), ca = mid(tri[2], tri[0]);
                // The three corner children come first, each keeping its parent's winding, and the
                // centre triangle (ab, bc, ca) comes last.
                next.push_back({tri[0], ab, ca});
                next.push_back({tri[1], bc, ab});
                next.push_back({tri[2], ca, bc});
                next.push_back({ab, bc, ca});
            }
            f = next;
        }
        // Writes straight into the global split mesh. Position and angles are zeroed so that model
        // space and planet space coincide.
        FRT_fractal_poly *m = fr_split_poly;
        m->position[0] = m->position[1] = m->position[2] = 0.0f;
        m->angles[0] = m->angles[1] = m->angles[2] = 0;
        for (uint32_t i = 0; i < v.size(); ++i) {
            MTT_vector d = v[i];
            const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Normalising gives the unit direction. The vertex sits at direction × R0, which
            // matches height 0.5 because HeightsBecomeRadii maps 0.5 to exactly R0. Each seed is
            // the vertex's own index.
            d = {d.x / l, d.y / l, d.z / l};
            m->directions[i] = d;
            m->vertices[i] = {d.x * R0, d.y * R0, d.z * R0};
            fr_db->height[i] = 0.5f;
            fr_db->seed[i] = i;
        }
        for (uint32_t i = 0; i < f.size(); ++i) {
            m->faces[i] = FRT_fractal_face{};
            m->faces[i].type = 3;
            m->faces[i].path = 1;
            for (int c = 0; c < 3; ++c)
                m->faces[i].vertex[c] = f[i][c];
            fr_db->history[i] = {1, i};
            fr_db->base_face[i] = i;
            // All ones means no city, volcano or crater link. The site tests overwrite these for
            // single faces.
            fr_db->city[i] = fr_db->volcano[i] = fr_db->crater[i] = 0xFFFFFFFFu;
            // Every face gets the same map corners (0,0), (0.5,0), (0,1). The split test checks
            // that children receive the halves of these.
            const float map[3][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}};
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 2; ++k)
                    fr_db->face_map[i][c][k] = map[c][k];
        }
        m->vertex_count = static_cast<uint32_t>(v.size());
        m->face_count = static_cast<uint32_t>(f.size());
    }

    // Makes face's midpoints alone, through the face dispatch; returns the three edge midpoints.
    std::array<uint32_t, 3> midpoints_of(uint32_t face)
    {
        FRT_fractal_poly *m = fr_split_poly;
        uint32_t count = m->vertex_count;
        frts_subdivide_face(m, &count, face);
        m->vertex_count = count;
        const uint32_t *v = m->faces[face].vertex;
        return {frts_find_subdivided_vert(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1])),
                frts_find_subdivided_vert(static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2])),
                frts_find_subdivided_vert(static_cast<uint16_t>(v[2]), static_cast<uint16_t>(v[0]))};
    }
    // The jitter number the prescribed midpoint gives a seed.
    static float jitter_share(uint32_t s)
    {
        // n counts how many of 8, 16 and 24 the planet seed exceeds, compared as signed. k is
        // masked to 0..31, so the share lies in [-0.5, 0.5]. Example with seed 12013: n = 3, and
        // for s = 0, k = 12016 & 31 = 16, giving 16/31 − 0.5 ≈ 0.016.
        const uint32_t p = fr_planet_seed;
        const uint32_t n = (8 < static_cast<int32_t>(p)) + (16 < static_cast<int32_t>(p)) +
                           (24 < static_cast<int32_t>(p));
        const uint32_t k = ((p + n) - (s + (s >> 8) + (s >> 16))) & 31u;
        return static_cast<float>(k) / 31.0f - 0.5f;
    }
    // Reads the error log that ut_start_logs opened in SetUp.
    std::string errors() { return read_file("error_fl.txt"); }

    std::unique_ptr<PLT_planet> planet_;
    std::unique_ptr<FRBDT_city_db> city_db_;
};

TEST_F(SurfaceTest, HeightsBecomeRadii)
{
    // Above 0.5 the radius rises linearly, R0 + (h − 0.5)·2·RELIEF, so 0.75 gives +0.25·RELIEF.
    // Below 0.5 the same line continues down to 0.47 (−0.06·RELIEF), and any lower height, down to
    // 0, is held at that floor.
    const struct {
        float h, radius;
    } cases[] = {{0.5f, R0}, {1.0f, R0 + RELIEF}, {0.0f, R0 - 0.06f * RELIEF}, {0.47f, R0 - 0.06f * RELIEF},
                 {0.75f, R0 + 0.25f * RELIEF}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(frts_det_radius(c.h), c.radius) << "h " << c.h;
}

TEST_F(SurfaceTest, OneSplitSharesMidpointsAndLaysOutChildren)
{
    FRT_fractal_poly *m = fr_split_poly;
    const uint32_t faces = m->face_count, verts = m->vertex_count;
    fr_db->city[0] = 7; // side tables travel to every child
    // The first call only makes midpoints: it returns 0 and leaves a split pending. The second
    // call splits the faces, returns 1 and clears the pending flag.
    EXPECT_EQ(frts_tessellate(m, 2), 0);
    EXPECT_EQ(fr_split_pending, 1);
    EXPECT_EQ(m->vertex_count, verts + faces * 3 / 2); // every edge split once
    const uint32_t a = m->faces[0].vertex[0], b = m->faces[0].vertex[1], c = m->faces[0].vertex[2];
    const uint32_t ab = frts_find_subdivided_vert(a, b), bc = frts_find_subdivided_vert(b, c),
                   ca = frts_find_subdivided_vert(c, a);
    // Noise midpoints on the unrenormalised mean direction, at the noise's height 0.
    EXPECT_FLOAT_EQ(fr_db->height[ab], 0.0f);
    EXPECT_FLOAT_EQ(m->vertices[ab].x, (m->directions[a].x + m->directions[b].x) / 2 * frts_det_radius(0.0f));
    // A noise midpoint's seed is the sum of its two end indices.
    EXPECT_EQ(fr_db->seed[ab], a + b);
    EXPECT_EQ(frts_tessellate(m, 2), 1);
    EXPECT_EQ(fr_split_pending, 0);
    ASSERT_EQ(m->face_count, faces * 4);
    EXPECT_EQ(errors().find("Unable to find subdivided Vertex"), std::string::npos);
    // The parent's slot becomes the centre child with path 4. The three corner children are
    // appended at faces, faces+1 and faces+2 with paths 5, 6, 7 and history ids 1 to 3 under the
    // level-2 bits. Map corners are midpoints of the parent's: ab = ((0+0.5)/2, 0) = (0.25, 0), bc
    // = (0.25, 0.5), ca = (0, 0.5).
    const struct {
        uint32_t face;
        uint32_t vertices[3];
        uint16_t path;
        FRT_face_history history;
        float map[3][2];
    } cases[] = {
        {0, {bc, ca, ab}, 4, {1, 0}, {{0.25f, 0.5f}, {0.0f, 0.5f}, {0.25f, 0.0f}}},
        {faces, {a, ab, ca}, 5, {2 | (256u << 4), 1}, {{0, 0}, {0.25f, 0}, {0, 0.5f}}},
        {faces + 1, {b, bc, ab}, 6, {2 | (256u << 4), 2}, {{0.5f, 0}, {0.25f, 0.5f}, {0.25f, 0}}},
        {faces + 2, {c, ca, bc}, 7, {2 | (256u << 4), 3}, {{0, 1}, {0, 0.5f}, {0.25f, 0.5f}}},
    };
    for (const auto &k : cases) {
        const FRT_fractal_face &f = m->faces[k.face];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.vertex[i], k.vertices[i]) << "face " << k.face << " corner " << i;
            EXPECT_FLOAT_EQ(fr_db->face_map[k.face][i][0], k.map[i][0]) << "face " << k.face;
            EXPECT_FLOAT_EQ(fr_db->face_map[k.face][i][1], k.map[i][1]) << "face " << k.face;
        }
        EXPECT_EQ(f.path, k.path) << "face " << k.face;
        EXPECT_EQ(fr_db->history[k.face].bits, k.history.bits) << "face " << k.face;
        EXPECT_EQ(fr_db->history[k.face].id, k.history.id) << "face " << k.face;
        EXPECT_EQ(fr_db->city[k.face], 7u) << "face " << k.face;
        // Every child still names the top-level face 0 as its base.
        EXPECT_EQ(fr_db->base_face[k.face], 0u) << "face " << k.face;
    }
    // No crack: every edge of the split mesh is shared by exactly two faces.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    // Counts each undirected edge over all faces. A count other than 2 means a hole or a
    // duplicated triangle.
    for (uint32_t f = 0; f < m->face_count; ++f)
        for (int i = 0; i < 3; ++i)
            ++edges[std::minmax(m->faces[f].vertex[i], m->faces[f].vertex[(i + 1) % 3])];
    for (const auto &e : edges)
        ASSERT_EQ(e.second, 2) << "edge " << e.first.first << "-" << e.first.second;
    EXPECT_EQ(frts_find_subdivided_vert(a, b), 0); // the table is empty again
}

TEST_F(SurfaceTest, PrescribedMidpointTakesJitterAndCap)
{
    FRT_fractal_poly *m = fr_split_poly;
    uint32_t count = m->vertex_count;
    const uint32_t a = m->faces[0].vertex[0], b = m->faces[0].vertex[1];
    // Arguments are prescribed height 0.7, jitter amount 0.1 and cap 2.0. The cap is too high to
    // matter here, so the height is 0.7 plus the seed's share of 0.1.
    frts_subdivide_vert_height(m, &count, 0, a, b, 0.7f, 0.1f, 2.0f);
    const uint32_t mid = frts_find_subdivided_vert(a, b);
    ASSERT_NE(mid, 0u);
    EXPECT_FLOAT_EQ(fr_db->height[mid], 0.7f + jitter_share(a + b) * 0.1f);
    // Made again through the other end it is reused, keeping its seed; a low cap always wins.
    frts_subdivide_vert_height(m, &count, 0, b, a, 0.7f, 0.1f, 0.6f - 0.05f);
    // Count started at vertex_count and has grown by only the first call's one vertex.
    EXPECT_EQ(count, m->vertex_count + 1);
    EXPECT_FLOAT_EQ(fr_db->height[mid], 0.55f);
    // Lowering the height also moves the vertex, to its direction times the radius for 0.55.
    EXPECT_FLOAT_EQ(m->vertices[mid].y, m->directions[mid].y * frts_det_radius(0.55f));
}

TEST_F(SurfaceTest, CityFaceShapesFollowThePathCode)
{
    FRT_fractal_poly *m = fr_split_poly;
    // One city whose edges are raised to highest_corner + rise = 0.65. top_height 2.0 is far above
    // that and never caps.
    city_db_->cities = 1;
    PLT_city &site = city_db_->instances[0].city;
    site.highest_corner = 0.6f;
    site.rise = 0.05f;
    site.rise_copy = 0.0f; // no jitter: heights are exact
    site.top_height = 2.0f;
    const float raised = 0.65f;
    const struct {
        uint16_t path;
        bool prescribed[3];
    } cases[] = {{1, {false, false, false}}, {4, {true, true, true}}, {5, {false, true, false}}};
    for (const auto &c : cases) {
        // midpoints_of appends vertices, so each case starts from a fresh sphere and an empty
        // midpoint table.
        build_sphere();
        frts_clear_midpoints();
        m->faces[0].type = 8;
        m->faces[0].path = c.path;
        fr_db->city[0] = 0;
        const auto mids = midpoints_of(0);
        for (int e = 0; e < 3; ++e)
            EXPECT_FLOAT_EQ(fr_db->height[mids[e]], c.prescribed[e] ? raised : 0.0f)
                << "code " << c.path << " edge " << e;
    }
    // A base (index past the cities) whose row is all zeros at this code is plain ground; one
    // with no city index is an error entry and plain ground too.
    build_sphere();
    frts_clear_midpoints();
    // With one city and one base, index 1 lies past the cities and is read as the base.
    city_db_->bases = 1;
    m->faces[0].type = 8;
    m->faces[0].path = 4;
    fr_db->city[0] = 1;
    for (uint32_t h : midpoints_of(0))
        EXPECT_FLOAT_EQ(fr_db->height[h], 0.0f);
    fr_db->city[1] = 0xFFFFFFFFu;
    m->faces[1].type = 8;
    // The returned midpoints are not needed. Only the logged error is checked.
    midpoints_of(1);
    EXPECT_NE(errors().find("Unable to determine City ID of Face 1"), std::string::npos);
}

TEST_F(SurfaceTest, CraterSinksAtCodeSixteen)
{
    FRT_fractal_poly *m = fr_split_poly;
    m->faces[0].type = 32;
    m->faces[0].path = 16;
    // Builds the crater record from face 0, then links the face to record 0 with a count of 1 so
    // the split can find it.
    frtscr_create_crater(m, 0, &frtscr_craters[0]);
    frtscr_crater_count = 1;
    fr_db->crater[0] = 0;
    FRT_crater &crater = frtscr_craters[0];
    EXPECT_FLOAT_EQ(crater.size, R0 / 85.0f); // base face 0
    EXPECT_FALSE(std::isnan(crater.depth));
    // Fixed depth, no jitter: each midpoint sinks from the corners' 0.5 by a tenth of the depth,
    // giving 0.48.
    crater.depth = 0.2f;
    crater.jitter = 0.0f;
    for (uint32_t h : midpoints_of(0))
        EXPECT_FLOAT_EQ(fr_db->height[h], 0.5f - 0.1f * 0.2f);
    // A link past the records splits the face plain.
    frts_clear_midpoints();
    // Link 5 with only one record counted.
    fr_db->crater[1] = 5;
    m->faces[1].type = 32;
    for (uint32_t h : midpoints_of(1))
        EXPECT_FLOAT_EQ(fr_db->height[h], 0.0f);
}

TEST_F(SurfaceTest, CraterAndVolcanoShapingNeverNaN)
{
    // A sunken centroid and no relief at all: the roots take nothing, the shaping stays 0.5.
    planet_->atmos_thickness = 0.0f;
    // Type 33 is the volcano face type, as in VolcanoFaceAtSixteenBecomesAVent.
    fr_split_poly->faces[0].type = 33;
    frvc_create_volcano(fr_split_poly, 0, &frvc_volcanoes[0], 0);
    EXPECT_FLOAT_EQ(frvc_volcanoes[0].cap, 0.5f);
    planet_->atmos_thickness = RELIEF;
    // A radius below R0 maps to 0.5. R0 + RELIEF maps back to 1.0, matching frts_det_radius(1.0).
    EXPECT_FLOAT_EQ(frts_inverse_shaping(R0 - 1000.0f), 0.5f);
    EXPECT_FLOAT_EQ(frts_inverse_shaping(R0 + RELIEF), 1.0f);
}

TEST_F(SurfaceTest, VolcanoSizesFollowTheBaseFace)
{
    const struct {
        uint32_t base;
        float share;
    } cases[] = {{12, 0.9f}, {22, 0.9f}, {19, 0.55f}, {0, 1.0f}};
    for (const auto &c : cases) {
        fr_db->base_face[3] = c.base;
        // A zeroed record each time, so no field carries over between cases.
        FRT_volcano v{};
        frvc_create_volcano(fr_split_poly, 3, &v, 0);
        EXPECT_FLOAT_EQ(v.size, c.share * fr_volcano_scale) << "base face " << c.base;
    }
}

TEST_F(SurfaceTest, VolcanoFaceAtSixteenBecomesAVent)
{
    FRT_fractal_poly *m = fr_split_poly;
    m->faces[0].type = 33;
    // The record is linked from face 0 below, with a count of 1.
    frvc_create_volcano(m, 0, &frvc_volcanoes[0], 0); // from the base face: path code 1
    frvc_volcano_count = 1;
    fr_db->volcano[0] = 0;
    FRT_volcano made = frvc_volcanoes[0];
    // The cap is the shaping height at the cone's top distance, centre_distance + size. The jitter
    // is 0.15 of shape_scale.
    EXPECT_FLOAT_EQ(made.cap, frts_inverse_shaping(made.centre_distance + made.size));
    EXPECT_FLOAT_EQ(made.jitter, 0.15f * made.shape_scale);
    m->faces[0].path = 16;
    // At code 16 the split turns the face into a vent (type 34) and rewrites the shared record:
    // its centre drops by half the size along up, its corner radii double, and cap, jitter and
    // centre distance stay.
    midpoints_of(0);
    const FRT_volcano &v = frvc_volcanoes[0];
    EXPECT_EQ(m->faces[0].type, 34);
    EXPECT_FLOAT_EQ(v.cap, made.cap);
    EXPECT_FLOAT_EQ(v.jitter, made.jitter);
    EXPECT_FLOAT_EQ(v.centre_distance, made.centre_distance); // kept from the base face
    for (int k = 0; k < 3; ++k) {
        // A loose tolerance, since the centre holds coordinates near R0 = 10000.
        EXPECT_NEAR(v.centre[k], made.centre[k] - 0.5f * made.size * made.up[k], 1e-2f);
        EXPECT_FLOAT_EQ(v.corner_radius[k], made.corner_radius[k] * 2.0f);
    }
    // The lava level is set from the record before the change: 0.68 of the size above the centre
    // distance.
    EXPECT_FLOAT_EQ(fr_lava_level, made.size * 0.68f + made.centre_distance);
    // At code 4 the record moves out instead, and the face stays a volcano.
    frts_clear_midpoints();
    // The vent rewrote record 0, so it is restored before being rebuilt from face 1.
    frvc_volcanoes[0] = made;
    m->faces[1].type = 33;
    m->faces[1].path = 4;
    fr_db->volcano[1] = 0;
    fr_db->base_face[1] = 0;
    frvc_create_volcano(m, 1, &frvc_volcanoes[0], 0);
    const FRT_volcano second = frvc_volcanoes[0];
    midpoints_of(1);
    EXPECT_EQ(m->faces[1].type, 33);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(frvc_volcanoes[0].centre[k], second.centre[k] + 0.5f * second.size * second.up[k], 1e-2f);
}

TEST_F(SurfaceTest, LavaOnlyWhileTheSurfaceIsLive)
{
    // Swaps in a local particle pool so that counting in_use sees only this test's particles. The
    // old pointer is restored at the end.
    std::vector<PTT_particle> pool(PT_MAX_PARTICLES);
    PTT_particle *old_pool = pt_particles;
    pt_particles = pool.data();
    frvc_active_volcanoes[0] = FRT_volcano{};
    frvc_active_volcanoes[1] = FRT_volcano{};
    // Volcano 1 sits at x 5000 and points along +y, which tells its particles apart from volcano
    // 0's, all of whose fields are zero.
    frvc_active_volcanoes[1].centre[0] = 5000.0f;
    frvc_active_volcanoes[1].up[1] = 1.0f;
    frvc_active_volcano_count = 2;
    auto live = [&] {
        int n = 0;
        for (const PTT_particle &p : pool)
            n += p.in_use != 0;
        return n;
    };
    RNT_poly model{};
    fr_active = nullptr;
    // With no active surface model, nothing is launched.
    frvc_move_volcanoes();
    EXPECT_EQ(live(), 0);
    fr_active = &model;
    frvc_move_volcanoes();
    fr_active = nullptr;
    int second = 0;
    for (const PTT_particle &p : pool)
        if (p.in_use && p.x == 5000.0f) {
            ++second;
            // Along up, turned aside by the plume's own spread: a tenth of the launch speed, up to
            // 9/50 more, in any direction (so up itself may shrink to 0.882).
            const float off = std::hypot(p.direction[0], p.direction[1] - 1.0f, p.direction[2]);
            EXPECT_GE(off, 0.1f - 1e-4f);
            EXPECT_LE(off, 0.1f * (1.0f + 9.0f / 50.0f) + 1e-4f);
        }
    // Each volcano launches between two and four particles in one call.
    EXPECT_GE(second, 2);
    EXPECT_LE(second, 4);
    EXPECT_GE(live() - second, 2);
    EXPECT_LE(live() - second, 4);
    // Cleared before the pool is restored so the global volcanoes no longer point at this test's
    // data.
    frvc_active_volcano_count = 0;
    pt_particles = old_pool;
}

TEST_F(SurfaceTest, BuildingTableStopsAtTenThousand)
{
    const float at[3] = {1, 2, 3}, offset[3] = {10, 20, 30};
    uint32_t count = 9999;
    // Slot 9999 is the last of 10000. The position is at + offset, so z is 3 + 30 = 33. z_bias is
    // the index mod 15 plus 1: 9999 % 15 = 9, giving 10.
    fr_add_building(at, 1, 2, 3, 4, 255, &count, offset);
    EXPECT_EQ(count, 10000u);
    const FRT_building &b = frbd_buildings[9999];
    EXPECT_FLOAT_EQ(b.position[2], 33.0f);
    EXPECT_EQ(b.z_bias, 9999u % 15 + 1);
    EXPECT_EQ(b.facing, 255u);
    // With the table full, the second add is dropped and the count stays put.
    fr_add_building(at, 1, 2, 3, 4, 255, &count, offset);
    EXPECT_EQ(count, 10000u);
}

TEST_F(SurfaceTest, CornerLookupFindsTheParentCorners)
{
    FRT_fractal_poly *m = fr_split_poly;
    const uint32_t a = m->faces[5].vertex[0], b = m->faces[5].vertex[1], c = m->faces[5].vertex[2];
    // Makes every midpoint, then starts the corner window at the old face count, so the split's
    // appended children fall inside it.
    frts_subdivide_verts(m);
    fr_corner_window_start = m->face_count;
    frts_split_faces(m, 2);
    const uint32_t *centre = m->faces[5].vertex;
    uint32_t out[3];
    fr_find_adj_hist_face_vert(m, &fr_db->history[5], centre[0], centre[1], centre[2], &out[0],
                               &out[1], &out[2]);
    // For the centre child (bc, ca, ab), the corners come back as c, a, b.
    EXPECT_EQ(out[0], c);
    EXPECT_EQ(out[1], a);
    EXPECT_EQ(out[2], b);
    // A face whose children lie outside the window: both errors, all corners none.
    fr_corner_window_start = m->face_count;
    fr_find_adj_hist_face_vert(m, &fr_db->history[5], centre[0], centre[1], centre[2], &out[0],
                               &out[1], &out[2]);
    for (uint32_t o : out)
        EXPECT_EQ(o, 0xFFFFFFFFu);
    EXPECT_NE(errors().find("Unable to find all Vertices ffffffff ffffffff ffffffff"), std::string::npos);
    EXPECT_NE(errors().find("Unable to find all Vertices for 1-5"), std::string::npos);
}

TEST_F(SurfaceTest, LoaderRefusesPlanetsWithoutGroundAndHandsRingsOn)
{
    std::vector<PLT_planet> planets(PL_MAX_PLANETS);
    PLT_planet *old = sl_planets;
    // Swaps in a table of empty planets, restored at the end. first_cycle 0 and phase 7 act as
    // markers that a refused load leaves unchanged.
    sl_planets = planets.data();
    for (PLT_planet &p : planets)
        p.type = PL_EMPTY_TYPE;
    ut_trace_file_on = 1;
    fr_first_cycle = 0;
    fr_phase = 7;
    planets[2].type = 6; // no placed model
    planets[3].type = 1;
    planets[3].ring = 1; // the ring loader's
    RNT_poly model{};
    planets[3].poly = &model;
    planets[4].type = 0; // a gas giant has no ground
    planets[4].poly = &model;
    // Planets 2 and 4 are set up above. 99 and the empty slot 5 are refused as well, each with its
    // own logged line.
    for (uint32_t n : {2u, 4u, 99u, 5u}) {
        fr_load_fractal(n);
        EXPECT_EQ(fr_first_cycle, 0) << "planet " << n;
        EXPECT_EQ(fr_phase, 7) << "planet " << n;
    }
    const std::string refused = read_file("trace_fl.txt");
    // A refused load still logs the start in the trace but never the finish.
    EXPECT_NE(refused.find("Loading Fractal"), std::string::npos);
    EXPECT_EQ(refused.find("Fractal Loaded"), std::string::npos);
    // The ringed planet goes to the ring loader, which starts its field from phase 0.
    fr_load_fractal(3);
    EXPECT_EQ(fr_first_cycle, 1);
    EXPECT_EQ(fr_phase, 0);
    EXPECT_EQ(fr_planet, &planets[3]);
    const std::string log = errors();
    for (const char *line : {"planet 2: no placed model", "planet 4: no solid ground", "planet 99",
                             "planet 5"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("planet 3"), std::string::npos);
    EXPECT_NE(read_file("trace_fl.txt").find("Fractal Loaded"), std::string::npos);
    ut_trace_file_on = 0;
    fr_first_cycle = 0;
    fr_planet = nullptr;
    sl_planets = old;
}

TEST_F(SurfaceTest, InitMarksTablesEmpty)
{
    // These marks were set by the fr_init call in SetUpTestSuite. Vegetation LODs use 65535 for
    // "no model", and the two grass entries take buffers 0 and 1.
    EXPECT_EQ(fr_text_planet, -1);
    for (const VET_vegetation &tree : ve_planet_vegetation_db.trees)
        for (const VET_lod &lod : tree.lods)
            EXPECT_EQ(lod.poly_def_id, 65535u);
    for (const VET_vegetation &plant : ve_planet_vegetation_db.plants)
        for (const VET_lod &lod : plant.lods)
            EXPECT_EQ(lod.poly_def_id, 65535u);
    EXPECT_EQ(frgr_grass[0]->buffer, 0u);
    EXPECT_EQ(frgr_grass[1]->buffer, 1u);
}

TEST_F(SurfaceTest, SurfaceFunctionsIdleWithoutAPlanet)
{
    // After an earthwork build the planet is gone: nothing is made or moved.
    fr_planet = nullptr;
    FRT_fractal_poly *m = fr_split_poly;
    const uint32_t verts = m->vertex_count, faces = m->face_count;
    // Called twice, the pair a split needs, and neither call adds a vertex or a face.
    frts_tessellate(m, 2);
    frts_tessellate(m, 2);
    EXPECT_EQ(m->vertex_count, verts);
    EXPECT_EQ(m->face_count, faces);
    fr_split_pending = 0;
}

// Thresholds 0.3 0.4 0.5 0.6 0.7: the waterline lies at 0.27.
void set_levels(PLT_planet *p)
{
    // Five thresholds written from PL_LEVEL_BEACH up, 0.1 apart, which is the band width every
    // case expects.
    const float t[5] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (int k = 0; k < 5; ++k)
        p->terrain_levels[PL_LEVEL_BEACH + k] = t[k];
}

TEST_F(SurfaceTest, HeightBandsAreClosedAbove)
{
    set_levels(planet_.get());
    const struct {
        float h;
        uint32_t band;
        float fraction;
    } cases[] = {{0.0f, 1, 0.0f}, {0.3f, 1, 0.1f}, {0.35f, 1, 0.0f}, {0.4f, 1, 0.1f},
                 {0.495f, 2, 0.05f}, {0.6f, 3, 0.1f}, {0.7f, 4, 0.1f}, {1.0f, 5, 0.1f}};
    for (const auto &c : cases) {
        float fraction, width;
        uint32_t band;
        frtstx_det_height_band(c.h, &fraction, &width, &band);
        EXPECT_EQ(band, c.band) << "h " << c.h;
        EXPECT_NEAR(fraction, c.fraction, 1e-5f) << "h " << c.h;
        EXPECT_FLOAT_EQ(width, 0.1f);
    }
    // Thresholds that collapse (a damaged template) give no fraction, never NaN or infinity.
    for (int k = 0; k < 5; ++k)
        planet_->terrain_levels[PL_LEVEL_BEACH + k] = 0.0f;
    float fraction, width;
    uint32_t band;
    // Checked with exact equality, not a tolerance, so a NaN fraction fails here.
    frtstx_det_height_band(0.0f, &fraction, &width, &band);
    EXPECT_EQ(band, 1u);
    EXPECT_EQ(fraction, 0.0f);
}

TEST_F(SurfaceTest, ColouringPicksTilesAlphasAndWater)
{
    set_levels(planet_.get());
    FRT_fractal_poly *m = fr_split_poly;
    // Each ramp entry encodes its ramp in the high half and its index in the low half, so a water
    // colour shows which ramp and entry were picked.
    for (int r = 0; r < FR_RAMPS; ++r)
        for (int i = 0; i < FR_RAMP_SIZE; ++i)
            fr_colour_ramps[r][i] = static_cast<uint32_t>(r * 0x10000 + i);
    const struct {
        float h[3];
        uint8_t type;
        uint16_t tile[2];
        uint32_t alpha[3];
    } cases[] = {
        {{0.32f, 0.45f, 0.65f}, 3, {341, 1}, {255, 255, 0}}, // bands 1, 2, 4: band 2's tile
        {{0.45f, 0.55f, 0.55f}, 3, {341, 1}, {255, 0, 0}},   // bands 2, 3: band 2's tile
        {{0.0f, 0.35f, 0.1f}, 34, {171, 1}, {255, 255, 255}}, // one band, a vent
    };
    for (const auto &c : cases) {
        build_sphere();
        const uint32_t *v = m->faces[0].vertex;
        for (int k = 0; k < 3; ++k) {
            fr_db->height[v[k]] = c.h[k];
            // Corner normal sums are zeroed so that each sum afterwards equals this face's normal
            // alone.
            fr_db->vertex_normal[v[k]] = {0, 0, 0};
        }
        // Type 34 is the vent type the volcano split produces.
        m->faces[0].type = c.type;
        frtstx_colour_face(0);
        const FRT_fractal_face &f = m->faces[0];
        const uint16_t pairs[3][2] = {{c.tile[0], c.tile[1]},
                                      {static_cast<uint16_t>(c.tile[0] + 168), c.tile[1]},
                                      {c.tile[0], static_cast<uint16_t>(c.tile[1] + 168)}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f.uv[k][0], pairs[k][0]) << "h " << c.h[0] << " corner " << k;
            EXPECT_EQ(f.uv[k][1], pairs[k][1]) << "h " << c.h[0] << " corner " << k;
            EXPECT_EQ(f.land[k], 0x00FFFFFFu | c.alpha[k] << 24) << "h " << c.h[0] << " corner " << k;
        }
        if (c.type == 34) {
            for (uint32_t w : f.water)
                EXPECT_EQ(w, 0xFFFF0000u);
        } else {
            // Above the waterline: alpha 127 and the even weight.
            EXPECT_EQ(f.water[0] >> 24, 127u);
            EXPECT_FLOAT_EQ(f.water_weight[0], 0.5f);
        }
        // The normal points out of the sphere and is added to each corner's sum.
        const MTT_vector &n = fr_db->face_normal[0];
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-4f);
        EXPECT_GT(n.x * m->directions[v[0]].x + n.y * m->directions[v[0]].y + n.z * m->directions[v[0]].z, 0.0f);
        EXPECT_FLOAT_EQ(fr_db->vertex_normal[v[1]].y, n.y);
    }
    // The deepest corner: opaque, its ramp's first entry, weight its seed's tenth.
    build_sphere();
    const uint32_t a = m->faces[1].vertex[0];
    // Height 0 is the deepest a corner can be. The expected ramp is the vertex's seed mod 10,
    // which is its index here, used at entry 0.
    fr_db->height[a] = 0.0f;
    frtstx_colour_face(1);
    const uint32_t s = fr_db->seed[a] % 10;
    EXPECT_EQ(m->faces[1].water[0], 0xFF000000u | s * 0x10000u);
    EXPECT_FLOAT_EQ(m->faces[1].water_weight[0], static_cast<float>(s) / 10.0f);
}

TEST_F(SurfaceTest, ColouringRunsEightThousandFacesACall)
{
    set_levels(planet_.get());
    frtstx_colour_cursor = 0;
    // 9000 faces need two calls at 8000 faces each.
    fr_split_poly->face_count = 9000;
    // The first call stops at the cursor 8000 and returns 0, meaning not finished. The second ends
    // at the face count and returns 1.
    EXPECT_EQ(frtstx_colour_faces(), 0);
    EXPECT_EQ(frtstx_colour_cursor, 8000u);
    EXPECT_EQ(frtstx_colour_faces(), 1);
    EXPECT_EQ(frtstx_colour_cursor, 9000u);
}

} // namespace
