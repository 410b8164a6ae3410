// Missiles on the real catalogue: launch codes and magazines, arming, hits, burn-out, the
// splitting warheads, the counter-launch and the check of a loaded table.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "weapons/weapons.h"
#include "near_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The largest uint16_t value; it fills the attacker-free turret targets and weapon positions of a
// fresh ship so none of them reads as set.
constexpr uint16_t NONE = 65535;
// All bits set; marks a magazine row with nothing in it, a magazine with no mount, and a missile
// with no target model in the table check.
constexpr uint32_t EMPTY = 0xFFFFFFFFu;

// Points each global record table of the engine at a vector this fixture owns, so every test
// starts from zeroed records and nulls the globals again on teardown so no pointer outlives its
// vector.
class MissileTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mt_create_angle_tables();
        // A fixed seed makes every random draw of the missile code the same on each run, so counts
        // of moves and children can be exact.
        mt_srand(1);
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        lines.assign(RN_MAX_LINES, RNT_line{});
        sparks.assign(KZGN_MAX_GUN_FIRE, KZGNT_gun_fire{});
        missiles.assign(KZMS_MAX_MISSILES, KZMST_missile{});
        kz_ships = ships.data();
        rn_polys = polys.data();
        rn_lines = lines.data();
        kzgn_gun_fire = sparks.data();
        kzms_missiles = missiles.data();
        co_init();
    }
    void TearDown() override
    {
        kz_ships = nullptr;
        rn_polys = nullptr;
        rn_lines = nullptr;
        kzgn_gun_fire = nullptr;
        kzms_missiles = nullptr;
        TempDirTest::TearDown();
    }

    // A ship of the given radius at z, facing +z, with one fuselage of 0.8 x the radius.
    KZSHT_ship *ship(uint32_t index, float z, float radius = 50.0f)
    {
        // Ship i always takes rn_polys[i] as its poly, so a ship's index and its poly's index
        // agree.
        KZSHT_ship *s = &kz_ships[index];
        *s = KZSHT_ship{};
        s->poly = &rn_polys[index];
        rn_init_poly(s->poly);
        s->poly->z = z;
        s->own_index = index;
        // Ship 0 alone gets player 1 and purpose 0; every other index gets player 0 and purpose 2,
        // which the launch test treats as an AI ship.
        s->player = index == 0 ? 1 : 0;
        s->purpose = index == 0 ? 0 : 2;
        s->radius = radius;
        s->hull = 1000;
        s->altitude = 100000.0f;
        s->station = s->port = -1;
        s->squadron_leader = -1;
        // Attackers, turret targets and weapon positions are set to their empty markers by hand,
        // because value-initialised zeros would name real slot 0.
        for (auto &a : s->attackers)
            a = {-1, 0, 0};
        for (auto &t : s->turret_targets)
            t[0] = t[1] = NONE;
        for (SDSHT_weapon_pos &w : s->design.weapons)
            w = {NONE, NONE, {0, 0, 0}, NONE, NONE};
        // Post-increment puts this component in the slot before the count; on a fresh ship that is
        // comps[0], the one the hit tests read damage from.
        SDSHT_ship_comp &c = s->design.comps[s->design.comp_count++];
        c = SDSHT_ship_comp{};
        // With the default radius 50 the fuselage size is 40.
        c.size = radius * 0.8f;
        c.type = 4;
        c.model = 100;
        c.max_damage = 100000;
        return s;
    }
    // Magazine m of the ship holding the rows, first row first.
    static void load(KZSHT_ship *s, uint32_t m, std::vector<uint32_t> rows)
    {
        // Rows fill from slot 0, and the slots past the list are EMPTY; for {5, 8, 11} loaded is 3
        // and slots 3 to 9 hold EMPTY.
        KZSHT_magazine &g = s->magazines[m];
        g.capacity = 10;
        g.loaded = static_cast<uint32_t>(rows.size());
        g.mount = EMPTY;
        for (uint32_t k = 0; k < 10; ++k)
            g.rows[k] = k < rows.size() ? rows[k] : EMPTY;
        // The count only grows: loading magazine 2 after 0 gives 3, and reloading magazine 1
        // afterwards keeps 3.
        if (s->magazine_count <= m)
            s->magazine_count = m + 1;
    }
    // One frame of the missile pass: every record in use, in table order.
    static void frame()
    {
        // Scans the whole table in index order and moves every record whose poly is in use.
        for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
            if (kzms_missiles[i].poly.in_use)
                kzms_determine_move_missile(&kzms_missiles[i]);
    }
    static int in_flight()
    {
        int n = 0;
        for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
            n += kzms_missiles[i].poly.in_use ? 1 : 0;
        return n;
    }
    // Rows come out in record order, so tests comparing against a fixed vector depend on which
    // records the launches and splits took.
    static std::vector<uint32_t> rows_in_flight()
    {
        std::vector<uint32_t> rows;
        for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
            if (kzms_missiles[i].poly.in_use)
                rows.push_back(kzms_missiles[i].row);
        return rows;
    }
    // A gun-fire record counts as live while its line pointer is set; the tests use this count to
    // see whether an explosion has made sparks.
    static int live_sparks()
    {
        int n = 0;
        for (int i = 0; i < KZGN_MAX_GUN_FIRE; ++i)
            n += kzgn_gun_fire[i].line ? 1 : 0;
        return n;
    }

    // Sized once in SetUp and never resized afterwards, since a reallocation would leave the
    // global pointers dangling.
    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<RNT_line> lines;
    std::vector<KZGNT_gun_fire> sparks;
    std::vector<KZMST_missile> missiles;
};

