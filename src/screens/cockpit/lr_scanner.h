// The long-range scanner, the tactical view's commands and camera, and the squadron's command
// console: what the three share with the rest of the screens and with their tests.
#pragma once
#include <cstdint>

#include "ui/ui.h"

struct KZSHT_ship;
struct RNT_poly;

// A range or speed shown as a whole number: anything past the i32 range, infinity and not-a-number
// read as the largest value, so a lost ship counts as far, never as near.
inline int32_t lr_whole(float v)
{
    if (!(v < 2147483520.0f))
        return INT32_MAX;
    if (v <= -2147483520.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

/* ---- long-range scanner (lr_scanner.cpp) ---- */
constexpr uint32_t LR_MAX_ROWS = 500;      // one row per possible ship
constexpr uint32_t LR_VISIBLE_ROWS = 20;
constexpr int32_t LR_SCANNER_RANGE = 10000000; // without "Enhanced LR Scanners"
constexpr int LR_EQUIP_ENHANCED_LR_SCANNERS = 2; // equipment row of the hold
constexpr uint32_t LR_REGISTRATION_SIZE = 7;

extern WNT_list_item lr_ship_list[LR_MAX_ROWS];
extern uint32_t lr_ship_count;
extern uint32_t lr_selected_ship; // ship index; 0 the player's own
extern uint32_t lr_sort_key;      // 0 range, 1 activity, 2 ship type
extern uint32_t lr_view_option;   // 0 ROTATE .. 6 REAR
// Angles in tenths of a degree (0-3600); the view pane's sliders write them in place.
extern uint32_t lr_x_angle, lr_y_angle, lr_z_angle;
extern uint32_t lr_retract_gear;
extern int32_t lr_gear_extension;
extern char lr_registration[LR_REGISTRATION_SIZE + 1];

// The five screens' instances, in the order a rebuild refreshes them; null until that screen has
// built its instance.
enum { LR_SOLAR_MAP, LR_COCKPIT, LR_GALACTIC_MAP, LR_INFO, LR_DOCK, LR_INSTANCES };
extern WNT_window *lr_instances[LR_INSTANCES];
// Told of each window a rebuild refreshes, in order; null in the game (tests record the order).
extern void (*lr_refresh_trace)(WNT_window *window);

void lr_update_ship_list();
void lr_update_list_gadget(WNT_window *window);
void lr_find_registration();
void lr_ship_win_cb(uint32_t pane, uint32_t gadget);
// Whether row a lists before row b: by range, activity rank or ship type; ties go by ship index.
bool lr_compare_range(const WNT_list_item &a, const WNT_list_item &b);
bool lr_compare_activity(const WNT_list_item &a, const WNT_list_item &b);
bool lr_compare_ship_type(const WNT_list_item &a, const WNT_list_item &b);
bool lr_row_before(uint32_t key, const WNT_list_item &a, const WNT_list_item &b);
// The view pane's drawing: x and y are the pane's place on the screen.
void lr_ship_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
// The six-character search key of a registration field, upper-cased; false when the field is too
// short to give one.
bool lr_registration_key(const char *field, char key[6]);
// The text lines under the scanner's view for a ship: line n (1 ..) in lines[n - 1]; returns the
// number of lines used (line 5, the status bars' row, left empty).
constexpr int LR_VIEW_LINES = 11;
constexpr int LR_VIEW_LINE_SIZE = 64;
int lr_view_text(uint32_t ship, char lines[LR_VIEW_LINES][LR_VIEW_LINE_SIZE]);

// The solar map's error statement (solar_map_win.cpp).
void slmpwn_display_error(const char *text);

/* ---- tactical view (tactical_camera.cpp) ---- */
constexpr uint32_t TC_NONE = 0xFFFFFFFFu;
// The camera keys' rules: elevation up (-30) and down (+30) within 0-800 and 2800-3599.
int32_t tc_elevation_up(int32_t elevation);
int32_t tc_elevation_down(int32_t elevation);
int32_t tc_azimuth_step(int32_t azimuth, int32_t step);
// The distance clamped to 2-50 radii.
float tc_clamp_distance(float distance, float radius);
// The ship index of the picked entry of the mouse-selection list, -1 for none.
int32_t tc_picked_ship();
uint32_t tc_level_ship(KZSHT_ship *ship, const float *direction);
// The jump of W in the tactical view: the map's rule, the fuel taken and the gear retracted.
void tc_hyperspace_jump(KZSHT_ship *player);

/* ---- squadron command console (tactical_cmd_win.cpp) ---- */
constexpr uint32_t TCCM_DEAD = 32, TCCM_DISABLE = 33;
constexpr uint32_t TCCM_MAX_PANELS = 20;     // gadgets 0-19; the buttons start at 20
constexpr uint32_t TCCM_PANELS_LEFT = 8;     // panels that fit left of the button column
constexpr float TCCM_ORDER_RANGE = 20000.0f;
void tccmwn_create_cmd_win();
void tccmwn_update_cmd_win();
void tccmwn_cmd_win_cb(uint32_t pane, uint32_t gadget);
void tccmwn_draw_ship_cb(uint8_t *pixels, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t entry);
uint32_t tccmwn_det_ship_state(uint32_t entry);
const char *tccmwn_state_text(uint32_t code);
bool tccmwn_available(uint32_t code);
void tccmwn_attack_target();
void tccmwn_rendezvous();
void tccmwn_repair();
void tccmwn_salvage_target();
// A panel's two first lines for the entry: "NAME     :STATE" (or "DESTROYED") and the range and
// velocity values; false for an entry past the squadron.
bool tccmwn_panel_text(uint32_t entry, char *title, uint32_t size, int32_t *range, int32_t *velocity);
// The content place of panel i: the grid of two rows, past the eighth right of the buttons.
void tccmwn_panel_place(uint32_t i, int32_t *x, int32_t *y);
