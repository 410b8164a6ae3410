// The system editor's windows over the galactic map: the shown system with its menus and editing
// pane, the map's options, the error statement and the menubar.
#include "galaxy/galaxy.h"
#include "screens/maps/system_editor_local.h"
#include "screens/maps/galaxy_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "screens/screens.h"
#include "systems/systems.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

WNT_window *gledwn_system_win = nullptr, *gledwn_option_win = nullptr, *gledwn_error_win = nullptr,
           *gledwn_menubar_win = nullptr;
WNT_window *gledwn_win_list[GLEDWN_WINDOWS] = {};
char *gledwn_error_text = nullptr;
uint32_t gledwn_rotate = 1;
uint32_t gledwn_y_angle = 0;

namespace {

void gledwn_init_system_win(WNT_window &w)
{
    wnut_frame(w, "SELECTED SYSTEM", 30, 30, 760, 500, 50, 50, 760, 500);
    w.fill_colour = &in_window_settings.fill_colour;
    w.close_icon = 1;
    w.hidden = 0;
    const uint32_t *none = &in_window_settings.pane_colour;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, none, 20, 20, 750, 90, 100, 40), glwn_star_text);
    WNT_pane_body &row = wnut_pane(w, 1, WN_PANE_DRAWING, 0, none, 20, 75, 750, 150, 10, 10);
    row.drawing = {};
    row.drawing.draw = glwn_sys_win_da_cb;
    WNT_pane_body &view = wnut_pane(w, 2, WN_PANE_DRAWING, 0, none, 460, 240, 290, 290, 290, 250);
    view.drawing = {};
    view.drawing.draw = gledwn_body_win_da_cb;
    wnut_free_gadgets(wnut_pane(w, 3, WN_PANE_BUTTONS, 0, none, 20, 190, 700, 60, 80, 5));
    gledwn_show_info_text();
}

void gledwn_init_option_win(WNT_window *w, WNT_window *next, WNT_window *previous)
{
    glwn_init_option_win(w, next, previous);
    w->x = 20, w->y = 30;
    w->icon_x = 20, w->icon_y = 30;
    w->width = w->max_width = 360;
    w->height = w->max_height = 340;
    w->fill_colour = &in_window_settings.fill_colour;
}

void gledwn_init_error_win(WNT_window &w)
{
    wnut_error_window(w, gledwn_error_text);
}

void gledwn_init_menubar_win(WNT_window &w)
{
    const WNUTT_menu_def menus[1] = {{"MAIN", 20, {{"OPTIONS     <O>", gledwn_option_win}}, 1}};
    wnut_build_menubar(w, menus, 1);
}

// Pane 3 emptied for a menu.
WNT_pane_body &gledwn_menu_pane()
{
    WNT_pane_body &b = gledwn_system_win->panes[3].body;
    wnut_free_gadgets(b);
    return b;
}

// The description of the selected record in pane 4, edited in place.
void gledwn_edit_selected_description()
{
    glwn_view_mode = GLWN_VIEW_BODY;
    if (!gledwn_system_win || !gl_planets || glwn_sel_planet >= glwn_planet_count)
        return;
    WNT_pane &p = gledwn_system_win->panes[4];
    p.type = WN_PANE_EDIT;
    WNT_pane_body &b = p.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = 20, b.g.y = 250;
    b.g.min_width = 100, b.g.min_height = 40;
    b.g.full_width = 420, b.g.full_height = 250;
    b.text = {};
    b.text.text = gl_planets[glwn_sel_planet].description;
    b.text.capacity = PL_DESCRIPTION_SIZE - 1;
    b.text.text_colour = &in_window_settings.text_colour;
    b.text.caret_colour = &in_window_settings.button_colour;
}

bool gledwn_options_open()
{
    return op_options_active != 0;
}

} // namespace

WNT_gadget &gledwn_gadget(WNT_pane_body &b, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                          int32_t width, WNT_callback callback)
{
    WNT_gadget &g = wnut_gadget(b, index, kind, label, x, y, callback);
    g.width = width;
    return g;
}

/*
==================
gledwn_window_init

Start-up, inside gl_init and so before the window module: the builders fill records only and use
neither the skin nor the font sizes.
==================
*/
void gledwn_window_init()
{
    gledwn_error_text = wnut_alloc_text("gledwn_error_text", GLWN_ERROR_TEXT_SIZE);
    gledwn_system_win = wnut_alloc_window("gledwn_system_win");
    gledwn_option_win = wnut_alloc_window("gledwn_option_win");
    gledwn_error_win = wnut_alloc_window("gledwn_error_win");
    gledwn_menubar_win = wnut_alloc_window("gledwn_menubar_win");
    gledwn_rotate = 1;
    gledwn_y_angle = 0;

    gledwn_init_system_win(*gledwn_system_win);
    wnut_link(gledwn_system_win, gledwn_option_win, nullptr);
    gledwn_init_option_win(gledwn_option_win, gledwn_error_win, gledwn_system_win);
    gledwn_init_error_win(*gledwn_error_win);
    wnut_link(gledwn_error_win, gledwn_menubar_win, gledwn_option_win);
    gledwn_init_menubar_win(*gledwn_menubar_win);
    wnut_link(gledwn_menubar_win, nullptr, gledwn_error_win);

    WNT_window *const list[GLEDWN_WINDOWS] = {gledwn_system_win, gledwn_option_win, gledwn_error_win,
                                              gledwn_menubar_win};
    wnut_set_window_list(gledwn_win_list, list, GLEDWN_WINDOWS);
}

