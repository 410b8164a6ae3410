// Screens: every window, map, shop and design screen, the options and saved games, one folder a
// family: dock/, maps/, design/, cockpit/ and options/, each opened by a header that says what it
// holds. The top game folder: it may include every folder below it; only core and app include it.
#pragma once
#include <cstdint>

#include "base/maths.h"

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
int op_win_get_user_input(); // nonzero when an option window took the mouse
void opld_update_load_list();
void opld_update_recycle_list();

/* ---- cockpit windows (cockpit_win.cpp) ---- */
// What the cockpit needs of the core, filled by the core at start-up.
struct RNT_poly;
struct SCRT_app_calls {
    const uint8_t *game_paused;
    void (*set_camera)(uint8_t kind, const RNT_poly *model, uint32_t counter, float size);
    const uint32_t *look_angle_x, *look_angle_y; // the cockpit's look-around, tenths of a degree
    // The options overlay's calls: the quit request, a new game and the settings writers (0 when
    // written).
    uint32_t *quit_request;
    void (*restart_game)();
    int (*save_video_settings)();
    int (*save_input_settings)();
    int (*save_window_settings)();
    int (*save_user_settings)();
    // The tactical view's calls: the key guard (set to 1 after a command), the manual flight's turn
    // requests for this frame (tenths of a degree) and the target keys V, S, P, O and B.
    uint8_t *key_guard;
    int32_t *turn_request, *pitch_request;
    void (*get_target_keys)();
};
extern SCRT_app_calls scr_app;
// The remote view (R's observation camera, the missile's last view): the core switches it.
extern uint8_t scwn_rem_view_active;
extern uint8_t scwn_rem_view_kind;
extern const void *scwn_rem_view_model;
extern float scwn_rem_view_size;
extern uint32_t scwn_rem_view_frames;
extern char scwn_rem_view_title[32];
constexpr int SCWN_WINDOWS = 10;
constexpr uint32_t SCWN_TEXT_SIZE = 10000;
struct WNT_pane;
extern WNT_window scwn_ship_win, scwn_msg_win, scwn_mission_win;
extern WNT_window *scwn_rem_view_win, *scwn_target_win, *scwn_radar_win, *scwn_status_win, *scwn_cmd_win,
    *scwn_error_win, *scwn_salvage_win;
extern WNT_window *scwn_win_list[SCWN_WINDOWS];
extern char scwn_error_text[SCWN_TEXT_SIZE];
extern char scwn_salvage_text[SCWN_TEXT_SIZE];
extern uint32_t scwn_salvage_ship;
// The salvaged ship's view: the chosen view button (0-6), its angles in tenths of a degree, the
// gear switch and the gear's angle as drawn.
extern uint32_t scwn_view_option, scwn_view_angle_x, scwn_view_angle_y, scwn_view_angle_z, scwn_retract_gear;
extern int32_t scwn_gear_angle;
void scwn_build_salvage_view(WNT_window &w);
void scwn_salvage_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void scwn_salvage_view_cb(uint32_t pane, uint32_t gadget);
void scwn_msg_win_cb(uint32_t pane, uint32_t gadget);
void scwn_mission_win_cb(uint32_t pane, uint32_t gadget);
bool scwn_pointer_allowed(bool tactical);
void scwn_salvage_statement(uint32_t ship, const char *report);
void scwn_target_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void scwn_target_win_buf_cb(uint8_t *pixels, WNT_pane *pane, int32_t x, int32_t y);
void scwn_status_win_buf_cb(uint8_t *pixels, WNT_pane *pane, int32_t x, int32_t y);
void scwn_build_error_win(WNT_window &w);

