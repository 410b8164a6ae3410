// Turning a ship's attitude: the axes set at once or step by step, the up vector aligned while
// the heading keeps, and the push out of the ground.
#include "../core/test_support.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "surface/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests for turning a ship's attitude, run on ship record 1, whose poly comes from a local table,
// with a turn limit of 40 and a radius of 20. Each test calls a steering function and reads back
// the poly's forward vector, its three angles or its position. The ship and poly vectors stay
// alive for the whole test because the global pointers name their storage. TearDown nulls those
// pointers and fr_active, so no later test reaches freed vectors or a dead planet.
class SteerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        // One poly more than RN_MAX_POLYS, and ship 1 is given poly 1.
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        kz_ships = ships.data();
        rn_polys = polys.data();
        s = &kz_ships[1];
        s->poly = &rn_polys[1];
        rn_init_poly(s->poly);
        s->design.max_rotation = 40;
        s->radius = 20.0f;
        kz_reset_orientation(s->poly);
    }
    void TearDown() override
    {
        fr_active = nullptr;
        kz_ships = nullptr;
        rn_polys = nullptr;
        TempDirTest::TearDown();
    }
    // The ship's up is unit +y turned by the poly's three angles, the same way the tests measure
    // it.
    static MTT_vector up_of(const RNT_poly *p)
    {
        MTT_vector u = {0.0f, 1.0f, 0.0f};
        mt_rotate_vector(&u, p->ax, p->ay, p->az);
        return u;
    }
    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    KZSHT_ship *s = nullptr;
};

TEST_F(SteerTest, AxesSetAtOnceFaceTheGivenDirection)
{
    const MTT_vector a = {0.0f, 1.0f, 0.0f}, b = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(kz_set_ship_axes(1, &a, &b, false, false, false), 1u);
    EXPECT_NEAR(s->poly->forward[0], 1.0f, 5e-3f);
    EXPECT_NEAR(s->poly->forward[2], 0.0f, 5e-3f);
    EXPECT_NEAR(up_of(s->poly).y, 1.0f, 5e-3f);
    // With the order flag the first vector is the up: forward is laid across it.
    const MTT_vector up = {1.0f, 0.0f, 0.0f}, fw = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(kz_set_ship_axes(1, &up, &fw, true, false, false), 1u);
    EXPECT_NEAR(s->poly->forward[2], 1.0f, 5e-3f);
    EXPECT_NEAR(up_of(s->poly).x, 1.0f, 5e-3f);
    // Record 7 was never placed and has no poly, yet the call still answers 1.
    EXPECT_EQ(kz_set_ship_axes(7, &up, &fw, true, false, false), 1u) << "a free record: nothing";
}

TEST_F(SteerTest, AligningTheUpVectorTurnsStepByStepAndKeepsTheHeading)
{
    // A quarter roll at 40 a call: each angle moves at most 40, and it ends aligned.
    int calls = 0;
    MTT_vector v = {1.0f, 0.0f, 0.0f};
    uint32_t before[3] = {s->poly->ax, s->poly->ay, s->poly->az};
    // A call answers 0 while it is still turning and 1 once aligned; the cap of 100 stops a loop
    // that never aligns.
    while (calls < 100 && kz_align_ship_up(1, &v, false) == 0) {
        const uint32_t now[3] = {s->poly->ax, s->poly->ay, s->poly->az};
        for (int k = 0; k < 3; ++k) {
            int32_t d = static_cast<int32_t>(now[k]) - static_cast<int32_t>(before[k]);
            // The step is wrapped into 0..3599 so both directions pass: from 10 to 3590 gives
            // 3580, a turn of -20.
            d = ((d % 3600) + 3600) % 3600;
            EXPECT_TRUE(d <= 40 || d >= 3560) << "angle " << k << " stepped " << d;
            before[k] = now[k];
        }
        ++calls;
    }
    // A quarter roll is 900 tenths, which at no more than 40 a call needs at least 23 calls.
    EXPECT_GE(calls, 20);
    EXPECT_LT(calls, 100);
    EXPECT_NEAR(up_of(s->poly).x, 1.0f, 0.05f);
    EXPECT_NEAR(s->poly->forward[2], 1.0f, 0.05f) << "still heading along +z";
    EXPECT_EQ(kz_align_ship_up(1, &v, false), 1u) << "within 2 degrees: nothing to do";

    // The up-vector form takes its up reference as -(forward x (v x forward)): against the
    // vector's part across the heading.
    MTT_vector w = {3.0f, 0.0f, 0.0f};
    calls = 0;
    while (calls < 200 && kz_align_up_vector(s, &w) == 0)
        ++calls;
    EXPECT_LT(calls, 200);
    EXPECT_NEAR(w.x, 1.0f, 1e-5f) << "normalised in place";
    // With w along +x and forward along +z, v x forward is -y and forward x (-y) is +x, so the
    // reference becomes -x.
    EXPECT_NEAR(up_of(s->poly).x, -1.0f, 0.05f);
    EXPECT_NEAR(s->poly->forward[2], 1.0f, 0.05f);
    MTT_vector along = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(kz_align_up_vector(s, &along), 1u) << "an up along the heading is refused";
}

