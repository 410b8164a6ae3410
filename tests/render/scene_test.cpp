// The scene passes on the null device: lighting reset, view set-up, depth mode, the general
// objects and the one-model view.
#include "render_test_support.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"

#include <cfloat>
#include <cstring>

namespace {

// Fixture whose helpers run one full scene inside a device scene and count substrings in the trace
// and error logs, which the cases below inspect after each pass.
class SceneTest : public RenderTest {
protected:
    // ASSERT_EQ inside a void helper returns only from the helper, so a refused begin or end of
    // scene does not stop the calling case; the focal length is cast from the screen record on
    // every call.
    void scene(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int flag = 0)
    {
        ASSERT_EQ(host_dev_begin_scene(in_dx.device), HOST_OK);
        rn_render_scene(x0, x1, y0, y1, static_cast<float>(sc_screen.focal_length), flag);
        ASSERT_EQ(host_dev_end_scene(in_dx.device), HOST_OK);
    }
    // Counts overlapping matches because each search resumes one character after the last hit:
    // "aa" is found twice in "aaa".
    size_t count(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// Every lighting and fog global is first set away from its reset value, so each expectation below
// shows that the scene itself put it back.
TEST_F(SceneTest, EveryScenesStartsFromTheResetLightingAndSetsItsView)
{
    rn_clear_colour = 0x123456;
    rn_space_visibility[2] = 0.1f;
    rn_sun_diffuse[0] = rn_sun_specular[1] = 0.2f;
    rn_ambient_colour = rn_star_colour = 0;
    rn_night = 1;
    rn_fog_enable = 1;
    rn_fog_colour = 7;
    rn_fog_start = rn_surface_fog_end = 3.0f;
    in_user_settings.ambient_level = 64;

    // With left 1 and right 1280 the width is 1279, so the half is 639 rather than 639.5; the
    // height 1023 gives a half of 511.
    scene(1, 1280, 0, 1023); // an odd width: the half truncates
    EXPECT_EQ(rn_clear_colour, 0u);
    EXPECT_FLOAT_EQ(rn_space_visibility[2], 1.0f);
    EXPECT_FLOAT_EQ(rn_sun_diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(rn_sun_specular[1], 1.0f);
    EXPECT_EQ(rn_ambient_colour, 0xFFFFFFu);
    EXPECT_EQ(rn_star_colour, 0xFFFFFFu);
    EXPECT_EQ(rn_night, 0u);
    EXPECT_EQ(rn_fog_enable, 0u);
    EXPECT_EQ(rn_fog_colour, 0u);
    EXPECT_EQ(rn_fog_start, FLT_MAX);
    EXPECT_EQ(rn_surface_fog_end, FLT_MAX);
    // The ambient level is copied from the user settings, 64 here.
    EXPECT_EQ(rn_ambient_level[1], 64u);

    EXPECT_EQ(rn_view_window.left, 1);
    EXPECT_EQ(rn_view_window.right, 1280);
    EXPECT_EQ(rn_view_window.half_width, 639);
    EXPECT_EQ(rn_view_window.top, 0);
    EXPECT_EQ(rn_view_window.bottom, 1023);
    EXPECT_EQ(rn_view_window.half_height, 511);
    // The projection scale comes from the screen's focal length, the same value passed in by the
    // scene helper.
    EXPECT_EQ(rn_view_window.proj_scale, sc_screen.focal_length);
    // The device viewport holds the left edge and a width of right minus left: 1280 - 1 = 1279;
    // the height is 1023 - 0 = 1023.
    EXPECT_EQ(host_gfx_stats.viewport[0], 1u);
    EXPECT_EQ(host_gfx_stats.viewport[2], 1279u);
    EXPECT_EQ(host_gfx_stats.viewport[3], 1023u);

    EXPECT_EQ(state(7), 1u);  // plain depth
    EXPECT_EQ(state(26), 1u); // dither
    EXPECT_EQ(state(29), 1u); // specular
    // The scene clears both; the sky layers after it clear the depth alone.
    EXPECT_EQ(host_gfx_stats.clear_flags, unsigned(HOST_CLEAR_ZBUFFER));
    // The general sprites, last of the passes, left their states: unlit, two-sided, white
    // ambient; the sun light stays at full strength.
    EXPECT_EQ(state(137), 0u);
    EXPECT_EQ(state(22), 1u);
    EXPECT_EQ(state(139), 0xFFFFFFu);
    EXPECT_EQ(host_gfx_stats.light0_enabled, 0u);
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.specular.r, 1.0f);
    EXPECT_FLOAT_EQ(d3d_material.specular.r, 0.5f) << "the particles' material";

    // The second search starts one past the first hit, so the "Render Objects" inside "Start
    // Render Objects" is not matched again; the three markers must then appear in this order.
    std::string t = traces();
    size_t start = t.find("Start Render Objects : 0");
    size_t objects = t.find("Render Objects", start + 1);
    size_t faces = t.find("Culling Faces 0");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(objects, std::string::npos);
    EXPECT_NE(faces, std::string::npos);
    EXPECT_LT(start, objects);
    EXPECT_LT(objects, faces);
    EXPECT_EQ(errors(), "");
}

// The null device refuses render state 7 with value 2; two scenes in a row show that the refusal
// is logged once and the setting is turned off after the first.
TEST_F(SceneTest, ARefusedWBufferIsLoggedOnceAndSwitchedOff)
{
    in_video_settings.use_w_buffer = 1;
    scene(0, 1280, 0, 1024);
    scene(0, 1280, 0, 1024);
    EXPECT_EQ(in_video_settings.use_w_buffer, 0u);
    EXPECT_EQ(state(7), 1u) << "the scene draws with plain depth";
    EXPECT_EQ(count(errors(), "Failed to set Render State 7 to 2"), 1u);
}

// Three polys at z 200 sit 30 units apart on x: two debris and one ship, all faded to alpha 40;
// only the two debris count as general objects.
TEST_F(SceneTest, GeneralObjectsDrawTheDebrisInViewInTheirOwnModes)
{
    sc_view.z = 0;
    for (int i = 0; i < 3; ++i) {
        rn_init_poly(&rn_polys[i]);
        rn_polys[i].poly_def_id = sphere_id;
        rn_polys[i].kind = i < 2 ? RN_KIND_DEBRIS : RN_KIND_SHIP;
        rn_polys[i].z = 200.0f;
        rn_polys[i].x = static_cast<float>(i * 30);
        rn_polys[i].render_mode = RN_MODE_FADED;
        rn_polys[i].alpha = 40;
    }
    uint32_t draws = host_gfx_stats.draws;
    scene(0, 1280, 0, 1024);
    // Two draws, one for each debris poly; the ship is not drawn by this pass.
    EXPECT_EQ(host_gfx_stats.draws - draws, 2u);
    // Later steps of the pass set their own material: draw the debris alone to see theirs.
    rn_render_gen_objects();
    // An alpha of 40 gives a material alpha of 0.4.
    EXPECT_FLOAT_EQ(d3d_material.diffuse.a, 0.4f);
    // 0x40 is 64 in each of the three channels.
    EXPECT_EQ(state(139), 0x404040u) << "lit by the ambient level";
    EXPECT_NE(traces().find("Culling Faces 2"), std::string::npos);
}

// A single model drawn in a window set by the call, with the device scene opened and closed by
// hand around it.
TEST_F(SceneTest, OneModelViewKeepsTheScreensAspectAndAFiniteDistance)
{
    ASSERT_EQ(sc_screen.width, 1280u);
    // The fields follow the view window's order: left, right, half width, top, bottom, half
    // height, projection scale; a scale of 1 lets the last check see that the call left the window
    // alone.
    rn_view_window = {0, 1280, 640, 0, 1024, 512, 1};
    RNT_poly p = fresh(sphere_id, 3);
    ASSERT_EQ(host_dev_begin_scene(in_dx.device), HOST_OK);
    rn_render_d3d_poly(&p, 400, 300, 200);
    ASSERT_EQ(host_dev_end_scene(in_dx.device), HOST_OK);
    EXPECT_EQ(host_gfx_stats.viewport[0], 280u);
    EXPECT_EQ(host_gfx_stats.viewport[1], 200u);
    EXPECT_EQ(host_gfx_stats.viewport[2], 241u);
    EXPECT_EQ(host_gfx_stats.viewport[3], 200u);
    EXPECT_EQ(host_gfx_stats.clear_flags, unsigned(HOST_CLEAR_ZBUFFER)) << "the picture stays";
    EXPECT_EQ(state(139), 0x505050u);
    float radius = sp_poly_table[sphere_id].model->radius;
    // The model sits at the distance where its radius fills half the screen height: radius divided
    // by half_height over focal_length.
    float want = radius / (static_cast<float>(sc_screen.half_height) / sc_screen.focal_length);
    // Element 14 of the world matrix is its z translation.
    EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][14], want);
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.position[0], 1000000.0f);
    EXPECT_EQ(rn_view_window.proj_scale, 1) << "the view window is left as it was";
}

// The viewport is saved first so that, after the cube-map face is drawn, it can be compared to
// show the face restored it.
TEST_F(SceneTest, AnEnvironmentMapFaceIsItsOwnSceneOnTheCubeMapsView)
{
    uint32_t viewport[4];
    std::memcpy(viewport, host_gfx_stats.viewport, sizeof viewport);
    rn_night = 1;
    rn_render_env_map(0);
    // The face starts from the reset lighting, as a scene does.
    EXPECT_EQ(rn_night, 0u);
    EXPECT_EQ(std::memcmp(viewport, host_gfx_stats.viewport, sizeof viewport), 0);
    EXPECT_NE(traces().find("START RENDER EM MAP"), std::string::npos);
    EXPECT_FLOAT_EQ(host_gfx_stats.light0.specular.r, 1.0f) << "left at full strength";
    EXPECT_EQ(errors(), "") << "it begins and ends its own scene";
}

} // namespace
