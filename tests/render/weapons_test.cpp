// Beams, missiles and shots on the null device.
#include "render_test_support.h"

#include "geometry/geometry_lathe.h"
#include "shipdesign/shipdesign.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

namespace {

// Fixture owning a missile table published through kzms_missiles, two thrust spheres, and missile
// row 5 resized to a half length of 6 and a body radius of 0.5; TearDown restores the row and
// clears the shot meshes.
class WeaponsTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        missiles.assign(KZMS_MAX_MISSILES, KZMST_missile{});
        kzms_missiles = missiles.data();
        rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
        sd_thrust_pd_ids[0] = make_sphere(2.0f, &bm_textures[1]);
        sd_thrust_pd_ids[1] = make_sphere(2.0f, &bm_textures[1]);
        saved_row = sdwd_missiles[5];
        sdwd_missiles[5].half_length = 6.0f;
        sdwd_missiles[5].body_radius = 0.5f;
    }
    void TearDown() override
    {
        kzms_missiles = nullptr;
        sdwd_missiles[5] = saved_row;
        kzgn_rail_mesh = kzgn_beam_mesh = kzgn_laser_mesh = nullptr;
        RenderTest::TearDown();
    }
    KZMST_missile &missile(int i, float z)
    {
        KZMST_missile &m = kzms_missiles[i];
        rn_init_poly(&m.poly);
        m.poly.poly_def_id = sphere_id;
        m.poly.z = z;
        // Row 5 is the entry the fixture resized.
        m.row = 5; // sized by the fixture
        return m;
    }
    std::vector<KZMST_missile> missiles;
    SDWDT_missile saved_row = {};
};

TEST_F(WeaponsTest, MissilesInViewAreDrawnWithTheirFlameAtTheTail)
{
    uint32_t draws = host_gfx_stats.draws;
    // An empty table makes no draws but still leaves light 0 enabled.
    rnwp_render_missiles();
    EXPECT_EQ(host_gfx_stats.draws, draws);
    EXPECT_NE(traces().find("Number of Misiles 0"), std::string::npos);
    EXPECT_EQ(host_gfx_stats.light0_enabled, 1u);

    // A yaw of 1800 is a half turn, so the tail faces away from the camera.
    missile(3, 100.0f).poly.ay = 1800; // flying towards the camera: the tail is behind it
    missile(5, -2.0f);                 // wholly within the near limit
    // The trace is restarted so that the search below sees only the second pass.
    ut_restart_trace_file();
    draws = host_gfx_stats.draws;
    rnwp_render_missiles();
    EXPECT_EQ(host_gfx_stats.draws - draws, 2u) << "one body and one flame";
    EXPECT_NE(traces().find("Number of Misiles 2"), std::string::npos) << "the list size";
    const float *world = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    // The flame sits at the tail: the missile's 100 plus the half length of 6.
    EXPECT_NEAR(world[14], 106.0f, 1e-3f);
    // The squared length of the first matrix row is 0.5 squared, the body radius.
    EXPECT_NEAR(world[0] * world[0] + world[1] * world[1] + world[2] * world[2], 0.25f, 1e-4f)
        << "scaled to the body radius";
    EXPECT_EQ(state(27), 0u) << "blending off again";
}

TEST_F(WeaponsTest, MissilesAreLitByTheSystemsAmbientColourNotTheAmbientLevel)
{
    const SLT_system_state saved = sl_system_state;
    sl_system_state.ambient[0] = 0x10;
    sl_system_state.ambient[1] = 0x20;
    sl_system_state.ambient[2] = 0x30;
    // An ambient level of 200 in every channel would give a different colour, so 0x102030 shows
    // that the system's colour was used.
    rn_ambient_level[0] = rn_ambient_level[1] = rn_ambient_level[2] = 200;
    rnwp_render_missiles();
    EXPECT_EQ(state(139), 0x102030u);
    sl_system_state = saved;
    rn_ambient_level[0] = rn_ambient_level[1] = rn_ambient_level[2] = 64;
}

TEST_F(WeaponsTest, ShotsAreThreeAdditiveDrawsWithoutZWrites)
{
    // Each shot kind gets its own mesh, so each accounts for one of the three draws.
    kzgn_rail_mesh = sp_poly_table[sphere_id].model;
    kzgn_beam_mesh = sp_poly_table[make_sphere(3.0f, &bm_textures[1])].model;
    kzgn_laser_mesh = sp_poly_table[make_sphere(4.0f, &bm_textures[1])].model;
    uint32_t draws = host_gfx_stats.draws;
    rnwp_render_gun_fire();
    EXPECT_EQ(host_gfx_stats.draws - draws, 3u);
    EXPECT_EQ(state(14), 1u) << "Z writes back on after";
    EXPECT_NE(traces().find("Render Gun Fire"), std::string::npos);
    EXPECT_EQ(errors(), "");
}

} // namespace
