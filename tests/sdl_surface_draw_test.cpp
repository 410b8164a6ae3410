// The sdl device drawing the surface's vertex formats under Xvfb: the water's one-weight blend
// between two world matrices, the land's two texture sets and its two-pass detail cross-fade, and
// the water's Z bias over a sea floor in the same plane.
#include "host/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t W = 1280, H = 1024;

struct WaterVertex { // 0x156
    float p[3];
    float weight;
    float n[3];
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(WaterVertex) == 40);

struct LandVertex { // 0x252
    float p[3];
    float n[3];
    uint32_t colour;
    float u0, v0, u1, v1;
};
static_assert(sizeof(LandVertex) == 44);

// Render and texture-stage state numbers as the device takes them.
enum : uint32_t {
    RS_ZENABLE = 7, RS_SRCBLEND = 19, RS_DESTBLEND = 20, RS_CULLMODE = 22, RS_ALPHABLEND = 27,
    RS_ZBIAS = 47, RS_LIGHTING = 137, RS_AMBIENT = 139, RS_COLORVERTEX = 141,
    RS_DIFFUSESOURCE = 145, RS_AMBIENTSOURCE = 147, RS_VERTEXBLEND = 151,
    TSS_COLOROP = 1, TSS_COLORARG1 = 2, TSS_COLORARG2 = 3, TSS_ALPHAOP = 4, TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6, TSS_TEXCOORDINDEX = 11, TSS_ADDRESS = 12, TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
};

// The game's projection: 60 degrees each way, near plane at 5, no far plane.
const float projection[16] = {1.732f, 0, 0, 0, 0, 1.732f, 0, 0, 0, 0, 1, 1, 0, 0, -5, 0};

int64_t test_proc(uint32_t, uint64_t, int64_t)
{
    return 0;
}

class SdlSurfaceDraw : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("DEEPFIELD_WINDOWED", "1", 1);
        host_register_class("WINCLASS1", test_proc);
        ASSERT_EQ(host_create_window("GAME", 400, 300), 1);
    }
    static void TearDownTestSuite() { host_destroy_window(); }

    void SetUp() override
    {
        ASSERT_EQ(host_dd_create(&dd), HOST_OK);
        ASSERT_EQ(host_dd_set_display_mode(dd, W, H, 32, 0, 0), HOST_OK);
        HostSurfaceDesc desc = {};
        desc.size = 124;
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX |
                    HOST_CAPS_3DDEVICE | HOST_CAPS_VIDEOMEMORY;
        ASSERT_EQ(host_dd_create_surface(dd, &desc, &primary), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(primary, HOST_CAPS_BACKBUFFER, &back), HOST_OK);
        HostSurfaceDesc zdesc = {};
        zdesc.caps = HOST_CAPS_ZBUFFER;
        zdesc.width = W;
        zdesc.height = H;
        zdesc.pixel_format.bit_count = 32;
        ASSERT_EQ(host_dd_create_surface(dd, &zdesc, &z), HOST_OK);
        ASSERT_EQ(host_surface_add_attached(back, z), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
        ASSERT_EQ(host_d3d_create_device(d3d, HOST_IID_TNL_HAL_DEVICE, back, &dev), HOST_OK);
        host_dev_set_render_state(dev, RS_LIGHTING, 0); // vertex colours show as they are
        host_dev_set_render_state(dev, RS_CULLMODE, 1);
        host_dev_set_render_state(dev, RS_ZENABLE, 1);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, identity);
        host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, identity);
        host_dev_set_transform(dev, HOST_TRANSFORM_PROJECTION, projection);
        clear();
    }

    void TearDown() override
    {
        for (HostObject *t : textures)
            host_release(t);
        textures.clear();
        for (HostObject **o : {&vb, &dev, &d3d, &z, &back, &primary, &dd}) {
            host_release(*o);
            *o = nullptr;
        }
    }

    void clear()
    {
        HostRect all = {0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
        host_dev_clear(dev, 1, &all, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    }

    // A vertex buffer of the format holding the vertices (written through a discarding lock).
    void fill_buffer(uint32_t fvf, const void *vertices, uint32_t count, uint32_t stride)
    {
        host_release(vb);
        vb = nullptr;
        HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, fvf, 7300};
        ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_OK);
        void *data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(host_vb_lock(vb, 0x2020, &data, &size), HOST_OK);
        std::memcpy(data, vertices, static_cast<size_t>(count) * stride);
        ASSERT_EQ(host_vb_unlock(vb), HOST_OK);
    }

    // A 2 x 2 texture: the left column one colour, the right another.
    HostObject *texture(uint32_t left, uint32_t right)
    {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        desc.caps = HOST_CAPS_TEXTURE;
        desc.width = desc.height = 2;
        desc.pixel_format = {32, HOST_PF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
        HostObject *t = nullptr;
        EXPECT_EQ(host_dd_create_surface(dd, &desc, &t), HOST_OK);
        HostSurfaceDesc lock = {};
        EXPECT_EQ(host_surface_lock(t, &lock, 0), HOST_OK);
        auto *texels = static_cast<uint32_t *>(lock.surface);
        texels[0] = texels[2] = left;
        texels[1] = texels[3] = right;
        host_surface_unlock(t);
        textures.push_back(t);
        return t;
    }

    uint32_t pixel(int x, int y)
    {
        picture.resize(W * H);
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), W, H), 1);
        return picture[y * W + x];
    }

    // Where an eye-space point lands on the screen.
    static void project(float x, float y, float zz, int *px, int *py)
    {
        *px = static_cast<int>((1.732f * x / zz + 1.0f) * 0.5f * W);
        *py = static_cast<int>((1.0f - 1.732f * y / zz) * 0.5f * H);
    }

    HostObject *dd = nullptr, *primary = nullptr, *back = nullptr, *z = nullptr, *d3d = nullptr,
               *dev = nullptr, *vb = nullptr;
    std::vector<HostObject *> textures;
    std::vector<uint32_t> picture;
};

