// Building a star's system from its description file: the jump's tables, the race, the sun alone
// without a file, and the orbits.
#include "../galaxy/system_file_fixture.h"

namespace {

class SolarSystemTest : public SystemFileTest {
protected:
    void SetUp() override
    {
        SystemFileTest::SetUp();
        const float x[4] = {0.0f, 12.0f, 100.0f, 500.0f};
        for (int i = 0; i < 4; ++i)
            stars_[i].x = x[i];
        saved_ = {sl_planets, sl_suns, gl_human_home_star_id, gl_alien_home_star_id};
        table_.assign(PL_MAX_PLANETS, PLT_planet{});
        suns_.assign(PL_MAX_SUNS, PLT_sun{});
        sl_planets = table_.data();
        sl_suns = suns_.data();
        gl_human_home_star_id = SOL;
        gl_alien_home_star_id = ALIEN;
        copy_shipped_files();
        gledld_load_system_files();
    }
    void TearDown() override
    {
        sl_planets = saved_.planets;
        sl_suns = saved_.suns;
        gl_human_home_star_id = saved_.human;
        gl_alien_home_star_id = saved_.alien;
        SystemFileTest::TearDown();
    }
    std::vector<PLT_planet> table_;
    std::vector<PLT_sun> suns_;
    struct {
        PLT_planet *planets;
        PLT_sun *suns;
        int human, alien;
    } saved_{};
};

TEST_F(SolarSystemTest, AJumpBuildsTheStarsFileOrTheSunAlone)
{
    sl_jump_to_solar_system(START, 0, 5000);
    EXPECT_EQ(sl_system_state.star, START);
    EXPECT_EQ(sl_system_state.hip_id, 3821);
    EXPECT_GE(sl_system_state.main_count, 6u);
    EXPECT_GT(sl_system_state.planet_count, sl_system_state.main_count);
    EXPECT_EQ(sl_planets[1].type, 6);
    EXPECT_EQ(sl_planets[1].station_rule, 1u);
    EXPECT_EQ(sl_system_state.race, 0);
    EXPECT_NE(sl_system_state.sky_template, -1);
    EXPECT_EQ(sl_planets[0].radius, PL_SUN_RADIUS);
    EXPECT_GE(sl_planets[0].type, 20);
    EXPECT_LE(sl_planets[0].type, 26);
    uint32_t cities = 0;
    for (uint32_t i = 1; i < sl_system_state.planet_count; ++i)
        cities += sl_planets[i].city_count;
    EXPECT_EQ(sl_planets[0].city_count, cities);

    // The alien home's file names its race; the Sun's does not, and gets its own star's race.
    sl_jump_to_solar_system(ALIEN, 0, 5000);
    EXPECT_EQ(sl_system_state.race, 1);
    sl_jump_to_solar_system(SOL, 0, 5000);
    EXPECT_EQ(sl_system_state.race, 0);
    EXPECT_EQ(sl_system_state.main_count, 9u);

    sl_jump_to_solar_system(TEST_STAR, 0, 5000);
    EXPECT_EQ(sl_system_state.planet_count, 1u);
    EXPECT_EQ(sl_system_state.main_count, 1u);
    EXPECT_EQ(sl_system_state.race, -1);
    EXPECT_EQ(sl_planets[1].type, 255);
    // A star beyond the catalogue stays at the current one.
    sl_jump_to_solar_system(99, 0, 5000);
    EXPECT_EQ(sl_system_state.star, TEST_STAR);
    EXPECT_EQ(error_count(), 0) << errors();
}

TEST_F(SolarSystemTest, OrbitsFollowTheBodyAndItsParent)
{
    PLT_planet sun_side = {}, giant = {}, moon = {}, rock = {}, rock_moon = {};
    sun_side.number = 2;
    giant.type = 1;
    giant.radius = 800000.0f;
    giant.ring = 1;
    giant.ring_radius = 2000000.0f;
    moon.moon_index = 2;
    rock.type = 6;
    rock.radius = 120000.0f;
    struct Case {
        PLT_planet *body;
        const PLT_planet *parent;
        float radius;
        uint32_t base_period; // before the random term
        uint32_t spread;      // the random term's most
    } cases[] = {
        {&sun_side, nullptr, 132480000.0f, static_cast<uint32_t>((132480000.0f - 52000000.0f) / 4.3f), 0},
        {&moon, &giant, 2000000.0f * 1.1f + 800000.0f * 2.2f * 2.0f, 0, 0},
        {&rock_moon, &rock, 120000.0f * 8.5f, static_cast<uint32_t>(120000.0f * 8.5f / 4.3f), 0},
    };
    cases[0].spread = cases[0].base_period / 2;
    cases[1].base_period = static_cast<uint32_t>(cases[1].radius / 2.3f);
    cases[1].spread = cases[1].base_period / 2;
    cases[2].spread = cases[2].base_period * 4;
    mt_srand(1);
    for (const Case &c : cases) {
        sl_det_planet_orbit(c.body, c.parent, 123456789);
        EXPECT_EQ(c.body->orbit_radius, c.radius);
        EXPECT_GE(c.body->orbit_period, c.base_period);
        EXPECT_LE(c.body->orbit_period, c.base_period + c.spread);
        EXPECT_LT(c.body->orbit_angle, 3600u);
    }
    // Sizes from a file that failed its checks keep every period whole and at least 10000 seconds.
    PLT_planet huge = {}, tiny = {}, orbiter = {};
    huge.type = 0;
    huge.radius = 1e30f;
    tiny.type = 0;
    tiny.radius = 1.0f;
    orbiter.moon_index = 1;
    for (const PLT_planet *parent : {&huge, &tiny}) {
        sl_det_planet_orbit(&orbiter, parent, 77);
        EXPECT_GE(orbiter.orbit_period, 10000u);
        EXPECT_LT(orbiter.orbit_angle, 3600u);
    }
}

} // namespace
