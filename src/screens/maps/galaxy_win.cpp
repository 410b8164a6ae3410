// The galactic map's windows: "SELECTED SYSTEM", "OPTIONS", "ERROR STATEMENT", the scanner,
// messages and contracts windows other screens share, and the menubar that opens them.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "screens/screens.h"
#include "trade/trade.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

WNT_window *glwn_system_win = nullptr, *glwn_option_win = nullptr, *glwn_error_win = nullptr,
           *glwn_ship_win = nullptr, *glwn_msg_win = nullptr, *glwn_mission_win = nullptr,
           *glwn_menubar_win = nullptr;
WNT_window *glwn_win_list[GLWN_WINDOWS] = {};
char *glwn_star_text = nullptr;
char *glwn_info_text = nullptr;
char *glwn_error_text = nullptr;

namespace {

void glwn_build_system_win(WNT_window &w)
{
    wnut_frame(w, "SELECTED SYSTEM", 30, 30, 760, 480, 50, 50, 760, 480);
    w.close_icon = 1;
    w.hidden = 0;
    const uint32_t *none = &in_window_settings.pane_colour;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, none, 20, 20, 750, 90, 100, 40), glwn_star_text);
    WNT_pane_body &row = wnut_pane(w, 1, WN_PANE_DRAWING, 0, none, 20, 75, 750, 150, 10, 10);
    row.drawing = {};
    row.drawing.draw = glwn_sys_win_da_cb;
    WNT_pane_body &view = wnut_pane(w, 2, WN_PANE_DRAWING, 0, none, 460, 220, 290, 290, 290, 250);
    view.drawing = {};
    view.drawing.draw = glwn_view_win_da_cb;
    wnut_text_pane(wnut_pane(w, 3, WN_PANE_TEXT, 1, &in_window_settings.fill_colour, 20, 230, 420, 250,
                             100, 40),
                   glwn_info_text);
    wnut_free_gadgets(wnut_pane(w, 4, WN_PANE_BUTTONS, 0, none, 20, 190, 640, 60, 80, 5));
}

void glwn_build_error_win(WNT_window &w)
{
    wnut_frame(w, "ERROR STATEMENT", 10, 10, 380, 110, 350, 110, 380, 110);
    w.fill_colour = &in_window_settings.error_back_colour;
    w.close_icon = 1;
    w.hidden = 1;
    w.stay_on_top = 1;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, &in_window_settings.pane_colour, 20, 20, 320, 140,
                             80, 30),
                   glwn_error_text);
}

bool glwn_options_open()
{
    return op_options_active != 0;
}

} // namespace

/*
==================
glwn_build_menubar

The maps' menubar: MAIN with the options, CONTACTS with the scanner, messages and contracts. The
solar map builds its own with this too.
==================
*/
void glwn_build_menubar(WNT_window &w, WNT_window *option, WNT_window *ship, WNT_window *msg, WNT_window *mission)
{
    const WNUTT_menu_def menus[2] = {
        {"MAIN", 20, {{"OPTIONS     <O>", option}}, 1},
        {"CONTACTS",
         120,
         {{"LONG RANGE SCANNERS    <L>", ship},
          {"MESSAGES               <M>", msg},
          {"CONTRACTS              <C>", mission}},
         3},
    };
    wnut_build_menubar(w, menus, 2);
}

/*
==================
glwn_init_option_win

The map's option window into a record: the three display switches, the scan radius and the star
search. The system editor builds its own with this too; both edit the same variables.
==================
*/
void glwn_init_option_win(WNT_window *window, WNT_window *next, WNT_window *previous)
{
    WNT_window &w = *window;
    wn_init_window(&w);
    wnut_frame(w, "OPTIONS", 20, 30, 360, 280, 50, 50, 360, 280);
    w.icon_x = 20, w.icon_y = 30;
    w.close_icon = 1;
    w.hidden = 1;
    wnut_link(&w, next, previous);
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 320,
                                 220, 80, 40);
    b.g.content_width = 300, b.g.content_height = 220;
    wnut_free_gadgets(b);
    struct Check {
        int index;
        const char *label;
        int32_t y;
        int32_t *value;
    };
    const Check checks[3] = {{10, "LOCK TO SELECTED SYSTEM", 10, &gl_lock_to_sel},
                             {11, "DISPLAY LABELS         ", 30, &gl_show_labels},
                             {12, "SNAP TO SELECTED STAR  ", 50, &gl_snap_to_sel}};
    for (const Check &c : checks)
        wnut_gadget(b, c.index, WN_CHECK_BOX, c.label, 10, c.y, glwn_option_win_cb).d = c.value;
    WNT_gadget &slider = wnut_gadget(b, 20, WN_SLIDER_FLOAT, "STAR SCAN RADIUS", 10, 170, glwn_option_win_cb);
    slider.width = 250;
    slider.a.f = 1.0f, slider.b.f = 8.0f, slider.c.f = 0.1f;
    slider.d = &gl_scan_radius;
    wnut_gadget(b, 30, WN_PUSH_BUTTON, "FIND", 248, 90, glwn_option_win_cb);
    WNT_gadget &find = wnut_gadget(b, 31, WN_EDIT_FIELD, "FIND SYSTEM", 10, 90, glwn_option_win_cb);
    find.width = GL_FIND_TEXT_SIZE - 1;
    find.d = gl_find_text;
}