// The pin of the blend: weight 1 puts the vertices where WORLD does, weight 0 where WORLD1 does;
// the view applies to both, and the rest of the 40-byte vertex (colour at 28, texture at 32) is
// read where the format puts it.
TEST_F(SdlSurfaceDraw, WaterWeightOneDrawsAtWorldAndZeroAtWorld1)
{
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -6, 0, 0, 1};
    const float world1[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 6, 0, 0, 1};
    host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, view);
    host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, world);
    ASSERT_EQ(host_dev_set_transform(dev, HOST_TRANSFORM_WORLD1, world1), HOST_OK);
    host_dev_set_texture(dev, 0, texture(0x0000FF, 0xFF00FF));
    int left_x, left_y, right_x, right_y, mid_x, mid_y;
    project(-7, -1, 25, &left_x, &left_y); // the triangle's centroid moved by WORLD
    project(5, -1, 25, &right_x, &right_y);
    project(-1, -1, 25, &mid_x, &mid_y);
    for (float weight : {1.0f, 0.0f, 0.5f}) {
        SCOPED_TRACE(weight);
        // Half-grey vertices over the texture's right column: (0x80, 0, 0x80).
        const WaterVertex v[3] = {{{-3, -3, 20}, weight, {0, 0, -1}, 0xFF808080u, 0.75f, 0.25f},
                                  {{3, -3, 20}, weight, {0, 0, -1}, 0xFF808080u, 0.75f, 0.25f},
                                  {{-3, 3, 20}, weight, {0, 0, -1}, 0xFF808080u, 0.75f, 0.25f}};
        fill_buffer(0x156, v, 3, sizeof(WaterVertex));
        clear();
        ASSERT_EQ(host_dev_set_render_state(dev, RS_VERTEXBLEND, 1), HOST_OK);
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 3, 0), HOST_OK);
        host_dev_set_render_state(dev, RS_VERTEXBLEND, 0);
        const uint32_t drawn = 0x800080u;
        EXPECT_EQ(pixel(left_x, left_y), weight == 1.0f ? drawn : 0u);
        EXPECT_EQ(pixel(right_x, right_y), weight == 0.0f ? drawn : 0u);
        EXPECT_EQ(pixel(mid_x, mid_y), weight == 0.5f ? drawn : 0u);
    }
    // Blending off: the weight is skipped over and WORLD alone places the vertices.
    clear();
    ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 3, 0), HOST_OK);
    EXPECT_EQ(pixel(left_x, left_y), 0x800080u);
    EXPECT_EQ(pixel(mid_x, mid_y), 0u);
    host_dev_set_texture(dev, 0, nullptr);
}

