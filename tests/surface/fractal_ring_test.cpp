// The ring asteroid field on a small ringed planet at the origin (ring 10000-19000, unturned), with
// a band that has a gap: the machine's cycles and merges, the culls and the sheet's fade, and the
// fragments of shot asteroids.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry_kit.h"
#include "host/host_gfx.h"
#include "platform/platform_display.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// The ring spans radii 10000 to 19000, a width of 9000. The face_at helper below maps its 256 band
// columns over that width, about 35.16 units each.
constexpr float INNER = 10000.0f;
constexpr float OUTER = 19000.0f;
// With 35.16 units a column, the gap columns 100 to 139 cover radii from about 13516 to 14922.
// Column 120 falls inside the gap and column 30 does not.
constexpr uint32_t GAP_FIRST = 100, GAP_END = 140; // band columns with pixel 0

// Swaps the shared globals (ring image, planet table, poly table, fragment table) for vectors
// owned by the test, and restores the saved pointers in TearDown. This keeps one test's field from
// leaking into the next.
class RingTest : public TempDirTest {
protected:
    // Runs once per suite. Each table is allocated only when missing, so a process that already
    // built them reuses them.
    static void SetUpTestSuite()
    {
        mt_create_angle_tables();
        // The poly table and the per-class definition buffers are allocated together, guarded by
        // the table pointer alone.
        if (!sp_poly_table) {
            sp_poly_table = static_cast<SPT_poly_entry *>(
                in_malloc(SP_POLY_TABLE_SIZE * sizeof(SPT_poly_entry), "Poly Table"));
            for (int c = 0; c < SP_CLASSES; ++c)
                sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
                    sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records,
                    sp_poly_classes[c].label));
        }
        if (!fr_db)
            fr_init();
        if (!frrg_shapes)
            frrg_init();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        // The band image starts with one non-zero colour everywhere. The loop below then zeroes
        // the gap columns.
        image_.assign(PLRG_SIZE * PLRG_SIZE, 0x00806040u);
        old_image_ = plrg_image;
        plrg_image = image_.data();
        // The gap is cut into every row, so it is present whichever band row the planet selects.
        for (uint32_t row = 0; row < PLRG_SIZE; ++row)
            for (uint32_t c = GAP_FIRST; c < GAP_END; ++c)
                image_[row * PLRG_SIZE + c] = 0;
        // The table has eight entries. Only entry 6 is filled, and its number matches its index.
        planets_.assign(8, PLT_planet{});
        old_planets_ = sl_planets;
        sl_planets = planets_.data();
        model_ = RNT_poly{};
        PLT_planet &p = planets_[6];
        p.number = 6;
        p.type = 3;
        p.radius = 5000.0f;
        p.ring = 1;
        p.ring_inner_radius = INNER;
        p.ring_outer_radius = OUTER;
        p.gas_index = 1;
        p.ring_text_row = 20;
        p.poly = &model_;
        // The poly table gets one entry more than RN_MAX_POLYS. Fragments take their models from
        // it.
        polys_.assign(RN_MAX_POLYS + 1, RNT_poly{});
        old_polys_ = rn_polys;
        rn_polys = polys_.data();
        fragments_.assign(FRRG_MAX_ASTEROIDS, FRT_asteroid{});
        old_fragments_ = frrg_asteroids;
        frrg_asteroids = fragments_.data();
        // The machine asks where the player is through this hook. Answering with sc_view means
        // stand_at and direct writes to sc_view move the player the ring code sees.
        fr_player_position = [](float position[3]) {
            position[0] = sc_view.x;
            position[1] = sc_view.y;
            position[2] = sc_view.z;
        };
        in_user_settings.asteroid_create = 500;
        sc_view = SCT_view{};
        // These globals outlive a test, so the field and target state are cleared before each one.
        fr_active = frrg_active = nullptr;
        frrg_act_asteroids = nullptr;
        frrg_act_count = frrg_new_count = frrg_near_count = frrg_visible_count = 0;
        frrg_player_target = {};
        frrg_explode = nullptr;
    }
    void TearDown() override
    {
        fr_planet = nullptr;
        fr_active = frrg_active = nullptr;
        fr_first_cycle = 0;
        fr_phase = 0;
        fr_player_position = nullptr;
        sl_planets = old_planets_;
        plrg_image = old_image_;
        rn_polys = old_polys_;
        frrg_asteroids = old_fragments_;
        frrg_act_asteroids = nullptr;
        frrg_act_count = frrg_near_count = frrg_visible_count = 0;
        frrg_player_target = {};
        TempDirTest::TearDown();
    }

    // The viewer inside the ring at a radius, along the mesh's first vertex (+z).
    void stand_at(float radius)
    {
        // The viewer sits on the +z axis at the given radius, in the ring plane (face_at builds
        // faces with y = 0).
        sc_view.x = sc_view.y = 0.0f;
        sc_view.z = radius;
    }
    void load()
    {
        frrg_load_fractal(&planets_[6]);
    }
    // Steps until the machine has finished a merge (phase 10 done); false after too many.
    bool run_cycle()
    {
        for (int i = 0; i < 2000; ++i) {
            // The phase is read before the step. The step that ran phase 10 therefore ends the
            // loop, whatever phase it moves to.
            const uint8_t phase = fr_phase;
            frrg_cull_sd_fractal_poly_faces();
            if (phase == 10)
                return true;
        }
        // After 2000 steps without a merge the caller's assertion fails instead of the loop
        // hanging.
        return false;
    }
    // Finishes the cycle: phase 15 makes the field live.
    void finish_cycle()
    {
        frrg_cull_sd_fractal_poly_faces();
    }
    std::string errors()
    {
        return read_file("error_fl.txt");
    }
    // Counts overlapping matches too, because each search restarts one character past the previous
    // hit.
    static int occurrences(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    std::vector<uint32_t> image_;
    uint32_t *old_image_ = nullptr;
    std::vector<PLT_planet> planets_;
    PLT_planet *old_planets_ = nullptr;
    RNT_poly model_{};
    std::vector<RNT_poly> polys_;
    RNT_poly *old_polys_ = nullptr;
    std::vector<FRT_asteroid> fragments_;
    FRT_asteroid *old_fragments_ = nullptr;
};

