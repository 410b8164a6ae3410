// The rebuild of a design from its template: repeatable without random draws, parts in their
// fixed order and places, scaled once.
#include "ship_test_support.h"

namespace {

using ShipBuildTest = ShipTest;

// Component types in stored order, for comparing whole layouts.
std::vector<uint32_t> types_of(const SDSHT_ship_design &d)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < d.comp_count; ++i)
        out.push_back(d.comps[i].type);
    return out;
}

TEST_F(ShipBuildTest, RebuildIsRepeatableAndDrawsNoNumber)
{
    fixture(sdsh_ship_temp);
    // The seed is fixed, so any draw by the rebuild would show as a change of mt_rand_state.
    mt_srand(1234);
    uint32_t state = mt_rand_state;
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    EXPECT_EQ(mt_rand_state, state);
    auto first = std::make_unique<SDSHT_ship_design>(sdsh_ship_temp.design);
    std::vector<std::vector<float>> models;
    // Meshes are kept by vertices, not by id, because a rebuild may hand out different model ids
    // while the shapes must match.
    for (uint32_t i = 0; i < first->comp_count; ++i)
        models.push_back(vertices_of(first->comps[i].model));

    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    const SDSHT_ship_design &d = sdsh_ship_temp.design;
    ASSERT_EQ(d.comp_count, first->comp_count);
    for (uint32_t i = 0; i < d.comp_count; ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        EXPECT_EQ(d.comps[i].type, first->comps[i].type);
        // The three position floats are compared bitwise, so even a rounding difference between
        // the rebuilds fails.
        EXPECT_EQ(std::memcmp(d.comps[i].pos, first->comps[i].pos, 12), 0);
        EXPECT_EQ(d.comps[i].size, first->comps[i].size);
        EXPECT_EQ(d.comps[i].max_damage, first->comps[i].max_damage);
        EXPECT_EQ(vertices_of(d.comps[i].model), models[i]);
    }
    EXPECT_EQ(std::memcmp(d.weapons, first->weapons, sizeof d.weapons), 0);
    EXPECT_EQ(d.radius, first->radius);
    EXPECT_EQ(mt_rand_state, state);
}

TEST_F(ShipBuildTest, FixturePartsComeInTheirFixedOrder)
{
    fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    const SDSHT_ship_design &d = sdsh_ship_temp.design;
    std::vector<uint32_t> expect;
    // In this list, index 17 is the type-4 hull component, and indexes 31 and 39 are the first
    // components of the two pod groups.
    for (int k = 0; k < 6; ++k)
        expect.insert(expect.end(), {100, 140});
    expect.insert(expect.end(), {101, 141, 101, 141, 2});   // kind 1 cluster
    expect.insert(expect.end(), {4, 102, 142, 102, 142, 5, 6, 8});
    expect.insert(expect.end(), {12, 12, 13, 13, 14, 14});   // front gear
    expect.insert(expect.end(), {100, 140, 100, 140, 101, 141, 2, 10}); // pod 50, wing 0
    expect.insert(expect.end(), {100, 140, 100, 140, 101, 141, 2, 10}); // pod 60, wing 1
    std::vector<uint32_t> got = types_of(d);
    // After the fixed parts, only weapon types (120 and up) may follow.
    ASSERT_GE(got.size(), expect.size());
    EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + expect.size()), expect);
    for (size_t i = expect.size(); i < got.size(); ++i)
        EXPECT_GE(got[i], 120u) << "only weapons follow the parts";

    // Scaled by 2: the hull's block keeps 20, its component stands at 40.
    EXPECT_FLOAT_EQ(d.comps[17].pos[2], 40.0f);
    // The pods were moved out onto their wings, to opposite sides.
    EXPECT_GT(d.comps[31].pos[0], 1.0f);
    EXPECT_LT(d.comps[39].pos[0], -1.0f);
    // The cockpit position keeps the template's unscaled values.
    EXPECT_FLOAT_EQ(d.cockpit[2], 20.0f + 4.0f + 8.0f);
    EXPECT_EQ(d.gear[0].present, 1u);
    // The gear state holds the upper leg length, 12.
    EXPECT_FLOAT_EQ(d.gear[0].upper_length, 12.0f);
    EXPECT_GT(sdsh_ship_temp.radius, 20.0f);
    // The design's radius is twice the template's, the same factor of 2 that places the hull
    // component at 40.
    EXPECT_FLOAT_EQ(d.radius, 2.0f * sdsh_ship_temp.radius);
    // The polygon report shown on the main window contains "No Polygons ".
    EXPECT_NE(std::string(sdsh_polygon_report).find("No Polygons "), std::string::npos);
}

