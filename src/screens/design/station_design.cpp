// The station designer's start-up and the station design screen: one layout of a chosen type
// turning before the camera, with a window to pick the type, try a station texture and choose the
// view.
#include "buildings/buildings.h"

#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

WNT_window *sdst_main_win = nullptr;
uint32_t sdst_view_mode = 0;
uint32_t sdst_view_angles[3] = {300, 0, 0};
uint32_t sdst_texture_choice = 0;
namespace {

WNT_list_item sdst_texture_items[SDST_MAX_TEXTURE_NAMES];
uint32_t sdst_texture_item_count = 0;
// The texture drop-down opens at most this many rows: a window of the list around the chosen
// name, so 200 names never run a list far off the screen.
constexpr uint32_t SDST_TEXTURE_ROWS = 10;

// The screen's own station, apart from the 30 of the system.
KZSTT_station sdst_design_record;

constexpr uint32_t SDST_RADIUS_COLOUR = 0xFFFF00;
constexpr uint32_t SDST_KEEP = 0xFFFFFFFFu;
constexpr int SDST_VIEW_MODES = 7;
// The angles each view sets (x, y, z); SDST_KEEP leaves one as it is.
constexpr uint32_t sdst_mode_angles[SDST_VIEW_MODES][3] = {
    {300, SDST_KEEP, 0}, {SDST_KEEP, SDST_KEEP, SDST_KEEP}, {900, 1800, 0}, {900, 0, 0},
    {0, 900, 0},         {0, 1800, 0},                      {0, 0, 0},
};
const uint32_t sdst_no_fill = WN_NO_FILL;

WNT_gadget &sdst_gadget(WNT_pane &p, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                        int32_t width)
{
    WNT_gadget &g = p.body.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.x = x, g.y = y;
    g.width = width;
    g.callback = sdst_main_win_cb;
    g.a.u = g.b.u = g.c.u = 0;
    wn_set_label(g.label, "%s", label);
    return g;
}

/*
==================
sdst_window_texture_choice

Points the drop-down at the ten entries around the chosen name. The entries keep their place in
the whole list as their ids, so a pick names the same texture whatever the window; a pick near
the window's edge moves the window, so every name is reached a few rows at a time.
==================
*/
void sdst_window_texture_choice(WNT_gadget &choice)
{
    uint32_t first = 0;
    if (sdst_texture_item_count > SDST_TEXTURE_ROWS) {
        const uint32_t chosen = std::min(sdst_texture_choice, sdst_texture_item_count - 1);
        first = chosen > SDST_TEXTURE_ROWS / 2 ? chosen - SDST_TEXTURE_ROWS / 2 : 0;
        first = std::min(first, sdst_texture_item_count - SDST_TEXTURE_ROWS);
    }
    choice.d = &sdst_texture_items[first];
    choice.a.u = std::min(sdst_texture_item_count, SDST_TEXTURE_ROWS);
}

// The texture drop-down's entries, one per listed name.
void sdst_fill_texture_items()
{
    sdst_texture_item_count = sdst_texture_count;
    for (uint32_t i = 0; i < sdst_texture_item_count; ++i) {
        std::snprintf(sdst_texture_items[i].text, sizeof sdst_texture_items[i].text, "%-29.29s",
                      sdst_texture_names[i]);
        sdst_texture_items[i].id = i;
    }
}

/*
==================
sdst_init_view_pane

Pane 0: the station type, the texture choice and APPLY.
==================
*/
void sdst_init_view_pane(WNT_window *w)
{
    WNT_pane &p = w->panes[0];
    p.type = WN_PANE_BUTTONS;
    p.body.frame_style = 4;
    p.body.fill_colour = &sdst_no_fill;
    p.body.g = {};
    p.body.g.x = 20, p.body.g.y = 20;
    p.body.g.min_width = p.body.g.min_height = 50;
    p.body.g.full_width = p.body.g.content_width = 330;
    p.body.g.full_height = p.body.g.content_height = 200;
    for (WNT_gadget &g : p.body.gadgets)
        g.kind = WN_GADGET_UNUSED;
    // The design screens' spin numbers are the window system's integer sliders, as on the
    // building design screen.
    WNT_gadget &type = sdst_gadget(p, 10, WN_SLIDER_INT, "STATION TYPE", 10, 20, 200);
    type.a.i = 0, type.b.i = 11, type.c.i = 1;
    type.d = &sdst_design_type;
    WNT_gadget &choice = p.body.gadgets[20];
    wn_init_choice(&choice);
    choice.x = 10, choice.y = 50;
    choice.width = -1;
    choice.callback = sdst_main_win_cb;
    wn_set_label(choice.label, "%s", "   ");
    choice.c.id = &sdst_texture_choice;
    sdst_window_texture_choice(choice);
    sdst_gadget(p, 30, WN_PUSH_BUTTON, "APPLY", 250, 50, 60);
}

/*
==================
sdst_init_main_win

The "MAIN" window: pane 0, and pane 1 with the view buttons and angles every item view shares.
The shared pane serves this screen as it is: the current view's button shown pressed (a ticked
box), the others released, and the three angle spin numbers (integer sliders, 0-3600 by 10)
only in the 3D view.
==================
*/
void sdst_init_main_win(WNT_window *w)
{
    wn_init_window(w);
    wn_set_label(w->title, "%s", "MAIN");
    w->kind = WN_NORMAL_WINDOW;
    w->x = w->icon_x = 20;
    w->y = w->icon_y = 20;
    w->width = w->max_width = 380;
    w->height = w->max_height = 450;
    w->min_width = 80;
    w->min_height = 50;
    w->next = w->previous = nullptr;
    w->close_icon = 1;
    w->hidden = 0;
    w->active_pane = w->active_gadget = -1;
    sdst_init_view_pane(w);
    dc_create_view_option_pane(&w->panes[1], sdst_view_mode, &sdst_view_angles[0],
                               &sdst_view_angles[1], &sdst_view_angles[2], nullptr, 20, 250,
                               sdst_main_win_cb);
}

void sdst_view_states()
{
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    rn_enable_light(__func__, 1);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rn_set_design_light(__func__, origin);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x808080u);
}

} // namespace