TEST_F(MissileTest, LaunchCodesComeInOrderAndTheMagazineShiftsDown)
{
    KZSHT_ship *s = ship(1, 0.0f);
    s->speed = 3.0f;
    load(s, 0, {5, 8, 11});
    load(s, 1, {});
    load(s, 2, {25, 5}); // a row outside the catalogue counts as nothing loaded
    const std::vector<KZMST_missile> before = missiles;
    const KZSHT_ship copy = *s;
    // Magazine 5 and magazine 3 both lie past magazine_count of 3 and give 13; magazine 1 is empty
    // and magazine 2 starts with a row outside the catalogue, and both give 14.
    EXPECT_EQ(kzms_launch_missile(1, 5), 13u) << "magazine 5 of three";
    EXPECT_EQ(kzms_launch_missile(1, 3), 13u);
    EXPECT_EQ(kzms_launch_missile(1, 1), 14u);
    EXPECT_EQ(kzms_launch_missile(1, 2), 14u);
    // Comparing the whole record table and all magazines byte for byte shows that none of the four
    // refusals took a record or shifted a row.
    EXPECT_EQ(std::memcmp(before.data(), missiles.data(), sizeof(KZMST_missile) * before.size()), 0)
        << "a refused launch changes no record";
    EXPECT_EQ(std::memcmp(&copy.magazines, &s->magazines, sizeof copy.magazines), 0);

    // The first success returns 0 and takes record 0, the first free one.
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    const KZMST_missile &m = kzms_missiles[0];
    EXPECT_TRUE(m.poly.in_use);
    EXPECT_EQ(m.row, 5u);
    EXPECT_EQ(m.owner, 1u);
    EXPECT_EQ(m.state, KZMS_FLYING);
    // The launch speed is the catalogue speed of row 5 plus the ship's own speed of 3.
    EXPECT_FLOAT_EQ(m.speed, sdwd_missiles[5].speed + 3.0f);
    EXPECT_EQ(m.target_kind, KZMS_TARGET_NONE) << "an AI ship without a target";
    EXPECT_EQ(m.target_index, -1);
    EXPECT_EQ(m.vapour[0], -1);
    // Launching takes row 0 and shifts the rest down: {5, 8, 11} becomes {8, 11, EMPTY} with
    // loaded 2.
    EXPECT_EQ(s->magazines[0].loaded, 2u);
    EXPECT_EQ(s->magazines[0].rows[0], 8u);
    EXPECT_EQ(s->magazines[0].rows[1], 11u);
    EXPECT_EQ(s->magazines[0].rows[2], EMPTY);

    // With every record in flight: 12, but only after the magazine checks.
    for (auto &r : missiles)
        r.poly.in_use = 1;
    // With every record in use, the empty magazine still gives 14 and magazine 0 gives 12, so the
    // magazine checks come before the search for a free record, and loaded stays 2.
    EXPECT_EQ(kzms_launch_missile(1, 1), 14u);
    EXPECT_EQ(kzms_launch_missile(1, 0), 12u);
    EXPECT_EQ(s->magazines[0].loaded, 2u);
}

