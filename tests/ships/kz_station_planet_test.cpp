// The station kind of a planet: which types and races get one, and where its orbit point lies.
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a zeroed planet with only type, race and switch varying. Radius is 120000, ring outer
// radius 360000 and x, z are 1000, -500. y stays 0 from the zero-initialisation, which the orbit
// test relies on.
PLT_planet make_planet(uint8_t type, int32_t race, uint32_t space_station)
{
    PLT_planet p = {};
    p.type = type;
    p.race = race;
    p.space_station = space_station;
    p.hip_id = 3821;
    p.number = 4;
    p.radius = 120000.0f;
    p.ring_outer_radius = 3.0f * p.radius;
    p.x = 1000.0f;
    p.z = -500.0f;
    return p;
}

TEST(StationKind, ByTypeRaceAndSwitch)
{
    // The angle tables are set up before kzst_det_planet_station runs on any case.
    mt_create_angle_tables();
    struct Case {
        const char *what;
        uint8_t type;
        int32_t race;
        uint32_t station_switch;
        uint8_t ring;
        uint32_t moons;
        float radius;
        int32_t low, high; // the kind lies in low..high; -1..-1 none
    };
    // Expected outcomes: race -1 or switch 0 give no kind; under PL_NONE a ringed gas giant
    // without moons gets exactly 3 for race 0 and 10 for race 1, while switch 1 forces a kind in
    // 0..9 even on a sun.
    const Case cases[] = {
        {"switch 0", 6, 0, 0, 0, 0, 120000, -1, -1},
        {"nobody's system", 6, -1, PL_NONE, 0, 0, 120000, -1, -1},
        {"human life planet", 6, 0, PL_NONE, 0, 0, 120000, 0, 9},
        {"alien desert planet", 7, 1, PL_NONE, 0, 0, 120000, 10, 11},
        {"human ringed gas giant without moons", 1, 0, PL_NONE, 1, 0, 600000, 3, 3},
        {"alien ringed gas giant without moons", 1, 1, PL_NONE, 1, 0, 600000, 10, 10},
        {"human ringed gas giant with moons", 1, 0, PL_NONE, 1, 2, 600000, 0, 9},
        {"gas giant without a ring", 2, 0, PL_NONE, 0, 2, 600000, -1, -1},
        {"small rock moon", 4, 0, PL_NONE, 0, 0, 16000, -1, -1},
        {"sun", 21, 0, PL_NONE, 0, 0, 12480000, -1, -1},
        {"switch 1 on a sun", 21, 0, 1, 0, 0, 12480000, 0, 9},
    };
    for (const Case &c : cases) {
        PLT_planet p = make_planet(c.type, c.race, c.station_switch);
        p.ring = c.ring;
        p.moon_count = c.moons;
        // The radius is overridden after make_planet, so ring_outer_radius is recomputed as three
        // radii to keep the ring consistent with it.
        p.radius = c.radius;
        p.ring_outer_radius = 3.0f * c.radius;
        kzst_det_planet_station(&p);
        EXPECT_GE(p.station_kind, c.low) << c.what;
        EXPECT_LE(p.station_kind, c.high) << c.what;
        // station_index is expected to stay -1 in every case, whether or not a kind was chosen.
        EXPECT_EQ(p.station_index, -1) << c.what;
    }
}

TEST(StationKind, OrbitPointAroundThePlanet)
{
    mt_create_angle_tables();
    PLT_planet plain = make_planet(6, 0, PL_NONE);
    PLT_planet ringed = make_planet(1, 0, PL_NONE);
    ringed.ring = 1;
    for (PLT_planet *p : {&plain, &ringed}) {
        kzst_det_planet_station(p);
        // Plain planet: 2 x 120000 = 240000. Ringed planet: 1.2 x 360000 = 432000.
        float expected = p->ring ? 1.2f * p->ring_outer_radius : 2.0f * p->radius;
        float dx = p->station_position[0] - p->x, dz = p->station_position[2] - p->z;
        EXPECT_FLOAT_EQ(p->station_distance, expected);
        // The tolerance is relative: 2.4 units on 240000. y must equal the planet's, so the point
        // lies level with the planet's centre.
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), expected, expected * 1e-5f);
        EXPECT_EQ(p->station_position[1], p->y);
    }
    // Without the switch nothing is drawn: the generator's state is left as it was.
    PLT_planet none = make_planet(6, 0, 0);
    // A fixed seed makes the state comparable: switch 0 must draw no random number at all.
    mt_srand(99);
    uint32_t before = mt_rand_state;
    kzst_det_planet_station(&none);
    EXPECT_EQ(mt_rand_state, before);
}

} // namespace