/*
==================
sdst_init

The station designer's start-up: the station textures listed for the design screen, the screen
itself, the working layout emptied, the station profiles and piece templates read.
==================
*/
void sdst_init()
{
    sdst_list_station_textures();
    sdst_fill_texture_items();
    sdst_create_main_win();
    sdst_layout.part_count = 0;
    for (SDT_design_comp &part : sdst_layout.parts)
        part.poly_def_id = 65535;
    sd_load_cylinder_profiles(100, 140);
    sdst_load_piece_templates();
}

/*
==================
sdst_create_main_win

The window record is allocated once; the view starts turning from (300, 0, 0) on type 0.
==================
*/
void sdst_create_main_win()
{
    if (!sdst_main_win)
        sdst_main_win = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), "sdst_main_win"));
    sdst_design_station = &sdst_design_record;
    sdst_view_mode = 0;
    sdst_view_angles[0] = 300;
    sdst_view_angles[1] = sdst_view_angles[2] = 0;
    sdst_design_type = 0;
    if (!sdst_main_win)
        return;
    sdst_init_main_win(sdst_main_win);
    wn_number_windows(sdst_main_win);
}

/*
==================
sdst_main_win_cb

The texture choice is read first, so APPLY loads what the drop-down shows. A type number out of
the spin's range (an edited value) is brought back into it before the rebuild.
==================
*/
void sdst_main_win_cb(uint32_t pane, uint32_t gadget)
{
    if (!sdst_main_win)
        return;
    const WNT_gadget &choice = sdst_main_win->panes[0].body.gadgets[20];
    if (choice.c.id)
        sdst_texture_choice = *choice.c.id;
    if (pane == 0 && gadget == 10) {
        if (sdst_design_type > 11)
            sdst_design_type = 11;
        sdst_create_station(nullptr);
    } else if (pane == 0 && gadget == 30) {
        // The list is made again first: a choice it no longer holds keeps the slot as it is.
        sdst_list_station_textures();
        if (sdst_texture_choice >= sdst_texture_count) {
            LOG_ERROR("No station texture %u to load", sdst_texture_choice);
            return;
        }
        BMT_texture &t = bm_textures[SDST_FIRST_TEXTURE_SLOT];
        dd_release_surface(t.surface);
        t.surface = nullptr;
        bm_read_bmp_file(sdst_texture_names[sdst_texture_choice], false, true, &t);
    } else if (pane == 1 && gadget >= 11 && gadget < 11 + SDST_VIEW_MODES) {
        sdst_view_mode = gadget - 11;
        for (int k = 0; k < 3; ++k)
            if (sdst_mode_angles[sdst_view_mode][k] != SDST_KEEP)
                sdst_view_angles[k] = sdst_mode_angles[sdst_view_mode][k];
        dc_set_view_option(&sdst_main_win->panes[1], sdst_view_mode);
    }
}

