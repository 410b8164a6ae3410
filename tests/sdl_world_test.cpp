// The world renderers drawn by the sdl display under Xvfb: a sun with its glare, two overlapping
// planets (one ringed, one with an atmosphere), a station, a building, a train and an animal, all
// small stand-ins made with the geometry kit; and the fog and far-body cases of the display.
#include "sdl_fixture.h"

#include "buildings/buildings.h"
#include "life/life.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

enum Slot { GLARE = 6, SUN = 10, RED = 11, BLUE = 12, GREEN = 13, GREY = 14, STONE = 15, CLOUD = 101 };

class SdlWorld : public SdlDisplayTest {
protected:
    void prepare() override
    {
        in_user_settings.ambient_level = 64;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        open_models();
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        rn_polys = polys.data();
        view_objects.assign(CL_MAX_OBJECTS, CLT_view_object{});
        cl_view_objects = view_objects.data();
        cull.assign(CL_MAX_OBJECTS, CLT_cull_object{});
        cl_cull_list = cull.data();
        prims.assign(CL_MAX_PRIMITIVES, CLT_view_primitive{});
        cl_view_primitives = prims.data();
        scratch.assign(SP_D3D_SCRATCH, D3DVERTEX{});
        sp_d3d_vertices = scratch.data();
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        sl_planets = planets.data();
        suns.assign(PL_MAX_SUNS, PLT_sun{});
        sl_suns = suns.data();
        stations = std::make_unique<KZSTT_station[]>(KZST_MAX_STATIONS);
        kzst_stations = stations.get();
        bodies.assign(8, RNT_poly{});
        sc_view = SCT_view{};
        sc_screen_mode = 0;
        mkdir("snaps", 0755);
        sn_init();

        const std::pair<int, uint32_t> colours[] = {{GLARE, 0xFFFFFF}, {SUN, 0xFFE080},
                                                    {RED, 0xE02020},   {BLUE, 0x2040E0},
                                                    {GREEN, 0x20E020}, {GREY, 0x808080},
                                                    {STONE, 0xC0B090}, {CLOUD, 0x606060}};
        for (const auto &[slot, colour] : colours)
            ASSERT_NO_FATAL_FAILURE(make_texture(bm_textures[slot], 16, colour));
    }
    void TearDown() override
    {
        for (int slot : {GLARE, SUN, RED, BLUE, GREEN, GREY, STONE, CLOUD}) {
            dd_release_surface(bm_textures[slot].surface);
            bm_textures[slot] = BMT_texture{};
        }
        sn_release_surface();
        // A station's batch outlives the test that drew it: the next test's station, made of
        // other models on another device, must not be drawn from it.
        rnstb_release_batches();
        rn_polys = nullptr;
        cl_view_objects = nullptr;
        cl_cull_list = nullptr;
        cl_view_primitives = nullptr;
        sp_d3d_vertices = nullptr;
        sl_planets = nullptr;
        sl_suns = nullptr;
        kzst_stations = nullptr;
        sl_system_state = SLT_system_state{};
        SdlDisplayTest::TearDown();
    }