TEST_F(RingTest, LoadingSplitsTheRingIntoTrianglesAndTheSheet)
{
    // Tracing is switched on only around the load, so the file holds just the loader's lines.
    ut_trace_file_on = 1;
    ut_restart_trace_file();
    load();
    ut_trace_file_on = 0;
    // The ring loader's own trace lines, in order.
    const std::string traces = read_file("trace_fl.txt");
    const size_t loading = traces.find("Loading Fractal"), init = traces.find("End of Init Fractal"),
                 loaded = traces.find("Fractal Loaded");
    ASSERT_NE(loading, std::string::npos);
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(loaded, std::string::npos);
    EXPECT_LT(loading, init);
    EXPECT_LT(init, loaded);
    EXPECT_EQ(fr_base_poly->face_count, 180u);
    EXPECT_EQ(fr_base_poly->vertex_count, 180u);
    EXPECT_EQ(fr_phase, 0);
    EXPECT_EQ(fr_first_cycle, 1);
    EXPECT_EQ(frrg_active, nullptr);
    // The first two faces come from one quad. Both use the shared edge between corners 1 and 2,
    // and the second face adds corner 3.
    const FRT_fractal_face &a = fr_base_poly->faces[0], &b = fr_base_poly->faces[1];
    EXPECT_EQ(a.vertex[0], 0u);
    EXPECT_EQ(a.vertex[1], 1u);
    EXPECT_EQ(a.vertex[2], 2u); // the quad's corner 3
    EXPECT_EQ(b.vertex[0], 1u);
    EXPECT_EQ(b.vertex[1], 3u);
    EXPECT_EQ(b.vertex[2], 2u);
    EXPECT_EQ(a.type, 9);
    EXPECT_FLOAT_EQ(frrg_ring_normal[1], -1.0f);
    const SPT_d3d_poly_def *sheet = sp_poly_table[frrg_ring_model_id].model;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->vertex_count, 541u);
    EXPECT_EQ(sheet->index_count, 540u);
    EXPECT_STREQ(sheet->name, "FRACTAL RING");
}