// The land's detail draw on two triangles: a vertex alpha of 255 keeps pass 1's detail tile, 0
// shows pass 2's. Stage 0 reads coordinate set 0 (the surface texture's white texel), stage 1
// set 1 (the detail textures' right columns); lit through the vertex colour by a white ambient.
TEST_F(SdlSurfaceDraw, DetailPassesCrossFadeByVertexAlpha)
{
    HostObject *surface = texture(0xFFFFFF, 0x000000);
    HostObject *detail1 = texture(0x0000FF, 0xFF0000);
    HostObject *detail2 = texture(0x00FFFF, 0x00FF00);
    auto corner = [](float x, float y, uint32_t alpha) {
        return LandVertex{{x, y, 20}, {0, 0, -1}, alpha << 24 | 0xFFFFFFu, 0.25f, 0.25f, 0.75f, 0.25f};
    };
    // Left triangle opaque in alpha, right one clear.
    const LandVertex v[6] = {corner(-6, -4, 255), corner(-6, 4, 255), corner(-1, 4, 255),
                             corner(1, -4, 0), corner(6, 4, 0), corner(6, -4, 0)};
    fill_buffer(0x252, v, 6, sizeof(LandVertex));
    host_dev_set_render_state(dev, RS_LIGHTING, 1);
    host_dev_set_render_state(dev, RS_AMBIENT, 0xFFFFFFFFu);
    HostMaterial m = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 0.8f}, {0, 0, 0, 0}, 50};
    host_dev_set_material(dev, &m);
    host_dev_set_render_state(dev, RS_COLORVERTEX, 1);
    host_dev_set_render_state(dev, RS_DIFFUSESOURCE, 1);
    host_dev_set_render_state(dev, RS_AMBIENTSOURCE, 1);
    const uint32_t stage[2][8][2] = {
        {{TSS_COLOROP, 4}, {TSS_COLORARG1, 2}, {TSS_COLORARG2, 0}, {TSS_ALPHAOP, 1},
         {TSS_ALPHAARG1, 2}, {TSS_ALPHAARG2, 0}, {TSS_TEXCOORDINDEX, 0}, {TSS_ADDRESS, 1}},
        {{TSS_COLOROP, 4}, {TSS_COLORARG1, 2}, {TSS_COLORARG2, 1}, {TSS_ALPHAOP, 1},
         {TSS_ALPHAARG1, 3}, {TSS_ALPHAARG2, 0}, {TSS_TEXCOORDINDEX, 1}, {TSS_ADDRESS, 2}}};
    for (uint32_t s = 0; s < 2; ++s) {
        for (const auto &st : stage[s])
            host_dev_set_texture_stage_state(dev, s, st[0], st[1]);
        host_dev_set_texture_stage_state(dev, s, TSS_MAGFILTER, 2);
        host_dev_set_texture_stage_state(dev, s, TSS_MINFILTER, 2);
    }
    host_dev_set_texture(dev, 0, surface);
    host_dev_set_render_state(dev, RS_ALPHABLEND, 1);
    host_dev_set_render_state(dev, RS_SRCBLEND, 2); // ONE
    host_dev_set_render_state(dev, RS_DESTBLEND, 1); // ZERO
    host_dev_set_texture(dev, 1, detail1);
    ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 6, 0), HOST_OK);
    host_dev_set_render_state(dev, RS_SRCBLEND, 6);  // INVSRCALPHA
    host_dev_set_render_state(dev, RS_DESTBLEND, 5); // SRCALPHA
    host_dev_set_texture_stage_state(dev, 1, TSS_ALPHAARG1, 2);
    host_dev_set_texture(dev, 1, detail2);
    ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 6, 0), HOST_OK);

    int x, y;
    project(-5, 2, 20, &x, &y);
    EXPECT_EQ(pixel(x, y), 0xFF0000u) << "alpha 255: pass 1's detail texture";
    project(5, -2, 20, &x, &y);
    EXPECT_EQ(pixel(x, y), 0x00FF00u) << "alpha 0: pass 2's detail texture";

    host_dev_set_texture(dev, 1, nullptr);
    host_dev_set_texture_stage_state(dev, 1, TSS_COLOROP, 1);
    host_dev_set_texture_stage_state(dev, 1, TSS_TEXCOORDINDEX, 0);
    host_dev_set_render_state(dev, RS_ALPHABLEND, 0);
    host_dev_set_render_state(dev, RS_COLORVERTEX, 0);
}

