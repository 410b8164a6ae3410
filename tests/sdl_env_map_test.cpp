// The environment cube map drawn by the sdl display under Xvfb: each face's memory image against
// the picture its camera sees on the screen, a marker's face and quadrant, and mode 11 reading
// the map.
#include "sdl_fixture.h"

#include "render/render.h"
#include "ui/ui.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t FACE = 512;

// What the face callback draws: the markers, lit by a sun, over a clear colour.
std::vector<RNT_poly> markers;
uint32_t clear_colour = 0;

void draw_markers(uint32_t)
{
    HostObject *dev = in_dx.device;
    EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
    d3d_set_render_state(7, 1); // Z buffering
    d3d_set_render_state(14, 1);
    // Clears the current viewport's target to clear_colour and its depth to 1.0, so each face
    // starts empty before the markers are drawn.
    EXPECT_EQ(host_dev_clear(dev, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, clear_colour,
                             1.0f, 0),
              HOST_OK);
    d3d_set_render_state(137, 1);           // lighting
    d3d_set_render_state(139, 0x303030);    // ambient
    rn_set_sun_light(1.0f, 1.0f);
    host_dev_light_enable(dev, 0, 1);
    // Each marker is drawn with the render mode that add_marker gave it.
    for (RNT_poly &m : markers)
        rn_render_poly(&m, 0.0f);
    EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
}

class SdlEnvMap : public SdlDisplayTest {
protected:
    // SdlDisplayTest::SetUp runs this before the display opens, so env_mapping is already set when
    // in_screen_init runs.
    void prepare() override
    {
        in_video_settings = INT_video_settings{};
        in_video_settings.env_mapping = 1;
        in_user_settings.ambient_level = 64;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        // Order matters here. The model table must exist before sphere() converts a model, and the
        // texture must exist before it, because convert_model attaches it. em_init comes last, and
        // a missing cube map surface prints the error log.
        open_models();
        sc_view = SCT_view{};
        texture = BMT_texture{};
        texture.width = texture.height = 64;
        texture.surface = dd_create_surface(64, 64, HOST_CAPS_TEXTURE, 0);
        ASSERT_NE(texture.surface, nullptr);
        fill_texture(texture.surface, 0x40E040);
        sphere_id = sphere(120.0f);
        rn_sun_light_position[0] = 3.0e5f;
        rn_sun_light_position[1] = -1.0e6f;
        rn_sun_light_position[2] = 2.0e5f;
        em_init();
        ASSERT_NE(em_cube_map_surface(), nullptr) << read_file("error_fl.txt");
    }
    void TearDown() override
    {
        em_release_env_map();
        // markers is a namespace-level vector, so it is cleared here or one test's markers would
        // draw in the next.
        markers.clear();
        dd_release_surface(texture.surface);
        // in_video_settings is global, and the second test turns env_mapping off partway through.
        in_video_settings.env_mapping = 0;
        SdlDisplayTest::TearDown();
    }

    static void fill_texture(HostObject *surface, uint32_t colour)
    {
        HostSurfaceDesc d = {};
        d.size = 124;
        ASSERT_EQ(host_surface_lock(surface, &d, HOST_LOCK_WAIT), HOST_OK);
        // Only 32-bit pixels are written. On any other format the ASSERT returns from the helper
        // before the lock's memory is touched.
        ASSERT_EQ(d.pixel_format.bit_count, 32u);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x) {
                // Stripes, so a picture turned or mirrored cannot pass for the right one.
                uint32_t c = (y % 16) < 4 ? 0xF0F0F0 : colour;
                // Rows are stepped by pitch, not width × 4, because locked rows may be longer than
                // the image. Rows whose y % 16 is 0 to 3 get 0xF0F0F0, and the other rows get the
                // colour.
                uint8_t *row = static_cast<uint8_t *>(d.surface) + static_cast<size_t>(y) * d.pitch;
                reinterpret_cast<uint32_t *>(row)[x] = c;
            }
        ASSERT_EQ(host_surface_unlock(surface), HOST_OK);
    }
    uint32_t sphere(float radius)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), radius, 1);
        return convert_model(comp.get(), &texture);
    }
    void add_marker(float x, float y, float z, uint8_t mode)
    {
        RNT_poly p;
        // rn_init_poly resets the record before the fields below are set on top of it.
        rn_init_poly(&p);
        p.poly_def_id = sphere_id;
        p.render_mode = mode;
        p.x = x;
        p.y = y;
        p.z = z;
        p.ay = 300;
        p.ax = 200;
        markers.push_back(p);
    }
    // What a camera at the origin with a face's angles sees, drawn on the screen's top-left
    // 512 x 512 pixels with the face projection; top row first.
    std::vector<uint32_t> screen_picture(uint32_t ax, uint32_t ay, uint32_t az)
    {
        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_set_render_target(dev, in_dx.back_buffer, 0), HOST_OK);
        // A FACE × FACE viewport at the top-left corner, with em_set_proj_transform, gives the
        // screen picture the same size and projection as a cube face.
        HostViewport vp = {0, 0, FACE, FACE, 0.0f, 1.0f};
        EXPECT_EQ(host_dev_set_viewport(dev, &vp), HOST_OK);
        EXPECT_EQ(em_set_proj_transform(), 0);
        d3d_set_view_transform(0.0f, 0.0f, 0.0f, ax, ay, az);
        draw_markers(0);
        // Reads the whole back buffer, then keeps only its top-left 512 × 512 pixels with the
        // alpha byte dropped, matching face_image's layout.
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> all(static_cast<size_t>(w) * h);
        EXPECT_EQ(host_gfx_read_back_buffer(all.data(), w, h), 1);
        std::vector<uint32_t> out(FACE * FACE);
        for (uint32_t y = 0; y < FACE; ++y)
            for (uint32_t x = 0; x < FACE; ++x)
                out[y * FACE + x] = all[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
        return out;
    }
    static std::vector<uint32_t> face_image(int face)
    {
        std::vector<uint32_t> out(FACE * FACE);
        // Reads face number `face` of em_env_map. If the read fails, the buffer stays all zeros
        // and the expectation records the failure.
        EXPECT_EQ(host_gfx_read_cube_face(em_env_map->faces[face], out.data(), FACE, FACE), 1);
        return out;
    }
    // Largest difference over the three 8-bit colour channels, ignoring alpha. For example,
    // 0x102030 against 0x152A30 gives gaps of 5, 10 and 0, so the result is 10.
    static int channel_gap(uint32_t a, uint32_t b)
    {
        int gap = 0;
        for (int s = 0; s < 24; s += 8)
            gap = std::max(gap, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
        return gap;
    }

    BMT_texture texture = {};
    uint32_t sphere_id = 0;
};

