// The generators: each family's draws, its components in order, and a seed that always gives
// the same design, which the rebuild then reproduces.
#include "ship_test_support.h"

#include <algorithm>

namespace {

// Runs one generator directly, not through sdsh_create_ship, so tests can count how many random
// numbers each family draws and inspect the template it leaves.
class ShipGenTest : public ShipTest {
protected:
    // Generates a design of the type from the seed and counts the draws it made.
    int generate(uint32_t type, uint32_t seed)
    {
        // Zeroing the template first keeps the draws and the result from depending on whatever an
        // earlier test left in it.
        std::memset(&sdsh_ship_temp, 0, sizeof sdsh_ship_temp);
        sdsh_ship_temp.ship_type = type;
        mt_srand(seed);
        uint32_t start = mt_rand_state;
        // Each family is picked by type. Any type not listed, including 0, 8, 9 and 50, falls to
        // the plain fighter.
        switch (type) {
        case 1: case 10: sdsh_create_tailed_fighter(&sdsh_ship_temp); break;
        case 14: case 15: case 16: sdsh_create_fin_wing_fighter(&sdsh_ship_temp); break;
        case 25: case 26: case 27: sdsh_create_fin_wing_freighter(&sdsh_ship_temp); break;
        case 2: sdsh_create_freighter(&sdsh_ship_temp); break;
        case 6: sdsh_create_train(&sdsh_ship_temp); break;
        case 7: sdsh_create_triple_hull_freighter(&sdsh_ship_temp); break;
        case 3: case 11: case 12: sdsh_create_atmos_freighter(&sdsh_ship_temp); break;
        case 5: case 13: sdsh_create_tailed_atmos_freighter(&sdsh_ship_temp); break;
        case 17: case 18: case 19: case 20: sdsh_create_rotor_fighter(&sdsh_ship_temp); break;
        case 32: case 33: case 34: case 35: sdsh_create_rotor_freighter(&sdsh_ship_temp); break;
        case 21: case 22: case 23: case 24: sdsh_create_flap_wing_fighter(&sdsh_ship_temp); break;
        case 36: case 37: case 38: case 39: sdsh_create_flap_wing_freighter(&sdsh_ship_temp); break;
        case 28: case 29: sdsh_create_joint_flap_fighter(&sdsh_ship_temp); break;
        case 40: case 41: sdsh_create_joint_flap_freighter(&sdsh_ship_temp); break;
        case 43: case 44: sdsh_create_rotor_battleship(&sdsh_ship_temp); break;
        case 30: case 31: sdsh_create_triple_hull_rotor_freighter(&sdsh_ship_temp); break;
        case 4: sdsh_create_battleship(&sdsh_ship_temp); break;
        case 42: sdsh_create_winged_battleship(&sdsh_ship_temp); break;
        default: sdsh_create_fighter(&sdsh_ship_temp); break;
        }
        // The draw count is found by replaying: restore the starting state and call mt_rand until
        // the state equals the generator's final one. For example, a plain fighter without lower
        // wings reaches it after 14 calls. The result -1 means the state was not reached within
        // 100 calls.
        uint32_t end = mt_rand_state;
        mt_rand_state = start;
        for (int n = 0; n < 100; ++n) {
            if (mt_rand_state == end)
                return n;
            mt_rand();
        }
        return -1;
    }
    // Whether the generator's lower-wing draw chose to add lower wings.
    bool lower_wings() const { return sdsh_ship_temp.wings[SDSH_W_LOWER].wing_type != SDSH_ABSENT; }
    int count_of(uint32_t type) const
    {
        int n = 0;
        for (uint32_t i = 0; i < sdsh_ship_temp.design.comp_count; ++i)
            n += sdsh_ship_temp.design.comps[i].type == type;
        return n;
    }
};

TEST_F(ShipGenTest, EachFamilyMakesItsListedDraws)
{
    struct Case {
        uint32_t type;
        int without, with;   // draws without and with lower wings
        int cowlings_without, cowlings_with; // the main cluster's or pods' and the wing pods'
    } cases[] = {
        {0, 14, 19, 1, 1},   {8, 15, 20, 3, 3},   {9, 15, 21, 3, 5},  {50, 14, 19, 1, 1},
        {1, 15, 20, 2, 2},   {10, 16, 21, 4, 4},  {14, 21, 26, 1, 1}, {16, 23, 28, 5, 5},
        {26, 22, 27, 3, 3},  {3, 14, 19, 1, 1},   {11, 15, 20, 3, 3}, {12, 15, 21, 3, 5},
        {5, 15, 20, 2, 2},   {13, 16, 21, 4, 4},  {4, 17, 22, 3, 3},
    };
    // Each type must show both outcomes of the lower-wing draw within seeds 1 to 39. Lower wings
    // cost 5 more draws, or 6 for types 9 and 12, which also raise the type 2 count from 3 to 5.
    for (const Case &c : cases) {
        bool seen[2] = {false, false};
        // The seed loop stops as soon as both outcomes have been seen.
        for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " seed " + std::to_string(seed));
            int draws = generate(c.type, seed);
            bool lower = lower_wings();
            seen[lower] = true;
            EXPECT_EQ(draws, lower ? c.with : c.without);
            EXPECT_EQ(count_of(2), lower ? c.cowlings_with : c.cowlings_without);
            // Generators keep the type they were given, including 50, which only the default
            // fighter handles.
            EXPECT_EQ(sdsh_ship_temp.ship_type, c.type);
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "type " << c.type;
    }
}