TEST_F(MissileTest, AnAIShipAimsAtItsTargetExceptWithAClusterMissile)
{
    KZSHT_ship *s = ship(1, 0.0f);
    KZSHT_ship *t = ship(7, 5000.0f);
    s->target_ship = t;
    load(s, 0, {5, 2});
    // Row 5 takes the ship target, and kzms_target_poly resolves index 7 to that ship's poly.
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    EXPECT_EQ(kzms_missiles[0].target_kind, KZMS_TARGET_SHIP);
    EXPECT_EQ(kzms_missiles[0].target_index, 7);
    EXPECT_EQ(kzms_target_poly(&kzms_missiles[0]), t->poly);
    // Magazine {5, 2} shifted after the first launch, so this second launch takes row 2.
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    EXPECT_EQ(kzms_missiles[1].row, 2u);
    EXPECT_EQ(kzms_missiles[1].target_kind, KZMS_TARGET_NONE) << "MAELSTROM flies without one";
    EXPECT_EQ(kzms_target_poly(&kzms_missiles[1]), nullptr);
}

TEST_F(MissileTest, AMissileIsArmedAtItsSeventhMove)
{
    // Through a small ship in its first six moves: nothing.
    KZSHT_ship *s = ship(1, 0.0f);
    // A radius 20 ship only 30 ahead lies in the path during the first six moves; after ten frames
    // it still has no damage and the missile still flies.
    ship(2, 30.0f, 20.0f);
    load(s, 0, {5, 5});
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    for (int f = 0; f < 10; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_FLYING);
    EXPECT_EQ(kz_ships[2].design.comps[0].damage, 0u);
    // A ship reached at the seventh move is hit.
    kzms_missiles[0].poly.in_use = 0;
    ship(2, 100.0f);
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    for (int f = 0; f < 6; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_FLYING);
    frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_EXPLODING);
    EXPECT_EQ(kzms_missiles[0].poly.effect, 2u);
    EXPECT_GT(kz_ships[2].design.comps[0].damage, 0u);
}

TEST_F(MissileTest, OneMissileHitsTwoShipsAndExplodesOnceOnTheNextFrame)
{
    KZSHT_ship *s = ship(1, 0.0f);
    KZSHT_ship *a = ship(2, 100.0f);
    KZSHT_ship *b = ship(3, 100.0f);
    // Ships 5 either side of the path, both in reach on the seventh move.
    a->poly->x = -5.0f;
    b->poly->x = 5.0f;
    a->shields = b->shields = 80000;
    load(s, 0, {3}); // SUNBURST: 50000 off the shields
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    for (int f = 0; f < 7; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_EXPLODING);
    // Each shield loses the full 50000: 80000 less 50000 leaves 30000, so both ships take the hit
    // from the one missile.
    EXPECT_EQ(a->shields, 30000);
    EXPECT_EQ(b->shields, 30000);
    // On the hit frame the record turns to exploding with steer word 2 cleared and no sparks yet;
    // the sparks only appear on the next frame, when the record is freed.
    EXPECT_EQ(kzms_missiles[0].steer_words[2], 0u);
    EXPECT_EQ(live_sparks(), 0);
    frame();
    EXPECT_EQ(in_flight(), 0);
    int sparks_after = live_sparks();
    EXPECT_GT(sparks_after, 0) << "one explosion";
    frame();
    EXPECT_EQ(live_sparks(), sparks_after) << "and no second one";
}

TEST_F(MissileTest, BurnOutComesAfterLifePlusOneMoves)
{
    KZSHT_ship *s = ship(1, 0.0f);
    load(s, 0, {5});
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    // After life frames the missile still flies; frame life + 1 burns it out with effect 150 and
    // age life + 1, and the following frame frees it.
    const uint32_t life = sdwd_missiles[5].life;
    for (uint32_t f = 0; f < life; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_FLYING);
    frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_EXPLODING);
    EXPECT_EQ(kzms_missiles[0].poly.effect, 150u);
    EXPECT_FLOAT_EQ(kzms_missiles[0].age, static_cast<float>(life + 1));
    frame();
    EXPECT_EQ(in_flight(), 0);
}