/*
==================
gledwn_draw_win

The four windows lowest first; nothing while the options overlay is open.
==================
*/
void gledwn_draw_win()
{
    if (gledwn_options_open() || !gledwn_system_win)
        return;
    wn_draw_window_set(gledwn_win_list, GLEDWN_WINDOWS);
}

/*
==================
gledwn_win_get_user_input

The mouse for the editor's windows from the top down; non-zero when one of them took it, so the map
leaves the click alone.
==================
*/
int gledwn_win_get_user_input()
{
    if (gledwn_options_open() || !gledwn_system_win)
        return 0;
    LOG_TRACE("Start Get Galactic User Input");
    return static_cast<int>(wn_window_set_input(gledwn_win_list, GLEDWN_WINDOWS));
}

/*
==================
gledwn_load_planet_system

The star's system built into "GL Planets" and shown with the system menu.
==================
*/
void gledwn_load_planet_system(int32_t star)
{
    glwn_load_planet_system(star);
}

void gledwn_hide_system_win()
{
    if (gledwn_system_win)
        gledwn_system_win->hidden = 1;
}

void gledwn_toggle_option_win()
{
    if (!gledwn_option_win)
        return;
    gledwn_option_win->hidden = !gledwn_option_win->hidden;
    gledwn_option_win->iconised = 0;
    wn_raise_window(gledwn_option_win);
}

int gledwn_mouse_in_window()
{
    if (!gledwn_system_win)
        return 0;
    return wnut_in_any_window(gledwn_system_win, game_mouse_x, game_mouse_y) != 0 ? 1 : 0;
}

int gledwn_covers_system_win(int32_t x, int32_t y)
{
    if (!gledwn_system_win)
        return 0;
    for (const WNT_window *w : gledwn_win_list)
        if (w && w != gledwn_system_win && w->z_order > gledwn_system_win->z_order && wnut_in_window(w, x, y))
            return 1;
    return 0;
}

/*
==================
gledwn_show_error

A refusal in the centred error statement for the settings' error-message time; none at all while
that time is 0. The text is cut to the statement's buffer.
==================
*/
void gledwn_show_error(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !gledwn_error_win || !gledwn_error_text || !text)
        return;
    std::snprintf(gledwn_error_text, GLWN_ERROR_TEXT_SIZE, "%s", text);
    wnut_centre_window(gledwn_error_win);
    gledwn_error_win->opened_at = game_seconds;
    gledwn_error_win->auto_close = in_window_settings.error_timeout;
    gledwn_error_win->hidden = 0;
}

/*
==================
gledwn_body_win_da_cb

The body view by view mode; the editor itself only ever sets the selected body.
==================
*/
void gledwn_body_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    if (!gl_planets || glwn_planet_count == 0)
        return;
    if (glwn_view_mode == GLWN_VIEW_BODY)
        glwn_draw_body_detail(x, y);
    else if (glwn_view_mode == GLWN_VIEW_FLORA)
        glwn_draw_flora(x, y);
    else if (glwn_view_mode == GLWN_VIEW_FAUNA)
        glwn_draw_fauna(x, y);
}

/*
==================
gledwn_system_menu

The sun or the system selected: its text, and "SAVE", "Description", "Nebula" and, while there
are fewer than nine main planets, "Add Planet".
==================
*/
void gledwn_system_menu()
{
    if (!gledwn_system_win)
        return;
    if (glwn_info_text && gl_planets)
        glin_create_sun_text(gl_sel_star_id, gl_planets, 1, glwn_info_text, GL_TEXT_SIZE);
    glwn_view_mode = GLWN_VIEW_BODY;
    WNT_pane_body &b = gledwn_menu_pane();
    gledwn_gadget(b, 5, WN_PUSH_BUTTON, "SAVE", 10, 10, 80, gledwn_system_menu_cb);
    gledwn_gadget(b, 27, WN_PUSH_BUTTON, "Description", 10, 30, 80, gledwn_system_menu_cb);
    gledwn_gadget(b, 26, WN_PUSH_BUTTON, "Nebula", 100, 30, 80, gledwn_system_menu_cb);
    if (glwn_main_count < 10)
        gledwn_gadget(b, 25, WN_PUSH_BUTTON, "Add Planet", 190, 30, 80, gledwn_system_menu_cb);
    gledwn_edit_description();
}

