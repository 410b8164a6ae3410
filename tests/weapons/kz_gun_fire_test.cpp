// Gun fire on the real gun and plasma catalogues: gates, cycles and heat, the packed shot meshes,
// flight and hits through the bounding spheres, lasers and their shield share, explosions and the
// floating-origin shift of shots.
#include "../core/test_support.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "host/host.h"
#include "platform/platform.h"
#include "base/models.h"
#include "platform/platform_bitmap.h"
#include "core/core_main.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "weapons/weapons.h"
#include "near_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>



namespace {

// Marks an unused weapon field or an empty turret target.
constexpr uint16_t NONE = 65535;

// The fixture backs every ship, poly, line and shot table with its own vector and points the
// globals at them, so each test starts from empty tables.
class GunTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Fills the angle tables and seeds the generator with 1, so the random shaking of shots
        // and hits repeats on every run.
        mt_create_angle_tables();
        mt_srand(1);
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        lines.assign(RN_MAX_LINES, RNT_line{});
        sparks.assign(KZGN_MAX_GUN_FIRE, KZGNT_gun_fire{});
        rails.assign(KZGN_MAX_RAIL_FIRE, KZGNT_rail_gun_fire{});
        plasmas.assign(KZGN_MAX_BEAM_FIRE, KZGNT_beam_gun_fire{});
        lasers.assign(KZGN_MAX_LASER_FIRE, KZGNT_laser_gun_fire{});
        kz_ships = ships.data();
        rn_polys = polys.data();
        rn_lines = lines.data();
        kzgn_gun_fire = sparks.data();
        kzgn_rail_fire = rails.data();
        kzgn_beam_fire = plasmas.data();
        kzgn_laser_fire = lasers.data();
        // Marks every rail, plasma and laser record's mesh block as free before the init calls
        // build the packed meshes. Sparks have no block fields.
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
        // Resets both force-feedback started flags so a kick from one test cannot hold back the
        // next.
        kzgnrg_fx_started = kzgnbm_fx_started = 0;
    }
    void TearDown() override
    {
        // Nulls every table pointer before the base teardown, since the vectors die with the
        // fixture.
        kz_ships = nullptr;
        rn_polys = nullptr;
        rn_lines = nullptr;
        kzgn_gun_fire = nullptr;
        kzgn_rail_fire = nullptr;
        kzgn_beam_fire = nullptr;
        kzgn_laser_fire = nullptr;
        TempDirTest::TearDown();
    }

    // A ship of radius 50 at z, facing +z, with one hull component (a fuselage) of size 40 at its
    // centre and no weapons yet.
    KZSHT_ship *ship(uint32_t index, float z, bool player = false)
    {
        // The ship and its poly share one index, so a test must not use that poly slot for
        // anything else.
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
        s->shields = 0;
        s->hull = 1000;
        s->altitude = 100000.0f;
        // Range is taken from z alone. For example, z = -100000 gives 100000, which places the
        // player's ship far from the shots at the origin.
        s->range = z < 0 ? -z : z;
        s->station = -1;
        s->squadron_leader = -1;
        for (auto &a : s->attackers)
            a = {-1, 0, 0};
        for (auto &t : s->turret_targets)
            t[0] = t[1] = NONE;
        for (SDSHT_weapon_pos &w : s->design.weapons)
            w = {NONE, NONE, {0, 0, 0}, NONE, NONE};
        // Component 0 is the hull part of type 4 that the hit tests damage.
        add_comp(s, 4, {0, 0, 0}, 40.0f, 100);
        static constexpr uint32_t limits[4] = {5, 3, 12, 40};
        for (int g = 0; g < 4; ++g)
            s->sound_gates[g][1] = limits[g];
        return s;
    }
    static uint32_t add_comp(KZSHT_ship *s, uint32_t type, std::array<float, 3> pos, float size,
                             uint32_t max_damage)
    {
        // Appends at comp_count and returns the new index, which fit() stores in the weapon so the
        // gun knows its own component.
        uint32_t c = s->design.comp_count++;
        SDSHT_ship_comp &comp = s->design.comps[c];
        comp = SDSHT_ship_comp{};
        std::memcpy(comp.pos, pos.data(), sizeof comp.pos);
        comp.size = size;
        comp.type = type;
        comp.model = 100;
        comp.max_damage = max_damage;
        return c;
    }
    // A weapon of the row on slot `slot` of the given kind, with a gun component of its own.
    static void fit(KZSHT_ship *s, int slot, uint16_t kind, uint16_t row, std::array<float, 3> pos)
    {
        // Each gun gets its own component of type 120 and size 2 at the mount. The slot records
        // kind, row, position and that component's index.
        uint32_t c = add_comp(s, 120, pos, 2.0f, 100);
        s->design.weapons[slot] = {kind, row, {pos[0], pos[1], pos[2]}, 0, static_cast<uint16_t>(c)};
    }
    static int live_rails()
    {
        // A record is live only while weapon_row is non-null; deletion clears it.
        int n = 0;
        for (int i = 0; i < KZGN_MAX_RAIL_FIRE; ++i)
            n += kzgn_rail_fire[i].weapon_row ? 1 : 0;
        return n;
    }
    static int live(const std::vector<KZGNT_laser_gun_fire> &v)
    {
        int n = 0;
        for (const auto &l : v)
            n += l.weapon_row ? 1 : 0;
        return n;
    }

    std::vector<KZSHT_ship> ships;
    std::vector<RNT_poly> polys;
    std::vector<RNT_line> lines;
    std::vector<KZGNT_gun_fire> sparks;
    std::vector<KZGNT_rail_gun_fire> rails;
    std::vector<KZGNT_beam_gun_fire> plasmas;
    std::vector<KZGNT_laser_gun_fire> lasers;
};