TEST_F(SteerTest, LevellingNeedsALiveSurfaceBelow7000)
{
    s->poly->ax = 300;
    s->altitude = 100.0f;
    // fr_active is null here, so there is no live surface and ax stays as it was.
    EXPECT_EQ(kz_level_with_planet(s), 1u);
    EXPECT_EQ(s->poly->ax, 300u);
}

TEST_F(SteerTest, AShipBelowItsRadiusIsPushedOutAtMost40AFrame)
{
    RNT_poly planet{};
    planet.y = -1000.0f;
    fr_active = &planet;
    struct Case {
        uint8_t mode;
        float altitude, radius, pushed;
    };
    // Altitude 5 under radius 20 pushes up 15; altitude -50 would need 70 but is held to 40;
    // altitude 0 is not pushed; modes 50, 55, 60 and 65 are left alone while 63 is pushed.
    const Case cases[] = {
        {0, 5.0f, 20.0f, 15.0f},   {0, 20.0f, 20.0f, 0.0f}, {0, 0.0f, 20.0f, 0.0f},
        {0, -50.0f, 20.0f, 40.0f}, {13, 1.0f, 20.0f, 19.0f}, {50, 5.0f, 20.0f, 0.0f},
        {55, 5.0f, 20.0f, 0.0f},   {60, 5.0f, 20.0f, 0.0f}, {65, 5.0f, 20.0f, 0.0f},
        {63, 5.0f, 20.0f, 15.0f},
    };
    for (const Case &c : cases) {
        s->poly->x = s->poly->z = 0.0f;
        s->poly->y = 0.0f;
        s->mode = c.mode;
        s->altitude = c.altitude;
        s->radius = c.radius;
        kzsh_keep_above_ground(s);
        EXPECT_NEAR(s->poly->y, c.pushed, 1e-4f) << int(c.mode) << " " << c.altitude;
        EXPECT_EQ(s->poly->x, 0.0f);
    }
    // With no surface set, even a ship below its radius stays where it is.
    fr_active = nullptr;
    s->poly->y = 0.0f;
    s->mode = 0;
    s->altitude = 5.0f;
    kzsh_keep_above_ground(s);
    EXPECT_EQ(s->poly->y, 0.0f) << "no live surface, no ground";
}

// Too low to climb, or without usable wings, the ship is lost as a tumbling wreck; the climb ends
// at 4000 or off a surface.
TEST_F(SteerTest, GainingAltitudeTooLowMakesAWreck)
{
    RNT_poly planet{};
    // The planet lies far below the ship, so a live surface is present.
    planet.y = -100000.0f;
    fr_active = &planet;
    s->status = KZSH_STATUS_LIFT | KZSH_STATUS_LIFT_INTACT;
    s->purpose = KZ_PURPOSE_PIRACY;
    s->mode = KZ_MODE_GAINING_ALTITUDE;
    s->altitude = 150.0f;
    // At altitude 150 the climb fails: the ship becomes a wreck in a mode from 96 to 98, with a
    // duration from 1000 to 1999 and its choice pairs cleared to -1.
    kzshmv_execute_mode(1);
    EXPECT_EQ(s->purpose, static_cast<uint32_t>(KZ_PURPOSE_WRECK));
    EXPECT_GE(s->mode, 96);
    EXPECT_LE(s->mode, 98);
    EXPECT_GE(s->mode_duration, 1000u);
    EXPECT_LT(s->mode_duration, 2000u);
    EXPECT_EQ(s->choice[0][0], -1);
    EXPECT_EQ(s->choice[1][1], -1);

    s->purpose = KZ_PURPOSE_PIRACY;
    s->mode = KZ_MODE_GAINING_ALTITUDE;
    // At 4000 the climb is done, so the mode ends and the purpose is kept.
    s->altitude = 4000.0f;
    kzshmv_execute_mode(1);
    EXPECT_EQ(s->mode, KZ_MODE_ENDED);
    EXPECT_EQ(s->purpose, static_cast<uint32_t>(KZ_PURPOSE_PIRACY));
}

} // namespace
