// The sky's nebula on the null device: faded by the visibility of space, gone below 0.05, and
// never drawn from an id of none.
#include "render_test_support.h"
#include "draw_recorder.h"
#include "base/models.h"
#include "base/settings.h"
#include "systems/systems.h"

namespace {

// TearDown restores the nebula id, ambient and visibility, because they are globals shared with
// later tests.
class SkyTest : public RenderTest {
protected:
    void TearDown() override
    {
        nb_bnebula_poly_id = SP_NO_POLY_DEF;
        nb_bnebula_ambient = 0xFFFFFF;
        rn_space_visibility[0] = 1.0f;
        RenderTest::TearDown();
    }
};

TEST_F(SkyTest, NebulaFadesWithTheVisibilityAndIsGoneBelowFivePercent)
{
    nb_bnebula_poly_id = sphere_id;
    nb_bnebula_ambient = 0x203040;
    // The material's ambient red is expected to equal this setting.
    in_user_settings.nebula_light2 = 0.52f;
    const float camera[3] = {1.0f, 2.0f, 3.0f};
    struct Case {
        const float *position;
        float visibility;
        bool drawn;
        float alpha;
    };
    // Visibility 0.5 gives alpha 0.25, half the 0.5 a null position gets; 0.04 falls under the
    // 0.05 cutoff and draws nothing.
    const Case cases[] = {
        {camera, 0.5f, true, 0.25f},
        {nullptr, 0.01f, true, 0.5f}, // a screen preview: full visibility whatever space shows
        {camera, 0.04f, false, 0.0f},
    };
    for (const Case &c : cases) {
        rn_space_visibility[0] = c.visibility;
        start_recording();
        rnsl_render_nebula(c.position);
        const auto &draws = recorded_draws();
        if (!c.drawn) {
            EXPECT_TRUE(draws.empty()) << c.visibility;
            continue;
        }
        ASSERT_FALSE(draws.empty()) << c.visibility;
        const DrawRecord &d = draws.front();
        EXPECT_FLOAT_EQ(d.material.diffuse.a, c.alpha);
        EXPECT_FLOAT_EQ(d.material.ambient.r, 0.52f);
        EXPECT_EQ(d.ambient, 0x203040u);
        EXPECT_EQ(d.src, 5u);  // source alpha
        EXPECT_EQ(d.dest, 2u); // one
        EXPECT_EQ(d.z_write, 0u);
        // The first world matrix element is 1 with a camera position and 0 without one.
        EXPECT_FLOAT_EQ(d.world[0], c.position ? 1.0f : 0.0f);
    }
    // Draws run with depth writes off (z_write 0), so state 14 must be set back to 1 afterwards.
    EXPECT_EQ(d3d_render_states[14], 1u) << "depth writes are on again";
}

// An id of none must not draw even though everything else is at its default.
TEST_F(SkyTest, NebulaOfNoModelIsNeverDrawn)
{
    nb_bnebula_poly_id = SP_NO_POLY_DEF;
    start_recording();
    rnsl_render_nebula(nullptr);
    EXPECT_TRUE(recorded_draws().empty());
}

} // namespace
