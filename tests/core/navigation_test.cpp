// The floating origin, the planet approach and a new game's player's ship and inbox.
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "test_support.h"

#include <cstring>
#include <vector>

namespace {

class NavigationTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        if (!rn_polys) {
            rn_polys = static_cast<RNT_poly *>(in_malloc((RN_MAX_POLYS + 1) * sizeof(RNT_poly), "Polygons"));
            rn_lines = static_cast<RNT_line *>(in_malloc(RN_MAX_LINES * sizeof(RNT_line), "Lines"));
        }
        if (!sl_planets)
            sl_planets = static_cast<PLT_planet *>(in_malloc(PL_MAX_PLANETS * sizeof(PLT_planet), "Planet"));
        if (!kz_ships)
            kz_ships = static_cast<KZSHT_ship *>(in_malloc(KZ_MAX_SHIPS * sizeof(KZSHT_ship), "Ships"));
        if (!msg_messages)
            msg_init();
        std::memset(rn_polys, 0, (RN_MAX_POLYS + 1) * sizeof(RNT_poly));
        std::memset(sl_planets, 0, PL_MAX_PLANETS * sizeof(PLT_planet));
        for (float *v : {nv_origin_point, nv_origin_offset})
            v[0] = v[1] = v[2] = 0.0f;
        fr_active = frrg_active = nullptr;
        fr_first_cycle = 0;
        sl_system_state.current_planet = 0;
    }
};

// The autopilot keeps world positions of its own: they move with the world, or a run across a
// shift would fly to where its target used to be.
TEST_F(NavigationTest, AnOriginShiftInMidRunLeavesTheNavPointOnItsTarget)
{
    std::memset(kz_ships, 0, KZ_MAX_SHIPS * sizeof(KZSHT_ship));
    sl_system_state.planet_count = 2;
    sl_system_state.current_planet = 1;
    PLT_planet &p = sl_planets[1];
    p.poly = &rn_polys[5];
    rn_polys[5].in_use = 1;
    p.x = rn_polys[5].x = 1500000.0f;
    p.radius = 20000.0f;
    p.station_index = -1;
    KZSHT_ship &s = kz_ships[0];
    s.poly = &rn_polys[0];
    s.player = 1;
    rn_polys[0].in_use = 1;
    rn_polys[0].x = 900000.0f;
    s.max_speed = 60.0f;
    s.max_acceleration = 1.0f;
    s.design.max_rotation = 100;
    kzshnv_set_planet_nav_target(&s, 1);
    s.mode = KZ_MODE_AUTO_PILOT;
    for (int i = 0; i < 20; ++i)
        kzshnv_move_auto_pilot(&s);
    rn_polys[0].x = 1000064.0f;
    nv_check_origin();
    ASSERT_LT(rn_polys[5].x, 1000000.0f); // the world moved
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s.nav_point[0], rn_polys[5].x);
        EXPECT_FLOAT_EQ(s.nav_point[1], rn_polys[5].y);
        EXPECT_FLOAT_EQ(s.nav_point[2], rn_polys[5].z);
        kzshnv_move_auto_pilot(&s);
    }
    EXPECT_EQ(s.mode, KZ_MODE_AUTO_PILOT);
    std::memset(kz_ships, 0, KZ_MAX_SHIPS * sizeof(KZSHT_ship));
    sl_system_state.planet_count = 0;
}

TEST_F(NavigationTest, NoShiftAtExactlyAMillionAndThePlayerAtTheOriginJustBeyond)
{
    rn_polys[0].x = 1000000.0f;
    rn_polys[1].x = 1000010.0f;
    rn_lines[0].in_use = 1;
    rn_lines[0].start[0] = 1000020.0f;
    nv_check_origin();
    EXPECT_FLOAT_EQ(rn_polys[0].x, 1000000.0f);
    rn_polys[0].x = 1000064.0f;
    nv_check_origin();
    EXPECT_FLOAT_EQ(rn_polys[0].x, 0.0f);
    EXPECT_FLOAT_EQ(rn_polys[1].x, -54.0f);
    EXPECT_FLOAT_EQ(rn_lines[0].start[0], -44.0f);
    EXPECT_FLOAT_EQ(nv_origin_offset[0], 1000064.0f);
    EXPECT_FLOAT_EQ(nv_origin_point[0], 0.0f);
    // While a surface loads, no shift happens.
    rn_polys[0].x = 2000000.0f;
    fr_first_cycle = 1;
    nv_check_origin();
    EXPECT_FLOAT_EQ(rn_polys[0].x, 2000000.0f);
    fr_first_cycle = 0;
    rn_lines[0].in_use = 0;
}