TEST_F(GunTest, HeldTriggerFiresRailsEveryThirdCallPlasmaEveryTwelfthLasersEveryFortieth)
{
    KZSHT_ship *p = ship(0, 0.0f, true);
    fit(p, 0, 0, 2, {-5, 0, 0});
    fit(p, 1, 1, 2, {5, 0, 0});
    fit(p, 2, 2, 11, {0, 5, 0});
    fit(p, 3, 20, 0, {0, -5, 0});
    std::vector<int> rail_calls, plasma_calls, laser_calls;
    int rails_before = 0, plasma_before = 0;
    uint32_t laser_before = 0;
    // No move runs here, so shots are never deleted. Any rise in a mesh's vertex count, divided by
    // its vertices per shot, means that kind fired on this call.
    for (int call = 0; call < 90; ++call) {
        // The frame resets the player's heat, and the laser move counts the waits on.
        p->fire_counter = 0;
        p->fire_side = 1;
        kzgn_fire_ship_guns(p);
        int r = static_cast<int>(kzgn_rail_mesh->vertex_count / KZGNRG_VERTICES);
        int b = static_cast<int>(kzgn_beam_mesh->vertex_count / KZGNBM_VERTICES);
        uint32_t l = kzgn_laser_mesh->vertex_count / KZGNLS_VERTICES;
        if (r > rails_before) {
            // The two rails share one gate, so a firing call adds exactly two rail blocks.
            EXPECT_EQ(r - rails_before, 2) << "both rail guns leave together";
            rail_calls.push_back(call);
        }
        if (b > plasma_before)
            plasma_calls.push_back(call);
        if (l > laser_before)
            laser_calls.push_back(call);
        rails_before = r;
        plasma_before = b;
        laser_before = l;
        // Only the first two timers are advanced. A timer left at 1 by the call-0 shot climbs one
        // per call, passes 40 after call 39 and is zeroed, which matches the laser's next shot at
        // call 40.
        for (uint32_t *t = p->gun_timers; t < p->gun_timers + 2; ++t)
            if (*t != 0 && ++*t > 40)
                *t = 0;
    }
    // The numbers come from 90 calls: a rail shot every 3rd call gives 30, plasma at each 12th
    // gives 0 through 84, and lasers fire at 0, 40 and 80.
    EXPECT_EQ(rail_calls.size(), 30u);
    EXPECT_EQ(rail_calls[1] - rail_calls[0], 3);
    EXPECT_EQ(plasma_calls, (std::vector<int>{0, 12, 24, 36, 48, 60, 72, 84}));
    EXPECT_EQ(laser_calls, (std::vector<int>{0, 40, 80}));
}

TEST_F(GunTest, HeatLetsTheShotThatPassesFortyLeaveAndThenHoldsEveryKind)
{
    KZSHT_ship *s = ship(1, 0.0f);
    // Twenty-five rails spread along x, with the laser in slot 25 behind them, so the laser meets
    // a counter already past 40.
    for (int i = 0; i < 25; ++i)
        fit(s, i, 0, 2, {static_cast<float>(i), 0, 0});
    fit(s, 25, 2, 11, {0, 3, 0});
    kzgn_fire_ship_guns(s);
    // From 0 with side 1 each shot adds 2: the 21st takes the counter to 42 and still leaves.
    EXPECT_EQ(live_rails(), 21);
    EXPECT_EQ(s->fire_counter, 42);
    // The side flips from 1 to -1 over the volley.
    EXPECT_EQ(s->fire_side, -1);
    EXPECT_EQ(kzgn_laser_mesh->vertex_count, 0u) << "the laser after the volley is held";
    EXPECT_EQ(s->gun_timers[KZGN_GUN_RAIL_CYCLE], 1u);
    EXPECT_EQ(s->gun_timers[KZGN_GUN_LASER_WAIT], 1u) << "a wait of 0 becomes 1, fired or not";
}

