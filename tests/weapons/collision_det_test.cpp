// The frame's collision pass between ships, the player's jolt against the null host's recording
// joystick, the landing-spot occupancy tests and the part shapes of stations and buildings.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/settings.h"
#include "buildings/buildings.h"
#include "core/core_init.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Gives each test a full table of ships with their own polygons, collision state set up by
// co_init, and a null input host that records force-feedback calls. TearDown clears the global
// table pointers so that no later test reaches vectors that no longer exist.
class CollisionTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        // The fixture owns the ships and polygons; kz_ships only points into this vector, so it
        // mustn't be resized after this.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(KZ_MAX_SHIPS, RNT_poly{});
        kz_ships = ships.data();
        co_init();
        // The null host's call record and the input devices are reset, so jolts() counts only this
        // test's calls.
        host_null_input_reset();
        di_dev = {};
        in_load_input_settings();
        ff_init_effects();
        // The per-second counts are reset; the jolt test resets them again before each jolt it
        // counts.
        ix_reset_second_counts();
    }
    void TearDown() override
    {
        // Devices are released before the table pointers are cleared and the base fixture removes
        // the temporary directory.
        di_release_devices();
        kz_ships = nullptr;
        kzst_stations = nullptr;
        frrg_asteroids = nullptr;
        TempDirTest::TearDown();
    }

    // A ship of radius 50 at (x, y, z) with one intact component of the given size at its centre.
    KZSHT_ship *ship(uint32_t index, float x, float y, float z, float speed = 0.0f,
                     float comp_size = 40.0f)
    {
        KZSHT_ship *s = &kz_ships[index];
        *s = KZSHT_ship{};
        s->poly = &polys[index];
        rn_init_poly(s->poly);
        s->poly->x = x;
        s->poly->y = y;
        s->poly->z = z;
        s->own_index = index;
        // Index 0 is the player, with purpose 0; every other ship gets purpose 2.
        s->purpose = index == 0 ? 0 : 2;
        s->radius = 50.0f;
        s->speed = speed;
        // range is the distance to the origin, where the player sits by default; the player's own
        // range is 0.
        s->range = index == 0 ? 0.0f : std::sqrt(x * x + y * y + z * z);
        // One intact component of size comp_size at the centre, which gives the part test
        // something to touch.
        s->design.comp_count = 1;
        SDSHT_ship_comp &c = s->design.comps[0];
        c = SDSHT_ship_comp{};
        c.size = comp_size;
        c.model = 100;
        c.max_damage = 100;
        return s;
    }
    void start_ff_joystick()
    {
        // A joystick added to the null host before hdi_create, so device enumeration finds it; the
        // assertions then require force feedback to be on.
        host_null_add_joystick("Force Stick", 1);
        in_input_settings.control_method = 2;
        ASSERT_EQ(hdi_create(), HDI_OK);
        di_dev.object = 1;
        di_enum_dev();
        ASSERT_EQ(di_init_joystick(0), 0);
        ASSERT_EQ(in_input_settings.force_feedback, 1u);
    }
    // Each jolt shows up as one recorded set-parameters call, so filtering the record counts jolts
    // in order.
    static std::vector<HostNullRecord> jolts()
    {
        std::vector<HostNullRecord> out;
        for (int i = 0; i < host_null_record_count(); ++i)
            if (host_null_record(i)->call == HNC_SET_PARAMETERS)
                out.push_back(*host_null_record(i));
        return out;
    }
    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
};

/* ---- ship against ship ---- */

TEST_F(CollisionTest, RammingAShipAtRestPushesBothByTheRammersShareAndJoltsTheRammerWithZero)
{
    start_ff_joystick();
    // Radius 50 each at 60 apart overlap, and only the player moves.
    ship(0, 0, 0, 0, 10.0f);
    ship(1, 0, 0, 60);
    co_det_collision();
    // Each is pushed 15 apart along z: 0 becomes -15 and 60 becomes 75.
    EXPECT_FLOAT_EQ(kz_ships[0].poly->z, -15.0f);
    EXPECT_FLOAT_EQ(kz_ships[1].poly->z, 75.0f);
    std::vector<HostNullRecord> j = jolts();
    ASSERT_EQ(j.size(), 1u); // the player's only
    EXPECT_EQ(j[0].constant.magnitude, 0);
    EXPECT_EQ(kz_ships[0].nearest_ship, 1);
    EXPECT_FLOAT_EQ(kz_ships[0].nearest_ship_distance, 60.0f);
    // The radii ratio is distance over the sum of radii, 60 / 100 = 0.6.
    EXPECT_FLOAT_EQ(kz_ships[0].nearest_ship_radii, 0.6f);
    EXPECT_EQ(kz_ships[1].nearest_ship, 0);
}

