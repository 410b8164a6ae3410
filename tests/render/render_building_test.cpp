// City buildings and trains on the null display: the detail table, the parts each pass draws, the
// placement of parts, the design view's own states and the mirrored train component.
#include "draw_recorder.h"
#include "render_test_support.h"

#include "buildings/buildings.h"
#include "shipdesign/shipdesign.h"

#include <cstring>

namespace {

class BuildingTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        build = std::make_unique<SDBDT_build>();
        build->texture = &bm_textures[2];
        untextured_id = make_sphere(10.0f, nullptr);
    }
    void TearDown() override
    {
        host_gfx_draw_observer = nullptr;
        RenderTest::TearDown();
    }
    SDT_design_comp &add(uint32_t piece, uint8_t mode, float x)
    {
        SDT_design_comp &p = build->parts[build->part_count++];
        p = SDT_design_comp{};
        p.piece_id = piece;
        p.render_mode = mode;
        p.poly_def_id = sphere_id;
        p.position[0] = x;
        return p;
    }
    static std::vector<float> xs()
    {
        std::vector<float> v;
        for (const DrawRecord &d : recorded_draws())
            v.push_back(d.world[0]);
        return v;
    }
    std::unique_ptr<SDBDT_build> build;
    uint32_t untextured_id = SP_NO_POLY_DEF;
    const float origin[3] = {0, 0, 0};
};

TEST_F(BuildingTest, DetailTableDropsTheListedPiecesAtCoarserLevels)
{
    struct Case {
        uint32_t piece, detail;
    };
    const Case cases[] = {{0, 3},   {127, 3}, {128, 1}, {129, 0}, {130, 0}, {131, 3},
                          {132, 1}, {133, 1}, {134, 3}, {135, 2}, {137, 1}, {140, 1},
                          {144, 2}, {145, 2}, {159, 3}, {160, 3}, {70000, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(rnbd_detail(c.piece), c.detail) << c.piece;

    const uint32_t pieces[] = {0, 128, 129, 130, 132, 133, 137, 140, 144, 145};
    for (uint32_t i = 0; i < std::size(pieces); ++i)
        add(pieces[i], 3, static_cast<float>(i));
    const size_t drawn[] = {10, 8, 3, 1, 0};
    for (uint32_t lod = 0; lod < 5; ++lod) {
        start_recording();
        rnbd_render_building_opaque(build.get(), origin, lod, 0, 0, 0, 0, 0);
        EXPECT_EQ(recorded_draws().size(), drawn[lod]) << "lod " << lod;
    }
}

TEST_F(BuildingTest, EachCityPassDrawsItsModesWithTheBuildingsTextureStandingIn)
{
    add(3, 0, 0);
    add(3, 1, 10);
    add(3, 2, 20);
    add(3, 5, 50);
    add(3, 6, 60).poly_def_id = untextured_id;
    add(3, 7, 70);
    add(3, 8, 80);
    add(3, 9, 90);
    add(135, 3, 135);

    struct Pass {
        const char *name;
        std::vector<float> xs;
        bool textured;
    };
    const Pass passes[] = {
        {"material", {50, 80, 90}, false},   {"opaque 0", {0, 50, 80, 90}, true},
        {"opaque 1", {135}, true},           {"mesh", {60}, true},
        {"alpha", {10, 20, 70}, true},
    };
    for (const Pass &p : passes) {
        SCOPED_TRACE(p.name);
        d3d_set_render_state(47, 0); // the caller resets what the mounds left
        start_recording();
        std::string n = p.name;
        if (n == "material")
            rnbd_render_building_mtrl(build.get(), origin, 0, 0, 0, 0);
        else if (n == "opaque 0")
            rnbd_render_building_opaque(build.get(), origin, 0, 0, 7, 0, 0, 0);
        else if (n == "opaque 1")
            rnbd_render_building_opaque(build.get(), origin, 0, 1, 7, 0, 0, 0);
        else if (n == "mesh")
            rnbd_render_building_mesh(build.get(), origin, 0, 0, 0, 0);
        else
            rnbd_render_building_alpha(build.get(), origin, 0, 0, 0, 0);
        EXPECT_EQ(xs(), p.xs);
        for (const DrawRecord &d : recorded_draws())
            EXPECT_EQ(d.texture != nullptr, p.textured);
        EXPECT_EQ(state(47), n == "opaque 1" ? 7u : 0u) << "the mounds' Z bias";
    }
    // The mesh part's model has no texture: the building's stood in and was not kept.
    start_recording();
    rnbd_render_building_mesh(build.get(), origin, 0, 0, 0, 0);
    EXPECT_EQ(recorded_draws()[0].texture, bm_textures[2].surface);
    EXPECT_EQ(sp_poly_table[untextured_id].model->texture, nullptr);
}

// Worked by hand: the building turned 90 degrees about z takes the part at (10, 20, -30) to
// (20, -10, -30), so it stands at (120, 190, 270); the part's own 300 degrees about z added to the
// building's 90 make 390, a turn of 30 degrees. The world matrix is that turn with the position as
// its bottom row (row vectors: x' = x cos + y sin, y' = -x sin + y cos).
TEST_F(BuildingTest, APartIsTurnedWithTheBuildingAndItsTurnAddedModuloAFullTurn)
{
    SDT_design_comp &p = add(3, 6, 0);
    p.position[0] = 10;
    p.position[1] = 20;
    p.position[2] = -30;
    p.angles[2] = 3000;
    const float at[3] = {100, 200, 300};
    rnbd_render_building_mesh(build.get(), at, 0, 0, 0, 900);
    const float c = 0.8660254f, s = 0.5f;
    const float want[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 120, 190, 270, 1};
    const float *w = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(w[i], want[i], 1e-3f) << i;
}

TEST_F(BuildingTest, DesignViewDrawsBlendedModesOneAndTwoAtEveryLevelAndSevenOnlyWhenItPasses)
{
    add(129, 1, 10);   // blended, its piece dropped past level 0
    add(129, 2, 20);
    add(129, 7, 70);
    add(0, 7, 75);
    add(129, 3, 30);   // solid, dropped
    add(0, 3, 35).poly_def_id = untextured_id;
    d3d_set_render_state(14, 1);
    start_recording();
    rnbd_render_building(build.get(), origin, 3, 3, 0, 0, 0, 0);
    EXPECT_EQ(xs(), (std::vector<float>{35, 10, 20, 75}));
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].texture, bm_textures[2].surface) << "the building's texture stands in";
    EXPECT_EQ(d[0].key, 1u);
    EXPECT_EQ(d[0].z_write, 1u);
    EXPECT_EQ(d[1].z_write, 0u) << "blended parts write no depth";
    EXPECT_EQ(state(41), 0u);
    EXPECT_EQ(state(14), 1u);
    EXPECT_FLOAT_EQ(d3d_material.diffuse.a, 0.5f);

    start_recording();
    rnbd_render_building(build.get(), origin, 0, 1, 0, 0, 0, 0);
    EXPECT_EQ(xs(), (std::vector<float>{30, 35})) << "mask bit 0 alone";
    start_recording();
    rnbd_render_building(build.get(), origin, 4, 3, 0, 0, 0, 0);
    EXPECT_TRUE(recorded_draws().empty());

    build->part_count = 100000; // a damaged count stops at the part list
    start_recording();
    rnbd_render_building(build.get(), origin, 0, 3, 0, 0, 0, 0);
    EXPECT_EQ(errors(), "");
}

