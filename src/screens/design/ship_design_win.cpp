// The ship design screen's windows: the menubar, the main options, the design figures, the view
// options and one window per editable block of the working template, with their callbacks and the
// screen's input.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "screens/screens.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Builds and runs the ship design screen's 23 windows and its separate error window. sdshwn_init
// allocates the windows once, resets each from the table below, links them in array order and
// fills their panes. Most gadgets point straight at fields of sdsh_ship_temp, so moving a slider
// edits the working template in place, and the change is seen after a rebuild. A few callbacks
// react to buttons, view boxes and rounding. Drawing and input walk a copy of the array, and the
// error window is handled first for input and last for drawing.
WNT_window *sdshwn_windows[SDSHWN_WINDOWS];
// These four pointers alias fixed slots of sdshwn_windows and are only valid once sdshwn_init has
// run.
WNT_window *sdshwn_main_win;
WNT_window *sdshwn_ship_win;
WNT_window *sdshwn_view_win;
WNT_window *sdshwn_menubar_win;
WNT_window *sdshwn_error_win;
// The error window is bound to this buffer when it is built, so writing here changes what it
// shows.
char sdshwn_error_text[SDSHWN_ERROR_TEXT_SIZE];

namespace {

// Kept as a variable because panes store the address of their fill colour, not the value.
const uint32_t sdshwn_no_fill = WN_NO_FILL;

// Where each window starts, in the screen's fixed order; a zero maximum means the window keeps
// its own size as its largest.
struct SDSHWNT_window_def {
    // Also used as the allocation tag passed to in_malloc.
    const char *label;
    const char *title;
    // x and y also set the icon position in sdshwn_init.
    int32_t x, y, width, height;
    // The button panes take their visible size from the maximum, so changing it resizes the pane
    // too.
    int32_t min_width, min_height, max_width, max_height;
};

// Slots in sdshwn_windows and sdshwn_window_defs: windows 3 to 15 are the 13 cylinder windows, 16
// to 21 the 6 wing windows, and 22 the menubar, which is last.
constexpr int SDSHWN_MAIN = 0, SDSHWN_SHIP = 1, SDSHWN_VIEW = 2, SDSHWN_FIRST_CYL = 3,
              SDSHWN_CABIN = 8, SDSHWN_FR_LLEG = 12, SDSHWN_BK_LLEG = 14, SDSHWN_FIRST_WING = 16,
              SDSHWN_MENUBAR = 22;

// clang-format off
constexpr SDSHWNT_window_def sdshwn_window_defs[SDSHWN_WINDOWS] = {
    {"sdshwn_main_win", "MAIN OPTIONS", 20, 40, 470, 470, 80, 50, 470, 500},
    {"sdshwn_ship_win", "SHIP DETAILS", 20, 40, 350, 320, 80, 50, 350, 400},
    {"sdshwn_view_win", "VIEW", 20, 30, 430, 280, 80, 50, 430, 280},
    {"sdshwn_body_win", "FUSELAGE 1 ( MAIN)", 10, 110, 550, 400, 80, 50, 550, 600},
    {"sdshwn_body2_win", "FUSELAGE 2", 10, 130, 550, 400, 80, 50, 550, 600},
    {"sdshwn_body3_win", "FUSELAGE 3", 10, 150, 550, 400, 80, 50, 550, 600},
    {"sdshwn_body4_win", "FUSELAGE 4", 10, 170, 550, 400, 80, 50, 550, 600},
    {"sdshwn_neck_win", "NECK", 10, 190, 550, 400, 80, 50, 550, 600},
    {"sdshwn_cabin_win", "COCKPIT", 10, 210, 550, 400, 80, 50, 550, 600},
    {"sdshwn_tail1_win", "UPPER TAIL", 10, 230, 550, 400, 80, 50, 550, 600},
    {"sdshwn_tail2_win", "LOWER TAIL", 10, 250, 550, 400, 80, 50, 550, 600},
    {"sdshwn_fr_uleg_win", "FRONT UPPER LEG", 10, 270, 550, 400, 80, 50, 550, 600},
    {"sdshwn_fr_lleg_win", "FRONT LOWER LEG", 10, 290, 550, 400, 80, 50, 550, 600},
    {"sdshwn_bk_uleg_win", "REAR UPPER LEG", 10, 310, 550, 400, 80, 50, 550, 600},
    {"sdshwn_bk_lleg_win", "REAR LOWER LEG", 10, 330, 550, 400, 80, 50, 550, 600},
    {"sdshwn_bridge_win", "BRIDGE", 10, 350, 550, 400, 80, 50, 550, 600},
    {"sdshwn_top_wing_win", "UPPER WING", 10, 390, 590, 400, 80, 50, 590, 600},
    {"sdshwn_bot_wing_win", "LOWER WING", 10, 410, 590, 400, 80, 50, 590, 600},
    {"sdshwn_rot1_wing_win", "ROTOR1 WING", 10, 430, 590, 400, 80, 50, 590, 600},
    {"sdshwn_rot2_wing_win", "ROTOR2 WING", 10, 450, 590, 400, 80, 50, 590, 600},
    {"sdshwn_fin_wing_win", "FIN MOUNTED WING", 10, 470, 590, 400, 80, 50, 590, 600},
    {"sdshwn_fin_win", "FIN", 10, 510, 590, 400, 80, 50, 590, 600},
    {"sdshwn_menubar_win", "", 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

// The cylinder windows: the block each edits and its "CYLINDER TYPE" range.
struct SDSHWNT_cyl_window {
    // Returns the block inside the template it is given; sdshwn_init always passes sdsh_ship_temp,
    // so gadgets point at the live template.
    SDT_cylinder_def *(*block)(SDSHT_ship_temp &t);
    // These bound the "CYLINDER TYPE" slider. For example, the cockpit allows only 40 or 41, and
    // the tails only 30.
    int32_t type_min, type_max;
};
// Entry i builds window SDSHWN_FIRST_CYL + i, so this order must match the defs table: entry 5
// (cockpit) is window 8, and entries 9 and 11 (the lower legs) are windows 12 and 14.
constexpr SDSHWNT_cyl_window sdshwn_cyl_windows[13] = {
    {[](SDSHT_ship_temp &t) { return &t.fuselage1; }, 10, 30},
    {[](SDSHT_ship_temp &t) { return &t.fuselage2; }, 10, 30},
    {[](SDSHT_ship_temp &t) { return &t.fuselage3; }, 10, 30},
    {[](SDSHT_ship_temp &t) { return &t.fuselage4; }, 10, 30},
    {[](SDSHT_ship_temp &t) { return &t.neck; }, 10, 30},
    {[](SDSHT_ship_temp &t) { return &t.cockpit; }, 40, 41},
    {[](SDSHT_ship_temp &t) { return &t.upper_tail; }, 30, 30},
    {[](SDSHT_ship_temp &t) { return &t.lower_tail; }, 30, 30},
    {[](SDSHT_ship_temp &t) { return &t.gear[0].upper; }, 51, 51},
    {[](SDSHT_ship_temp &t) { return &t.gear[0].lower; }, 55, 55},
    {[](SDSHT_ship_temp &t) { return &t.gear[2].upper; }, 51, 51},
    {[](SDSHT_ship_temp &t) { return &t.gear[2].lower; }, 55, 55},
    {[](SDSHT_ship_temp &t) { return &t.bridge; }, 60, 62},
};

// The wing windows' blocks; the mirrored partners follow from these in the rebuild.
constexpr int sdshwn_wing_blocks[6] = {SDSH_W_UPPER, SDSH_W_LOWER, SDSH_W_ROTOR1, SDSH_W_ROTOR2,
                                       SDSH_W_FIN_MOUNTED, SDSH_W_FIN};

// The menubar: each menu's label and x, then its items and the window each shows.
struct SDSHWNT_menu_item {
    // The item's text in the drop-down.
    const char *label;
    // Index into sdshwn_windows of the window this item shows.
    int window;
};
// Each menu's items are placed one after another in the menubar's shared item array.
struct SDSHWNT_menu {
    const char *label;
    int32_t x;
    int items;
    // Only the first `items` entries are read.
    SDSHWNT_menu_item item[6];
};
// clang-format off
const SDSHWNT_menu sdshwn_menus[5] = {
    {"MAIN", 20, 3, {{"MAIN OPTIONS        <F>", 0}, {"SPACECRAFT DETAILS  <S>", 1},
                     {"VIEW OPTIONS        <V>", 2}}},
    {"FUSELAGE", 120, 6, {{"MAIN FUSELAGE 1", 3}, {"FUSELAGE      2", 4}, {"FUSELAGE      3", 5},
                          {"FUSELAGE      4", 6}, {"UPPER TAIL", 9}, {"LOWER TAIL", 10}}},
    {"COCKPIT AREA", 240, 3, {{"COCKPIT", 8}, {"BRIDGE", 15}, {"NECK", 7}}},
    {"UNDERCARRIAGE", 380, 4, {{"FRONT UPPER LEG", 11}, {"FRONT LOWER LEG", 12},
                               {"REAR UPPER LEG", 13}, {"REAR LOWER LEG", 14}}},
    {"WINGS", 530, 6, {{"UPPER WINGS", 16}, {"LOWER WINGS", 17}, {"ROTOR WINGS 1", 18},
                       {"ROTOR WINGS 2", 19}, {"FIN MOUNTED WINGS", 20}, {"FIN", 21}}},
};
// clang-format on

// The view window's boxes and angle sliders, by gadget number.
constexpr uint32_t SDSHWN_FIRST_VIEW_BOX = 11, SDSHWN_LAST_VIEW_BOX = 17;
// Gadget numbers of the X, Y and Z angle sliders in the view window.
constexpr uint32_t SDSHWN_FIRST_ANGLE = 20, SDSHWN_LAST_ANGLE = 22;
// Marks an angle the view type leaves alone, so it can never be written as an angle.
constexpr uint32_t SDSHWN_UNCHANGED = 0xFFFFFFFFu;
// X, Y and Z angle of each view type; SDSHWN_UNCHANGED keeps the angle as it is.
constexpr uint32_t sdshwn_view_angles[7][3] = {
    {300, SDSHWN_UNCHANGED, 0},
    {SDSHWN_UNCHANGED, SDSHWN_UNCHANGED, SDSHWN_UNCHANGED},
    {0, 2700, 900},
    {0, 2700, 2700},
    {0, 2700, 0},
    {0, 1800, 0},
    {0, 0, 0},
};

// Does nothing, for gadgets whose only effect is the edit of the value they point at.
void sdshwn_null_cb(uint32_t, uint32_t) {}

/* ---- builders ---- */

WNT_gadget &sdshwn_gadget(WNT_pane &p, int index, uint8_t kind, int32_t x, int32_t y,
                          const char *label, WNT_callback callback)
{
    // The gadget number is this array index, and it is the `gadget` value the callbacks receive.
    WNT_gadget &g = p.body.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.bar_colour = nullptr;
    g.x = x;
    g.y = y;
    // The label goes through "%s", so a '%' in the text is printed and not read as a format.
    wn_set_label(g.label, "%s", label);
    g.callback = callback;
    // Clears a, b and c, so each builder sets only the fields its kind uses.
    g.a.u = g.b.u = g.c.u = 0;
    return g;
}

void sdshwn_label(WNT_pane &p, int index, int32_t x, int32_t y, const char *label)
{
    sdshwn_gadget(p, index, WN_LABEL, x, y, label, nullptr);
}

void sdshwn_int_slider(WNT_pane &p, int index, int32_t x, int32_t y, const char *label,
                       void *value, int32_t low, int32_t high, int32_t step, WNT_callback cb)
{
    WNT_gadget &g = sdshwn_gadget(p, index, WN_SLIDER_INT, x, y, label, cb);
    // For sliders, a, b and c hold the low bound, the high bound and the step.
    g.a.i = low, g.b.i = high, g.c.i = step;
    // d points at the edited value itself, so the slider writes the template field directly.
    g.d = value;
}

void sdshwn_float_slider(WNT_pane &p, int index, int32_t x, int32_t y, const char *label,
                         float *value, float low, float high, float step, WNT_callback cb)
{
    WNT_gadget &g = sdshwn_gadget(p, index, WN_SLIDER_FLOAT, x, y, label, cb);
    // The same layout as the int slider, using the float members.
    g.a.f = low, g.b.f = high, g.c.f = step;
    g.d = value;
}

// Float spins are narrower than their automatic size, so three stand in a row.
constexpr int32_t SDSHWN_SPIN_WIDTH = 150;

void sdshwn_float_spin(WNT_pane &p, int index, int32_t x, int32_t y, const char *label,
                       float *value, float low, float high, WNT_callback cb)
{
    WNT_gadget &g = sdshwn_gadget(p, index, WN_SPIN_FLOAT, x, y, label, cb);
    // A fixed width of 150 against a 170-pixel column pitch keeps three spins on one row.
    g.width = SDSHWN_SPIN_WIDTH;
    // Every float spin steps by 0.1, whatever range it has.
    g.a.f = low, g.b.f = high, g.c.f = 0.1f;
    g.d = value;
}

void sdshwn_check_box(WNT_pane &p, int index, int32_t x, int32_t y, const char *label,
                      uint32_t *value, WNT_callback cb)
{
    WNT_gadget &g = sdshwn_gadget(p, index, WN_CHECK_BOX, x, y, label, cb);
    // The box reads and writes a uint32_t flag through d.
    g.d = value;
}

void sdshwn_edit_name(WNT_pane &p, int index, int32_t x, int32_t y, const char *label,
                      WNT_callback cb)
{
    WNT_gadget &g = sdshwn_gadget(p, index, WN_EDIT_FIELD, x, y, label, cb);
    g.width = SDSH_NAME_MAX; // the name field holds one byte more for its terminator
    g.c.i = 0;
    // Points at the template's name, the same buffer that sdshwn_load and sdshwn_save copy from.
    g.d = sdsh_ship_temp.design.name;
}

// A framed gadget pane that grows with its window up to the window's largest size.
WNT_pane &sdshwn_button_pane(WNT_window *w, int index, int32_t x, int32_t y, int32_t content_w,
                             int32_t content_h, int32_t grow)
{
    // Always fills pane slot `index` of window w, and reads w's maximum size, which sdshwn_init
    // sets before any builder runs.
    WNT_pane &p = w->panes[index];
    p.type = WN_PANE_BUTTONS;
    p.body.frame_style = 4;
    p.body.fill_colour = &sdshwn_no_fill;
    p.body.g = {};
    p.body.g.x = x;
    p.body.g.y = y;
    p.body.g.min_width = p.body.g.min_height = 50;
    // The visible size is the window's largest size, minus the pane origin, minus a 35-pixel
    // margin, plus grow. For a 550x600 cylinder window at (10,20) this gives 505x545, and the
    // cockpit's grow of 200 gives 705x745.
    p.body.g.full_width = w->max_width - x - 35 + grow;
    p.body.g.full_height = w->max_height - y - 35 + grow;
    // The content size covers the whole gadget layout and can be larger than the visible size.
    p.body.g.content_width = content_w;
    p.body.g.content_height = content_h;
    // Every slot starts unused, so numbers a builder skips stay out of play. For example, the main
    // window never fills 13, 14 or 18 to 20.
    for (WNT_gadget &g : p.body.gadgets)
        g.kind = WN_GADGET_UNUSED;
    return p;
}

// One projection block (`SDT_fin_def`) at column x from row y; returns the next gadget number.
int sdshwn_projection_group(WNT_pane &p, int n, int32_t x, int32_t y, SDT_fin_def *f)
{
    // Uses 12 gadget numbers, n to n+11, in two columns 110 pixels apart, and returns n+12.
    sdshwn_int_slider(p, n++, x, y, "NO. PROJECTION", &f->mode, 0, 2, 1, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, x + 110, y, "PROJECTION TYPE", &f->wing_type, 0, 7, 1,
                      sdshwn_null_cb);
    sdshwn_int_slider(p, n++, x, y + 45, "PROJECTION ANGLE", &f->angle, 0, 3590, 1,
                      sdshwn_null_cb);
    sdshwn_int_slider(p, n++, x + 110, y + 45, "PROJECTION TEXTURE", &f->rect_row, 0, 8, 1,
                      sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 95, "SPAN", &f->span, 1.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 130, "WIDTH", &f->chord, 1.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 165, "X OFFSET", &f->x, -100.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 200, "Y OFFSET", &f->y, -100.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 235, "Z OFFSET", &f->z, -100.0f, 100.0f, sdshwn_null_cb);
    sdshwn_label(p, n++, x, y + 260, "HEIGHT");
    sdshwn_float_spin(p, n++, x, y + 285, "MIDDLE", &f->sweep1, -100.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, x, y + 320, "TIP", &f->sweep2, -100.0f, 100.0f, sdshwn_null_cb);
    return n;
}
// The rows run from y down to y+320 plus one gadget; this height is used to size the panes'
// content.
constexpr int32_t SDSHWN_PROJECTION_HEIGHT = 345;

// A row of three float spins under a label.
int sdshwn_spin_row(WNT_pane &p, int n, int32_t y, const char *label, const char *const names[3],
                    float *values[3], float low, float high)
{
    // Uses one number for the label plus one per non-null name, so the two-spin SKEW row uses 3
    // numbers, not 4.
    sdshwn_label(p, n++, 10, y, label);
    for (int k = 0; k < 3; ++k)
        if (names[k])
            sdshwn_float_spin(p, n++, 10 + 170 * k, y + 25, names[k], values[k], low, high,
                              sdshwn_null_cb);
    return n;
}

void sdshwn_cylinder_window(WNT_window *w, const SDSHWNT_cyl_window &def, int window)
{
    // The template block this window edits, chosen by the table's accessor.
    SDT_cylinder_def *c = def.block(sdsh_ship_temp);
    // The window slot alone decides the extra controls: 8 adds the canopy, and 12 or 14 add a
    // foot.
    const bool cabin = window == SDSHWN_CABIN;
    const bool foot = window == SDSHWN_FR_LLEG || window == SDSHWN_BK_LLEG;
    // Extra content height for those rows: 150 for the canopy's four rows, 90 for the foot's two.
    const int32_t extra = cabin ? 150 : foot ? 90 : 0;
    const int32_t projections = 480;
    // Content height is 480 + 345 + extra, for example 975 for the cockpit. Only the cockpit's
    // pane grows past the window size.
    WNT_pane &p = sdshwn_button_pane(w, 0, 10, 20, 500,
                                     projections + SDSHWN_PROJECTION_HEIGHT + extra,
                                     cabin ? 200 : 0);
    // Gadget numbers run on from here. The fixed rows, spin rows, angles and bends reach 34, the
    // two projection groups reach 58, and then the foot adds 5 or the canopy adds 9.
    int n = 0;
    sdshwn_int_slider(p, n++, 10, 15, "ITERATIONS", &c->segments, 3, 20, 1, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 180, 15, "CYLINDER TYPE", &c->type, def.type_min, def.type_max, 1,
                      sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 350, 15, "DISTORTION TYPE", &c->end_mode, 0, 3, 1, sdshwn_null_cb);
    sdshwn_label(p, n++, 10, 55, "SUPPRESS DISTORTION");
    sdshwn_check_box(p, n++, 180, 55, "TOP   ", &c->start_switch, sdshwn_null_cb);
    sdshwn_check_box(p, n++, 300, 55, "BOTTOM", &c->end_switch, sdshwn_null_cb);
    {
        const char *const names[3] = {"TOP", "MID", "BOTTOM"};
        float *values[3] = {&c->start_x, &c->mid_x, &c->end_x};
        n = sdshwn_spin_row(p, n, 80, "WIDTH", names, values, 0.0f, 200.0f);
    }
    {
        const char *const names[3] = {"LENGTH", "TOP LENGTH", "BOTTOM LENGTH"};
        float *values[3] = {&c->length, &c->length_ends, &c->length_mid};
        n = sdshwn_spin_row(p, n, 130, "LENGTH", names, values, 0.0f, 400.0f);
    }
    {
        const char *const names[3] = {"TOP", "MIDDLE", "BOTTOM"};
        float *values[3] = {&c->start_y_low, &c->mid_y_low, &c->end_y_low};
        n = sdshwn_spin_row(p, n, 180, "HEIGTH", names, values, 0.0f, 100.0f);
    }
    {
        const char *const names[3] = {"TOP", "MIDDLE", "BOTTOM"};
        float *values[3] = {&c->start_y_up, &c->mid_y_up, &c->end_y_up};
        n = sdshwn_spin_row(p, n, 230, "DEPTH", names, values, 0.0f, 100.0f);
    }
    {
        const char *const names[3] = {"X SKEW", "Y SKEW", nullptr};
        float *values[3] = {&c->shift_x, &c->shift_y, nullptr};
        n = sdshwn_spin_row(p, n, 280, "SKEW", names, values, -100.0f, 100.0f);
    }
    sdshwn_int_slider(p, n++, 10, 350, "X ANGLE", &c->rotate[0], 0, 3590, 10, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 180, 350, "Y ANGLE", &c->rotate[1], 0, 3590, 10, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 350, 350, "Z ANGLE", &c->rotate[2], 0, 3590, 10, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 10, 395, "BEND X ANGLE", &c->bend_x, 0, 3590, 10, sdshwn_null_cb);
    sdshwn_check_box(p, n++, 120, 395, "AC", &c->bend_x_reversed, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, 180, 395, "X RADIUS", &c->bend_x_offset, 1.0f, 100.0f,
                      sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 10, 440, "BEND Y ANGLE", &c->bend_y, 0, 3590, 10, sdshwn_null_cb);
    sdshwn_check_box(p, n++, 120, 440, "AC", &c->bend_y_reversed, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, 180, 440, "Y RADIUS", &c->bend_y_offset, 1.0f, 100.0f,
                      sdshwn_null_cb);
    // Two projection groups side by side at x 10 and 250, both starting at y 480.
    n = sdshwn_projection_group(p, n, 10, projections, &c->fins[0]);
    n = sdshwn_projection_group(p, n, 250, projections, &c->fins[1]);
    // The foot or canopy rows start just below the projections.
    const int32_t y = projections + SDSHWN_PROJECTION_HEIGHT;
    if (foot) {
        // The front lower leg uses gear[0] and the rear uses gear[2], matching the gear blocks in
        // sdshwn_cyl_windows.
        SDSHT_foot &f = (window == SDSHWN_FR_LLEG ? sdsh_ship_temp.gear[0] : sdsh_ship_temp.gear[2]).foot;
        sdshwn_int_slider(p, n++, 10, y + 10, "FOOT TYPE", &f.type, 0, 1, 1, sdshwn_null_cb);
        sdshwn_float_spin(p, n++, 180, y + 10, "FOOT LENGTH", &f.length, 0.0f, 200.0f,
                          sdshwn_null_cb);
        sdshwn_float_spin(p, n++, 350, y + 10, "FOOT WIDTH", &f.width, 0.0f, 200.0f,
                          sdshwn_null_cb);
        sdshwn_float_spin(p, n++, 10, y + 50, "FOOT HEIGHT", &f.height, 0.0f, 200.0f,
                          sdshwn_null_cb);
        sdshwn_float_spin(p, n++, 180, y + 50, "Z OFFSET", &f.z_offset, -200.0f, 200.0f,
                          sdshwn_null_cb);
    }
    if (cabin) {
        SDSHT_canopy &k = sdsh_ship_temp.canopy;
        sdshwn_int_slider(p, n++, 10, y + 10, "CANOPY TYPE", &k.type, 0, 2, 1, sdshwn_null_cb);
        sdshwn_int_slider(p, n++, 180, y + 10, "TEXTURE ID", &k.text_row, 0, 7, 1,
                          sdshwn_null_cb);
        float *values[7] = {&k.offset[0], &k.offset[1], &k.offset[2], &k.length,
                            &k.height_length, &k.width, &k.height};
        const char *const names[7] = {"X OFFSET", "Y OFFSET", "Z OFFSET", "LENGTH",
                                      "HEIGHT LENGTH", "WIDTH", "HEIGHT"};
        // Seven spins, three to a row: i 0 to 2 sit at y+50, 3 to 5 at y+85, and 6 at y+120 in the
        // first column.
        for (int i = 0; i < 7; ++i)
            sdshwn_float_spin(p, n++, 10 + 170 * (i % 3), y + 50 + 35 * (i / 3), names[i],
                              values[i], -200.0f, 200.0f, sdshwn_null_cb);
    }
}

void sdshwn_wing_window(WNT_window *w, SDT_wing_def *wing)
{
    // Content is 510 wide and 185 + 345 = 530 high. The wing's own controls use numbers 0 to 12,
    // and the projections follow from 13.
    WNT_pane &p = sdshwn_button_pane(w, 0, 10, 20, 510, 185 + SDSHWN_PROJECTION_HEIGHT, 0);
    int n = 0;
    sdshwn_int_slider(p, n++, 10, 15, "WING TYPE", &wing->wing_type, 0, 7, 1, sdshwn_null_cb);
    sdshwn_int_slider(p, n++, 180, 15, "WING ANGLE", &wing->angle, 0, 3590, 10, sdshwn_null_cb);
    sdshwn_check_box(p, n++, 350, 5, "Pre Rotate", &wing->turn_first, sdshwn_null_cb);
    sdshwn_check_box(p, n++, 350, 25, "Post Rotate", &wing->turn_after, sdshwn_null_cb);
    sdshwn_label(p, n++, 10, 55, "SPAN");
    sdshwn_float_spin(p, n++, 10, 75, "", &wing->span, 1.0f, 100.0f, sdshwn_null_cb);
    sdshwn_label(p, n++, 180, 55, "WIDTH");
    sdshwn_float_spin(p, n++, 180, 75, "", &wing->chord, 1.0f, 100.0f, sdshwn_null_cb);
    sdshwn_label(p, n++, 350, 55, "Z OFFSET");
    sdshwn_float_spin(p, n++, 350, 75, "", &wing->fin_z, -200.0f, 200.0f, sdshwn_null_cb);
    sdshwn_label(p, n++, 10, 105, "HEIGHT");
    sdshwn_float_spin(p, n++, 10, 130, "MIDDLE", &wing->sweep1, -100.0f, 100.0f, sdshwn_null_cb);
    sdshwn_float_spin(p, n++, 180, 130, "TIP", &wing->sweep2, -100.0f, 100.0f, sdshwn_null_cb);
    n = sdshwn_projection_group(p, n, 10, 185, &wing->fins[0]);
    // The number after the last projection gadget is not needed, so the return value is dropped.
    sdshwn_projection_group(p, n, 250, 185, &wing->fins[1]);
}

void sdshwn_main_window(WNT_window *w)
{
    SDSHT_ship_temp &t = sdsh_ship_temp;
    SDSHT_ship_design &d = t.design;
    WNT_pane &p = sdshwn_button_pane(w, 0, 10, 20, 420, 325, 0);
    // Replaces the grown height, so the button pane ends at 325 and the report pane can start at y
    // 355.
    p.body.g.full_height = 325; // the polygon report lies below
    sdshwn_label(p, 0, 10, 8, "SHIP NAME");
    sdshwn_edit_name(p, 1, 90, 4, "", sdshwn_ship_win_cb);
    // For the list, a starts at 0, b holds the item count and c the selected index, which
    // sdshwn_main_cb reads.
    WNT_gadget &list = sdshwn_gadget(p, 2, WN_LIST, 10, 46, "SHIP TYPE", sdshwn_main_cb);
    list.width = 30;
    list.height = 10;
    list.a.i = 0;
    list.b.u = SDSH_SHIP_TYPES;
    list.c.u = 0;
    list.d = const_cast<WNT_list_item *>(sdsh_ship_types);
    // Selects the list item from the current ship type choice when the window is built.
    wn_select_list_item(&list, sdsh_ship_type_choice);
    sdshwn_label(p, 3, 10, 32, "SHIP TYPE");
    sdshwn_int_slider(p, 4, 260, 45, "TEXTURE MAP", &sdsh_texture_choice, 0, 14, 1,
                      sdshwn_main_cb);
    sdshwn_float_spin(p, 5, 260, 205, "Z OFFSET", &t.z_offset, -300.0f, 300.0f, sdshwn_main_cb);
    // Gadgets 6 to 9 are the numbers that sdshwn_main_cb switches on, in this order.
    const char *const buttons[4] = {"REGENERATE", "GENERATE", "SAVE", "LOAD"};
    const int32_t button_x[4] = {10, 120, 220, 300};
    for (int i = 0; i < 4; ++i)
        sdshwn_gadget(p, 6 + i, WN_PRESS_BUTTON, button_x[i], 300, buttons[i], sdshwn_main_cb);
    sdshwn_int_slider(p, 10, 260, 125, "ENGINE TYPE", &t.engines[0].kind, 0, 19, 1,
                      sdshwn_main_cb);
    sdshwn_check_box(p, 11, 260, 240, "Animate Rotors    ", &sdsh_animate_rotors, sdshwn_main_cb);
    sdshwn_int_slider(p, 12, 260, 85, "STYLE", &t.style, 0, 2, 1, sdshwn_main_cb);
    sdshwn_float_slider(p, 15, 10, 185, "MAX VELOCITY", &d.max_velocity, 0.0f, 100.0f, 0.1f,
                        sdshwn_main_cb);
    sdshwn_float_slider(p, 16, 10, 225, "MAX ACCELERATION", &d.max_acceleration, 0.0f, 100.0f,
                        0.1f, sdshwn_main_cb);
    sdshwn_float_slider(p, 17, 10, 265, "MAX DECELERATION", &d.max_deceleration, 0.0f, 100.0f,
                        0.1f, sdshwn_main_cb);
    sdshwn_int_slider(p, 21, 260, 165, "MAX ANGLE ROTATION", &d.max_rotation, 1, 200, 1,
                      sdshwn_main_cb);

    // The second pane shows the polygon report text under the buttons.
    WNT_pane &r = w->panes[1];
    r.type = WN_PANE_TEXT;
    r.body.frame_style = 4;
    r.body.fill_colour = &sdshwn_no_fill;
    r.body.g = {};
    r.body.g.x = 10;
    r.body.g.y = 355;
    r.body.g.min_width = r.body.g.min_height = 30;
    // With the 470x500 maximum this pane is 425 wide and 110 high.
    r.body.g.full_width = w->max_width - 10 - 35;
    r.body.g.full_height = w->max_height - 355 - 35;
    r.body.text = {};
    r.body.text.text = sdsh_polygon_report;
    r.body.text.text_colour = &in_window_settings.text_colour;
    // The capacity is the whole report buffer.
    r.body.text.capacity = sizeof sdsh_polygon_report;
}

void sdshwn_ship_window(WNT_window *w)
{
    SDSHT_ship_temp &t = sdsh_ship_temp;
    SDSHT_ship_design &d = t.design;
    // Slots 15 to 17 are the numbers that sdshwn_ship_win_cb rounds. These sliders point at the
    // same fields as the main window's, so an edit in one shows in the other.
    WNT_pane &p = sdshwn_button_pane(w, 0, 10, 20, 300, 240, 0);
    sdshwn_edit_name(p, 0, 10, 20, "SHIP NAME", sdshwn_ship_win_cb);
    sdshwn_int_slider(p, 10, 10, 65, "NORMAL ENGINE MAX DAMAGE", &t.engine_parts[0].max_damage, 0,
                      10000, 1, sdshwn_ship_win_cb);
    sdshwn_int_slider(p, 11, 10, 105, "LARGE ENGINE MAX DAMAGE", &t.engine_parts[1].max_damage, 0,
                      10000, 1, sdshwn_ship_win_cb);
    sdshwn_int_slider(p, 12, 10, 145, "RETRO ENGINE MAX DAMAGE", &t.retros[0].max_damage, 0,
                      10000, 1, sdshwn_ship_win_cb);
    sdshwn_float_slider(p, 15, 190, 65, "MAX VELOCITY", &d.max_velocity, 0.0f, 100.0f, 0.1f,
                        sdshwn_ship_win_cb);
    sdshwn_float_slider(p, 16, 190, 105, "MAX ACCELERATION", &d.max_acceleration, 0.0f, 100.0f,
                        0.1f, sdshwn_ship_win_cb);
    sdshwn_float_slider(p, 17, 190, 145, "MAX DECELERATION", &d.max_deceleration, 0.0f, 100.0f,
                        0.1f, sdshwn_ship_win_cb);
    sdshwn_int_slider(p, 21, 10, 190, "MAX ANGLE ROTATION", &d.max_rotation, 1, 200, 1,
                      sdshwn_ship_win_cb);
    sdshwn_int_slider(p, 30, 190, 190, "CARGO CAPACITY", &d.cargo_capacity, 1, 10000, 1,
                      sdshwn_ship_win_cb);
}

void sdshwn_view_window(WNT_window *w)
{
    WNT_pane &p = sdshwn_button_pane(w, 0, 10, 20, 360, 200, 0);
    sdshwn_label(p, 0, 10, 5, "View Type");
    const char *const boxes[7] = {"ROTATE ", "3D     ", "TOP    ", "BOTTOM ",
                                  "SIDE   ", "FRONT  ", "REAR   "};
    // Boxes use numbers 11 to 17, at y 25 + 22k; box k stands for view type k in
    // sdshwn_view_angles.
    for (uint32_t k = 0; k < 7; ++k)
        sdshwn_gadget(p, static_cast<int>(SDSHWN_FIRST_VIEW_BOX + k), WN_EMPTY_BOX, 10,
                      static_cast<int32_t>(25 + 22 * k), boxes[k], sdshwn_view_cb);
    const char *const angles[3] = {"X Rotation Angle", "Y Rotation Angle", "Z Rotation Angle"};
    // Angle sliders use numbers 20 to 22, at y 35, 80 and 125.
    for (uint32_t k = 0; k < 3; ++k)
        sdshwn_int_slider(p, static_cast<int>(SDSHWN_FIRST_ANGLE + k), 160,
                          static_cast<int32_t>(35 + 45 * k), angles[k], &sdsh_view_angle[k], 0,
                          3600, 10, sdshwn_view_cb);
    // Gadget 1 also reports to sdshwn_view_cb, which then only refreshes the boxes and sliders.
    sdshwn_check_box(p, 1, 160, 170, "Retract Landing Gear ", &sdsh_retract_gear, sdshwn_view_cb);
    // The angle sliders show only in the free view.
    for (uint32_t k = SDSHWN_FIRST_ANGLE; k <= SDSHWN_LAST_ANGLE; ++k)
        p.body.gadgets[k].kind =
            sdsh_view_type == SDSH_VIEW_3D ? WN_SLIDER_INT : WN_GADGET_UNUSED;
}

void sdshwn_menubar(WNT_window *w)
{
    w->kind = WN_MENUBAR_WINDOW;
    WNT_pane &p = w->panes[0];
    p.type = WN_PANE_MENUBAR;
    // Every menu and item slot is cleared first, so only the five menus and 22 items below are in
    // use.
    for (WNT_menu &m : p.bar.menus)
        m.in_use = 0;
    for (WNT_menu_item &item : p.bar.items)
        item.in_use = 0;
    // A running index across all menus: MAIN takes items 0 to 2, FUSELAGE 3 to 8, COCKPIT AREA 9
    // to 11, UNDERCARRIAGE 12 to 15 and WINGS 16 to 21.
    int item = 0;
    for (int m = 0; m < 5; ++m) {
        const SDSHWNT_menu &def = sdshwn_menus[m];
        WNT_menu &menu = p.bar.menus[m];
        wn_init_menu(&menu);
        menu.x = def.x;
        wn_set_label(menu.label, "%s", def.label);
        menu.first_item = item;
        menu.item_count = static_cast<uint32_t>(def.items);
        menu.drop_width = menu.drop_height = 0;
        for (int i = 0; i < def.items; ++i, ++item) {
            WNT_menu_item &it = p.bar.items[item];
            wn_init_menu_item(&it);
            wn_set_label(it.label, "%s", def.item[i].label);
            // Reads the window array, so the windows must already be allocated.
            it.window = sdshwn_windows[def.item[i].window];
            it.menu = static_cast<uint32_t>(m);
        }
    }
}

bool sdshwn_key_pressed(uint8_t key)
{
    // True only on the frame a key goes down, not while it is held.
    return di_keys[key] && !di_old_keys[key];
}

void sdshwn_toggle(WNT_window *w)
{
    // Flips visibility; the window is also de-iconised and raised even when it is being hidden.
    w->hidden = w->hidden ? 0 : 1;
    w->iconised = 0;
    wn_raise_window(w);
}

// LOAD: the name is copied first, since the load writes the template the name field shows. A
// name that could not form a template path (empty, or outside the name alphabet) is refused and
// logged before any file is touched, and the design on screen stays as it is.
void sdshwn_load()
{
    char name[sizeof sdsh_ship_temp.design.name];
    // Copies the name and forces a terminator, so later checks never run past the buffer.
    std::memcpy(name, sdsh_ship_temp.design.name, sizeof name);
    name[sizeof name - 1] = '\0';
    if (!name[0] || !sdsh_name_valid(name)) {
        LOG_ERROR("Unable to load Ship : invalid name %s", name);
        return;
    }
    // Loads into the template and then rebuilds the ship from it.
    sdsh_load_ship(name);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
}

// SAVE: an empty name is refused and logged rather than written as "sdsh_.temp", a file that no
// design name leads back to. A save that wrote nothing, refused or failed, is also shown to the
// player, who would otherwise take the design for saved.
void sdshwn_save()
{
    char name[sizeof sdsh_ship_temp.design.name];
    std::memcpy(name, sdsh_ship_temp.design.name, sizeof name);
    name[sizeof name - 1] = '\0';
    // The name check only chooses which message to show; the save's nonzero result is what reports
    // that nothing was written.
    const bool valid = name[0] && sdsh_name_valid(name);
    if (sdsh_save_ship(name) != 0)
        sdshwn_error_statement(valid ? SDSHWN_SAVE_FAILED : SDSHWN_SAVE_BAD_NAME);
}

// The ERROR STATEMENT as the other screens have it: on top, over the error background, closed
// by its icon or its time-out.
void sdshwn_build_error_win(WNT_window &w)
{
    // Resets the window before the shared error layout binds it to sdshwn_error_text.
    wn_init_window(&w);
    wnut_error_window(w, sdshwn_error_text);
}

} // namespace

/*
==================
sdshwn_init

The 23 windows of the design screen, allocated on the first start-up and rebuilt on each, linked
in their fixed order and numbered from the head. Only "MAIN OPTIONS" and the menubar show.
==================
*/
void sdshwn_init()
{
    // Allocates only when slot 0 is empty; later start-ups reuse the same 23 blocks and rebuild
    // them in place.
    if (!sdshwn_windows[0])
        for (int i = 0; i < SDSHWN_WINDOWS; ++i)
            sdshwn_windows[i] = static_cast<WNT_window *>(
                in_malloc(sizeof(WNT_window), sdshwn_window_defs[i].label));
    sdshwn_main_win = sdshwn_windows[SDSHWN_MAIN];
    sdshwn_ship_win = sdshwn_windows[SDSHWN_SHIP];
    sdshwn_view_win = sdshwn_windows[SDSHWN_VIEW];
    sdshwn_menubar_win = sdshwn_windows[SDSHWN_MENUBAR];
    for (int i = 0; i < SDSHWN_WINDOWS; ++i) {
        const SDSHWNT_window_def &def = sdshwn_window_defs[i];
        WNT_window *w = sdshwn_windows[i];
        wn_init_window(w);
        wn_set_label(w->title, "%s", def.title);
        w->x = def.x;
        w->y = def.y;
        w->icon_x = def.x;
        w->icon_y = def.y;
        w->width = def.width;
        w->height = def.height;
        w->min_width = def.min_width;
        w->min_height = def.min_height;
        w->max_width = def.max_width;
        w->max_height = def.max_height;
        // Links the windows as a double list in array order, with null at both ends.
        w->previous = i > 0 ? sdshwn_windows[i - 1] : nullptr;
        w->next = i + 1 < SDSHWN_WINDOWS ? sdshwn_windows[i + 1] : nullptr;
        // Every window but the menubar gets a close icon.
        w->close_icon = i == SDSHWN_MENUBAR ? 0 : 1;
        // Only the main window and the menubar start visible.
        w->hidden = i == SDSHWN_MAIN || i == SDSHWN_MENUBAR ? 0 : 1;
        w->opened_at = 0;
        // -1 means no pane or gadget is active.
        w->active_pane = w->active_gadget = -1;
        w->press_x = w->press_y = 0;
        w->frames_held = 0;
    }
    // The builders run after the loop because the button panes read each window's maximum size set
    // above.
    sdshwn_main_window(sdshwn_main_win);
    sdshwn_ship_window(sdshwn_ship_win);
    sdshwn_view_window(sdshwn_view_win);
    for (int i = 0; i < 13; ++i)
        sdshwn_cylinder_window(sdshwn_windows[SDSHWN_FIRST_CYL + i], sdshwn_cyl_windows[i],
                               SDSHWN_FIRST_CYL + i);
    for (int i = 0; i < 6; ++i)
        sdshwn_wing_window(sdshwn_windows[SDSHWN_FIRST_WING + i],
                           &sdsh_ship_temp.wings[sdshwn_wing_blocks[i]]);
    // Built last of the panes so its items can point at the windows.
    sdshwn_menubar(sdshwn_menubar_win);
    // Numbers the windows by walking the links from the head.
    wn_number_windows(sdshwn_windows[0]);
    // The error window is allocated once and rebuilt on each start-up.
    if (!sdshwn_error_win)
        sdshwn_error_win = wnut_alloc_window("sdshwn_error_win");
    sdshwn_build_error_win(*sdshwn_error_win);
}

/*
==================
sdshwn_error_statement

A refusal in the centred ERROR STATEMENT for the settings' time-out; a later one replaces the
text and starts the time again. The text is cut to the window's buffer.
==================
*/
void sdshwn_error_statement(const char *text)
{
    // A zero time-out turns error statements off entirely.
    if (in_window_settings.error_timeout == 0 || !sdshwn_error_win || !text)
        return;
    // snprintf cuts a long text to the buffer and always terminates it.
    std::snprintf(sdshwn_error_text, sizeof sdshwn_error_text, "%s", text);
    wnut_centre_window(sdshwn_error_win);
    // The show time together with auto_close gives the time-out.
    sdshwn_error_win->opened_at = game_seconds;
    sdshwn_error_win->auto_close = in_window_settings.error_timeout;
    sdshwn_error_win->hidden = 0;
}

/*
==================
sdshwn_main_cb

The main window's actions; every other gadget there edits its value in place, which shows after
the next rebuild.
==================
*/
void sdshwn_main_cb(uint32_t pane, uint32_t gadget)
{
    // Ignores calls before the windows exist or with a pane outside the window.
    if (!sdshwn_main_win || pane >= static_cast<uint32_t>(WN_MAX_PANES))
        return;
    switch (gadget) {
    case 2: {
        const WNT_gadget &list = sdshwn_main_win->panes[pane].body.gadgets[2];
        // An out-of-range selection leaves the ship type choice unchanged.
        if (list.c.u < static_cast<uint32_t>(SDSH_SHIP_TYPES))
            sdsh_ship_type_choice = sdsh_ship_types[list.c.u].id;
        break;
    }
    case 6:
        // REGENERATE rebuilds the ship from the current template.
        sdsh_create_ship_from_temp(&sdsh_ship_temp);
        break;
    case 7:
        // GENERATE calls sdsh_create_ship, which takes no template.
        sdsh_create_ship();
        break;
    case 8:
        sdshwn_save();
        break;
    case 9:
        sdshwn_load();
        break;
    default:
        break;
    }
}

/*
==================
sdshwn_ship_win_cb

The design figures: the three performance figures are brought up to one decimal place.
==================
*/
void sdshwn_ship_win_cb(uint32_t, uint32_t gadget)
{
    SDSHT_ship_design &d = sdsh_ship_temp.design;
    // Only gadgets 15 to 17 are rounded; any other number leaves the values as they are.
    float *v = gadget == 15   ? &d.max_velocity
               : gadget == 16 ? &d.max_acceleration
               : gadget == 17 ? &d.max_deceleration
                              : nullptr;
    if (v)
        *v = std::ceil(std::trunc(*v * 100.0f) / 10.0f) / 10.0f;
}

/*
==================
sdshwn_view_cb

A view box sets the view type and its angles; the boxes then show the current type pressed, and
the angle sliders appear only in the free view.
==================
*/
void sdshwn_view_cb(uint32_t pane, uint32_t gadget)
{
    if (!sdshwn_view_win || pane >= static_cast<uint32_t>(WN_MAX_PANES))
        return;
    if (gadget >= SDSHWN_FIRST_VIEW_BOX && gadget <= SDSHWN_LAST_VIEW_BOX) {
        // Box 11 gives type 0, and so on up to 17 giving type 6, which is the row of
        // sdshwn_view_angles used. For example, TOP (13) gives type 2, with angles 0, 2700 and
        // 900.
        sdsh_view_type = gadget - SDSHWN_FIRST_VIEW_BOX;
        for (int k = 0; k < 3; ++k)
            if (sdshwn_view_angles[sdsh_view_type][k] != SDSHWN_UNCHANGED)
                sdsh_view_angle[k] = sdshwn_view_angles[sdsh_view_type][k];
    }
    // This refresh also runs for gadgets that are not boxes, such as the gear check box or a
    // slider; those leave the type and angles as they were.
    WNT_gadget *g = sdshwn_view_win->panes[pane].body.gadgets;
    for (uint32_t k = SDSHWN_FIRST_VIEW_BOX; k <= SDSHWN_LAST_VIEW_BOX; ++k)
        g[k].kind = k - SDSHWN_FIRST_VIEW_BOX == sdsh_view_type ? WN_TICKED_BOX : WN_EMPTY_BOX;
    for (uint32_t k = SDSHWN_FIRST_ANGLE; k <= SDSHWN_LAST_ANGLE; ++k)
        g[k].kind = sdsh_view_type == SDSH_VIEW_3D ? WN_SLIDER_INT : WN_GADGET_UNUSED;
}

/*
==================
sdshwn_draw_design_win

The screen's windows by depth, lowest first, unless the options overlay covers the screen. The
fixed order of the array stays as it is; a copy is sorted. The ERROR STATEMENT, outside the array,
is drawn last while it shows, over every other window.
==================
*/
void sdshwn_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    // Nothing is drawn while the options overlay is up or before sdshwn_init has run.
    if (op_options_active || !sdshwn_windows[0])
        return;
    WNT_window *order[SDSHWN_WINDOWS];
    std::memcpy(order, sdshwn_windows, sizeof order);
    wn_draw_window_set(order, SDSHWN_WINDOWS);
    // Drawn after the set, so it lies over every window.
    if (sdshwn_error_win && !sdshwn_error_win->hidden)
        wn_normal_window(sdshwn_error_win);
}

/*
==================
sdshwn_get_user_input

The mouse to the windows from the top, then the screen's keys: Enter rebuilds, V, M and S show or
hide the view, main and details windows. While a name field has the keyboard its letters are
typed, not taken as toggles.
==================
*/
int sdshwn_get_user_input()
{
    // Returns 0 while the overlay is up or before sdshwn_init has run.
    if (op_options_active || !sdshwn_windows[0])
        return 0;
    WNT_window *order[SDSHWN_WINDOWS];
    std::memcpy(order, sdshwn_windows, sizeof order);
    // The ERROR STATEMENT lies over the others, so it is offered the mouse first.
    uint32_t result = 0;
    if (sdshwn_error_win && !sdshwn_error_win->hidden) {
        // If the error window reports nothing, its mouse state is used instead, and a nonzero
        // value keeps the mouse from the other windows.
        result = wn_get_user_input(sdshwn_error_win);
        if (result == 0)
            result = sdshwn_error_win->mouse_state;
    }
    // The other windows get the mouse only when the error window took nothing.
    if (result == 0)
        result = wn_window_set_input(order, SDSHWN_WINDOWS);
    // Enter is read before the typing check, so it rebuilds even while a name field has the
    // keyboard.
    if (sdshwn_key_pressed(DIK_RETURN))
        sdsh_create_ship_from_temp(&sdsh_ship_temp);
    bool typing = false;
    // Only windows in the array are checked; the error window has no edit field.
    for (const WNT_window *w : sdshwn_windows)
        typing = typing || w->mouse_state == WN_MS_EDIT_FOCUS;
    if (!typing) {
        if (sdshwn_key_pressed(DIK_V))
            sdshwn_toggle(sdshwn_view_win);
        if (sdshwn_key_pressed(DIK_M))
            sdshwn_toggle(sdshwn_main_win);
        if (sdshwn_key_pressed(DIK_S))
            sdshwn_toggle(sdshwn_ship_win);
    }
    // The result comes from the error window or the window set; the keys do not change it.
    return static_cast<int>(result);
}
