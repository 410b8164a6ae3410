// A beam's creation: what it reaches for from an AI ship and from the player's ship.
#include "base/maths.h"
#include "base/models.h"
#include "ships/ships.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Marks an unused field. armed() fills every field of each empty weapon slot with it.
constexpr uint16_t NONE = 65535;

// Each case writes this before calling kzbm_create_beam, and fake_display hands it over as the
// player's current target.
KZMST_player_target display;
// SetUp installs this as kzms_player_target_hook and TearDown clears it, so the beam code sees
// whatever display holds.
void fake_display(KZMST_player_target *target)
{
    *target = display;
}

class BeamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each global table is backed by a vector owned by the fixture. The poly table gets one
        // entry more than RN_MAX_POLYS.
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        beams.assign(KZBM_MAX_BEAMS, KZBMT_beam{});
        kz_ships = ships.data();
        rn_polys = polys.data();
        kzbm_beams = beams.data();
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        // Each class pool holds record size times record count bytes. The size call takes the
        // class number 1-based, so pool c uses c + 1.
        for (int c = 0; c < SP_CLASSES; ++c) {
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        kzms_player_target_hook = fake_display;
    }
    void TearDown() override
    {
        // Clears the hook and every table pointer so no later test reaches the vectors freed with
        // this fixture.
        kzms_player_target_hook = nullptr;
        kz_ships = nullptr;
        rn_polys = nullptr;
        kzbm_beams = nullptr;
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
    }
    // A ship with one heavy mount, its placed model in use.
    KZSHT_ship &armed(uint32_t index, bool player)
    {
        // The ship and its poly share one index, so armed(7) also claims rn_polys[7]. The poly
        // faces +z.
        KZSHT_ship &s = kz_ships[index];
        s.poly = &rn_polys[index];
        rn_polys[index].in_use = 1;
        rn_polys[index].forward[2] = 1.0f;
        s.player = player ? 1 : 0;
        for (SDSHT_weapon_pos &w : s.design.weapons)
            w = {NONE, NONE, {0, 0, 0}, NONE, NONE};
        // Slot 3 gets kind 20 on row 0. The AI test shows that emptying this slot makes
        // kzbm_create_beam return 1.
        s.design.weapons[3] = {20, 0, {0, 0, 0}, 0, NONE};
        return s;
    }
    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<KZBMT_beam> beams;
    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
};

TEST_F(BeamTest, ThePlayersBeamTakesTheDisplaysTargetOnceTheLockIsComplete)
{
    RNT_poly &locked = rn_polys[40];
    locked.in_use = 1;
    struct Case {
        int32_t lock;
        const RNT_poly *want;
    };
    // Locks 0 and 49 leave the beam without a target, while 50 gives it the display's poly, so the
    // cut lies between 49 and 50.
    const Case cases[] = {{0, nullptr}, {49, nullptr}, {50, &locked}};
    for (const Case &c : cases) {
        KZSHT_ship &player = armed(0, true);
        player.target_ship = &kz_ships[7]; // an AI's field: never the player's beam's target
        armed(7, false);
        // The display names ship 7 and the locked poly with this case's lock value.
        display = {0, 7, &locked, c.lock};
        ASSERT_EQ(kzbm_create_beam(&player), 0) << c.lock;
        EXPECT_EQ(beams[0].lock, static_cast<uint8_t>(c.lock));
        EXPECT_EQ(beams[0].target_model, c.want) << "lock " << c.lock;
        EXPECT_EQ(beams[0].owner, &player);
        EXPECT_EQ(beams[0].state, 0);
        // Frees beam 0 so that the next case's beam lands in the same slot.
        kzbm_delete_beam(&beams[0]);
    }
}

TEST_F(BeamTest, AnAiBeamReachesForItsTargetShipAndNeedsAHeavyMount)
{
    KZSHT_ship &ai = armed(2, false);
    KZSHT_ship &victim = armed(5, false);
    ai.target_ship = &victim;
    // The display shows a fully locked poly, but the AI beam ignores it: it takes victim.poly and
    // a lock of 0.
    display = {0, 9, &rn_polys[40], 50};
    ASSERT_EQ(kzbm_create_beam(&ai), 0);
    EXPECT_EQ(beams[0].target_model, victim.poly);
    EXPECT_EQ(beams[0].lock, 0);
    EXPECT_EQ(beams[0].poly->colour, 0xFFFF00u);
    EXPECT_EQ(beams[0].poly->kind, 32);

    // With the heavy mount gone, creation fails with 1.
    ai.design.weapons[3] = {NONE, NONE, {0, 0, 0}, NONE, NONE};
    EXPECT_EQ(kzbm_create_beam(&ai), 1);
}

} // namespace
