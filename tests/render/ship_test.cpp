// Ship placement, the ship pass, ship effects, vapour trails and the damage diagram, on
// hand-made designs and the null device.
#include "draw_recorder.h"
#include "render_test_support.h"
#include "render/render_ship.h"

#include "geometry/geometry_lathe.h"
#include "platform/platform_states.h"
#include "ships/ships.h"
#include "weapons/weapons.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Fixture owning a ship table published through kz_ships, four flame spheres of radius 2, and
// surfaces for texture slots 84 and 85, which the damage case expects on worn parts; TearDown
// releases the surfaces and puts the shared ids back.
class ShipTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The vector owns the storage that kz_ships points into, so TearDown must clear the
        // pointer.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships.data();
        rn_view_window = {0, 1280, 640, 0, 1024, 512, static_cast<int32_t>(sc_screen.focal_length)};
        for (int k = 0; k < 4; ++k)
            flame_ids[k] = make_sphere(2.0f, &bm_textures[1]);
        // Only thrust slots 0 and 2 are filled; designs made below point at flames 1 and 3
        // instead.
        sd_thrust_pd_ids[0] = flame_ids[0];
        sd_thrust_pd_ids[2] = flame_ids[2];
        for (int t : {84, 85}) {
            bm_textures[t] = BMT_texture{};
            bm_textures[t].surface = dd_create_surface(8, 8, HOST_CAPS_TEXTURE, 0);
        }
    }
    void TearDown() override
    {
        for (int t : {84, 85}) {
            dd_release_surface(bm_textures[t].surface);
            bm_textures[t] = BMT_texture{};
        }
        kz_ships = nullptr;
        // These ids are put back to 65535 after the cases that point them at sphere_id.
        kzshsv_tractor_beam_id = 65535;
        kzshpl_police_light_ids[0] = kzshpl_police_light_ids[1] = 65535;
        RenderTest::TearDown();
    }
    // Appends one component with unit scale and a maximum damage of 10; types 140 and 141 take the
    // design's first thrust model, 142 the second, any other the test sphere.
    SDSHT_ship_comp &add(SDSHT_ship_design &d, uint32_t type, float x, float y, float z)
    {
        SDSHT_ship_comp &c = d.comps[d.comp_count++];
        c = SDSHT_ship_comp{};
        c.type = type;
        c.pos[0] = x;
        c.pos[1] = y;
        c.pos[2] = z;
        c.scale = 1.0f;
        c.max_damage = 10;
        c.model = type == 140 || type == 141 ? d.thrust_ids[0]
                  : type == 142              ? d.thrust_ids[1]
                                             : sphere_id;
        return c;
    }
    // Fuselage, engine with its flame, retro engine with its flame, and a front foot.
    void make_design(SDSHT_ship_design &d)
    {
        // Zeroing first leaves comp_count at 0, so the add calls below fill slots from 0 upwards.
        std::memset(&d, 0, sizeof d);
        d.skin = 2;
        d.thrust_ids[0] = flame_ids[1];
        d.thrust_ids[1] = flame_ids[3];
        // Every weapon record is filled with 65535 rather than left at zero.
        for (SDSHT_weapon_pos &w : d.weapons)
            w = {65535, 65535, {0, 0, 0}, 65535, 65535};
        // Four solid parts (types 4, 100, 102 and 14) and two flames: 140 behind the engine at z
        // -30, 142 ahead of the retro engine at z 30.
        add(d, 4, 0, 0, 0);
        add(d, 100, 0, 0, -20);
        add(d, 140, 0, 0, -30);
        add(d, 102, 0, 0, 20);
        add(d, 142, 0, 0, 30);
        add(d, 14, 0, -5, 0);
    }
    // Rebuilds ship i with a fresh poly at depth z, a radius of 20, the police light off (-1) and
    // the standard design.
    KZSHT_ship &ship(int i, float z)
    {
        KZSHT_ship &s = kz_ships[i];
        polys_for_ships[i] = RNT_poly{};
        rn_init_poly(&polys_for_ships[i]);
        polys_for_ships[i].z = z;
        s.poly = &polys_for_ships[i];
        s.radius = 20.0f;
        s.police_light_angle = -1;
        make_design(s.design);
        return s;
    }
    // Returns how many draws the given pass made.
    uint32_t draws_of(void (*f)())
    {
        uint32_t before = host_gfx_stats.draws;
        f();
        return host_gfx_stats.draws - before;
    }
    std::vector<KZSHT_ship> ships;
    RNT_poly polys_for_ships[4];
    uint32_t flame_ids[4] = {};
};

