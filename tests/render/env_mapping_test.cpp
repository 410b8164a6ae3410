// The environment cube map on the null display: its surfaces, the six face cameras, the way back
// to the screen, and what a partly made map still does.
#include "render_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct FaceCall {
    uint32_t face;
    SCT_view view;
    float projection[16];
    uint32_t viewport[4];
};
std::vector<FaceCall> face_calls;

void record_face(uint32_t face)
{
    FaceCall c = {face, sc_view, {}, {}};
    std::memcpy(c.projection, host_gfx_stats.transforms[HOST_TRANSFORM_PROJECTION], 64);
    std::memcpy(c.viewport, host_gfx_stats.viewport, sizeof c.viewport);
    face_calls.push_back(c);
}

class EnvMapTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        face_calls.clear();
        live_before = host_gfx_stats.live_objects;
    }
    void TearDown() override
    {
        em_release_env_map();
        EXPECT_EQ(host_gfx_stats.live_objects, live_before) << "every cube-map surface released";
        in_video_settings.env_mapping = 0;
        em_env_map = nullptr;
        RenderTest::TearDown();
    }
    uint32_t live_before = 0;
};

// The fixture leaves env_mapping at 0, so em_init still makes the map record but none of its
// surfaces, and no cube is offered for binding.
TEST_F(EnvMapTest, SwitchedOffNothingIsMadeOrDrawnAndTheCameraStays)
{
    em_init();
    ASSERT_NE(em_env_map, nullptr);
    EXPECT_EQ(em_env_map->cube, nullptr);
    EXPECT_EQ(em_env_map->z_buffer, nullptr);
    for (HostObject *face : em_env_map->faces)
        EXPECT_EQ(face, nullptr);
    EXPECT_EQ(em_cube_map_surface(), nullptr);

    // A camera with distinct values on every axis, so any change made by em_render_scene would
    // show in the checks below.
    sc_view = SCT_view{1.0f, 2.0f, 3.0f, 10, 20, 30, {}, 0.0f};
    // Counting render-target changes before the call: an unchanged count afterwards means no face
    // was switched to.
    const uint32_t targets = host_gfx_stats.calls[HOST_CALL_SET_TARGET];
    const float position[3] = {7.0f, 8.0f, 9.0f};
    em_render_scene(em_env_map, position, record_face);
    EXPECT_TRUE(face_calls.empty());
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_SET_TARGET], targets);
    EXPECT_EQ(sc_view.x, 1.0f);
    EXPECT_EQ(sc_view.z, 3.0f);
    EXPECT_EQ(sc_view.ay, 20u);

    // A display change releases and makes the map again: still nothing.
    em_release_env_map();
    // Made again with the setting still off, the map keeps its face width but gets no cube.
    em_create_env_map();
    EXPECT_EQ(em_env_map->cube, nullptr);
    EXPECT_EQ(em_env_map->width, EM_FACE_SIZE);
}

