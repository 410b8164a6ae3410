// The cockpit windows over the flight view: remote view, target, radar, instruments, command
// console, error and salvage statements, and the scanner, messages and contracts windows.
#include "screens/screens.h"
#include "screens/cockpit/lr_scanner.h"
#include "base/screen.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/clock.h"
#include "platform/platform_input.h"
#include "surface/surface.h"
#include "render/render.h"
#include "scene/scene.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The scanner, messages and contracts windows are held here rather than taken from the pool: the
// dock entry, the messages and contracts refreshes and the window keys reach them whether or not
// the cockpit's start-up got its pool windows, so they can never be null. The pool's total is
// three window records smaller for it.
WNT_window scwn_ship_win = {};
WNT_window scwn_msg_win = {};
WNT_window scwn_mission_win = {};

uint8_t scwn_rem_view_active = 0;
uint8_t scwn_rem_view_kind = 0;
const void *scwn_rem_view_model = nullptr;
float scwn_rem_view_size = 0.0f;
uint32_t scwn_rem_view_frames = 0;
char scwn_rem_view_title[32] = "";
SCRT_app_calls scr_app = {};

uint32_t scwn_picked_object = 0xFFFFFFFFu;

WNT_window *scwn_rem_view_win = nullptr;
WNT_window *scwn_target_win = nullptr;
WNT_window *scwn_radar_win = nullptr;
WNT_window *scwn_status_win = nullptr;
WNT_window *scwn_cmd_win = nullptr;
WNT_window *scwn_error_win = nullptr;
WNT_window *scwn_salvage_win = nullptr;
WNT_window *scwn_win_list[SCWN_WINDOWS] = {};

char scwn_error_text[SCWN_TEXT_SIZE] = {};
char scwn_salvage_text[SCWN_TEXT_SIZE] = {};
uint32_t scwn_salvage_ship = 0xFFFFFFFFu;

static float scwn_velocity_max = 0.0f, scwn_velocity = 0.0f, scwn_altitude = 0.0f;
static const float scwn_altitude_max = 10000.0f;
static uint32_t scwn_gauge_colour = 0x00A48E;
static bool scwn_built = false;

static bool scwn_surface_live()
{
    return fr_active != nullptr;
}

/*
==================
scwn_pointer_allowed

The mouse reaches the cockpit windows and the pick only on request: a shift key or the right
button, a mouse control method (2 or 3), the pause, or (for the windows) the tactical view.
==================
*/
bool scwn_pointer_allowed(bool tactical)
{
    return di_keys[DIK_LSHIFT] || di_keys[DIK_RSHIFT] || (di_mouse_state.buttons[1] & 0x80) ||
           in_input_settings.control_method == 2 || in_input_settings.control_method == 3 ||
           (scr_app.game_paused && *scr_app.game_paused) || tactical;
}

static const uint32_t *scwn_no_fill()
{
    return &in_window_settings.pane_colour;
}

/*
==================
scwn_rem_view_win_da_cb

The remote subject rendered into the pane; the 2-D view window is then the whole screen again.
==================
*/
static void scwn_rem_view_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    if (!scwn_rem_view_active || !scr_app.set_camera || !pane)
        return;
    scr_app.set_camera(scwn_rem_view_kind, static_cast<const RNT_poly *>(scwn_rem_view_model), scwn_rem_view_frames,
                       scwn_rem_view_size);
    const WNT_pane_geometry &g = pane->body.g;
    rn_render_scene(x, x + g.full_width - 1, y, y + g.full_height - 1, 260.0f, 1);
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width;
    rn_view_window.top = 0;
    rn_view_window.bottom = sc_screen.height - 1;
    if (!op_options_active)
        ++scwn_rem_view_frames;
}

