// Placed models in their render modes, their textures and vertex sources, and the sun light.
#include "render_test_support.h"
#include "base/models.h"
#include "base/settings.h"

#include <cfloat>
#include <cmath>

namespace {

// Diffuse alpha 0.3 and power 7 appear nowhere else in the table, so a case that expects them
// (modes 0, 11 and 12) is proving that the mode left the caller's material alone.
constexpr D3DMATERIAL7 marker_material = {{1, 1, 1, 0.3f}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 7.0f};

// Fixture whose only addition is resetting the device to a known prior state before each draw.
class RenderPolyTest : public RenderTest {
protected:
    // What the caller left before the draw: blending on with factors one/zero, CCW culling,
    // colour keying off and a material no mode sets.
    void set_prior_state()
    {
        d3d_set_render_state(19, 2);
        d3d_set_render_state(20, 1);
        d3d_set_render_state(27, 1);
        d3d_set_render_state(144, 1);
        d3d_set_render_state(22, 3);
        d3d_set_render_state(41, 0);
        // The marker material must go in last, after the states, so every case sees the same
        // starting material whatever the previous draw set.
        d3d_set_material(&marker_material);
    }
};

TEST_F(RenderPolyTest, EachRenderModeSetsItsStatesDrawsAndLeavesTheRecordAsDescribed)
{
    // One expected outcome per row: draw count, the six states read back after the draw, three
    // material fields, and how the record's mode and untextured flag were rewritten.
    struct Case {
        uint8_t mode;
        uint32_t night;
        uint16_t alpha;
        uint32_t draws;
        uint32_t src, dest, blend, key_blend, cull, key;
        float diffuse_alpha, emissive_red, power;
        uint8_t mode_after, untextured_after;
    };
    // Rows show the rewrites: mode 5 draws twice and ends as 3, modes 6 and 7 end as 0, mode 8
    // stays 8 only at night (emissive red 1), mode 9 draws twice at night, and mode 10 gives
    // diffuse alpha 1.0 for alpha 100 and 0.0 for alpha 0.
    const Case cases[] = {
        {0, 0, 0, 1, 2, 1, 1, 1, 3, 0, 0.3f, 0, 7, 0, 0},
        {1, 0, 0, 1, 3, 2, 1, 1, 3, 0, 0.5f, 0, 50, 1, 0},
        {2, 0, 0, 1, 5, 6, 1, 1, 3, 0, 0.5f, 0, 50, 2, 0},
        {3, 0, 0, 1, 2, 1, 0, 0, 3, 0, 0.5f, 0, 50, 3, 0},
        {4, 0, 0, 1, 2, 1, 0, 0, 3, 0, 0.0f, 1, 50, 4, 0},
        {5, 0, 0, 2, 2, 1, 0, 0, 3, 0, 0.5f, 0, 50, 3, 0},
        {6, 0, 0, 1, 2, 1, 0, 0, 2, 0, 0.5f, 0, 50, 0, 0},
        {7, 0, 0, 1, 5, 6, 1, 1, 2, 0, 0.5f, 0, 50, 0, 0},
        {8, 0, 0, 1, 2, 1, 0, 0, 3, 0, 0.5f, 0, 50, 3, 0},
        {8, 1, 0, 1, 2, 1, 0, 0, 3, 0, 0.0f, 1, 50, 8, 0},
        {9, 0, 0, 1, 2, 1, 0, 0, 3, 1, 0.5f, 0, 50, 3, 0},
        {9, 1, 0, 2, 2, 1, 0, 0, 3, 0, 0.5f, 0, 50, 3, 0},
        {10, 0, 100, 1, 5, 6, 1, 1, 3, 0, 1.0f, 0, 50, 10, 0},
        {10, 0, 0, 1, 5, 6, 1, 1, 3, 0, 0.0f, 0, 50, 10, 0},
        {11, 0, 0, 1, 2, 1, 1, 1, 3, 0, 0.3f, 0, 7, 11, 0},
        {12, 0, 0, 1, 2, 1, 1, 1, 3, 0, 0.3f, 0, 7, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " night " << c.night
                                        << " alpha " << c.alpha);
        // Reset inside the loop so one mode's leftover states or material cannot make the next row
        // pass or fail.
        set_prior_state();
        rn_night = c.night;
        RNT_poly p = fresh(sphere_id, c.mode);
        p.alpha = c.alpha;
        // The stats counters accumulate across draws, so the draw count is taken as a difference.
        uint32_t before = host_gfx_stats.draws;
        rn_render_poly(&p, 0.0f);
        EXPECT_EQ(host_gfx_stats.draws - before, c.draws);
        EXPECT_EQ(state(19), c.src);
        EXPECT_EQ(state(20), c.dest);
        EXPECT_EQ(state(27), c.blend);
        EXPECT_EQ(state(144), c.key_blend);
        EXPECT_EQ(state(22), c.cull);
        EXPECT_EQ(state(41), c.key);
        EXPECT_FLOAT_EQ(d3d_material.diffuse.a, c.diffuse_alpha);
        EXPECT_FLOAT_EQ(d3d_material.emissive.r, c.emissive_red);
        EXPECT_FLOAT_EQ(d3d_material.power, c.power);
        EXPECT_EQ(p.render_mode, c.mode_after);
        EXPECT_EQ(p.untextured, c.untextured_after);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(RenderPolyTest, LitWindowsDrawUntexturedWarmThenTexturedStandard)
{
    // Mode 5 is the two-draw row of the table above.
    RNT_poly p = fresh(sphere_id, 5);
    uint32_t materials = host_gfx_stats.material_calls;
    rn_render_poly(&p, 0.0f);
    // Warm emissive for the first draw, then the standard material for the second.
    EXPECT_EQ(host_gfx_stats.material_calls - materials, 2u);
    // textures[0] holds whatever was bound last, so this checks only the second draw.
    EXPECT_EQ(host_gfx_stats.textures[0], bm_textures[1].surface) << "the last draw is textured";
}

TEST_F(RenderPolyTest, TexturesOfBothStagesFollowTheRecord)
{
    // Slot 2's surface differs from slot 1's, so seeing it bound proves which field supplied the
    // texture.
    HostObject *marker = bm_textures[2].surface;
    // A sphere with no texture of its own, used to show that the override is ignored.
    uint32_t bare_id = make_sphere(10.0f, nullptr);

    // Textured with a second stage: both stages bound, stage 0 modulating over the diffuse.
    RNT_poly p = fresh(sphere_id, 3);
    p.second_texture = &bm_textures[2];
    p.texture_address = 3;
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], bm_textures[1].surface);
    EXPECT_EQ(host_gfx_stats.textures[1], marker);
    EXPECT_EQ(host_gfx_stats.stage_states[0][1], 4u);  // modulate
    EXPECT_EQ(host_gfx_stats.stage_states[0][3], 0u);  // over the diffuse
    EXPECT_EQ(host_gfx_stats.stage_states[0][4], 1u);  // alpha disabled
    EXPECT_EQ(host_gfx_stats.stage_states[0][12], 3u); // the record's address mode
    EXPECT_EQ(host_gfx_stats.stage_states[1][3], 1u);  // stage 1 over the current colour

    // Untextured: only stage 0 is cleared.
    p = fresh(sphere_id, 3);
    p.untextured = 1;
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], nullptr);
    EXPECT_EQ(host_gfx_stats.textures[1], marker);

    // An override counts only on a model that has a texture of its own.
    p = fresh(bare_id, 3);
    p.texture_override = &bm_textures[2];
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], nullptr);
    p = fresh(sphere_id, 3);
    p.texture_override = &bm_textures[2];
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], marker);
    // This record has no second texture, so the bind left on stage 1 by the first draw is cleared
    // here.
    EXPECT_EQ(host_gfx_stats.textures[1], nullptr) << "no second-stage texture clears stage 1";
}

