// The ship information screen (F3 the own ship, F4 the target ship): its state, its ten windows
// and the reports they show.
#pragma once
#include <cstdint>

struct WNT_window;
struct WNT_pane;

constexpr uint32_t IN_NONE = 0xFFFFFFFF;
constexpr int IN_WINDOWS = 10;
constexpr uint32_t IN_ERROR_TEXT_SIZE = 10000;
constexpr uint32_t IN_STATS_TEXT_SIZE = 2000;
constexpr uint32_t IN_CARGO_TEXT_SIZE = 5000;
constexpr uint32_t IN_OWNER_TEXT_SIZE = 5000;
constexpr uint32_t IN_MAX_COMP_ROWS = 63; // gadgets 10 to 198 of a 200-gadget pane
constexpr uint32_t IN_SIGNAL_INTERPRETER = 3; // equipment item

// Screen state.
extern uint32_t in_info_ship;
extern uint32_t in_view_option;
extern uint32_t in_view_angle_x, in_view_angle_y, in_view_angle_z;
extern uint32_t in_retract_gear;
extern int32_t in_gear_extension;
extern uint32_t in_sel_comp;
extern uint32_t in_sel_comp_row;
extern uint32_t in_comp_rows;
extern uint32_t in_sel_magazine;
extern char in_error_text[IN_ERROR_TEXT_SIZE];
extern char in_stats_text[IN_STATS_TEXT_SIZE];
extern char in_cargo_text[IN_CARGO_TEXT_SIZE];
extern char in_owner_text[IN_OWNER_TEXT_SIZE];

// The ten windows; saved games walk them from in_option_win along the link order.
extern WNT_window *in_option_win, *in_comp_win, *in_mag_win, *in_cargo_win, *in_ship_win, *in_msg_win,
    *in_mission_win, *in_error_win, *in_owner_win, *in_menubar;
extern WNT_window *in_win_list[IN_WINDOWS];

bool in_live_info_ship(uint32_t ship);
bool in_data_available(uint32_t ship);

// Reports (info_reports.cpp).
void in_update_stats_text();
void in_comp_win_cb(uint32_t pane, uint32_t gadget);
void in_comp_win_buf_cb(uint8_t *pixels, WNT_pane *pane, int32_t x, int32_t y);
void in_mag_win_cb(uint32_t pane, uint32_t gadget);
void in_mag_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
// A component type's name; "UNKNOWN" past the table. A slot kind's mount name; empty past 29.
const char *in_comp_type_name(uint32_t type);
const char *in_mount_kind_name(uint32_t kind);
// The band top of magazine slot k of a magazine of capacity n drawn from pane top y, and whether
// the slot's band and the "Firing"/"Position" marks fit above the pane's bottom.
int32_t in_mag_slot_top(int32_t y, uint32_t capacity, uint32_t k);
bool in_mag_slot_fits(int32_t y, int32_t height, uint32_t capacity, uint32_t k);
bool in_mag_marks_fit(int32_t y, int32_t height, uint32_t capacity);

// Screen (info.cpp).
void in_view_option_cb(uint32_t pane, uint32_t gadget);
void in_msg_win_cb(uint32_t pane, uint32_t gadget);
void in_mission_win_cb(uint32_t pane, uint32_t gadget);
// The hot keys L M C V W O S K, each toggling its window on the frame its key goes down.
void in_toggle_windows();
void in_render_env_map();
