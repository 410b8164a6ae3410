// The ship information screen: one ship alone over the whole display, turning or held at a chosen
// view, under its ten windows (view options, components, magazines, cargo, owner, error statement,
// scanner, messages, contracts and the menubar).
#include "screens/cockpit/info.h"
#include "platform/platform_states.h"
#include "screens/screens.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

uint32_t in_info_ship = 0;
uint32_t in_view_option = 0;
uint32_t in_view_angle_x = 300, in_view_angle_y = 0, in_view_angle_z = 0;
uint32_t in_retract_gear = 1;
int32_t in_gear_extension = 0;
uint32_t in_sel_comp = IN_NONE;
char in_error_text[IN_ERROR_TEXT_SIZE] = {};
WNT_window *in_option_win = nullptr, *in_comp_win = nullptr, *in_mag_win = nullptr, *in_cargo_win = nullptr,
           *in_ship_win = nullptr, *in_msg_win = nullptr, *in_mission_win = nullptr, *in_error_win = nullptr,
           *in_owner_win = nullptr, *in_menubar = nullptr;
WNT_window *in_win_list[IN_WINDOWS] = {};

namespace {

const uint32_t in_no_fill = WN_NO_FILL;

void in_build_option_win(WNT_window &w)
{
    wn_init_window(&w);
    wnut_frame(w, "OPTIONS", 10, 50, 350, 230, 50, 50, 350, 230);
    w.icon_x = 10, w.icon_y = 50;
    w.close_icon = 1;
    w.hidden = 1;
    dc_create_view_option_pane(&w.panes[0], in_view_option, &in_view_angle_x, &in_view_angle_y, &in_view_angle_z,
                               &in_retract_gear, 20, 20, in_view_option_cb);
}

void in_build_comp_win(WNT_window &w)
{
    wn_init_window(&w);
    wnut_frame(w, "COMPONENTS", 50, 120, 440, 450, 50, 50, 440, 600);
    w.icon_x = 10, w.icon_y = 120;
    w.close_icon = 1;
    w.hidden = 1;
    w.iconised = 1;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 1, &in_no_fill, 20, 20, 390, 90, 80, 40), in_stats_text);
    wnut_free_gadgets(wnut_pane(w, 1, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 390, 580, 80, 40));
    WNT_pane_body &bars = wnut_pane(w, 2, WN_PANE_DRAWING, 0, &in_no_fill, 20, 20, 390, 80, 80, 40);
    bars.g.content_width = 390, bars.g.content_height = 80;
    bars.drawing = {};
    bars.drawing.draw_locked = in_comp_win_buf_cb;
}

void in_build_mag_win(WNT_window &w)
{
    wn_init_window(&w);
    wnut_frame(w, "MISSILE MAGAZINES", 40, 100, 330, 420, 120, 60, 330, 420);
    w.icon_x = 10, w.icon_y = 100;
    w.close_icon = 1;
    w.hidden = 1;
    WNT_pane_body &list = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 290, 80, 80, 40);
    list.g.content_width = 290, list.g.content_height = 80;
    wnut_free_gadgets(list);
    WNT_pane_body &view = wnut_pane(w, 1, WN_PANE_DRAWING, 0, &in_no_fill, 10, 120, 290, 280, 120, 30);
    view.g.content_width = 290, view.g.content_height = 280;
    view.drawing = {};
    view.drawing.draw = in_mag_win_da_cb;
}

void in_build_text_win(WNT_window &w, const char *title, int32_t y, char *text)
{
    wn_init_window(&w);
    wnut_frame(w, title, 30, y, 320, 250, 50, 50, 320, 600);
    w.icon_x = 10, w.icon_y = y;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 1, &in_no_fill, 20, 20, 270, 600, 80, 40), text);
}

void in_build_error_win(WNT_window &w)
{
    wn_init_window(&w);
    wnut_frame(w, "ERROR STATEMENT", 10, 10, 380, 110, 350, 110, 380, 110);
    w.icon_x = 0, w.icon_y = 0;
    w.fill_colour = &in_window_settings.error_back_colour;
    w.close_icon = 1;
    w.hidden = 1;
    w.stay_on_top = 1;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, &in_no_fill, 20, 20, 320, 140, 80, 30), in_error_text);
}

void in_build_menubar(WNT_window &w)
{
    const WNUTT_menu_def menus[3] = {
        {"OPTIONS", 20, {{"VIEW OPTIONS     <V>", in_option_win}}, 1},
        {"SPACECRAFT DETAILS",
         130,
         {{"COMPONENTS          <S>", in_comp_win},
          {"MISSILE MAGAZINE    <W>", in_mag_win},
          {"CARGO MANIFEST      <K>", in_cargo_win},
          {"OWNER DETAILS       <O>", in_owner_win}},
         4},
        {"CONTACTS",
         310,
         {{"LONG RANGE SCANNERS    <L>", in_ship_win},
          {"MESSAGES               <M>", in_msg_win},
          {"CONTRACTS              <C>", in_mission_win}},
         3},
    };
    wn_init_window(&w);
    w.x = w.y = 0;
    wnut_build_menubar(w, menus, 3);
}