// Angles are in tenths of a degree, 900 being a quarter turn; type 21 at 0 yields 3600, not 0. At
// 450, types 24 and 26 give 3600 minus what 23 and 25 give: 3600 - 450 = 3150 and 3600 - 1125 =
// 2475.
TEST_F(ShipTest, RotorsAndWingsTurnByTheRotorAngle)
{
    struct Case {
        uint32_t type, r, a, b;
    } cases[] = {
        {20, 0, 0, 0},      {21, 0, 3600, 0},      {22, 0, 900, 0},     {23, 0, 0, 0},
        {23, 450, 450, 450}, {25, 450, 1125, 450},  {24, 450, 3150, 3150}, {26, 450, 2475, 3150},
        {23, 1350, 3150, 3150}, {25, 1350, 2475, 3150}, {26, 1350, 1125, 450},
    };
    for (const Case &c : cases) {
        uint32_t a, b;
        rnsh_rotor_turn(c.type, c.r, &a, &b);
        EXPECT_EQ(a, c.a) << c.type << " at " << c.r;
        EXPECT_EQ(b, c.b) << c.type << " at " << c.r;
    }
}

TEST_F(ShipTest, ARotorCarriesOnlyWhatIsListedBeforeItOrMountedOnIt)
{
    // Zeroing the design leaves its angles at 0, so only the rotor's turn of 900 moves any part.
    SDSHT_ship_design d;
    std::memset(&d, 0, sizeof d);
    for (SDSHT_weapon_pos &w : d.weapons)
        w = {65535, 65535, {0, 0, 0}, 65535, 65535};
    d.anim_angle = 900;
    add(d, 100, 10, 0, 0);       // 0: carried
    add(d, 20, 0, 0, 0);         // 1: the rotor, at the origin
    add(d, 100, 10, 0, 0);       // 2: after the rotor, rigid
    add(d, 120, 0, 10, 0);       // 3: a weapon mounted on the rotor
    d.weapons[0].mount = 1;
    d.weapons[0].weapon = 3;
    d.weapons[1].mount = 1;
    // Weapon 7 lies past the four components, so this entry is skipped.
    d.weapons[1].weapon = 7; // past the count: ignored
    const float pos[3] = {100.0f, 0.0f, 0.0f};
    // The ship sits at x 100 with no turn of its own and no ship record.
    rnsh_position_ship_comps(&d, pos, 0, 0, 0, nullptr);
    // Turned 90 degrees about z: (10, 0) goes to (0, -10), (0, 10) to (10, 0).
    EXPECT_NEAR(d.comps[0].world[0], 100.0f, 1e-4f);
    EXPECT_NEAR(d.comps[0].world[1], -10.0f, 1e-4f);
    EXPECT_EQ(d.comps[0].angle[2], 900u);
    EXPECT_NEAR(d.comps[2].world[0], 110.0f, 1e-4f) << "listed after the rotor: not carried";
    EXPECT_EQ(d.comps[2].angle[2], 0u);
    // The mounted weapon at (0, 10) turns to (10, 0), then shifts by 100 to (110, 0).
    EXPECT_NEAR(d.comps[3].world[0], 110.0f, 1e-4f);
    EXPECT_NEAR(d.comps[3].world[1], 0.0f, 1e-4f);
    // Bit 31 of the type is checked on every component after the walk.
    for (uint32_t i = 0; i < d.comp_count; ++i)
        EXPECT_EQ(d.comps[i].type & 0x80000000u, 0u) << "no mark is left behind";

    d.comp_count = 100000; // a damaged record: the walks stop at the table's end
    // Nothing is expected of this call; it only has to return.
    rnsh_position_ship_comps(&d, pos, 0, 0, 0, nullptr);
}