    uint32_t sphere(float radius, int slot)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), radius, 1);
        return convert(comp.get(), slot);
    }
    // A flat disc: a sphere pressed thin, standing in for a ring.
    uint32_t disc(float radius, int slot)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), radius, 1);
        sd_scale_to_size(comp->vertex_count, comp->vertices, radius, 1.0f, radius);
        return convert(comp.get(), slot);
    }
    uint32_t convert(SDT_comp_poly_def *comp, int slot)
    {
        return convert_model(comp, slot >= 0 ? &bm_textures[slot] : nullptr);
    }
    // Planet record i: a sphere of the given world radius at the point, built at that size as the
    // planet builders do (a scaled placed model would scale its normals too).
    PLT_planet &body(uint32_t i, int slot, float x, float y, float z, float radius)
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
        m.render_mode = RN_MODE_UNCHANGED;
        m.poly_def_id = sphere(radius, slot);
        m.scale = 1.0f;
        m.x = x;
        m.y = y;
        m.z = z;
        p.poly = &m;
        sl_system_state.planet_count = std::max(sl_system_state.planet_count, i + 1);
        return p;
    }
    // Screen position of a world point straight ahead of the unturned camera at the origin.
    static int32_t sx(float x, float z) { return sc_screen.half_width + static_cast<int32_t>(x / z * sc_screen.focal_length); }
    static int32_t sy(float y, float z) { return sc_screen.half_height + static_cast<int32_t>(y / z * sc_screen.focal_length); }

    // A frame: the scene, then whatever the caller draws inside the same scene.
    template <typename Extra>
    std::vector<uint32_t> frame(Extra extra)
    {
        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
        rn_render_scene(0, sc_screen.width, 0, sc_screen.height,
                        static_cast<float>(sc_screen.focal_length), 0);
        extra();
        EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), w, h), 1);
        return picture;
    }
    std::vector<uint32_t> frame()
    {
        return frame([] {});
    }
    uint32_t at(const std::vector<uint32_t> &px, int32_t x, int32_t y) const
    {
        return px[static_cast<size_t>(y) * sc_screen.width + x] & 0xFFFFFF;
    }
    static uint32_t r(uint32_t c) { return (c >> 16) & 255; }
    static uint32_t g(uint32_t c) { return (c >> 8) & 255; }
    static uint32_t b(uint32_t c) { return c & 255; }
    static uint32_t luma(uint32_t c) { return r(c) + g(c) + b(c); }
    // Pixels of a box that are lit, or that the test picks.
    template <typename Pick>
    uint32_t count(const std::vector<uint32_t> &px, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   Pick pick) const
    {
        uint32_t n = 0;
        for (int32_t y = std::max(y0, 0); y < std::min(y1, static_cast<int32_t>(sc_screen.height)); ++y)
            for (int32_t x = std::max(x0, 0); x < std::min(x1, static_cast<int32_t>(sc_screen.width)); ++x)
                n += pick(at(px, x, y)) ? 1 : 0;
        return n;
    }
    uint32_t lit(const std::vector<uint32_t> &px, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
    {
        return count(px, x0, y0, x1, y1, [](uint32_t c) { return luma(c) > 24; });
    }

    std::vector<RNT_poly> polys;
    std::vector<CLT_view_object> view_objects;
    std::vector<CLT_cull_object> cull;
    std::vector<CLT_view_primitive> prims;
    std::vector<D3DVERTEX> scratch;
    std::vector<PLT_planet> planets;
    std::vector<PLT_sun> suns;
    std::vector<RNT_poly> bodies;
    std::unique_ptr<KZSTT_station[]> stations;
};