struct INT_key_window {
    uint8_t key;
    WNT_window **window;
};

const INT_key_window in_key_windows[8] = {
    {DIK_L, &in_ship_win}, {DIK_M, &in_msg_win},   {DIK_C, &in_mission_win}, {DIK_V, &in_option_win},
    {DIK_W, &in_mag_win},  {DIK_O, &in_owner_win}, {DIK_S, &in_comp_win},    {DIK_K, &in_cargo_win},
};

} // namespace

/*
==================
in_init_info_win

Start-up: the ten records allocated and filled once, linked in the order saved games walk them
(option, comp, mag, owner, cargo, error, ship, msg, mission, menubar) and numbered from the first.
The scanner's previous window is the error statement, as the link order has it, so the chain
reads the same both ways.
==================
*/
void in_init_info_win()
{
    in_view_option = 0;
    in_view_angle_x = 300, in_view_angle_y = 0, in_view_angle_z = 0;
    in_retract_gear = 1;
    in_gear_extension = 0;
    in_info_ship = 0;
    in_stats_text[0] = '\0';
    in_sel_comp = in_sel_comp_row = in_sel_magazine = IN_NONE;

    in_option_win = wnut_alloc_window("in_option_win");
    in_comp_win = wnut_alloc_window("in_comp_win");
    in_mag_win = wnut_alloc_window("in_mag_win");
    in_cargo_win = wnut_alloc_window("in_cargo_win");
    in_ship_win = wnut_alloc_window("in_ship_win");
    in_msg_win = wnut_alloc_window("in_msg_win");
    in_mission_win = wnut_alloc_window("in_mission_win");
    in_error_win = wnut_alloc_window("in_error_win");
    in_owner_win = wnut_alloc_window("in_owner_win");
    in_menubar = wnut_alloc_window("in_menubar");

    in_build_option_win(*in_option_win);
    in_build_comp_win(*in_comp_win);
    in_build_mag_win(*in_mag_win);
    in_build_text_win(*in_cargo_win, "CARGO MANIFEST", 80, in_cargo_text);
    in_build_error_win(*in_error_win);
    in_build_text_win(*in_owner_win, "OWNER STATISTICS", 140, in_owner_text);
    lr_create_ship_win(in_ship_win, in_msg_win, in_error_win);
    if (tr_app.msg_init_win)
        tr_app.msg_init_win(in_msg_win, in_mission_win, in_ship_win, in_msg_win_cb);
    else
        wn_set_label(in_msg_win->title, "MESSAGES");
    in_msg_win->close_icon = 1;
    in_msg_win->hidden = 1;
    miwn_create_mission_win(in_mission_win, in_menubar, in_msg_win, in_mission_win_cb);
    in_mission_win->close_icon = 1;
    in_mission_win->hidden = 1;
    in_build_menubar(*in_menubar);

    WNT_window *const chain[IN_WINDOWS] = {in_option_win, in_comp_win, in_mag_win,  in_owner_win,   in_cargo_win,
                                           in_error_win,  in_ship_win, in_msg_win,  in_mission_win, in_menubar};
    for (int i = 0; i < IN_WINDOWS; ++i)
        wnut_link(chain[i], i + 1 < IN_WINDOWS ? chain[i + 1] : nullptr, i > 0 ? chain[i - 1] : nullptr);
    WNT_window *const list[IN_WINDOWS] = {in_option_win, in_comp_win, in_mag_win,  in_cargo_win, in_ship_win,
                                          in_msg_win,    in_mission_win, in_error_win, in_owner_win, in_menubar};
    std::memcpy(in_win_list, list, sizeof list);
    wn_number_windows(in_option_win);
    in_error_win->auto_close = in_window_settings.error_timeout;
}

