// The surface build machine, the near faces, the queries and the completion runs, on a small
// built sphere: an icosahedron split twice (320 faces) as the planet's base mesh.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "surface/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr float R0 = 10000.0f;

class MachineTest : public TempDirTest {
protected:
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
        planets_.assign(2, PLT_planet{});
        old_planets_ = sl_planets;
        sl_planets = planets_.data();
        sun_ = RNT_poly{};
        sun_.x = 1.0e7f; // the sun along +x
        planets_[0].poly = &sun_;
        model_ = RNT_poly{};
        PLT_planet &p = planets_[1];
        p.radius = R0;
        p.atmos_thickness = 400.0f;
        p.type = 6;
        p.number = 1;
        p.poly = &model_;
        const float t[5] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
        for (int k = 0; k < 5; ++k)
            p.terrain_levels[PL_LEVEL_BEACH + k] = t[k];
        fr_planet = &p;
        fr_planet_type = 6;
        // The species count as made, so phase 0 takes one step; their own tests build them.
        ve_planet_vegetation_db.tree_count = VE_TREE_SPECIES;
        ve_planet_vegetation_db.plant_count = VE_PLANT_SPECIES;
        in_user_settings.veg_create = 20000; // the tree phase in one step
        fr_noise_layer = TXT_text_layer{}; // no texture map and flat noise: every midpoint at 0
        city_db_ = std::make_unique<FRBDT_city_db>();
        frbd_city_db = city_db_.get();
        fr_player_position = nullptr;
        fr_set_player_altitude = nullptr;
        build_base();
        std::memcpy(fr_split_poly, fr_base_poly, sizeof *fr_split_poly);
        frts_clear_midpoints();
        fr_face_area = 4.0f * static_cast<float>(M_PI) * R0 * R0 / 320.0f;
        fr_min_cut_radius = 0.2f * R0;
        fr_active = nullptr;
        frrg_active = nullptr;
        fr_first_cycle = 1;
        fr_phase = 0;
        fr_split_pending = 0;
        frnr_near_phase = 0;
        frnr_near_count = 0;
        fr_text_planet = -1;
        sc_view = SCT_view{};
        place_viewer(3.0f * R0);
    }
    void TearDown() override
    {
        fr_planet = nullptr;
        fr_active = nullptr;
        fr_first_cycle = 0;
        fr_text_planet = -1;
        fr_phase = 0;
        frbd_city_db = nullptr;
        sl_planets = old_planets_;
        ut_warnings_on = 0;
        TempDirTest::TearDown();
    }

    void place_viewer(float distance)
    {
        sc_view.x = distance;
        sc_view.y = sc_view.z = 0.0f;
    }

    void build_base()
    {
        const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
        std::vector<MTT_vector> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
        std::vector<std::array<uint32_t, 3>> f = {
            {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
            {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
            {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
        for (int pass = 0; pass < 2; ++pass) {
            std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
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
                next.push_back({tri[0], ab, ca});
                next.push_back({tri[1], bc, ab});
                next.push_back({tri[2], ca, bc});
                next.push_back({ab, bc, ca});
            }
            f = next;
        }
        FRT_fractal_poly *m = fr_base_poly;
        for (int k = 0; k < 3; ++k) {
            m->position[k] = 0.0f;
            m->angles[k] = 0;
        }
        for (uint32_t i = 0; i < v.size(); ++i) {
            MTT_vector d = v[i];
            const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            d = {d.x / l, d.y / l, d.z / l};
            m->directions[i] = d;
            m->vertices[i] = {d.x * R0, d.y * R0, d.z * R0};
            planets_[1].vertex_heights[i] = 0.5f;
        }
        for (uint32_t i = 0; i < f.size(); ++i) {
            m->faces[i] = FRT_fractal_face{};
            m->faces[i].type = 3;
            m->faces[i].path = 1;
            for (int c = 0; c < 3; ++c)
                m->faces[i].vertex[c] = f[i][c];
        }
        m->vertex_count = static_cast<uint32_t>(v.size());
        m->face_count = static_cast<uint32_t>(f.size());
    }

    // Steps until the phase is `phase` (at most `cap` steps); the steps taken.
    int run_to(uint8_t phase, int cap = 1000)
    {
        int n = 0;
        do {
            frsd_cull_sd_fractal_poly_faces();
            ++n;
        } while (fr_phase != phase && n < cap);
        return n;
    }

    std::vector<PLT_planet> planets_;
    PLT_planet *old_planets_ = nullptr;
    RNT_poly sun_{}, model_{};
    std::unique_ptr<FRBDT_city_db> city_db_;
};

TEST_F(MachineTest, OnePhasePerStepFromTheLoadToALiveSurface)
{
    // Nothing runs unless a surface is live or loading.
    fr_first_cycle = 0;
    frsd_cull_sd_fractal_poly_faces();
    EXPECT_EQ(fr_phase, 0);
    fr_first_cycle = 1;

    // Phases 0 to 4 once, one per step (no texture map: painting ends at once).
    for (uint8_t expect : {1, 2, 3, 4, 5}) {
        frsd_cull_sd_fractal_poly_faces();
        EXPECT_EQ(fr_phase, expect);
    }
    EXPECT_EQ(fr_text_planet, 1);
    frsd_cull_sd_fractal_poly_faces();
    EXPECT_EQ(fr_phase, 6);
    EXPECT_EQ(fr_level, 2);
    EXPECT_GT(fr_selected_faces, 0u);
    EXPECT_LT(fr_selected_faces, 320u);

    // The cycle lasts at least 50 steps from phase 5: phase 14 waits for step 50. On a desert
    // planet no animal step (400 faces a step) lengthens the cycle on its own.
    fr_planet_type = 7;
    run_to(14);
    while (fr_phase == 14) {
        EXPECT_LE(fr_step_count, 50u);
        frsd_cull_sd_fractal_poly_faces();
    }
    EXPECT_EQ(fr_step_count, 50u);
    EXPECT_EQ(fr_phase, 15);
    EXPECT_EQ(fr_active, nullptr);
    frsd_cull_sd_fractal_poly_faces();
    EXPECT_EQ(fr_phase, 5);
    EXPECT_EQ(fr_active, &model_);
    EXPECT_EQ(fr_first_cycle, 0);
    EXPECT_EQ(fr_drawn_level, fr_level);
    // Every face of the split mesh is the selection times four per split.
    EXPECT_EQ(fr_split_poly->face_count, fr_selected_faces << (2 * (fr_level - 2)));

    // An unknown phase goes to 5.
    fr_phase = 77;
    frsd_cull_sd_fractal_poly_faces();
    EXPECT_EQ(fr_phase, 5);
}

TEST_F(MachineTest, SplitsStopAtTheLimits)
{
    FRT_fractal_poly *m = fr_split_poly;
    fr_phase = 8;
    // 16000 faces or more: straight to colouring at level 2, no split.
    m->face_count = 16000;
    fr_level = 2;
    frsd_subdivide_step();
    EXPECT_EQ(fr_phase, 9);
    EXPECT_EQ(fr_level, 2);
    EXPECT_EQ(m->face_count, 16000u);

    // One face splits four times, then stops at level 6.
    m->face_count = 1;
    m->vertex_count = fr_base_poly->vertex_count;
    fr_db->history[0] = {1, 0};
    fr_phase = 8;
    fr_level = 2;
    int steps = 0;
    while (fr_phase == 8 && steps < 20) {
        frsd_subdivide_step();
        ++steps;
    }
    EXPECT_EQ(steps, 9); // four midpoint and four split half-steps, then the move on
    EXPECT_EQ(fr_level, 6);
    EXPECT_EQ(m->face_count, 256u);
}

TEST_F(MachineTest, SelectionCutsAroundTheViewer)
{
    // Far out: the horizon circle widened by 30 percent.
    float viewer[3] = {3.0f * R0, 0.0f, 0.0f};
    frsd_select_near_faces(fr_planet, viewer);
    const float D = 3.0f * R0;
    EXPECT_FLOAT_EQ(fr_cut_radius, 1.3f * (R0 / D) * std::sqrt(D * D - R0 * R0));
    EXPECT_FLOAT_EQ(fr_view_pos[0], 3.0f * R0);
    EXPECT_GT(fr_max_face_radius, 0.0f);
    // The nearest face's first corner lies on the viewer's side.
    EXPECT_GT(fr_near_vert[0], 0.0f);

    // Inside the sphere, and at its very centre: the minimum cut and a step of 0.2 R outwards.
    const struct {
        float x;
        float moved_x, moved_z;
    } cases[] = {{0.5f * R0, 0.7f * R0, 0.0f}, {0.0f, 0.0f, -0.2f * R0}};
    for (const auto &c : cases) {
        viewer[0] = c.x;
        frsd_select_near_faces(fr_planet, viewer);
        EXPECT_FLOAT_EQ(fr_cut_radius, fr_min_cut_radius) << c.x;
        EXPECT_NEAR(fr_view_pos[0], c.moved_x, 0.01f) << c.x;
        EXPECT_NEAR(fr_view_pos[2], c.moved_z, 0.01f) << c.x;
        EXPECT_FALSE(std::isnan(fr_max_face_radius));
    }
}

TEST_F(MachineTest, SiteRecordsLinkAndStayWithinTheirTables)
{
    // Two City DB records on one base face: its faces link to the later. A record past the base
    // mesh links nothing.
    float viewer[3] = {3.0f * R0, 0.0f, 0.0f};
    frsd_select_near_faces(fr_planet, viewer);
    const uint32_t face = fr_db->base_face[0];
    frbd_city_db->cities = 2;
    frbd_city_db->bases = 1;
    frbd_city_db->instances[0].city.face = face;
    frbd_city_db->instances[1].city.face = face;
    frbd_city_db->instances[2].city.face = 999999;
    // 60 volcano faces and one crater: no volcano record past 50.
    for (uint32_t i = 0; i < 320; ++i)
        fr_base_poly->faces[i].type = i < 60 ? 33 : 32;
    place_viewer(3.0f * R0);
    frsd_select_near_faces(fr_planet, viewer);
    EXPECT_EQ(fr_db->city[0], 1u);
    uint32_t linked = 0, volcano_faces = 0;
    for (uint32_t f = 0; f < fr_split_poly->face_count; ++f) {
        linked += fr_db->city[f] != 0xFFFFFFFFu;
        if (fr_split_poly->faces[f].type == 33) {
            ++volcano_faces;
            EXPECT_TRUE(fr_db->volcano[f] < 50u || fr_db->volcano[f] == 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(linked, 1u);
    EXPECT_LE(frvc_volcano_count, 50u);
    EXPECT_EQ(frvc_volcano_count, volcano_faces < 50 ? volcano_faces : 50u);
}

// A live surface from a full cycle, the viewer 3 radii out along +x.
class LiveTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        int n = 0;
        while (!fr_active && n++ < 1000)
            frsd_cull_sd_fractal_poly_faces();
        ASSERT_EQ(fr_active, &model_);
        fr_phase = 15;
    }
};

TEST_F(LiveTest, AltitudeAnswersFromTheMeshCloseBy)
{
    float altitude = 0.0f;
    uint32_t type = 99;
    const float far_up[3] = {R0 + 10001.0f, 0.0f, 0.0f};
    EXPECT_EQ(fr_det_altitude(far_up, &altitude, &type), 1);
    EXPECT_FLOAT_EQ(altitude, 10001.0f);

    // Every midpoint has noise height 0: the surface under +x lies at the floor, 0.06 relief below
    // the sphere's corners. On the mesh it is 0, below it negative, both exact answers.
    float ground = 0.0f;
    const float probe[3] = {R0 + 100.0f, 0.0f, 0.0f};
    ASSERT_EQ(fr_det_altitude(probe, &ground, &type), 0);
    EXPECT_EQ(type, 3u);
    const float surface_x = R0 + 100.0f - ground;
    const float on[3] = {surface_x, 0.0f, 0.0f}, below[3] = {surface_x - 50.0f, 0.0f, 0.0f};
    EXPECT_EQ(fr_det_altitude(on, &altitude, &type), 0);
    EXPECT_NEAR(altitude, 0.0f, 0.1f);
    EXPECT_EQ(fr_det_altitude(below, &altitude, &type), 0);
    EXPECT_NEAR(altitude, -50.0f, 0.1f);

    // Before phase 9 the sphere answers; with no live surface a fixed far value.
    fr_phase = 8;
    EXPECT_EQ(fr_det_altitude(probe, &altitude, &type), 1);
    EXPECT_FLOAT_EQ(altitude, 100.0f);
    fr_phase = 15;
    float normal[3];
    uint8_t face_type = 0;
    EXPECT_EQ(fr_det_pos_face(probe, normal, &face_type), 0);
    EXPECT_GT(normal[0], 0.9f);
    fr_active = nullptr;
    EXPECT_EQ(fr_det_altitude(probe, &altitude, &type), 1);
    EXPECT_EQ(altitude, 1000000.0f);
    // A mesh left behind is not reported as ground.
    EXPECT_EQ(fr_det_pos_face(probe, normal, &face_type), 1);
}

TEST_F(LiveTest, OutsideTheMeshNoFaceAndAWarning)
{
    ut_warnings_on = 1;
    EXPECT_EQ(fr_det_pos_height(1.0e6f, 1.0e6f, nullptr), 9999999.0f);
    EXPECT_NE(read_file("warn_fl.txt").find("Unable to find position on Planet"), std::string::npos);
}

TEST(SurfacePlane, EdgeOnFaceHasNoHeight)
{
    const MTT_vector a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
    EXPECT_FLOAT_EQ(fr_det_plane_height(&a, &b, &c, 0.25f, 0.25f), 0.0f);
    const MTT_vector d = {0, 0, 0}, e = {1, 0, 0}, f = {0, 0, 1}; // seen edge-on along z
    EXPECT_EQ(fr_det_plane_height(&d, &e, &f, 0.25f, 0.0f), 9999999.0f);
}

TEST_F(MachineTest, DaylightFollowsTheSunsHeight)
{
    // a . s is the cosine between "towards the planet" and "planet to sun".
    const struct {
        float x, z;
        float light;
    } cases[] = {
        {2.0f * R0, 0.0f, 1.0f},                  // a.s = -1: noon
        {0.0f, 2.0f * R0, std::pow(0.2f, 0.25f)}, // a.s = 0: the horizon
        {-2.0f * R0, 0.0f, 0.0f},                 // midnight
    };
    for (const auto &c : cases) {
        const float p[3] = {c.x, 0.0f, c.z};
        EXPECT_NEAR(fr_det_daylight(p), c.light, 1e-5f) << c.x << " " << c.z;
    }
    // Exactly 0 past a . s = 0.2 and exactly 1 past -0.8.
    const float dusk[3] = {-0.25f * R0, std::sqrt(1.0f - 0.0625f) * R0, 0.0f};
    EXPECT_EQ(fr_det_daylight(dusk), 0.0f);
    const float day[3] = {0.85f * R0, std::sqrt(1.0f - 0.7225f) * R0, 0.0f};
    EXPECT_EQ(fr_det_daylight(day), 1.0f);
}

TEST_F(MachineTest, NearFacesWithinThreeThousandOfTheCamera)
{
    FRT_fractal_poly *m = fr_split_poly;
    fr_phase = 8;
    const float camera[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(fr_det_near_faces_p1(fr_planet, camera), 1u); // before phase 9: nothing
    fr_phase = 9;
    // Three faces whose first corners sit at 2999, exactly 3000 and 0 (but type 2) from the camera.
    m->face_count = 3;
    m->vertices[0] = {2999.0f, 0.0f, 0.0f};
    m->vertices[1] = {0.0f, 3000.0f, 0.0f};
    m->vertices[2] = {0.0f, 0.0f, 0.0f};
    for (uint32_t f = 0; f < 3; ++f) {
        m->faces[f].vertex[0] = f;
        m->faces[f].type = f == 2 ? 2 : 3;
    }
    EXPECT_EQ(fr_det_near_faces_p1(fr_planet, camera), 0u);
    EXPECT_EQ(frnr_near_count, 1u);
    EXPECT_FLOAT_EQ(frnr_near_faces[0].corners[0][0], 2999.0f);

    // Exactly 1200 near faces, the last one at the last face: the list is full and says so.
    ut_warnings_on = 1;
    m->face_count = 1200;
    for (uint32_t f = 0; f < 1200; ++f) {
        m->faces[f].vertex[0] = 2;
        m->faces[f].type = 3;
    }
    fr_det_near_faces_p1(fr_planet, camera);
    EXPECT_EQ(frnr_near_count, 1200u);
    EXPECT_NE(read_file("warn_fl.txt").find("Near Face Overflow 1200 out 1200 faces"),
              std::string::npos);
}

TEST_F(MachineTest, NearCycleWaitsForPhaseNineThenRunsItsPhases)
{
    const float camera[3] = {R0, 0.0f, 0.0f};
    fr_phase = 5;
    frnr_near_faces_sd(fr_planet, camera);
    EXPECT_EQ(frnr_near_phase, 0u);
    fr_phase = 9;
    for (uint32_t expect : {1u, 2u, 5u, 0u}) {
        frnr_near_faces_sd(fr_planet, camera);
        EXPECT_EQ(frnr_near_phase, expect);
    }
}

// Before a display-mode change the load is finished without its map: the change blanks the
// surface texture and paints it whole afterwards, so painting it here would be thrown away.
TEST_F(MachineTest, CompletionBeforeARepaintLeavesTheLoadsMapUnpainted)
{
    const uint32_t MARK = 0xA5A5A5A5u;
    std::vector<uint32_t> texels(16 * 8, MARK);
    BMT_texture map = {};
    map.width = 16;
    map.height = 8;
    map.map_capacity = 16 * 8;
    map.pixels = texels.data();
    fr_noise_layer.texture = &map;
    const auto painted = [&texels, MARK]() {
        return std::count(texels.begin(), texels.end(), MARK) != static_cast<long>(texels.size());
    };
    fr_complete_fractal_unpainted();
    EXPECT_EQ(fr_phase, 5);
    EXPECT_EQ(fr_text_planet, 1) << "the load's other work is done";
    EXPECT_FALSE(painted());
    EXPECT_EQ(fr_hold_paint, 0);
    // The plain completion of the same load paints the map.
    fr_phase = 0;
    fr_complete_fractal();
    EXPECT_EQ(fr_phase, 5);
    EXPECT_TRUE(painted());
    fr_noise_layer.texture = nullptr;
}

TEST_F(MachineTest, CompletionRunsToTheNextCycleAndStopsAtTheCap)
{
    // From the load, silently to phase 5 and then one cycle: the surface becomes live.
    fr_complete_fractal_status(0);
    EXPECT_EQ(fr_phase, 5);
    EXPECT_EQ(fr_active, &model_);
    // From phase 5, one whole cycle (at least 50 steps) before returning.
    fr_complete_fractal();
    EXPECT_EQ(fr_phase, 5);
    EXPECT_GE(fr_step_count, 50u);

    // A machine that never returns to phase 5 (a ring planet's, here doing nothing) is cut off
    // with one error entry.
    fr_planet->ring = 1;
    fr_phase = 9;
    fr_complete_fractal();
    fr_complete_fractal_status(9);
    fr_planet->ring = 0;
    const std::string log = read_file("error_fl.txt");
    size_t count = 0;
    for (size_t at = log.find("did not finish"); at != std::string::npos;
         at = log.find("did not finish", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST(SurfaceProgress, TextsAndPercentagesByPhase)
{
    char text[64];
    EXPECT_EQ(fr_progress_text(5, text, sizeof text), 33);
    EXPECT_STREQ(text, "EXECUTING : Fractal State");
    EXPECT_EQ(fr_progress_text(15, text, sizeof text), 90);
    EXPECT_STREQ(text, "LOADING : Fractal Vertex Buffers");
    FRT_fractal_poly *m = fr_split_poly;
    const uint32_t faces = m ? m->face_count : 0;
    if (m)
        m->face_count = 0;
    frve_face_cursor = 7;
    EXPECT_EQ(fr_progress_text(11, text, sizeof text), 0); // no faces: 0
    EXPECT_STREQ(text, "CREATING : Fractal Vegetation 7");
    if (m) {
        m->face_count = 200;
        fran_face_cursor = 50;
        EXPECT_EQ(fr_progress_text(12, text, sizeof text), 25);
        EXPECT_STREQ(text, "CREATING : Fractal Fauna 50");
        m->face_count = faces;
    }
}

} // namespace