TEST_F(GunTest, DeletingAShotKeepsTheBlocksPackedWhicheverOneGoes)
{
    KZSHT_ship *s = ship(1, 0.0f);
    // Shots are created directly rather than through the gate. Resetting fire_counter before each
    // one keeps heat from refusing the later ones.
    fit(s, 0, 0, 2, {0, 0, 0});
    const float dir[3] = {0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        s->fire_counter = 0;
        ASSERT_EQ(kzgnrg_create_rail_gun_fire(s, &s->design.weapons[0], &sdwd_guns[2], dir, 0, 0, 0), 0);
    }
    struct Case {
        int shot;
        const char *what;
    };
    // Three deletions, each checked for packing: record 0, then record 1, then the record that
    // owns the final block. That leaves one of the four shots.
    for (Case c : {Case{0, "first"}, Case{1, "middle"}, Case{1, "last"}}) {
        // "last" deletes record 1 once it has become the last block.
        KZGNT_rail_gun_fire *victim = &kzgn_rail_fire[c.shot];
        if (std::string(c.what) == "last")
            for (auto &r : rails)
                if (r.weapon_row && r.first_vertex == kzgn_rail_mesh->vertex_count - 8)
                    victim = &r;
        kzgnrg_delete_rail_gun_fire(victim);
        uint32_t n = kzgn_rail_mesh->vertex_count;
        EXPECT_EQ(n % 8, 0u) << c.what;
        // Every rail block holds 8 vertices and 18 indexes, so with n vertices there are n / 8
        // blocks and n / 8 * 18 indexes.
        EXPECT_EQ(kzgn_rail_mesh->index_count, n / 8 * 18) << c.what;
        std::vector<bool> seen(n / 8, false);
        for (const auto &r : rails) {
            if (!r.weapon_row)
                continue;
            ASSERT_LT(r.first_vertex, n) << c.what;
            // No two live records may claim the same block, and each block's index run must point
            // only into its own 8 vertices.
            EXPECT_FALSE(seen[r.first_vertex / 8]) << c.what;
            seen[r.first_vertex / 8] = true;
            EXPECT_EQ(r.first_index, r.first_vertex / 8 * 18) << c.what;
            for (uint32_t k = 0; k < 18; ++k) {
                uint16_t ix = kzgn_rail_mesh->indexes[r.first_index + k];
                EXPECT_GE(ix, r.first_vertex) << c.what;
                EXPECT_LT(ix, r.first_vertex + 8) << c.what;
            }
        }
    }
    EXPECT_EQ(live_rails(), 1);
}

TEST_F(GunTest, RailShotMovesShipSpeedPlusRowSpeedAndLives99Moves)
{
    // The player's ship sits at z -100000, far behind the shooter. Distance checks are measured
    // from it.
    KZSHT_ship *p = ship(0, -100000.0f, true);
    KZSHT_ship *s = ship(1, 0.0f);
    s->speed = 20.0f;
    fit(s, 0, 0, 2, {0, 0, 0});
    (void)p;
    kzgn_fire_ship_guns(s);
    ASSERT_EQ(live_rails(), 1);
    float z0 = sp_poly_def_vertices(kzgn_rail_mesh)[0].z;
    int moves = 0;
    // Counts only the moves after which the shot is still alive. Deletion comes on the 100th move,
    // so 99 moves are counted.
    while (live_rails() == 1 && moves < 200) {
        kzgn_move_rail_gun_fire();
        if (live_rails() == 1)
            ++moves;
    }
    EXPECT_EQ(moves, 99);
    // The last position before deletion: 99 moves of 34.
    (void)z0;
    // Clearing the heat and the rail cycle lets the next call fire at once.
    s->fire_counter = 0;
    s->gun_timers[KZGN_GUN_RAIL_CYCLE] = 0;
    kzgn_fire_ship_guns(s);
    float start = sp_poly_def_vertices(kzgn_rail_mesh)[0].z;
    kzgn_move_rail_gun_fire();
    // Each move adds 34: the ship's speed of 20 plus the row's 14.
    EXPECT_FLOAT_EQ(sp_poly_def_vertices(kzgn_rail_mesh)[0].z - start, 34.0f);
    // The distance matches the shot's gap to the player's ship at -100000. For example, a nose at
    // z 34 gives 100034.
    EXPECT_NEAR(kzgn_rail_fire[0].distance, 100000.0f + sp_poly_def_vertices(kzgn_rail_mesh)[0].z,
                0.1f);
}

