// Vapour trails on the null device: which flames make segments, joins across a switch, a full
// buffer, the upload order of the ring, and the vertex buffers made again after a mode change.
#include "../render/render_test_support.h"
#include "platform/platform_bitmap.h"
#include "render/render_ship.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <cstring>

namespace {

class VapourTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        missiles.assign(KZMS_MAX_MISSILES, KZMST_missile{});
        kz_ships = ships.data();
        kzms_missiles = missiles.data();
        ship(0, 0.0f); // the player's, with no flames
        kzvp_init_vapour_trails();
        kzvp_create_vb();
    }
    void TearDown() override
    {
        kzvp_release_vb();
        kz_ships = nullptr;
        kzms_missiles = nullptr;
        RenderTest::TearDown();
    }
    KZSHT_ship *ship(uint32_t index, float speed)
    {
        KZSHT_ship *s = &kz_ships[index];
        *s = KZSHT_ship{};
        s->poly = &rn_polys[index];
        rn_init_poly(s->poly);
        s->poly->x = static_cast<float>(index) * 100.0f;
        s->speed = speed;
        s->acceleration = 0.5f;
        s->range = static_cast<float>(index) * 100.0f;
        for (int32_t &v : s->vapour)
            v = -1;
        return s;
    }
    static uint32_t comp(KZSHT_ship *s, uint32_t type, float z, uint32_t damage = 0)
    {
        uint32_t c = s->design.comp_count++;
        SDSHT_ship_comp &p = s->design.comps[c];
        p = SDSHT_ship_comp{};
        p.type = type;
        p.pos[2] = z;
        p.size = 6.0f;
        p.max_damage = 100;
        p.damage = damage;
        return c;
    }
    // A ship with an engine before each of the three flame kinds, and a flame listed first.
    KZSHT_ship *flamed_ship(uint32_t index, float speed)
    {
        KZSHT_ship *s = ship(index, speed);
        comp(s, 142, -5.0f); // first: no engine before it
        for (uint32_t kind : {140u, 141u, 142u}) {
            comp(s, 60, 0.0f);
            comp(s, kind, -5.0f);
        }
        return s;
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            kzvp_create_vapour_trails();
    }
    static SPT_d3d_poly_def *current()
    {
        return kzvp_trails[kzvp_current];
    }
    static int32_t cur_slot(const KZSHT_ship *s, uint32_t c)
    {
        return s->vapour[KZSH_VAPOUR_INDICES / 2 + c];
    }

    std::vector<KZSHT_ship> ships;
    std::vector<KZMST_missile> missiles;
};

TEST_F(VapourTest, FlamesFollowTheShipsMotion)
{
    struct Case {
        float speed;
        std::vector<uint32_t> flames; // components with a segment
    };
    const Case cases[] = {{4.0f, {2, 4}}, {-4.0f, {6}}, {0.0f, {}}};
    for (const Case &c : cases) {
        kzvp_init_vapour_trails();
        KZSHT_ship *s = flamed_ship(1, c.speed);
        frames(3); // the third frame switches and adds
        EXPECT_EQ(current()->vertex_count, 8u * c.flames.size()) << c.speed;
        EXPECT_EQ(current()->index_count, 12u * c.flames.size()) << c.speed;
        std::vector<uint32_t> with;
        for (uint32_t k = 0; k < s->design.comp_count; ++k)
            if (cur_slot(s, k) != -1)
                with.push_back(k);
        EXPECT_EQ(with, c.flames) << c.speed;
        EXPECT_EQ(s->vapour[0], -1) << "the flame listed first never makes a trail";
    }
}

TEST_F(VapourTest, SegmentsJoinAcrossASwitchButNotAfterAFarSpellOrALostEngine)
{
    KZSHT_ship *s = flamed_ship(1, 4.0f);
    frames(3);
    ASSERT_EQ(cur_slot(s, 2), 0);
    uint32_t first = kzvp_current;
    s->poly->z += 50.0f;
    frames(3);
    EXPECT_EQ(s->vapour[2], 0) << "the previous slot keeps the old segment";
    EXPECT_EQ(cur_slot(s, 2), 0);
    const D3DVERTEX *old_front = sp_poly_def_vertices(kzvp_trails[first]);
    const D3DVERTEX *new_back = sp_poly_def_vertices(current()) + 4;
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(old_front[k].z, new_back[k].z) << "joined end to end";
    // Beyond 100000 all slots go; back within, the first segment starts without a join.
    s->range = 100000.0f;
    frames(1);
    for (int32_t v : s->vapour)
        EXPECT_EQ(v, -1);
    s->range = 500.0f;
    frames(3);
    EXPECT_EQ(s->vapour[2], -1);
    EXPECT_NE(cur_slot(s, 2), -1);
    // A lost engine: its flame adds nothing more.
    s->design.comps[1].damage = 100;
    uint32_t before = 0;
    frames(3);
    before = current()->vertex_count;
    EXPECT_EQ(before, 8u) << "only the other forward flame";
    EXPECT_EQ(cur_slot(s, 2), -1);
}

