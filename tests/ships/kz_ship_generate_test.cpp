// The owner record a creator gives a new ship, and what deleting a ship takes with it and when.
#include "base/maths.h"
#include "base/models.h"
#include "ships/ships.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ShipRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        kz_ships = ships.data();
    }
    void TearDown() override { kz_ships = nullptr; }
    std::vector<KZSHT_ship> ships;
};

TEST_F(ShipRecordTest, OnlyRaidersAndTheFightingNavyHaveExploredPlanetsAndSystems)
{
    struct Case {
        uint8_t purpose;
        bool explores;
    };
    const Case cases[] = {
        {KZ_PURPOSE_PIRACY, true},    {KZ_PURPOSE_PRIVATEER, true}, {KZ_PURPOSE_NAVY, true},
        {KZ_PURPOSE_N_RAIDER, true},  {KZ_PURPOSE_RN_WSHIP, true},  {KZ_PURPOSE_RN_WS_RD, true},
        {KZ_PURPOSE_POLICE, false},   {KZ_PURPOSE_U_POLICE, false}, {KZ_PURPOSE_U_NAVY, false},
        {KZ_PURPOSE_A_FORCES, false}, {KZ_PURPOSE_A_RAIDER, false}, {1, false},
    };
    for (const Case &c : cases) {
        bool any = false;
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            mt_seed(seed);
            KZSHT_ship &s = kz_ships[3];
            s = KZSHT_ship{};
            s.type = 4;
            s.purpose = c.purpose;
            s.planets_explored = s.systems_explored = 7; // cleared whatever the purpose
            kzsh_init_ship_record(3);
            if (!c.explores) {
                EXPECT_EQ(s.planets_explored, 0u) << int(c.purpose) << " seed " << seed;
                EXPECT_EQ(s.systems_explored, 0u) << int(c.purpose) << " seed " << seed;
            }
            any = any || s.planets_explored || s.systems_explored;
            EXPECT_LT(s.planets_explored, 20u);
            EXPECT_LT(s.systems_explored, 6u);
        }
        EXPECT_EQ(any, c.explores) << int(c.purpose);
    }
}

// The owner record is drawn from the system's one generator, so every ship created after it
// depends on how many numbers it took.
TEST_F(ShipRecordTest, APoliceRecordTakesNineDraws)
{
    for (uint8_t type : {uint8_t{1}, uint8_t{4}}) {
        mt_seed(42);
        KZSHT_ship &s = kz_ships[3];
        s = KZSHT_ship{};
        s.type = type;
        s.purpose = KZ_PURPOSE_POLICE;
        kzsh_init_ship_record(3);
        uint32_t next = mt_rand();
        mt_seed(42);
        for (int i = 0; i < 9; ++i)
            mt_rand();
        EXPECT_EQ(next, mt_rand()) << "type " << int(type);
        // The tally's pirates pair is seeded from the police record.
        EXPECT_EQ(s.tally.values[4], s.employment[0].destroyed);
        EXPECT_EQ(s.tally.values[5], s.employment[0].salvaged);
        EXPECT_GE(s.employment[0].destroyed, type == 1 ? 10u : 5u);
    }
}

// The hook that clears the player's target runs once the ship's weapons are gone and before its
// berth is given back.
std::vector<KZBMT_beam> *hook_beams;
int hook_calls, hook_live_beams;
uint32_t hook_port_occupant;

void record_deletion(uint32_t)
{
    ++hook_calls;
    hook_live_beams = 0;
    for (const KZBMT_beam &b : *hook_beams)
        hook_live_beams += b.poly ? 1 : 0;
    hook_port_occupant = kzst_stations[2].ports[5].occupant;
}

TEST_F(ShipRecordTest, DeletionRemovesWeaponsThenTheTargetThenTheBerth)
{
    std::vector<RNT_poly> polys(4);
    std::vector<KZBMT_beam> beams(KZBM_MAX_BEAMS);
    std::vector<KZSTT_station> stations(KZST_MAX_STATIONS);
    kzbm_beams = beams.data();
    kzst_stations = stations.data();
    KZSHT_ship &s = kz_ships[1];
    s.poly = &polys[0];
    polys[0].in_use = 1;
    beams[0].in_use = 1;
    beams[0].poly = &polys[1];
    polys[1].in_use = 1;
    beams[0].owner = &s;
    stations[2].in_use = 1;
    stations[2].ports[5].occupant = 1;
    s.station = 2;
    s.port = 5;
    hook_beams = &beams;
    hook_calls = 0;
    kz_ship_deleted_hook = record_deletion;
    kz_delete_ship(&s);
    kz_ship_deleted_hook = nullptr;
    kzbm_beams = nullptr;
    kzst_stations = nullptr;
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(hook_live_beams, 0) << "the beam was still out when the target was cleared";
    EXPECT_EQ(hook_port_occupant, 1u);
    EXPECT_EQ(stations[2].ports[5].occupant, 0xFFFFFFFFu);
    EXPECT_EQ(s.station, -1);
    EXPECT_EQ(s.poly, nullptr);
    EXPECT_EQ(polys[0].in_use, 0);
    EXPECT_EQ(polys[1].in_use, 0);
}

} // namespace