TEST_F(RingTest, CyclesBuildTheFieldAroundTheViewerAndKeepShotAsteroids)
{
    // At 11000 along +z the viewer is inside the ring, 1000 past its inner edge.
    stand_at(1.1f * INNER);
    load();
    ASSERT_TRUE(run_cycle());
    EXPECT_EQ(fr_level, 7);
    ASSERT_GT(frrg_new_count, 0u);
    EXPECT_EQ(frrg_retained_count, 0u);
    // On a first cycle nothing is retained, so the active field is exactly the newly made
    // asteroids.
    EXPECT_EQ(frrg_act_count, frrg_new_count);
    finish_cycle();
    EXPECT_EQ(frrg_active, &model_);

    // Ascending pairs; two asteroids a face, same shape; heights 0-840 in steps of 60.
    const FRT_ring_asteroid *t = frrg_act_asteroids;
    std::set<uint32_t> heights;
    for (uint32_t i = 0; i < frrg_act_count; ++i) {
        if (i > 0) {
            // The active list is sorted by history bits, then by history id. The retention and
            // merge checks below rely on that order.
            const bool ascending = t[i - 1].history_bits < t[i].history_bits ||
                                   (t[i - 1].history_bits == t[i].history_bits &&
                                    t[i - 1].history_id < t[i].history_id);
            ASSERT_TRUE(ascending) << i;
        }
        // A size_variant of 1 marks the second asteroid of a face's pair. It follows its partner
        // with the next history id and has the same shape.
        if (t[i].size_variant == 1) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(t[i - 1].history_id + 1, t[i].history_id);
            EXPECT_EQ(t[i - 1].shape, t[i].shape);
            EXPECT_FLOAT_EQ(t[i].radius, 225.0f);
            EXPECT_EQ(t[i].strength, 225);
        }
        const float h = t[i].position[1];
        // Height comes from the history id alone. For example, id 17 gives 17 % 15 = 2, so a
        // height of 120. Fifteen steps of 60 reach 840.
        EXPECT_FLOAT_EQ(h, static_cast<float>(t[i].history_id % 15u) * 60.0f);
        heights.insert(static_cast<uint32_t>(h));
    }
    EXPECT_EQ(*heights.begin(), 0u);
    EXPECT_EQ(*heights.rbegin(), 840u);
    EXPECT_EQ(heights.size(), 15u);

    // A shot asteroid stays destroyed while its face remains.
    const uint32_t bits = t[5].history_bits, id = t[5].history_id, made = frrg_act_count;
    frrg_act_asteroids[5].destroyed = 1;
    frrg_act_asteroids[5].damage = 200;
    ASSERT_TRUE(run_cycle());
    finish_cycle();
    // Standing still, every face of the new cycle matches one already active. All of them are
    // retained, and the marked asteroid keeps its damage.
    EXPECT_EQ(frrg_retained_count, frrg_new_count);
    EXPECT_EQ(frrg_act_count, made);
    EXPECT_EQ(frrg_act_asteroids[5].history_bits, bits);
    EXPECT_EQ(frrg_act_asteroids[5].history_id, id);
    EXPECT_EQ(frrg_act_asteroids[5].destroyed, 1);
    EXPECT_EQ(frrg_act_asteroids[5].damage, 200);

    // Once its face has left the field for a cycle, it comes back whole.
    stand_at(-1.1f * INNER);
    ASSERT_TRUE(run_cycle());
    finish_cycle();
    stand_at(1.1f * INNER);
    ASSERT_TRUE(run_cycle());
    finish_cycle();
    bool found = false;
    for (uint32_t i = 0; i < frrg_act_count; ++i)
        if (frrg_act_asteroids[i].history_bits == bits && frrg_act_asteroids[i].history_id == id) {
            found = true;
            EXPECT_EQ(frrg_act_asteroids[i].destroyed, 0);
            EXPECT_EQ(frrg_act_asteroids[i].damage, 0);
        }
    EXPECT_TRUE(found);
    const std::string e = errors();
    // None of the machine's consistency errors may appear across the three cycles.
    for (const char *bad : {"Asteroid overflow", "Non Unique asteroid ID", "Out of order faces",
                            "Retained + New Asteroid Mismatch"})
        EXPECT_EQ(e.find(bad), std::string::npos) << bad;
}

TEST_F(RingTest, AFarViewerTakesEveryFaceAndGetsNoAsteroids)
{
    stand_at(1.1f * INNER);
    load();
    ASSERT_TRUE(run_cycle());
    finish_cycle();
    ASSERT_GT(frrg_act_count, 0u);
    // Farther than a fifth of the outer radius from every first corner: all 180 faces, too many
    // to reach level 7, and the old field empties.
    sc_view.x = sc_view.z = 0.0f;
    // The viewer is 38000 above the ring plane.
    sc_view.y = 2.0f * OUTER;
    ASSERT_TRUE(run_cycle());
    EXPECT_EQ(fr_selected_faces, 180u);
    // 180 faces split to level 6 give 180 × 256 = 46080 faces, and the machine stops there. No
    // level-7 faces means no asteroids, and the old field is emptied.
    EXPECT_EQ(fr_level, 6);
    EXPECT_EQ(frrg_new_count, 0u);
    EXPECT_EQ(frrg_act_count, 0u);
}

