// A sphere built by the geometry kit, converted and drawn from its static vertex buffer by the sdl
// display under Xvfb: it must show as a disc at the screen centre.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/test_support.h"
#include "geometry/geometry.h"
#include "host/host.h"
#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace {

int64_t test_proc(uint32_t, uint64_t, int64_t) { return 0; }

char video_text[IN_VIDEO_DESCRIPTION_SIZE];

class SdlGeometry : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setenv("DEEPFIELD_WINDOWED", "1", 1);
        ut_start_logs();
        mt_create_angle_tables();
        ASSERT_EQ(host_register_class("WINCLASS1", test_proc), 1);
        ASSERT_EQ(host_create_window("GAME", 400, 300), 1);
        in_video_description = video_text;
        in_video_settings.width = in_video_settings.height = in_video_settings.bits_per_pixel = -1;
        in_video_settings.surface_text_size = -1;
        in_user_settings.hi_alt_detail = -1;
        in_choose_display_mode = 1;
        d3d_choose_device = 1;
        d3d_best_device = -1;
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = 32;
        in_set_screen_geometry();
        in_use_static_vbs = 1;
        ASSERT_EQ(in_screen_init(), 0) << read_file("error_fl.txt");
        in_set_screen_geometry();

        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        in_fill_static_vbs();
    }
    void TearDown() override
    {
        d3d_release_device();
        in_release_static_vbs();
        dd_release_display();
        host_destroy_window();
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
        TempDirTest::TearDown();
    }
    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
};

TEST_F(SdlGeometry, AConvertedSphereShowsAsADiscAtTheScreenCentre)
{
    auto comp = std::make_unique<SDT_comp_poly_def>();
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    sdsp_subdivide_sphere(comp.get());
    sd_det_vertex_normals(comp.get());
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_split_d3d_structure(&id, comp.get());
    ASSERT_EQ(id, 2999u);
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->use_static_vb, 1u) << read_file("error_fl.txt") << model->static_vb;

    HostObject *dev = in_dx.device;
    d3d_set_render_state(137, 0); // no lighting: the untextured sphere shows white
    d3d_set_render_state(22, 1);  // no culling: the disc is there whichever way faces wind
    host_dev_set_texture(dev, 0, nullptr);
    const uint32_t w = sc_screen.width, h = sc_screen.height;
    HostRect all = {0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    ASSERT_EQ(host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0),
              HOST_OK);
    ASSERT_EQ(host_dev_begin_scene(dev), HOST_OK);
    ASSERT_EQ(d3d_set_proj_transform(), 0);
    ASSERT_EQ(d3d_set_view_transform(0, 0, 0, 0, 0, 0), 0);
    D3DMATRIX world;
    d3d_make_world_matrix(0, 0, 100, 1.0f, 0, 0, 0, &world);
    ASSERT_EQ(host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, &world._11), HOST_OK);
    ASSERT_EQ(host_dev_draw_indexed_vb(dev, HOST_PT_TRIANGLELIST,
                                       static_cast<HostObject *>(model->static_vb), 0,
                                       model->vertex_count, model->indexes, model->index_count, 0),
              HOST_OK);
    ASSERT_EQ(host_dev_end_scene(dev), HOST_OK);

    std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
    ASSERT_EQ(host_gfx_read_back_buffer(picture.data(), w, h), 1);
    auto at = [&](uint32_t x, uint32_t y) { return picture[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
    // Radius 20 at distance 100 spans about a fifth of the focal length on screen.
    uint32_t cx = w / 2, cy = h / 2;
    uint32_t disc = static_cast<uint32_t>(20.0f / 100.0f * sc_screen.focal_length);
    EXPECT_NE(at(cx, cy), 0u);
    EXPECT_NE(at(cx + disc / 2, cy), 0u);
    EXPECT_NE(at(cx, cy - disc / 2), 0u);
    EXPECT_EQ(at(cx + disc + 40, cy), 0u);
    EXPECT_EQ(at(cx, cy + disc + 40), 0u);
    EXPECT_EQ(at(5, 5), 0u);
}

} // namespace
