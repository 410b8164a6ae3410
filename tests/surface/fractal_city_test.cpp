// City layouts, culls and drawing on a hand-made City DB (one city and one base), with the
// renderer's calls counted through the drawing services.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/models.h"
#include "base/screen.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each drawing hook bumps one counter here. poly_ids records the poly_def_id of every poly drawn,
// in call order, so tests can check both what was drawn and the order it was drawn in.
struct Calls {
    uint32_t mtrl = 0, opaque0 = 0, opaque1 = 0, mesh = 0, alpha = 0, trains = 0, polys = 0;
    std::vector<uint32_t> poly_ids;
};
// The hooks in SetUp are captureless lambdas, so they can only reach this file-scope record. SetUp
// clears it before each test.
Calls calls;

class CityTest : public TempDirTest {
protected:
    // fr_init runs only while fr_db is null, so every suite in the binary shares one surface
    // database. The angle tables are built before any layout or cull in the suite.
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
        planet_ = PLT_planet{};
        // face_for seeds with hip_id + number * 8192 + face, so with these values face 0 seeds
        // 3821 + 8192 = 12013.
        planet_.hip_id = 3821;
        planet_.number = 1;
        // fr_planet points into this fixture, so TearDown must null it before planet_ goes away.
        fr_planet = &planet_;
        // Zeroing the split poly's position and angles keeps an earlier test's frame from carrying
        // into this test's layouts.
        std::memset(fr_split_poly->position, 0, sizeof fr_split_poly->position);
        std::memset(fr_split_poly->angles, 0, sizeof fr_split_poly->angles);
        db_ = std::make_unique<FRBDT_city_db>();
        frbd_city_db = db_.get();
        // Instance 0 is the city and instance 1 the base. Tests that want only the city set bases
        // to 0.
        db_->cities = 1;
        db_->bases = 1;
        db_->building_size = 140.0f;
        // The city gets radius 3000 and seed face 7; the base gets radius 1500 and face 9.
        place(0, 3000.0f, 7);
        place(1, 1500.0f, 9);
        builds_ = std::make_unique<SDBDT_build_db>();
        // Every design gets one part and a collision radius of 100, so any design index a layout
        // or cull picks reads filled-in data.
        for (SDBDT_build &b : builds_->builds) {
            b.part_count = 1;
            b.collision.radius = 100.0f;
        }
        sdbd_build_db = builds_.get();
        sl_system_state.race = 0;
        // Both building counts and the layout counters start at zero, so frbd_create_city begins
        // with the first instance.
        frbd_building_count = frbd_active_building_count = 0;
        frbd_reset_counters();
        calls = Calls{};
        // The hooks in order are material, opaque, mesh, alpha, trains and polys, followed by the
        // night flag's address, the ambient colour and a null. The opaque hook splits its count by
        // its pass argument, so each pass can be checked on its own.
        frbd_draw = {
            [](SDBDT_build *, const float *, uint32_t, uint32_t, uint32_t, uint32_t) { ++calls.mtrl; },
            [](SDBDT_build *, const float *, uint32_t, uint32_t pass, uint32_t, uint32_t, uint32_t,
               uint32_t) { ++(pass ? calls.opaque1 : calls.opaque0); },
            [](SDBDT_build *, const float *, uint32_t, uint32_t, uint32_t, uint32_t) { ++calls.mesh; },
            [](SDBDT_build *, const float *, uint32_t, uint32_t, uint32_t, uint32_t) { ++calls.alpha; },
            [](const SDSHT_ship_design *, const float *, uint8_t, uint32_t, uint32_t, uint32_t) {
                ++calls.trains;
            },
            [](RNT_poly *p, float) {
                ++calls.polys;
                calls.poly_ids.push_back(p->poly_def_id);
            },
            &night_,
            ambient_,
            nullptr};
        // The table holds night_'s address, not its value, so a test can switch night on later (as
        // the render test does) without rebuilding frbd_draw.
        night_ = 0;
        sc_view = SCT_view{};
        // With proj_scale 640, the cull tests work out projected radii as radius × 640 / z.
        rn_view_window.proj_scale = 640;
        rn_view_window.half_width = 640;
        rn_view_window.half_height = 512;
    }
    void TearDown() override
    {
        // These globals point into fixture members that are freed after TearDown. frbd_draw's
        // hooks and its night pointer are dropped for the same reason.
        frbd_city_db = nullptr;
        sdbd_build_db = nullptr;
        fr_planet = nullptr;
        frbd_draw = {};
        TempDirTest::TearDown();
    }
    // Site i on the planet's surface along -z of the mesh frame, of layout radius `size`.
    void place(uint32_t i, float size, uint32_t face)
    {
        // The whole instance is reset first, so lod, visible, station_city and pad data from an
        // earlier call do not survive a re-placement.
        SDBDT_build_inst &inst = db_->instances[i];
        inst = SDBDT_build_inst{};
        inst.city.face = face;
        inst.city.centre[2] = -20000.0f;
        // Sites sit 9000 apart on x: the city at x = 0, the base at x = 9000.
        inst.city.centre[0] = i * 9000.0f;
        inst.size = size;
        // By default a site has no base model; the parts test gives instance 0 one explicitly.
        inst.base.poly_def_id = SP_NO_POLY_DEF;
        inst.detail_scale = 1.0f;
    }
    // frbd_create_city works in steps and returns nonzero once the phase ends. The 100-call cap
    // turns a phase that never ends into a failing test instead of a hang. The finished table is
    // then copied into the active list, which is what the culls read.
    void lay_out()
    {
        frbd_building_count = 0;
        frbd_reset_counters();
        int steps = 0;
        while (!frbd_create_city() && ++steps < 100) {
        }
        frbd_active_building_count = frbd_building_count;
        std::memcpy(frbd_active_buildings, frbd_buildings, sizeof(FRT_building) * frbd_building_count);
    }
    std::vector<FRT_building> pieces(uint32_t instance) const
    {
        // The result is valid only after lay_out, since it reads the offsets and per-instance
        // counts that the layout writes.
        const uint32_t first = frbd_first_building[instance];
        return {frbd_buildings + first, frbd_buildings + first + db_->instances[instance].building_count};
    }
    // A site seed whose city parameter draw is `draw`.
    uint32_t face_for(uint32_t draw) const
    {
        // The search reseeds for each face from 0 upwards and returns the first face whose first
        // mt_rand() % 10 equals draw. It has no upper bound.
        for (uint32_t face = 0;; ++face) {
            mt_srand(planet_.hip_id + planet_.number * 8192u + face);
            if (mt_rand() % 10 == draw)
                return face;
        }
    }
    static bool near_point(const FRT_building &b, const float p[3])
    {
        // The match is a 1-unit box on each axis, not a distance.
        return std::fabs(b.position[0] - p[0]) < 1.0f && std::fabs(b.position[1] - p[1]) < 1.0f &&
               std::fabs(b.position[2] - p[2]) < 1.0f;
    }
    PLT_planet planet_{};
    std::unique_ptr<FRBDT_city_db> db_;
    std::unique_ptr<SDBDT_build_db> builds_;
    uint32_t night_ = 0;
    // This array is passed into frbd_draw as the ambient colour.
    uint8_t ambient_[3] = {10, 20, 30};
};