// The surface lists' unlock: nothing goes to GL until a draw, which hands over the vertices it
// reaches, once; a rewrite after it is drawn as written, not from GL's old copy.
TEST_F(SdlSurfaceDraw, DeferredUnlockHandsOverWhatTheDrawReachesOnce)
{
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, 0x252, 7300};
    ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_OK);
    int x, y;
    project(-1, -1, 20, &x, &y);
    for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u}) {
        SCOPED_TRACE(colour);
        auto corner = [colour](float px, float py) {
            return LandVertex{{px, py, 20}, {0, 0, -1}, colour, 0, 0, 0, 0};
        };
        const LandVertex v[3] = {corner(-3, -3), corner(-3, 3), corner(3, -3)};
        void *data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(host_vb_lock(vb, 0x2020, &data, &size), HOST_OK);
        std::memcpy(data, v, sizeof v);
        const uint64_t before = host_gfx_stats.vertices_uploaded;
        ASSERT_EQ(host_vb_unlock_deferred(vb), HOST_OK);
        EXPECT_EQ(host_gfx_stats.vertices_uploaded, before);
        clear();
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 3, 0), HOST_OK);
        EXPECT_EQ(host_gfx_stats.vertices_uploaded, before + 3);
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 3, 0), HOST_OK);
        EXPECT_EQ(host_gfx_stats.vertices_uploaded, before + 3);
        EXPECT_EQ(pixel(x, y), colour & 0xFFFFFFu);
    }
    EXPECT_EQ(host_vb_unlock_deferred(vb), HOST_E_FAIL) << "not locked";
}

// The water's lighting: colour vertex on with every material source on the vertex colour. The
// vertex colour becomes ambient and diffuse; the specular, which GL cannot take from the vertex as
// well, is white, and the draw after it gets the material's own specular back.
TEST_F(SdlSurfaceDraw, LitWaterTakesVertexColourAndAWhiteHighlight)
{
    host_dev_set_render_state(dev, RS_LIGHTING, 1);
    host_dev_set_render_state(dev, RS_AMBIENT, 0xFF404040u);
    host_dev_set_render_state(dev, 29, 1); // specular on
    HostMaterial water = {{1, 1, 1, 0.8f}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 0}, 0};
    host_dev_set_material(dev, &water);
    // A light with no diffuse part: what it adds is the highlight alone (power 0: everywhere).
    HostLight light = {};
    light.type = HOST_LIGHT_DIRECTIONAL;
    light.specular = {0.5f, 0.5f, 0.5f, 1};
    light.direction[2] = 1;
    host_dev_set_light(dev, 0, &light);
    host_dev_light_enable(dev, 0, 1);
    const WaterVertex v[3] = {{{-6, -6, 20}, 1, {0, 0, -1}, 0xFF0000FFu, 0, 0},
                              {{6, -6, 20}, 1, {0, 0, -1}, 0xFF0000FFu, 0, 0},
                              {{-6, 6, 20}, 1, {0, 0, -1}, 0xFF0000FFu, 0, 0}};
    fill_buffer(0x156, v, 3, sizeof(WaterVertex));
    int x, y;
    project(-2, -2, 20, &x, &y);
    for (uint32_t source : {1u, 0u}) {
        SCOPED_TRACE(source);
        host_dev_set_render_state(dev, RS_COLORVERTEX, 1);
        host_dev_set_render_state(dev, RS_DIFFUSESOURCE, 1);
        host_dev_set_render_state(dev, RS_AMBIENTSOURCE, 1);
        host_dev_set_render_state(dev, 146, source); // specular: vertex colour, then material
        clear();
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 3, 0), HOST_OK);
        const uint32_t p = pixel(x, y);
        // Blue from the vertex colour under the 0x40 ambient, plus the highlight: 0.5 of white
        // (about 0x80) or of the material's 0.2 (about 0x1A) in every channel.
        const int highlight = source ? 0x80 : 0x1A;
        EXPECT_NEAR(static_cast<int>(p >> 16 & 255), highlight, 3);
        EXPECT_NEAR(static_cast<int>(p >> 8 & 255), highlight, 3);
        EXPECT_NEAR(static_cast<int>(p & 255), 0x40 + highlight, 3);
    }
    host_dev_light_enable(dev, 0, 0);
    host_dev_set_render_state(dev, RS_COLORVERTEX, 0);
}