void gledwn_system_menu_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 3)
        return;
    switch (gadget) {
    case 5: gledsv_save_system(); break;
    case 25:
        glwn_view_mode = GLWN_VIEW_BODY;
        gledwn_add_planet_page();
        break;
    case 26: gledwn_nebula_page(); break;
    case 27: gledwn_edit_description(); break;
    default: break;
    }
}

// The "Y Rotation Angle" slider, shown only while the close-up does not turn by itself.
static void gledwn_set_angle_slider(WNT_pane_body &b)
{
    if (gledwn_rotate != 0) {
        b.gadgets[61].kind = WN_GADGET_UNUSED;
        return;
    }
    WNT_gadget &g = gledwn_gadget(b, 61, WN_SLIDER_INT, "Y Rotation Angle", 600, 30, 85, gledwn_planet_menu_cb);
    g.a.i = 0, g.b.i = 3600, g.c.i = 10;
    g.d = &gledwn_y_angle;
}

/*
==================
gledwn_planet_menu

A planet or moon selected: its text, the buttons its kind allows, and the "Details" page.
==================
*/
void gledwn_planet_menu()
{
    if (!gledwn_system_win || !gl_planets || glwn_sel_planet >= glwn_planet_count)
        return;
    const PLT_planet &p = gl_planets[glwn_sel_planet];
    if (glwn_info_text)
        glin_create_planet_text(gl_sel_star_id, &p, 0, glwn_info_text, GL_TEXT_SIZE);
    glwn_view_mode = GLWN_VIEW_BODY;
    WNT_pane_body &b = gledwn_menu_pane();
    gledwn_gadget(b, 5, WN_PUSH_BUTTON, "SAVE", 10, 10, 80, gledwn_planet_menu_cb);
    gledwn_gadget(b, 27, WN_PUSH_BUTTON, "Description", 10, 30, 80, gledwn_planet_menu_cb);
    gledwn_gadget(b, 20, WN_PUSH_BUTTON, "Details", 100, 30, 80, gledwn_planet_menu_cb);
    gledwn_gadget(b, 22, WN_PUSH_BUTTON, "Texture", 190, 30, 80, gledwn_planet_menu_cb);
    if (pl_is_gas_giant(p.type))
        gledwn_gadget(b, 21, WN_PUSH_BUTTON, "Ring", 280, 30, 80, gledwn_planet_menu_cb);
    if (p.atmos_poly)
        gledwn_gadget(b, 23, WN_PUSH_BUTTON, "Atmosphere", 280, 30, 80, gledwn_planet_menu_cb);
    if (gledwn_offers_moon(p))
        gledwn_gadget(b, 24, WN_PUSH_BUTTON, "Add Moon", 370, 30, 60, gledwn_planet_menu_cb);
    gledwn_gadget(b, 10, WN_PUSH_BUTTON, "DELETE", 440, 30, 60, gledwn_planet_menu_cb);
    gledwn_gadget(b, 60, WN_CHECK_BOX, "ROTATE ", 520, 30, -1, gledwn_planet_menu_cb).d = &gledwn_rotate;
    gledwn_set_angle_slider(b);
    gledwn_details_page();
}

bool gledwn_offers_moon(const PLT_planet &p)
{
    if (p.parent != 0 || p.radius < 25000.0f)
        return false;
    return p.moon_count == 0 || (p.radius >= 300000.0f && p.moon_count < 3);
}

void gledwn_planet_menu_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 3)
        return;
    switch (gadget) {
    case 5: gledsv_save_system(); break;
    case 10: gled_delete_planet(glwn_sel_planet); break;
    case 20: glwn_view_mode = GLWN_VIEW_BODY; gledwn_details_page(); break;
    case 21: glwn_view_mode = GLWN_VIEW_BODY; gledwn_ring_page(); break;
    case 22: glwn_view_mode = GLWN_VIEW_BODY; gledwn_texture_page(); break;
    case 23: glwn_view_mode = GLWN_VIEW_BODY; gledwn_atmosphere_page(); break;
    case 24: glwn_view_mode = GLWN_VIEW_BODY; gledwn_add_moon_page(); break;
    case 27: glwn_view_mode = GLWN_VIEW_BODY; gledwn_edit_planet_description(); break;
    case 60:
        if (gledwn_system_win)
            gledwn_set_angle_slider(gledwn_system_win->panes[3].body);
        break;
    default: break;
    }
}

void gledwn_edit_description()
{
    gledwn_edit_selected_description();
}

void gledwn_edit_planet_description()
{
    gledwn_edit_selected_description();
}

/*
==================
gledwn_show_info_text

Pane 4 as the selected body's information text; also its state after start-up.
==================
*/
void gledwn_show_info_text()
{
    glwn_view_mode = GLWN_VIEW_BODY;
    if (!gledwn_system_win)
        return;
    wnut_text_pane(wnut_pane(*gledwn_system_win, 4, WN_PANE_TEXT, 1, &in_window_settings.fill_colour, 20, 250,
                                 420, 250, 100, 40),
                     glwn_info_text);
}