TEST_F(CityTest, AHumanLayoutIsTheSameEveryTimeAndUsesOnlyItsDesigns)
{
    lay_out();
    ASSERT_GT(frbd_building_count, 500u);
    // A copy is taken here because the second lay_out overwrites frbd_buildings in place.
    std::vector<FRT_building> first(frbd_buildings, frbd_buildings + frbd_building_count);
    const uint32_t trains = frbd_train_count;
    // The city's pieces are laid out first, so the base's first index equals the city's piece
    // count.
    EXPECT_EQ(frbd_first_building[1], db_->instances[0].building_count);
    EXPECT_EQ(db_->instances[0].building_count + db_->instances[1].building_count, frbd_building_count);
    for (const FRT_building &b : pieces(0)) {
        const uint32_t d = b.design;
        EXPECT_TRUE(d == 0 || d == 1 || (d >= 10 && d <= 12) || (d >= 15 && d <= 37)) << d;
    }
    for (const FRT_building &b : pieces(1))
        EXPECT_FALSE(b.design >= 27 && b.design <= 30) << b.design;
    EXPECT_EQ(frbd_cities[1].first_train, frbd_cities[1].end_train); // a base has no trains
    // Pieces 15 apart share their z-bias.
    EXPECT_EQ(frbd_buildings[3].z_bias, frbd_buildings[18].z_bias);

    lay_out();
    ASSERT_EQ(frbd_building_count, first.size());
    EXPECT_EQ(frbd_train_count, trains);
    // Identical inputs must give a byte-identical table and the same train count.
    EXPECT_EQ(std::memcmp(first.data(), frbd_buildings, first.size() * sizeof(FRT_building)), 0);
}

