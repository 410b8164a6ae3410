// VIDEO OPTIONS: the display-mode list, W buffering, APPLY and SAVE, and the display-mode change
// that builds every display object and texture again for the new mode while the game runs.
#include "screens/options/options.h"
#include "screens/dock/advert.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "geometry/geometry_texture.h"
#include "platform/platform.h"
#include "render/render.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/window_util.h"
#include "weapons/weapons.h"

#include <cstring>

uint32_t op_video_selection = 0;
OPT_slot_state op_slot_state[BM_MAX_TEXTURES] = {};

namespace {

uint32_t op_video_options_switch = 1; // the record's word 16 as start-up left it
uint8_t op_mode_texel_bytes = 4;       // of the mode the texture blocks were taken at

} // namespace

/*
==================
op_init_video_window
==================
*/
void op_init_video_window()
{
    op_video_options_switch = in_video_settings.options_switch;
    op_mode_texel_bytes = static_cast<uint8_t>(txut_texel_bytes());
    op_video_selection = dd_display_mode_index < op_mode_count ? dd_display_mode_index : 0;
    WNT_window &w = *op_video_win;
    wnut_frame(w, "VIDEO OPTIONS", 20, 20, 460, 500, 80, 50, 460, 500);
    w.close_icon = 1;
    w.hidden = 1;
    const uint32_t *fill = &in_window_settings.fill_colour;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, fill, 20, 250, 390, 290, 100, 40);
    b.g.content_width = 400, b.g.content_height = 400;
    wnut_free_gadgets(b);
    WNT_pane_body &t = wnut_pane(w, 1, WN_PANE_TEXT, 1, fill, 20, 20, 390, 200, 100, 40);
    wnut_text_pane(t, in_video_description);

    auto gadget = [&](int index, uint8_t kind, const char *label, int32_t x, int32_t y) -> WNT_gadget & {
        WNT_gadget &g = wnut_gadget(b, index, kind, label, x, y, op_video_win_cb);
        g.alignment = 0;
        return g;
    };
    gadget(30, WN_LABEL, "Use W Buffer", 20, 140);
    gadget(31, WN_CHECK_BOX, "", 180, 140).d = &in_video_settings.use_w_buffer;
    WNT_gadget &list = gadget(60, WN_LIST, "         ", 150, 18);
    list.width = 30;
    list.height = static_cast<int32_t>(op_mode_count < 8 ? op_mode_count : 8);
    list.a.i = 0;
    list.b.u = op_mode_count;
    list.c.u = op_video_selection;
    list.d = op_mode_list;
    wn_clamp_list_scroll(&list);
    gadget(61, WN_LABEL, "Resolution", 20, 18);
    gadget(62, WN_LABEL, op_mode_count ? op_mode_list[op_video_selection].text : "", 20, 44);
    gadget(98, WN_PRESS_BUTTON, "SAVE", 27, 94).width = 100;
    gadget(99, WN_PRESS_BUTTON, "APPLY", 27, 74).width = 100;
}

/*
==================
op_video_win_cb

SAVE writes the mode in use, whatever is selected; APPLY acts only on another mode.
==================
*/
void op_video_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane;
    if (!op_video_win)
        return;
    WNT_pane_body &b = op_video_win->panes[0].body;
    const uint32_t selected = b.gadgets[60].c.u;
    if (selected < op_mode_count) {
        op_video_selection = selected;
        wn_set_label(b.gadgets[62].label, "%s", op_mode_list[selected].text);
    }
    if (gadget == 98 && scr_app.save_video_settings)
        op_report_save(scr_app.save_video_settings());
    if (gadget != 99 || op_video_selection == dd_display_mode_index || op_video_selection >= op_mode_count ||
        op_video_selection >= dd_display_mode_count)
        return;
    wn_prepare_status();
    wn_show_progress("INITIALISING : Screen Dimensions", 1, 2);
    const DDT_display_mode &m = dd_display_modes[op_video_selection];
    dd_display_mode_index = op_video_selection;
    in_video_settings.options_switch = op_video_options_switch;
    sc_screen.req_width = m.width;
    sc_screen.req_height = m.height;
    sc_screen.bits_per_pixel = m.bpp;
    in_video_settings.width = static_cast<int32_t>(m.width);
    in_video_settings.height = static_cast<int32_t>(m.height);
    in_video_settings.bits_per_pixel = static_cast<int32_t>(m.bpp);
    op_change_video_mode();
}

/*
==================
op_release_texture_slots

Each slot's surface goes with the display; what it held is remembered so it gets the same again.
The pixel blocks stay: tables are never freed, and a block large enough for the new size is used
again.
==================
*/
void op_release_texture_slots()
{
    for (int i = 0; i < BM_MAX_TEXTURES; ++i) {
        BMT_texture &t = bm_textures[i];
        op_slot_state[i].had_pixels = t.pixels != nullptr;
        op_slot_state[i].had_surface = t.surface != nullptr;
        op_slot_state[i].texel_bytes = op_mode_texel_bytes;
        if (t.surface)
            dd_release_surface(t.surface);
        t.surface = nullptr;
    }
}