TEST_F(CollisionTest, ShipPairsOnlyMoveWhereThePartsTell)
{
    struct Case {
        const char *what;
        float d;           // between ships 1 and 2 along x
        float comp_size;
        uint8_t mode1, mode2;
        uint32_t salvager1, salvager2;
        float range1;      // ship 1's range to the player
        float speed2;
        float moved1, moved2; // along x
    };
    const Case cases[] = {
        {"touching parts below R", 60, 40, 0, 0, 0, 0, 60, 0, -15, 15},
        {"between R and 3R the parts may touch but nothing moves", 150, 100, 0, 0, 0, 0, 60, 0, 0, 0},
        {"a docked ship stays, the other is pushed", 60, 40, 0, 36, 0, 0, 60, 0, -15, 0},
        {"a landed ship stays", 60, 40, 0, 54, 0, 0, 60, 0, -15, 0},
        {"landed at a city stays", 60, 40, 0, 55, 0, 0, 60, 0, -15, 0},
        {"the docked rammer stays", 60, 40, 36, 0, 0, 0, 60, 0, 0, 15},
        {"a towed wreck never meets its tower", 60, 40, 100, 0, 2, 0, 60, 0, 0, 0},
        {"nor in the other order", 60, 40, 0, 100, 0, 1, 60, 0, 0, 0},
        {"a wreck towed by another ship does", 60, 40, 100, 0, 7, 0, 60, 0, -15, 15},
        {"so does one whose salvager word only counts to 2", 60, 40, 100, 0, 7, 0, 60, 0, -15, 15},
        {"at 9999 from the player the parts miss", 90, 10, 0, 0, 0, 0, 9999, 0, 0, 0},
        {"at 10000 the ship is one sphere", 90, 10, 0, 0, 0, 0, 10000, 0, -15, 15},
        {"two resting bodies in contact", 60, 40, 0, 0, 0, 0, 60, -0.0f, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The player is kept far away, so it plays no part in the pair under test.
        ship(0, 0, 0, -100000); // the player, far from the pair
        KZSHT_ship *a = ship(1, 0, 0, 0, 10.0f, c.comp_size);
        KZSHT_ship *b = ship(2, c.d, 0, 0, c.speed2, c.comp_size);
        // In this case both ships are set to rest, with speed2 given as -0.0.
        if (std::string(c.what) == "two resting bodies in contact")
            a->speed = 0.0f;
        a->mode = c.mode1;
        b->mode = c.mode2;
        // The tower is named by the held wreck's first pair (kind 1); its salvager word is a
        // counter that may by chance equal the other ship's index.
        a->choice[0][0] = b->choice[0][0] = 1;
        a->choice[0][1] = static_cast<int32_t>(c.salvager1);
        b->choice[0][1] = static_cast<int32_t>(c.salvager2);
        a->salvager = b->salvager = 0;
        if (std::string(c.what) == "so does one whose salvager word only counts to 2")
            a->salvager = 2;
        // Both ships get the same range, because whether parts or whole spheres are tested depends
        // on the distance to the player: 9999 tests parts, 10000 tests one sphere.
        a->range = c.range1;
        b->range = c.range1;
        co_det_ship_ship_collision();
        EXPECT_FLOAT_EQ(a->poly->x, c.moved1);
        EXPECT_FLOAT_EQ(b->poly->x, c.d + c.moved2);
    }
}

TEST_F(CollisionTest, FarFlaggedShipsNeitherCollideNorCountAsNearest)
{
    ship(0, 0, 0, 0, 10.0f);
    // The ship at 60 would overlap the player, but the far flag takes it out of both the push and
    // the nearest search.
    ship(1, 0, 0, 60)->far = 1;
    co_det_collision();
    EXPECT_FLOAT_EQ(kz_ships[0].poly->z, 0.0f);
    EXPECT_EQ(kz_ships[0].nearest_ship, -1);
    EXPECT_EQ(kz_ships[1].nearest_ship, -1);
}

TEST_F(CollisionTest, ALoneShipKeepsTheResetNearestValues)
{
    ship(0, 0, 0, 0, 10.0f);
    // The stale value shows that the pass resets the nearest fields even when no other ship is
    // there.
    kz_ships[0].nearest_ship = 5;
    co_det_collision();
    const KZSHT_ship &s = kz_ships[0];
    EXPECT_EQ(s.nearest_ship, -1);
    EXPECT_FLOAT_EQ(s.nearest_ship_distance, 500000.0f);
    EXPECT_FLOAT_EQ(s.nearest_ship_radii, 10000.0f);
    EXPECT_EQ(s.nearest_station, -1);
    EXPECT_FLOAT_EQ(s.nearest_station_distance, 1.0e10f);
    EXPECT_FLOAT_EQ(s.nearest_station_radii, 100.0f);
}

TEST_F(CollisionTest, AShipOfRadiusZeroIsNotPushedIntoNaN)
{
    // With both radii 0, the ratio would divide by zero; the pass leaves both ships where they are
    // and stores no NaN.
    ship(0, 0, 0, 0, 10.0f)->radius = 0.0f;
    KZSHT_ship *b = ship(1, 0, 0, 30);
    b->radius = 0.0f;
    co_det_ship_ship_collision();
    EXPECT_FLOAT_EQ(kz_ships[0].poly->z, 0.0f);
    EXPECT_FLOAT_EQ(b->poly->z, 30.0f);
    EXPECT_FALSE(std::isnan(b->nearest_ship_radii));
}

/* ---- fragments ---- */

TEST_F(CollisionTest, FragmentsBounceOffShipsAndEachOtherAndBurstOnStations)
{
    std::vector<FRT_asteroid> fragments(FRRG_MAX_ASTEROIDS, FRT_asteroid{});
    std::vector<RNT_poly> fpolys(FRRG_MAX_ASTEROIDS, RNT_poly{});
    frrg_asteroids = fragments.data();
    auto fragment = [&](int i, float x, float speed, float radius) {
        fragments[i].poly = &fpolys[i];
        rn_init_poly(&fpolys[i]);
        fpolys[i].x = x;
        fragments[i].speed = speed;
        fragments[i].radius = radius;
    };
    // A ship at rest against a resting fragment: nothing moves.
    ship(0, 0, 0, 0);
    // A fragment of radius 20 at x 50 overlaps the ship of radius 50 at the origin.
    fragment(0, 50, 0.0f, 20.0f);
    co_det_ship_asteroid_collision();
    EXPECT_FLOAT_EQ(fpolys[0].x, 50.0f);
    // The ship moving: kS = 1.5, P = 15 along the signed speed.
    kz_ships[0].speed = 10.0f;
    co_det_ship_asteroid_collision();
    // The ship goes back 15 and the fragment goes forward 15, from 50 to 65.
    EXPECT_FLOAT_EQ(kz_ships[0].poly->x, -15.0f);
    EXPECT_FLOAT_EQ(fpolys[0].x, 65.0f);

    // Two fragments of equal size: each moves by the sum of their weighted speeds; a self-pair
    // has no direction.
    kz_ships[0].poly = nullptr;
    // Both radius 10, 15 apart, so they overlap; only fragment 0 moves.
    fragment(0, 0, 2.0f, 10.0f);
    fragment(1, 15, 0.0f, 10.0f);
    co_det_asteroid_asteroid_collision();
    // (0, 1): P = 1.5; (1, 0): the direction turns round, P = 1.5 again.
    EXPECT_FLOAT_EQ(fpolys[0].x, -3.0f);
    EXPECT_FLOAT_EQ(fpolys[1].x, 18.0f);

    // A fragment touching a station's part sphere bursts; neither moves.
    std::vector<KZSTT_station> stations(KZST_MAX_STATIONS);
    // The station table is zeroed, so only station 0, marked in use, is looked at.
    std::memset(static_cast<void *>(stations.data()), 0, sizeof(KZSTT_station) * stations.size());
    kzst_stations = stations.data();
    // A station part without a model gives no sphere: no contact.
    stations[0].in_use = 1;
    stations[0].part_count = 1;
    stations[0].radius = 100.0f;
    stations[0].angles[1] = 900;
    // 65535 is the part id with no model here, so the part has no sphere and nothing touches it.
    stations[0].parts[0].poly_def_id = 65535;
    stations[0].position[0] = -50.0f;
    co_det_asteroid_station_collision();
    // State 0 shows the fragment didn't burst.
    EXPECT_EQ(fragments[0].state, 0);
}

/* ---- the jolt ---- */

TEST_F(CollisionTest, ThePlayersJoltIsAKindThreePushInTheShipsFrame)
{
    start_ff_joystick();
    KZSHT_ship *p = ship(0, 0, 0, 0);
    p->poly->ay = 900; // facing +x: a push along +x is a push from behind
    struct Case {
        float strength;
        int32_t magnitude; // 10000 x the capped strength
    };
    // 30 gives 6000 and -20 gives -4000, 200 per unit of strength; 100 would give 20000 but stops
    // at 10000.
    const Case cases[] = {{30.0f, 6000}, {100.0f, 10000}, {-20.0f, -4000}};
    const float n[3] = {1.0f, 0.0f, 0.0f};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.strength);
        int before = static_cast<int>(jolts().size());
        // The per-second counts are reset before each call, so every call in the loop records a
        // jolt.
        ix_reset_second_counts();
        co_create_collision_ifx(p, c.strength, n);
        std::vector<HostNullRecord> j = jolts();
        ASSERT_EQ(static_cast<int>(j.size()), before + 1);
        const HostNullRecord &r = j.back();
        EXPECT_EQ(r.constant.magnitude, c.magnitude);
        // The envelope starts at three quarters of the absolute magnitude.
        EXPECT_EQ(r.envelope.attack_level, static_cast<uint32_t>(0.75f * std::abs(c.magnitude)));
        EXPECT_EQ(r.envelope.attack_time, 10000u); // one second
        // Turned into the ship's frame the push runs along its own z: the stick's forward axis.
        EXPECT_EQ(r.direction[0], 0);
        EXPECT_EQ(r.direction[1], static_cast<int32_t>(-100.0f * c.strength * mt_sin(900)));
    }
    // An AI ship feels nothing; a hull of radius 0 gives strength 0.
    int before = static_cast<int>(jolts().size());
    // Ship 1 has purpose 2, an AI ship, so no call is recorded.
    co_create_collision_ifx(ship(1, 0, 0, 0), 30.0f, n);
    EXPECT_EQ(static_cast<int>(jolts().size()), before);
    // A hull of radius 0 still records a jolt, but with magnitude 0.
    p->radius = 0.0f;
    ix_reset_second_counts();
    co_create_collision_ifx(p, 30.0f, n);
    ASSERT_EQ(static_cast<int>(jolts().size()), before + 1);
    EXPECT_EQ(jolts().back().constant.magnitude, 0);
}