TEST_F(ShipTest, GearFoldsByItsExtensionAndRetroEnginesSwivelByMode)
{
    SDSHT_ship_design d;
    std::memset(&d, 0, sizeof d);
    // At extension 0, leg types 12 and 13 take the record's 100 and 200 as their angles; at 900
    // all three legs fold to the positions listed below.
    d.gear[0] = {1, 100, 200, 4.0f, 3.0f, 0, 900};
    struct Leg {
        uint32_t type, extension;
        float y, z;
        uint32_t angle;
    } legs[] = {
        {12, 0, 0.0f, 0.0f, 100},  {13, 0, 0.0f, -4.0f, 200}, {14, 0, 0.0f, -1.0f, 0},
        {12, 900, 0.0f, 0.0f, 2800}, {13, 900, 4.0f, 0.0f, 1100}, {14, 900, 7.0f, 0.0f, 0},
    };
    for (const Leg &l : legs) {
        d.gear[0].extension = l.extension;
        SDSHT_ship_comp c = {};
        c.type = l.type;
        rnsh_pose_ship_legs(&d, &c);
        EXPECT_NEAR(c.world[1], l.y, 1e-4f) << l.type << " at " << l.extension;
        EXPECT_NEAR(c.world[2], l.z, 1e-4f) << l.type << " at " << l.extension;
        EXPECT_EQ(c.angle[0], l.angle) << l.type << " at " << l.extension;
    }

    struct Swivel {
        uint8_t mode;
        uint32_t counter, ax, ay;
    } swivels[] = {
        {KZ_MODE_LANDING_P1, 300, 300, 0},  {KZ_MODE_SQUADRON_LANDING, 20, 20, 0},
        {KZ_MODE_TAKEOFF_P4, 800, 800, 0},  {KZ_MODE_LANDING_P3, 10, 900, 0},
        {KZ_MODE_CITY_LANDING_P4, 1, 900, 0}, {KZ_MODE_TAKEOFF_P3, 1, 900, 0},
        {KZ_MODE_USER, 300, 0, 77},
    };
    for (const Swivel &s : swivels) {
        KZSHT_ship &sh = kz_ships[1];
        sh.mode = s.mode;
        sh.mode_counter = s.counter;
        SDSHT_ship_comp c = {};
        c.angle[0] = 5;
        c.angle[1] = 77;
        rnsh_swivel_ship_engine(&sh, &c);
        EXPECT_EQ(c.angle[0], s.ax) << int(s.mode);
        EXPECT_EQ(c.angle[1], s.ay) << int(s.mode);
    }
    SDSHT_ship_comp c = {};
    c.angle[0] = 5;
    rnsh_swivel_ship_engine(nullptr, &c);
    EXPECT_EQ(c.angle[0], 5u) << "without a ship the design's angles stay";
}

// With a maximum damage of 10, damage 3 or more puts slot 84 on a part of a ship of radius 300 or
// more, and 6 or more puts slot 85; radius 299 gets neither, and damage 10 removes the part.
TEST_F(ShipTest, DamageTexturesShowFromThreeTenthsOnLargeShipsAndWreckedPartsVanish)
{
    struct Case {
        uint32_t damage;
        float radius;
        int texture; // 0 none, else the slot; -1 not drawn
    } cases[] = {{2, 300, 0}, {3, 300, 84}, {6, 300, 85}, {6, 299, 0}, {10, 300, -1}};
    for (const Case &c : cases) {
        SDSHT_ship_design d;
        std::memset(&d, 0, sizeof d);
        d.skin = 2;
        add(d, 4, 0, 0, 100).damage = c.damage;
        rnsh_position_ship_comps(&d, std::array<float, 3>{}.data(), 0, 0, 0, nullptr);
        // Stage 1 is emptied first, so any texture found there afterwards was set by this draw.
        host_dev_set_texture(in_dx.device, 1, nullptr);
        uint32_t before = host_gfx_stats.draws;
        rnsh_render_ship_comps(&d, 0, c.radius, 0, 0, 0);
        EXPECT_EQ(host_gfx_stats.draws - before, c.texture < 0 ? 0u : 1u) << c.damage;
        if (c.texture >= 0) {
            EXPECT_EQ(host_gfx_stats.textures[1],
                      c.texture ? bm_textures[c.texture].surface : nullptr)
                << c.damage << " at " << c.radius;
        }
    }
    // The model is left with the design's skin, slot 2.
    EXPECT_EQ(sp_poly_table[sphere_id].model->texture, &bm_textures[2]) << "the ship's skin";
}

