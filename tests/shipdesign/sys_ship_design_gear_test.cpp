// Landing gear: the new build's measures, the rebuild's foot shapes and the state record.
#include "ship_test_support.h"

namespace {

using ShipGearTest = ShipTest;

TEST_F(ShipGearTest, NewGearTakesItsMeasuresFromTheHull)
{
    struct Case {
        bool lower_tail;
        uint8_t flip;
        float scale;
    } cases[] = {{false, 0, 1.0f}, {true, 0, 1.2f}, {true, 1, 1.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE("lower tail " + std::to_string(c.lower_tail) + " flip " +
                     std::to_string(c.flip));
        fixture(sdsh_ship_temp);
        SDSHT_ship_temp &t = sdsh_ship_temp;
        // With comp_count cleared, the six gear components are the only ones, so their types can
        // be compared as a whole list.
        t.design.comp_count = 0;
        cylinder(&t.fuselage1, 10, 2.0f, 10.0f);
        if (!c.lower_tail)
            t.lower_tail.type = SDSH_ABSENT;
        t.tail_flip = c.flip;
        // Builds one pair of legs. t.gear[0] is measured from the hull, and t.gear[1] mirrors its
        // foot in x.
        sdsh_create_undercarriage(&t, &t.design.gear[0], 0, 0.0f, &t.gear[0], &t.gear[1]);
        const SDSHT_gear &g = t.gear[0];
        EXPECT_FLOAT_EQ(g.upper.mid_x, 0.4f);
        EXPECT_FLOAT_EQ(g.upper.mid_y_up, 0.5f);
        EXPECT_FLOAT_EQ(g.lower.mid_x, 0.3f);
        EXPECT_FLOAT_EQ(g.lower.mid_y_up, 0.375f);
        EXPECT_FLOAT_EQ(g.upper.length, 4.0f * c.scale);
        EXPECT_FLOAT_EQ(g.lower.length, 5.0f * c.scale);
        EXPECT_FLOAT_EQ(g.foot.length, 1.5f * c.scale);
        EXPECT_FLOAT_EQ(g.foot.width, 1.05f);
        EXPECT_FLOAT_EQ(g.foot.height, 0.3f);
        EXPECT_FLOAT_EQ(g.foot.size, 1.25f * c.scale);
        EXPECT_FLOAT_EQ(t.gear[1].foot.pos[0], -g.foot.pos[0]);
        std::vector<uint32_t> types;
        for (uint32_t i = 0; i < t.design.comp_count; ++i)
            types.push_back(t.design.comps[i].type);
        // Each part comes as a pair, one per leg, before the next part.
        EXPECT_EQ(types, (std::vector<uint32_t>{12, 12, 13, 13, 14, 14}));
        // The new state starts fully retracted (extension 0), sets full extension to 600, and
        // copies the lower leg length from the measured gear.
        const SDSHT_gear_state &s = t.design.gear[0];
        EXPECT_EQ(s.present, 1u);
        EXPECT_EQ(s.upper_rest, 50u);
        EXPECT_EQ(s.lower_rest, 1900u);
        EXPECT_EQ(s.extension, 0u);
        EXPECT_EQ(s.full_extension, 600u);
        EXPECT_FLOAT_EQ(s.lower_length, g.lower.length);
    }
}

TEST_F(ShipGearTest, RebuildTakesTheStoredFootOfEachLeg)
{
    fixture(sdsh_ship_temp);
    SDSHT_ship_temp &t = sdsh_ship_temp;
    t.design.comp_count = 0;
    // gear[2] copies the front leg and differs only in its foot, which has type 1 and length 3, so
    // any change in the built components comes from the stored foot.
    t.gear[2] = t.gear[0];
    t.gear[2].foot.type = 1;
    t.gear[2].foot.length = 3.0f;
    const float p[3] = {1.0f, 2.0f, 3.0f};
    sdsh_create_undercarriage_from_temp(&t, &t.design.gear[1], 3, p, &t.gear[2], &t.gear[3]);
    const SDSHT_ship_design &d = t.design;
    ASSERT_EQ(d.comp_count, 6u);
    // Foot type 1 gives component type 17 in place of the new build's 14. The mirrored foot takes
    // x = -1 from the position p, whose x is 1.
    EXPECT_EQ(d.comps[4].type, 17u);
    EXPECT_FLOAT_EQ(d.comps[5].pos[0], -1.0f);
    // The stored foot, scaled to its own size; feet get no spheres, only the first leg of a pair.
    float lo = 0, hi = 0;
    SPT_d3d_poly_def *m = sp_poly_table[d.comps[4].model].model;
    ASSERT_NE(m, nullptr);
    const D3DVERTEX *v = sp_poly_def_vertices(m);
    for (uint32_t k = 0; k < m->vertex_count; ++k) {
        lo = std::min(lo, v[k].z);
        hi = std::max(hi, v[k].z);
    }
    EXPECT_NEAR(hi - lo, 6.0f, 1e-4f) << "the mesh runs from -1 to 1, scaled by 3";
    EXPECT_EQ(sp_poly_table[d.comps[4].model].model->sphere_count, 0u);
    EXPECT_GT(sp_poly_table[d.comps[0].model].model->sphere_count, 0u);
    EXPECT_EQ(sp_poly_table[d.comps[1].model].model->sphere_count, 0u);
}

} // namespace
