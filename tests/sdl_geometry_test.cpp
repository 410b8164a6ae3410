// A sphere built by the geometry kit, converted and drawn from its static vertex buffer by the sdl
// display under Xvfb: it must show as a disc at the screen centre.
#include "sdl_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

class SdlGeometry : public SdlDisplayTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        open_models();
    }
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