// With env_mapping on, all six faces exist as 512 by 512 surfaces, and each is drawn once in face
// order with the map's position and that face's camera.
TEST_F(EnvMapTest, SixFacesAreDrawnFromThePositionWithTheirCamerasThenTheScreenAgain)
{
    in_video_settings.env_mapping = 1;
    em_init();
    ASSERT_NE(em_env_map->cube, nullptr);
    // The first face is the cube texture itself; a single failed get-attached call in the next
    // test loses one face, so the other five come from it.
    EXPECT_EQ(em_env_map->faces[0], em_env_map->cube) << "face +X is the cube texture";
    ASSERT_NE(em_env_map->z_buffer, nullptr);
    for (HostObject *face : em_env_map->faces) {
        ASSERT_NE(face, nullptr);
        HostSurfaceDesc d = {};
        d.size = 124;
        ASSERT_EQ(host_surface_get_desc(face, &d), HOST_OK);
        EXPECT_EQ(d.width, 512u);
        EXPECT_EQ(d.height, 512u);
    }
    EXPECT_EQ(em_cube_map_surface(), em_env_map->cube);

    const float position[3] = {100.0f, -200.0f, 300.0f};
    em_render_scene(em_env_map, position, record_face);
    ASSERT_EQ(face_calls.size(), 6u);
    // Angles are in tenths of a degree, 1800 being half a turn: +X turns 90 about y, -X 270, the
    // two Y faces pitch 270 and 90 with a half roll, +Z looks straight on, and -Z turns half
    // round.
    const uint32_t angles[6][3] = {{0, 900, 0},      {0, 2700, 0},  {2700, 1800, 1800},
                                   {900, 1800, 1800}, {0, 0, 0},     {0, 1800, 0}};
    for (uint32_t i = 0; i < 6; ++i) {
        const FaceCall &c = face_calls[i];
        EXPECT_EQ(c.face, i);
        EXPECT_EQ(c.view.x, 100.0f);
        EXPECT_EQ(c.view.y, -200.0f);
        EXPECT_EQ(c.view.z, 300.0f);
        EXPECT_EQ(c.view.ax, angles[i][0]) << "face " << i;
        EXPECT_EQ(c.view.ay, angles[i][1]) << "face " << i;
        EXPECT_EQ(c.view.az, angles[i][2]) << "face " << i;
        // A 1 on _11 and _22 is a square 90-degree view, so the six faces meet edge to edge.
        const float *p = c.projection; // _11 _22 _33 1, _34 1, _43 -5, all else 0
        for (int k = 0; k < 16; ++k) {
            float want = (k == 0 || k == 5 || k == 10 || k == 11) ? 1.0f : k == 14 ? -5.0f : 0.0f;
            EXPECT_NEAR(p[k], want, 1e-4f) << "face " << i << " term " << k;
        }
        // Each face is drawn into a viewport the size of the face.
        EXPECT_EQ(c.viewport[2], 512u);
        EXPECT_EQ(c.viewport[3], 512u);
    }
    // Left behind: the map's position, the last face's angles, the screen's projection.
    EXPECT_EQ(sc_view.x, 100.0f);
    EXPECT_EQ(sc_view.ay, 1800u);
    // The screen's projection is put back: for 60 degrees across, _11 is about 1.73, well above a
    // face's 1.
    EXPECT_GT(host_gfx_stats.transforms[HOST_TRANSFORM_PROJECTION][0], 1.5f); // 60 degrees across

    // A null position is the origin.
    face_calls.clear();
    // With no position, every face camera and the camera left behind sit at 0, 0, 0.
    em_render_scene(em_env_map, nullptr, record_face);
    ASSERT_EQ(face_calls.size(), 6u);
    EXPECT_EQ(face_calls[0].view.x, 0.0f);
    EXPECT_EQ(sc_view.z, 0.0f);
    // No "Failed" line in the error log means making and drawing the whole map reported no
    // failure.
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;

    // Mode 11 binds the cube on stage 0 with camera-space reflection coordinates.
    RNT_poly p = fresh(sphere_id, RN_MODE_ENV_MAPPED);
    rn_render_poly(&p, 0.0f);
    EXPECT_EQ(host_gfx_stats.textures[0], em_env_map->cube);
    EXPECT_EQ(host_gfx_stats.stage_states[0][11], 0x30000u);

    // After a display change the map is there again with 512 x 512 faces.
    em_release_env_map();
    EXPECT_EQ(em_cube_map_surface(), nullptr);
    // The last face carries the negative-Z cube-map caps, which confirms the face order used for
    // the angles above.
    em_create_env_map();
    ASSERT_NE(em_cube_map_surface(), nullptr);
    HostSurfaceDesc d = {};
    d.size = 124;
    ASSERT_EQ(host_surface_get_desc(em_env_map->faces[5], &d), HOST_OK);
    EXPECT_EQ(d.width, 512u);
    EXPECT_EQ(d.caps2, HOST_CAPS2_CUBEMAP | HOST_CAPS2_CUBEMAP_NEGATIVEZ);
}

// A map whose making partly failed draws only the faces it has, and mode 11 draws as mode 0
// while a face is missing (a missing Z buffer alone still leaves a whole cube to bind).
TEST_F(EnvMapTest, APartlyMadeMapDrawsNoMissingFaceAndIsNotBound)
{
    // Each case names the call made to fail, how many times, the faces still drawn, whether the
    // cube is bound, and the text logged.
    struct Case {
        HostGfxCall call;
        int times;
        size_t faces_drawn;
        bool bound;
        const char *error;
    };
    // One lost attached face leaves five drawn; a failed surface creation leaves no face at all;
    // Z-buffer failures still leave all six faces drawn and the cube bound.
    const Case cases[] = {
        {HOST_CALL_GET_ATTACHED, 1, 5, false, "Failed to get attached surface1 "},
        {HOST_CALL_CREATE_SURFACE, 1, 0, false, "Failed to Create surface "},
        {HOST_CALL_CREATE_ZBUFFER, 2, 6, true, "Failed to Attach Z Buffer : 80070057 ( surface 5)"},
    };
    in_video_settings.env_mapping = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        // The log is removed so the search below only sees what this case wrote.
        std::remove("error_fl.txt");
        ut_start_logs();
        // The null host fails the named call with HOST_E_FAIL the given number of times, and then
        // lets it succeed.
        host_gfx_fail_call(c.call, HOST_E_FAIL, c.times);
        em_create_env_map();
        face_calls.clear();
        em_render_scene(em_env_map, nullptr, record_face);
        EXPECT_EQ(face_calls.size(), c.faces_drawn);
        EXPECT_EQ(em_cube_map_surface() != nullptr, c.bound);
        RNT_poly p = fresh(sphere_id, RN_MODE_ENV_MAPPED);
        rn_render_poly(&p, 0.0f);
        // A mode-11 polygon gets the cube on stage 0 only while the map is whole.
        EXPECT_EQ(host_gfx_stats.textures[0] == em_env_map->cube, c.bound);
        EXPECT_NE(read_file("error_fl.txt").find(c.error), std::string::npos)
            << read_file("error_fl.txt");
        // Released in each case, so the next em_create_env_map starts empty and TearDown's
        // live-object count still balances.
        em_release_env_map();
    }
}

} // namespace
