// Animals on the null display: the detail table, posing by family, damaged designs drawn unposed,
// and the angles every part is drawn with.
#include "draw_recorder.h"
#include "render_test_support.h"

#include "life/life.h"

namespace {

class AnimalTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        animal = std::make_unique<SDANT_design>();
    }
    void TearDown() override
    {
        host_gfx_draw_observer = nullptr;
        RenderTest::TearDown();
    }
    // A part of the kind at the design position, its family record given by index.
    SDT_design_comp &add(uint32_t kind, uint32_t record = 0, float x = 0, float y = 0, float z = 0)
    {
        SDT_design_comp &p = animal->parts[animal->part_count++];
        p = SDT_design_comp{};
        p.piece_id = kind;
        p.part_record = record;
        p.poly_def_id = sphere_id;
        p.position[0] = x;
        p.position[1] = y;
        p.position[2] = z;
        return p;
    }
    void pose_all()
    {
        for (uint32_t i = 0; i < animal->part_count; ++i) {
            SDT_design_comp &p = animal->parts[i];
            for (int k = 0; k < 3; ++k) {
                p.world[k] = p.position[k];
                p.angles[k] = 0;
            }
            rnan_pose_animal(animal.get(), i);
        }
    }
    std::unique_ptr<SDANT_design> animal;
    const float origin[3] = {0, 0, 0};
};

