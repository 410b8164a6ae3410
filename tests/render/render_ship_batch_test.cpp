// Ships drawn from their batches against the same ships drawn part by part, on the null device.
#include "render_test_support.h"
#include "world_triangles.h"
#include "render/render_ship.h"

#include "ships/ships.h"

#include <cstring>
#include <string>

namespace {

class ShipBatchTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships.data();
        engine_id = make_sphere(4.0f, &bm_textures[1]);
        bare_id = make_sphere(3.0f, nullptr);
        for (int t : {84, 85}) {
            bm_textures[t] = BMT_texture{};
            bm_textures[t].surface = dd_create_surface(8, 8, HOST_CAPS_TEXTURE, 0);
        }
        KZSHT_ship &s = kz_ships[3];
        rn_init_poly(&poly);
        poly.in_use = 1;
        s.poly = &poly;
        s.mode = KZ_MODE_LANDING_P3; // the retro engine swung down
        make_design(s.design);
    }
    void TearDown() override
    {
        for (int t : {84, 85}) {
            dd_release_surface(bm_textures[t].surface);
            bm_textures[t] = BMT_texture{};
        }
        kz_ships = nullptr;
        RenderTest::TearDown();
    }
    SDSHT_ship_comp &add(SDSHT_ship_design &d, uint32_t type, uint32_t model, float x, float y,
                         float z, uint32_t ax = 0, uint32_t ay = 0, uint32_t az = 0)
    {
        SDSHT_ship_comp &c = d.comps[d.comp_count++];
        c = SDSHT_ship_comp{};
        c.type = type;
        c.model = model;
        c.pos[0] = x;
        c.pos[1] = y;
        c.pos[2] = z;
        c.angle[0] = ax;
        c.angle[1] = ay;
        c.angle[2] = az;
        c.scale = 1.0f;
        c.max_damage = 10;
        return c;
    }
    // Hull parts in the skin, an engine and a retro engine of their own texture, a folding leg,
    // a rotor carrying an engine and a weapon, a bare scaled weapon, a damaged part, a wrecked
    // one and one seen only up close.
    void make_design(SDSHT_ship_design &d)
    {
        std::memset(&d, 0, sizeof d);
        d.skin = 2;
        for (SDSHT_weapon_pos &w : d.weapons)
            w = {65535, 65535, {0, 0, 0}, 65535, 65535};
        d.gear[0] = {1, 100, 200, 4.0f, 3.0f, 450, 900};
        d.anim_angle = 300;
        add(d, 4, sphere_id, 0, 0, 0);
        add(d, 4, sphere_id, 0, 5, 30, 300, 0, 900);
        add(d, 100, engine_id, 10, 0, -20);
        add(d, 140, engine_id, 10, 0, -30); // a flame: the thrust pass's
        add(d, 102, engine_id, 0, 0, 20);
        add(d, 14, sphere_id, 0, -5, 0);
        add(d, 100, engine_id, 10, 0, 0); // carried by the rotor after it
        add(d, 20, sphere_id, 0, 0, 0);
        add(d, 120, bare_id, 0, 10, 0); // mounted on the rotor
        d.weapons[0].mount = 7;
        d.weapons[0].weapon = 8;
        add(d, 120, bare_id, -10, 0, 5, 0, 450, 0).scale = 2.0f;
        add(d, 4, sphere_id, 0, 0, -40).damage = 4;
        add(d, 4, sphere_id, 0, 0, 40).damage = 10;
        add(d, 50, sphere_id, 20, 0, 0);
    }
    // The ship drawn as the ship pass draws it, one way or the other: its triangles and draws.
    uint32_t draw(bool batched, uint32_t level, float proj_radius, const float pos[3],
                  uint32_t ax, uint32_t ay, uint32_t az, std::vector<WorldTriangle> *out)
    {
        KZSHT_ship &s = kz_ships[3];
        poly.x = pos[0];
        poly.y = pos[1];
        poly.z = pos[2];
        poly.ax = ax;
        poly.ay = ay;
        poly.az = az;
        rnshb_enabled = batched;
        host_dev_set_texture(in_dx.device, 1, nullptr);
        rnsh_position_ship_comps(&s.design, pos, ax, ay, az, &s);
        world_triangles().clear();
        host_gfx_draw_observer = record_triangles;
        const uint32_t before = host_gfx_stats.draws;
        rnsh_render_ship_comps(&s.design, level, proj_radius, ax, ay, az, &s);
        host_gfx_draw_observer = nullptr;
        *out = world_triangles();
        return host_gfx_stats.draws - before;
    }
    // Triangles of the first list with no twin in the second: same states and textures, places
    // and normals within the tolerance.
    static size_t unmatched(const std::vector<WorldTriangle> &a,
                            const std::vector<WorldTriangle> &b, float tolerance)
    {
        std::vector<bool> used(b.size(), false);
        size_t missing = 0;
        for (const WorldTriangle &t : a) {
            size_t k = 0;
            while (k < b.size() && (used[k] || !same_states(t, b[k]) || t.second != b[k].second ||
                                    distance(t, b[k]) > tolerance))
                ++k;
            if (k == b.size())
                ++missing;
            else
                used[k] = true;
        }
        return missing;
    }
    std::vector<KZSHT_ship> ships;
    RNT_poly poly;
    uint32_t engine_id = SP_NO_POLY_DEF, bare_id = SP_NO_POLY_DEF;
};

