// The ship and effect renderers drawn by the sdl display under Xvfb through the real scene: a ship
// with its flames, the same design faded in a wormhole, a damaged ship close up, a missile with its
// flame, lines, an explosion's particles, a tractor beam, police lights and the damage diagram.
#include "sdl_fixture.h"

#include "base/profile.h"
#include "geometry/geometry_lathe.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Most objects sit this far along the view's +z axis; at_screen picks their x and y so each
// projects onto a chosen pixel.
constexpr float DEPTH = 400.0f;

class SdlEffects : public SdlDisplayTest {
protected:
    void prepare() override
    {
        in_user_settings.ambient_level = 64;
    }
    // Each global pool the renderer uses is pointed at a zeroed buffer owned by this fixture, so
    // every test starts from empty pools. TearDown nulls the pointers before the vectors are
    // destroyed.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        open_models();
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        rn_polys = polys.data();
        view_objects.assign(CL_MAX_OBJECTS, CLT_view_object{});
        cl_view_objects = view_objects.data();
        prims.assign(CL_MAX_PRIMITIVES, CLT_view_primitive{});
        cl_view_primitives = prims.data();
        cull.assign(CL_MAX_OBJECTS, CLT_cull_object{});
        cl_cull_list = cull.data();
        mouse.assign(CL_MAX_OBJECTS, CLT_cull_object{});
        mouse_sel_objects = mouse.data();
        scratch.assign(SP_D3D_SCRATCH, D3DVERTEX{});
        sp_d3d_vertices = scratch.data();
        indexes.assign(SP_D3D_SCRATCH, 0);
        sp_d3d_vert_indexes = indexes.data();
        lines.assign(RN_MAX_LINES, RNT_line{});
        rn_lines = lines.data();
        particles.assign(PT_MAX_PARTICLES, PTT_particle{});
        pt_particles = particles.data();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships.data();
        missiles.assign(KZMS_MAX_MISSILES, KZMST_missile{});
        kzms_missiles = missiles.data();
        sc_view = SCT_view{};
        // The view looks along +z, which is why a positive depth places an object in front of the
        // camera.
        sc_view.forward[2] = 1.0f;
        sc_screen_mode = 0;
        mkdir("snaps", 0755);
        sn_init();
        // Slots 84 and 85 get a red-orange texture and the rest a pale one. TearDown releases
        // exactly the same list of slots.
        for (int slot : {2, 12, 13, 20, 23, 84, 85, 92})
            make_texture(bm_textures[slot], 16, slot == 84 || slot == 85 ? 0xFF2000 : 0xE0D0B0);
    }
    void TearDown() override
    {
        for (int slot : {2, 12, 13, 20, 23, 84, 85, 92}) {
            dd_release_surface(bm_textures[slot].surface);
            bm_textures[slot] = BMT_texture{};
        }
        sn_release_surface();
        rn_polys = nullptr;
        cl_view_objects = nullptr;
        cl_view_primitives = nullptr;
        cl_cull_list = nullptr;
        mouse_sel_objects = nullptr;
        sp_d3d_vertices = nullptr;
        sp_d3d_vert_indexes = nullptr;
        rn_lines = nullptr;
        pt_particles = nullptr;
        kz_ships = nullptr;
        kzms_missiles = nullptr;
        // Puts back the 65535 ids the scene below replaces with its own models.
        kzshsv_tractor_beam_id = 65535;
        kzshpl_police_light_ids[0] = kzshpl_police_light_ids[1] = 65535;
        SdlDisplayTest::TearDown();
    }

    // Builds a sphere of the given radius and returns its converted model id, textured from the
    // given slot.
    uint32_t sphere(float radius, int texture)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), radius, 1);
        return convert_model(comp.get(), &bm_textures[texture]);
    }
    // World position of a screen point at the given depth.
    static void at_screen(int32_t sx, int32_t sy, float depth, float *out)
    {
        // This inverts the perspective projection, sx = half_width + x * f / depth. For example,
        // sx 200 on a 640 half-width gives x = -440 * depth / f.
        const float f = static_cast<float>(sc_screen.focal_length);
        out[0] = static_cast<float>(sx - sc_screen.half_width) * depth / f;
        out[1] = static_cast<float>(sy - sc_screen.half_height) * depth / f;
        out[2] = depth;
    }
    // Appends a fresh component to the design and bumps comp_count. Scale is 1 and max_damage 10,
    // against which the damaged ship's 7 is measured.
    SDSHT_ship_comp &add(SDSHT_ship_design &d, uint32_t type, uint32_t model, float x, float y,
                         float z)
    {
        SDSHT_ship_comp &c = d.comps[d.comp_count++];
        c = SDSHT_ship_comp{};
        c.type = type;
        c.model = model;
        c.pos[0] = x;
        c.pos[1] = y;
        c.pos[2] = z;
        c.scale = 1.0f;
        c.max_damage = 10;
        return c;
    }
    // A fuselage, two wings, an engine with its flame behind, legs and a rotor carrying an engine.
    void design(SDSHT_ship_design &d)
    {
        // Zeroing the design first leaves comp_count at 0 for the add() calls that follow.
        std::memset(&d, 0, sizeof d);
        d.skin = 2;
        d.thrust_ids[0] = sd_thrust_pd_ids[1];
        d.thrust_ids[1] = sd_thrust_pd_ids[3];
        for (SDSHT_weapon_pos &w : d.weapons)
            w = {65535, 65535, {0, 0, 0}, 65535, 65535};
        add(d, 4, hull, 0, 0, 0);
        add(d, 10, wing, -14, 0, 0);
        add(d, 10, wing, 14, 0, 0);
        add(d, 100, part, 0, 0, -14);
        // The flame uses the first thrust model and sits 4 units behind the engine at z -14.
        add(d, 140, d.thrust_ids[0], 0, 0, -18);
        add(d, 12, part, 0, 8, 4);
        add(d, 100, part, 0, -8, 0);
        add(d, 20, part, 0, -12, 0);
        d.gear[0] = {1, 0, 0, 3.0f, 3.0f, 0, 900};
    }
    // Ship i uses poly 100 + i, so ships never share a poly. The design reads hull, wing and part,
    // so the sphere models must exist before this is called.
    KZSHT_ship &ship(int i, int32_t sx, int32_t sy, float depth)
    {
        KZSHT_ship &s = kz_ships[i];
        RNT_poly &p = rn_polys[100 + i];
        rn_init_poly(&p);
        p.poly_def_id = SP_NO_POLY_DEF;
        p.ay = 300;
        at_screen(sx, sy, depth, &p.x);
        s.poly = &p;
        s.radius = 20.0f;
        s.speed = 10.0f;
        // -1 here; only the police ship below is given an angle.
        s.police_light_angle = -1;
        design(s.design);
        return s;
    }

    // Renders one whole-screen frame plus ship 0's damage diagram between begin and end scene. It
    // then reads the back buffer into row-major pixels of width sc_screen.width.
    std::vector<uint32_t> draw_frame()
    {
        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
        rn_render_scene(0, sc_screen.width, 0, sc_screen.height,
                        static_cast<float>(sc_screen.focal_length), 0);
        // The damage diagram region checked in the test, 1060 to 1121 by 902 to 906, is expected
        // to be lit by this call.
        rnsh_draw_damage(&kz_ships[0], 0xFFFFFF, 1000, 900, 60);
        EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), w, h), 1);
        return picture;
    }
    // Counts pixels with any non-zero colour in the half-open box [x0, x1) x [y0, y1), ignoring
    // the top byte.
    uint32_t lit(const std::vector<uint32_t> &px, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1) const
    {
        uint32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                n += (px[static_cast<size_t>(y) * sc_screen.width + x] & 0xFFFFFF) != 0;
        return n;
    }
    // Adds up only the red byte (bits 16 to 23), to compare how red two equal boxes are.
    uint32_t sum(const std::vector<uint32_t> &px, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1) const
    {
        uint32_t n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                n += (px[static_cast<size_t>(y) * sc_screen.width + x] >> 16) & 255;
        return n;
    }

    std::vector<RNT_poly> polys;
    std::vector<CLT_view_object> view_objects;
    std::vector<CLT_view_primitive> prims;
    std::vector<CLT_cull_object> cull, mouse;
    std::vector<D3DVERTEX> scratch;
    std::vector<uint16_t> indexes;
    std::vector<RNT_line> lines;
    std::vector<PTT_particle> particles;
    std::vector<KZSHT_ship> ships;
    std::vector<KZMST_missile> missiles;
    uint32_t hull = 0, wing = 0, part = 0;
};

