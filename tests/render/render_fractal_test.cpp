// The live surface's drawing on the null display: the atmosphere light, the land's detail and
// plain draws, the water and its liquid frames, and the cube map's reduced pass.
#include "render_test_support.h"

#include "surface/surface.h"
#include "systems/systems.h"

#include <cmath>
#include <cstring>

namespace {

class FractalDrawTest : public RenderTest {
protected:
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        RenderTest::SetUp();
        shell_id = make_sphere(1000.0f, nullptr);
        planets.assign(2, PLT_planet{});
        old_planets = sl_planets;
        sl_planets = planets.data();
        sun = fresh(sphere_id, 0);
        sun.x = 1.0e8f;
        sun.z = 0.0f;
        planets[0].poly = &sun;
        body = fresh(sphere_id, 0);
        body.z = 0.0f;
        shell = fresh(shell_id, 0);
        shell.z = 0.0f;
        shell.scale = 1.0f;
        PLT_planet &p = planets[1];
        p.radius = 900.0f; // the shell lies 100 above it
        p.number = 1;
        p.type = 6;
        p.poly = &body;
        p.atmos_poly = &shell;
        p.sky_colour[0] = 100, p.sky_colour[1] = 150, p.sky_colour[2] = 200;
        p.fog_colour = 0x808080;
        p.dark_fog_colour = 0x101010;
        p.fog_density = 1.0f;
        fr_planet = &p;
        fr_active = &body;
        frrg_active = nullptr;
        fr_water = 1;
        std::memset(fr_split_poly->position, 0, sizeof fr_split_poly->position);
        std::memset(fr_split_poly->angles, 0, sizeof fr_split_poly->angles);
        std::memset(fr_vb_groups, 0, sizeof fr_vb_groups);
        in_user_settings.hi_alt_detail = 1;
        // Group 0 in view, group 1 behind the camera but spare, group 2 behind and not spare.
        const float centres[3][3] = {{0, 0, 500}, {0, 0, -700}, {0, 0, -800}};
        for (int g = 0; g < 3; ++g) {
            std::memcpy(fr_vb_groups[g].centre, centres[g], sizeof centres[g]);
            fr_vb_groups[g].radius = 50.0f;
            fr_vb_groups[g].land_count = fr_vb_groups[g].water_count = 3;
        }
        fr_vb_groups[1].spare = 1;
        sc_view = SCT_view{};
        sc_view.z = -550.0f; // inside the shell, looking along +z
        rn_view_window.left = rn_view_window.top = 0;
        rn_view_window.right = 1280;
        rn_view_window.bottom = 1024;
        rn_view_window.half_width = 640;
        rn_view_window.half_height = 512;
        rn_view_window.proj_scale = 640;
        in_user_settings.water = 1;
        fr_release_vb();
        ASSERT_EQ(fr_create_vb(), 0);
    }
    void TearDown() override
    {
        fr_release_vb();
        // The scene lighting as a scene starts it, for the tests that follow.
        for (int i = 0; i < 3; ++i)
            rn_sun_diffuse[i] = rn_sun_specular[i] = rn_sky_light_colour[i] = 1.0f;
        for (float &v : rn_space_visibility)
            v = 1.0f;
        rn_clear_colour = rn_fog_enable = rn_fog_colour = 0;
        rn_star_colour = rn_ambient_colour = 0xFFFFFF;
        sl_planets = old_planets;
        fr_planet = nullptr;
        fr_active = nullptr;
        std::memset(fr_vb_groups, 0, sizeof fr_vb_groups);
        RenderTest::TearDown();
    }
    // Draws that reached the device while f ran.
    template <typename F> uint32_t draws_of(F f)
    {
        const uint32_t before = host_gfx_stats.draws;
        f();
        return host_gfx_stats.draws - before;
    }

    uint32_t shell_id = SP_NO_POLY_DEF;
    std::vector<PLT_planet> planets;
    PLT_planet *old_planets = nullptr;
    RNT_poly sun{}, body{}, shell{};
};

TEST_F(FractalDrawTest, AtmosphereLightByHeightAndDaylight)
{
    // More than 20000 above the shell: the scene keeps its defaults.
    rn_sun_diffuse[0] = 1.0f;
    rn_clear_colour = 0;
    const float far[3] = {-30000.0f, 0.0f, 0.0f};
    fr_det_atmos_light(far);
    EXPECT_EQ(rn_clear_colour, 0u);
    EXPECT_EQ(rn_sun_diffuse[0], 1.0f);

    // Daylight 0.5 at the ground: the dawn sky light, the full sky colour halved, star points off.
    const float c = 0.1375f, sn = std::sqrt(1.0f - c * c);
    const float dusk[3] = {-c * 900.0f, -sn * 900.0f, 0.0f};
    ASSERT_NEAR(fr_det_daylight(dusk), 0.5f, 1e-4f);
    fr_det_atmos_light(dusk);
    EXPECT_NEAR(rn_sky_light_colour[0], 0.917f, 1e-3f);
    EXPECT_NEAR(rn_sky_light_colour[1], 0.031f, 1e-3f);
    EXPECT_NEAR(rn_sky_light_colour[2], 0.031f, 1e-3f);
    EXPECT_EQ(rn_sky_ambient, (233u << 16) | (7u << 8) | 7u);
    EXPECT_NEAR(rn_space_visibility[0], 0.5f, 1e-4f);
    const float t = 1.0f - rn_space_visibility[0];
    EXPECT_EQ(rn_clear_colour, static_cast<uint32_t>(100 * t) << 16 |
                                   static_cast<uint32_t>(150 * t) << 8 | static_cast<uint32_t>(200 * t));
    EXPECT_EQ(rn_ambient_colour, 0u);
    EXPECT_EQ(rn_fog_enable, 1u);
    EXPECT_EQ(rn_fog_colour, 0x808080u);
    EXPECT_FLOAT_EQ(rn_surface_fog_end, 450.0f);
    EXPECT_FLOAT_EQ(rn_surface_fog_start, 36.0f);

    // The night side: a black sky, stars at full brightness, the night fog.
    const float night[3] = {-950.0f, 0.0f, 0.0f};
    fr_det_atmos_light(night);
    EXPECT_EQ(rn_clear_colour, 0u);
    EXPECT_EQ(rn_star_colour, 0xFFFFFFu);
    EXPECT_EQ(rn_fog_colour, 0x101010u);
    EXPECT_FLOAT_EQ(rn_fog_start, 10000000.0f);
    EXPECT_FLOAT_EQ(rn_fog_end, 20000000.0f);
    EXPECT_EQ(rn_sun_diffuse[0], 0.0f);
}