TEST_F(CityTest, StreetCellsAndHiddenFillsMakeNoPieceAtAnyLevel)
{
    place(0, 4500.0f, face_for(1)); // up to 8 storeys
    // With no base, every piece in the table belongs to the city.
    db_->bases = 0;
    lay_out();
    const FRT_city &c = frbd_cities[0];
    uint32_t checked_streets = 0, checked_hidden = 0;
    // The loops run to grid_width inclusive, covering grid_width + 1 points per side.
    for (uint32_t y = 0; y <= c.grid_width; ++y)
        for (uint32_t x = 0; x <= c.grid_width; ++x)
            for (uint32_t L = 0; L < 10; ++L) {
                const int32_t t0 = c.levels[0][y][x];
                const int32_t t = c.levels[L][y][x];
                // A level-0 type of 13 or 14 marks a street cell, which stays empty at every
                // level. Type 500 above ground marks a hidden fill.
                const bool street = t0 == 13 || t0 == 14;
                const bool hidden = L > 0 && t == 500;
                if (!street && !hidden)
                    continue;
                checked_streets += street;
                checked_hidden += hidden;
                float p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = c.grid[y][x][k] + L * c.storey[k];
                for (const FRT_building &b : pieces(0))
                    ASSERT_FALSE(near_point(b, p)) << "cell " << x << "," << y << " level " << L;
            }
    // Only hidden fills are required to occur; the street count is not asserted.
    EXPECT_GT(checked_hidden, 0u);
    (void)checked_streets;
}

TEST_F(CityTest, SmallCitiesHaveNoRailwaysAndDraws0And7GiveTheSameGrid)
{
    // A radius of 1000 counts as small here: no trains, and none of designs 1 or 27–31.
    place(0, 1000.0f, 3);
    db_->bases = 0;
    lay_out();
    EXPECT_EQ(frbd_cities[0].first_train, frbd_cities[0].end_train);
    for (const FRT_building &b : pieces(0))
        EXPECT_FALSE(b.design == 1 || (b.design >= 27 && b.design <= 31)) << b.design;

    const uint32_t f0 = face_for(0), f7 = face_for(7);
    place(0, 3000.0f, f0);
    lay_out();
    // The first city is copied because the next lay_out rewrites frbd_cities[0].
    auto a = std::make_unique<FRT_city>(frbd_cities[0]);
    place(0, 3000.0f, f7);
    lay_out();
    const FRT_city &b = frbd_cities[0];
    EXPECT_EQ(a->rail_levels, b.rail_levels);
    EXPECT_EQ(a->max_level, b.max_level);
    EXPECT_EQ(a->garden_divisor, b.garden_divisor);
    EXPECT_EQ(std::memcmp(a->heights, b.heights, sizeof b.heights), 0);
    // Only the first two levels of the level table are compared.
    EXPECT_EQ(std::memcmp(a->levels, b.levels, sizeof(b.levels[0]) * 2), 0);
}

TEST_F(CityTest, AnOversizedRadiusIsHeldAtTheGrid)
{
    // A radius of 1e6 is clamped to FRBD_MAX_GRID_CELLS, and the piece count still stays within
    // the table.
    place(0, 1.0e6f, 3);
    db_->bases = 0;
    lay_out();
    EXPECT_EQ(frbd_cities[0].grid_width, FRBD_MAX_GRID_CELLS);
    EXPECT_GT(frbd_building_count, 0u);
    EXPECT_LE(frbd_building_count, static_cast<uint32_t>(FRBD_MAX_BUILDINGS));
}