TEST_F(ShipBatchTest, ABatchedShipDrawsTheTrianglesOfItsPartsInFewerDraws)
{
    struct Case {
        const char *what;
        uint32_t level;
        float proj_radius; // 300 and up: the damaged part wears its damage texture
        uint32_t ax, ay, az, extension;
    };
    const Case cases[] = {
        {"near", 0, 10, 0, 0, 0, 450},
        {"level 1", 1, 10, 0, 0, 0, 450},
        {"level 3", 3, 10, 0, 0, 0, 450},
        {"too far for any part", 4, 10, 0, 0, 0, 450},
        {"damage shown", 0, 300, 0, 0, 0, 450},
        {"turned", 0, 10, 200, 1300, 50, 450},
        {"gear moved: built again", 0, 300, 200, 1300, 50, 700},
    };
    // Part by part, a turned part's angles are added to the ship's and rounded to tenths of a
    // degree (some 0.03 units 30 units out); the batch turns it exactly.
    const float tolerance = 0.03f;
    const float pos[3] = {500, -200, 3000};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kz_ships[3].design.gear[0].extension = c.extension;
        std::vector<WorldTriangle> drawn[2];
        uint32_t draws[2];
        for (int batched = 0; batched < 2; ++batched)
            draws[batched] = draw(batched == 1, c.level, c.proj_radius, pos, c.ax, c.ay, c.az,
                                  &drawn[batched]);
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        EXPECT_EQ(unmatched(drawn[0], drawn[1], tolerance), 0u);
        if (c.level < 4) {
            EXPECT_GT(drawn[0].size(), 0u);
            EXPECT_LT(draws[1], draws[0]);
        }
    }
    EXPECT_GT(rnshb_batched_draws, 0u);
    EXPECT_EQ(sp_poly_table[sphere_id].model->texture, &bm_textures[2])
        << "the hull model keeps the ship's skin";
    EXPECT_EQ(errors(), "");
}

TEST_F(ShipBatchTest, ShipsOutsideTheTableWithABadSkinOrBatchingOffGoPartByPart)
{
    SDSHT_ship_design &d = kz_ships[3].design;
    d.comp_count = 0;
    d.skin = 2;
    add(d, 4, sphere_id, 0, 0, 0);
    add(d, 4, sphere_id, 0, 0, 30);
    add(d, 100, engine_id, 10, 0, -20);
    add(d, 100, engine_id, -10, 0, -20);
    const float pos[3] = {0, 0, 500};
    std::vector<WorldTriangle> t;
    EXPECT_EQ(draw(true, 0, 10, pos, 0, 0, 0, &t), 2u) << "a draw per texture";
    EXPECT_EQ(draw(false, 0, 10, pos, 0, 0, 0, &t), 4u) << "batching off";

    d.skin = BM_MAX_TEXTURES; // a skin out of range: the hull goes part by part
    EXPECT_EQ(draw(true, 0, 10, pos, 0, 0, 0, &t), 3u);
    d.skin = 2;

    SDSHT_ship_design copy = d; // a design outside the table, as the screens draw one
    rnshb_enabled = true;
    const uint32_t before = host_gfx_stats.draws;
    rnsh_render_ship_comps(&copy, 0, 10, 0, 0, 0, &kz_ships[3]);
    rnsh_render_ship_comps(&d, 0, 10, 0, 0, 0, nullptr);
    KZSHT_ship stray = kz_ships[3];
    rnsh_render_ship_comps(&stray.design, 0, 10, 0, 0, 0, &stray);
    EXPECT_EQ(host_gfx_stats.draws - before, 12u);

    d.comps[1].pos[2] = 60; // a part moved: the batch follows
    std::vector<WorldTriangle> drawn[2];
    draw(false, 0, 10, pos, 0, 0, 0, &drawn[0]);
    EXPECT_EQ(draw(true, 0, 10, pos, 0, 0, 0, &drawn[1]), 2u);
    EXPECT_EQ(unmatched(drawn[0], drawn[1], 1e-3f), 0u);
    EXPECT_EQ(errors(), "");
}

} // namespace
