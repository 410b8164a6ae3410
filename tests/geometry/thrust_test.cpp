// The kit's start-up and the flame models, and the animal designer's angle steps and frame
// resampling.
#include "kit_test_support.h"
#include "life/life.h"
#include "model_test_support.h"
#include "base/maths.h"
#include "base/models.h"
#include "core/core_init.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Starts the kit, fills the texture slots and links the shipped objects before each flame test.
class ThrustTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
    }
    // Looks up flame model k in the poly table by its stored id.
    SPT_d3d_poly_def *model(int k) { return sp_poly_table[sd_thrust_pd_ids[k]].model; }
};

TEST_F(ThrustTest, SixFlameModelsInThreeDirections)
{
    sd_create_thrust_objects();
    const uint32_t inner = cylinder_row(161)->profile->face_count;
    const uint32_t outer = cylinder_row(160)->profile->face_count;
    for (int k = 0; k < SD_THRUST_MODELS; ++k) {
        SCOPED_TRACE(k);
        ASSERT_LT(sd_thrust_pd_ids[k], uint32_t(SP_POLY_TABLE_SIZE));
        ASSERT_NE(model(k), nullptr);
        EXPECT_STREQ(model(k)->name, "THRUST");
        // Each flame model holds ten copies of both cylinder profiles' faces, and no two of the
        // models share an id.
        EXPECT_EQ(model(k)->face_count, 10 * (inner + outer)); // both flames
        for (int j = 0; j < k; ++j)
            EXPECT_NE(sd_thrust_pd_ids[j], sd_thrust_pd_ids[k]);
    }
    EXPECT_EQ(sd_thrust_cyl.texture, sd_texture_ref(&bm_textures[30]));
    // Models 3 and 4 are 1 and 2 turned half way about x, 5 and 6 a quarter.
    for (int k = 0; k < 2; ++k) {
        const uint32_t count = model(k)->vertex_count;
        ASSERT_EQ(model(k + 2)->vertex_count, count);
        ASSERT_EQ(model(k + 4)->vertex_count, count);
        const D3DVERTEX *plain = sp_poly_def_vertices(model(k));
        for (int turn = 1; turn <= 2; ++turn) {
            const D3DVERTEX *turned = sp_poly_def_vertices(model(k + 2 * turn));
            for (uint32_t i = 0; i < count; ++i) {
                MTT_vector v{plain[i].x, plain[i].y, plain[i].z};
                // The 1800 and 900 here are the half and quarter turns named above, and each
                // vertex must match to within 1e-3.
                mt_rotate_vector(&v, turn == 1 ? 1800 : 900, 0, 0);
                ASSERT_NEAR(turned[i].x, v.x, 1e-3f) << "vertex " << i;
                ASSERT_NEAR(turned[i].y, v.y, 1e-3f) << "vertex " << i;
                ASSERT_NEAR(turned[i].z, v.z, 1e-3f) << "vertex " << i;
            }
        }
    }
    EXPECT_EQ(error_entries(), 0);
}

TEST_F(ThrustTest, StartUpLoadsEveryDesignerAndReportsThePieceSize)
{
    // The kit's entry of the module start-ups starts the designers after the kit itself.
    const INT_startup *entry = nullptr;
    // Finds the start-up by name; if several shared a name, the last would be used.
    for (const INT_startup &s : in_module_startups)
        if (std::strcmp(s.name, "sd_init") == 0)
            entry = &s;
    ASSERT_NE(entry, nullptr);
    entry->start();
    for (const SDT_cylinder_type *row = sd_cylinder_types; row->profile; ++row)
        EXPECT_GT(row->profile->vertex_count, 0u) << row->file;
    for (const SDT_poly_def &w : sd_wing_templates)
        EXPECT_GT(w.vertex_count, 0u);
    // The diagnostics must report the size of SDT_poly_def.
    EXPECT_NE(diag().find("\n\nSIZE OF SDT_poly_def : " + std::to_string(sizeof(SDT_poly_def)) +
                          "\n"),
              std::string::npos);
}