/* ---- messages windows (message_win.cpp) ---- */
// The inbox the messages windows show and change, kept by the core (core/message.cpp).
struct WNT_list_item;
struct SCRT_inbox {
    const uint32_t *count;       // messages held
    uint32_t *selected;          // the selected line, 0 the newest
    WNT_list_item *list;         // line i: the i-th newest message
    char *text;                  // the selected message as the windows show it
    void (*show_message)();      // the selected message's text into text
    void (*delete_message)(uint32_t slot);
};
extern const SCRT_inbox scr_inbox;
constexpr uint32_t MSG_MAX_WINDOWS = 5; // one messages window on each of five screens
constexpr int MSG_DELETE_GADGET = 12;   // the DELETE MESSAGE button of pane 0
void msg_forget_windows(); // before the windows msg_init_win was given are freed
void msg_init_win(WNT_window *window, WNT_window *next, WNT_window *previous,
                  void (*callback)(uint32_t pane, uint32_t gadget));
void msg_refresh_win(WNT_window *window);
void msg_refresh_windows();
void msg_win_cb(WNT_window *window, uint32_t pane, uint32_t gadget);

/* ---- radar (radar_win.cpp) ---- */
constexpr uint32_t RD_MIN_RANGE = 2000, RD_MAX_RANGE = 10000;
extern uint32_t rd_range;
extern uint32_t rd_aggressor_ship;
void rd_create_radar_win();
void rd_update_aggressor_list(WNT_window *window);
void rd_draw_radar(void *reserved, int32_t cx, int32_t cy);
extern int32_t rd_half_height;
extern float rd_scale_x, rd_scale_y, rd_scale_z;
// The player holds "Enhanced SR Scanners" (equipment row 1 of the hold).
bool rd_has_scanners();
// The pixels one radar drawing may write: the screen, the 2-D view window and the image (inclusive).
struct RDT_clip {
    int32_t left, top, right, bottom;
};
struct RNT_poly;
// One blip of an object at (x, y, z) seen from the player's model `me`; dist below 0 measures it.
void rd_draw_blip(uint8_t *pixels, const RDT_clip &c, int32_t cx, int32_t cy, const RNT_poly *me, float x,
                  float y, float z, float dist, uint32_t colour);
void rd_draw_ring_blips(uint8_t *pixels, const RDT_clip &c, int32_t cx, int32_t cy, const RNT_poly *me);
int scwn_win_get_user_input(); // nonzero when a cockpit window took the mouse
void scwn_error_statement(const char *text);
// A marker box of side 2r around a position relative to the screen centre, safe for any floats.
void scwn_box(int32_t sx, int32_t sy, float proj_radius, uint32_t colour);

/* ---- ship information screen (info.cpp) ---- */
int in_win_get_user_input();
void in_update_comp_win(uint32_t ship);
void in_update_cargo_win(); // for in_info_ship, which in_update_comp_win sets
void in_update_owner_win();
void in_update_mag_win(uint32_t ship);
// The four reports of one ship, the component report first.
void in_show_ship_info(uint32_t ship);
void in_draw_ship_stats(uint32_t ship);
void in_error_statement(const char *text);

/* ---- long-range scanner (lr_scanner.cpp) and tactical view (tactical_camera.cpp) ---- */
void lr_select_target();
// A scanner window built into a record of a screen's set, and its per-frame update.
void lr_create_ship_win(WNT_window *window, WNT_window *next, WNT_window *previous);
void lr_update_ship_win(WNT_window *window);
void tc_pick_target();
void tc_get_user_input();
// The tactical view's remote camera, kept by saved games: orbit angles in tenths of a degree,
// distance in world units, the keypad-steering flag and the mouse-selection index of the picked
// ship (all bits set for none).
extern int32_t tc_cam_elevation;
extern int32_t tc_cam_azimuth;
extern float tc_cam_distance;
extern uint32_t tc_keypad_steer;
extern uint32_t tc_picked_object;