// Window positions that depend on the display size; a mode change builds them again.
static void scwn_build_rem_view_win()
{
    WNT_window &w = *scwn_rem_view_win;
    wnut_frame(w, "Remote View", sc_screen.width - 312, 12, 299, 239, 299, 239, 299, 239);
    w.fill_colour = scwn_no_fill();
    w.hidden = 1;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_DRAWING, 0, scwn_no_fill(), 2, 14, 297, 225, 297, 225);
    b.drawing = {};
    b.drawing.draw = scwn_rem_view_win_da_cb;
}

static void scwn_build_target_win()
{
    WNT_window &w = *scwn_target_win;
    wnut_frame(w, "TARGET", 28, sc_screen.height - 211, 150, 200, 150, 200, 150, 200);
    w.hidden = 1;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_DRAWING, 0, scwn_no_fill(), 0, 14, 148, 186, 148, 186);
    b.drawing = {};
    b.drawing.draw = scwn_target_win_da_cb;
    b.drawing.draw_locked = scwn_target_win_buf_cb;
}

/*
==================
scwn_status_win_buf_cb

The player's own status bars in the instruments window, above the gauges.
==================
*/
void scwn_status_win_buf_cb(uint8_t *pixels, WNT_pane *, int32_t x, int32_t y)
{
    if (!pixels || !kz_ships || !kz_ships[0].poly)
        return;
    rnsh_draw_damage_buf(pixels, &kz_ships[0], in_window_settings.text_colour, x + 20, y + 20, 62);
}

static void scwn_build_status_win()
{
    WNT_window &w = *scwn_status_win;
    wnut_frame(w, "INSTRUMENTS", 10, 10, 155, 220, 100, 100, 155, 300);
    w.hidden = 0;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 0, scwn_no_fill(), 15, 20, 420, 200, 100, 40);
    b.g.content_height = 160;
    wnut_free_gadgets(b);
    WNT_gadget &v = wnut_gadget(b, 10, WN_GAUGE_FLOAT, "Velocity", 10, 80, nullptr);
    v.width = 100;
    v.bar_colour = &scwn_gauge_colour;
    v.a.f = 0.0f;
    WNT_gadget &a = wnut_gadget(b, 16, WN_GAUGE_FLOAT, "Altitude", 10, 125, nullptr);
    a.width = 100;
    a.bar_colour = &scwn_gauge_colour;
    a.a.f = 0.0f;
    a.b.f = scwn_altitude_max;
    a.d = &scwn_altitude;
    WNT_pane_body &bars = wnut_pane(w, 1, WN_PANE_DRAWING, 0, scwn_no_fill(), 0, 14, 153, 206, 100, 40);
    bars.drawing = {};
    bars.drawing.draw_locked = scwn_status_win_buf_cb;
}

static void scwn_build_statement(WNT_window &w, const char *title, int32_t x, int32_t y, int32_t width,
                                 int32_t height, int32_t min_w, int32_t min_h)
{
    wnut_frame(w, title, x, y, width, height, min_w, min_h, width, height);
    w.close_icon = 1;
    w.hidden = 1;
}

/*
==================
scwn_build_error_win

The flight's ERROR STATEMENT, on top over the darkened red background every screen's error
statement has.
==================
*/
void scwn_build_error_win(WNT_window &w)
{
    scwn_build_statement(w, "ERROR STATEMENT", 10, 10, 380, 110, 350, 110);
    w.stay_on_top = 1;
    w.fill_colour = &in_window_settings.error_back_colour;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, scwn_no_fill(), 20, 20, 320, 140, 80, 30), scwn_error_text);
}

/*
==================
scwn_layout_windows

The four windows placed by the screen size, built again for a new size; whether each is shown
stays as the player left it.
==================
*/
void scwn_layout_windows()
{
    WNT_window *const windows[4] = {scwn_rem_view_win, scwn_target_win, scwn_radar_win, scwn_status_win};
    uint32_t hidden[4] = {}, iconised[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!windows[i])
            return;
        hidden[i] = windows[i]->hidden, iconised[i] = windows[i]->iconised;
    }
    scwn_build_rem_view_win();
    scwn_build_target_win();
    rd_create_radar_win();
    scwn_build_status_win();
    for (int i = 0; i < 4; ++i)
        windows[i]->hidden = hidden[i], windows[i]->iconised = iconised[i];
}

