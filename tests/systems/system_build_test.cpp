// Building a star's system from its description file or, without one, from the generator; and the
// orbits of bodies whose sizes came from a file.
#include "../galaxy/system_file_fixture.h"
#include "world/world.h"

namespace {

class SystemBuildTest : public SystemFileTest {
protected:
    void SetUp() override
    {
        SystemFileTest::SetUp();
        suns_.assign(PL_MAX_SUNS, PLT_sun{});
        copy_shipped_files();
        gledld_load_system_files();
    }
    // The system builder's preview, which fills the table without models or the current system.
    void build(int star)
    {
        sl_create_solar_system(star, planets_.data(), suns_.data(), &main_count_, &planet_count_, 5000, 1);
    }
    std::vector<PLT_sun> suns_;
};

TEST_F(SystemBuildTest, AStarWithAFileBuildsItsFileAndOneWithoutItsRandomSystem)
{
    build(START);
    EXPECT_GE(main_count_, 6u);
    EXPECT_GT(planet_count_, main_count_);
    EXPECT_EQ(planets_[1].type, 6);
    EXPECT_EQ(planets_[1].space_station, 1u);
    EXPECT_EQ(planets_[0].radius, PL_SUN_RADIUS);
    EXPECT_GE(planets_[0].type, 20);
    EXPECT_LE(planets_[0].type, 26);
    uint32_t cities = 0;
    for (uint32_t i = 1; i < planet_count_; ++i)
        cities += planets_[i].city_count;
    EXPECT_GT(cities, 0u);
    EXPECT_EQ(planets_[0].city_count, cities);

    build(SOL);
    EXPECT_EQ(main_count_, 9u);

    // The test star has no file: the generator's system, three to nine main planets.
    build(TEST_STAR);
    EXPECT_GE(main_count_, 4u);
    EXPECT_LE(main_count_, 10u);
    EXPECT_EQ(error_count(), 0) << errors();
}

TEST_F(SystemBuildTest, OrbitsFollowTheBodyAndItsParent)
{
    PLT_planet sun_side = {}, giant = {}, moon = {}, rock = {}, rock_moon = {};
    sun_side.number = 2;
    giant.type = 1;
    giant.radius = 800000.0f;
    giant.ring = 1;
    giant.ring_outer_radius = 2000000.0f;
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
