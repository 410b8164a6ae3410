// The options overlay and its option windows: the records, their builders and callbacks. Its
// folder holds the overlay (options*) and the saved games it saves, loads and recycles: the image,
// its check and the loaders are in save_game.h.
#pragma once
#include <cstdint>

#include "ui/ui.h"

/* ---- the overlay (options.cpp) ---- */
constexpr int OP_WINDOWS = 12;
enum : int {
    OP_MAIN_WIN, OP_VIDEO_WIN, OP_DIAG_WIN, OP_WIND_WIN, OP_MUSIC_WIN, OP_INPUT_WIN, OP_LOAD_WIN,
    OP_RECYCLE_WIN, OP_SHIP_WIN, OP_ERROR_WIN, OP_BLEND_WIN, OP_PREF_WIN,
};
extern WNT_window *op_main_win, *op_video_win, *op_diag_win, *op_wind_win, *op_music_win, *op_input_win,
    *op_load_win, *op_recycle_win, *op_ship_win, *op_error_win, *op_blend_win, *op_pref_win;
// The twelve records in the overlay's list order; drawing and input sort it by depth.
extern WNT_window *op_win_list[OP_WINDOWS];

constexpr uint32_t OP_ERROR_TEXT_SIZE = 1000;
extern char op_error_text[OP_ERROR_TEXT_SIZE];
// Shown when SAVE could not write a settings file whole (no "user" folder, a read-only or full
// disk): the write is logged as well, but the log alone let the player leave believing the
// settings kept for the next start.
constexpr const char *OP_SAVE_FAILED = "FAILED TO SAVE SETTINGS";

// The display modes as list entries, the one in use selected.
extern WNT_list_item op_mode_list[DD_MAX_DISPLAY_MODES];
extern uint32_t op_mode_count;

void op_init_main_window();
void op_init_error_window();
void op_main_win_cb(uint32_t pane, uint32_t gadget);
void op_error_statement(const char *text);
// Shows an option window beside OPTIONS, raised; an open one is moved back there.
void op_open_window(WNT_window *window);
// The display-mode list from the modes the display start-up found.
void op_create_mode_list();
// A settings write's result: a failure is also shown to the player.
void op_report_save(int result);

/* ---- the option windows (options_windows.cpp) ---- */
// The working colour components of WINDOWS OPTIONS: frame, fill, corner, title, push button, text.
constexpr int OP_WIND_COLOURS = 6;
extern uint32_t op_wind_rgb[OP_WIND_COLOURS][3];
void op_init_wind_window();
void op_wind_win_cb(uint32_t pane, uint32_t gadget);
// The six live colours from the working components.
void op_wind_rebuild_colours();

extern WNT_list_item op_control_list[4];
extern char op_joystick_text[2000];
void op_init_input_window();
void op_input_win_cb(uint32_t pane, uint32_t gadget);
// The methods the control list offers: four with a joystick, two without.
uint32_t op_control_method_count();

void op_init_pref_window();
void op_pref_win_cb(uint32_t pane, uint32_t gadget);

/* ---- video options (options_video.cpp) ---- */
extern uint32_t op_video_selection;
// What a texture slot held before a mode change, so it gets the same again at its new size.
struct OPT_slot_state {
    uint8_t had_pixels, had_surface;
    uint8_t texel_bytes; // of the depth its block was taken at
};
extern OPT_slot_state op_slot_state[BM_MAX_TEXTURES];
void op_release_texture_slots();
void op_recreate_texture_slots();
void op_init_video_window();
void op_video_win_cb(uint32_t pane, uint32_t gadget);
void op_change_video_mode();

/* ---- debug blending (options_blend.cpp) ---- */
constexpr int OP_BLEND_FACTORS = 13, OP_TEXTURE_OPS = 22, OP_TEXTURE_ARGS = 5;
extern WNT_list_item op_blend_factors[OP_BLEND_FACTORS];
extern WNT_list_item op_texture_ops[OP_TEXTURE_OPS];
extern WNT_list_item op_texture_args[OP_TEXTURE_ARGS];
void op_init_blend_window();
void op_blend_win_cb(uint32_t pane, uint32_t gadget);
void op_create_blend_group(int setting, int first, const char *title, int32_t x, int32_t y);
void op_create_stage_group(int stage, int first, const char *title, int32_t x, int32_t y);
void op_set_blend(int setting);
void op_set_stage(int stage);

/* ---- music options (options_music.cpp) ---- */
constexpr int OP_MUSIC_THEMES = 7; // intro, battle, space, life planet, barren planet, asteroid, dock
extern uint32_t op_music_sel;
extern int32_t op_music_volume;
extern uint32_t op_music_duration;
extern uint32_t op_music_theme[OP_MUSIC_THEMES];
extern WNT_list_item op_music_rows[40];
extern char op_music_time_text[WN_LABEL_SIZE];
void op_init_music_window();
void op_music_win_cb(uint32_t pane, uint32_t gadget);
void op_build_music_list();
void op_update_music_playing();

/* ---- diagnostics (options_diag.cpp) ---- */
void op_init_diag_window();
void op_diag_win_cb(uint32_t pane, uint32_t gadget);

/* ---- LOAD GAME and RECYCLE BIN (options_load.cpp) ---- */
void opld_init_load_window();
void opld_create_load_window();
void opld_create_recycle_window();

/* ---- SPACECRAFT SKIN (options_skin.cpp) ---- */
struct WNT_pane;
extern uint32_t opus_view_option;
extern uint32_t opus_angle_x, opus_angle_y, opus_angle_z;
extern uint32_t opus_retract_gear;
extern uint32_t opus_gear_extension;
extern uint32_t opus_skin_in_use; // the skin list row the player's ship wears
void opus_init_ship_window();
void opus_update_ship_texture_list();
void opus_ship_win_cb(uint32_t pane, uint32_t gadget);
void opus_ship_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
