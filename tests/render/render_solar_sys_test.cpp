// The sun, the planets, their shells and rings and their name boxes on the null display.
#include "draw_recorder.h"
#include "render_test_support.h"

#include "galaxy/galaxy.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <cstring>

namespace {

constexpr uint32_t BACK = 0x123456; // the label background, to find the boxes by

class SolarTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        scratch.assign(SP_D3D_SCRATCH, D3DVERTEX{});
        sp_d3d_vertices = scratch.data();
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        sl_planets = planets.data();
        bodies.assign(PL_MAX_PLANETS * 2, RNT_poly{});
        for (int slot : {6, 95, 96, 101, 107}) {
            bm_textures[slot] = bm_textures[1];
            bm_textures[slot].surface = dd_create_surface(8, 8, HOST_CAPS_TEXTURE, 0);
        }
        nptx_near_planet_slot[0] = nptx_near_planet_slot[1] = UINT32_MAX;
        fr_text_planet = -1;
        gl_label_back_colour = BACK;
        rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
    }
    void TearDown() override
    {
        host_gfx_draw_observer = nullptr;
        di_keys[DIK_LMENU] = 0;
        for (int slot : {6, 95, 96, 101, 107}) {
            dd_release_surface(bm_textures[slot].surface);
            bm_textures[slot] = BMT_texture{};
        }
        sp_d3d_vertices = nullptr;
        sl_planets = nullptr;
        fr_active = frrg_active = nullptr;
        sl_system_state = SLT_system_state{};
        gl_galaxy_db = nullptr;
        gl_star_count = 0;
        sc_screen_mode = 0;
        RenderTest::TearDown();
    }
    // Record i with a body of the given radius at (x, y, z); model radius 10 times scale.
    PLT_planet &body(uint32_t i, float x, float y, float z, float radius)
    {
        PLT_planet &p = planets[i];
        p.number = i;
        p.radius = radius;
        p.visible_radius = 1.2f * radius;
        p.ring_poly_id = UINT32_MAX;
        p.fog_density = 1.0f;
        RNT_poly &m = bodies[i];
        rn_init_poly(&m);
        m.kind = RN_KIND_PLANET;
        m.poly_def_id = sphere_id;
        m.scale = radius / 10.0f;
        m.x = x;
        m.y = y;
        m.z = z;
        p.poly = &m;
        sl_system_state.planet_count = std::max(sl_system_state.planet_count, i + 1);
        return p;
    }
    void add_shell(PLT_planet &p, uint32_t i)
    {
        RNT_poly &s = bodies[PL_MAX_PLANETS + i];
        s = *p.poly;
        s.kind = RN_KIND_ATMOSPHERE;
        s.scale *= 1.05f;
        s.poly_def_id = make_sphere(10.0f, &bm_textures[2]);
        p.atmos_poly = &s;
        p.atmos_sky_tint[0] = 0.2f;
        p.atmos_sky_tint[2] = 0.8f;
        p.atmos_cloud_colour[0] = p.atmos_cloud_colour[1] = p.atmos_cloud_colour[2] = 1.0f;
        p.atmos_texture = 101;
    }
    // The 2-D image's label boxes: their count of background pixels, and the widest row.
    void boxes(size_t *pixels, uint32_t *widest)
    {
        uint32_t w = 0, h = 0, bpp = 0;
        const uint32_t *image = static_cast<const uint32_t *>(host_gfx_image(&w, &h, &bpp));
        *pixels = 0;
        *widest = 0;
        for (uint32_t y = 0; y < h; ++y) {
            uint32_t row = 0;
            for (uint32_t x = 0; x < w; ++x)
                row += (image[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == BACK;
            *pixels += row;
            *widest = std::max(*widest, row);
        }
    }
    void clear_image()
    {
        uint32_t w = 0, h = 0, bpp = 0;
        uint32_t *image = static_cast<uint32_t *>(const_cast<void *>(host_gfx_image(&w, &h, &bpp)));
        std::memset(image, 0, static_cast<size_t>(w) * h * 4);
    }

    std::vector<D3DVERTEX> scratch;
    std::vector<PLT_planet> planets;
    std::vector<RNT_poly> bodies;
};

TEST_F(SolarTest, SunDrawsItsGlareThenItselfShrunkAThousandTimesAndIsPutBack)
{
    sc_view.x = 1000.0f;
    body(0, 0, 0, 5.0e6f, 12480.0f);
    const float radius = sp_poly_table[sphere_id].model->radius;
    start_recording();
    rnsl_render_sun(sl_planets, 0xFFE0A0);

    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 2u);
    // The glare: additive in the sun's colour, unlit faces shown, untouched by colour keys.
    EXPECT_EQ(d[0].src, 3u);
    EXPECT_EQ(d[0].dest, 2u);
    EXPECT_EQ(d[0].blend, 1u);
    EXPECT_EQ(d[0].key_blend, 0u);
    EXPECT_EQ(d[0].key, 0u);
    EXPECT_EQ(d[0].cull, 1u);
    EXPECT_EQ(d[0].ambient, 0xFFE0A0u);
    EXPECT_EQ(d[0].texture, bm_textures[6].surface);
    EXPECT_FLOAT_EQ(d[0].world[2], 5000.0f);
    EXPECT_FLOAT_EQ(sp_d3d_vertices[2].x, radius * 0.001f * 1.75f) << "the glare's half size";
    // The sun: replacing what lies behind, lit by white ambient alone, back faces culled.
    EXPECT_EQ(d[1].src, 2u);
    EXPECT_EQ(d[1].dest, 1u);
    EXPECT_EQ(d[1].blend, 1u) << "blending stays on";
    EXPECT_EQ(d[1].ambient, 0xFFFFFFu);
    EXPECT_EQ(d[1].cull, 2u);
    EXPECT_FLOAT_EQ(d[1].world[2], 5000.0f);
    EXPECT_FLOAT_EQ(d[1].scale, 0.001f);
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.diffuse.r, 0.0f);
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.position[0], 1000.0f) << "at the unscaled camera";

    // Put back: scale 1, position, the camera's own view, colour keying on.
    EXPECT_FLOAT_EQ(bodies[0].scale, 1.0f);
    EXPECT_FLOAT_EQ(bodies[0].z, 5.0e6f);
    float view[16];
    std::memcpy(view, host_gfx_stats.transforms[HOST_TRANSFORM_VIEW], sizeof view);
    d3d_set_view_transform(sc_view.x, sc_view.y, sc_view.z, sc_view.ax, sc_view.ay, sc_view.az);
    EXPECT_EQ(std::memcmp(view, host_gfx_stats.transforms[HOST_TRANSFORM_VIEW], sizeof view), 0);
    EXPECT_EQ(state(144), 1u);
    EXPECT_EQ(state(41), 1u);
    EXPECT_NE(traces().find("Start Render Sun"), std::string::npos);
    EXPECT_EQ(errors(), "");
}