TEST_F(GunTest, PlasmaBoltStretchesUntilAge12AndShrinksOverItsLast20Frames)
{
    ship(0, -100000.0f, true);
    KZSHT_ship *s = ship(1, 0.0f);
    fit(s, 0, 20, 0, {0, 0, 0});
    kzgn_fire_ship_guns(s);
    // One plasma shot fills a block of 24 vertices.
    ASSERT_EQ(kzgn_beam_mesh->vertex_count, 24u);
    // Bolt length is the z gap between vertex 0 and vertex 1, with the bolt flying along +z.
    auto length = [] {
        const D3DVERTEX *v = sp_poly_def_vertices(kzgn_beam_mesh);
        return v[0].z - v[1].z;
    };
    std::vector<float> lengths = {length()};
    for (int move = 1; move <= 100; ++move) {
        kzgn_move_beam_gun_fire();
        if (kzgn_beam_mesh->vertex_count == 0)
            break;
        lengths.push_back(length());
    }
    // lengths[0] is taken at firing and one entry is added per surviving move, so 100 entries mean
    // deletion on the 100th move.
    ASSERT_EQ(lengths.size(), 100u) << "99 moves, deleted on the 100th frame";
    float longest = *std::max_element(lengths.begin(), lengths.end());
    // The bolt grows up to age 11 and 12, holds its full length through mid-life (age 50), and is
    // shorter at 98 than at 79 as it shrinks at the end.
    EXPECT_FLOAT_EQ(lengths[12], longest);
    EXPECT_FLOAT_EQ(lengths[11], longest);
    EXPECT_LT(lengths[10], lengths[11]);
    EXPECT_FLOAT_EQ(lengths[50], longest);
    EXPECT_LT(lengths[98], lengths[79]);
}

TEST_F(GunTest, SpikedPlasmaShapeFillsItsShotsBlockAndMovesWholeAtAnyAge)
{
    ship(0, -100000.0f, true);
    KZSHT_ship *s = ship(1, 0.0f);
    fit(s, 0, 20, 0, {0, 0, 0});
    fit(s, 1, 20, 0, {0, 0, 0});
    kzgn_fire_ship_guns(s);
    // Two plasmas from one call pack back to back, so the second shot's vertices are 24 to 47.
    ASSERT_EQ(kzgn_beam_mesh->vertex_count, 48u) << "two shots, so the second block starts at 24";
    KZGNT_beam_gun_fire *shot = nullptr;
    for (auto &p : plasmas)
        if (p.weapon_row && p.first_vertex == 24)
            shot = &p;
    ASSERT_NE(shot, nullptr);
    const float place[3] = {10.0f, 20.0f, 500.0f};
    // Rebuilds the second shot's block at place. The checks below show it writes only vertices 24
    // to 47.
    kzgnbm_create_spiked_bolt_poly(shot, place, 0, 0, 0);
    const D3DVERTEX *v = sp_poly_def_vertices(kzgn_beam_mesh) + 24;
    const uint16_t *idx = kzgn_beam_mesh->indexes + shot->first_index;
    bool used[KZGNBM_VERTICES] = {};
    // Every index of the shot must stay inside its own block, and every vertex of the block must
    // be used by some index.
    for (uint32_t k = 0; k < KZGNBM_INDICES; ++k) {
        ASSERT_GE(idx[k], 24u);
        ASSERT_LT(idx[k], 48u) << "index " << k << " leaves the shot's own block";
        used[idx[k] - 24] = true;
    }
    EXPECT_TRUE(std::all_of(std::begin(used), std::end(used), [](bool u) { return u; }));
    const float size = shot->weapon_row->body_length;
    float tail = place[2] - v[1].z; // 2.4 x size, shaken by 0.5-1.4
    EXPECT_GE(tail, 2.4f * size * 0.5f - 1e-3f);
    EXPECT_LE(tail, 2.4f * size * 1.4f + 1e-3f);
    int distinct = 0;
    // Tips start at vertex 12 in pairs. Each pair sits at body_length from place and shares one x.
    for (uint32_t t = 12; t < KZGNBM_VERTICES; t += 2) {
        const float d[3] = {v[t].x - place[0], v[t].y - place[1], v[t].z - place[2]};
        EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), size, 1e-3f * size) << t;
        EXPECT_EQ(v[t].x, v[t + 1].x) << "both corners of a tip stand together";
        // Counts the tips that differ in x or z from the tip at 12. At least one must differ.
        distinct += (t > 12 && (v[t].x != v[12].x || v[t].z != v[12].z)) ? 1 : 0;
    }
    EXPECT_GT(distinct, 0) << "the spikes point different ways";

    shot->age = 3.0f; // a three-bolt shot this young would hold its tails back
    std::vector<D3DVERTEX> before(v, v + KZGNBM_VERTICES);
    const D3DVERTEX first_block_nose = sp_poly_def_vertices(kzgn_beam_mesh)[0];
    // Moving the shot adds its velocity to each of its 24 vertices and leaves the first shot's
    // block alone.
    kzgnbm_translate_beam_gun_fire_poly(shot);
    for (uint32_t k = 0; k < KZGNBM_VERTICES; ++k) {
        EXPECT_FLOAT_EQ(v[k].x, before[k].x + shot->velocity[0]) << k;
        EXPECT_FLOAT_EQ(v[k].y, before[k].y + shot->velocity[1]) << k;
        EXPECT_FLOAT_EQ(v[k].z, before[k].z + shot->velocity[2]) << k;
    }
    EXPECT_EQ(sp_poly_def_vertices(kzgn_beam_mesh)[0].z, first_block_nose.z) << "other blocks stay";
}