TEST_F(MissileTest, AFurySplitsIntoWrathAndTempestWhichSplitAgain)
{
    KZSHT_ship *s = ship(1, 0.0f);
    load(s, 0, {19});
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    for (int f = 0; f < 30; ++f)
        frame();
    EXPECT_EQ(rows_in_flight(), (std::vector<uint32_t>{19}));
    // The split replaces row 19 with three children in record order, rows 13, 7 and 13.
    frame(); // the 31st move
    EXPECT_EQ(rows_in_flight(), (std::vector<uint32_t>{13, 7, 13})) << "WRATH, TEMPEST, WRATH";
    float age = 0.0f;
    for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use) {
            const KZMST_missile &c = kzms_missiles[i];
            // Each child flies at twice its own row's catalogue speed, not at its parent's speed.
            EXPECT_FLOAT_EQ(c.speed, 2.0f * sdwd_missiles[c.row].speed);
            EXPECT_EQ(c.poly.colour, 0xFFFF00u) << "yellow under a mixed parent";
            EXPECT_EQ(c.owner, 1u);
            // The last child's age is used as every child's age; running frames from it up to 30
            // leaves each child one move before its own split.
            age = c.age;
        }
    // Each child splits at its own 31st move.
    for (int f = static_cast<int>(age); f < 30; ++f)
        frame();
    EXPECT_EQ(in_flight(), 3);
    frame();
    std::vector<uint32_t> rows = rows_in_flight();
    // Each WRATH splits into four row 4 children and the TEMPEST into six row 0 children: 4 + 4 +
    // 6 = 14.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 4u), 8) << "two WRATHs of four BRIMSTONEs";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 0u), 6) << "a TEMPEST of six bomblets";
    EXPECT_EQ(rows.size(), 14u);
}

TEST_F(MissileTest, ClusterBombletsHuntOnlyEnemyMissilesThatCanBeHit)
{
    KZSHT_ship *s = ship(1, 0.0f);
    ship(2, 900000.0f);
    s->target_ship = &kz_ships[2];
    load(s, 0, {2}); // MAELSTROM
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    EXPECT_EQ(kzms_missiles[0].target_kind, KZMS_TARGET_NONE);
    // Far away: a sub-munition, a cluster missile, one of the same owner, and the prey.
    struct Other {
        int record;
        uint32_t owner, row;
    };
    // Record 10 is a row 0 sub-munition, record 11 a row 7 cluster missile, record 12 has the
    // launcher's own owner, and only record 20, another owner with row 5, should become the prey.
    for (const Other &o : {Other{10, 2, 0}, Other{11, 2, 7}, Other{12, 1, 5}, Other{20, 2, 5}}) {
        KZMST_missile &m = kzms_missiles[o.record];
        rn_init_poly(&m.poly);
        m.poly.z = 500000.0f;
        m.owner = o.owner;
        m.row = o.row;
        m.state = KZMS_FLYING;
    }
    // Only record 0 is moved, not the whole table, so the four planted records stay where they
    // were put.
    for (int f = 0; f < 31; ++f)
        kzms_determine_move_missile(&kzms_missiles[0]);
    int children = 0;
    for (int i = 0; i < KZMS_MAX_MISSILES; ++i) {
        const KZMST_missile &c = kzms_missiles[i];
        // Record 10 already holds row 0 and is skipped, so only the split's children are counted.
        if (!c.poly.in_use || c.row != 0 || i == 10)
            continue;
        ++children;
        EXPECT_EQ(c.target_kind, KZMS_TARGET_MISSILE) << i;
        EXPECT_EQ(c.target_index, 20) << i;
        EXPECT_EQ(kzms_target_poly(&c), &kzms_missiles[20].poly);
        EXPECT_EQ(c.poly.colour, 0xFF8000u);
    }
    EXPECT_EQ(children, 4);
    EXPECT_FALSE(kzms_missiles[0].poly.in_use) << "the parent goes at the split";
}

TEST_F(MissileTest, AnAttackedShipCounterLaunchesAtMostOncePer200Updates)
{
    KZSHT_ship *s = ship(1, 0.0f);
    KZSHT_ship *t = ship(2, 900000.0f);
    s->target_ship = t;
    load(s, 0, {5});
    // Magazine 0 of the target holds row 5 and magazine 1 three cluster missiles; the
    // counter-launch takes row 2, so it came from magazine 1.
    load(t, 0, {5});
    load(t, 1, {2, 2, 2});
    // Any count of 200 or more allows a counter-launch; 250 is above that.
    t->update_count = 250;
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    KZMST_missile *m = &kzms_missiles[0];
    // The first six moves come before arming, so nothing attacks the target yet.
    for (int f = 0; f < 6; ++f)
        kzms_determine_move_missile(m);
    EXPECT_EQ(in_flight(), 1) << "not armed yet";
    kzms_determine_move_missile(m);
    EXPECT_EQ(in_flight(), 2);
    EXPECT_EQ(kzms_missiles[1].owner, 2u);
    EXPECT_EQ(kzms_missiles[1].row, 2u);
    // The counter-launch resets the count to 0 and takes one row from magazine 1, three down to
    // two.
    EXPECT_EQ(t->update_count, 0u);
    EXPECT_EQ(t->magazines[1].loaded, 2u);
    // Counts of 50 and 199 both stay below 200, so neither starts a launch.
    for (uint32_t count : {50u, 199u}) {
        t->update_count = count;
        kzms_determine_move_missile(m);
        EXPECT_EQ(in_flight(), 2) << count;
    }
    t->update_count = 200;
    kzms_determine_move_missile(m);
    EXPECT_EQ(in_flight(), 3);
    // Without a cluster missile last the count still restarts, and nothing leaves.
    load(t, 1, {5});
    t->update_count = 300;
    kzms_determine_move_missile(m);
    EXPECT_EQ(in_flight(), 3);
    EXPECT_EQ(t->update_count, 0u);
}