// The messages window's gadgets reach the inbox through the shared messages callback.
void scwn_msg_win_cb(uint32_t pane, uint32_t gadget)
{
    msg_win_cb(&scwn_msg_win, pane, gadget);
}

// The contracts window's gadgets reach the contract list through the shared contracts callback.
void scwn_mission_win_cb(uint32_t pane, uint32_t gadget)
{
    miwn_mission_win_cb(&scwn_mission_win, pane, gadget);
}

/*
==================
scwn_init

Builds the ten cockpit windows in their linked order and sets the radar's range.
==================
*/
void scwn_init()
{
    scwn_rem_view_win = wnut_alloc_window("scwn_rem_view_win");
    scwn_target_win = wnut_alloc_window("scwn_target_win");
    scwn_radar_win = wnut_alloc_window("scwn_radar_win");
    scwn_status_win = wnut_alloc_window("scwn_status_win");
    scwn_cmd_win = wnut_alloc_window("scwn_cmd_win");
    scwn_error_win = wnut_alloc_window("scwn_error_win");
    scwn_salvage_win = wnut_alloc_window("scwn_salvage_win");
    if (!scwn_rem_view_win || !scwn_target_win || !scwn_radar_win || !scwn_status_win || !scwn_cmd_win ||
        !scwn_error_win || !scwn_salvage_win)
        return;
    scwn_build_rem_view_win();
    scwn_build_target_win();
    rd_range = RD_MIN_RANGE;
    rd_create_radar_win();
    scwn_build_status_win();
    tccmwn_create_cmd_win();
    scwn_build_error_win(*scwn_error_win);
    scwn_build_statement(*scwn_salvage_win, "SALVAGE STATEMENT", 100, 150, 750, 500, 50, 50);
    wnut_text_pane(wnut_pane(*scwn_salvage_win, 3, WN_PANE_TEXT, 1, &in_window_settings.fill_colour, 20, 20,
                             290, 260, 100, 40),
                   scwn_salvage_text);
    scwn_build_salvage_view(*scwn_salvage_win);
    lr_create_ship_win(&scwn_ship_win, &scwn_msg_win, scwn_salvage_win);
    msg_init_win(&scwn_msg_win, &scwn_mission_win, &scwn_ship_win, scwn_msg_win_cb);
    scwn_msg_win.close_icon = 1;
    scwn_msg_win.hidden = 1;
    miwn_create_mission_win(&scwn_mission_win, nullptr, &scwn_msg_win, scwn_mission_win_cb);
    scwn_mission_win.close_icon = 1;
    scwn_mission_win.hidden = 1;
    WNT_window *const set[SCWN_WINDOWS] = {scwn_rem_view_win, scwn_target_win, scwn_radar_win, scwn_status_win,
                                           scwn_cmd_win, scwn_error_win, scwn_salvage_win, &scwn_ship_win,
                                           &scwn_msg_win, &scwn_mission_win};
    for (int i = 0; i < SCWN_WINDOWS; ++i)
        wnut_link(set[i], i + 1 < SCWN_WINDOWS ? set[i + 1] : nullptr, i > 0 ? set[i - 1] : nullptr);
    wnut_set_window_list(scwn_win_list, set, SCWN_WINDOWS);
    scwn_built = true;
}

// The gauges read the player's record afresh each frame; a ship of top speed 0 shows an empty bar.
static void scwn_update_gauges()
{
    if (!kz_ships || !kz_ships[0].poly)
        return;
    const KZSHT_ship &s = kz_ships[0];
    scwn_velocity_max = s.max_speed;
    scwn_velocity = s.speed;
    scwn_altitude = s.altitude <= scwn_altitude_max && scwn_surface_live() ? s.altitude : 0.0f;
    WNT_gadget &v = scwn_status_win->panes[0].body.gadgets[10];
    v.b.f = scwn_velocity_max;
    v.d = &scwn_velocity;
    scwn_status_win->panes[0].body.gadgets[16].d = &scwn_altitude;
}