TEST_F(VapourTest, A799thSegmentFillsTheBufferAndTheNextFlameGetsNone)
{
    // 16 ships of 50 forward flames: 800 flames on one switch.
    for (uint32_t i = 1; i <= 16; ++i) {
        KZSHT_ship *s = ship(i, 4.0f);
        for (int k = 0; k < 50; ++k) {
            comp(s, 60, 0.0f);
            comp(s, 140, -5.0f);
        }
    }
    frames(3);
    EXPECT_EQ(current()->vertex_count, 6392u);
    EXPECT_EQ(current()->index_count, 9588u);
    EXPECT_EQ(cur_slot(&kz_ships[16], 99), -1) << "the 800th flame";
    EXPECT_NE(cur_slot(&kz_ships[16], 97), -1);
    frames(1);
    std::fflush(ut_diag_file());
    std::string diag = read_file("diag_fl.txt");
    EXPECT_NE(diag.find("\nVapour Trail Vertices Exhausted -> 6392"), std::string::npos);
    EXPECT_NE(diag.find("\nVapour Trail Vertex Indices Exhausted -> 9588"), std::string::npos);
}

TEST_F(VapourTest, EachBufferGoesUpAtTheSwitchAfterTheOneThatClosedIt)
{
    flamed_ship(1, 4.0f);
    uint32_t unlocks = host_gfx_stats.calls[HOST_CALL_VB_UNLOCK];
    frames(3); // switch 1: buffer 0 closes, nothing goes up
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_UNLOCK], unlocks);
    EXPECT_EQ(kzvp_last_closed, 0);
    frames(3); // switch 2: buffer 0 goes up, joined to buffer 1's first segments
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_UNLOCK], unlocks + 1);
    EXPECT_EQ(kzvp_trails[0]->use_static_vb, 1u) << "empty, but up";
    frames(3); // switch 3: buffer 1 goes up with its 16 vertices
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_UNLOCK], unlocks + 2);
    EXPECT_EQ(kzvp_trails[1]->use_static_vb, 1u);
    EXPECT_EQ(kzvp_trails[2]->use_static_vb, 0u);
    void *data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(host_vb_lock(kzvp_vbs[1], 0, &data, &size), HOST_OK);
    EXPECT_EQ(std::memcmp(data, sp_poly_def_vertices(kzvp_trails[1]), 16 * sizeof(D3DVERTEX)), 0);
    host_vb_unlock(kzvp_vbs[1]);
}

TEST_F(VapourTest, ModeChangeReuploadsOnlyStaticBuffersAndARefusedBufferStillDraws)
{
    flamed_ship(1, 4.0f);
    frames(12); // buffers 0-2 up
    int statics = 0;
    for (SPT_d3d_poly_def *m : kzvp_trails)
        statics += m->use_static_vb ? 1 : 0;
    ASSERT_EQ(statics, 3);
    kzvp_release_vb();
    uint32_t unlocks = host_gfx_stats.calls[HOST_CALL_VB_UNLOCK];
    kzvp_create_vb();
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_UNLOCK], unlocks + 3);
    std::string trace = traces();
    EXPECT_NE(trace.find("Creating D3D Vertex Buffer"), std::string::npos);
    EXPECT_NE(trace.find("Finished creating D3D Vertex Buffer"), std::string::npos);

    // Buffer 0 refused: logged, not fatal; its trail is drawn from memory.
    kzvp_release_vb();
    kzvp_init_vapour_trails();
    host_gfx_fail_call(HOST_CALL_CREATE_VB, HOST_E_OUT_OF_MEMORY, 1);
    kzvp_create_vb();
    EXPECT_EQ(kzvp_vbs[0], nullptr);
    EXPECT_NE(kzvp_vbs[1], nullptr);
    EXPECT_NE(errors().find("Failed to Create D3D Vertex Buffer 8007000e"), std::string::npos);
    frames(2);
    kzvp_trails[0]->vertex_count = 8;
    kzvp_trails[0]->index_count = 12;
    frames(6); // buffer 0 closes, then cannot go up
    EXPECT_EQ(kzvp_trails[0]->use_static_vb, 0u);
    uint32_t draws = host_gfx_stats.draws;
    rnsh_render_vapour_trails();
    EXPECT_GT(host_gfx_stats.draws, draws);
}

TEST_F(VapourTest, AMissileTrailStartsAtItsTailAnd84BodyRadiiLong)
{
    KZMST_missile &m = kzms_missiles[0];
    rn_init_poly(&m.poly);
    m.poly.z = 1000.0f;
    m.row = 5;
    m.vapour[0] = m.vapour[1] = -1;
    // The catalogue sizes its rows at start-up; here row 5 is sized by hand.
    const SDWDT_missile saved = sdwd_missiles[5];
    sdwd_missiles[5].half_length = 5.0f;
    sdwd_missiles[5].body_radius = 0.9f;
    const SDWDT_missile &r = sdwd_missiles[5];
    frames(3);
    ASSERT_EQ(m.vapour[1], 0);
    const D3DVERTEX *v = sp_poly_def_vertices(current());
    EXPECT_FLOAT_EQ(v[0].z, 1000.0f - r.half_length);
    EXPECT_NEAR(v[0].z - v[4].z, 84.0f * r.body_radius, 1e-3f);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 6.0f * r.body_radius);
    sdwd_missiles[5] = saved;
}

} // namespace