/*
==================
in_draw_ship_stats

The 3-D pass inside the frame's scene: the whole display cleared and given to one ship, lit from
the system's sun over the nebula and stars. The design's gear values are lent to the view's own
gear movement and given back, so flight never sees them.
==================
*/
void in_draw_ship_stats(uint32_t ship)
{
    if (!in_live_info_ship(ship))
        return;
    SDSHT_ship_design &d = kz_ships[ship].design;
    const uint32_t saved_gear[2] = {d.gear[0].extension, d.gear[1].extension};

    const int32_t w = sc_screen.width, h = sc_screen.height;
    RNT_view_window &v = rn_view_window;
    v.left = 0;
    v.right = w - 1;
    v.half_width = v.right / 2;
    v.top = 1;
    v.bottom = h - 1;
    v.half_height = (h - 2) / 2 + 1;
    v.proj_scale = sc_screen.focal_length;
    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));

    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();

    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 1); // left Alt names the bright stars here too

    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_enable_light(__func__, 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x808080);
    rn_set_design_light(__func__, rn_sun_light_position);
    cl_view_primitive_count = 0;

    if (in_view_option == 0)
        in_view_angle_y = (in_view_angle_y + 30) % 3600;
    const int32_t full = static_cast<int32_t>(d.gear[0].full_extension);
    if (in_retract_gear == 0)
        in_gear_extension = in_gear_extension + 10 < full ? in_gear_extension + 10 : full;
    else
        in_gear_extension = in_gear_extension > 10 ? in_gear_extension - 10 : 0;
    if (in_gear_extension < 0)
        in_gear_extension = 0;
    d.gear[0].extension = d.gear[1].extension = static_cast<uint32_t>(in_gear_extension);

    // The radius spans half the display's height.
    const float s = sc_screen.focal_length != 0
                        ? static_cast<float>(sc_screen.half_height) / static_cast<float>(sc_screen.focal_length)
                        : 1.0f;
    const float pos[3] = {0.0f, 0.0f, s > 0.0f ? d.radius / s : d.radius};
    const int32_t picked = in_sel_comp < d.comp_count && in_sel_comp < static_cast<uint32_t>(SDSH_MAX_COMPS)
                               ? static_cast<int32_t>(in_sel_comp)
                               : -1;
    rnsh_render_info_ship(&d, pos, in_view_angle_x, in_view_angle_y, in_view_angle_z, picked, nullptr);

    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d.gear[0].extension = saved_gear[0];
    d.gear[1].extension = saved_gear[1];
}

/*
==================
in_view_option_cb

A view button presets the angles; any gadget refreshes the boxes and the sliders.
==================
*/
void in_view_option_cb(uint32_t, uint32_t gadget)
{
    if (gadget >= 11 && gadget <= 17) {
        in_view_option = gadget - 11;
        dc_preset_view_angles(in_view_option, &in_view_angle_x, &in_view_angle_y, &in_view_angle_z);
    }
    if (in_option_win)
        dc_set_view_option(&in_option_win->panes[0], in_view_option);
}

void in_msg_win_cb(uint32_t pane, uint32_t gadget)
{
    if (tr_app.msg_win_cb)
        tr_app.msg_win_cb(in_msg_win, pane, gadget);
}

void in_mission_win_cb(uint32_t pane, uint32_t gadget)
{
    miwn_mission_win_cb(in_mission_win, pane, gadget);
}

/*
==================
in_draw_info_win

The 2-D pass: nothing under the options overlay; the statistics follow the ship every frame.
==================
*/
void in_draw_info_win()
{
    if (op_options_active || !in_option_win)
        return;
    in_update_stats_text();
    wn_draw_window_set(in_win_list, IN_WINDOWS);
    lr_update_ship_win(in_ship_win);
}

void in_toggle_windows()
{
    for (const INT_key_window &k : in_key_windows) {
        WNT_window *w = *k.window;
        if (!w || di_keys[k.key] == 0 || di_old_keys[k.key] != 0)
            continue;
        w->hidden = w->hidden ? 0 : 1;
        w->iconised = 0;
        wn_raise_window(w);
    }
}

/*
==================
in_win_get_user_input

The mouse from the top window down; a window holding the mouse ends the pass with its result.
Only when no window answered do the hot keys act.
==================
*/
int in_win_get_user_input()
{
    if (op_options_active || !in_option_win)
        return 0;
    wn_sort_windows(in_win_list, IN_WINDOWS);
    for (int i = IN_WINDOWS; i-- > 0;) {
        WNT_window *w = in_win_list[i];
        const uint32_t r = wn_get_user_input(w);
        // A window in the middle of a drag or a held press can report 0 for its turn; it still
        // counts as having taken the mouse, so the core's screen keys wait for that frame too.
        if (w->mouse_state != 0)
            return static_cast<int>(r != 0 ? r : w->mouse_state);
        if (r != 0)
            return static_cast<int>(r);
    }
    in_toggle_windows();
    return 0;
}

/*
==================
in_error_statement

A one-line refusal, centred, for the settings' time-out; not raised, its stay-on-top flag keeps
it above the rest. A time-out of 0 shows nothing.
==================
*/
void in_error_statement(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !in_error_win)
        return;
    std::snprintf(in_error_text, IN_ERROR_TEXT_SIZE, "%s", text ? text : "");
    wnut_centre_window(in_error_win);
    in_error_win->opened_at = game_seconds;
    in_error_win->auto_close = in_window_settings.error_timeout;
    in_error_win->hidden = 0;
}

/*
==================
in_render_env_map

The backdrop alone in a scene of its own.
==================
*/
void in_render_env_map()
{
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Begin Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // The reflection shows the bright stars alone, as the flight view's environment map does.
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 0, 0);
    in_dx.d3d_result = host_dev_end_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to End Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
}