TEST_F(SdlWorld, SceneShowsSunPlanetsStationBuildingTrainAndAnimal)
{
    // The sun light above and behind the camera: the bodies ahead show their lit faces and
    // their upper limbs.
    rn_sun_light_position[1] = -1.0e6f;
    rn_sun_light_position[2] = -1.0e6f;

    // The sun up and to the right, far away; the glare spreads past its disc.
    const float sun_radius = 1.0e6f, sun_x = 5.0e6f, sun_y = -4.0e6f, sun_z = 4.0e7f;
    body(0, SUN, sun_x, sun_y, sun_z, sun_radius);
    suns[0].colour = 0xFFD080;
    const int32_t sun_cx = sx(sun_x, sun_z), sun_cy = sy(sun_y, sun_z);
    const int32_t sun_r = static_cast<int32_t>(sun_radius / sun_z * sc_screen.focal_length);

    // Planet 1, near and red, with an atmosphere; planet 2, far and blue, ringed, behind it.
    PLT_planet &near = body(1, RED, -200, 0, 4000, 400);
    PLT_planet &far = body(2, BLUE, 0, 0, 6000, 600);
    bodies[2].ax = 200;
    far.ring_poly_id = disc(1200.0f, GREEN);
    RNT_poly &shell = bodies[6];
    shell = bodies[1];
    shell.kind = RN_KIND_ATMOSPHERE;
    shell.poly_def_id = sphere(400.0f * 1.3f, GREY);
    near.atmos_sky_tint[0] = 0.5f;
    near.atmos_sky_tint[1] = 0.7f;
    near.atmos_sky_tint[2] = 1.0f;
    near.atmos_cloud_colour[0] = near.atmos_cloud_colour[1] = near.atmos_cloud_colour[2] = 0.5f;
    near.atmos_texture = CLOUD;
    near.atmos_poly = &shell;

    // A station of three parts low on the right, in view.
    KZSTT_station &st = stations[0];
    st.in_use = 1;
    st.position[0] = 900;
    st.position[1] = 500;
    st.position[2] = 3000;
    st.radius = 200;
    st.texture = STONE + 1;
    const uint32_t part = sphere(60, -1);
    for (int i = 0; i < 3; ++i) {
        SDT_design_comp &p = st.parts[st.part_count++];
        p.poly_def_id = part;
        p.piece_id = 3;
        p.render_mode = RN_MODE_OPAQUE;
        p.position[0] = (i - 1) * 110.0f;
    }
    const int32_t st_cx = sx(900, 3000), st_cy = sy(500, 3000);

    // A building, a train and an animal low on the left.
    auto build = std::make_unique<SDBDT_build>();
    build->texture = &bm_textures[STONE];
    for (int i = 0; i < 2; ++i) {
        SDT_design_comp &p = build->parts[build->part_count++];
        p.poly_def_id = sphere(50, STONE);
        p.piece_id = 0;
        p.render_mode = RN_MODE_OPAQUE;
        p.position[2] = -70.0f * i;
    }
    auto train = std::make_unique<SDSHT_ship_design>();
    for (int i = 0; i < 2; ++i) {
        SDSHT_ship_comp &c = train->comps[train->comp_count++];
        c.model = sphere(40, GREEN);
        c.type = i == 0 ? 4 : 6;
        c.pos[2] = 60.0f * i + 60.0f;
    }
    auto animal = std::make_unique<SDANT_design>();
    animal->parts[0].piece_id = SDAN_KIND_BODY;
    animal->parts[0].poly_def_id = sphere(60, RED);
    SDANT_limb &leg = animal->limb_pairs[0].limbs[0];
    leg.in_use = 1;
    leg.length[0] = leg.length[1] = leg.length[2] = 50;
    for (uint32_t k = 0; k < 4; ++k) {
        SDT_design_comp &p = animal->parts[1 + k];
        p.piece_id = 12 + k;
        p.poly_def_id = sphere(k == 3 ? 45.0f : 25.0f, BLUE);
    }
    animal->part_count = 5;
    const float build_at[3] = {-1100, 450, 3000}, train_at[3] = {-500, 450, 3000};
    const float animal_at[3] = {-900, -350, 3000};
    auto extras = [&](uint32_t animal_lod) {
        return [&, animal_lod] {
            rnbd_render_building(build.get(), build_at, 0, 3, 0, 0, 0, 0);
            rnbd_render_train(train.get(), train_at, 0, 0, 900, 0);
            rnan_render_animal(animal.get(), animal_at, animal_lod, 0, 0, 0);
        };
    };

    std::vector<uint32_t> px = frame(extras(0));
    sn_screen_snapshot();
    std::string snap = read_file("snaps/screen0.bmp");
    EXPECT_GT(snap.size(), 54u + 1280u * 1024u * 3u - 1u) << "the frame's snapshot";
    if (const char *copy = std::getenv("DF_WORLD_PICTURE")) { // to look at by hand
        FILE *fp = std::fopen(copy, "wb");
        if (fp) {
            std::fwrite(snap.data(), 1, snap.size(), fp);
            std::fclose(fp);
        }
    }
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;

    // The glare brightens the black sky round the sun's disc.
    EXPECT_GT(sun_r, 10);
    EXPECT_GT(luma(at(px, sun_cx + sun_r + 8, sun_cy)), 60u);
    EXPECT_GT(luma(at(px, sun_cx, sun_cy)), 300u) << "the sun itself";

    const int32_t mid_y = sc_screen.half_height;
    // The far planet's ring shows over its own body's lower half.
    const int32_t far_r = static_cast<int32_t>(600.0f / 6000.0f * sc_screen.focal_length);
    uint32_t ring_on_body = count(px, sx(0, 6000) + 10, mid_y, sx(0, 6000) + far_r, mid_y + far_r,
                                  [](uint32_t v) { return g(v) > r(v) + 40 && g(v) > b(v) + 40; });
    EXPECT_GT(ring_on_body, 200u);
    // The station's parts are drawn, with the station's texture lent to its bare part models.
    EXPECT_GT(lit(px, st_cx - 60, st_cy - 30, st_cx + 60, st_cy + 30), 2000u);
    // The building, train and animal show.
    EXPECT_GT(lit(px, sx(-1100, 3000) - 30, sy(450, 3000) - 40, sx(-1100, 3000) + 30, sy(450, 3000) + 10), 300u);
    EXPECT_GT(lit(px, sx(-500, 3000) - 40, sy(450, 3000) - 20, sx(-500, 3000) + 40, sy(450, 3000) + 20), 300u);

    // The same animal covers fewer pixels at level of detail 2 than at 0: the foot drops out.
    const int32_t ax0 = sx(-900, 3000) - 120, ay0 = sy(-350, 3000) - 120;
    uint32_t animal0 = lit(px, ax0, ay0, ax0 + 240, ay0 + 240);
    std::vector<uint32_t> px2 = frame(extras(2));
    uint32_t animal2 = lit(px2, ax0, ay0, ax0 + 240, ay0 + 240);
    EXPECT_GT(animal0, animal2 + 100) << animal0 << " " << animal2;

    // The haze widens the near planet's lit disc: without the shell the body shows alone.
    const int32_t near_cx = sx(-200, 4000);
    const int32_t near_r = static_cast<int32_t>(400.0f / 4000.0f * sc_screen.focal_length);
    auto above_near = [&](const std::vector<uint32_t> &p) {
        return lit(p, near_cx - 20, mid_y - near_r - 30, near_cx + 20, mid_y - near_r + 5);
    };
    uint32_t hazy = above_near(px);
    near.atmos_poly = nullptr;
    std::vector<uint32_t> bare = frame();

    EXPECT_GT(hazy, above_near(bare) + 200) << hazy << " " << above_near(bare);
    // Without its haze, the nearer red planet covers the farther blue one where they overlap.
    uint32_t c = at(bare, sx(-30, 4000), mid_y);
    EXPECT_GT(r(c), b(c) + 40) << std::hex << c;
}

