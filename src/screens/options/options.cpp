// The options overlay: the OPTIONS window over any screen, the option windows it opens, the mouse
// routed through them and the overlay's ERROR STATEMENT window.
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "ui/window_util.h"
#include "world/world.h"

#include <cstdio>

uint8_t op_options_active = 0;

WNT_window *op_main_win = nullptr, *op_video_win = nullptr, *op_diag_win = nullptr, *op_wind_win = nullptr,
           *op_music_win = nullptr, *op_input_win = nullptr, *op_load_win = nullptr, *op_recycle_win = nullptr,
           *op_ship_win = nullptr, *op_error_win = nullptr, *op_blend_win = nullptr, *op_pref_win = nullptr;
WNT_window *op_win_list[OP_WINDOWS] = {};
char op_error_text[OP_ERROR_TEXT_SIZE] = {};
WNT_list_item op_mode_list[DD_MAX_DISPLAY_MODES] = {};
uint32_t op_mode_count = 0;

namespace {

struct OPT_main_button {
    int gadget;
    const char *label;
    uint8_t kind;
    int32_t x, y;
};

const OPT_main_button op_main_buttons[] = {
    {0, "VIDEO", WN_PRESS_BUTTON, 100, 40},
    {1, "WINDOWS", WN_PRESS_BUTTON, 100, 60},
    {2, "DIAGNOSTICS", WN_PRESS_BUTTON, 100, 80},
    {3, "MUSIC", WN_PRESS_BUTTON, 100, 100},
    {4, "INPUT", WN_PRESS_BUTTON, 100, 120},
    {5, "SPACECRAFT SKIN", WN_PRESS_BUTTON, 100, 140},
    {6, "PREFERENCES", WN_PRESS_BUTTON, 100, 160},
    {7, "LOAD GAME", WN_PRESS_BUTTON, 250, 40},
    {8, "RECYCLE BIN", WN_PRESS_BUTTON, 250, 60},
    {12, "DEBUG BLENDING", WN_PRESS_BUTTON, 250, 80},
    {9, "RESTART GAME", WN_PRESS_BUTTON, 250, 140},
    {10, "QUIT", WN_PUSH_BUTTON, 250, 160},
    {11, "RESUME", WN_PUSH_BUTTON, 100, 200},
};

// The records by list position, with the labels they are allocated under.
WNT_window **const op_records[OP_WINDOWS] = {
    &op_main_win, &op_video_win, &op_diag_win, &op_wind_win, &op_music_win, &op_input_win,
    &op_load_win, &op_recycle_win, &op_ship_win, &op_error_win, &op_blend_win, &op_pref_win,
};
const char *const op_record_labels[OP_WINDOWS] = {
    "op_main_win", "op_video_win", "op_diag_win", "op_wind_win", "op_music_win", "op_input_win",
    "op_load_win", "op_recycle_win", "op_ship_win", "op_error_win", "op_blend_win", "op_pref_win",
};

} // namespace

/*
==================
op_create_mode_list

Each entry's id packs the mode so a list keeps its meaning after sorting; the window itself works
with positions.
==================
*/
void op_create_mode_list()
{
    op_mode_count = dd_display_mode_count < DD_MAX_DISPLAY_MODES ? dd_display_mode_count : DD_MAX_DISPLAY_MODES;
    for (uint32_t i = 0; i < op_mode_count; ++i) {
        const DDT_display_mode &m = dd_display_modes[i];
        std::snprintf(op_mode_list[i].text, sizeof op_mode_list[i].text, "%-4d x %-4d x %-2d",
                      static_cast<int>(m.width), static_cast<int>(m.height), static_cast<int>(m.bpp));
        op_mode_list[i].id = m.bpp | m.height << 6 | m.width << 16;
    }
}

/*
==================
op_init_main_window
==================
*/
void op_init_main_window()
{
    WNT_window &w = *op_main_win;
    wnut_frame(w, "OPTIONS", 20, 20, 390, 290, 80, 50, 390, 410);
    w.close_icon = 0;
    w.hidden = 0;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 330, 250, 100, 40);
    wnut_free_gadgets(b);
    for (const OPT_main_button &m : op_main_buttons) {
        WNT_gadget &g = wnut_gadget(b, m.gadget, m.kind, m.label, m.x, m.y, op_main_win_cb);
        g.alignment = 1;
        g.width = 120;
    }
}