TEST_F(FractalDrawTest, DetailOrPlainByHeightAndLayer)
{
    in_user_settings.hi_alt_detail = 0;
    frrn_atmos_height = 100.0f;
    const struct {
        bool layer;
        float altitude;
        int detail;
    } cases[] = {{true, 100.0f, 1}, {true, 101.0f, 0}, {false, 270.0f, 1}, {false, 271.0f, 0}};
    for (const auto &c : cases) {
        planets[1].atmos_poly = c.layer ? &shell : nullptr;
        frrn_altitude = c.altitude;
        EXPECT_EQ(frrn_use_detail_draw(), c.detail) << c.layer << " " << c.altitude;
    }
    in_user_settings.hi_alt_detail = 1;
    EXPECT_EQ(frrn_use_detail_draw(), 1);
}

TEST_F(FractalDrawTest, LandDrawsShownGroupsOncePerPass)
{
    // The detail draw: groups 0 (seen) and 1 (spare) in two passes; group 2 stays hidden.
    EXPECT_EQ(draws_of(frrn_draw_d3d_fractal_poly), 4u);
    EXPECT_EQ(cl_cull_count, 30u);
    EXPECT_EQ(cl_cull_list[0].hidden, 0u);
    EXPECT_EQ(cl_cull_list[2].hidden, 1u);
    EXPECT_EQ(state(27), 0u);
    in_user_settings.hi_alt_detail = 0;
    frrn_altitude = 1.0e6f;
    frrn_atmos_height = 100.0f;
    EXPECT_EQ(draws_of(frrn_draw_d3d_fractal_poly), 2u);
    // A group without vertices is skipped.
    fr_vb_groups[0].land_count = 0;
    EXPECT_EQ(draws_of(frrn_draw_d3d_fractal_poly), 1u);
}

TEST_F(FractalDrawTest, WaterPulsesThroughTheLiquidFrames)
{
    const uint32_t expected[20] = {87, 87, 88, 88, 89, 89, 90, 90, 91, 91,
                                   91, 91, 90, 90, 89, 89, 88, 88, 87, 87};
    for (uint32_t c = 0; c < 20; ++c)
        EXPECT_EQ(frrn_liquid_slot(c), expected[c]) << c;

    frrn_draw_d3d_fractal_poly();
    frrn_water_frame = 9;
    EXPECT_EQ(draws_of(frrn_draw_d3d_fractal_w_poly), 2u);
    EXPECT_EQ(frrn_water_frame, 10u);
    // s = 10: the two world transforms at 1.0005 and 0.9995, blending off again afterwards.
    EXPECT_NEAR(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][0], 1.0005f, 1e-6f);
    EXPECT_EQ(state(151), 0u);
    EXPECT_EQ(state(47), 0u);
    EXPECT_EQ(state(22), 2u);

    // Without water buffers nothing changes, the counter included.
    for (HostObject *&vb : fr_water_vb) {
        host_release(vb);
        vb = nullptr;
    }
    const uint32_t states = host_gfx_stats.render_state_calls;
    EXPECT_EQ(draws_of(frrn_draw_d3d_fractal_w_poly), 0u);
    EXPECT_EQ(frrn_water_frame, 10u);
    EXPECT_EQ(host_gfx_stats.render_state_calls, states);
}

TEST_F(FractalDrawTest, PassDrawsWaterInsideAndTheCubeMapNever)
{
    ut_trace_file_on = 1;
    const uint32_t pass = draws_of(frrn_render_fractal_planet);
    const std::string t = traces();
    for (const char *text : {"Start Render Planets : TICK", "Rendered Planet Atmosphere: TICK",
                             "Rendered Planet : TICK", "Start Render Waves : TICK", "Finished : TICK"})
        EXPECT_NE(t.find(text), std::string::npos) << text;
    EXPECT_LE(frrn_altitude, frrn_atmos_height);
    ut_restart_trace_file();
    const uint32_t env = draws_of(frrn_render_env_fractal_planet);
    EXPECT_EQ(traces().find("frrn_draw_d3d_fractal_w_poly"), std::string::npos);
    EXPECT_EQ(traces().find("Start Render Waves"), std::string::npos);
    EXPECT_EQ(pass - env, 2u); // the water's two groups
    // A live planet without any model to measure by draws nothing, with one error entry.
    planets[1].atmos_poly = nullptr;
    body.poly_def_id = SP_NO_POLY_DEF;
    EXPECT_EQ(draws_of(frrn_render_fractal_planet), 0u);
    EXPECT_EQ(draws_of(frrn_render_fractal_planet), 0u);
    const std::string e = errors();
    EXPECT_EQ(e.find("no model to measure"), e.rfind("no model to measure"));
    EXPECT_NE(e.find("no model to measure"), std::string::npos);
}

} // namespace