TEST_F(RenderPolyTest, EnvironmentMappingWithoutACubeMapDrawsAsModeZero)
{
    // Environment mapping is switched on, but nothing provides a cube map, so mode 11 must fall
    // back to the plain path.
    in_video_settings.env_mapping = 1;
    RNT_poly p = fresh(sphere_id, 11);
    p.untextured = 1;
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], nullptr);
    EXPECT_NE(host_gfx_stats.stage_states[0][11], 0x30000u);
}

TEST_F(RenderPolyTest, WorldMatrixPlacesTheModelAtItsPositionOrStraightAhead)
{
    RNT_poly p = fresh(sphere_id, 0);
    p.x = 7;
    p.y = 8;
    p.z = 9;
    p.scale = 2;
    rn_render_poly(&p, 0.0f);
    // m points into the stats, so after the second draw it reads the new matrix without being
    // fetched again.
    const float *m = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    EXPECT_FLOAT_EQ(m[12], 7);
    EXPECT_FLOAT_EQ(m[13], 8);
    EXPECT_FLOAT_EQ(m[14], 9);
    EXPECT_FLOAT_EQ(m[0], 2);
    // With a non-zero second argument the record's x, y and z are ignored and the model sits at
    // (0, 0, 250), straight ahead.
    rn_render_poly(&p, 250.0f);
    EXPECT_FLOAT_EQ(m[12], 0);
    EXPECT_FLOAT_EQ(m[13], 0);
    EXPECT_FLOAT_EQ(m[14], 250);
}