TEST_F(GunTest, RailHitDamagesTheComponentThroughFullShieldsAndFlamesSwallowShots)
{
    ship(0, -100000.0f, true);
    KZSHT_ship *shooter = ship(1, 0.0f);
    // Row 10 is a rail row.
    fit(shooter, 0, 0, 10, {0, 0, 0});
    struct Case {
        uint32_t type;
        int32_t shields;
        uint32_t damage_after;
    };
    // A hull part (type 4) behind 5000 shields takes 40 damage, while a part of type 140 takes
    // none. In both cases the shot is gone within 20 frames.
    for (Case c : {Case{4, 5000, 40}, Case{140, 0, 0}}) {
        KZSHT_ship *target = ship(2, 200.0f);
        target->design.comps[0].type = c.type;
        target->shields = c.shields;
        // ship() set range from z alone. This is the real gap from the player at -100000 to the
        // target at 200.
        target->range = 100200.0f;
        shooter->fire_counter = 0;
        shooter->gun_timers[KZGN_GUN_RAIL_CYCLE] = 0;
        kzgn_fire_ship_guns(shooter);
        // Hit detection runs before each move, for at most 20 frames or until the shot is gone.
        for (int f = 0; f < 20 && live_rails(); ++f) {
            kzgn_det_gun_fire_ship_hit();
            kzgn_move_rail_gun_fire();
        }
        EXPECT_EQ(live_rails(), 0) << c.type;
        EXPECT_EQ(target->design.comps[0].damage, c.damage_after) << c.type;
        // Shields are unchanged in both cases.
        EXPECT_EQ(target->shields, c.shields) << "rail rows take no shields";
    }
}

TEST_F(GunTest, LaserShieldShareDecidesTheHullDamage)
{
    ship(0, -100000.0f, true);
    KZSHT_ship *shooter = ship(1, 0.0f);
    fit(shooter, 0, 0, 19, {0, 0, 0}); // 200 shield, 20 hull damage
    struct Case {
        int32_t hull, shields_before;
        uint32_t damage;
    };
    // Shields left after the hit: 100 % of the hull, 26 %, 25 %, and a ship without hull.
    for (Case c : {Case{1000, 1200, 0}, Case{1000, 460, 14}, Case{1000, 450, 20}, Case{0, 0, 20}}) {
        // Deletes the previous case's laser so exactly one laser is live when the hit is measured.
        for (auto &l : lasers)
            if (l.weapon_row)
                kzgnls_delete_laser_gun_fire(&l);
        KZSHT_ship *target = ship(2, 300.0f);
        // Raising max_damage to 1000 lets the component record the whole hit.
        target->design.comps[0].max_damage = 1000;
        target->hull = c.hull;
        target->shields = c.shields_before;
        shooter->fire_counter = 0;
        shooter->gun_timers[KZGN_GUN_LASER_WAIT] = 0;
        kzgn_fire_ship_guns(shooter);
        ASSERT_EQ(live(lasers), 1);
        // A single frame carries the laser into the target at z 300.
        kzgn_move_gun_fire();
        EXPECT_EQ(target->design.comps[0].damage, c.damage) << c.shields_before;
        EXPECT_EQ(live(lasers), 1) << "a hit never deletes a laser";
    }
}

TEST_F(GunTest, ShipBehindTheMuzzleIsNeverHitAndExplodingShipsAreSkipped)
{
    ship(0, -100000.0f, true);
    KZSHT_ship *shooter = ship(1, 0.0f);
    fit(shooter, 0, 0, 19, {0, 0, 0});
    // At z -30 with radius 50, this ship reaches from -80 to +20, across the muzzle at 0, yet it
    // takes no damage.
    KZSHT_ship *behind = ship(2, -30.0f); // its hull reaches across the muzzle
    KZSHT_ship *exploding = ship(3, 500.0f);
    // Stands at 500, straight along the shot's path, yet it is still undamaged.
    exploding->mode = KZ_MODE_EXPLODING;
    kzgn_fire_ship_guns(shooter);
    kzgn_move_gun_fire();
    EXPECT_EQ(behind->design.comps[0].damage, 0u);
    EXPECT_EQ(exploding->design.comps[0].damage, 0u);
}