TEST_F(ShipTest, FlamesFollowThrustAndDetailAndNeedTheirEngine)
{
    struct Case {
        const char *what;
        float speed, accel;
        uint32_t level, engine_damage;
        uint32_t solids, flames;
        float last_flame_z;
    } cases[] = {
        {"cruising", 10.0f, 0.0f, 0, 0, 4, 1, -30.0f},
        {"braking", 10.0f, -0.5f, 0, 0, 4, 1, 30.0f},
        {"at rest", 0.0f, 1.0f, 0, 0, 4, 0, 0.0f},
        {"far away, braking", 10.0f, -0.5f, 1, 0, 2, 1, 30.0f},
        {"far away, cruising", 10.0f, 0.0f, 1, 0, 2, 0, 0.0f},
        {"engine wrecked", 10.0f, 0.0f, 0, 10, 3, 0, 0.0f},
    };
    for (const Case &c : cases) {
        SDSHT_ship_design d;
        make_design(d);
        d.comps[1].damage = c.engine_damage;
        rnsh_position_ship_comps(&d, std::array<float, 3>{}.data(), 0, 0, 0, nullptr);
        uint32_t before = host_gfx_stats.draws;
        rnsh_render_ship_comps(&d, c.level, 10.0f, 0, 0, 0);
        EXPECT_EQ(host_gfx_stats.draws - before, c.solids) << c.what;
        before = host_gfx_stats.draws;
        rnsh_render_thrust_comps(&d, c.level, 0, 0, 0, c.speed, c.accel);
        EXPECT_EQ(host_gfx_stats.draws - before, c.flames) << c.what;
        if (c.flames) {
            // Element 14 of the world matrix is the z translation of the last flame drawn.
            EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][14], c.last_flame_z)
                << c.what;
        }
    }
    // A type past the table is checked against entry 0.
    EXPECT_EQ(rnsh_detail(300), rnsh_detail(0)) << "a type past the table counts as entry 0";
}

