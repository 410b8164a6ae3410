// The 2-D image on the null display: what is read back and drawn over the GL picture, and when.
#include "host/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The fixture builds the chain the null display needs: a 64×48, 32-bit mode, a primary surface
// with its attached back buffer, the Direct3D object and a device drawing to that back buffer. The
// test controls are reset before any of these are made.
class HostGfxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_gfx_reset_test_controls();
        ASSERT_EQ(host_dd_create(&dd), HOST_OK);
        ASSERT_EQ(host_dd_set_display_mode(dd, 64, 48, 32, 0, 0), HOST_OK);
        HostSurfaceDesc desc = {};
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX;
        ASSERT_EQ(host_dd_create_surface(dd, &desc, &primary), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(primary, HOST_CAPS_BACKBUFFER, &back), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
        ASSERT_EQ(host_d3d_create_device(d3d, HOST_IID_TNL_HAL_DEVICE, back, &dev), HOST_OK);
    }
    void TearDown() override
    {
        // Objects are released in the reverse order of their creation. The live-object count must
        // then return to zero, so any object a test leaks fails that test.
        for (HostObject *o : {dev, d3d, back, primary, dd})
            host_release(o);
        EXPECT_EQ(host_gfx_stats.live_objects, 0u);
    }
    void write_row(int y, uint32_t colour)
    {
        HostSurfaceDesc d = {};
        ASSERT_EQ(host_surface_lock(back, &d, 0), HOST_OK);
        // Rows are addressed through the pitch the lock returns, not 64 × 4, since a row may carry
        // padding.
        for (int x = 0; x < 64; ++x)
            std::memcpy(static_cast<uint8_t *>(d.surface) + y * d.pitch + x * 4, &colour, 4);
        ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    }
    void gl_draw()
    {
        // A zeroed triangle is enough: each draw is the point at which the 2-D image is synced
        // over the GL picture.
        const float v[3][8] = {};
        ASSERT_EQ(host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX, v, 3, 0), HOST_OK);
    }
    HostObject *dd = nullptr, *primary = nullptr, *back = nullptr, *d3d = nullptr, *dev = nullptr;
};

TEST_F(HostGfxTest, OnlyChangedRowRunsAreDrawnOverTheGlPicture)
{
    gl_draw(); // the first image goes over whole: GL's picture was never synced
    write_row(3, 0x112233);
    gl_draw();
    // After both draws exactly 48 rows have been counted, the full screen height.
    EXPECT_EQ(host_gfx_stats.rows_uploaded, 48u);
    // The counters are cleared so the checks below see only the next draw.
    host_gfx_stats.rows_uploaded = host_gfx_stats.row_runs_uploaded = 0;
    write_row(2, 0x445566);
    write_row(40, 0x445566);
    gl_draw();
    // Rows 2 and 40 go as two one-row runs, not as a single run of rows 2 to 40.
    EXPECT_EQ(host_gfx_stats.row_runs_uploaded, 2u) << "rows far apart move separately";
    EXPECT_EQ(host_gfx_stats.rows_uploaded, 2u);
    host_gfx_stats.rows_uploaded = 0;
    HostSurfaceDesc d = {};
    // A lock that writes nothing marks no row as changed, so the next draw uploads no rows.
    ASSERT_EQ(host_surface_lock(back, &d, 0), HOST_OK); // reads back, writes nothing
    ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    gl_draw();
    EXPECT_EQ(host_gfx_stats.rows_uploaded, 0u);
}

