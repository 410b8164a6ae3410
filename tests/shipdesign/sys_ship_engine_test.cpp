// Engine clusters: the arrangement of kind 0, pods moved onto wings, and the flame reshaping.
#include "ship_test_support.h"

namespace {

using ShipEngineTest = ShipTest;

// With kind 0 the call lays out five main engines and two boosters, each followed by its flame,
// and one last component of type 2, so 5 × 2 + 2 × 2 + 1 = 15 components.
TEST_F(ShipEngineTest, KindZeroPlacesEnginesFlamesBoostersAndCowling)
{
    fixture(sdsh_ship_temp);
    SDSHT_ship_temp &t = sdsh_ship_temp;
    // Part 0 sizes the main engines and part 1 the boosters, and each flame sits one part length
    // behind: -6.55 - 2.75 = -9.3 for a main engine and -6.55 - 5.0 = -11.55 for a booster.
    t.engine_parts[0].radius = 0.5f, t.engine_parts[0].length = 2.75f;
    t.engine_parts[1].radius = 1.0f, t.engine_parts[1].length = 5.0f;
    SDSHT_engine &e = t.engines[0];
    e.kind = 0;
    e.pos[0] = e.pos[1] = 0.0f;
    e.pos[2] = -6.0f;
    sdshen_create_engine(&e, &t);
    const SDSHT_ship_design &d = t.design;
    ASSERT_EQ(e.engines, 5u);
    ASSERT_EQ(e.boosters, 2u);
    for (uint32_t i = 0; i < e.engines; ++i) {
        const SDSHT_ship_comp &engine = d.comps[e.engine_comps[i]];
        // A flame is the component stored straight after its engine, one index further on.
        const SDSHT_ship_comp &flame = d.comps[e.engine_comps[i] + 1];
        EXPECT_EQ(engine.type, 100u);
        EXPECT_FLOAT_EQ(engine.pos[2], -6.55f);
        EXPECT_EQ(flame.type, 140u);
        EXPECT_FLOAT_EQ(flame.pos[2], -9.3f);
        EXPECT_FLOAT_EQ(flame.scale, 0.5f);
    }
    const float booster_x[2] = {-2.0f, 2.0f};
    for (uint32_t i = 0; i < e.boosters; ++i) {
        const SDSHT_ship_comp &booster = d.comps[e.booster_comps[i]];
        EXPECT_EQ(booster.type, 101u);
        EXPECT_FLOAT_EQ(booster.pos[0], booster_x[i]);
        EXPECT_FLOAT_EQ(d.comps[e.booster_comps[i] + 1].pos[2], -11.55f);
    }
    EXPECT_FLOAT_EQ(e.cowl_x, 3.0f);
    EXPECT_FLOAT_EQ(e.cowl_low, 1.0f);
    EXPECT_FLOAT_EQ(e.cowl_up, 1.5f);
    EXPECT_FLOAT_EQ(e.cowling.length, 2.5f);
    // The end and middle lengths are 1.25 and 0.75 times the cowling length: 2.5 × 1.25 = 3.125
    // and 2.5 × 0.75 = 1.875.
    EXPECT_FLOAT_EQ(e.cowling.length_ends, 3.125f);
    EXPECT_FLOAT_EQ(e.cowling.length_mid, 1.875f);
    EXPECT_EQ(d.comps[d.comp_count - 1].type, 2u);
    EXPECT_EQ(d.comp_count, 15u);

    // A kind without an arrangement builds its cowling only.
    uint32_t before = d.comp_count;
    // Kind 5 is run again on the same design, so its one new component is counted on top of the 15
    // already there.
    e.kind = 5;
    sdshen_create_engine(&e, &t);
    EXPECT_EQ(d.comp_count, before + 1);
    EXPECT_EQ(e.engines, 0u);
}

// Builds a kind 50 engine at the origin and records every component's position, then mounts it on
// a type 2 wing and checks that all of them moved by the engine's new offset.
TEST_F(ShipEngineTest, WingEngineMovesEveryPartButTheMounting)
{
    fixture(sdsh_ship_temp);
    SDSHT_ship_temp &t = sdsh_ship_temp;
    SDSHT_engine &e = t.engines[1];
    e.kind = 50;
    e.pos[0] = e.pos[1] = e.pos[2] = 0.0f;
    sdshen_create_engine(&e, &t);
    std::vector<std::array<float, 3>> before;
    for (uint32_t i = 0; i < t.design.comp_count; ++i)
        before.push_back({t.design.comps[i].pos[0], t.design.comps[i].pos[1],
                          t.design.comps[i].pos[2]});

    SDT_wing_def wing{};
    sd_init_wing_def(&wing);
    wing.wing_type = 2;
    sdsh_set_wing_pos(&wing, 1.0f, 0.0f, 0.0f);
    comp->vertex_count = 0;
    // The vertex count is cleared and eight vertices are added so that index 6 exists; only vertex
    // 6, at (4, 0, 2), is moved off the origin.
    for (int i = 0; i < 8; ++i)
        add_vertex(comp.get(), 0, 0, 0);
    comp->vertices[6] = {4.0f, 0.0f, 2.0f};
    sdshen_add_wing_engine(&t, &wing, &e, comp.get());
    EXPECT_FLOAT_EQ(e.pos[0], 3.8f);
    EXPECT_FLOAT_EQ(e.pos[2], 1.4f);
    for (uint32_t i = 0; i < t.design.comp_count; ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        // The engine started at the origin, so x and z shift by exactly its new position (3.8,
        // 1.4) and y does not move.
        EXPECT_FLOAT_EQ(t.design.comps[i].pos[0], before[i][0] + 3.8f);
        EXPECT_FLOAT_EQ(t.design.comps[i].pos[1], before[i][1]);
        EXPECT_FLOAT_EQ(t.design.comps[i].pos[2], before[i][2] + 1.4f);
    }
    // The pod's cowling is twice as long and shifted back by half the large engine's length.
    EXPECT_FLOAT_EQ(e.cowling.length, 5.0f);
    EXPECT_FLOAT_EQ(before.back()[2], 2.5f);

    // An unknown wing type only logs an error, and the engine keeps the position from the first
    // mounting.
    wing.wing_type = 9;
    sdshen_add_wing_engine(&t, &wing, &e, comp.get());
    EXPECT_NE(errors().find("Unrecognised Wing Type 9"), std::string::npos);
    EXPECT_FLOAT_EQ(e.pos[0], 3.8f);
}

// Seeding with 7 makes the first reshape repeatable; the second call draws further random numbers
// and gives different vertices.
TEST_F(ShipEngineTest, FlameReshapingJittersEveryCall)
{
    uint32_t master = sd_thrust_pd_ids[0], copy = sd_thrust_pd_ids[1];
    mt_srand(7);
    sdshen_scale_thrust_poly(copy, master, 1.0f, 1.0f, 0.0f);
    std::vector<float> first = vertices_of(copy);
    ASSERT_FALSE(first.empty());
    for (size_t k = 2; k < first.size(); k += 5)
        EXPECT_LE(std::fabs(first[k]), 0.05f) << "flattened to a disc about z = 0";
    // The copy points at the master's own index list and stays out of the static vertex buffers.
    EXPECT_EQ(sp_poly_table[copy].model->indexes, sp_poly_table[master].model->indexes);
    EXPECT_EQ(sp_poly_table[copy].model->use_static_vb, 0u);
    sdshen_scale_thrust_poly(copy, master, 1.0f, 1.0f, 0.0f);
    EXPECT_NE(vertices_of(copy), first);
}

} // namespace