TEST_F(GunTest, TurretOnTheAxisOrFacingAwayNeverFires)
{
    KZSHT_ship *p = ship(0, 0.0f, true);
    ship(1, 500.0f);
    fit(p, 0, 10, 11, {0, 0, 5});   // on the axis: no side
    fit(p, 1, 11, 11, {0, -5, 0});  // below, the target is ahead
    fit(p, 2, 12, 11, {5, 0, 0});   // beside, with no turret target
    // Turrets 0 and 1 aim at ship 1, which stands straight ahead at z 500. Turret 2 has no target
    // yet.
    p->turret_targets[0][0] = p->turret_targets[1][0] = 0;
    p->turret_targets[0][1] = p->turret_targets[1][1] = 1;
    kzgn_move_ship_turrets(p);
    EXPECT_EQ(live(lasers), 0);
    // Beside the hull with the target out to that side, the turret fires.
    kz_ships[1].poly->x = 400.0f;
    p->turret_targets[2][0] = 0;
    p->turret_targets[2][1] = 1;
    kzgn_move_ship_turrets(p);
    // Only turret 2 fires, giving exactly one laser.
    EXPECT_EQ(live(lasers), 1);
}

TEST_F(GunTest, RemoteHitOnAShipWithoutComponentsDamagesNothing)
{
    KZSHT_ship *a = ship(1, 0.0f);
    fit(a, 0, 0, 2, {0, 0, 0});
    KZSHT_ship *t = ship(2, 100.0f);
    // With no components the target has nothing to lose, yet hits are still counted.
    t->design.comp_count = 0;
    int hits = 0;
    // With the seed fixed at 1, the 2000 tries give a repeatable hit count, which must land
    // between 6 and 59.
    for (int i = 0; i < 2000; ++i)
        hits += kzgn_det_remote_gun_hit(a, t, &a->design.weapons[0]) == 0 ? 1 : 0;
    EXPECT_GT(hits, 5);
    EXPECT_LT(hits, 60);
    EXPECT_EQ(t->mode, 0) << "nothing lost, nothing wrecked";
}