/* ---- landing-spot occupancy ---- */

TEST_F(CollisionTest, LandingSpotsAreTakenByShipsAndByTheSpotsOfLandingShips)
{
    const float p[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(co_det_pos_ship_collision(p, 10.0f), 0);
    // Both cubes only touch, so the spot counts as free; moving the ship to 59 makes them overlap.
    KZSHT_ship *s = ship(3, 60, 0, 0); // cube 10..110 against -10..10: touching only
    EXPECT_EQ(co_det_pos_ship_collision(p, 10.0f), 0);
    s->poly->x = 59.0f;
    EXPECT_EQ(co_det_pos_ship_collision(p, 10.0f), 1);

    // The landing test looks at the spot, not the ship, and only in the landing modes.
    s->poly->x = 5000.0f;
    s->landing_spot[0] = 30.0f;
    struct Case {
        uint8_t mode;
        int taken;
    };
    // The spot counts as taken only in modes 48..51, 55, 59..62 and 64..67.
    const Case cases[] = {{0, 0},  {47, 0}, {48, 1}, {51, 1}, {52, 0}, {54, 0}, {55, 1},
                          {58, 0}, {59, 1}, {62, 1}, {63, 0}, {64, 1}, {67, 1}, {68, 0}};
    for (const Case &c : cases) {
        s->mode = c.mode;
        EXPECT_EQ(co_det_pos_landing_ship_collision(p, 10.0f), c.taken) << int(c.mode);
    }
    // With the body far away, the plain ship test finds the point free in every mode.
    EXPECT_EQ(co_det_pos_ship_collision(p, 10.0f), 0);
}

/* ---- shapes ---- */

SDT_design_comp shape_part(int32_t kind, float lo, float hi, float v1 = 0.0f, float v2 = 0.0f)
{
    SDT_design_comp c = {};
    // With no model, the part is tested by its shape. Each axis gets the same min and max, and the
    // shape's radius is the max.
    c.poly_def_id = 65535;
    c.shape.kind = kind;
    for (int k = 0; k < 3; ++k) {
        c.shape.min[k] = lo;
        c.shape.max[k] = hi;
    }
    c.shape.radius = hi;
    c.shape.value1 = v1;
    c.shape.value2 = v2;
    return c;
}

// A slab from 0 to 20 along x, wide in y and z.
SDT_design_comp wide_box()
{
    SDT_design_comp c = shape_part(1, -100, 100);
    // Only x is narrowed to 0..20; y and z keep -100..100.
    c.shape.min[0] = 0.0f;
    c.shape.max[0] = 20.0f;
    return c;
}

TEST_F(CollisionTest, ShapesPushASphereOutAlongTheirSmallestAxis)
{
    struct Case {
        const char *what;
        SDT_design_comp part;
        float at[3];
        float radius;
        int hit;
        float moved[3]; // the push; also the out direction
    };
    const Case cases[] = {
        {"a sphere exactly touching a box face", shape_part(1, -10, 10), {15, 0, 0}, 5, 0, {0, 0, 0}},
        {"overlap pushes 1.1 x along x", shape_part(1, -10, 10), {14, 0, 0}, 5, 1, {1.1f, 0, 0}},
        {"the far side pushes back", shape_part(1, -10, 10), {-14, 0, 0}, 5, 1, {-1.1f, 0, 0}},
        {"a tie keeps z", shape_part(1, -10, 10), {14, 14, 14}, 5, 1, {0, 0, 1.1f}},
        {"x and y tied: y", shape_part(1, -10, 10), {14, 14, 0}, 5, 1, {0, 1.1f, 0}},
        // The push goes to the face on the origin's side where the centre lies: the far face.
        {"a box off the origin", shape_part(1, 0, 20), {2, 2, 30}, 5, 0, {0, 0, 0}},
        {"a box off the origin, inside", wide_box(), {2, 0, 0}, 5, 1, {25.3f, 0, 0}},
        {"a cube of the radius", shape_part(0, -99, 10), {0, -14, 0}, 5, 1, {0, -1.1f, 0}},
        {"outside the cylinder, inside its box", shape_part(4, -10, 10, 10), {9, 9, 0}, 1, 0, {0, 0, 0}},
        {"inside the cylinder", shape_part(4, -10, 10, 10), {8, 0, 0}, 1, 1, {0.789352f, 0, 0}},
        {"the tube's inner wall pushes inward", shape_part(5, -10, 10, 5, 10), {6, 0, 0}, 1, 1, {-0.827606f, 0, 0}},
        {"the tube's outer wall pushes outward", shape_part(5, -10, 10, 5, 10), {9, 0, 0}, 1, 1, {0.357771f, 0, 0}},
        {"the dome is full at 0.4 of its height", shape_part(6, -10, 10, 10, 10), {8, 0, 4}, 1, 1, {0.789352f, 0, 0}},
        {"the dome narrows", shape_part(6, -10, 10, 10, 10), {8, 0, 8}, 1, 0, {0, 0, 0}},
        {"nothing at the dome's height", shape_part(6, -10, 10, 10, 10), {0, 0, 10}, 1, 0, {0, 0, 0}},
        {"the bowl is empty at its middle", shape_part(7, -10, 10, 10, 10), {8, 0, 0}, 1, 0, {0, 0, 0}},
        {"the bowl is full from 0.6 of its height", shape_part(7, -10, 10, 10, 10), {8, 0, 6}, 1, 1, {0.789352f, 0, 0}},
        {"kind -1 is never solid", shape_part(-1, -10, 10), {0, 0, 0}, 5, 0, {0, 0, 0}},
        {"kind 2 is never solid", shape_part(2, -10, 10), {0, 0, 0}, 5, 0, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        COT_object shaped = {};
        // The large radius lets the whole-object cube test pass, so each case reaches its part's
        // own shape.
        shaped.radius = 1000.0f;
        shaped.part_count = 1;
        shaped.part_kind = CO_PARTS_PLACED;
        shaped.parts = &c.part;
        COT_object sphere = {};
        std::memcpy(sphere.position, c.at, sizeof sphere.position);
        sphere.radius = c.radius;
        // dir is seeded with 7s so that a miss can be seen to leave it alone, and depth starts at
        // -1.
        float dir[3] = {7, 7, 7}, depth = -1.0f;
        EXPECT_EQ(co_det_shape_collision(&shaped, &sphere, dir, &depth), c.hit);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(sphere.position[k], c.at[k] + c.moved[k], 1e-4f) << k;
            if (c.hit)
                EXPECT_NEAR(dir[k], c.moved[k], 1e-4f) << k;
            else
                EXPECT_EQ(dir[k], 7.0f); // untouched
        }
        float len = std::sqrt(c.moved[0] * c.moved[0] + c.moved[1] * c.moved[1] +
                              c.moved[2] * c.moved[2]);
        // The reported depth is the length of the push, or 0 on a miss.
        EXPECT_NEAR(depth, len, 1e-4f);
    }
}

TEST_F(CollisionTest, TwoOverlappedPartsBothPushAndTheDeeperIsReported)
{
    SDT_design_comp parts[2] = {shape_part(1, -10, 10), shape_part(1, -10, 10)};
    parts[1].position[0] = 30.0f; // a second box beside the first, reached after the first push
    parts[1].shape.min[0] = -18.0f;
    COT_object shaped = {};
    shaped.radius = 1000.0f;
    shaped.part_count = 2;
    shaped.part_kind = CO_PARTS_PLACED;
    shaped.parts = parts;
    COT_object sphere = {};
    sphere.position[0] = 14.0f;
    sphere.radius = 5.0f;
    float dir[3] = {}, depth = 0.0f;
    ASSERT_EQ(co_det_shape_collision(&shaped, &sphere, dir, &depth), 1);
    // First box: +1.1 to 15.1. Second box (local -14.9): its near face is its minimum, pushed
    // by -18 - (-14.9 + 5) = -8.1 x 1.1.
    EXPECT_NEAR(sphere.position[0], 15.1f - 8.91f, 1e-4f);
    EXPECT_NEAR(depth, 8.91f, 1e-4f);
    EXPECT_NEAR(dir[0], -8.91f, 1e-4f);

    // The whole-object cube test failing writes nothing but the result.
    sphere.position[0] = 5000.0f;
    // A failed cube test leaves depth as it was.
    depth = 42.0f;
    EXPECT_EQ(co_det_shape_collision(&shaped, &sphere, dir, &depth), 0);
    EXPECT_EQ(depth, 42.0f);
}

TEST_F(CollisionTest, AShipIsPushedOutOfAStationsHullButNotInItsDockingModes)
{
    std::vector<KZSTT_station> stations(KZST_MAX_STATIONS);
    std::memset(static_cast<void *>(stations.data()), 0, sizeof(KZSTT_station) * stations.size());
    kzst_stations = stations.data();
    KZSTT_station &st = stations[3];
    // Only station 3 is in use; its one box part spans z 600..1400 about the centre at 1000.
    st.in_use = 1;
    st.part_count = 1;
    st.radius = 500.0f;
    st.position[2] = 1000.0f;
    st.parts[0] = shape_part(1, -400, 400);
    struct Case {
        uint8_t mode;
        uint32_t far;
        float z; // after the pass
    };
    // The ship's sphere (radius 50) reaches 40 into the box's near face at z = 600: out by 44.
    const Case cases[] = {{0, 0, 546.0f}, {40, 0, 546.0f}, {32, 0, 590.0f}, {39, 0, 590.0f},
                          {0, 1, 590.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        KZSHT_ship *s = ship(0, 0, 0, 590.0f);
        s->mode = c.mode;
        s->far = c.far;
        co_det_ship_station_collision();
        EXPECT_NEAR(s->poly->z, c.z, 1e-3f);
        EXPECT_EQ(s->nearest_station, 3); // far ships are counted too
        // The nearest distance is centre to centre, 1000 - 590 = 410.
        EXPECT_FLOAT_EQ(s->nearest_station_distance, 410.0f);
    }
    // A part count beyond the stored parts is bounded, not read past.
    st.part_count = 100000;
    KZSHT_ship *s = ship(0, 0, 0, 590.0f);
    co_det_ship_station_collision();
    EXPECT_NEAR(s->poly->z, 546.0f, 1e-3f);
}

/* ---- cities ---- */

class CityCollisionTest : public CollisionTest {
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        // Both databases are zeroed, so only the fields set below are non-zero: one city with one
        // pad, a dome at x 2000, and building type 7.
        city_db = std::make_unique<FRBDT_city_db>();
        std::memset(static_cast<void *>(city_db.get()), 0, sizeof(FRBDT_city_db));
        frbd_city_db = city_db.get();
        build_db = std::make_unique<SDBDT_build_db>();
        std::memset(static_cast<void *>(build_db.get()), 0, sizeof(SDBDT_build_db));
        sdbd_build_db = build_db.get();
        buildings.assign(4, FRT_building{});
        frbd_active_buildings = buildings.data();
        frbd_active_building_count = 4;
        std::memset(frbd_first_building, 0, sizeof frbd_first_building);
        // The planet polygon becomes the active frame, and it lies at the origin.
        rn_init_poly(&planet);
        fr_active = &planet;
        // System race 0; the pad test shows that a different race makes pads not solid.
        sl_system_state.race = 0;
        city_db->cities = 1;
        SDBDT_build_inst &c = city_db->instances[0];
        c.base.radius = 5000.0f; // the city's bounding cube about the origin
        c.pad_count = 1;
        c.pads[0].half_width = 100.0f;
        c.pads[0].half_height = 50.0f;
        c.pads[0].part.radius = 10.0f;
        c.dome_radius = 300.0f;
        c.dome_height = 200.0f;
        c.dome.world[0] = 2000.0f;
        c.dome.radius = 300.0f;
        // Building type 7: a box of half size 100 about the placement.
        SDBDT_build &b = build_db->builds[7];
        b.collision = shape_part(1, -100, 100);
        b.collision.radius = 200.0f;
    }
    void TearDown() override
    {
        fr_active = nullptr;
        frbd_city_db = nullptr;
        sdbd_build_db = nullptr;
        frbd_active_buildings = nullptr;
        frbd_active_building_count = 0;
        CollisionTest::TearDown();
    }
    void place(uint32_t index, float x, uint32_t design = 7)
    {
        // A building of the given design at (x, 3000, 0), with zero angles.
        buildings[index] = {{x, 3000.0f, 0.0f}, {0, 0, 0}, design, 1, 255};
    }
    std::unique_ptr<FRBDT_city_db> city_db;
    std::unique_ptr<SDBDT_build_db> build_db;
    std::vector<FRT_building> buildings;
    RNT_poly planet{};
};

TEST_F(CityCollisionTest, PadsAreSolidOnlyPastTheirCubeAndOutsideAlienSystems)
{
    struct Case {
        const char *what;
        float x;
        int32_t race;
        float pad_radius;
        bool pushed;
    };
    const Case cases[] = {
        {"the ship's cube exactly touches the pad's", 15.0f, 0, 10.0f, false},
        {"just inside", 14.9f, 0, 10.0f, true},
        {"an alien system has no solid pads", 14.9f, 1, 10.0f, false},
        {"a pad of radius 0 with its centre outside the ship's cube", 5.0f + 1e-3f, 0, 0.0f, false},
        {"a pad of radius 0 with its centre inside", 4.9f, 0, 0.0f, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sl_system_state.race = c.race;
        city_db->instances[0].pads[0].part.radius = c.pad_radius;
        // A ship of radius 5 at x spans x - 5..x + 5, against the pad cube of radius 10.
        KZSHT_ship *s = ship(1, c.x, 0, 0);
        s->radius = 5.0f;
        cobd_det_ship_city_collision();
        // The height (|0| - 5 against 50) is the smaller penetration: out by 1.1 x 55, away
        // from the pad's centre.
        if (c.pushed)
            EXPECT_NEAR(s->poly->x, c.x + 60.5f, 1e-3f);
        else
            EXPECT_FLOAT_EQ(s->poly->x, c.x);
    }
}

TEST_F(CityCollisionTest, ShipsInTheLandingAndDockingModesPassThrough)
{
    // A ship overlapping the pad at the city's centre and a building of the city.
    city_db->instances[0].building_count = 1;
    place(0, 40.0f);
    buildings[0].position[1] = 0.0f;
    struct Case {
        uint8_t mode;
        bool pad, building;
    };
    // Modes 59, 60 and 67 ignore the pad but still hit the building. Modes 0, 40, 48 and 63 hit
    // both; the rest pass through both.
    const Case cases[] = {{0, true, true},    {32, false, false}, {39, false, false},
                          {40, true, true},   {55, false, false}, {59, false, true},
                          {60, false, true},  {61, false, false}, {62, false, false},
                          {63, true, true},   {64, false, false}, {66, false, false},
                          {67, false, true},  {48, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        // The pad alone.
        city_db->instances[0].building_count = 0;
        KZSHT_ship *s = ship(1, 8.0f, 0, 0);
        s->radius = 5.0f;
        s->mode = c.mode;
        cobd_det_ship_city_collision();
        EXPECT_EQ(s->poly->x != 8.0f, c.pad);
        // The building alone.
        city_db->instances[0].building_count = 1;
        city_db->instances[0].pad_count = 0;
        s = ship(1, 8.0f, 0, 0);
        s->radius = 5.0f;
        s->mode = c.mode;
        cobd_det_ship_city_collision();
        EXPECT_EQ(s->poly->x != 8.0f, c.building);
        city_db->instances[0].pad_count = 1;
    }
}

TEST_F(CityCollisionTest, DomesPushOnlyWhenTheCityIsDomedAndAShipAtTheCentreGetsNoDirection)
{
    city_db->instances[0].pad_count = 0;
    KZSHT_ship *s = ship(0, 2000.0f + 250.0f, 0, 0);
    s->radius = 10.0f;
    // The ship at 250 from the dome's centre, with radius 10, overlaps the dome, but nothing
    // happens while the city isn't domed.
    cobd_det_ship_city_collision();
    EXPECT_FLOAT_EQ(s->poly->x, 2250.0f); // not domed
    city_db->domed = 1;
    cobd_det_ship_city_collision();
    // Radial 240 of 300: out through the side by 1.1 x 60.
    EXPECT_NEAR(s->poly->x, 2250.0f + 66.0f, 1e-3f);

    start_ff_joystick();
    // At the dome's centre there is no radial direction: the ship stays, and the jolt is recorded
    // with a zero direction.
    s = ship(0, 2000.0f, 0, 0);
    s->radius = 10.0f;
    cobd_det_ship_city_collision();
    EXPECT_FLOAT_EQ(s->poly->x, 2000.0f);
    ASSERT_EQ(jolts().size(), 1u);
    EXPECT_EQ(jolts()[0].direction[0], 0);
    EXPECT_EQ(jolts()[0].direction[1], 0);
}

TEST_F(CityCollisionTest, AWreckTouchingTwoBuildingsIsPushedByBothAndDestroyedOnce)
{
    city_db->instances[0].pad_count = 0;
    city_db->instances[0].building_count = 2;
    // Two type-7 boxes at x -60 and 60 both cover the wreck at the origin.
    place(0, -60.0f);
    place(1, 60.0f);
    KZSHT_ship *s = ship(5, 0.0f, 3000.0f, 0);
    s->radius = 10.0f;
    s->purpose = KZ_PURPOSE_WRECK;
    // A wreck's component that ends up with damage at or above its maximum is destroyed.
    s->design.comps[0].type = 4;
    cobd_det_ship_building_collision();
    // Out of the first box along +x (to 55), then the second box pushes it back along -x.
    EXPECT_NEAR(s->poly->x, 55.0f - 1.1f * 105.0f, 1e-3f);
    EXPECT_GE(s->design.comps[0].damage, s->design.comps[0].max_damage);
}

TEST_F(CityCollisionTest, OutOfRangeCityEntriesAreSkippedWithoutReadingPastTheTables)
{
    ut_warnings_on = 1;
    // Counts and indices are set past the tables: 25 cities, a huge base count, 70 pads, buildings
    // running past the four-entry table, and design 90.
    city_db->planet = 4;
    city_db->cities = 25;
    city_db->bases = 0xFFFFFFF0u;
    city_db->instances[0].pad_count = 70;
    city_db->instances[0].building_count = 3;
    frbd_first_building[0] = 2; // two of its three buildings lie past the table's four
    place(2, 5000.0f, 90);      // a building type beyond the 50 designs
    // Building 3 is the one valid entry: design 7 at x 5000, whose box reaches the ship at 4900.
    place(3, 5000.0f);
    frbd_first_building[1] = 0xFFFFFFFFu;
    city_db->instances[1].building_count = 5;
    city_db->instances[1].base.radius = 5000.0f;
    KZSHT_ship *s = ship(1, 4900.0f, 3000.0f, 0);
    s->radius = 10.0f;
    cobd_det_ship_city_collision();
    cobd_det_ship_city_building_collision(1, 0);
    EXPECT_LT(s->poly->x, 4900.0f); // building 3 still pushed it
}

TEST_F(CityCollisionTest, TheBoxMechanismPushesByTheSmallestPenetration)
{
    struct Case {
        float at[3];
        int hit;
        float after[3];
    };
    // w = h = 140 about the placement at the origin; the ship's radius is 10.
    const Case cases[] = {
        {{150.0f, 0, 0}, 0, {150.0f, 0, 0}},  // touching: |dx| - R = w
        {{145.0f, 0, 0}, 1, {150.5f, 0, 0}},  // away from the placement by 1.1 x 5
        {{0, 0, -149.0f}, 1, {0, 0, -150.1f}},
        {{100.0f, 120.0f, 0}, 1, {100.0f + 1.1f * 30.0f * 0.6401844f, 120.0f + 1.1f * 30.0f * 0.7682213f, 0}},
    };
    sdbd_build_size = 140.0f;
    sdbd_level_height = 140.0f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at[0]);
        FRT_building b = {{0, 0, 0}, {0, 0, 0}, 7, 1, 255};
        KZSHT_ship *s = ship(1, c.at[0], c.at[1], c.at[2]);
        s->radius = 10.0f;
        // Selector 1 uses the box. At 145 the ship is 5 inside, so it goes out by 5.5. At (100,
        // 120) the smaller penetration is 30, in y, and the push runs along the normalised centre
        // offset.
        EXPECT_EQ(cobd_run_collision_mechanism(1, s, &b), c.hit);
        EXPECT_NEAR(s->poly->x, c.after[0], 1e-3f);
        EXPECT_NEAR(s->poly->y, c.after[1], 1e-3f);
        EXPECT_NEAR(s->poly->z, c.after[2], 1e-3f);
    }
    // Any other selector is logged and runs the box.
    FRT_building b = {{0, 0, 0}, {0, 0, 0}, 7, 1, 255};
    KZSHT_ship *s = ship(1, 145.0f, 0, 0);
    s->radius = 10.0f;
    // An unknown selector still runs the box and hits, and the error log names it.
    EXPECT_EQ(cobd_run_collision_mechanism(9, s, &b), 1);
    EXPECT_NE(read_file("error_fl.txt").find("Unknown Collision mechanism"), std::string::npos);
}

} // namespace

