// Shared by the sdl test programs: each test opens the game's own display, 1280 x 1024 at 32
// bits in a window under Xvfb, in a fresh temporary folder, and closes it again. Tests that draw
// models also take the model tables and the static vertex buffers.
#pragma once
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

class SdlDisplayTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(prepare());
        ASSERT_NO_FATAL_FAILURE(open_display());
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

    // Files, variables and settings a test wants before the logs start and the display opens.
    virtual void prepare() {}

    // The model table, every class's pool and the static vertex buffers filled from them.
    void open_models()
    {
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) * sp_poly_classes[c].records, 0);
            sp_poly_defs[c] = pools[c].data();
        }
        in_fill_static_vbs();
    }

    // A kit model converted into the model table with its vertex normals, wearing `texture`.
    uint32_t convert_model(SDT_comp_poly_def *comp, BMT_texture *texture)
    {
        sd_det_vertex_normals(comp);
        uint32_t id = SP_NO_POLY_DEF;
        sd_create_split_d3d_structure(&id, comp);
        EXPECT_LT(id, static_cast<uint32_t>(SP_POLY_TABLE_SIZE));
        if (id < SP_POLY_TABLE_SIZE && sp_poly_table[id].model)
            sp_poly_table[id].model->texture = texture;
        return id;
    }

    // A square texture of `size` texels in one colour, its record reset.
    static void make_texture(BMT_texture &t, uint32_t size, uint32_t colour)
    {
        t = BMT_texture{};
        t.width = t.height = static_cast<decltype(t.width)>(size);
        t.surface = dd_create_surface(size, size, HOST_CAPS_TEXTURE, 0);
        ASSERT_NE(t.surface, nullptr);
        fill_surface(t.surface, colour);
    }

    // Every pixel of a surface in one colour, at 16 or 32 bits.
    static void fill_surface(HostObject *surface, uint32_t c)
    {
        HostSurfaceDesc d = {};
        d.size = 124;
        ASSERT_EQ(host_surface_lock(surface, &d, HOST_LOCK_WAIT), HOST_OK);
        for (uint32_t y = 0; y < d.height; ++y)
            for (uint32_t x = 0; x < d.width; ++x) {
                uint8_t *row = static_cast<uint8_t *>(d.surface) + static_cast<size_t>(y) * d.pitch;
                if (d.pixel_format.bit_count == 16)
                    reinterpret_cast<uint16_t *>(row)[x] =
                        static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x1F));
                else
                    reinterpret_cast<uint32_t *>(row)[x] = c;
            }
        ASSERT_EQ(host_surface_unlock(surface), HOST_OK);
    }

    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];

private:
    static int64_t test_proc(uint32_t, uint64_t, int64_t) { return 0; }

    void open_display()
    {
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
    }

    static inline char video_text[IN_VIDEO_DESCRIPTION_SIZE];
};
