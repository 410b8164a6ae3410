// Screens: every window, map, shop and design screen, the options and saved games. The top game
// folder: it may include every folder below it; only core and app include it.
#pragma once
#include <cstdint>

// kind 0 a normal save, 1 a crash save; nonzero when it fails.
int sv_save_game(int kind);

// Nonzero while the options overlay is open.
extern uint8_t op_options_active;
void sv_init();
void op_init();
void tc_init();
void in_init_info_win();
void hl_init();

struct WNT_window;

/* ---- help overlay (help.cpp) ---- */
extern uint8_t hl_help_active;
extern WNT_window *hl_help_win; // the overlay's one window, for the window text files
int hl_win_get_user_input(); // nonzero when the help window took the input

/* ---- options overlay (options.cpp, options_load.cpp) ---- */
extern uint8_t op_options_active;
void op_win_get_user_input();
void opld_update_load_list();
void opld_update_recycle_list();

/* ---- cockpit windows (screen_win.cpp) ---- */
extern WNT_window scwn_ship_win, scwn_msg_win, scwn_mission_win;
int scwn_win_get_user_input(); // nonzero when a cockpit window took the mouse
void scwn_error_statement(const char *text);

/* ---- ship information screen (info.cpp) ---- */
int in_win_get_user_input();
void in_update_comp_win(uint32_t ship);
void in_update_cargo_win(uint32_t ship);
void in_update_owner_win(uint32_t ship);
void in_update_mag_win(uint32_t ship);
void in_draw_ship_stats(uint32_t ship);
void in_error_statement(const char *text);

/* ---- long-range scanner (lr_scanner.cpp) and tactical view (tactical_camera.cpp) ---- */
void lr_select_target();
// A scanner window built into a record of a screen's set, and its per-frame update.
void lr_create_ship_win(WNT_window *window, WNT_window *next, WNT_window *previous);
void lr_update_ship_win(WNT_window *window);
void tc_pick_target();
void tc_get_user_input();

/* ---- the frame's screen drawing ---- */
void hl_draw_help_win();
void in_draw_info_win();
void op_draw_options_win();
void scwn_init();
void scwn_draw_screen_win();
void tc_draw_rem_view();
void tc_set_rem_view_camera();
void tc_draw_markers();
void tg_draw_target(); // counts tg_target_lock up each frame

#include "screens/galaxy_map.h"
#include "screens/texture_win.h"