TEST(AnimTest, AngleStepsTakeTheShortWay)
{
    struct Case {
        int32_t from, to, steps, step;
    } cases[] = {
        {3500, 100, 4, 50}, {100, 3500, 4, -50}, {0, 1800, 2, -900}, {1800, 0, 2, 900},
        {100, 300, 3, 66},  {300, 100, 3, -66},  {10, 20, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sd_det_angle_step(c.from, c.to, c.steps), c.step)
            << c.from << " -> " << c.to << " in " << c.steps;
}

class ResampleTest : public ::testing::Test {
protected:
    // Each test gets fresh animations on the heap.
    std::unique_ptr<SDANT_animation> source = std::make_unique<SDANT_animation>();
    std::unique_ptr<SDANT_animation> target = std::make_unique<SDANT_animation>();
};

TEST_F(ResampleTest, InterpolationWrapsThroughZero)
{
    source->frames[0][3][1] = 3550;
    source->frames[4][3][1] = 50;
    // 3550 to 50 across 4 frames is +100 the short way, so each step adds 25: 3575, then 3600
    // wrapping to 0, then 25.
    sd_interpolate_anim_angles(source->frames[0][3], source->frames[4][3], 4);
    EXPECT_EQ(source->frames[1][3][1], 3575u);
    EXPECT_EQ(source->frames[2][3][1], 0u);
    EXPECT_EQ(source->frames[3][3][1], 25u);
    // Only the given joint is interpolated; joint 4 stays 0.
    EXPECT_EQ(source->frames[1][4][1], 0u); // other joints untouched
}

TEST_F(ResampleTest, FourFramesStretchedToEight)
{
    source->frame_count = 4;
    for (uint32_t f = 0; f < 4; ++f)
        for (int j = 0; j < SDAN_JOINTS; ++j)
            source->frames[f][j][0] = 100 * f + j;
    target->frame_count = 8;
    sd_resample_anim_frames(source.get(), target.get());
    // Source frames 1-3 at 2, 4, 6, the first pose again at 8, the midpoints between; the last
    // run goes back down from 305 to 5.
    const uint32_t expected[9] = {5, 55, 105, 155, 205, 255, 305, 155, 5};
    // Joint 5 holds 5, 105, 205 and 305 in source frames 0 to 3, which land on target frames 0, 2,
    // 4 and 6.
    for (uint32_t f = 0; f <= 8; ++f)
        EXPECT_EQ(target->frames[f][5][0], expected[f]) << "frame " << f;
}

TEST_F(ResampleTest, FewerFramesLetTheLaterSourceFrameWin)
{
    source->frame_count = 8;
    for (uint32_t f = 0; f < 8; ++f)
        source->frames[f][0][2] = 10 * f;
    target->frame_count = 4;
    sd_resample_anim_frames(source.get(), target.get());
    // Going from 8 frames to 4, source frame f lands on f / 2 and the later frame overwrites:
    // target 0 gets 10 and target 3 gets 70, while target 4 is never written.
    EXPECT_EQ(target->frames[0][0][2], 10u); // frame 1 lands on 0 after frame 0
    EXPECT_EQ(target->frames[1][0][2], 30u);
    EXPECT_EQ(target->frames[3][0][2], 70u);
    EXPECT_EQ(target->frames[4][0][2], 0u);
}

TEST_F(ResampleTest, CountsOutsideTheTableDoNothing)
{
    source->frame_count = 4;
    source->frames[1][0][0] = 123;
    // Target counts of 0, 1000 and 1200 leave every frame untouched.
    for (uint32_t count : {0u, 1000u, 1200u}) {
        target->frame_count = count;
        sd_resample_anim_frames(source.get(), target.get());
        EXPECT_EQ(target->frames[0][0][0], 0u);
    }
    // A source count of 999 with a target of 8 also writes nothing.
    source->frame_count = 999;
    target->frame_count = 8;
    sd_resample_anim_frames(source.get(), target.get());
    EXPECT_EQ(target->frames[0][0][0], 0u);
    target->frame_count = 999; // the loop-closing frame lands on the last entry
    source->frame_count = 4;
    source->frames[0][0][0] = 7;
    sd_resample_anim_frames(source.get(), target.get());
    // With 999 target frames, the first source pose, 7, is written again at index 999.
    EXPECT_EQ(target->frames[999][0][0], 7u);
}

} // namespace