TEST_F(GunTest, ExplosionWithTheSparkTableFullStillMakesDebris)
{
    // Giving every spark slot a line fills the spark table, so the explosion finds no free spark.
    for (auto &s : sparks)
        s.line = &lines[0];
    kzex_debris_ids[0] = kzex_debris_ids[1] = 100;
    const float at[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    BMT_texture texture{};
    kzex_create_explosion(at, dir, 10.0f, 1.0f, &texture, 2, 0);
    int debris = 0;
    for (const auto &p : polys)
        debris += p.in_use && (p.kind & KZEX_DEBRIS_KIND) ? 1 : 0;
    // The explosion must still leave 10 to 39 debris polys.
    EXPECT_GE(debris, 10);
    EXPECT_LE(debris, 39);
    // After 149 moves every debris poly remains, with alpha 5 and render mode 10. The 150th move
    // removes all of them.
    for (int f = 0; f < 149; ++f)
        kzex_move_debris();
    for (const auto &p : polys)
        if (p.in_use && (p.kind & KZEX_DEBRIS_KIND)) {
            EXPECT_EQ(p.alpha, 5);
            EXPECT_EQ(p.render_mode, 10);
        }
    kzex_move_debris();
    for (const auto &p : polys)
        EXPECT_FALSE(p.in_use && (p.kind & KZEX_DEBRIS_KIND));
}

TEST_F(GunTest, SparksLiveFiftyFrames)
{
    const float at[3] = {0, 0, 0}, still[3] = {0, 0, 0};
    ASSERT_EQ(kzex_create_spark(at, still), 0);
    // A spark survives 49 moves. The 50th move frees its slot and its line.
    for (int f = 0; f < 49; ++f)
        kzgn_move_sparks();
    EXPECT_NE(sparks[0].line, nullptr);
    kzgn_move_sparks();
    EXPECT_EQ(sparks[0].line, nullptr);
    EXPECT_EQ(lines[0].in_use, 0);
}

TEST_F(GunTest, FloatingOriginMovesShotsAndLeavesABeamModelToThePolygonShifter)
{
    ship(0, 0.0f, true);
    KZSHT_ship *s = ship(1, 0.0f);
    fit(s, 0, 0, 2, {0, 0, 0});
    // Kind 1 on row 11 is fitted here, and the laser mesh is read below. Kinds 0 and 20 give the
    // rail and the plasma.
    fit(s, 1, 1, 11, {0, 0, 0});
    fit(s, 2, 20, 0, {0, 0, 0});
    kzgn_fire_ship_guns(s);
    // Uses a local beam table with one beam whose model is rn_polys[10]. The table is nulled
    // before the vector goes out of scope.
    std::vector<KZBMT_beam> beams(KZBM_MAX_BEAMS);
    kzbm_beams = beams.data();
    beams[0].in_use = 1;
    beams[0].poly = &rn_polys[10];
    rn_polys[10].in_use = 1;
    float rail = sp_poly_def_vertices(kzgn_rail_mesh)[0].x;
    float plasma = sp_poly_def_vertices(kzgn_beam_mesh)[0].x;
    float laser = sp_poly_def_vertices(kzgn_laser_mesh)[0].x;
    float origin[3] = {}, offset[3] = {};
    const float d[3] = {1000.0f, 0.0f, 0.0f};
    // Shifts the world by 1000 in x. Each shot mesh moves by that amount.
    nv_reposition_objects(origin, offset, d);
    EXPECT_FLOAT_EQ(sp_poly_def_vertices(kzgn_rail_mesh)[0].x, rail + 1000.0f);
    EXPECT_FLOAT_EQ(sp_poly_def_vertices(kzgn_beam_mesh)[0].x, plasma + 1000.0f);
    EXPECT_FLOAT_EQ(sp_poly_def_vertices(kzgn_laser_mesh)[0].x, laser + 1000.0f);
    // rn_polys[10] is moved only by the poly shift. Being moved again through the beam table would
    // give 2000.
    EXPECT_FLOAT_EQ(rn_polys[10].x, 1000.0f) << "moved once";
    kzbm_beams = nullptr;
}

/* ---- force feedback, against the null host's recording joystick ---- */

uint32_t fake_ticks = 0;
uint32_t fake_clock()
{
    // Gives the input code a clock that only the test moves. SetUp fixes it at 1000.
    return fake_ticks;
}

class GunKickTest : public GunTest {
protected:
    void SetUp() override
    {
        // The order matters: reset the null host, fix the clock, load settings and effects, add a
        // force stick, pick control method 2, create the device layer, enumerate, and open
        // joystick 0.
        GunTest::SetUp();
        ut_start_logs();
        host_null_input_reset();
        host_set_tick_source(fake_clock);
        fake_ticks = 1000;
        di_dev = {};
        in_load_input_settings();
        ff_init_effects();
        ix_reset_second_counts();
        game_seconds = 0;
        host_null_add_joystick("Force Stick", 1);
        in_input_settings.control_method = 2;
        ASSERT_EQ(hdi_create(), HDI_OK);
        di_dev.object = 1;
        di_enum_dev();
        ASSERT_EQ(di_init_joystick(0), 0);
        // Gun effects are switched on only after the joystick is open.
        in_input_settings.gun_fire_fx = 1;
    }
    void TearDown() override
    {
        di_release_devices();
        host_set_tick_source(nullptr);
        GunTest::TearDown();
    }
    static int kicks_playing()
    {
        int n = 0;
        // Counts the playing effects of type 0, the kind the gun kick creates.
        for (const IXT_input_fx &fx : ix_input_fx)
            n += fx.type == 0 && fx.playing ? 1 : 0;
        return n;
    }
    static std::vector<int32_t> force_magnitudes()
    {
        std::vector<int32_t> out;
        // Collects, in call order, the magnitude of every parameter update the joystick recorded.
        for (int i = 0; i < host_null_record_count(); ++i)
            if (host_null_record(i)->call == HNC_SET_PARAMETERS)
                out.push_back(host_null_record(i)->constant.magnitude);
        return out;
    }
};

TEST_F(GunKickTest, AVolleyKicksOnceAndATurretShotNever)
{
    KZSHT_ship *p = ship(0, 0.0f, true);
    fit(p, 0, 0, 2, {-5, 0, 0});
    fit(p, 1, 1, 2, {5, 0, 0});
    fit(p, 2, 2, 2, {0, 5, 0});
    // Three rails leave in one call but start only one kick.
    kzgn_fire_ship_guns(p);
    EXPECT_EQ(live_rails(), 3);
    EXPECT_EQ(kicks_playing(), 1);

    // Clears the started flag and stops every effect, so any later kick could only come from the
    // turret.
    kzgnrg_fx_started = 0;
    ix_stop_all_input_fx();
    KZSHT_ship *q = ship(0, 0.0f, true);
    // The target moves out to x 400, on the side of the turret at x +5.
    ship(1, 500.0f)->poly->x = 400.0f;
    fit(q, 0, 10, 2, {5, 0, 0});
    q->turret_targets[0][0] = 0;
    q->turret_targets[0][1] = 1;
    kzgn_move_ship_turrets(q);
    // The first volley was never moved, so its 3 rails remain and the turret's shot makes 4.
    EXPECT_EQ(live_rails(), 4) << "the turret fired";
    EXPECT_EQ(kicks_playing(), 0);
}

TEST_F(GunKickTest, HitPushOnThePlayerWeakensWithHeavierHits)
{
    KZSHT_ship *p = ship(0, 0.0f, true);
    const float hit[3] = {10.0f, 0.0f, 0.0f};
    // The hit of 7 records 1000 and the hit of 20 records 500. The hit on ship 1 records nothing,
    // since only the player's ship is pushed.
    kzgn_create_hit_ifx(p, 7.0f, hit);
    kzgn_create_hit_ifx(p, 20.0f, hit);
    kzgn_create_hit_ifx(ship(1, 100.0f), 7.0f, hit); // another ship: no push
    EXPECT_EQ(force_magnitudes(), (std::vector<int32_t>{1000, 500}));
}

TEST_F(GunTest, ThePlayersShotsAndLasersDamageANearbyTreeAndBurnItAt100)
{
    KZSHT_ship *player = ship(0, 0.0f, true);
    KZSHT_ship *other = ship(1, 0.0f);
    fit(other, 0, 0, 10, {0, 0, 0});
    NearTree t(150.0f); // 20 moves of 14 reach past it
    auto clear_rails = [&] {
        for (auto &r : rails)
            if (r.weapon_row)
                kzgnrg_delete_rail_gun_fire(&r);
    };
    // Shoots one rail bolt as `owner` and moves it 20 frames; returns the row's hull damage.
    auto shoot = [&](KZSHT_ship *owner) {
        clear_rails();
        other->fire_counter = 0;
        other->gun_timers[KZGN_GUN_RAIL_CYCLE] = 0;
        kzgn_fire_ship_guns(other);
        uint32_t hull = 0;
        for (auto &r : rails)
            if (r.weapon_row) {
                // Each bolt is handed to owner after firing, so one shooter can stand in for the
                // player or for another ship.
                r.owner = owner;
                hull = r.weapon_row->hull_damage;
            }
        for (int f = 0; f < 20 && live_rails(); ++f)
            kzgn_move_rail_gun_fire();
        return hull;
    };
    // A bolt owned by another ship leaves the tree at 0 damage and is still flying after 20
    // frames.
    shoot(other);
    EXPECT_EQ(t.tree.damage, 0u) << "another ship's shot passes";
    EXPECT_EQ(live_rails(), 1);
    const uint32_t hull = shoot(player);
    ASSERT_GT(hull, 0u);
    ASSERT_LT(hull, 100u);
    // The player's bolt adds the row's hull damage to the tree and is deleted on the hit.
    EXPECT_EQ(t.tree.damage, hull);
    EXPECT_EQ(live_rails(), 0) << "the hit deletes the shot";
    EXPECT_EQ(t.tree.destroyed, 0u);
    // Leaves the tree one hit short of 100, so the next bolt burns it and counts one blast.
    t.tree.damage = static_cast<uint16_t>(100 - hull);
    shoot(player);
    EXPECT_EQ(t.tree.destroyed, 1u);
    EXPECT_EQ(NearTree::blasts, 1);
    // A burnt tree is no longer a target, so this bolt keeps flying and the blast count stays at
    // 1.
    shoot(player);
    EXPECT_EQ(live_rails(), 1) << "a burnt tree is no target";
    EXPECT_EQ(NearTree::blasts, 1);
    clear_rails();

    // A laser of the player's: every frame it meets the tree it adds its hull damage.
    t.tree = FRT_tree{};
    t.tree.position[2] = 300.0f;
    t.tree.up[2] = 1.0f;
    for (uint32_t &lod : t.tree.lods)
        lod = 100;
    fit(other, 1, 0, 19, {0, 0, 0}); // 20 hull damage
    // Emptying slot 0 means only the row-19 laser in slot 1 fires.
    other->design.weapons[0].weapon = NONE;
    other->fire_counter = 0;
    other->gun_timers[KZGN_GUN_LASER_WAIT] = 0;
    kzgn_fire_ship_guns(other);
    ASSERT_EQ(live(lasers), 1);
    for (auto &l : lasers)
        if (l.weapon_row)
            l.owner = player;
    // The first frame adds 20. From 80, the second frame reaches 100, burns the tree and makes
    // blast 2.
    kzgn_move_laser_gun_fire();
    EXPECT_EQ(t.tree.damage, 20u);
    t.tree.damage = 80;
    kzgn_move_laser_gun_fire();
    EXPECT_EQ(t.tree.destroyed, 1u);
    EXPECT_EQ(NearTree::blasts, 2);
    for (auto &l : lasers)
        if (l.weapon_row) {
            // The beam is cut where it meets the tree's sphere, about 300 from the muzzle.
            EXPECT_NEAR(l.length, 300.0f, 1.0f) << "the beam ends at the tree's sphere";
        }
}

} // namespace
