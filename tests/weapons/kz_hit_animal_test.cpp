// Weapon hits on the surface's animals: one live animal in "Near Animal" ahead of the guns, rail
// shots, a laser and missiles against it, and against it and a tree on the same path.
#include "../core/test_support.h"
#include "near_tree.h"
#include "base/maths.h"
#include "base/models.h"
#include "core/core_init.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "weapons/weapons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t NONE = 65535;
// Marks an unused slot, the top of uint16_t; ship() writes it into every weapon position and
// turret target so that only what fit() puts in slot 0 can fire.
int explosions = 0;

// Backs the engine's global ship, poly and gun-fire pools with vectors owned here. TearDown nulls
// each global pointer again, so no test leaves them pointing at freed storage.
class AnimalHitTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        mt_srand(1);
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        rails.assign(KZGN_MAX_RAIL_FIRE, KZGNT_rail_gun_fire{});
        plasmas.assign(KZGN_MAX_BEAM_FIRE, KZGNT_beam_gun_fire{});
        lasers.assign(KZGN_MAX_LASER_FIRE, KZGNT_laser_gun_fire{});
        sparks.assign(KZGN_MAX_GUN_FIRE, KZGNT_gun_fire{});
        kz_ships = ships.data();
        rn_polys = polys.data();
        kzgn_gun_fire = sparks.data();
        kzgn_rail_fire = rails.data();
        kzgn_beam_fire = plasmas.data();
        kzgn_laser_fire = lasers.data();
        // Each rail, beam and laser block starts with its first vertex and first index set to
        // KZGN_FREE_BLOCK before the init calls below run.
        for (auto &s : rails)
            s.first_vertex = s.first_index = KZGN_FREE_BLOCK;
        for (auto &s : plasmas)
            s.first_vertex = s.first_index = KZGN_FREE_BLOCK;
        for (auto &s : lasers)
            s.first_vertex = s.first_index = KZGN_FREE_BLOCK;
        kzgnrg_init_rail_gun_fire();
        kzgnbm_init_beam_gun_fire();
        kzgnls_init_laser_gun_fire();
        co_init();
        // A live surface with one animal of radius 20 straight ahead at z = 300.
        surface_ = RNT_poly{};
        fr_active = &surface_;
        frrg_active = nullptr;
        // The design radius of 20 is the animal's hit radius. With the animal at z = 300, its near
        // surface is at z = 280, where the laser test expects the beam to stop.
        fran_animal_db.animals[0].design.radius = 20.0f;
        animal = FRT_animal{};
        animal.position[2] = 300.0f;
        // One near-animal entry points at the fixture's own animal at distance 300, so the tests
        // change the animal's state directly through this member.
        near.assign(1, FRT_near_animal{&animal, 300.0f});
        fran_near_animals = near.data();
        fran_near_count = 1;
        explosions = 0;
        // The lambda captures nothing, so it converts to a plain function pointer; it counts
        // explosions through the global instead.
        fran_create_explosion = [](const float *, const float *, float, float, BMT_texture *,
                                   uint32_t, uint32_t) { ++explosions; };
        fran_add_debris_object = nullptr;
    }
    void TearDown() override
    {
        fr_active = nullptr;
        fran_near_animals = nullptr;
        fran_near_count = 0;
        fran_create_explosion = nullptr;
        kz_ships = nullptr;
        rn_polys = nullptr;
        kzgn_gun_fire = nullptr;
        kzgn_rail_fire = nullptr;
        kzgn_beam_fire = nullptr;
        kzgn_laser_fire = nullptr;
        TempDirTest::TearDown();
    }
    // Resets ship slot index, gives it poly index placed at z and facing +z, and marks it as
    // player or AI. Every weapon slot is emptied with NONE.
    KZSHT_ship *ship(uint32_t index, float z, bool player)
    {
        KZSHT_ship *s = &kz_ships[index];
        *s = KZSHT_ship{};
        s->poly = &rn_polys[index];
        rn_init_poly(s->poly);
        s->poly->in_use = 1;
        s->poly->z = z;
        s->poly->forward[2] = 1.0f;
        s->player = player ? 1 : 0;
        s->purpose = player ? 0 : 2;
        s->fire_side = 1;
        s->gun_aim = 4000.0f;
        s->radius = 50.0f;
        s->hull = 1000;
        s->altitude = 100000.0f;
        s->station = -1;
        s->squadron_leader = -1;
        for (auto &a : s->attackers)
            a = {-1, 0, 0};
        for (auto &t : s->turret_targets)
            t[0] = t[1] = NONE;
        for (SDSHT_weapon_pos &w : s->design.weapons)
            w = {NONE, NONE, {0, 0, 0}, NONE, NONE};
        return s;
    }
    // Appends one component and points weapon slot 0 at it with the given kind and row. A second
    // call overwrites slot 0, so only the last component fitted is armed.
    static void fit(KZSHT_ship *s, uint16_t row, uint16_t kind = 0)
    {
        uint32_t c = s->design.comp_count++;
        SDSHT_ship_comp &comp = s->design.comps[c];
        comp = SDSHT_ship_comp{};
        comp.size = 2.0f;
        comp.type = 120;
        comp.model = 100;
        comp.max_damage = 100;
        s->design.weapons[0] = {kind, row, {0, 0, 0}, 0, static_cast<uint16_t>(c)};
    }
    // A rail slot counts as live when its weapon_row is nonzero.
    int live_rails() const
    {
        int n = 0;
        for (const auto &s : rails)
            n += s.weapon_row ? 1 : 0;
        return n;
    }
    // Fires one rail shot from the ship and flies it until it is gone or has passed the animal.
    void fire_rail(KZSHT_ship *s)
    {
        // Zeroing the fire counter and the rail cycle timer lets kzgn_fire_ship_guns fire on this
        // call; the assertion requires exactly one new shot.
        s->fire_counter = 0;
        s->gun_timers[KZGN_GUN_RAIL_CYCLE] = 0;
        kzgn_fire_ship_guns(s);
        ASSERT_EQ(live_rails(), 1);
        // Stops at 40 frames even if the shot is still alive. The cases where the shot passes the
        // animal expect it to remain live afterwards.
        for (int f = 0; f < 40 && live_rails(); ++f)
            kzgn_move_rail_gun_fire();
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<KZGNT_gun_fire> sparks;
    std::vector<KZGNT_rail_gun_fire> rails;
    std::vector<KZGNT_beam_gun_fire> plasmas;
    std::vector<KZGNT_laser_gun_fire> lasers;
    std::vector<FRT_near_animal> near;
    FRT_animal animal{};
    RNT_poly surface_{};
};