TEST_F(RingTest, SixtyThreeFacesNeverReachLevelSeven)
{
    load();
    fr_first_cycle = 1;
    fr_phase = 6;
    FRT_fractal_poly &m = *fr_split_poly;
    // 63 base faces, as a selection would copy them.
    m.face_count = 63;
    // The remap table is reset to all-ones entries before fr_copy_base_vert runs over the corners.
    // The number of vertices copied is counted in `vertices`.
    std::memset(fr_db->base_remap, 0xFF, sizeof fr_db->base_remap);
    uint32_t vertices = 0;
    for (uint32_t f = 0; f < 63; ++f) {
        m.faces[f] = fr_base_poly->faces[f];
        // Each face gets a history record of {1, f}, matching the {1, slot} records face_at gives
        // its faces.
        fr_db->history[f] = {1, f};
        for (int k = 0; k < 3; ++k)
            fr_copy_base_vert(fr_base_poly, fr_split_poly, &m.faces[f].vertex[k], &vertices);
    }
    m.vertex_count = vertices;
    fr_level = 2;
    // Clears the merge counters so the run starts as a fresh cycle would.
    frrg_new_count = frrg_faces_done = frrg_merge_cursor = 0;
    ASSERT_TRUE(run_cycle());
    EXPECT_EQ(fr_level, 6);
    // 63 faces split four times from level 2 give 63 × 4⁴ = 16128 faces. That is enough to stop
    // the splits at level 6, so no asteroids are made.
    EXPECT_GE(fr_split_poly->face_count, 16128u);
    EXPECT_EQ(frrg_new_count, 0u);
}

TEST_F(RingTest, AGapColumnMakesNoAsteroid)
{
    load();
    fr_phase = 0;
    // Row 20 of the image is taken as the band, from the planet's ring_text_row.
    frrg_cull_sd_fractal_poly_faces(); // phase 0 sets the band
    ASSERT_EQ(frrg_ring_band, plrg_image + PLRG_SIZE * 20);
    // One face at the radius of column 120 (a gap), one at column 30.
    FRT_fractal_poly &m = *fr_split_poly;
    const auto face_at = [&](uint32_t column, uint32_t slot) {
        // The face's three corners average to z = r. Its centre therefore lies at the middle of
        // the column: 14236.3 for column 120 and 11072.3 for column 30.
        const float r = INNER + (static_cast<float>(column) + 0.5f) * (OUTER - INNER) / 256.0f;
        const uint32_t v = 3 * slot;
        m.vertices[v] = {-10.0f, 0.0f, r - 10.0f};
        m.vertices[v + 1] = {10.0f, 0.0f, r - 10.0f};
        m.vertices[v + 2] = {0.0f, 0.0f, r + 20.0f};
        m.faces[slot] = FRT_fractal_face{};
        for (int k = 0; k < 3; ++k)
            m.faces[slot].vertex[k] = v + k;
        fr_db->history[slot] = {1, slot};
    };
    face_at(120, 0);
    face_at(30, 1);
    m.face_count = 2;
    m.vertex_count = 6;
    // With no active list, nothing can be retained, and every asteroid counts as new.
    frrg_act_asteroids = nullptr;
    frrg_act_count = 0;
    uint32_t count = 0;
    frrg_merge_cursor = 0;
    // A gap column has pixel 0, and the face yields no asteroid.
    frrg_create_face_asteroids(0, &count);
    EXPECT_EQ(count, 0u);
    frrg_create_face_asteroids(1, &count);
    ASSERT_EQ(count, 2u);
    // The expected shape for column 30 traces as 8 × 30 = 240, 240 / 12 = 20, 20 / 8 = 2, and 2 %
    // 20 = 2.
    EXPECT_EQ(frrg_new_asteroids[0].shape, ((8u * 30u / 12u) / 8u) % 20u);
    EXPECT_EQ(frrg_new_asteroids[1].shape, frrg_new_asteroids[0].shape);
}

TEST_F(RingTest, ABandPastTheImageTakesBandZero)
{
    // Row 180 is beyond the band rows the image offers for this planet. The band falls back to row
    // 0 and an error is logged.
    planets_[6].gas_index = 9;
    planets_[6].ring_text_row = 180;
    load();
    frrg_cull_sd_fractal_poly_faces();
    EXPECT_EQ(frrg_ring_band, plrg_image);
    EXPECT_NE(errors().find("has no band of its own"), std::string::npos);
}