TEST_F(ShipBuildTest, StackedHullsAndTypeRules)
{
    fixture(sdsh_ship_temp);
    ShipTest::cylinder(&sdsh_ship_temp.fuselage2, 10, 3.0f, 7.0f);
    sdsh_ship_temp.fuselage2.type = SDSH_ABSENT; // absent, but its length still counts
    ShipTest::cylinder(&sdsh_ship_temp.fuselage3, 11, 3.0f, 5.0f);
    sdsh_ship_temp.ship_type = 6; // a train: no retros, no heavy mounts
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    float pos[3];
    sdsh_get_cyl_pos(&sdsh_ship_temp.fuselage3, pos);
    // The third hull stacks after the main hull and the second one: 20 + 7 + 5 = 32, counting the
    // absent second hull's length.
    EXPECT_FLOAT_EQ(pos[2], 20.0f + 7.0f + 5.0f);
    // On a train no component has type 102 or a heavy cannon type from 130 to 138, and each weapon
    // kind is either none or below 20.
    for (uint32_t t : types_of(sdsh_ship_temp.design)) {
        EXPECT_NE(t, 102u);
        EXPECT_FALSE(t >= 130 && t <= 138) << "a heavy cannon on a train";
    }
    for (const SDSHT_weapon_pos &w : sdsh_ship_temp.design.weapons)
        EXPECT_TRUE(w.kind == SDSH_NONE16 || w.kind < 20);

    struct Case {
        uint32_t type;
        float x;
    } cases[] = {{28, 10.0f}, {21, 0.0f}};
    // Type 28 starts the second rotor at the span, 10, and type 21 starts it at 0.
    for (const Case &c : cases) {
        fixture(sdsh_ship_temp);
        sdsh_ship_temp.ship_type = c.type;
        for (int w : {SDSH_W_ROTOR1, SDSH_W_ROTOR2}) {
            sd_init_wing_def(&sdsh_ship_temp.wings[w]);
            sdsh_ship_temp.wings[w].wing_type = 2;
            sdsh_ship_temp.wings[w].span = 10.0f;
            sdsh_ship_temp.wings[w].chord = 4.0f;
        }
        sdsh_create_ship_from_temp(&sdsh_ship_temp);
        sdsh_get_wing_pos(&sdsh_ship_temp.wings[SDSH_W_ROTOR2], pos);
        EXPECT_FLOAT_EQ(pos[0], c.x) << "ship type " << c.type;
    }
}

TEST_F(ShipBuildTest, CanopyCutsItsOpening)
{
    fixture(sdsh_ship_temp);
    sdsh_set_canopy_defaults(&sdsh_ship_temp);
    EXPECT_FLOAT_EQ(sdsh_ship_temp.canopy.length, 4.0f);
    EXPECT_FLOAT_EQ(sdsh_ship_temp.canopy.height_length, 5.2f);
    sd_scratch_poly.vertex_count = sd_scratch_poly.face_count = 0;
    sdsh_create_canopy(&sdsh_ship_temp);
    // The canopy keeps the faces of 8 of 10 profile rows. For example, a 16-face profile gives 160
    // − 32 = 128. The alternative canopy from row 60 keeps 5 of 7.
    uint32_t faces = cylinder_row(48)->profile->face_count;
    EXPECT_EQ(sd_scratch_poly.face_count, faces * 10 - 2 * faces);

    sdsh_set_alt_canopy_defaults(&sdsh_ship_temp);
    sd_scratch_poly.vertex_count = sd_scratch_poly.face_count = 0;
    sdsh_create_alt_canopy(&sdsh_ship_temp);
    faces = cylinder_row(60)->profile->face_count;
    EXPECT_EQ(sd_scratch_poly.face_count, faces * 7 - 2 * faces);
}

TEST(ShipFiguresTest, MaximumDamageBySizeAndType)
{
    struct Case {
        uint32_t type;
        float size;
        uint32_t damage;
    } cases[] = {
        {4, 200.0f, 60000}, {8, 200.0f, 6000}, {17, 200.0f, 300000}, {4, 3.3f, 30},
        {10, 20.0f, 300},   {18, 20.0f, 600},  {26, 20.0f, 300},     {4, 0.0f, 0},
    };
    // At the same size, type 17 gets five times type 4's damage and type 8 a tenth of it. At size
    // 20, type 18 gets twice types 10 and 26. Size 0 gives 0.
    for (const Case &c : cases)
        EXPECT_EQ(sdsh_det_comp_max_damage(c.type, c.size), c.damage)
            << "type " << c.type << " size " << c.size;
}

TEST_F(ShipBuildTest, CargoCapacityIsZeroWithoutHullAndSaturatesOnAHugeOne)
{
    fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    EXPECT_GT(sdsh_ship_temp.design.cargo_capacity, 0u);
    fixture(sdsh_ship_temp);
    sdsh_ship_temp.fuselage1.type = SDSH_ABSENT;
    sdsh_ship_temp.neck.type = SDSH_ABSENT;
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    // With neither hull nor neck, nothing holds cargo and the capacity is 0.
    EXPECT_EQ(sdsh_ship_temp.design.cargo_capacity, 0u);
    // A template's hull far past any the designer makes holds the most a capacity can say.
    fixture(sdsh_ship_temp);
    cylinder(&sdsh_ship_temp.fuselage1, 10, 3.0e8f, 2.0e9f);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    // The capacity caps at 0xFFFFFFFF instead of wrapping.
    EXPECT_EQ(sdsh_ship_temp.design.cargo_capacity, 0xFFFFFFFFu);
}

} // namespace