TEST_F(HostGfxTest, ReadBackOnlyWhileGlIsAheadAndWholeFillDropsTheGlPicture)
{
    HostSurfaceDesc d = {};
    ASSERT_EQ(host_surface_lock(back, &d, 0), HOST_OK);
    ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    // Before any GL draw there is nothing to read back from GL.
    EXPECT_EQ(host_gfx_stats.read_backs, 0u);
    gl_draw();
    ASSERT_EQ(host_surface_lock(back, &d, 0), HOST_OK);
    // A second lock while the first is held fails.
    EXPECT_EQ(host_surface_lock(back, &d, 0), HOST_E_FAIL) << "a surface locks once";
    ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    EXPECT_EQ(host_gfx_stats.read_backs, 1u);
    gl_draw();
    // A null rectangle fills the whole surface.
    ASSERT_EQ(host_surface_fill(back, nullptr, 0x00FF00), HOST_OK);
    ASSERT_EQ(host_surface_lock(back, &d, 0), HOST_OK);
    ASSERT_EQ(host_surface_unlock(back), HOST_OK);
    EXPECT_EQ(host_gfx_stats.read_backs, 1u) << "the fill covered everything GL drew";
    host_gfx_stats.rows_uploaded = 0;
    gl_draw();
    EXPECT_EQ(host_gfx_stats.rows_uploaded, 48u) << "GL's picture is not the synced one any more";
}

TEST_F(HostGfxTest, FailedCallsReturnTheChosenCodeAndLeaveNoObject)
{
    // The next vertex-buffer creation is made to fail with out-of-memory. The retry below
    // succeeds.
    host_gfx_fail_call(HOST_CALL_CREATE_VB, HOST_E_OUT_OF_MEMORY, 1);
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, 10};
    HostObject *vb = nullptr;
    EXPECT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_E_OUT_OF_MEMORY);
    EXPECT_EQ(vb, nullptr);
    ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_OK);
    // A draw naming vertices past the buffer is refused before it reaches the device.
    uint16_t indices[3] = {0, 1, 10};
    // Index 10, and the range of 6 vertices starting at 5 (which ends at 10), both reach vertex
    // 10. Both draws are refused with HOST_E_INVALID.
    EXPECT_EQ(host_dev_draw_indexed_vb(dev, HOST_PT_TRIANGLELIST, vb, 0, 10, indices, 3, 0),
              HOST_E_INVALID);
    EXPECT_EQ(host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 5, 6, 0), HOST_E_INVALID);
    host_release(vb);
}

TEST_F(HostGfxTest, SurfacesAndVertexBuffersStartZeroedOnReusedMemory)
{
    // Each round writes its blocks whole and frees them, so the next round's blocks of the same
    // sizes are likely to reuse that memory: they must still start as zeros.
    for (int round = 0; round < 3; ++round) {
        // Several square sizes are tried, and each is checked over pitch × side bytes, so row
        // padding must also start as zero.
        for (uint32_t side : {8u, 512u, 1024u}) {
            HostSurfaceDesc desc = {};
            desc.width = desc.height = side;
            desc.pixel_format.bit_count = 32;
            HostObject *texture = nullptr;
            ASSERT_EQ(host_dd_create_surface(dd, &desc, &texture), HOST_OK);
            HostSurfaceDesc d = {};
            ASSERT_EQ(host_surface_lock(texture, &d, 0), HOST_OK);
            const auto *bytes = static_cast<const uint8_t *>(d.surface);
            const size_t size = static_cast<size_t>(d.pitch) * side;
            EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<std::ptrdiff_t>(size))
                << side << " x " << side << ", round " << round;
            // A nonzero pattern is written so that reused memory would show through on the next
            // round if it were not cleared.
            std::memset(d.surface, 0xA5, size);
            ASSERT_EQ(host_surface_unlock(texture), HOST_OK);
            host_release(texture);
        }
        HostVertexBufferDesc vdesc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, 40000};
        HostObject *vb = nullptr;
        ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &vdesc, &vb, 0), HOST_OK);
        void *data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(host_vb_lock(vb, 0, &data, &size), HOST_OK);
        const auto *bytes = static_cast<const uint8_t *>(data);
        // The whole locked size of the 40000-vertex buffer must read as zeros.
        EXPECT_EQ(std::count(bytes, bytes + size, 0), static_cast<std::ptrdiff_t>(size)) << round;
        std::memset(data, 0x5A, size);
        ASSERT_EQ(host_vb_unlock(vb), HOST_OK);
        host_release(vb);
    }
}

} // namespace