/* ---- the frame's screen drawing ---- */
void hl_draw_help_win();
void in_draw_info_win();
void op_draw_options_win();
void scwn_init();
// The cockpit windows whose places follow the screen size, laid out again after a mode change.
void scwn_layout_windows();
void scwn_draw_screen_win();
// The boxes the cockpit draws over the view around the squadron's ships and the attackers.
void scwn_draw_markers();
void tc_draw_rem_view();
void tc_set_rem_view_camera();
void tc_draw_markers();

/* ---- target display (target.cpp) ---- */
// The target the target display shows and the missiles lock on to. No target at all is the kind
// TG_NONE; a screen that switches on the kind must never read it as a ship.
enum : uint8_t {
    TG_SHIP = 0,
    TG_STATION = 1,
    TG_PLANET = 2,
    TG_ASTEROID = 3, // a ring asteroid's fragment
    TG_CITY = 4,
    TG_BASE = 5,
    TG_NONE = 255
};
extern uint8_t tg_target_kind;
extern uint32_t tg_target_ship;    // 500 or more, or a free record: no target ship
extern uint32_t tg_target_station; // 0-29
extern uint32_t tg_target_planet;  // 1-30
extern uint32_t tg_target_city, tg_target_base;
extern uint32_t tg_target_asteroid; // the fragment slot of "Asteroids" while the kind is TG_ASTEROID
extern const void *tg_target_object;
extern int16_t tg_target_lock;
// No target, as a new game starts: kind TG_NONE with ship 0, planet 1, the rest 0.
void tg_clear_target();
// A ship the target still names: the target is not TG_NONE and its ship record is in use.
bool tg_target_ship_live();
// Makes a ship in use the target, as the V key chooses one; false for a free record.
bool tg_set_target_ship(uint32_t ship);

// Draws the target's marker and lock-on brackets over the flight view; counts tg_target_lock up in
// the frames that draw the marker.
void tg_draw_target();
// This frame's marker for the `hud` line: screen position (65535 off the view), 'I' in range of
// the fixed guns, 'O' out of range, '-' none; range and weapon range truncated.
constexpr int32_t TG_OFF_VIEW = 65535;
struct KZSHT_ship;
// Truncation of a float into i32: not finite gives 0, beyond the range the nearest end.
int32_t tg_trunc(float v);
// The longest range of a ship's fixed guns, truncated; 0 without any.
int32_t tg_weapon_range(const KZSHT_ship *ship);
struct TGT_marker_state {
    int32_t sx, sy;
    char drawn;
    int32_t range, weapon_range;
};
extern TGT_marker_state tg_marker;

// Where the target lies: world position, camera-space position (x right, y down, depth ahead)
// and screen offsets from the centre, TG_OFF_VIEW when not on the view. False when there is
// nothing to place; a ship target whose record was freed is dropped on the way.
struct TGT_position {
    MTT_vector p, c;
    int32_t sx, sy;
};
bool tg_det_target_screen_pos(TGT_position *out);
float tg_det_range(const MTT_vector &p); // from the player's ship
// A dart on a square of half-side r around the view's forward point, towards camera-space c.
void tg_draw_direction_arrow(const MTT_vector &c, uint32_t colour, float r);
struct PLT_city;
struct KZSTT_station;
const PLT_city *tg_target_place(); // the city or base record of a place target, else null
const KZSTT_station *tg_target_station_record(); // the station target's record in use, else null
struct FRT_asteroid;
const FRT_asteroid *tg_target_fragment(); // an asteroid target's fragment while it has its model
// The target's small lit 3-D view centred on x, its top edge at y - size / 2, and its details
// printed under it into a locked back buffer (target_view.cpp).
void tg_prepare_view_port(int32_t x, int32_t y, int32_t size);
void tg_draw_target_object(int32_t x, int32_t y, int32_t size);
void tg_draw_target_text(uint8_t *pixels, int32_t x, int32_t y, int32_t size);

#include "screens/maps/galaxy_map.h"
#include "screens/design/texture_win.h"
#include "screens/dock/dock.h"
#include "screens/design/vegetation_win.h"