TEST_F(ShipTest, ShipPassListsOnlyShipsInUseAndFadesWormholeShips)
{
    ship(0, 200.0f);
    // Ship 1 is not in use, so the pass lists only two ships.
    ship(1, 300.0f).poly->in_use = 0;
    ship(2, 250.0f).mode = KZ_MODE_WORMHOLE_ENTER;
    uint32_t draws = draws_of(rnsh_render_ships);
    EXPECT_NE(traces().find("Number of Ships 2"), std::string::npos);
    EXPECT_NE(traces().find("Render Ships"), std::string::npos);
    // The wormhole ship is still drawn: two ships of four solid parts give eight draws.
    EXPECT_EQ(draws, 8u) << "two ships of four solid parts; no flames at rest";
    EXPECT_EQ(host_gfx_stats.textures[1], nullptr) << "stage 1 is emptied";

    struct Case {
        uint8_t mode;
        uint32_t counter, opacity;
    } cases[] = {{KZ_MODE_WORMHOLE_ENTER, 0, 100}, {KZ_MODE_WORMHOLE_ENTER, 25, 50},
                 {KZ_MODE_WORMHOLE_ENTER, 50, 0},  {KZ_MODE_WORMHOLE_EXIT, 0, 0},
                 {KZ_MODE_WORMHOLE_EXIT, 60, 100}};
    for (const Case &c : cases) {
        kz_ships[2].mode = c.mode;
        kz_ships[2].mode_counter = c.counter;
        EXPECT_EQ(rnsh_wormhole_opacity(&kz_ships[2]), c.opacity) << c.counter;
    }
    struct Glow {
        uint32_t p;
        float f, g;
    } glows[] = {{0, 0.0f, 1.0f}, {85, 0.85f, 0.5f}, {100, 1.0f, 0.0f}};
    for (const Glow &g : glows) {
        float f, glow;
        rnsh_wormhole_glow(g.p, &f, &glow);
        EXPECT_FLOAT_EQ(f, g.f) << g.p;
        EXPECT_FLOAT_EQ(glow, g.g) << g.p;
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ShipTest, TractorRingsAndPoliceLightsByCounterPurposeAndMode)
{
    struct Rings {
        uint32_t counter, rings;
        float first_t;
    } rings[] = {{9, 0, 0}, {25, 2, 0.05f}, {150, 10, 0.0f}};
    for (const Rings &r : rings) {
        EXPECT_EQ(rnsh_tractor_rings(r.counter), r.rings) << r.counter;
        if (r.rings) {
            EXPECT_FLOAT_EQ(rnsh_tractor_ring_t(r.counter, 0), r.first_t);
        }
    }
    EXPECT_FLOAT_EQ(rnsh_tractor_ring_t(25, 1), 0.15f);

    kzshsv_tractor_beam_id = sphere_id;
    kzshpl_police_light_ids[0] = kzshpl_police_light_ids[1] = sphere_id;
    struct Case {
        uint8_t purpose, mode;
        int32_t light;
        uint32_t tractor_state, counter;
        uint32_t draws;
    } cases[] = {
        {KZ_PURPOSE_POLICE, 129, 100, 0, 0, 0},        // patrolling
        {KZ_PURPOSE_POLICE, 20, 100, 0, 0, 4},         // any other mode
        {KZ_PURPOSE_U_POLICE, 135, 100, 0, 0, 0},
        {KZ_PURPOSE_U_POLICE, 136, 100, 0, 0, 4},
        {KZ_PURPOSE_POLICE, 20, -1, 0, 0, 0},          // light off
        {1, 20, 100, 0, 0, 0},                         // not police
        {1, 20, -1, 11, 25, 2},                        // towing
        {1, 20, -1, 11, 150, 10},
    };
    for (const Case &c : cases) {
        KZSHT_ship &s = ship(0, 200.0f);
        s.poly->in_use = 0; // a hidden model keeps its effects
        s.purpose = c.purpose;
        s.mode = c.mode;
        s.police_light_angle = c.light;
        s.tractor_state = c.tractor_state;
        s.tractor_counter = c.counter;
        EXPECT_EQ(draws_of(rnsh_ship_effects), c.draws)
            << int(c.purpose) << " mode " << int(c.mode) << " counter " << c.counter;
    }
    EXPECT_EQ(state(14), 1u) << "Z writes back on";
}

// The cockpit camera at the player's centre, towing a wreck ahead: the beam shows, the hull not.
TEST_F(ShipTest, CockpitViewDrawsThePlayersBeamButNotItsHull)
{
    kzshsv_tractor_beam_id = sphere_id;
    KZSHT_ship &player = ship(0, 0.0f);
    // At counter 25 the beam has two rings, as the ring table above shows.
    player.tractor_state = 10;
    player.tractor_counter = 25;
    ship(1, 60.0f).purpose = KZ_PURPOSE_WRECK;
    EXPECT_EQ(draws_of(rnsh_render_ships), 4u) << "only the wreck's four solid parts";
    EXPECT_EQ(draws_of(rnsh_ship_effects), 2u) << "the player's two beam rings";
    // The camera and the player are both at depth 0, so the player's hull is hidden; moving the
    // camera 100 behind brings back its four parts.
    sc_view.z = -100.0f; // a camera behind the ship: its hull is drawn again
    EXPECT_EQ(draws_of(rnsh_render_ships), 8u);
}

TEST_F(ShipTest, VapourTrailsAreDrawnNewestFirstAndFading)
{
    SPT_d3d_poly_def *m = sp_poly_table[sphere_id].model;
    const uint32_t full = m->index_count;
    // Each trail slot gets its own model, so emptying one (index_count 0) does not touch the
    // others.
    std::vector<SPT_d3d_poly_def *> trails(KZVP_TRAILS);
    for (auto &t : trails)
        t = sp_poly_table[make_sphere(1.0f, &bm_textures[1])].model;
    struct Case {
        uint32_t current;
        std::vector<int> filled;
        uint32_t draws;
        float last_alpha;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, 1.0f / 12.0f},
        {0, {0, 11}, 2, 11.0f / 12.0f},
        {5, {5}, 1, 1.0f},
        {3, {}, 0, -1.0f},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < KZVP_TRAILS; ++i) {
            trails[i]->index_count = 0;
            kzvp_trails[i] = trails[i];
        }
        for (int i : c.filled)
            trails[i]->index_count = full;
        kzvp_current = c.current;
        // An alpha of -1 and a zeroed material show whether any trail set the material: the
        // emissive green stays 0 when nothing is drawn.
        d3d_material = D3DMATERIAL7{};
        d3d_material.diffuse.a = -1.0f;
        EXPECT_EQ(draws_of(rnsh_render_vapour_trails), c.draws) << c.current;
        if (c.draws) {
            EXPECT_FLOAT_EQ(d3d_material.diffuse.a, c.last_alpha) << c.current;
        }
        EXPECT_FLOAT_EQ(d3d_material.emissive.g, c.draws ? 0.7f : 0.0f);
    }
    // The slots point at models owned by the sphere table, so they are cleared before the case
    // ends.
    for (auto &t : kzvp_trails)
        t = nullptr;
    EXPECT_NE(traces().find("Render Vapour Trails"), std::string::npos);
}