TEST_F(CityTest, AlienSitesStackRingAndCrownInOrder)
{
    db_->alien = 1;
    lay_out();
    // Alien layouts give fixed counts: 34 pieces for the city, 27 for the base.
    ASSERT_EQ(db_->instances[0].building_count, 34u);
    ASSERT_EQ(db_->instances[1].building_count, 27u);
    const std::vector<FRT_building> city = pieces(0);
    std::vector<uint32_t> designs;
    for (const FRT_building &b : city)
        designs.push_back(b.design);
    const std::vector<uint32_t> want = {41, 41, 41, 41, 43, 43, 43, 44, 44, 44, 44, 44, 44, 44, 44,
                                        42, 39, 42, 39, 42, 39, 42, 39, 42, 39, 42, 39,
                                        42, 40, 42, 40, 42, 40, 40};
    EXPECT_EQ(designs, want);
    // Angles here run 0–3599 per turn (the spin test wraps there), so 1800, 3000 and 600 step 1200
    // apart, a third of a turn each, with 4200 wrapping to 600.
    EXPECT_EQ(city[21].angles[2], 1800u); // level 1's ring pieces
    EXPECT_EQ(city[23].angles[2], 3000u);
    EXPECT_EQ(city[25].angles[2], 600u);
    EXPECT_EQ(frbd_cities[0].first_train, frbd_cities[0].end_train);

    db_->instances[0].station_city = 1.0f; // the capital: 60 storeys, no crown
    lay_out();
    // A nonzero station_city makes the site a capital: 60 storeys and no crown, giving 89 pieces.
    EXPECT_EQ(db_->instances[0].building_count, 89u);
}

TEST_F(CityTest, AFullTableIsReportedAndThePhaseStillEnds)
{
    frbd_reset_counters();
    // Only 5 slots remain, so the city is cut at 5 pieces. The overflow is logged, the call still
    // returns 1 to end the phase, and the city counter moves on to 1.
    frbd_building_count = FRBD_MAX_BUILDINGS - 5;
    EXPECT_EQ(frbd_create_city(), 1);
    EXPECT_EQ(frbd_building_count, static_cast<uint32_t>(FRBD_MAX_BUILDINGS));
    EXPECT_EQ(frbd_city_counter, 1u);
    EXPECT_EQ(db_->instances[0].building_count, 5u);
    EXPECT_NE(read_file("error_fl.txt").find("Building overflow 10000"), std::string::npos);
}

TEST_F(CityTest, InstanceCullKeepsDistanceBehindTheCameraAndHonoursTheHorizon)
{
    lay_out();
    SDBDT_build_inst &inst = db_->instances[0];
    inst.base.radius = 100.0f;
    // lod is preset to 2 to show whether the cull leaves it or rewrites it.
    inst.lod = 2;
    // Behind the camera: distance stored, no visibility, detail kept.
    inst.base.world[2] = -5000.0f;
    frbd_cull_cities();
    EXPECT_FLOAT_EQ(inst.camera_distance, 5000.0f);
    EXPECT_EQ(inst.visible, 0u);
    EXPECT_EQ(inst.lod, 2u);

    // Ahead, its up vector pointing at the camera's view direction (behind the horizon):
    // visible only once its projected radius passes 80 pixels.
    frbd_cities[0].up[0] = 0.0f;
    frbd_cities[0].up[1] = 0.0f;
    frbd_cities[0].up[2] = 1.0f;
    struct Case {
        float z;
        uint32_t visible;
    };
    // r' = 150 x 640 / z.
    for (const Case &c : {Case{1500.0f, 0}, Case{1210.0f, 0}, Case{1190.0f, 1}}) {
        inst.base.world[2] = c.z;
        frbd_cull_cities();
        EXPECT_EQ(inst.visible, c.visible) << c.z;
    }
    inst.base.world[2] = 1500.0f;
    // Facing the camera, the site is visible at once. At z = 3000, 150 × 640 / 3000 = 32 pixels,
    // which gives lod 3.
    frbd_cities[0].up[2] = -1.0f; // facing the camera
    inst.base.world[2] = 3000.0f;
    frbd_cull_cities();
    EXPECT_EQ(inst.visible, 1u);
    EXPECT_EQ(inst.lod, 3u); // 32 pixels
}