TEST_F(SolarTest, SunWithoutAModelOrWithAnEmptyIdDrawsNothing)
{
    body(0, 0, 0, 5.0e6f, 12480.0f);
    struct Case {
        bool has_model;
        uint32_t id;
    };
    const Case cases[] = {{false, 0}, {true, SP_NO_POLY_DEF}, {true, 0}, {true, 3000}, {true, UINT32_MAX}};
    for (const Case &c : cases) {
        planets[0].poly = c.has_model ? &bodies[0] : nullptr;
        bodies[0].poly_def_id = c.id;
        start_recording();
        rnsl_render_sun(sl_planets, 0xFFFFFF);
        EXPECT_EQ(recorded_draws().size(), 0u) << c.id;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(SolarTest, PlanetsAreDrawnFarthestFirstWithoutTheSunOrTheLiveSurface)
{
    body(0, 0, 0, 3000.0f, 400.0f);   // the sun, in view
    body(1, 0, 0, 2000.0f, 100.0f);   // near
    body(2, 50, 0, 6000.0f, 300.0f);  // far
    body(3, -50, 0, 4000.0f, 200.0f); // the live surface's planet
    body(4, 0, 0, 9000.0f, 1.0f);     // too small to draw
    fr_active = planets[3].poly;
    start_recording();
    uint32_t clears = host_gfx_stats.clears;
    rnsl_render_planets();
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_FLOAT_EQ(d[0].world[2], 6000.0f);
    EXPECT_FLOAT_EQ(d[1].world[2], 2000.0f);
    EXPECT_EQ(host_gfx_stats.clears - clears, 3u) << "the pass's and each body's own";
    std::string t = traces();
    EXPECT_NE(t.find("Start Render Planets 0 4 1"), std::string::npos) << t;
    EXPECT_NE(t.find("Start Render Planets 1 2 0"), std::string::npos);
    EXPECT_NE(t.find("Start Render Planets 2 3 0"), std::string::npos);
    EXPECT_NE(t.find("Start Render Planets 3 0 1"), std::string::npos);
    EXPECT_NE(t.find("Start Render Planets 4 1 0"), std::string::npos);
    EXPECT_EQ(state(140), 3u) << "the fog states stay set";
}

TEST_F(SolarTest, HighDetailTexturesStandInOnlyForAFinishedMatchingSlot)
{
    struct Case {
        uint32_t mode;
        uint32_t slot0, slot1;
        int32_t surface;
        int32_t want;
    };
    const Case cases[] = {
        {0, UINT32_MAX, UINT32_MAX, -1, -1},
        {0, 5, UINT32_MAX, -1, 95},
        {0, UINT32_MAX, 5, -1, 96},
        {0, 5, 5, -1, 96},             // slot 1 wins
        {0, 5, 5, 5, 107},             // the surface texture before either
        {0, 5 | 0x80000000u, 5 | 0x40000000u, -1, -1}, // requested or generating
        {0, 5 | 0x20000000u, UINT32_MAX, -1, -1},       // made for the map
        {2, UINT32_MAX, 5 | 0x20000000u, 5, 96},
        {17, UINT32_MAX, 5 | 0x20000000u, -1, 96},
        {2, 5, 5, 5, -1},                               // the map wants its own mark
        {2, UINT32_MAX, 5 | 0xA0000000u, -1, -1},
        {0, 4, 6, 3, -1},
    };
    for (const Case &c : cases) {
        sc_screen_mode = c.mode;
        nptx_near_planet_slot[0] = c.slot0;
        nptx_near_planet_slot[1] = c.slot1;
        fr_text_planet = c.surface;
        EXPECT_EQ(rnsl_override_slot(5), c.want)
            << c.mode << " " << std::hex << c.slot0 << " " << c.slot1 << " " << c.surface;
    }
    // The draw uses it and takes it away afterwards.
    sc_screen_mode = 0;
    nptx_near_planet_slot[0] = 1;
    PLT_planet &p = body(1, 0, 0, 2000.0f, 100.0f);
    start_recording();
    rnsl_render_planet(&p);
    ASSERT_EQ(recorded_draws().size(), 1u);
    EXPECT_EQ(recorded_draws()[0].texture, bm_textures[95].surface);
    EXPECT_EQ(p.poly->texture_override, nullptr);
}

TEST_F(SolarTest, ShellDrawsHazeThenCloudsDenserWithThickerFog)
{
    struct Case {
        float density;
        float alpha;
        uint32_t cloud_src;
    };
    const Case cases[] = {{0.5f, 0.6f, 3}, {1.0f, 0.6f, 3}, {1.2f, 0.768f, 5}, {1.48f, 0.936f, 5},
                          {3.0f, 0.936f, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.density);
        EXPECT_NEAR(rnsl_atmosphere_alpha(c.density), c.alpha, 1e-6f);
        PLT_planet &p = body(1, 0, 0, 2000.0f, 100.0f);
        add_shell(p, 1);
        p.fog_density = c.density;
        start_recording();
        rnsl_render_atmosphere(&p);
        const auto &d = recorded_draws();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0].src, 3u);
        EXPECT_EQ(d[0].dest, 2u);
        EXPECT_EQ(d[0].z_write, 0u);
        EXPECT_EQ(d[0].texture, nullptr) << "an untextured glow";
        EXPECT_NEAR(d[0].material.diffuse.a, c.alpha, 1e-6f);
        EXPECT_FLOAT_EQ(d[0].material.diffuse.b, 0.8f * p.atmos_poly->scale);
        EXPECT_FLOAT_EQ(d[0].material.ambient.b, 0.8f * 0.8f);
        EXPECT_EQ(d[1].src, c.cloud_src);
        EXPECT_EQ(d[1].dest, 4u);
        EXPECT_EQ(d[1].texture, bm_textures[101].surface);
        EXPECT_NEAR(d[1].material.diffuse.a, c.alpha, 1e-6f);
        EXPECT_EQ(sp_poly_table[p.atmos_poly->poly_def_id].model->texture, &bm_textures[101]);
        EXPECT_EQ(state(14), 1u);
        EXPECT_EQ(state(19), 2u);
        EXPECT_EQ(state(20), 1u);
    }
    // A damaged cloud slot draws the clouds untextured.
    planets[1].atmos_texture = 100000;
    start_recording();
    rnsl_render_atmosphere(&planets[1]);
    ASSERT_EQ(recorded_draws().size(), 2u);
    EXPECT_EQ(recorded_draws()[1].texture, nullptr);
}