// Draws the damage diagram into a 200 by 80 buffer of 32-bit pixels, with the draw context and
// colour depth saved in SetUp and restored in TearDown.
class DamageDiagramTest : public ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        saved_bpp = sc_screen.bits_per_pixel;
        sc_screen.bits_per_pixel = 32;
        pixels.assign(W * H, 0);
        saved_context = rndd_draw_context;
        rndd_draw_context.row_pitch = W * 4;
        rndd_draw_context.surface_desc.pitch = W * 4;
        rndd_draw_context.surface_desc.width = W;
        rndd_draw_context.surface_desc.height = H;
        // The view window spans the buffer, with a projection scale of 1.
        rn_view_window = {0, W - 1, W / 2, 0, H - 1, H / 2, 1};
    }
    void TearDown() override
    {
        rndd_draw_context = saved_context;
        sc_screen.bits_per_pixel = saved_bpp;
        ShipTest::TearDown();
    }
    // Pixels are stored row by row, W to a row.
    uint32_t px(int x, int y) const { return pixels[static_cast<size_t>(y) * W + x]; }
    // The colours of one bar row from x + 60 on, until the first unwritten pixel.
    std::vector<uint32_t> row(int y) const
    {
        std::vector<uint32_t> r;
        // The buffer is cleared to 0, so a zero pixel ends the bar; a bar drawn in black could not
        // be measured this way.
        for (int x = 60; x < W && px(x, y); ++x)
            r.push_back(px(x, y));
        return r;
    }
    void draw(const KZSHT_ship &s, uint32_t width)
    {
        std::fill(pixels.begin(), pixels.end(), 0);
        rnsh_draw_damage_buf(reinterpret_cast<uint8_t *>(pixels.data()), &s, 0xFFFFFF, 0, 0,
                             width);
    }
    static constexpr int W = 200, H = 80;
    std::vector<uint32_t> pixels;
    RNDDT_draw_context saved_context;
    uint32_t saved_bpp = 32;
};