TEST_F(CityTest, PlacedPartsAreNotDrawnInAlienSystems)
{
    SDBDT_build_inst &inst = db_->instances[0];
    // The base model (77) and one pad part (78) both sit 1000 ahead. They are expected drawn base
    // first, then pad.
    inst.base.poly_def_id = 77;
    inst.base.world[2] = 1000.0f;
    inst.base.radius = 100.0f;
    inst.pad_count = 1;
    inst.pads[0].part.poly_def_id = 78;
    inst.pads[0].part.world[2] = 1000.0f;
    inst.pads[0].part.radius = 50.0f;
    frbd_cull_city_parts();
    frbd_render_city_parts();
    EXPECT_EQ(calls.poly_ids, (std::vector<uint32_t>{77, 78}));
    calls = Calls{};
    // With sl_system_state.race set to 1, neither the base nor the pad is drawn.
    sl_system_state.race = 1;
    frbd_cull_city_parts();
    frbd_render_city_parts();
    EXPECT_EQ(calls.polys, 0u);
}

TEST_F(CityTest, LongListsSeenFromFarAreCappedAndNightAddsTheGlow)
{
    struct Case {
        uint32_t count, detail, drawn;
    };
    // Each case gives count, detail and expected draws. 59 at detail 3 is drawn whole; 900 is
    // capped to 800 at detail 2 and to 500 at detail 3, but drawn whole at detail 1.
    for (const Case &c : {Case{59, 3, 59}, Case{900, 2, 800}, Case{900, 3, 500}, Case{900, 1, 900}}) {
        calls = Calls{};
        for (uint32_t i = 0; i < c.count; ++i) {
            frbd_buildings[i] = FRT_building{{0, 0, 100.0f + i}, {0, 0, 0}, 12, i % 15 + 1, 255};
            // Camera z falls as i rises, so the list arrives farthest first and the sort has to
            // reverse it.
            frbd_visible_buildings[i] = {&frbd_buildings[i], {0, 0, 1000.0f - i}, 10.0f, c.detail};
        }
        frbd_visible_count = c.count;
        frbd_render_build();
        EXPECT_EQ(calls.opaque0, c.drawn) << c.count;
        EXPECT_EQ(calls.opaque1, c.drawn);
        EXPECT_EQ(calls.alpha, c.drawn);
        // The material hook is not called while night_ is 0.
        EXPECT_EQ(calls.mtrl, 0u);
        // Nearest first after the sort.
        EXPECT_LT(frbd_visible_buildings[0].camera[2], frbd_visible_buildings[1].camera[2]);
    }
    night_ = 1;
    calls = Calls{};
    frbd_render_build();
    // With night on, the material hook runs once per drawn piece. The last list is 900 pieces at
    // detail 1.
    EXPECT_EQ(calls.mtrl, 900u); // the last list, at detail 1
}

TEST_F(CityTest, BuildingCullDropsPiecesTurnedAwayAndSkipsBadDesigns)
{
    db_->bases = 0;
    db_->instances[0].building_count = 4;
    frbd_active_building_count = 4;
    frbd_first_building[0] = 0;
    // Ahead at 2000 (r' = 32): no facing, an edge turned towards the camera or away from it
    // (one of the two), a design past the table.
    frbd_active_buildings[0] = {{0, 0, 2000}, {0, 0, 0}, 12, 1, 255};
    // Turns 900 and 2700 are a quarter and three quarters of a turn, so one edge faces the camera
    // and the other faces away.
    frbd_active_buildings[1] = {{0, 0, 2000}, {900, 0, 0}, 11, 1, 1};
    frbd_active_buildings[2] = {{0, 0, 2000}, {2700, 0, 0}, 11, 1, 1};
    // Design 50 lies past the design table, so this piece is skipped in every case below.
    frbd_active_buildings[3] = {{0, 0, 2000}, {0, 0, 0}, 50, 1, 255};
    frbd_visible_count = 0;
    frbd_cull_city_build(0);
    // Piece 0 is kept, along with one of the two edge pieces.
    ASSERT_EQ(frbd_visible_count, 2u);
    EXPECT_EQ(frbd_visible_buildings[0].building, &frbd_active_buildings[0]);
    // The next frame's cull starts a fresh list rather than adding to this one.
    frbd_cull_city_build(0);
    EXPECT_EQ(frbd_visible_count, 2u);
    // A base keeps both: facing is culled in cities only.
    db_->cities = 0;
    db_->bases = 1;
    frbd_visible_count = 0;
    frbd_cull_city_build(0);
    // In a base only the bad design is dropped, leaving three pieces.
    EXPECT_EQ(frbd_visible_count, 3u);
    db_->cities = 1;
    db_->bases = 0;
    // A first-building entry past the table lists nothing.
    frbd_first_building[0] = 9999;
    frbd_visible_count = 0;
    frbd_cull_city_build(0);
    EXPECT_EQ(frbd_visible_count, 0u);
}