/*
==================
scwn_pick_object

The first ship under the cursor other than the player's own, boxed; nothing unless the player asks
for the pointer.
==================
*/
static void scwn_pick_object()
{
    scwn_picked_object = 0xFFFFFFFFu;
    if (!scwn_pointer_allowed(false) || !mouse_sel_objects)
        return;
    for (uint32_t i = 0; i < mouse_sel_object_count; ++i) {
        const CLT_cull_object &o = mouse_sel_objects[i];
        if (o.type != 1 || o.index == 0)
            continue;
        scwn_picked_object = i;
        const int32_t r = tg_trunc(o.proj_radius);
        rndd_draw_screen_box(sc_screen.width / 2 + o.screen_x - r, sc_screen.height / 2 + o.screen_y - r, 2 * r, 2 * r, 0x008080);
        return;
    }
}

/*
==================
scwn_box

A box of side 2r around a position relative to the screen centre. The position and radius come
from the culling's floats, so the corners are worked out wide and pulled in to just past the
screen's edges, which the box drawing clips to anyway: a ship at the end of the float range never
overflows a corner or a side.
==================
*/
void scwn_box(int32_t sx, int32_t sy, float proj_radius, uint32_t colour)
{
    const int64_t r = std::max<int64_t>(0, tg_trunc(proj_radius));
    const int64_t W = sc_screen.width, H = sc_screen.height;
    int64_t x0 = W / 2 + sx - r, y0 = H / 2 + sy - r;
    int64_t x1 = x0 + 2 * r, y1 = y0 + 2 * r;
    if (x1 < 0 || y1 < 0 || x0 >= W || y0 >= H)
        return;
    x0 = std::max<int64_t>(x0, -1), y0 = std::max<int64_t>(y0, -1);
    x1 = std::min(x1, W), y1 = std::min(y1, H);
    rndd_draw_screen_box(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                         static_cast<int32_t>(y1 - y0), colour);
}

/*
==================
scwn_draw_markers

The squadron's ships in view, in cyan when selected, then the ships attacking the player in red
while the player carries the scanners that find them.
==================
*/
void scwn_draw_markers()
{
    const uint32_t squadron = kzshsq_squadron_ships ? std::min<uint32_t>(kzshsq_squadron_count, KZ_MAX_SHIPS) : 0;
    for (uint32_t i = 0; i < squadron; ++i) {
        const KZSHT_squadron_ship &e = kzshsq_squadron_ships[i];
        if (e.shown && e.state == 0)
            scwn_box(e.screen_x, e.screen_y, e.proj_radius, e.selected ? 0xDFDF : 0xDF);
    }
    if (rd_has_scanners())
        for (uint32_t i = 0; i < rd_aggressor_count && i < RD_MAX_AGGRESSORS; ++i) {
            const RDT_aggressor_marker &m = rd_aggressor_markers[i];
            if (m.shown)
                scwn_box(m.screen_x, m.screen_y, m.proj_radius, 0xDF0000);
        }
}

