// The real scene passes drawn by the sdl display under Xvfb: twelve models made with the geometry
// kit, one per render mode, placed as general objects in a 4 x 3 grid and lit by the sun light.
#include "sdl_fixture.h"

#include "render/render.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr float DEPTH = 400.0f;  // every model's distance ahead of the camera
constexpr float RADIUS = 40.0f;  // every model's size
constexpr int COLUMNS = 4;       // the cells: four columns of three rows on a 1280x1024 screen

class SdlScene : public SdlDisplayTest {
protected:
    void prepare() override
    {
        in_user_settings.ambient_level = 64;
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        open_models();
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        rn_polys = polys.data();
        view_objects.assign(CL_MAX_OBJECTS, CLT_view_object{});
        cl_view_objects = view_objects.data();
        prims.assign(CL_MAX_PRIMITIVES, CLT_view_primitive{});
        cl_view_primitives = prims.data();
        sc_view = SCT_view{};
        sc_screen_mode = 0;
        mkdir("snaps", 0755);
        sn_init();

        texture = BMT_texture{};
        texture.width = texture.height = 64;
        texture.surface = dd_create_surface(64, 64, HOST_CAPS_TEXTURE, 0);
        ASSERT_NE(texture.surface, nullptr);
        fill_texture(texture.surface);
    }
    void TearDown() override
    {
        dd_release_surface(texture.surface);
        sn_release_surface();
        rn_polys = nullptr;
        cl_view_objects = nullptr;
        cl_view_primitives = nullptr;
        SdlDisplayTest::TearDown();
    }

    // Light stone squares with darker mortar, so the texture shows without hiding the lighting.
    static void fill_texture(HostObject *surface)
    {
        HostSurfaceDesc d = {};
        d.size = 124;
        ASSERT_EQ(host_surface_lock(surface, &d, HOST_LOCK_WAIT), HOST_OK);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x) {
                bool mortar = (x % 16) < 2 || (y % 16) < 2;
                uint32_t c = mortar ? 0x806040 : 0xE0D0B0;
                uint8_t *row = static_cast<uint8_t *>(d.surface) + static_cast<size_t>(y) * d.pitch;
                if (d.pixel_format.bit_count == 16) {
                    uint16_t p = static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) |
                                                       ((c >> 3) & 0x1F));
                    reinterpret_cast<uint16_t *>(row)[x] = p;
                } else {
                    reinterpret_cast<uint32_t *>(row)[x] = c;
                }
            }
        ASSERT_EQ(host_surface_unlock(surface), HOST_OK);
    }

    uint32_t convert(SDT_comp_poly_def *comp) { return convert_model(comp, &texture); }
    uint32_t sphere(bool subdivided)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), RADIUS, 1);
        if (subdivided)
            sdsp_subdivide_sphere(comp.get());
        return convert(comp.get());
    }
    uint32_t dome()
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), RADIUS, 1);
        sdsp_cut_dome(comp.get());
        return convert(comp.get());
    }
    uint32_t framed()
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), RADIUS, 1);
        EXPECT_EQ(sd_create_face_frames(comp.get(), 0.3f, 1), 0u);
        return convert(comp.get());
    }

    // Screen centre of a grid cell.
    static int32_t cell_x(int mode) { return 160 + 320 * (mode % COLUMNS); }
    static int32_t cell_y(int mode) { return 171 + 341 * (mode / COLUMNS); }

    void place(int mode, uint32_t id)
    {
        RNT_poly &p = rn_polys[mode];
        rn_init_poly(&p);
        p.kind = RN_KIND_DEBRIS;
        p.poly_def_id = id;
        p.render_mode = static_cast<uint8_t>(mode);
        p.alpha = 50;
        const float f = sc_screen.focal_length;
        p.x = static_cast<float>(cell_x(mode) - sc_screen.half_width) * DEPTH / f;
        p.y = static_cast<float>(cell_y(mode) - sc_screen.half_height) * DEPTH / f;
        p.z = DEPTH;
        p.ay = 300; // a little turn so the texture's seams are not edge-on
    }

    std::vector<uint32_t> draw_frame()
    {
        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
        rn_render_scene(0, sc_screen.width, 0, sc_screen.height,
                        static_cast<float>(sc_screen.focal_length), 0);
        EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), w, h), 1);
        return picture;
    }
    uint32_t at(const std::vector<uint32_t> &px, int32_t x, int32_t y) const
    {
        return px[static_cast<size_t>(y) * sc_screen.width + x] & 0xFFFFFF;
    }
    static uint32_t luma(uint32_t c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); }
    // Mean brightness of a small square around a point.
    uint32_t patch(const std::vector<uint32_t> &px, int32_t x, int32_t y) const
    {
        uint32_t sum = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                sum += luma(at(px, x + dx, y + dy));
        return sum / 81;
    }
    uint32_t lit_pixels(const std::vector<uint32_t> &px, int mode) const
    {
        uint32_t n = 0;
        for (int32_t y = cell_y(mode) - 150; y < cell_y(mode) + 150; ++y)
            for (int32_t x = cell_x(mode) - 150; x < cell_x(mode) + 150; ++x)
                n += at(px, x, y) != 0;
        return n;
    }

    std::vector<RNT_poly> polys;
    std::vector<CLT_view_object> view_objects;
    std::vector<CLT_view_primitive> prims;
    BMT_texture texture = {};
};

