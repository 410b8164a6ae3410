// Weapon hits on a live ring field's near asteroids: shots of the player's ship only, damage up to
// the strength and the burst, missiles and the beam's lock.
#include "../core/test_support.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "weapons/weapons.h"

#include <vector>

namespace {

class RingHitTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        ships_.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships_.data();
        ring_ = RNT_poly{};
        frrg_active = &ring_;
        asteroid_ = FRT_ring_asteroid{};
        asteroid_.position[2] = 1000.0f;
        asteroid_.radius = 150.0f;
        asteroid_.strength = 150;
        near_[0] = {&asteroid_, 1000.0f};
        frrg_near_asteroids = near_;
        frrg_near_count = 1;
        frrg_explode = nullptr;
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        frrg_active = nullptr;
        frrg_near_asteroids = nullptr;
        frrg_near_count = 0;
        TempDirTest::TearDown();
    }
    std::vector<KZSHT_ship> ships_;
    RNT_poly ring_{};
    FRT_ring_asteroid asteroid_{};
    FRT_ring_near near_[1]{};
};

TEST_F(RingHitTest, ThePlayersShotsWearAnAsteroidDownAndBurstIt)
{
    const float inside[3] = {0.0f, 0.0f, 1149.0f}, edge[3] = {0.0f, 0.0f, 1150.0f};
    EXPECT_EQ(kzhr_shot_hits_ring(inside, &kz_ships[1], 100), 0); // another ship's shot passes
    EXPECT_EQ(asteroid_.damage, 0);
    EXPECT_EQ(kzhr_shot_hits_ring(edge, &kz_ships[0], 100), 0); // the box is strict
    EXPECT_EQ(kzhr_shot_hits_ring(inside, &kz_ships[0], 100), 1);
    EXPECT_EQ(asteroid_.damage, 100);
    EXPECT_EQ(asteroid_.destroyed, 0);
    EXPECT_EQ(kzhr_shot_hits_ring(inside, &kz_ships[0], 50), 1); // at the strength: it bursts
    EXPECT_EQ(asteroid_.destroyed, 1);
    EXPECT_EQ(kzhr_shot_hits_ring(inside, &kz_ships[0], 50), 0); // destroyed: no longer hit
    frrg_active = nullptr;
    asteroid_ = FRT_ring_asteroid{};
    asteroid_.position[2] = 1000.0f;
    asteroid_.radius = 150.0f;
    EXPECT_EQ(kzhr_shot_hits_ring(inside, &kz_ships[0], 50), 0); // no live field
}

TEST_F(RingHitTest, DamageStopsAtTheTopOfItsSixteenBits)
{
    asteroid_.strength = 65535;
    const float p[3] = {0.0f, 0.0f, 1000.0f};
    EXPECT_EQ(kzhr_missile_hits_ring(p, 65000), 1u);
    EXPECT_EQ(asteroid_.destroyed, 0);
    EXPECT_EQ(kzhr_missile_hits_ring(p, 65000), 1u);
    EXPECT_EQ(asteroid_.damage, 65535);
    EXPECT_EQ(asteroid_.destroyed, 1);
    const float outside[3] = {0.0f, 150.0f, 1000.0f};
    asteroid_.destroyed = 0;
    EXPECT_EQ(kzhr_missile_hits_ring(outside, 10), 0u); // the radius is strict
}

TEST_F(RingHitTest, TheBeamFindsANearAsteroidThatIsNotDestroyed)
{
    const float p[3] = {0.0f, 0.0f, 1100.0f};
    EXPECT_EQ(kzhr_beam_ring_target(p), 0);
    asteroid_.destroyed = 1;
    EXPECT_EQ(kzhr_beam_ring_target(p), -1);
}

} // namespace