TEST_F(DamageDiagramTest, ShieldRowsFollowTheShieldsAgainstTheirMaximum)
{
    struct Case {
        float s, m;
        size_t outer, middle; // pixels in the outer and middle rows
    } cases[] = {{1000, 1000, 1, 41}, {500, 1000, 21, 21}, {0, 0, 41, 41}, {1500, 1000, 21, 41}};
    for (const Case &c : cases) {
        KZSHT_ship &s = ship(0, 0.0f);
        s.design.comp_count = 0;
        s.shields = c.s;
        s.max_shields = c.m;
        // Rows 2 and 5 are the outer shield rows, 3 and 4 the middle ones.
        draw(s, 40);
        EXPECT_EQ(row(2).size(), c.outer) << c.s << "/" << c.m;
        EXPECT_EQ(row(5).size(), c.outer);
        EXPECT_EQ(row(3).size(), c.middle);
        EXPECT_EQ(row(4).size(), c.middle);
        if (c.middle == 21) {
            EXPECT_EQ(row(3)[10], 0x00DFDFu) << "cyan to W/4";
        }
        if (c.middle == 21) {
            EXPECT_EQ(row(3)[15], 0x0060C0u) << "light blue beyond";
        }
    }
}

TEST_F(DamageDiagramTest, DamagedComponentsGetBarsInTheirRows)
{
    KZSHT_ship &s = ship(0, 0.0f);
    s.design.comp_count = 0;
    s.max_shields = 1000;
    s.shields = 500;
    add(s.design, 100, 0, 0, 0).damage = 5;   // engine at half damage
    add(s.design, 5, 0, 0, 0).damage = 10;    // neck wrecked
    SDSHT_ship_comp &broken = add(s.design, 4, 0, 0, 0);
    // With a maximum of 0, damage 3 still gives a full bar rather than dividing by zero.
    broken.max_damage = 0;                    // a record from a file: no maximum
    broken.damage = 3;
    draw(s, 60);
    const int h = 11;
    // With rows 11 high, the engine bar lies at 11 + 2 + 2 = 15; half of 60 is 30 pixels, plus the
    // two ends, 31.
    std::vector<uint32_t> engine = row(h + 2 + 2); // no cowlings: engines at row 2
    ASSERT_EQ(engine.size(), 31u) << "30 pixels and both ends";
    EXPECT_EQ(engine[15], 0x00DF00u);
    EXPECT_EQ(engine[16], 0xFFFF00u);
    EXPECT_EQ(engine[30], 0xFFFF00u);
    // No wings: CRITICAL directly below ENGINES.
    EXPECT_EQ(row(2 * h + 2).size(), 61u) << "the wrecked neck";
    EXPECT_EQ(row(2 * h + 2 + 2).size(), 61u) << "no maximum: a full bar, no division";
    EXPECT_EQ(row(2 * h + 2)[45], 0xDF0000u);
}

} // namespace