TEST_F(AnimalHitTest, RailShotsHitOnlyLiveAnimalsAndOnlyThePlayersAndKillAtTen)
{
    struct Case {
        const char *what;
        bool player_fires;
        uint16_t dead;
        bool ring;
        uint16_t damage_before, damage_after;
        bool shot_deleted;
        int explosions;
    };
    // Row 2 deals 7 per hit. The second case starts at 7, so 7 + 7 = 14 reaches the kill threshold
    // of 10 and gives one explosion. The other cases leave the damage at 0 and the shot alive.
    const Case cases[] = {
        {"first hit: 7 of 10", true, 0, false, 0, 7, true, 0},
        {"second hit kills", true, 0, false, 7, 14, true, 1},
        {"an AI ship's shot passes", false, 0, false, 0, 0, false, 0},
        {"a dead animal is passed over", true, 1, false, 0, 0, false, 0},
        {"a live ring field", true, 0, true, 0, 0, false, 0},
    };
    RNT_poly ring{};
    for (const Case &c : cases) {
        // Deletes any shot left from the previous case so live_rails() counts only this case's
        // shot.
        for (auto &s : rails)
            if (s.weapon_row)
                kzgnrg_delete_rail_gun_fire(&s);
        explosions = 0;
        // The ship that does not fire is placed 100000 behind, so only the firing ship's shot is
        // in flight near the animal.
        KZSHT_ship *player = ship(0, c.player_fires ? 0.0f : -100000.0f, true);
        KZSHT_ship *ai = ship(1, c.player_fires ? -100000.0f : 0.0f, false);
        fit(player, 2); // "RAILGUN C-1": hull damage 7
        fit(ai, 2);
        animal.dead = c.dead;
        animal.damage = c.damage_before;
        // With a ring field active, the expected result is no damage and a surviving shot.
        frrg_active = c.ring ? &ring : nullptr;
        fire_rail(c.player_fires ? player : ai);
        EXPECT_EQ(animal.damage, c.damage_after) << c.what;
        EXPECT_EQ(live_rails(), c.shot_deleted ? 0 : 1) << c.what;
        EXPECT_EQ(explosions, c.explosions) << c.what;
        if (c.explosions) {
            EXPECT_EQ(animal.dead, 1) << c.what;
        }
    }
    frrg_active = nullptr;
}

TEST_F(AnimalHitTest, ALaserEndsAtTheAnimalItKills)
{
    KZSHT_ship *player = ship(0, 0.0f, true);
    // Row 19 deals 20 hull damage, so a single hit passes the threshold and kills the animal.
    fit(player, 19); // a laser: hull damage 20
    kzgn_fire_ship_guns(player);
    // One movement step of all gun fire is enough for the laser to reach the animal.
    kzgn_move_gun_fire();
    EXPECT_EQ(animal.dead, 1);
    EXPECT_EQ(explosions, 1);
    int live = 0;
    for (const auto &l : lasers)
        if (l.weapon_row) {
            ++live;
            // The beam stops at the animal's near surface: 300 − 20 − origin z, which is 280 for
            // an origin at 0.
            EXPECT_NEAR(l.length, 300.0f - 20.0f - l.origin[2], 0.5f);
        }
    EXPECT_EQ(live, 1) << "a hit never deletes a laser";
}