// Sea and sea floor in one plane out to 2000 units, seen from 2.5 units above it and from 0.1,
// where the far faces are seen at a very low angle: the floor is drawn as land (GL's own
// transform), the sea blended on the CPU with Z bias 1, and no floor pixel shows through the sea.
TEST_F(SdlSurfaceDraw, WaterWithZBiasCoversTheSeaFloorInItsPlane)
{
    std::vector<LandVertex> floor;
    std::vector<WaterVertex> sea;
    // Strips of triangles growing with distance, as a surface's faces do.
    for (float z0 = -200, size = 8; z0 < 2000; z0 += size, size *= 1.15f)
        for (float x0 = -1000; x0 < 1000; x0 += 2 * size) {
            const float c[6][2] = {{x0, z0}, {x0 + 2 * size, z0}, {x0, z0 + size},
                                   {x0 + 2 * size, z0}, {x0 + 2 * size, z0 + size}, {x0, z0 + size}};
            for (const auto &k : c) {
                floor.push_back(LandVertex{{k[0], 0, k[1]}, {0, 1, 0}, 0xFFFF0000u, 0, 0, 0, 0});
                sea.push_back(WaterVertex{{k[0], 0, k[1]}, 0.5f, {0, 1, 0}, 0xFF0000FFu, 0, 0});
            }
        }
    ASSERT_LE(floor.size(), 7300u);
    const uint32_t n = static_cast<uint32_t>(floor.size());
    // The mesh lies away from the origin, turned a little, as the surface's frame does; the sea
    // swells about the mesh origin, which lies in its plane: the plane stays, the triangles slide
    // within it.
    const float mesh[16] = {0.995f, 0, 0.0998f, 0, 0, 1, 0, 0, -0.0998f, 0, 0.995f, 0,
                            1234.5f, -3.0f, -87.25f, 1};
    float swell[16], sink[16];
    for (int i = 0; i < 16; ++i) {
        swell[i] = mesh[i] * (i < 12 ? 1.0007f : 1.0f);
        sink[i] = mesh[i] * (i < 12 ? 0.9997f : 1.0f);
    }
    for (float height : {2.5f, 0.1f}) {
        SCOPED_TRACE(height);
        // The inverse of the mesh's turn, and its position moved to the eye at that height.
        const float view[16] = {0.995f, 0, -0.0998f, 0, 0, 1, 0, 0, 0.0998f, 0, 0.995f, 0,
                                -1219.6f, 3.0f - height, 210.0f, 1};
        host_dev_set_transform(dev, HOST_TRANSFORM_VIEW, view);
        host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, mesh);
        clear();
        fill_buffer(0x252, floor.data(), n, sizeof(LandVertex));
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, n, 0), HOST_OK);
        fill_buffer(0x156, sea.data(), n, sizeof(WaterVertex));
        host_dev_set_transform(dev, HOST_TRANSFORM_WORLD, swell);
        host_dev_set_transform(dev, HOST_TRANSFORM_WORLD1, sink);
        host_dev_set_render_state(dev, RS_VERTEXBLEND, 1);
        host_dev_set_render_state(dev, RS_ZBIAS, 1);
        ASSERT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, n, 0), HOST_OK);
        host_dev_set_render_state(dev, RS_ZBIAS, 0);
        host_dev_set_render_state(dev, RS_VERTEXBLEND, 0);
        picture.resize(W * H);
        ASSERT_EQ(host_gfx_read_back_buffer(picture.data(), W, H), 1);
        int floor_pixels = 0, sea_pixels = 0;
        for (uint32_t p : picture) {
            floor_pixels += p == 0xFF0000u;
            sea_pixels += p == 0x0000FFu;
        }
        EXPECT_GT(sea_pixels, 10000);
        EXPECT_EQ(floor_pixels, 0) << "the floor shows through the sea";
    }
}

} // namespace