TEST_F(ShipGenTest, FreightersAndTheTrainMakeTheirDrawsAndParts)
{
    struct Case {
        uint32_t type;
        int draws;
        uint32_t first_fuselage_type;
    } cases[] = {{2, 6, 15}, {7, 9, 11}, {6, 5, 30}};
    for (const Case &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // Seed 11 gives 6, 9 and 5 draws for types 2, 7 and 6, and each starts its first hull with
        // its own cylinder type.
        EXPECT_EQ(generate(c.type, 11), c.draws);
        const SDSHT_ship_temp &t = sdsh_ship_temp;
        EXPECT_EQ(t.fuselage1.type, c.first_fuselage_type);
        // Types 12 and 15 are leg components. None of these hulls gets any, nor an upper wing.
        EXPECT_EQ(count_of(12) + count_of(15), 0) << "no legs";
        EXPECT_EQ(t.wings[SDSH_W_UPPER].wing_type, SDSH_ABSENT);
    }
    // Seed 5: the freighter's two retros mirror each other in x about the hull's mid_x, and their
    // z follows the hull's length and start.
    generate(2, 5);
    const SDSHT_ship_temp &t = sdsh_ship_temp;
    EXPECT_FLOAT_EQ(t.retros[0].pos[0], t.fuselage1.mid_x - 4.0f);
    EXPECT_FLOAT_EQ(t.retros[1].pos[0], 4.0f - t.fuselage1.mid_x);
    EXPECT_FLOAT_EQ(t.retros[0].pos[2],
                    t.fuselage1.length - 6.0f - std::fabs(t.fuselage1.start_z) + 7.0f);
    EXPECT_EQ(count_of(9), 1);

    // The triple hull's engines sit at fixed places, three type-4 components are made, the second
    // hull repeats the first's length, and the third has equal start and end x.
    generate(7, 5);
    EXPECT_FLOAT_EQ(t.engines[1].pos[0], 40.0f);
    EXPECT_FLOAT_EQ(t.engines[0].pos[2], -8.5f);
    EXPECT_FLOAT_EQ(t.engines[0].mounting.length, 32.5f);
    EXPECT_EQ(count_of(4), 3);
    EXPECT_EQ(t.fuselage2.length, t.fuselage1.length);
    EXPECT_EQ(t.fuselage3.start_x, t.fuselage3.end_x);

    // The train keeps only two components, draws no thrust id and fits no weapon kind. Its
    // cockpit's lower mid height is 3 × 1.3.
    generate(6, 5);
    ASSERT_EQ(t.design.comp_count, 2u);
    EXPECT_EQ(t.design.comps[0].type, 4u);
    EXPECT_EQ(t.design.comps[1].type, 6u);
    EXPECT_FLOAT_EQ(t.cockpit.mid_y_low, 3.0f * 1.3f);
    EXPECT_EQ(t.thrust_ids[0], SDSH_ABSENT);
    for (const SDSHT_weapon_pos &w : t.design.weapons)
        EXPECT_EQ(w.kind, SDSH_NONE16);
}

