// Shared by the renderer tests: a null display with its device, the model pools, the placed-model
// and cull tables, and a textured sphere model to draw.
#pragma once
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ui/ui.h"

#include <memory>
#include <vector>

// Opens the null display at 1280 by 1024 with 32 bits per pixel and points the model, poly, view,
// cull and primitive globals at vectors the fixture owns. It also makes two 8 by 8 textures in
// slots 1 and 2 and a sphere textured from slot 1. TearDown releases these and sets each such
// global back to null, so no later test reaches freed storage.
class RenderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
        mt_create_angle_tables();
        host_gfx_reset_test_controls();
        video_text.assign(IN_VIDEO_DESCRIPTION_SIZE, 0);
        in_video_description = video_text.data();
        in_video_settings = INT_video_settings{};
        in_video_settings.width = in_video_settings.height = in_video_settings.bits_per_pixel = -1;
        in_video_settings.surface_text_size = -1;
        in_user_settings.hi_alt_detail = -1;
        in_user_settings.ambient_level = 64;
        in_choose_display_mode = 1;
        d3d_choose_device = 1;
        d3d_best_device = -1;
        in_use_static_vbs = 0;
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = 32;
        in_set_screen_geometry();
        // On failure, the message carries the error log, so the reason the screen did not open is
        // shown.
        ASSERT_EQ(in_screen_init(), 0) << read_file("error_fl.txt");
        in_set_screen_geometry();

        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        // Record sizes are looked up by class number c + 1, while the pools are indexed from 0.
        // Each pool holds the class's record count of such records, zeroed.
        for (int c = 0; c < SP_CLASSES; ++c) {
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        // Holds one entry more than RN_MAX_POLYS.
        polys.assign(RN_MAX_POLYS + 1, RNT_poly{});
        rn_polys = polys.data();
        view_objects.assign(CL_MAX_OBJECTS, CLT_view_object{});
        cl_view_objects = view_objects.data();
        cull.assign(CL_MAX_OBJECTS, CLT_cull_object{});
        cl_cull_list = cull.data();
        mouse.assign(CL_MAX_OBJECTS, CLT_cull_object{});
        mouse_sel_objects = mouse.data();
        prims.assign(CL_MAX_PRIMITIVES, CLT_view_primitive{});
        cl_view_primitives = prims.data();
        // The counts start at zero, so each test sees empty view, cull, mouse and primitive lists.
        cl_view_object_count = cl_cull_count = mouse_sel_object_count = 0;
        cl_view_primitive_count = 0;
        sc_view = SCT_view{};
        sc_screen_mode = 0;
        rn_night = 0;

        bm_textures[1] = BMT_texture{};
        bm_textures[1].width = bm_textures[1].height = 8;
        bm_textures[1].surface = dd_create_surface(8, 8, HOST_CAPS_TEXTURE, 0);
        // Slot 2 copies slot 1's size but gets its own surface, so the two textures can be told
        // apart by surface pointer.
        bm_textures[2] = bm_textures[1];
        bm_textures[2].surface = dd_create_surface(8, 8, HOST_CAPS_TEXTURE, 0);
        sphere_id = make_sphere(10.0f, &bm_textures[1]);
        rnstb_enabled = false; // the part-by-part drawing; a test of the batches turns them on
        rnshb_enabled = false;
        ut_trace_file_on = 1;
        ut_restart_trace_file();
    }
    void TearDown() override
    {
        ut_trace_file_on = 0;
        dd_release_surface(bm_textures[1].surface);
        dd_release_surface(bm_textures[2].surface);
        bm_textures[1] = bm_textures[2] = BMT_texture{};
        // Batches are released before batching is turned back on, so none built over this test's
        // station and model tables outlives them.
        rnstb_release_batches();
        rnstb_enabled = true;
        rnshb_release_batches();
        rnshb_enabled = true;
        d3d_release_device();
        in_release_static_vbs();
        dd_release_display();
        in_video_description = nullptr; // the text was the fixture's own
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
        rn_polys = nullptr;
        cl_view_objects = nullptr;
        cl_cull_list = nullptr;
        mouse_sel_objects = nullptr;
        cl_view_primitives = nullptr;
        ut_close_diag_log();
        TempDirTest::TearDown();
    }

    // A converted sphere model with the given texture (null: untextured); its poly-def id.
    uint32_t make_sphere(float radius, BMT_texture *texture)
    {
        auto comp = std::make_unique<SDT_comp_poly_def>();
        sdsp_create_sphere(comp.get(), radius, 1);
        sd_det_vertex_normals(comp.get());
        uint32_t id = SP_NO_POLY_DEF;
        sd_create_d3d_structure(&id, comp.get());
        // An id past the table, or one without a model, is returned with no texture set.
        if (id < SP_POLY_TABLE_SIZE && sp_poly_table[id].model)
            sp_poly_table[id].model->texture = texture;
        return id;
    }
    // Returns a poly from rn_init_poly with the given model and mode, and with z at 100.
    RNT_poly fresh(uint32_t id, uint8_t mode)
    {
        RNT_poly p;
        rn_init_poly(&p);
        p.poly_def_id = id;
        p.render_mode = mode;
        p.z = 100.0f;
        return p;
    }
    // The error log's entries, without the header the log opens with.
    std::string errors()
    {
        std::string s = read_file("error_fl.txt");
        const std::string head = "\nSTART ERROR";
        // Without the header at the start, the whole file is returned. errors() is therefore ""
        // only when the log holds just its header.
        return s.compare(0, head.size(), head) == 0 ? s.substr(head.size()) : s;
    }
    std::string traces() { return read_file("trace_fl.txt"); }
    uint32_t state(uint32_t s) const { return d3d_render_states[s]; }

    std::vector<char> video_text;
    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
    std::vector<RNT_poly> polys;
    std::vector<CLT_view_object> view_objects;
    std::vector<CLT_cull_object> cull, mouse;
    std::vector<CLT_view_primitive> prims;
    uint32_t sphere_id = SP_NO_POLY_DEF;
};