TEST_F(SdlScene, TwelveModelsInTheirRenderModesAreDrawnLitAndTextured)
{
    // The sun to the left of the grid and a little in front of it.
    rn_sun_light_position[0] = -1.0e6f;
    rn_sun_light_position[1] = 0.0f;
    rn_sun_light_position[2] = -3.0e5f;
    for (int mode = 0; mode < 12; ++mode) {
        uint32_t id = mode == 2 ? sphere(true) : mode == 6 ? dome() : mode == 7 ? framed() : sphere(false);
        place(mode, id);
    }
    rn_polys[6].ax = 900;  // the dome's opening towards the camera

    std::vector<uint32_t> px = draw_frame();
    sn_screen_snapshot();
    std::string snap = read_file("snaps/screen0.bmp");
    EXPECT_GT(snap.size(), 54u + 1280u * 1024u * 3u - 1u) << "the frame's snapshot";
    if (const char *copy = std::getenv("DF_SCENE_PICTURE")) { // to look at by hand
        FILE *fp = std::fopen(copy, "wb");
        if (fp) {
            std::fwrite(snap.data(), 1, snap.size(), fp);
            std::fclose(fp);
        }
    }
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;

    for (int mode = 0; mode < 12; ++mode)
        EXPECT_GT(lit_pixels(px, mode), 5000u) << "mode " << mode;

    // Mode 3: the half facing the sun is clearly brighter than the other.
    const int32_t r = static_cast<int32_t>(RADIUS / DEPTH * sc_screen.focal_length);
    uint32_t sunny = patch(px, cell_x(3) - r / 2, cell_y(3));
    uint32_t shaded = patch(px, cell_x(3) + r / 2, cell_y(3));
    EXPECT_GT(sunny, shaded + 100) << sunny << " " << shaded;
    // Mode 4 glows on its dark side; mode 10 at 50 % shows darker than opaque mode 3.
    EXPECT_GT(patch(px, cell_x(4) + r / 2, cell_y(4)), shaded + 100);
    EXPECT_LT(patch(px, cell_x(10) - r / 2, cell_y(10)) + 60, sunny);

    // The open dome drawn two-sided shows inner faces that opaque drawing culls.
    uint32_t two_sided = lit_pixels(px, 6);
    rn_polys[6].render_mode = RN_MODE_OPAQUE;
    std::vector<uint32_t> culled = draw_frame();
    EXPECT_GT(two_sided, lit_pixels(culled, 6) + 2000);
}

} // namespace