namespace {

TEST_F(ShipTest, InfoViewPicksOneComponentSolidAndOutlinesTheRest)
{
    SDSHT_ship_design d;
    make_design(d); // four solid parts, two flames
    const float pos[3] = {0, 0, 100};
    uint32_t before = host_gfx_stats.draws;
    // A pick of -1 selects no part: each intact part is drawn once and the flames are skipped.
    rnsh_render_info_ship(&d, pos, 0, 0, 0, -1, nullptr);
    EXPECT_EQ(host_gfx_stats.draws - before, 4u) << "every intact part at any size, no flames";
    before = host_gfx_stats.draws;
    rnsh_render_info_ship(&d, pos, 0, 0, 0, 3, nullptr);
    // Picking part 3 draws it once and each of the other three twice: 1 + 3 * 2 = 7.
    EXPECT_EQ(host_gfx_stats.draws - before, 7u) << "the picked part once, the others twice";
    // The fill mode is set back to 3 for later passes.
    EXPECT_EQ(state(8), 3u) << "solid fill again";
    EXPECT_NE(traces().find("Rendering Ship - No Poly 6"), std::string::npos);
}

TEST_F(ShipTest, ComponentViewRepairsALostSkinAndDrawsEveryFlame)
{
    struct Case {
        const char *name;
        uint32_t texture;
        bool logged;
    } cases[] = {{"HULL", 30, true}, {"SPACECRAFT COMP", 30, false}, {"XPLATE", 30, false},
                 {"HULL", 40, false}};
    for (const Case &c : cases) {
        SDSHT_ship_design d;
        make_design(d);
        d.skin = 35;
        SPT_d3d_poly_def *m = sp_poly_table[sphere_id].model;
        std::snprintf(m->name, sizeof m->name, "%s", c.name);
        m->texture = &bm_textures[c.texture];
        rnsh_texture_lost = 0;
        // The logs are restarted so that errors() holds only this case's output.
        ut_close_diag_log();
        ut_start_logs();
        const float pos[3] = {0, 0, 100};
        uint32_t before = host_gfx_stats.draws;
        rnsh_render_comp_ship(&d, pos, 0, 0, 0, 0, 0.0f, 0.0f, nullptr);
        EXPECT_EQ(host_gfx_stats.draws - before, 6u) << "flames of zero length still drawn";
        EXPECT_EQ(rnsh_texture_lost, c.logged ? 1u : 0u) << c.name;
        bool seen = errors().find("Texture Map Lost : Texture 30  Poly_Type 4 ( ID 0)  Ship "
                                  "ffffffff") != std::string::npos;
        EXPECT_EQ(seen, c.logged) << c.name;
        EXPECT_EQ(m->texture, &bm_textures[35]) << "the skin is set in every case";
    }
    // The lost-texture counter is global and is cleared for later cases.
    rnsh_texture_lost = 0;
}

// The flames keep the blend the parts were drawn with: adding over inverse source colour in
// the open, adding by source alpha while the ship passes a wormhole (its parts fading).
TEST_F(ShipTest, ComponentViewFlamesBlendAsTheShipsPartsInAndOutOfAWormhole)
{
    struct Case {
        uint8_t mode;
        bool with_ship;
        uint32_t src, dest;
    } cases[] = {{0, false, BLEND_ONE, BLEND_INVSRCCOLOR},
                 {KZ_MODE_AUTO_PILOT, true, BLEND_ONE, BLEND_INVSRCCOLOR},
                 {KZ_MODE_WORMHOLE_ENTER, true, BLEND_SRCALPHA, BLEND_ONE},
                 {KZ_MODE_WORMHOLE_EXIT, true, BLEND_SRCALPHA, BLEND_ONE}};
    for (const Case &c : cases) {
        KZSHT_ship &s = ship(0, 100.0f);
        s.mode = c.mode;
        s.mode_counter = 10;
        const float pos[3] = {0, 0, 100};
        start_recording();
        rnsh_render_comp_ship(&s.design, pos, 0, 0, 0, 0, 0.0f, 0.0f, c.with_ship ? &s : nullptr);
        host_gfx_draw_observer = nullptr;
        const std::vector<DrawRecord> &r = recorded_draws();
        ASSERT_EQ(r.size(), 6u) << "four parts, then the two flames";
        // Records 4 and 5 are the flames, drawn after the four parts with blending and colour-key
        // blending on and no culling.
        for (size_t i = 4; i < r.size(); ++i) {
            EXPECT_EQ(r[i].src, c.src) << "mode " << int(c.mode) << " flame " << i;
            EXPECT_EQ(r[i].dest, c.dest) << "mode " << int(c.mode) << " flame " << i;
            EXPECT_EQ(r[i].blend, 1u);
            EXPECT_EQ(r[i].key_blend, 1u);
            EXPECT_EQ(r[i].cull, static_cast<uint32_t>(CULL_NONE));
        }
        EXPECT_EQ(r[0].src, c.src) << "the parts";
        EXPECT_EQ(r[0].dest, c.dest) << "the parts";
    }
}

} // namespace
