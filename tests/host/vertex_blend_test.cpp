// Vertex formats by their position kind and texture sets, the CPU's one-weight blend, and the
// device accepting that blending and its second world matrix.
#include "host/host.h"
#include "host/host_gfx_native.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VertexLayout, FormatsDecodeByPositionKindAndSets)
{
    struct Case {
        uint32_t fvf;
        uint32_t stride, weights;
        int32_t weight, normal, diffuse, specular;
        uint32_t sets;
        int32_t set0, set1;
        bool pretransformed;
    } cases[] = {
        {0x112, 32, 0, -1, 12, -1, -1, 1, 24, -1, false}, // position, normal, one set
        {0x1C4, 32, 0, -1, -1, 16, 20, 1, 24, -1, true},  // screen space, both colours
        // The water's: a weight after the position, which is not a screen-space one.
        {0x156, 40, 1, 12, 16, 28, -1, 1, 32, -1, false},
        {0x252, 44, 0, -1, 12, 24, -1, 2, 28, 36, false}, // the land's: two sets
        {0x00E, 32, 5, 12, -1, -1, -1, 0, -1, -1, false}, // five weights
    };
    for (const Case &c : cases) {
        const HostVertexLayout l = host_vertex_layout(c.fvf);
        SCOPED_TRACE(testing::Message() << std::hex << c.fvf);
        EXPECT_EQ(l.stride, c.stride);
        EXPECT_EQ(l.weights, c.weights);
        EXPECT_EQ(l.weight, c.weight);
        EXPECT_EQ(l.normal, c.normal);
        EXPECT_EQ(l.diffuse, c.diffuse);
        EXPECT_EQ(l.specular, c.specular);
        EXPECT_EQ(l.tex_sets, c.sets);
        EXPECT_EQ(l.tex_offset[0], c.set0);
        EXPECT_EQ(l.tex, c.set0);
        EXPECT_EQ(l.tex_offset[1], c.set1);
        EXPECT_EQ(l.pretransformed, c.pretransformed);
    }
    // A set of three floats (size bits 01 at bit 16) moves the next set along.
    const HostVertexLayout three = host_vertex_layout(0x10202);
    EXPECT_EQ(three.tex_size[0], 3);
    EXPECT_EQ(three.tex_offset[1], 24);
    EXPECT_EQ(three.stride, 32u);
}

struct WaterVertex {
    float p[3];
    float weight;
    float n[3];
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(WaterVertex) == 40);

TEST(VertexBlend, WeightOneGivesWorldAndZeroGivesWorld1)
{
    // WORLD moves by (10, 0, 0); WORLD1 scales by 2 and moves by (0, 20, 0); the view moves by
    // (0, 0, 5) and turns x into y.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    const float world1[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 20, 0, 1};
    const float view[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    const HostVertexLayout l = host_vertex_layout(0x156);
    WaterVertex in[3] = {{{1, 2, 3}, 1.0f, {0, 0, 1}, 0x80123456u, 0.5f, 0.25f},
                         {{1, 2, 3}, 0.0f, {1, 0, 0}, 0x11223344u, 0.75f, 1.0f},
                         {{1, 2, 3}, 0.25f, {0, 1, 0}, 0, 0, 0}};
    WaterVertex out[3];
    host_vertex_blend(reinterpret_cast<const uint8_t *>(in), reinterpret_cast<uint8_t *>(out), 3, l,
                      world, world1, view);
    // Weight 1: (11, 2, 3) through the view: (-2, 11, 8).
    EXPECT_FLOAT_EQ(out[0].p[0], -2.0f);
    EXPECT_FLOAT_EQ(out[0].p[1], 11.0f);
    EXPECT_FLOAT_EQ(out[0].p[2], 8.0f);
    EXPECT_FLOAT_EQ(out[0].n[2], 1.0f);
    // Weight 0: (2, 24, 6) through the view: (-24, 2, 11); the normal through the inverse
    // transpose of a scale by 2 halves, then turns.
    EXPECT_FLOAT_EQ(out[1].p[0], -24.0f);
    EXPECT_FLOAT_EQ(out[1].p[1], 2.0f);
    EXPECT_FLOAT_EQ(out[1].p[2], 11.0f);
    EXPECT_FLOAT_EQ(out[1].n[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1].n[1], 0.5f);
    // A quarter of the way: 0.25 x (-2, 11, 8) + 0.75 x (-24, 2, 11).
    EXPECT_FLOAT_EQ(out[2].p[0], -18.5f);
    EXPECT_FLOAT_EQ(out[2].p[1], 4.25f);
    EXPECT_FLOAT_EQ(out[2].p[2], 10.25f);
    // Everything but the position and the normal is copied as it was.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out[k].weight, in[k].weight);
        EXPECT_EQ(out[k].colour, in[k].colour);
        EXPECT_EQ(out[k].u, in[k].u);
        EXPECT_EQ(out[k].v, in[k].v);
    }
}

TEST(VertexBlend, DeviceTakesOneWeightAndTheSecondWorldMatrix)
{
    host_gfx_reset_test_controls();
    HostObject *dd = nullptr, *primary = nullptr, *back = nullptr, *d3d = nullptr, *dev = nullptr;
    ASSERT_EQ(host_dd_create(&dd), HOST_OK);
    ASSERT_EQ(host_dd_set_display_mode(dd, 64, 48, 32, 0, 0), HOST_OK);
    HostSurfaceDesc desc = {};
    desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX;
    ASSERT_EQ(host_dd_create_surface(dd, &desc, &primary), HOST_OK);
    ASSERT_EQ(host_surface_get_attached(primary, HOST_CAPS_BACKBUFFER, &back), HOST_OK);
    ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
    ASSERT_EQ(host_d3d_create_device(d3d, HOST_IID_TNL_HAL_DEVICE, back, &dev), HOST_OK);

    EXPECT_EQ(host_dev_set_render_state(dev, 151, 1), HOST_OK);
    EXPECT_EQ(host_dev_set_render_state(dev, 151, 2), HOST_E_UNSUPPORTED) << "two weights";
    EXPECT_EQ(host_dev_set_render_state(dev, 151, 0), HOST_OK);
    const float m[16] = {1.001f, 0, 0, 0, 0, 1.001f, 0, 0, 0, 0, 1.001f, 0, 7, 8, 9, 1};
    EXPECT_EQ(host_dev_set_transform(dev, HOST_TRANSFORM_WORLD1, m), HOST_OK);
    EXPECT_EQ(std::memcmp(host_gfx_stats.world1, m, sizeof m), 0);
    EXPECT_EQ(host_dev_set_transform(dev, 4, m), HOST_E_INVALID);
    EXPECT_EQ(host_dev_set_transform(dev, 256, m), HOST_E_INVALID);

    // A water buffer: 40-byte vertices, drawn as a list.
    HostVertexBufferDesc vdesc = {16, HOST_VBCAPS_WRITEONLY, 0x156, 7300};
    HostObject *vb = nullptr;
    ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &vdesc, &vb, 0), HOST_OK);
    void *data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(host_vb_lock(vb, 0x2020, &data, &size), HOST_OK);
    EXPECT_EQ(size, 7300u * 40u);
    ASSERT_EQ(host_vb_unlock(vb), HOST_OK);
    EXPECT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 7299, 0), HOST_OK);
    host_release(vb);
    for (HostObject *o : {dev, d3d, back, primary, dd})
        host_release(o);
    EXPECT_EQ(host_gfx_stats.live_objects, 0u);
}

} // namespace