TEST_F(RenderPolyTest, RecordsNamingNoModelAreSkippedSilently)
{
    // Asserted below, so the test cannot pass merely because the table happens to hold a model at
    // this index.
    uint32_t empty_id = 2000; // a free "Poly Table" entry
    ASSERT_EQ(sp_poly_table[empty_id].model, nullptr);
    // Covers the "none" id, two ids past the table and a free entry; none of them may draw or log
    // an error.
    for (uint32_t id : {SP_NO_POLY_DEF, 3000u, 0xFFFFFFFFu, empty_id}) {
        RNT_poly p = fresh(id, 5);
        uint32_t before = host_gfx_stats.draws;
        rn_render_poly(&p, 0.0f);
        EXPECT_EQ(host_gfx_stats.draws, before) << id;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(RenderPolyTest, VerticesComeFromTheStaticBufferOrAreCopiedIntoTheDynamicOne)
{
    SPT_d3d_poly_def *model = sp_poly_table[sphere_id].model;
    RNT_poly p = fresh(sphere_id, 0);

    // A copy into the dynamic buffer costs exactly one lock.
    uint32_t locks = host_gfx_stats.calls[HOST_CALL_VB_LOCK];
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_LOCK], locks + 1) << "copied";

    // A failed copy logs and skips the model.
    host_gfx_fail_call(HOST_CALL_VB_LOCK, HOST_E_FAIL, 1);
    uint32_t draws = host_gfx_stats.draws;
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.draws, draws);
    EXPECT_NE(errors().find("Failed to Copy D3D Vertices"), std::string::npos);

    // A model holding its own buffer draws from it with no copy.
    HostObject *vb = nullptr;
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, model->vertex_count};
    ASSERT_EQ(host_d3d_create_vertex_buffer(in_dx.d3d, &desc, &vb, 0), HOST_OK);
    // This fill takes locks of its own, which is why the lock count is read again afterwards.
    ASSERT_EQ(d3d_copy_vert_to_vb(vb, model->vertex_count, sp_poly_def_vertices(model)), 0);
    model->static_vb = vb;
    model->use_static_vb = 1;
    locks = host_gfx_stats.calls[HOST_CALL_VB_LOCK];
    draws = host_gfx_stats.draws;
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_LOCK], locks);
    EXPECT_EQ(host_gfx_stats.draws, draws + 1);
    // Restored so the sphere model goes back to the copying path, then the buffer is released.
    model->use_static_vb = 0;
    model->static_vb = nullptr;
    host_release(vb);
}

TEST_F(RenderPolyTest, SunLightIsAPointLightScaledByItsFactorsAndLeftDisabled)
{
    rn_sun_light_position[0] = 10;
    rn_sun_light_position[1] = 20;
    rn_sun_light_position[2] = 30;
    // The first factor goes into the diffuse colour and the second into the specular; ambient
    // stays 0.
    rn_set_sun_light(1.0f, 0.25f);
    const HostLight &l = host_gfx_stats.light0;
    EXPECT_EQ(l.type, HOST_LIGHT_POINT);
    EXPECT_FLOAT_EQ(l.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(l.specular.b, 0.25f);
    EXPECT_FLOAT_EQ(l.ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(l.position[2], 30.0f);
    // Range set to the square root of FLT_MAX, constant attenuation 1 and linear 0: the light does
    // not fall off with distance.
    EXPECT_FLOAT_EQ(l.range, std::sqrt(FLT_MAX));
    EXPECT_FLOAT_EQ(l.attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(l.attenuation1, 0.0f);
    EXPECT_EQ(host_gfx_stats.light0_enabled, 0u);

    // The failure code is logged in hex, with HOST_E_FAIL showing as 80004005.
    host_gfx_fail_call(HOST_CALL_LIGHT, HOST_E_FAIL, 1);
    rn_set_sky_light();
    EXPECT_NE(errors().find("Failed to set Light Source : 80004005"), std::string::npos);
}

} // namespace
