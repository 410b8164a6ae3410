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

TEST_F(BuildingTest, APartIsTurnedWithTheBuildingAndItsTurnAddedModuloAFullTurn)
{
    SDT_design_comp &p = add(3, 6, 0);
    p.position[0] = 10;
    p.position[1] = 20;
    p.position[2] = -30;
    p.angles[2] = 3000;
    const float at[3] = {100, 200, 300};
    rnbd_render_building_mesh(build.get(), at, 0, 100, 200, 900);
    MTT_vector v = {10, 20, -30};
    mt_rotate_vector(&v, 100, 200, 900);
    D3DMATRIX m;
    d3d_make_world_matrix(v.x + 100, v.y + 200, v.z + 300, 1.0f, 100, 200, 300, &m);
    const float *w = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(w[i], (&m._11)[i], 1e-3f) << i;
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
    rnbd_render_train(train.get(), at, 0, 0, 300, 0);
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 4u);
    struct Want {
        float z;
        uint32_t extra_y;
    };
    const Want want[] = {{10, 0}, {20, 0}, {-20, 1800}, {30, 0}};
    for (int i = 0; i < 4; ++i) {
        MTT_vector v = {5, 0, want[i].z};
        mt_rotate_vector(&v, 0, 300, 0);
        EXPECT_NEAR(d[i].world[0], v.x + 1000, 1e-3f) << i;
        EXPECT_NEAR(d[i].world[2], v.z, 1e-3f) << i;
    }
    // The mirrored draw is turned half around about y from the train's angles; the next one
    // starts again from the train's own.
    uint32_t ax = 0, ay = 300, az = 0;
    mt_add_rotation(0, 1800, 0, &ax, &ay, &az);
    D3DMATRIX mirrored, plain;
    d3d_make_world_matrix(d[2].world[0], d[2].world[1], d[2].world[2], 1.0f, ax, ay, az, &mirrored);
    d3d_make_world_matrix(d[3].world[0], d[3].world[1], d[3].world[2], 1.0f, 0, 300, 0, &plain);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(d[2].matrix[i], (&mirrored._11)[i], 1e-4f) << i;
        EXPECT_NEAR(d[3].matrix[i], (&plain._11)[i], 1e-4f) << i;
    }
    EXPECT_NEAR(d[2].matrix[0], -d[3].matrix[0], 1e-3f) << "facing the other way";
}

} // namespace