// Worked by hand for a train at (1000, 0, 0) turned 90 degrees about y: a component at (5, 0, z)
// turns to (z, 0, -5); the mirrored one, at z = -20, to (-20, 0, -5). The train's turn is the
// matrix with rows (0 0 -1) (0 1 0) (1 0 0); the mirrored draw's, turned half around to 270
// degrees, has rows (0 0 1) (0 1 0) (-1 0 0).
TEST_F(BuildingTest, TrainDrawsATypeSixComponentAgainMirroredAndTurnedHalfAround)
{
    auto train = std::make_unique<SDSHT_ship_design>();
    const uint32_t types[] = {4, 6, 4};
    const float zs[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        SDSHT_ship_comp &c = train->comps[i];
        c.type = types[i];
        c.model = sphere_id;
        c.pos[0] = 5;
        c.pos[2] = zs[i];
    }
    train->comp_count = 3;
    const float at[3] = {1000, 0, 0};
    start_recording();
    rnbd_render_train(train.get(), at, 0, 0, 900, 0);
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 4u);
    const float world_x[4] = {1010, 1020, 980, 1030};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(d[i].world[0], world_x[i], 1e-3f) << i;
        EXPECT_NEAR(d[i].world[1], 0.0f, 1e-3f) << i;
        EXPECT_NEAR(d[i].world[2], -5.0f, 1e-3f) << i;
    }
    const float plain[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    const float mirrored[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(d[2].matrix[r * 4 + k], mirrored[r * 3 + k], 1e-3f) << r << k;
            // The next draw starts again from the train's own turn.
            EXPECT_NEAR(d[3].matrix[r * 4 + k], plain[r * 3 + k], 1e-3f) << r << k;
            EXPECT_NEAR(d[0].matrix[r * 4 + k], plain[r * 3 + k], 1e-3f) << r << k;
        }
}

} // namespace