TEST_F(SolarTest, RingIsDrawnLastOverTheBodyAndItsShell)
{
    for (uint32_t mode : {0u, 2u}) {
        SCOPED_TRACE(mode);
        sc_screen_mode = mode;
        PLT_planet &p = body(1, 0, 0, 2000.0f, 100.0f);
        add_shell(p, 1);
        p.ring_poly_id = make_sphere(30.0f, &bm_textures[2]);
        d3d_set_render_state(41, 0);
        uint32_t clears = host_gfx_stats.clears;
        start_recording();
        rnsl_render_planet(&p);
        const auto &d = recorded_draws();
        ASSERT_EQ(d.size(), 4u) << "body, haze, clouds, ring";
        EXPECT_EQ(host_gfx_stats.clears - clears, 2u) << "body and shell each on a clear buffer";
        EXPECT_EQ(d[3].cull, 1u);
        EXPECT_EQ(d[3].src, 5u);
        EXPECT_EQ(d[3].dest, 6u);
        EXPECT_EQ(d[3].blend, 1u);
        EXPECT_EQ(d[3].key, mode == 0 ? 1u : 0u) << "colour keying only outside the map";
        EXPECT_FLOAT_EQ(d[3].scale, p.poly->scale);
        EXPECT_EQ(state(19), 2u);
        EXPECT_EQ(state(20), 1u);
        EXPECT_EQ(state(22), 2u);
        EXPECT_EQ(state(144), mode == 0 ? 1u : 0u);
    }
    // No ring for either "none".
    for (uint32_t none : {UINT32_MAX, SP_NO_POLY_DEF}) {
        planets[1].atmos_poly = nullptr;
        planets[1].ring_poly_id = none;
        start_recording();
        rnsl_render_planet(&planets[1]);
        EXPECT_EQ(recorded_draws().size(), 1u);
    }
}