TEST_F(AnimalHitTest, ShotsMeetTheAnimalsBeforeTheTrees)
{
    // A tree whose hit sphere (radius 18) lies inside the animal's (radius 20), both about z = 310:
    // in the frame a bolt's nose first reaches them it is within both.
    NearTree tree(292.0f);
    tree.model.radius = 30.0f;
    struct Case {
        const char *what;
        uint16_t kind, row;
        std::vector<KZGNT_rail_gun_fire> *rails;
        std::vector<KZGNT_beam_gun_fire> *plasmas;
    };
    const Case cases[] = {
        {"a rail bolt", 0, 2, &rails, nullptr},
        {"a plasma bolt", 20, 0, nullptr, &plasmas},
    };
    for (const Case &c : cases) {
        // A fresh animal each case keeps the rail bolt's damage from carrying into the plasma
        // case.
        animal = FRT_animal{};
        animal.position[2] = 310.0f;
        tree.tree.damage = 0;
        KZSHT_ship *player = ship(0, 0.0f, true);
        fit(player, c.row, c.kind);
        kzgn_fire_ship_guns(player);
        // Counts live shots in whichever pool the case uses: rails when c.rails is set, otherwise
        // plasmas.
        auto live = [&] {
            int n = 0;
            if (c.rails)
                for (const auto &r : *c.rails)
                    n += r.weapon_row ? 1 : 0;
            else
                for (const auto &p : *c.plasmas)
                    n += p.weapon_row ? 1 : 0;
            return n;
        };
        ASSERT_EQ(live(), 1) << c.what;
        for (int f = 0; f < 40 && live(); ++f)
            c.rails ? kzgn_move_rail_gun_fire() : kzgn_move_beam_gun_fire();
        EXPECT_EQ(live(), 0) << c.what;
        EXPECT_GT(animal.damage, 0u) << c.what << ": the animal takes the bolt";
        EXPECT_EQ(tree.tree.damage, 0u) << c.what << ": the bolt is gone before the trees";
    }
}

TEST_F(AnimalHitTest, ALaserThroughAnAnimalAndATreeHitsBothAndEndsAtTheTree)
{
    // The tree stands behind the animal; the beam ends at the last target tested, the tree.
    NearTree tree(600.0f); // hit sphere of 60 about z = 660
    KZSHT_ship *player = ship(0, 0.0f, true);
    fit(player, 11); // "LASER C-1": hull damage 2
    kzgn_fire_ship_guns(player);
    kzgn_move_gun_fire();
    // Row 11 deals only 2 damage, so the animal survives. The beam carries on and the tree behind
    // it also takes 2.
    EXPECT_EQ(animal.damage, 2u);
    EXPECT_EQ(tree.tree.damage, 2u);
    int live = 0;
    for (const auto &l : lasers)
        if (l.weapon_row) {
            ++live;
            // The beam ends at the tree's near surface: 660 − 60 − origin z, which is 600 for an
            // origin at 0.
            EXPECT_NEAR(l.length, 660.0f - 60.0f - l.origin[2], 0.5f);
        }
    EXPECT_EQ(live, 1);
}

TEST_F(AnimalHitTest, AMissileKillsAboveNineAndEndsItsFlight)
{
    // A full-size missile pool; only slot 0 is used.
    std::vector<KZMST_missile> missiles(KZMS_MAX_MISSILES);
    KZMST_missile &m = missiles[0];
    m.poly.in_use = 1;
    m.poly.z = 290.0f;
    m.speed = 10.0f;
    m.row = 0;
    // The test sets state 14 before each call. After a hit the state becomes KZMS_EXPLODING.
    m.state = 14;
    m.steer_words[2] = m.steer_words[3] = 5;
    // The global weapon table entry is saved and restored so other tests see it unchanged. Setting
    // its damage to 1 lets the test step the animal from 8 to 9, then from 9 to 10.
    const uint32_t saved = sdwd_missiles[0].hull_damage;
    sdwd_missiles[0].hull_damage = 1;
    animal.damage = 8;
    kzha_missile_hit_animals(&m);
    // 8 + 1 = 9, which is not above 9, so the animal lives. It still ends the missile's flight.
    EXPECT_EQ(animal.damage, 9);
    EXPECT_EQ(animal.dead, 0) << "9 is not above 9";
    EXPECT_EQ(m.state, KZMS_EXPLODING);
    // State is reset so the second call treats the missile as flying again. The second hit takes
    // the animal to 10, above 9, which kills it and creates one explosion.
    m.state = 14;
    kzha_missile_hit_animals(&m);
    sdwd_missiles[0].hull_damage = saved;
    EXPECT_EQ(animal.dead, 1);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(m.state, KZMS_EXPLODING);
    // On the kill, both steer words are cleared and the poly's effect is set to 2, while in_use
    // stays 1.
    EXPECT_EQ(m.steer_words[2], 0u);
    EXPECT_EQ(m.steer_words[3], 0u);
    EXPECT_EQ(m.poly.effect, 2u);
    EXPECT_EQ(m.poly.in_use, 1) << "it goes on the next frame";
}

} // namespace