/*
==================
op_init_error_window
==================
*/
void op_init_error_window()
{
    wnut_error_window(*op_error_win, op_error_text);
}

/*
==================
op_init

Every record first, so each builder can link its window to its neighbours; the chain is numbered
once all are built.
==================
*/
void op_init()
{
    for (int i = 0; i < OP_WINDOWS; ++i)
        *op_records[i] = wnut_alloc_window(op_record_labels[i]);
    op_init_main_window();
    op_create_mode_list();
    op_init_video_window();
    op_init_diag_window();
    op_init_wind_window();
    op_init_music_window();
    opus_init_ship_window();
    op_init_pref_window();
    op_init_input_window();
    opld_init_load_window();
    opld_create_load_window();
    opld_create_recycle_window();
    op_init_error_window();
    op_init_blend_window();
    for (int i = 0; i < OP_WINDOWS; ++i) {
        op_win_list[i] = *op_records[i];
        wnut_link(op_win_list[i], i + 1 < OP_WINDOWS ? *op_records[i + 1] : nullptr,
                  i > 0 ? *op_records[i - 1] : nullptr);
    }
    wn_number_windows(op_main_win);
}

/*
==================
op_open_window
==================
*/
void op_open_window(WNT_window *window)
{
    if (!window || !op_main_win)
        return;
    window->hidden = 0;
    window->iconised = 0;
    window->x = op_main_win->x + 20;
    window->y = op_main_win->y + 20;
    wn_raise_window(window);
}

/*
==================
op_main_win_cb

QUIT only raises the request: the frame in progress finishes and the next one closes the program.
==================
*/
void op_main_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane;
    switch (gadget) {
    case 0: op_open_window(op_video_win); break;
    case 1: op_open_window(op_wind_win); break;
    case 2:
        op_create_diag_text(1);
        op_open_window(op_diag_win);
        break;
    case 3: op_open_window(op_music_win); break;
    case 4: op_open_window(op_input_win); break;
    case 5:
        opus_update_ship_texture_list();
        op_open_window(op_ship_win);
        break;
    case 6: op_open_window(op_pref_win); break;
    case 7:
        opld_update_load_list();
        op_open_window(op_load_win);
        break;
    case 8:
        opld_update_recycle_list();
        op_open_window(op_recycle_win);
        break;
    case 12: op_open_window(op_blend_win); break;
    case 9:
        if (scr_app.restart_game)
            scr_app.restart_game();
        break;
    case 10:
        LOG_ERROR_AS("op_main _win_cb", "SHUTTING DOWN >-----------------------------------------");
        if (scr_app.quit_request)
            *scr_app.quit_request = 1;
        break;
    case 11: op_options_active = 0; break;
    default: break;
    }
}

/*
==================
op_error_statement
==================
*/
void op_error_statement(const char *text)
{
    if (in_window_settings.error_timeout == 0 || !op_error_win)
        return;
    std::snprintf(op_error_text, sizeof op_error_text, "%s", text ? text : "");
    wnut_centre_window(op_error_win);
    op_error_win->opened_at = game_seconds;
    op_error_win->auto_close = in_window_settings.error_timeout;
    op_error_win->hidden = 0;
}

/*
==================
op_report_save

The writers log the failure themselves; the player is told too, so a SAVE whose file could not be
opened or written whole (the settings then come back as before at the next start) is not taken
for one that kept them.
==================
*/
void op_report_save(int result)
{
    if (result != 0)
        op_error_statement(OP_SAVE_FAILED);
}

/*
==================
op_win_get_user_input

The result of the window that took the mouse, so the screen under the overlay does not act on it.
==================
*/
int op_win_get_user_input()
{
    if (!op_main_win)
        return 0;
    return static_cast<int>(wn_window_set_input(op_win_list, OP_WINDOWS));
}

/*
==================
op_draw_options_win

The colours are rebuilt after drawing so a slider being dragged recolours every window at once.
==================
*/
void op_draw_options_win()
{
    if (!op_main_win)
        return;
    op_update_music_playing();
    wn_draw_window_set(op_win_list, OP_WINDOWS);
    op_wind_rebuild_colours();
}