/*
==================
scwn_draw_screen_win

Decides which cockpit windows show this frame and draws them by depth.
==================
*/
void scwn_draw_screen_win()
{
    if (op_options_active || !scwn_built)
        return;
    LOG_TRACE("Start drawing screen window");
    if (scwn_rem_view_active) {
        scwn_rem_view_win->hidden = 0;
        wn_set_label(scwn_rem_view_win->title, "%s", scwn_rem_view_title);
    } else {
        scwn_rem_view_win->hidden = 1;
    }
    scwn_draw_markers();
    LOG_TRACE("Selecting objects");
    scwn_pick_object();
    scwn_target_win->hidden = tg_target_object ? 0 : 1;
    scwn_update_gauges();
    const uint32_t mode = sc_screen_mode;
    if (mode == SC_STATION_DOCKED || mode == SC_CITY_DOCKED) {
        scwn_status_win->hidden = scwn_radar_win->hidden = 1;
        scwn_target_win->hidden = scwn_salvage_win->hidden = 1;
    } else {
        scwn_status_win->hidden = scwn_radar_win->hidden = 0;
    }
    scwn_cmd_win->hidden = mode == SC_TACTICAL ? 0 : 1;
    if (mode == SC_TACTICAL)
        tccmwn_update_cmd_win();
    wn_draw_window_set(scwn_win_list, SCWN_WINDOWS);
    lr_update_ship_win(&scwn_ship_win);
    rd_update_aggressor_list(scwn_radar_win);
    LOG_TRACE("End drawing screen window");
}

/*
==================
scwn_win_get_user_input

The cockpit windows take the mouse only while the player asks for it: a shift key or the right
button, a mouse control method, the tactical view or the pause.
==================
*/
int scwn_win_get_user_input()
{
    if (op_options_active || !scwn_built || !scwn_pointer_allowed(sc_screen_mode == SC_TACTICAL))
        return 0;
    const uint32_t result = wn_window_set_input(scwn_win_list, SCWN_WINDOWS);
    if (result != 0)
        return static_cast<int>(result);
    for (WNT_window *w : scwn_win_list)
        if (w && w->mouse_state != 0)
            return 0;
    // A click on the picked ship targets it; only another ship restarts the lock-on.
    if (scwn_picked_object < mouse_sel_object_count && mouse_sel_objects && (di_mouse_state.buttons[0] & 0x80)) {
        const uint32_t ship = mouse_sel_objects[scwn_picked_object].index;
        if (ship < static_cast<uint32_t>(KZ_MAX_SHIPS))
            tg_set_target_ship(ship);
    }
    return 0;
}

/*
==================
scwn_error_statement

A one-line failure text, centred on top; a timeout of 0 in the settings shows nothing.
==================
*/
void scwn_error_statement(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !scwn_error_win)
        return;
    std::snprintf(scwn_error_text, sizeof scwn_error_text, "%s", text ? text : "");
    wnut_centre_window(scwn_error_win);
    scwn_error_win->opened_at = game_seconds;
    scwn_error_win->auto_close = in_window_settings.error_timeout;
    scwn_error_win->hidden = 0;
}

/*
==================
scwn_salvage_statement

The salvage report, copied bounded and always terminated; an index past the ship table hides the
window instead.
==================
*/
void scwn_salvage_statement(uint32_t ship, const char *report)
{
    if (in_window_settings.info_timeout == 0 || !scwn_salvage_win)
        return;
    if (ship >= KZ_MAX_SHIPS) {
        scwn_salvage_win->hidden = 1;
        return;
    }
    scwn_salvage_ship = ship;
    std::snprintf(scwn_salvage_text, sizeof scwn_salvage_text, "%.*s", static_cast<int>(SCWN_TEXT_SIZE - 1),
                  report ? report : "");
    wnut_centre_window(scwn_salvage_win);
    scwn_salvage_win->opened_at = game_seconds;
    scwn_salvage_win->auto_close = in_window_settings.info_timeout;
    scwn_salvage_win->hidden = 0;
}

// The target view (100 pixels high, its middle 50 below the pane's top) and its details under it,
// centred across the pane.
static int32_t scwn_target_centre_x(const WNT_pane *pane, int32_t x)
{
    return x + (pane ? pane->body.g.full_width : 148) / 2;
}

void scwn_target_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    if (!tg_target_object)
        return;
    tg_draw_target_object(scwn_target_centre_x(pane, x), y + 50, 100);
}

void scwn_target_win_buf_cb(uint8_t *pixels, WNT_pane *pane, int32_t x, int32_t y)
{
    if (!tg_target_object)
        return;
    tg_draw_target_text(pixels, scwn_target_centre_x(pane, x), y + 50, 100);
}