TEST_F(RingTest, AnOverflowIsLoggedOnceAndEndsTheBatches)
{
    load();
    fr_split_poly->face_count = 10;
    fr_level = 7;
    frrg_faces_done = 3;
    frrg_overflow_logged = 0;
    frrg_act_asteroids = nullptr;
    // The count starts one below the cap. The first call fills the last slot, and the second must
    // leave the count at the cap.
    uint32_t count = FRRG_MAX_RING_ASTEROIDS - 1;
    const float point[3] = {0.0f, 0.0f, 15000.0f};
    frrg_position_asteroid(point, 2, 0, &count, {1, 8}, 0, fr_split_poly);
    EXPECT_EQ(count, FRRG_MAX_RING_ASTEROIDS);
    frrg_position_asteroid(point, 2, 1, &count, {1, 9}, 0, fr_split_poly);
    EXPECT_EQ(count, FRRG_MAX_RING_ASTEROIDS);
    frrg_new_count = count;
    // On overflow the remaining batches are skipped: faces_done jumps from 3 to all 10 faces. The
    // error is written only once, even though two placements hit the cap.
    frrg_create_asteroids();
    EXPECT_EQ(frrg_faces_done, 10u);
    EXPECT_EQ(occurrences(errors(), "Asteroid overflow 98000 out of 98000"), 1);
}

