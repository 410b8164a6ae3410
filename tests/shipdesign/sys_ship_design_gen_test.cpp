// The generators: each family's draws, its components in order, and a seed that always gives
// the same design, which the rebuild then reproduces.
#include "ship_test_support.h"

#include <algorithm>

namespace {

class ShipGenTest : public ShipTest {
protected:
    // Generates a design of the type from the seed and counts the draws it made.
    int generate(uint32_t type, uint32_t seed)
    {
        std::memset(&sdsh_ship_temp, 0, sizeof sdsh_ship_temp);
        sdsh_ship_temp.ship_type = type;
        mt_srand(seed);
        uint32_t start = mt_rand_state;
        switch (type) {
        case 1: case 10: sdsh_create_tailed_fighter(&sdsh_ship_temp); break;
        case 14: case 15: case 16: sdsh_create_fin_wing_fighter(&sdsh_ship_temp); break;
        case 25: case 26: case 27: sdsh_create_fin_wing_freighter(&sdsh_ship_temp); break;
        default: sdsh_create_fighter(&sdsh_ship_temp); break;
        }
        uint32_t end = mt_rand_state;
        mt_rand_state = start;
        for (int n = 0; n < 100; ++n) {
            if (mt_rand_state == end)
                return n;
            mt_rand();
        }
        return -1;
    }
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
        {26, 22, 27, 3, 3},
    };
    for (const Case &c : cases) {
        bool seen[2] = {false, false};
        for (uint32_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " seed " + std::to_string(seed));
            int draws = generate(c.type, seed);
            bool lower = lower_wings();
            seen[lower] = true;
            EXPECT_EQ(draws, lower ? c.with : c.without);
            EXPECT_EQ(count_of(2), lower ? c.cowlings_with : c.cowlings_without);
            EXPECT_EQ(sdsh_ship_temp.ship_type, c.type);
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "type " << c.type;
    }
}

TEST_F(ShipGenTest, PodsStandBeforeTheirWingsAndTheLargestFighterFits)
{
    for (uint32_t seed = 1; seed < 60; ++seed) {
        generate(9, seed);
        if (!lower_wings() || sdsh_ship_temp.engines[0].kind != 1)
            continue;
        const SDSHT_ship_design &d = sdsh_ship_temp.design;
        EXPECT_EQ(d.comp_count, 62u);
        for (uint32_t i = 1; i < d.comp_count; ++i) {
            bool wing = d.comps[i].type == 10 || d.comps[i].type == 11;
            EXPECT_TRUE(!wing || d.comps[i - 1].type == 2) << "wing " << i << " without its pod";
        }
        return;
    }
    FAIL() << "no seed gave kind 1 with lower wings";
}

TEST_F(ShipGenTest, TailedFighterHangsItsPodsOnMountings)
{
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