// A city laid out by the surface's own builder: a ship put at a terrace piece is pushed clear.
TEST_F(CityCollisionTest, AShipAtALaidOutTerracePieceIsPushedClear)
{
    // fr_init runs only if the building table doesn't exist yet.
    if (!frbd_buildings)
        fr_init();
    PLT_planet planet_record{};
    planet_record.hip_id = 3821;
    planet_record.number = 1;
    fr_planet = &planet_record;
    std::memset(fr_split_poly->position, 0, sizeof fr_split_poly->position);
    std::memset(fr_split_poly->angles, 0, sizeof fr_split_poly->angles);
    city_db->cities = 1;
    city_db->building_size = 140.0f;
    SDBDT_build_inst &c = city_db->instances[0];
    c.pad_count = 0;
    c.size = 3000.0f;
    c.city.centre[2] = -20000.0f;
    c.base.world[2] = -20000.0f;
    for (uint32_t d : {10u, 11u, 12u}) {
        build_db->builds[d].collision = shape_part(1, -100, 100);
        build_db->builds[d].collision.radius = 200.0f;
    }
    frbd_building_count = 0;
    frbd_reset_counters();
    // frbd_create_city returns 0 until the layout is finished, so it is called until done.
    while (!frbd_create_city()) {
    }
    // The test works on a copy of the laid-out buildings, made the active table.
    std::vector<FRT_building> table(frbd_buildings, frbd_buildings + frbd_building_count);
    frbd_active_buildings = table.data();
    frbd_active_building_count = static_cast<uint32_t>(table.size());
    const FRT_building *terrace = nullptr;
    for (const FRT_building &b : table)
        if (b.design == 12) {
            terrace = &b;
            break;
        }
    ASSERT_NE(terrace, nullptr);
    KZSHT_ship *s = ship(1, terrace->position[0], terrace->position[1], terrace->position[2]);
    s->radius = 5.0f;
    cobd_det_ship_city_part_collision(1, 0);
    const float moved[3] = {s->poly->x, s->poly->y, s->poly->z};
    // The ship moved by more than 50 in total over the three axes.
    EXPECT_GT(std::fabs(moved[0] - terrace->position[0]) + std::fabs(moved[1] - terrace->position[1]) +
                  std::fabs(moved[2] - terrace->position[2]),
              50.0f);
    // Clear now: a second test leaves it where it is.
    cobd_det_ship_city_part_collision(1, 0);
    EXPECT_FLOAT_EQ(s->poly->x, moved[0]);
    EXPECT_FLOAT_EQ(s->poly->y, moved[1]);
    EXPECT_FLOAT_EQ(s->poly->z, moved[2]);
    // fr_planet pointed at a local record, so it is cleared before that record goes out of scope.
    fr_planet = nullptr;
}