/*
==================
op_recreate_texture_slots

Generated slots get blank pixels and/or a surface at their new size, as before; slots read from a
file are read again. A kept block is used again only when it holds the new size; otherwise a new
one is taken, so no writer trusting the size fields runs past its block.
==================
*/
void op_recreate_texture_slots()
{
    const uint32_t bytes = txut_texel_bytes();
    for (int i = 0; i < BM_MAX_TEXTURES; ++i) {
        BMT_texture &t = bm_textures[i];
        const OPT_slot_state s = op_slot_state[i];
        if (!s.had_pixels && !s.had_surface)
            continue;
        if (t.path[0] != '\0') {
            char path[sizeof t.path];
            std::memcpy(path, t.path, sizeof path);
            path[sizeof path - 1] = '\0';
            bm_read_bmp_file(path, s.had_pixels, s.had_surface, &t);
            continue;
        }
        // The capacity counts texels of the depth the block was taken at.
        const uint64_t need = static_cast<uint64_t>(t.width) * t.height * bytes;
        const uint64_t held = static_cast<uint64_t>(t.map_capacity) * s.texel_bytes;
        if (s.had_pixels && t.pixels && held >= need) {
            std::memset(t.pixels, 0, static_cast<size_t>(need));
            t.map_capacity = static_cast<uint32_t>(held / bytes);
            if (s.had_surface)
                t.surface = dd_create_surface(t.width, t.height, TX_DDSCAPS_TEXTURE, 0);
            continue;
        }
        txut_create_texture_map(t.width, t.height, s.had_pixels, s.had_surface, &t);
    }
}

/*
==================
op_change_video_mode

A surface build under way is finished first, so its mesh is whole before its buffers go; once the
device is back the surface is built again from phase 5, which refills its buffers and repaints its
texture, so a live surface is drawn as before.
==================
*/
void op_change_video_mode()
{
    LOG_TRACE("Changing Video Mode");
    fr_complete_fractal_unpainted(); // the slots are blanked below; the rebuild paints the map whole
    in_set_screen_geometry();
    d3d_release_device();
    in_release_static_vbs();
    kzvp_release_vb();
    rnstb_release_batches();
    rnshb_release_batches();
    fr_release_vb();
    rnbb_release(); // the cities make theirs again at their next draw
    op_release_texture_slots();
    em_release_env_map();
    sn_release_surface();
    HostObject **objects[] = {&in_dx.palette, &in_dx.z_buffer, &in_dx.back_buffer, &in_dx.primary,
                              &in_dx.clipper};
    for (HostObject **object : objects) {
        dd_release_surface(*object);
        *object = nullptr;
    }

    LOG_TRACE("Initialising Screen");
    if (in_screen_init() != 0)
        LOG_ERROR("Failed to re-create the display for %d x %d x %d", static_cast<int>(sc_screen.req_width),
                  static_cast<int>(sc_screen.req_height), static_cast<int>(sc_screen.bits_per_pixel));
    // The display start-up lists the modes again and may settle on another than the one asked for;
    // the geometry follows the mode it really set, not the request.
    in_set_screen_geometry();
    in_fill_static_vbs();
    kzvp_create_vb();
    scwn_layout_windows();
    sn_init();

    LOG_TRACE("Creating Textures");
    const INT_video_settings &v = in_video_settings;
    txut_set_design_text_size(static_cast<uint16_t>(v.text_size[0]));
    txut_set_ring_text_size(static_cast<uint16_t>(v.text_size[0]));
    txut_set_planet_text_size(static_cast<uint16_t>(v.text_size[1]));
    txut_set_near_planet_text_size(static_cast<uint16_t>(v.text_size[2]));
    txut_set_atmos_text_size(static_cast<uint16_t>(v.text_size[4]));
    txut_set_sun_text_size(static_cast<uint16_t>(v.text_size[5]));
    txut_set_fractal_text_size(txut_surface_text_size());
    txut_set_nebula_text_size(static_cast<uint16_t>(v.text_size[3]));
    op_slot_state[TX_SLOT_DESIGN].had_surface = 0; // its surface comes at the designer-view size
    op_recreate_texture_slots();

    txut_set_design_text_size(static_cast<uint16_t>(v.text_size[6]));
    BMT_texture &design = bm_textures[TX_SLOT_DESIGN];
    // The slot's size fields now name the view size: its block must hold that many texels.
    txut_reserve_text_map(&design, static_cast<uint32_t>(design.width) * design.height);
    design.surface = dd_create_surface(design.width, design.height, TX_DDSCAPS_TEXTURE, 0);
    wnut_load_skin();
    wnut_build_skin();
    em_create_env_map();

    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width - 1;
    rn_view_window.top = 1;
    rn_view_window.bottom = sc_screen.height - 1;
    rn_view_window.half_width = (rn_view_window.right - rn_view_window.left) / 2;
    rn_view_window.half_height = (rn_view_window.bottom - rn_view_window.top) / 2;
    rn_view_window.proj_scale = sc_screen.focal_length;

    wn_prepare_status();
    wn_show_progress("LOADING : Planet Textures", 90, 2);
    if (sl_planets)
        pltx_create_planet_texts(sl_planets, sl_system_state.planet_count);
    nptx_recreate_near_planet_texts();
    if ((sc_screen_mode == SC_GALACTIC_MAP || sc_screen_mode == SC_GALAXY_EDIT) && gl_planets)
        pltx_create_planet_texts(gl_planets, glwn_planet_count);
    if (sc_screen_mode == SC_GALACTIC_MAP || sc_screen_mode == SC_GALAXY_EDIT)
        glwn_recreate_selected_text();
    plat_create_atmos_texts(sl_system_state.star);
    plrg_copy_ring_text();
    nb_generate_nebulae();
    ad_reset_ship_advert();
    op_mode_texel_bytes = static_cast<uint8_t>(txut_texel_bytes());
    fr_complete_fractal_status(5);
    frcl_create_all_clouds();
}