/*
==================
glwn_window_init

Start-up: the seven records, their builders in list order, links, depths and the map's display
defaults. Builders fill records only; nothing is drawn before the window module starts.
==================
*/
void glwn_window_init()
{
    glwn_star_text = wnut_alloc_text("glwn_star_text", GL_TEXT_SIZE);
    glwn_info_text = wnut_alloc_text("glwn_info_text", GL_TEXT_SIZE);
    glwn_error_text = wnut_alloc_text("glwn_error_text", GLWN_ERROR_TEXT_SIZE);
    glwn_system_win = wnut_alloc_window("glwn_system_win");
    glwn_option_win = wnut_alloc_window("glwn_option_win");
    glwn_error_win = wnut_alloc_window("glwn_error_win");
    glwn_ship_win = wnut_alloc_window("glwn_ship_win");
    glwn_msg_win = wnut_alloc_window("glwn_msg_win");
    glwn_mission_win = wnut_alloc_window("glwn_mission_win");
    glwn_menubar_win = wnut_alloc_window("glwn_menubar_win");

    glwn_build_system_win(*glwn_system_win);
    wnut_link(glwn_system_win, glwn_option_win, nullptr);
    glwn_init_option_win(glwn_option_win, glwn_error_win, glwn_system_win);
    glwn_build_error_win(*glwn_error_win);
    wnut_link(glwn_error_win, glwn_ship_win, glwn_option_win);
    lr_create_ship_win(glwn_ship_win, glwn_msg_win, glwn_option_win);
    if (gl_app.msg_init_win)
        gl_app.msg_init_win(glwn_msg_win, glwn_mission_win, glwn_ship_win, glwn_msg_win_cb);
    wnut_link(glwn_msg_win, glwn_mission_win, glwn_ship_win);
    miwn_create_mission_win(glwn_mission_win, glwn_menubar_win, glwn_msg_win, glwn_mission_win_cb);
    for (WNT_window *w : {glwn_msg_win, glwn_mission_win}) {
        w->close_icon = 1;
        w->hidden = 1;
    }
    glwn_build_menubar(*glwn_menubar_win, glwn_option_win, glwn_ship_win, glwn_msg_win, glwn_mission_win);
    wnut_link(glwn_menubar_win, nullptr, glwn_mission_win);

    WNT_window *const list[GLWN_WINDOWS] = {glwn_system_win, glwn_option_win,  glwn_error_win,  glwn_ship_win,
                                            glwn_msg_win,    glwn_mission_win, glwn_menubar_win};
    wnut_set_window_list(glwn_win_list, list, GLWN_WINDOWS);

    gl_lock_to_sel = 1;
    gl_show_labels = 0;
    gl_scan_radius = 5.0f;
    glwn_view_mode = GLWN_VIEW_BODY;
    glwn_species_turn = 1;
    glwn_body_rotation = glwn_backdrop_rotation = glwn_species_rotation = 0;
    glwn_sel_animal = glwn_sel_vegetation = 0;
}

/*
==================
glwn_draw_win

The map's 2-D layer, lowest window first; nothing while the options overlay is open.
==================
*/
void glwn_draw_win()
{
    if (glwn_options_open() || !glwn_system_win)
        return;
    wn_draw_window_set(glwn_win_list, GLWN_WINDOWS);
    lr_update_ship_win(glwn_ship_win);
}

/*
==================
glwn_win_get_user_input

The mouse for the map's windows from the top down; 0 while the options overlay is open.
==================
*/
int glwn_win_get_user_input()
{
    if (glwn_options_open() || !glwn_system_win)
        return 0;
    LOG_TRACE("Start Get Galactic User Input");
    return static_cast<int>(wn_window_set_input(glwn_win_list, GLWN_WINDOWS));
}

/*
==================
glwn_display_error

A refusal in the centred error window for the settings' time-out; a later one replaces the text
and starts the time again. The text is cut to the window's buffer.
==================
*/
void glwn_display_error(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !glwn_error_win || !text)
        return;
    std::snprintf(glwn_error_text, GLWN_ERROR_TEXT_SIZE, "%s", text);
    wnut_centre_window(glwn_error_win);
    glwn_error_win->opened_at = game_seconds;
    glwn_error_win->auto_close = in_window_settings.error_timeout;
    glwn_error_win->hidden = 0;
}

/*
==================
glwn_option_win_cb

Only "FIND" acts; the switches, the slider and the field change their variables themselves.
==================
*/
void glwn_option_win_cb(uint32_t, uint32_t gadget)
{
    if (gadget == 30)
        gl_find_star();
}

void glwn_msg_win_cb(uint32_t pane, uint32_t gadget)
{
    if (gl_app.msg_win_cb)
        gl_app.msg_win_cb(glwn_msg_win, pane, gadget);
}

void glwn_mission_win_cb(uint32_t pane, uint32_t gadget)
{
    miwn_mission_win_cb(glwn_mission_win, pane, gadget);
}

/*
==================
glwn_mouse_in_window

1 when the pointer is over any window of the map's set (the editor's in screen mode 17).
==================
*/
int glwn_mouse_in_window()
{
    if (sc_screen_mode == SC_GALAXY_EDIT)
        return gledwn_mouse_in_window();
    if (!glwn_system_win)
        return 0;
    return wnut_in_any_window(glwn_system_win, game_mouse_x, game_mouse_y) != 0 ? 1 : 0;
}

void glwn_hide_system_win()
{
    if (glwn_system_win)
        glwn_system_win->hidden = 1;
}