// A fragment's position is its placed model's, which the shift of "Polygons" moves once.
TEST_F(NavigationTest, AnOriginShiftMovesAFragmentOnce)
{
    std::vector<FRT_asteroid> fragments(FRRG_MAX_ASTEROIDS, FRT_asteroid{});
    FRT_asteroid *old = frrg_asteroids;
    frrg_asteroids = fragments.data();
    rn_polys[7].in_use = 1;
    rn_polys[7].x = 1000100.0f;
    fragments[3].poly = &rn_polys[7];
    rn_polys[0].x = 1000064.0f;
    nv_check_origin();
    EXPECT_FLOAT_EQ(rn_polys[7].x, 36.0f);
    frrg_asteroids = old;
}

TEST_F(NavigationTest, ASolidPlanetCloseByCentresTheWorldOnIt)
{
    RNT_poly *model = &rn_polys[10];
    sl_planets[3].poly = model;
    sl_planets[3].type = 5;
    sl_planets[3].radius = 1000.0f;
    sl_planets[3].x = 4000.0f;
    model->x = 4000.0f;
    // The sun far off: its light goes with it, not to the new origin inside the planet.
    sl_planets[0].poly = &rn_polys[11];
    sl_planets[0].x = rn_polys[11].x = -90000.0f;
    sl_planets[0].z = rn_polys[11].z = 30000.0f;
    nv_check_origin();
    EXPECT_EQ(sl_system_state.current_planet, 3u);
    EXPECT_FLOAT_EQ(model->x, 0.0f);
    EXPECT_FLOAT_EQ(rn_polys[0].x, -4000.0f);
    EXPECT_EQ(nv_near_planets[0], 3);
    EXPECT_FLOAT_EQ(rn_sun_light_position[0], -94000.0f);
    EXPECT_FLOAT_EQ(rn_sun_light_position[2], 30000.0f);
}

// A jump builds the new system where the old one stood: the light must go to the new sun even
// when the player arrives close enough to the origin that no shift follows.
TEST_F(NavigationTest, AJumpsOriginCheckPutsTheLightAtTheNewSun)
{
    in_connect_systems();
    rn_sun_light_position[0] = -94000.0f;
    sl_planets[0].poly = &rn_polys[11];
    rn_polys[11].x = 500.0f;
    rn_polys[11].y = -20.0f;
    rn_polys[0].x = 1000.0f;
    sl_app.check_origin();
    EXPECT_FLOAT_EQ(rn_polys[0].x, 1000.0f); // no shift
    EXPECT_FLOAT_EQ(rn_sun_light_position[0], 500.0f);
    EXPECT_FLOAT_EQ(rn_sun_light_position[1], -20.0f);
    EXPECT_FLOAT_EQ(rn_sun_light_position[2], 0.0f);
}

TEST_F(NavigationTest, NewObjectsClearTheTargetAndTheNebulaModels)
{
    static uint32_t explore[GL_MAX_HIP_ID];
    static int32_t hip[GL_MAX_HIP_ID];
    std::memset(hip, 0xff, sizeof hip);
    if (!gl_explore_db)
        gl_explore_db = explore;
    if (!gl_hip_indexes)
        gl_hip_indexes = hip;
    tg_target_kind = TG_SHIP;
    tg_target_ship = 7;
    tg_target_planet = 4;
    nb_bnebula_poly_id = 0;
    nb_dnebula_poly_id = 60;
    in_create_objects();
    EXPECT_EQ(tg_target_kind, TG_NONE);
    EXPECT_EQ(tg_target_ship, 0u);
    EXPECT_EQ(tg_target_planet, 1u);
    // 0 would look like a real model to a start-up that re-creates only when none is set.
    EXPECT_EQ(nb_bnebula_poly_id, SP_NO_POLY_DEF);
    EXPECT_EQ(nb_dnebula_poly_id, SP_NO_POLY_DEF);
}

TEST_F(NavigationTest, ANewGameGivesTheDefaultShipAndAnEmptyInbox)
{
    static uint32_t explore[GL_MAX_HIP_ID];
    static int32_t hip[GL_MAX_HIP_ID];
    std::memset(hip, 0xff, sizeof hip);
    if (!gl_explore_db)
        gl_explore_db = explore;
    if (!gl_hip_indexes)
        gl_hip_indexes = hip;
    msg_add_message("a", "b", "c");
    in_restart_game();
    EXPECT_EQ(msg_count, 0u);
    EXPECT_EQ(msg_next, 0u);
    KZSHT_ship *ship = &kz_ships[0];
    EXPECT_STREQ(ship->registration, "BSA-021");
    EXPECT_EQ(ship->shields, ship->max_shields); // full, by the design's shield units
    EXPECT_EQ(ship->cash, 10000u);
    EXPECT_EQ(ship->missile_interval, 1000u);
    EXPECT_EQ(ship->mode, 3);
    EXPECT_EQ(in_user_ship_class, 4u);
    EXPECT_EQ(rn_polys[0].colour, 0xdf0000u);
    EXPECT_FLOAT_EQ(rn_polys[0].z, 50.0f);
    EXPECT_GE(sc_incident_period, 1000u);
    EXPECT_LT(sc_incident_period, 1500u);
    EXPECT_EQ(sc_incident_timer, 0u);
}

} // namespace