TEST_F(SolarTest, RingIsLeftOutInFlightWhileTheCameraIsWithinTheAsteroidsRangeOfIt)
{
    // Ring radii 20000 to 30000 in the world; the camera at the origin, the planet OUT ahead and
    // ABOVE below it (the screen's up is -y), the ring tilted by AX tenths of a degree about x.
    struct Case {
        float out, above;
        uint32_t ax;
        bool drawn;
    };
    const Case cases[] = {
        {22000.0f, 1.0f, 0, false},      // a few units over a band: the sheet would fill half the view
        {22000.0f, -1.0f, 0, false},     // and under it
        {22000.0f, 9000.0f, 0, false},
        {22000.0f, 11000.0f, 0, true},
        {35000.0f, 0.0f, 0, false},      // in the plane, 5000 past the outer edge
        {45000.0f, 0.0f, 0, true},       // 15000 past it
        {15000.0f, 0.0f, 0, false},      // 5000 inside the inner edge
        {22000.0f, 0.0f, 900, true},     // the same place with the ring standing across the view
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.out << " " << c.above << " " << c.ax);
        PLT_planet &p = body(1, 0.0f, c.above, c.out, 10000.0f);
        p.poly->ax = c.ax;
        p.ring_poly_id = make_sphere(30.0f, &bm_textures[2]);
        p.ring_inner_radius = 20.0f; // model units: the body's scale is 1000
        p.ring_outer_radius = 30.0f;
        fr_planet = &p; // the field is built for this planet
        start_recording();
        rnsl_render_planets();
        EXPECT_EQ(recorded_draws().size(), c.drawn ? 2u : 1u);
        EXPECT_EQ(state(22), 2u) << "the ring's states are set and put back all the same";
        // A ring with no field being built for it has nothing to stand in for it: always drawn.
        fr_planet = nullptr;
        start_recording();
        rnsl_render_planets();
        EXPECT_EQ(recorded_draws().size(), 2u);
        // The maps and views that draw a record of their own keep its ring.
        start_recording();
        rnsl_render_planet(&p);
        EXPECT_EQ(recorded_draws().size(), 2u);
    }
}