TEST_F(SdlWorld, FoggedPartsMoveTowardsTheFogColourByTheirDepth)
{
    rn_sun_light_position[2] = -1.0e9f;
    KZSTT_station &st = stations[0];
    st.in_use = 1;
    st.position[2] = 3000;
    st.radius = 200;
    SDT_design_comp &p = st.parts[st.part_count++];
    p.poly_def_id = sphere(150, GREY);
    p.piece_id = 3;
    p.render_mode = RN_MODE_OPAQUE;
    std::vector<uint32_t> clear = frame();
    // The same station again in fog: linear from 1000 to 5000, its front at about 2850.
    std::vector<uint32_t> fogged = frame([] {
        rn_fog_enable = 1;
        rn_fog_colour = 0xFF0000;
        rn_surface_fog_start = 500.0f;
        rn_surface_fog_end = 1000.0f;
        rnst_render_stations();
    });
    const int32_t x = sc_screen.half_width, y = sc_screen.half_height;
    uint32_t c0 = at(clear, x, y), c1 = at(fogged, x, y);
    ASSERT_GT(luma(c0), 60u) << std::hex << c0;
    // About half the fog colour: (5000 - 2850) / 4000 of the part's own.
    const float f = (5000.0f - 2850.0f) / 4000.0f;
    EXPECT_NEAR(static_cast<float>(r(c1)), f * r(c0) + (1 - f) * 255.0f, 30.0f) << std::hex << c0 << " " << c1;
    EXPECT_NEAR(static_cast<float>(g(c1)), f * g(c0), 30.0f) << std::hex << c0 << " " << c1;
}

TEST_F(SdlWorld, APlanetFarAheadIsStillDrawn)
{
    rn_sun_light_position[2] = -1.0e12f;
    body(1, RED, 0, 0, 1.0e9f, 1.0e8f);
    std::vector<uint32_t> px = frame();
    uint32_t c = at(px, sc_screen.half_width, sc_screen.half_height);
    EXPECT_GT(r(c), g(c) + 30) << std::hex << c;
    EXPECT_GT(lit(px, 0, 0, sc_screen.width, sc_screen.height), 20000u);
}

} // namespace