/*
==================
sd_draw_station

The design station turning in the middle of the screen, at the distance where its radius spans
half the screen's height, and its radius printed.
==================
*/
void sd_draw_station(int)
{
    const int32_t w = sc_screen.width, h = sc_screen.height;
    RNT_view_window &v = rn_view_window;
    v.left = 1;
    v.right = w - 2;
    v.top = 1;
    v.bottom = h - 2;
    v.half_width = (v.left + v.right) / 2;
    v.half_height = (v.top + v.bottom) / 2;
    v.proj_scale = sc_screen.focal_length;
    cl_view_primitive_count = 0;
    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result =
        host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<unsigned>(in_dx.d3d_result));
    sdst_view_states();
    if (sdst_view_mode == 0)
        sdst_view_angles[1] = (sdst_view_angles[1] + 3) % 3600;
    KZSTT_station *st = sdst_design_station;
    if (st) {
        kzst_turn_docking_rings(st);
        const float half = sc_screen.half_height > 0 ? static_cast<float>(sc_screen.half_height) : 1.0f;
        const float position[3] = {0.0f, 0.0f,
                                   st->radius * static_cast<float>(sc_screen.focal_length) / half};
        rnst_render_station(st, position, 0, sdst_view_angles[0] % 3600, sdst_view_angles[1] % 3600,
                            sdst_view_angles[2] % 3600);
    }
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    char text[64];
    std::snprintf(text, sizeof text, "Radius : %f ", st ? static_cast<double>(st->radius) : 0.0);
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, SDST_RADIUS_COLOUR, 10, 20, f.sheet, f.glyph_width, f.glyph_height,
                  f.cell_size);
}

/*
==================
sdst_draw_design_win

The window over the view, unless the options overlay covers the screen.
==================
*/
void sdst_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    if (op_options_active || !sdst_main_win)
        return;
    WNT_window *order[1] = {sdst_main_win};
    wn_draw_window_set(order, 1);
}

/*
==================
sdst_get_user_input

The window's mouse input. A drop-down does not call back, so a new texture pick is seen here,
once the list has closed, and the drop-down's rows move to be around it.
==================
*/
int sdst_get_user_input()
{
    if (op_options_active || !sdst_main_win)
        return 0;
    WNT_window *order[1] = {sdst_main_win};
    const int state = static_cast<int>(wn_window_set_input(order, 1));
    if (sdst_main_win->mouse_state != WN_MS_CHOICE_OPEN)
        sdst_window_texture_choice(sdst_main_win->panes[0].body.gadgets[20]);
    return state;
}