TEST_F(SolarTest, LabelsNameBodiesOnScreenThatAreNotNearWhileAltIsHeld)
{
    rn_view_window.proj_scale = 100;
    std::vector<GLT_galaxy_db> stars(1, GLT_galaxy_db{});
    std::strcpy(stars[0].name, "Sol");
    gl_galaxy_db = stars.data();
    gl_star_count = 1;
    sl_system_state.star = 0;
    struct Case {
        uint32_t record;
        float x, z, radius;
        bool alt;
        uint32_t width; // of the box, 0 none
    };
    const Case cases[] = {
        {1, 0, 300, 50, true, 13 * 7 + 4},   // "Planet : Mars"
        {1, 0, 300, 50, false, 0},           // no Alt key
        {0, 0, 300, 50, true, 3 * 7 + 4},    // the star's own name
        {1, -6500, 1000, 100, true, 0},      // x + r = x0: just off the left edge
        {1, -6490, 1000, 100, true, 1},      // one pixel in: a box, cut by the edge
        {1, 0, 300, 300, true, 0},           // 3r = v.z: too near
        {1, 0, 300, 297, true, 13 * 7 + 4},
        {1, 0, 0, 50, true, 0},              // at the camera
        {1, 0, -300, 50, true, 0},           // behind it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " " << c.x << " " << c.z << " " << c.radius);
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        sl_planets = planets.data();
        sl_system_state.planet_count = 0;
        PLT_planet &p = body(c.record, c.x, 0, c.z, c.radius);
        std::strcpy(p.name, "Mars");
        clear_image();
        di_keys[DIK_LMENU] = c.alt ? 0x80 : 0;
        rnsl_draw_planet_labels();
        size_t pixels = 0;
        uint32_t widest = 0;
        boxes(&pixels, &widest);
        if (c.width == 0) {
            EXPECT_EQ(pixels, 0u);
        } else if (c.width == 1) {
            EXPECT_GT(pixels, 0u);
        } else {
            EXPECT_GE(widest + 3, c.width);
            EXPECT_LE(widest, c.width);
        }
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(SolarTest, SceneDrawsTheSunThenThePlanetsThenTheStations)
{
    body(0, 0, 0, 5.0e6f, 12480.0f);
    body(1, 0, 0, 2000.0f, 100.0f);
    std::vector<PLT_sun> suns(PL_MAX_SUNS, PLT_sun{});
    suns[0].colour = 0x00FF00;
    sl_suns = suns.data();
    ASSERT_EQ(host_dev_begin_scene(in_dx.device), HOST_OK);
    rn_render_scene(0, 1280, 0, 1024, static_cast<float>(sc_screen.focal_length), 0);
    ASSERT_EQ(host_dev_end_scene(in_dx.device), HOST_OK);
    sl_suns = nullptr;
    std::string t = traces();
    size_t sun = t.find("Start Render Sun"), planets_at = t.find("Start Render Planets 0 ");
    size_t stations = t.find("Render Stations");
    ASSERT_NE(sun, std::string::npos);
    ASSERT_NE(planets_at, std::string::npos);
    ASSERT_NE(stations, std::string::npos);
    EXPECT_LT(sun, planets_at);
    EXPECT_LT(planets_at, stations);
    EXPECT_EQ(errors(), "");
}

} // namespace