TEST_F(CityTest, TrainsRunRestAndReturnOnlyAtDetail0)
{
    lay_out();
    ASSERT_LT(frbd_cities[0].first_train, frbd_cities[0].end_train);
    FRT_train &t = frbd_trains[frbd_cities[0].first_train];
    const float start[3] = {t.position[0], t.position[1], t.position[2]};
    // At lod 1 trains neither move nor draw.
    db_->instances[0].lod = 1;
    frbd_render_trains(0);
    EXPECT_EQ(t.frame, 0u);
    EXPECT_EQ(calls.trains, 0u);
    db_->instances[0].lod = 0;
    // run_length frames carry the train from its start to its end point.
    for (uint32_t f = 0; f < t.run_length; ++f)
        frbd_render_trains(0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(t.position[k], t.end[k], 1.0f);
    // Rest 200 frames, turn, and run back: the turning frame makes no step.
    const float step = std::sqrt(t.velocity[0] * t.velocity[0] + t.velocity[1] * t.velocity[1] +
                                 t.velocity[2] * t.velocity[2]);
    // This covers 200 rest frames, one turning frame and run_length frames back.
    for (uint32_t f = 0; f < 200 + t.run_length + 1; ++f)
        frbd_render_trains(0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(t.position[k], start[k], step * 1.01f + 0.01f);
    EXPECT_GT(calls.trains, 0u);
}

TEST_F(CityTest, SpinningPartsWrapBothWaysAndSkipBadEntries)
{
    SDBDT_build &b = builds_->builds[5];
    b.part_count = 2;
    b.ring_count = 3;
    b.ring_list[0] = 0;
    b.ring_list[1] = 1;
    // Entry 80 is past part_count 2 and must be skipped, not indexed.
    b.ring_list[2] = 80; // past the parts
    b.parts[0].angles[2] = 3595;
    b.parts[1].angles[2] = 5;
    frbd_spin_build_parts();
    // Part 0 wraps upwards through 3599 to 0 and part 1 wraps downwards below 0 to 3599. The
    // second call moves each by 10.
    EXPECT_EQ(b.parts[0].angles[2], 0u);
    EXPECT_EQ(b.parts[1].angles[2], 3599u);
    frbd_spin_build_parts();
    EXPECT_EQ(b.parts[0].angles[2], 10u);
    EXPECT_EQ(b.parts[1].angles[2], 3589u);
}

TEST_F(CityTest, DomesDrawFrameThenGlassOnlyForVisibleDomedCities)
{
    SDBDT_build_inst &inst = db_->instances[0];
    inst.dome_frame.poly_def_id = 90;
    inst.dome.poly_def_id = 91;
    inst.visible = 1;
    frbd_render_city_domes();
    // Visibility alone is not enough: nothing is drawn until db_->domed is set.
    EXPECT_EQ(calls.polys, 0u); // not domed
    db_->domed = 1;
    frbd_render_city_domes();
    // The frame (90) is drawn before the glass (91).
    EXPECT_EQ(calls.poly_ids, (std::vector<uint32_t>{90, 91}));
    // "CITY WATER" holds no indices and is never drawn.
    calls = Calls{};
    frbd_render_city_water();
    EXPECT_EQ(calls.polys, 0u);
}

} // namespace