TEST_F(ShipGenTest, RotorAndFlappingBladesShareOneShapeAndCarryTheirPods)
{
    struct Case {
        uint32_t type;
        int draws;
        uint32_t second;
        int top_wings;
    } cases[] = {{17, 11, 21, 0}, {20, 16, 22, 2}, {33, 16, 21, 2}, {34, 11, 22, 0},
                 {23, 11, 24, 0}, {39, 16, 24, 2}, {29, 16, 25, 2}, {40, 11, 26, 0},
                 {43, 11, 21, 0}, {31, 11, 22, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(generate(c.type, 9), c.draws);
        const SDSHT_ship_temp &t = sdsh_ship_temp;
        // The three other rotor wings copy ROTOR1's type and span, and ROTOR2 + 1 is the mirrored
        // one.
        for (int w : {SDSH_W_ROTOR1 + 1, SDSH_W_ROTOR2 + 0, SDSH_W_ROTOR2 + 1}) {
            EXPECT_EQ(t.wings[w].wing_type, t.wings[SDSH_W_ROTOR1].wing_type);
            EXPECT_EQ(t.wings[w].span, t.wings[SDSH_W_ROTOR1].span);
        }
        EXPECT_EQ(t.wings[SDSH_W_ROTOR2 + 1].mirror, 1u);
        float root[3];
        sdsh_get_wing_pos(&t.wings[SDSH_W_ROTOR2], root);
        // Jointed types 29 and 40 start the second rotor at the first's span, and the others start
        // it at x 0. ShipBuildTest checks the same rule on types 28 and 21.
        bool jointed = c.type == 29 || c.type == 40;
        EXPECT_EQ(root[0], jointed ? t.wings[SDSH_W_ROTOR1].span : 0.0f);
        // A c.second of 22 or less marks a rotor family, with two type-20 components plus two of
        // c.second. Higher values are flapping blades, four in all across types 23 to 26.
        bool rotor = c.second <= 22;
        if (rotor) {
            EXPECT_EQ(count_of(20), 2);
            EXPECT_EQ(count_of(c.second), 2);
        } else {
            EXPECT_EQ(count_of(23) + count_of(24) + count_of(25) + count_of(26), 4);
            EXPECT_GE(count_of(c.second), 1);
        }
        EXPECT_EQ(count_of(10), c.top_wings);
        bool triple = c.type == 43 || c.type == 31;
        // Triple hulls 43 and 31 have three type-4 components, any other type from 30 up has two,
        // and those below 30 have one. For example, 33 → 2 and 29 → 1.
        EXPECT_EQ(count_of(4), triple ? 3 : c.type >= 32 ? 2 : c.type >= 30 ? 2 : 1);
        EXPECT_EQ(count_of(12) == 0, triple) << "legs on every hull but the triple one";
        const SDSHT_ship_design &d = t.design;
        // Every blade component, of type 20 to 26, must directly follow a type 2 pod component.
        for (uint32_t i = 1; i < d.comp_count; ++i) {
            bool blade = d.comps[i].type >= 20 && d.comps[i].type <= 26;
            EXPECT_TRUE(!blade || d.comps[i - 1].type == 2) << "blade " << i << " without pod";
        }
    }
}

TEST_F(ShipGenTest, BattleshipsCarryTheirSectionsAndWingPods)
{
    int draws = generate(4, 21);
    // Lower wings add 5 draws here too: 17 without them and 22 with them.
    EXPECT_EQ(draws, lower_wings() ? 22 : 17);
    const SDSHT_ship_temp &t = sdsh_ship_temp;
    EXPECT_EQ(count_of(3), 2) << "one mounting per side pod";
    EXPECT_EQ(count_of(4), 4);
    EXPECT_EQ(count_of(9), 1);
    EXPECT_EQ(t.neck.type, SDSH_ABSENT);
    // With no neck, the cockpit's z stays 0.
    EXPECT_EQ(t.design.cockpit[2], 0.0f);

    // The winged battleship draws 11 times, has no side mounting (type 3), gets two each of
    // components 10 and 11, and copies the upper wing's type to an unmirrored lower wing.
    EXPECT_EQ(generate(42, 21), 11);
    EXPECT_EQ(count_of(3), 0);
    EXPECT_EQ(count_of(10), 2);
    EXPECT_EQ(count_of(11), 2);
    EXPECT_EQ(t.wings[SDSH_W_LOWER].wing_type, t.wings[SDSH_W_UPPER].wing_type);
    EXPECT_EQ(t.wings[SDSH_W_LOWER].mirror, 0u);
}

TEST_F(ShipGenTest, EveryTypeIsCreatedScaledAndRebuilt)
{
    for (uint32_t type = 0; type <= 45; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        // Goes through sdsh_create_ship, which picks the generator from sdsh_ship_type_choice, for
        // each type from 0 to 45. The seed type + 1 makes each run repeatable.
        sdsh_ship_type_choice = type;
        mt_srand(type + 1);
        sdsh_create_ship();
        const SDSHT_ship_design &d = sdsh_ship_temp.design;
        EXPECT_EQ(sdsh_ship_temp.ship_type, type);
        EXPECT_GE(d.comp_count, type == 6 ? 2u : 20u);
        EXPECT_LE(d.comp_count, 72u) << "before weapons";
        EXPECT_GT(d.radius, 0.0f);
        // Each component needs positive maximum damage. Types 140 and above may have 0, which
        // adding 1 lets pass.
        for (uint32_t i = 0; i < d.comp_count; ++i)
            EXPECT_GT(d.comps[i].max_damage + (d.comps[i].type >= 140 ? 1u : 0u), 0u)
                << "component " << i << " type " << d.comps[i].type;
        // The rebuild must draw no random numbers and still give at least the same component
        // count.
        uint32_t state = mt_rand_state;
        sdsh_create_ship_from_temp(&sdsh_ship_temp);
        EXPECT_EQ(mt_rand_state, state);
        EXPECT_GE(sdsh_ship_temp.design.comp_count, type == 6 ? 2u : 20u);
    }
    // No error may be logged across all 46 creations and rebuilds.
    EXPECT_EQ(error_entries(), 0);
}

TEST_F(ShipGenTest, PodsStandBeforeTheirWingsAndTheLargestFighterFits)
{
    // Searches for type 9 with lower wings and engine kind 1, which must come to exactly 62
    // components. The search returns on the first such seed, and fails if none of seeds 1 to 59
    // gives one.
    for (uint32_t seed = 1; seed < 60; ++seed) {
        generate(9, seed);
        if (!lower_wings() || sdsh_ship_temp.engines[0].kind != 1)
            continue;
        const SDSHT_ship_design &d = sdsh_ship_temp.design;
        EXPECT_EQ(d.comp_count, 62u);
        for (uint32_t i = 1; i < d.comp_count; ++i) {
            // Each wing component, of type 10 or 11, must directly follow the type 2 pod it stands
            // on.
            bool wing = d.comps[i].type == 10 || d.comps[i].type == 11;
            EXPECT_TRUE(!wing || d.comps[i - 1].type == 2) << "wing " << i << " without its pod";
        }
        return;
    }
    FAIL() << "no seed gave kind 1 with lower wings";
}

TEST_F(ShipGenTest, TailedFighterHangsItsPodsOnMountings)
{
    // Seed 3: the engine pods hang 4 to either side on mountings 2.5 long, shifted 4 in x, with
    // one type-3 component each.
    generate(1, 3);
    const SDSHT_ship_temp &t = sdsh_ship_temp;
    EXPECT_FLOAT_EQ(t.engines[0].pos[0], -4.0f);
    EXPECT_FLOAT_EQ(t.engines[1].pos[0], 4.0f);
    EXPECT_FLOAT_EQ(t.engines[1].pos[2], -14.5f);
    EXPECT_FLOAT_EQ(t.engines[0].mounting.length, 2.5f);
    EXPECT_FLOAT_EQ(t.engines[0].mounting.shift_x, 4.0f);
    EXPECT_EQ(count_of(3), 2);
    float up[3], lo[3];
    sdsh_get_cyl_pos(&t.upper_tail, up);
    sdsh_get_cyl_pos(&t.lower_tail, lo);
    // The upper tail lies on the side the flip selects. The lower tail's y is twice the upper's,
    // and bend_x_reversed is the opposite of tail_flip.
    float sign = t.tail_flip ? -1.0f : 1.0f;
    EXPECT_GT(sign * up[1], 0.0f);
    EXPECT_FLOAT_EQ(lo[1], 2.0f * up[1]);
    EXPECT_EQ(t.upper_tail.bend_x_reversed, t.tail_flip ? 0u : 1u);
}

TEST_F(ShipGenTest, SeedGivesTheSameDesignAndTheRebuildTheSameParts)
{
    for (uint32_t type : {0u, 10u, 16u, 27u}) {
        SCOPED_TRACE("type " + std::to_string(type));
        // Model ids differ from build to build: every other byte must match.
        auto image = [](std::vector<uint8_t> &out) {
            SDSHT_ship_temp &t = sdsh_ship_temp;
            // The image is written from a heap copy, so the live template keeps its model ids for
            // the rebuild below.
            auto copy = std::make_unique<SDSHT_ship_temp>(t);
            for (SDSHT_ship_comp &c : copy->design.comps)
                c.model = SDSH_NO_MODEL;
            for (SDSHT_engine_part &p : copy->engine_parts)
                p.model = SDSH_NO_MODEL;
            for (SDSHT_retro_engine &r : copy->retros)
                r.model = SDSH_NO_MODEL;
            sdsh_write_ship_temp(copy.get(), out.data());
        };
        generate(type, 77);
        std::vector<uint8_t> first(SDSH_TEMP_BYTES), second(SDSH_TEMP_BYTES);
        image(first);
        std::vector<uint32_t> types;
        for (uint32_t i = 0; i < sdsh_ship_temp.design.comp_count; ++i)
            types.push_back(sdsh_ship_temp.design.comps[i].type);
        generate(type, 77);
        image(second);
        EXPECT_TRUE(first == second);

        // Weapon types 120 to 139 are dropped from the rebuilt list, and both lists are sorted
        // before comparing, so only the set of parts must match.
        sdsh_create_ship_from_temp(&sdsh_ship_temp);
        std::vector<uint32_t> rebuilt;
        for (uint32_t i = 0; i < sdsh_ship_temp.design.comp_count; ++i)
            if (sdsh_ship_temp.design.comps[i].type < 120 ||
                sdsh_ship_temp.design.comps[i].type >= 140)
                rebuilt.push_back(sdsh_ship_temp.design.comps[i].type);
        // The same parts; the tailed fighter's rebuild puts the neck before the tails.
        std::sort(rebuilt.begin(), rebuilt.end());
        std::sort(types.begin(), types.end());
        EXPECT_EQ(rebuilt, types);
    }
}

} // namespace