TEST_F(SdlEffects, EveryEffectHoldsItsRegionOfTheScreen)
{
    rn_sun_light_position[0] = -1.0e6f;
    rn_sun_light_position[2] = -3.0e5f;
    hull = sphere(8.0f, 2);
    wing = sphere(5.0f, 2);
    part = sphere(3.0f, 2);
    // All four thrust ids get a model; the design uses ids 1 and 3.
    for (int k = 0; k < 4; ++k)
        sd_thrust_pd_ids[k] = sphere(2.0f, 2);
    // Top row: a ship with flames, the same design faded in a wormhole, a damaged ship close up.
    ship(0, 200, 200, DEPTH);
    KZSHT_ship &faded = ship(1, 640, 200, DEPTH);
    // The wormhole-exit mode with counter 25 is what the "faded ship" region relies on, and it is
    // expected to light fewer pixels than the full ship.
    faded.mode = KZ_MODE_WORMHOLE_EXIT;
    faded.mode_counter = 25;
    // At depth 60 instead of 400 the ship fills a far larger box, hence the 5000-pixel threshold.
    // Damage 7 of max 10 is applied to every component.
    KZSHT_ship &damaged = ship(2, 1050, 300, 60.0f);
    for (uint32_t i = 0; i < damaged.design.comp_count; ++i)
        damaged.design.comps[i].damage = 7;
    // Same design at the same depth, undamaged, placed below the damaged ship for the red
    // comparison.
    KZSHT_ship &clean = ship(3, 1050, 750, 60.0f); // the same close up, undamaged

    // Bottom left: a missile, a line and an explosion's fire balls.
    KZMST_missile &m = missiles[0];
    rn_init_poly(&m.poly);
    m.poly.poly_def_id = part;
    at_screen(200, 700, DEPTH, &m.poly.x);
    // The catalogue sizes its rows at start-up; this scene sizes row 5 itself.
    const SDWDT_missile saved_row = sdwd_missiles[5];
    sdwd_missiles[5].half_length = 6.0f;
    sdwd_missiles[5].body_radius = 2.0f;
    m.row = 5;
    float a[3], b[3];
    at_screen(400, 600, DEPTH, a);
    at_screen(600, 650, DEPTH, b);
    rn_lines[0] = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {}, 0.1f, 0.25f, 1};
    float e[3];
    at_screen(500, 850, DEPTH, e);
    const float up[3] = {0.0f, 1.0f, 0.0f};
    // Thirty particles at one point, for the explosion region around 500, 850.
    for (int i = 0; i < 30; ++i)
        pt_create_explosion_particle(e[0], e[1], e[2], 400.0f, up, 0.2f);
    // A police ship with a tractor beam in the middle.
    kzshsv_tractor_beam_id = sphere(0.2f, 20);
    kzshpl_police_light_ids[0] = kzshpl_police_light_ids[1] = sphere(0.2f, 20);
    KZSHT_ship &police = ship(4, 750, 600, DEPTH);
    police.purpose = KZ_PURPOSE_POLICE;
    police.police_light_angle = 300;
    police.tractor_state = 11;
    police.tractor_counter = 55;
    // Ship 0 is the one whose damage diagram draw_frame draws.
    kz_ships[0].shields = kz_ships[0].max_shields = 1000;

    std::vector<uint32_t> px = draw_frame();
    sn_screen_snapshot();
    std::string snap = read_file("snaps/screen0.bmp");
    // A 54-byte header plus 1280 x 1024 pixels at 3 bytes each; the snapshot must be at least that
    // long.
    EXPECT_GT(snap.size(), 54u + 1280u * 1024u * 3u - 1u);
    // Setting this variable copies the snapshot to the named file for inspection; no check depends
    // on it.
    if (const char *copy = std::getenv("DF_SCENE_PICTURE")) { // to look at by hand
        FILE *fp = std::fopen(copy, "wb");
        if (fp) {
            std::fwrite(snap.data(), 1, snap.size(), fp);
            std::fclose(fp);
        }
    }
    std::string errors = read_file("error_fl.txt");
    // Any "Failed" line logged during setup or drawing fails the test, and the log is printed.
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;

    struct Region {
        const char *what;
        int32_t x0, y0, x1, y1;
        uint32_t min_lit;
    } regions[] = {
        {"ship with flames", 100, 100, 300, 300, 500},  {"faded ship", 540, 100, 740, 300, 300},
        {"damaged ship", 900, 100, 1200, 500, 5000},     {"missile", 150, 650, 250, 750, 30},
        {"line", 400, 590, 600, 660, 50},                {"explosion", 400, 750, 600, 950, 200},
        {"police ship and beam", 650, 500, 850, 700, 500}, {"damage diagram", 1060, 902, 1121, 906, 100},
    };
    // Each region only has to pass a minimum count of lit pixels, not match an exact picture.
    for (const Region &r : regions)
        EXPECT_GT(lit(px, r.x0, r.y0, r.x1, r.y1), r.min_lit) << r.what;
    // The damage texture reddens the damaged hull against the clean one.
    EXPECT_NE(sum(px, 950, 200, 1150, 400), sum(px, 950, 650, 1150, 850));
    (void)clean;
    // Restoring the row keeps the catalogue change from leaking into other tests.
    sdwd_missiles[5] = saved_row;
}

} // namespace

namespace {

// Not a check, so not part of the suite: the particle renderer with every slot of the pool live,
// for the benchmark (scripts/bench.sh runs it with DEEPFIELD_PROFILE naming the report).
TEST_F(SdlEffects, DISABLED_ProfilesAFullParticlePool)
{
    float e[3];
    at_screen(640, 512, DEPTH, e);
    const float up[3] = {0.0f, 1.0f, 0.0f};
    int made = 0;
    for (int i = 0; i < PT_MAX_PARTICLES; ++i)
        made += pt_create_explosion_particle(e[0], e[1], e[2], 400.0f, up, 0.2f) == 0;
    ASSERT_EQ(made, PT_MAX_PARTICLES);
    ut_clear_profile();
    // Each frame's profile is cleared and then folded into the running totals, so the report
    // covers all 20 frames.
    for (int frame = 0; frame < 20; ++frame) {
        ut_clear_frame_profile();
        draw_frame();
        ut_fold_profile();
    }
    // The report is written only when DEEPFIELD_PROFILE names a path.
    if (const char *path = std::getenv("DEEPFIELD_PROFILE")) {
        EXPECT_EQ(ut_write_profile_report(path), 0);
    }
}

} // namespace