TEST_F(RingTest, CullsListNearAsteroidsAndTheSheetFades)
{
    rn_view_window = {0, 1024, 512, 0, 1024, 512, 512};
    sc_view = SCT_view{};
    std::vector<FRT_ring_asteroid> t(5, FRT_ring_asteroid{});
    // Depths 500, 1000, 5, 1024 and 200000. Asteroid 3 is small (radius 4) and asteroid 4 is far
    // off.
    const float z[5] = {500.0f, 1000.0f, 5.0f, 1024.0f, 200000.0f};
    const float r[5] = {150.0f, 150.0f, 150.0f, 4.0f, 150.0f};
    for (int i = 0; i < 5; ++i) {
        t[i].position[2] = z[i];
        t[i].radius = r[i];
    }
    t[0].destroyed = 1;
    // The call gets 330 as its range argument.
    frrg_cull_asteroid(5, 330.0f, t.data());
    EXPECT_FLOAT_EQ(frrg_nearest_dist, 5.0f);
    // The destroyed one counts for the distance but is neither listed nor drawn; depth exactly 5
    // and a radius of exactly 2 pixels are not drawn; the far one is outside the box.
    EXPECT_EQ(frrg_near_count, 3u);
    ASSERT_EQ(frrg_visible_count, 1u);
    EXPECT_EQ(frrg_visible_asteroids[0].index, 1u);
    EXPECT_EQ(t[4].in_range, 0);
    // in_range is set for the destroyed asteroid and stays 0 for the one outside the box.
    EXPECT_EQ(t[0].in_range, 1);

    struct {
        float nearest, fade;
    } cases[] = {{1e9f, 1.0f}, {105000.0f, 0.5f}, {10000.0f, 0.0f}, {9999.0f, 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(frrg_sheet_fade(c.nearest), c.fade) << c.nearest;
    // A call with no asteroids resets the nearest distance to the far value 1e9.
    frrg_cull_asteroid(0, 330.0f, nullptr);
    EXPECT_FLOAT_EQ(frrg_nearest_dist, 1e9f);
}

TEST_F(RingTest, SplitsMakeFragmentsThatDriftSpinAndGo)
{
    // 19 slots in use: one fragment is made.
    for (int i = 0; i < FRRG_MAX_ASTEROIDS - 1; ++i)
        fragments_[i].poly = &polys_[1000 + i];
    FRT_ring_asteroid a{};
    a.radius = 150.0f;
    a.position[2] = 100.0f;
    a.shape = 7;
    frrg_split_asteroid(&a);
    EXPECT_EQ(a.destroyed, 1);
    FRT_asteroid &f = fragments_[FRRG_MAX_ASTEROIDS - 1];
    ASSERT_NE(f.poly, nullptr);
    // A 150 asteroid splits into fragments of 50, a third of its radius, with hit points equal to
    // that radius. The fragment keeps the parent's shape.
    EXPECT_FLOAT_EQ(f.radius, 50.0f);
    EXPECT_EQ(f.hit_points, 50);
    EXPECT_EQ(f.shape, 7u);
    EXPECT_EQ(f.poly->poly_def_id, SP_NO_POLY_DEF);
    EXPECT_GE(f.speed, 4.0f);
    EXPECT_LE(f.speed, 9.8f);

    // 225 asteroids give fragments of 50 or 75.
    for (auto &s : fragments_)
        s = FRT_asteroid{};
    // Poly models are freed between rounds, and each fragment is deleted after its check, so every
    // round starts with an empty table.
    for (auto &p : polys_)
        p.in_use = 0;
    for (int round = 0; round < 20; ++round) {
        FRT_ring_asteroid big{};
        big.radius = 225.0f;
        frrg_split_asteroid(&big);
        for (auto &s : fragments_) {
            if (!s.poly)
                continue;
            EXPECT_TRUE(s.radius == 50.0f || s.radius == 75.0f) << s.radius;
            frrg_delete_asteroid(&s);
        }
    }

    // Release at 9000 from the player, not at 8999.9; a spin of 99 wraps 3599 to 98.
    ASSERT_EQ(frrg_create_asteroid_fragment(a.position, 1, 40.0f, 0.0f), 0);
    FRT_asteroid *g = nullptr;
    for (auto &s : fragments_)
        if (s.poly)
            g = &s;
    ASSERT_NE(g, nullptr);
    g->spin[0] = 99;
    // 3599 + 99 = 3698. That wraps past 3600 to 98.
    g->poly->ax = 3599;
    g->poly->x = g->poly->y = 0.0f;
    g->poly->z = 8999.9f;
    frrg_move_asteroid(g);
    ASSERT_NE(g->poly, nullptr);
    EXPECT_EQ(g->poly->ax, 98u);
    RNT_poly *model = g->poly;
    g->poly->z = 9000.0f;
    frrg_move_asteroid(g);
    // Release frees both the fragment's model and its poly pointer. A later delete on the released
    // fragment then reports 1.
    EXPECT_EQ(g->poly, nullptr);
    EXPECT_EQ(model->in_use, 0);
    EXPECT_EQ(frrg_delete_asteroid(g), 1);

    // A beam-killed fragment waits, and goes at 9000.
    ASSERT_EQ(frrg_create_asteroid_fragment(a.position, 1, 40.0f, 0.0f), 0);
    for (auto &s : fragments_)
        if (s.poly)
            g = &s;
    // In state 2 the fragment stays in place below 9000 and is released only once it reaches 9000.
    g->state = 2;
    g->poly->z = 8999.0f;
    frrg_move_asteroid(g);
    EXPECT_NE(g->poly, nullptr);
    g->poly->z = 9000.0f;
    frrg_move_asteroid(g);
    EXPECT_EQ(g->poly, nullptr);
}

TEST_F(RingTest, ReleasingTheTargetedFragmentClearsTheTarget)
{
    uint8_t kind = 3;
    uint32_t slot = 0;
    const void *object = &polys_[0];
    // The target is held through three pointers: kind, slot index and object. Delete writes
    // through them when the fragment it removes is the target.
    frrg_player_target = {&kind, &slot, &object};
    const float at[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_EQ(frrg_create_asteroid_fragment(at, 0, 40.0f, 1.0f), 0);
    ASSERT_EQ(frrg_create_asteroid_fragment(at, 0, 40.0f, 1.0f), 0);
    // Slot 1 is not the stored slot 0, so the target is left alone.
    frrg_delete_asteroid(&fragments_[1]); // another fragment: the target stays
    EXPECT_EQ(kind, 3);
    EXPECT_NE(object, nullptr);
    frrg_delete_asteroid(&fragments_[0]);
    // Deleting the targeted fragment sets the kind to 255 and clears the object.
    EXPECT_EQ(kind, 255);
    EXPECT_EQ(object, nullptr);
    // A target of another kind keeps its kind; only the stored index is reset.
    kind = 0;
    slot = 0;
    ASSERT_EQ(frrg_create_asteroid_fragment(at, 0, 40.0f, 1.0f), 0);
    object = &polys_[5];
    frrg_delete_asteroid(&fragments_[0]);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(object, &polys_[5]);
}

TEST_F(RingTest, TheNearestRockSkipsDestroyedOnesAndFragmentsAreLookedUpApart)
{
    const float from[3] = {0.0f, 0.0f, 0.0f};
    float at[3] = {};
    EXPECT_FALSE(frrg_det_nearest(from, false, at)); // nothing near, no fragment
    EXPECT_FALSE(frrg_det_nearest(from, true, at));
    FRT_ring_asteroid rocks[3] = {};
    rocks[0].position[2] = 100.0f;
    // The rocks lie at 100, 300 and 200. With the first one destroyed, the nearest live rock is
    // the one at 200 on −y.
    rocks[0].destroyed = 1; // the nearest is shot: the next one is taken
    rocks[1].position[0] = 300.0f;
    rocks[2].position[1] = -200.0f;
    for (uint32_t i = 0; i < 3; ++i)
        frrg_near_asteroids[i] = {&rocks[i], 0.0f};
    frrg_near_count = 3;
    ASSERT_TRUE(frrg_det_nearest(from, false, at));
    EXPECT_FLOAT_EQ(at[1], -200.0f);
    // The rock list is not searched for fragments, and with no fragment yet the answer is false.
    EXPECT_FALSE(frrg_det_nearest(from, true, at)); // rocks are not fragments
    const float f1[3] = {0.0f, 0.0f, 500.0f}, f2[3] = {50.0f, 0.0f, 0.0f};
    ASSERT_EQ(frrg_create_asteroid_fragment(f1, 0, 40.0f, 1.0f), 0);
    ASSERT_EQ(frrg_create_asteroid_fragment(f2, 0, 40.0f, 1.0f), 0);
    ASSERT_TRUE(frrg_det_nearest(from, true, at));
    // Of the fragments at 500 and 50, the nearer one at x = 50 is returned.
    EXPECT_FLOAT_EQ(at[0], 50.0f);
}

TEST_F(RingTest, ShapesFillTheirBufferAndAFailedLockKeepsTheEarlierMeshes)
{
    // A small sphere stand-in: an octahedron of radius 20 with its vertex normals.
    auto sphere = std::make_unique<SDT_comp_poly_def>();
    auto temp = std::make_unique<SDT_comp_poly_def>();
    const MTT_vector v[6] = {{20, 0, 0}, {-20, 0, 0}, {0, 20, 0}, {0, -20, 0}, {0, 0, 20}, {0, 0, -20}};
    const uint32_t f[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                              {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (int i = 0; i < 6; ++i) {
        sphere->vertices[i] = v[i];
        sphere->normals[i] = {v[i].x / 20, v[i].y / 20, v[i].z / 20};
    }
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            sphere->faces[i].vertex[k] = f[i][k];
    sphere->vertex_count = 6;
    sphere->face_count = 8;
    // The planet mesh pointers are swapped for the octahedron and restored at the end.
    SDT_comp_poly_def *old_small = pl_small_planet, *old_temp = pl_temp_planet;
    pl_small_planet = sphere.get();
    pl_temp_planet = temp.get();
    // Rows 20 to 39 of column 44 get distinct colours from 0x010203 up. Every vertex colour must
    // then fall inside that range of 20 values.
    for (uint32_t row = 0; row < 20; ++row)
        image_[(20 + row) * PLRG_SIZE + 44] = 0x010203u + row;
    frrg_ring_band = plrg_image + PLRG_SIZE * 20;

    host_gfx_reset_test_controls();
    HostObject *dd = nullptr, *d3d = nullptr, *vb = nullptr;
    ASSERT_EQ(host_dd_create(&dd), HOST_OK);
    ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, 0x252, 7300};
    ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_OK);
    FRT_asteroid_shape shape{};
    shape.shape = 3; // colour column 3 x 256 / 20 + 6 = 44
    FRT_vb_group group{};
    ASSERT_EQ(frrg_create_shaded_asteroid(&shape, vb, &group), 0);
    const float sizes[8] = {150, 225, 300, 375, 50, 75, 100, 125};
    uint32_t next = 0;
    // There are eight meshes: four large, then four small, packed end to end. Each has 24
    // vertices, the octahedron's 8 faces times 3 corners, so 192 vertices in all.
    for (int i = 0; i < 8; ++i) {
        const FRT_asteroid_mesh &m = i < 4 ? shape.large[i] : shape.small[i - 4];
        EXPECT_EQ(m.first_vertex, next);
        EXPECT_EQ(m.vertex_count, 24u);
        EXPECT_FLOAT_EQ(m.size, sizes[i]);
        next += m.vertex_count;
    }
    void *data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(host_vb_lock(vb, 0, &data, &size), HOST_OK);
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    // Vertices are 44 bytes apart, with the position first and the colour at byte 24. Each
    // vertex's distance from the centre must lie between its mesh size and 18 percent beyond it.
    for (uint32_t i = 0; i < next; ++i) {
        float p[3];
        uint32_t colour;
        std::memcpy(p, bytes + 44 * i, sizeof p);
        std::memcpy(&colour, bytes + 44 * i + 24, sizeof colour);
        const float r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // The first 96 vertices belong to the large meshes, in blocks of 24.
        const float s = i < 96 ? sizes[i / 24] : sizes[4 + (i - 96) / 24];
        EXPECT_GE(r, s * 0.999f);
        EXPECT_LE(r, s * 1.181f);
        EXPECT_GE(colour & 0xFFFFFFu, 0x010203u);
        EXPECT_LE(colour & 0xFFFFFFu, 0x010203u + 19u);
    }
    ASSERT_EQ(host_vb_unlock(vb), HOST_OK);

    const FRT_asteroid_shape before = shape;
    host_gfx_fail_call(HOST_CALL_VB_LOCK, HOST_E_FAIL, 1);
    // When the lock fails, the call returns 1. The byte compare below shows the shape's mesh
    // records are left as they were.
    EXPECT_EQ(frrg_create_shaded_asteroid(&shape, vb, &group), 1);
    host_gfx_fail_call(HOST_CALL_VB_UNLOCK, HOST_E_FAIL, 1);
    EXPECT_EQ(frrg_create_shaded_asteroid(&shape, vb, &group), 1);
    EXPECT_EQ(std::memcmp(&before, &shape, sizeof shape), 0);
    const std::string e = errors();
    EXPECT_NE(e.find("Failed to Lock VB"), std::string::npos);
    EXPECT_NE(e.find("Failed to Unlock VB"), std::string::npos);

    // Failure injection is cleared before the buffer and device are released.
    host_gfx_reset_test_controls();
    host_release(vb);
    host_release(d3d);
    host_release(dd);
    pl_small_planet = old_small;
    pl_temp_planet = old_temp;
}

// The pass on a null device: the sheet follows the nearest asteroid in the box.
TEST_F(RingTest, TheSheetFadesAsTheCameraNearsTheAsteroids)
{
    host_gfx_reset_test_controls();
    HostObject *dd = nullptr, *primary = nullptr, *back = nullptr, *d3d = nullptr, *dev = nullptr;
    ASSERT_EQ(host_dd_create(&dd), HOST_OK);
    // A 64 × 48 display is enough; only the draw order and the material alpha are checked.
    ASSERT_EQ(host_dd_set_display_mode(dd, 64, 48, 32, 0, 0), HOST_OK);
    HostSurfaceDesc desc = {};
    desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &primary), HOST_OK);
    ASSERT_EQ(host_surface_get_attached(primary, HOST_CAPS_BACKBUFFER, &back), HOST_OK);
    ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
    ASSERT_EQ(host_d3d_create_device(d3d, HOST_IID_TNL_HAL_DEVICE, back, &dev), HOST_OK);
    HostObject *old_device = in_dx.device;
    in_dx.device = dev;
    // The state cache is reset after the device is swapped in, and again after it is swapped back.
    d3d_reset_state_cache();

    // The draw hook is a captureless lambda so it converts to a function pointer. The static
    // vector is how it records each draw without a capture.
    static std::vector<std::pair<uint32_t, float>> drawn;
    // The material alpha is read at the moment of each draw, so it is the value the sheet was
    // drawn with.
    frrg_draw_poly = [](RNT_poly *poly) { drawn.push_back({poly->poly_def_id, d3d_material.diffuse.a}); };
    frrg_active = &model_;
    rn_view_window = {0, 1024, 512, 0, 1024, 512, 1024}; // a box of 168960 each way
    sc_view = SCT_view{};
    std::vector<FRT_ring_asteroid> field(1, FRT_ring_asteroid{});
    field[0].radius = 150.0f;
    frrg_act_asteroids = field.data();
    struct {
        uint32_t count;
        float z;
        bool sheet;
        float alpha;
    } cases[] = {{0, 0.0f, true, 0.7f},
                 {1, 105000.0f, true, 0.35f},
                 {1, 10000.0f, true, 0.0f},
                 {1, 9999.0f, false, 0.0f}};
    for (const auto &c : cases) {
        drawn.clear();
        field[0].position[2] = c.z;
        frrg_act_count = c.count;
        frrg_render_fractal_planet();
        ASSERT_GE(drawn.size(), 1u) << c.z;
        EXPECT_EQ(drawn[0].first, model_.poly_def_id); // the planet first
        ASSERT_EQ(drawn.size(), c.sheet ? 2u : 1u) << c.z;
        if (c.sheet) {
            EXPECT_EQ(drawn[1].first, frrg_ring_model_id);
            EXPECT_NEAR(drawn[1].second, c.alpha, 1e-6f) << c.z;
        }
    }
    frrg_draw_poly = nullptr;
    frrg_act_asteroids = nullptr;
    frrg_act_count = 0;
    in_dx.device = old_device;
    d3d_reset_state_cache();
    // Objects are released in the reverse order of their creation.
    for (HostObject *o : {dev, d3d, back, primary, dd})
        host_release(o);
    host_gfx_reset_test_controls();
}

} // namespace