TEST_F(AnimalTest, DetailTableDropsLegEndsTailTipsJawAndAntennaeAtCoarserLevels)
{
    struct Case {
        uint32_t kind, detail;
    };
    const Case cases[] = {{4, 3},  {12, 3}, {13, 3}, {14, 2}, {15, 1}, {24, 3}, {25, 1},
                          {30, 1}, {31, 3}, {33, 3}, {34, 1}, {35, 1}, {50, 3}, {51, 1},
                          {52, 3}, {62, 3}, {69, 3}, {70, 1}, {79, 1}, {80, 3}, {95, 3},
                          {96, 3}, {123456, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(rnan_detail(c.kind), c.detail) << c.kind;

    // Parts of unknown families are drawn unposed, so any kind can stand in for a count.
    const uint32_t kinds[] = {4, 13, 14, 15, 25, 30, 34, 35, 51, 70, 79, 90};
    for (uint32_t k : kinds)
        add(k);
    const size_t drawn[] = {12, 12, 4, 3, 0};
    for (uint32_t lod = 0; lod < 5; ++lod) {
        d3d_set_render_state(20, 6);
        start_recording();
        rnan_render_animal(animal.get(), origin, lod, 0, 0, 0);
        EXPECT_EQ(recorded_draws().size(), drawn[lod]) << "lod " << lod;
        EXPECT_EQ(state(20), 1u) << "the states are set at every level";
        EXPECT_FLOAT_EQ(d3d_material.specular.r, 0.2f);
    }
}

TEST_F(AnimalTest, FamiliesPoseTheirSegmentsDownTheirJoints)
{
    // Body at the origin, unturned; all joints 0, so every step is straight down -z.
    add(SDAN_KIND_BODY);
    SDANT_limb &leg = animal->limb_pairs[0].limbs[1];
    leg = SDANT_limb{};
    leg.in_use = 1;
    leg.attach[0] = 3;
    leg.length[0] = 1;
    leg.length[1] = 2;
    leg.length[2] = 3;
    SDANT_tail &tail = animal->tail;
    tail.in_use = 1;
    tail.attach[1] = 5;
    for (int i = 0; i < 9; ++i)
        tail.length[i] = static_cast<float>(i + 1);
    SDANT_head &head = animal->head;
    head.in_use = 1;
    head.attach[2] = 10;
    for (int i = 0; i < 8; ++i)
        head.neck_length[i] = 1.0f;
    head.skull_length = 8.0f;
    SDANT_wing &wing = animal->wing_pairs[1].wings[0];
    wing.in_use = 1;
    wing.position[0] = -4;
    wing.length[0] = 2;
    wing.length[1] = 5;
    SDANT_antenna &antenna = animal->antennae.antennae[1];
    antenna.in_use = 1;
    antenna.skull_slot = 8;
    for (int i = 0; i < 9; ++i)
        antenna.length[i] = 0.5f;

    struct Case {
        uint32_t kind, record;
        float want[3];
    };
    const Case cases[] = {
        {12, 1, {3, 0, 0}},     {15, 1, {3, 0, -6}},         // a leg's segments
        {20, 0, {0, 5, 0}},     {23, 0, {0, 5, -6}},         // the tail, each below the last
        {29, 0, {0, 5, -1}},    {33, 0, {0, 5, -1}},         // fan pieces one step from the root
        {43, 0, {0, 0, 7}},     {50, 0, {0, 0, 4}},          // neck segments, then the skull
        {52, 0, {0, 0, -4}},                                 // a mandible a head length further
        {62, 2, {-4, 0, -7}},                                // a wing of the back pair
        {70, 1, {0, 0, 0}},     {73, 1, {0, 0, -1.5f}},      // antennae from the skull (slot 8)
    };
    for (const Case &c : cases)
        add(c.kind, c.record);
    pose_all();
    const SDT_design_comp &skull = animal->parts[8];
    ASSERT_EQ(skull.piece_id, 50u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const SDT_design_comp &p = animal->parts[i + 1];
        float want_z = c.want[2];
        if (c.kind >= 70)
            want_z += skull.world[2] - 0.5f * head.skull_length;
        SCOPED_TRACE(c.kind);
        EXPECT_NEAR(p.world[0], c.want[0], 1e-4f);
        EXPECT_NEAR(p.world[1], c.want[1], 1e-4f);
        EXPECT_NEAR(p.world[2], want_z, 1e-4f);
    }
}

TEST_F(AnimalTest, PartsTurnWithTheirParentsAndTheirOwnJoints)
{
    SDT_design_comp &body = add(SDAN_KIND_BODY);
    (void)body;
    animal->body.angles[1] = 900;
    SDANT_limb &leg = animal->limb_pairs[2].limbs[0];
    leg.in_use = 1;
    leg.attach[2] = 10;
    leg.length[0] = 4;
    leg.angles[0][0] = 900;
    leg.angles[1][1] = 450;
    SDANT_head &head = animal->head;
    head.in_use = 1;
    head.skull_length = 6;
    head.angles[8][0] = 300; // the skull's own joint
    SDANT_antenna &antenna = animal->antennae.antennae[0];
    antenna.in_use = 1;
    antenna.skull_slot = 3;
    antenna.angles[0][1] = 200;
    add(13, 4);
    add(40);
    add(50);
    add(70, 0);
    pose_all();

    // The leg: its attachment turned by the body's angles, then one step along joint 0.
    MTT_vector v = {0, 0, 10};
    mt_rotate_vector(&v, 0, 900, 0);
    MTT_vector step = {0, 0, -4};
    mt_rotate_vector(&step, 900, 0, 0);
    const SDT_design_comp &segment = animal->parts[1];
    EXPECT_NEAR(segment.world[0], v.x + step.x, 1e-4f);
    EXPECT_NEAR(segment.world[1], v.y + step.y, 1e-4f);
    EXPECT_NEAR(segment.world[2], v.z + step.z, 1e-4f);
    EXPECT_EQ(segment.angles[1], 450u);

    // The antenna on a turned skull: its offset turned by the skull and its angles combined.
    const SDT_design_comp &skull = animal->parts[3];
    EXPECT_EQ(skull.angles[0], 300u);
    MTT_vector a = {0, 0, -3};
    mt_rotate_vector(&a, 300, 0, 0);
    const SDT_design_comp &antenna_part = animal->parts[4];
    EXPECT_NEAR(antenna_part.world[1], skull.world[1] + a.y, 1e-4f);
    EXPECT_NEAR(antenna_part.world[2], skull.world[2] + a.z, 1e-4f);
    uint32_t ax = 300, ay = 0, az = 0;
    mt_add_rotation(0, 200, 0, &ax, &ay, &az);
    EXPECT_EQ(antenna_part.angles[0], ax);
    EXPECT_EQ(antenna_part.angles[1], ay);
    EXPECT_EQ(antenna_part.angles[2], az);
}

TEST_F(AnimalTest, DrawnPartsCarryTheAnimalsAnglesAndTheirOwnTurnedFurther)
{
    add(SDAN_KIND_BODY, 0, 0, 0, 5);
    animal->body.angles[0] = 300;
    add(90, 0, 0, 0, 7); // no family: unposed, angles 0
    const float at[3] = {100, 0, 0};
    start_recording();
    rnan_render_animal(animal.get(), at, 0, 0, 900, 0);
    const auto &d = recorded_draws();
    ASSERT_EQ(d.size(), 2u);
    uint32_t ax = 0, ay = 900, az = 0;
    mt_add_rotation(300, 0, 0, &ax, &ay, &az);
    MTT_vector v = {0, 0, 5};
    mt_rotate_vector(&v, 0, 900, 0);
    D3DMATRIX turned, plain;
    d3d_make_world_matrix(v.x + 100, v.y, v.z, 1.0f, ax, ay, az, &turned);
    v = {0, 0, 7};
    mt_rotate_vector(&v, 0, 900, 0);
    d3d_make_world_matrix(v.x + 100, v.y, v.z, 1.0f, 0, 900, 0, &plain);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(d[0].matrix[i], (&turned._11)[i], 1e-3f) << i;
        EXPECT_NEAR(d[1].matrix[i], (&plain._11)[i], 1e-3f) << i;
    }
    EXPECT_EQ(d[0].src, 2u);
    EXPECT_EQ(d[0].dest, 4u);
    EXPECT_EQ(d[0].blend, 0u);
    EXPECT_EQ(state(20), 1u);
}

TEST_F(AnimalTest, PartsNamingAMissingParentOrRecordAreDrawnUnposed)
{
    animal->limb_pairs[0].limbs[0].in_use = 1;
    animal->limb_pairs[0].limbs[0].length[0] = 4;
    animal->limb_pairs[0].limbs[0].attach[0] = 1;
    struct Case {
        uint32_t kind, record, parent;
        bool in_use;
    };
    const Case cases[] = {
        {13, 0, 99, true},  // parent past the parts
        {13, 0, UINT32_MAX, true},
        {13, 6, 0, true},   // no limb record 6
        {13, 0, 0, false},  // the record was never built
        {61, 4, 0, true},   // no wing record 4
        {71, 2, 0, true},   // no antenna record 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.record << " " << c.parent);
        animal->part_count = 0;
        add(SDAN_KIND_BODY);
        animal->limb_pairs[0].limbs[0].body_slot = c.parent;
        animal->limb_pairs[0].limbs[0].in_use = c.in_use;
        animal->antennae.antennae[0].skull_slot = c.parent;
        add(c.kind, c.record, 2, 3, 4);
        const float at[3] = {10, 20, 30};
        rnan_render_animal(animal.get(), at, 0, 0, 0, 0);
        const SDT_design_comp &p = animal->parts[1];
        EXPECT_FLOAT_EQ(p.world[0], 12);
        EXPECT_FLOAT_EQ(p.world[1], 23);
        EXPECT_FLOAT_EQ(p.world[2], 34);
        EXPECT_EQ(p.angles[0], 0u);
    }
    animal->part_count = 100000; // a damaged count stops at the part list
    rnan_render_animal(animal.get(), origin, 0, 0, 0, 0);
    EXPECT_EQ(errors(), "");
}

} // namespace