TEST_F(MissileTest, ALoadedTableKeepsOnlyMissilesThatFitTheTables)
{
    ship(1, 0.0f);
    ship(2, 100.0f);
    struct Case {
        uint32_t row, owner;
        uint8_t kind;
        int32_t index;
        uint32_t model;
        bool kept;
    };
    // Ten cases, six marked kept; the missile target 3 names the record the fourth case fills,
    // while 40 names a record left unused.
    const Case cases[] = {
        {5, 1, KZMS_TARGET_SHIP, 2, 2, true},
        {13, 1, KZMS_TARGET_MISSILE, 3, 3, true},
        {5, 1, KZMS_TARGET_NONE, -1, EMPTY, true},
        {5, 1, 2, 4, 7, true},  // a planet: only its placed model
        {20, 1, KZMS_TARGET_NONE, -1, EMPTY, false},
        {5, 3, KZMS_TARGET_NONE, -1, EMPTY, false}, // the owner's record is free
        {5, 600, KZMS_TARGET_NONE, -1, EMPTY, false},
        {5, 1, KZMS_TARGET_SHIP, 500, EMPTY, false},
        {5, 1, KZMS_TARGET_MISSILE, 40, EMPTY, false},
        {5, 1, 2, 4, 900000, false},
    };
    int i = 0;
    for (const Case &c : cases) {
        KZMST_missile &m = kzms_missiles[i++];
        rn_init_poly(&m.poly);
        m.row = c.row;
        m.owner = c.owner;
        m.target_kind = c.kind;
        m.target_index = c.index;
        m.target_model = c.model;
        m.state = KZMS_FLYING;
    }
    // The expected return, 6, equals the number of cases marked kept.
    EXPECT_EQ(kzms_check_loaded_missiles(), 6u);
    i = 0;
    for (const Case &c : cases)
        EXPECT_EQ(kzms_missiles[i++].poly.in_use != 0, c.kept) << i - 1;
    for (int f = 0; f < 40; ++f)
        frame(); // the survivors fly without reading outside a table
}

TEST_F(MissileTest, AMissileInTheWindowOfATreeDamagesAndBurnsItAndABurntTreeIsPassed)
{
    ship(1, 0.0f);
    // A tree standing at z 400 on the launcher's line of flight; the constructor swaps in its own
    // globals and the destructor restores them when the test ends.
    NearTree t(400.0f);
    load(&kz_ships[1], 0, {5, 5}); // HARPOON: 1200 hull damage
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    // Frames run until the missile explodes, with 100 as a cap so a miss cannot loop forever.
    for (int f = 0; f < 100 && kzms_missiles[0].state != KZMS_EXPLODING; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_EXPLODING);
    EXPECT_EQ(kzms_missiles[0].poly.effect, 2u);
    EXPECT_EQ(kzms_missiles[0].steer_words[2], 0u);
    // The tree takes the full 1200, is marked destroyed, and the hook set by NearTree counts
    // exactly one blast.
    EXPECT_EQ(t.tree.damage, 1200u);
    EXPECT_EQ(t.tree.destroyed, 1u);
    EXPECT_EQ(NearTree::blasts, 1);
    frame();
    ASSERT_EQ(in_flight(), 0);
    // The first record was freed by the frame above, so the second launch again returns 0 and
    // takes record 0.
    ASSERT_EQ(kzms_launch_missile(1, 0), 0u);
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_EQ(kzms_missiles[0].state, KZMS_FLYING) << "through the burnt tree";
    EXPECT_EQ(t.tree.damage, 1200u);
}

} // namespace