TEST_F(SdlEnvMap, EachFaceHoldsWhatItsCameraSeesTopRowFirst)
{
    // One marker off each axis, none of them symmetric about the face centre; up is -y.
    add_marker(1000.0f, -500.0f, 250.0f, 3);
    add_marker(-1000.0f, 300.0f, -200.0f, 3);
    add_marker(200.0f, 1000.0f, 350.0f, 3);
    add_marker(-300.0f, -1000.0f, 150.0f, 3);
    add_marker(250.0f, 350.0f, 1000.0f, 3);
    add_marker(-350.0f, -150.0f, -1000.0f, 3);
    clear_colour = 0x000010;
    em_render_scene(em_env_map, nullptr, draw_markers);
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;

    // View angles for faces 0 to 5, in the order of em_env_map->faces. Face 0 is +X, as the
    // quadrant check below relies on.
    const uint32_t angles[6][3] = {{0, 900, 0},      {0, 2700, 0}, {2700, 1800, 1800},
                                   {900, 1800, 1800}, {0, 0, 0},    {0, 1800, 0}};
    std::vector<std::vector<uint32_t>> faces;
    for (int i = 0; i < 6; ++i)
        faces.push_back(face_image(i));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint32_t> seen = screen_picture(angles[i][0], angles[i][1], angles[i][2]);
        uint32_t marked = 0, differing = 0;
        for (size_t k = 0; k < seen.size(); ++k) {
            // A face pixel counts as marked if it differs from the clear colour. It counts as
            // differing if any channel is more than 48 away from the screen picture, and up to 299
            // such pixels are tolerated.
            marked += faces[i][k] != 0x000010;
            differing += channel_gap(faces[i][k], seen[k]) > 48;
        }
        EXPECT_GT(marked, 2000u) << "the face shows its marker";
        EXPECT_LT(differing, 300u) << "the face memory is the camera's picture";
    }

    // The marker towards (1, -0.5, 0.25) lies in face +X's top-left quadrant.
    uint64_t sx = 0, sy = 0, n = 0;
    for (uint32_t y = 0; y < FACE; ++y)
        for (uint32_t x = 0; x < FACE; ++x)
            if (faces[0][y * FACE + x] != 0x000010) {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 0u);
    // The centroid of face 0's marked pixels must lie between 64 and 256 on both axes: inside the
    // top-left quadrant, and not against its border.
    EXPECT_LT(sx / n, FACE / 2);
    EXPECT_LT(sy / n, FACE / 2);
    EXPECT_GT(sx / n, FACE / 8);
    EXPECT_GT(sy / n, FACE / 8);
}

TEST_F(SdlEnvMap, Mode11ReflectsTheMapAndDrawsAsMode0WithTheSwitchOff)
{
    // No markers are added, so each face of the map holds only the clear colour.
    clear_colour = 0xE02010; // every face the same red
    em_render_scene(em_env_map, nullptr, draw_markers);

    // Draws one sphere straight ahead of a camera at the origin with zero angles, then returns the
    // colour at the screen centre, which lies on the sphere.
    auto centre = [&]() {
        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
        HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
        EXPECT_EQ(host_dev_set_viewport(dev, &vp), HOST_OK);
        d3d_set_proj_transform();
        d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
        host_dev_clear(dev, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
        d3d_set_render_state(137, 0); // unlit: the stage colour shows as it is
        RNT_poly p;
        rn_init_poly(&p);
        p.poly_def_id = sphere_id;
        p.render_mode = RN_MODE_ENV_MAPPED;
        p.z = 600.0f;
        rn_render_poly(&p, 0.0f);
        EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> all(static_cast<size_t>(w) * h);
        EXPECT_EQ(host_gfx_read_back_buffer(all.data(), w, h), 1);
        return all[static_cast<size_t>(h / 2) * w + w / 2] & 0xFFFFFF;
    };
    uint32_t mapped = centre();
    // High red with low green means the map's 0xE02010 shows on the sphere.
    EXPECT_GT((mapped >> 16) & 255, 180u) << std::hex << mapped;
    EXPECT_LT((mapped >> 8) & 255, 80u) << std::hex << mapped;

    in_video_settings.env_mapping = 0;
    // The sphere's texture has green 0xE0 and its stripes 0xF0, so either one passes the check
    // below, while the red map's green of 0x20 would not.
    uint32_t plain = centre(); // the sphere's own green or white stripes
    EXPECT_GT((plain >> 8) & 255, 180u) << std::hex << plain;
}

} // namespace
