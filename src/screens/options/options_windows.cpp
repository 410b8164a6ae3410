// The option windows that edit a settings record in place: WINDOWS OPTIONS (the window colours,
// darkening, message timeouts and pointer), INPUT OPTIONS (control method, dead zones,
// sensitivities, force feedback) and USER PREFERENCES.
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "platform/platform_input.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

// Three bytes per working colour, in the order op_wind_colour uses; the sliders write here, and
// op_wind_rebuild_colours packs them back into the settings.
uint32_t op_wind_rgb[OP_WIND_COLOURS][3] = {};
// One entry per control method; op_init_input_window fills text and id, and the list shows only as
// many rows as op_control_method_count allows.
WNT_list_item op_control_list[4] = {};
// The device report shown in the input window's text pane, built once per op_init_input_window.
char op_joystick_text[2000] = {};

namespace {

constexpr int32_t OP_FONT_HEIGHT = 11;

// The working colours in the order of op_wind_rgb: frame, fill, corner, title, push button, text.
uint32_t *op_wind_colour(int i)
{
    // The table is rebuilt on each call, so its pointers always lead into the current
    // in_window_settings; i must be below OP_WIND_COLOURS.
    INT_window_settings &s = in_window_settings;
    uint32_t *const colours[OP_WIND_COLOURS] = {&s.frame_colour, &s.fill_colour,  &s.corner_colour,
                                                &s.title_colour, &s.button_colour, &s.text_colour};
    return colours[i];
}

// Each group takes four gadget indices: three sliders from first and the frame at first + 3. For
// example, FILL uses sliders 4, 5, 6 at y 360, 405 and 450, and frame 7.
struct OPT_colour_group {
    int first;          // the RED slider; GREEN and BLUE follow, the group frame after them
    int colour;         // row of op_wind_rgb
    int32_t x, y;       // the RED slider's place; the others 45 apart below
    const char *title;
};

// The first indices skip 12 to 15, which the timeout sliders and their frame use.
const OPT_colour_group op_wind_groups[] = {
    {0, 0, 110, 40, "FRAME Colour"},
    {4, 1, 110, 360, "FILL Colour"},
    {8, 2, 110, 200, "WINDOW FRAME CORNER Colour"},
    {16, 3, 320, 40, "WINDOW TITLE Colour"},
    {20, 4, 320, 200, "WINDOW PUSH BUTTON Colour"},
    {24, 5, 530, 40, "WINDOW TEXT Colour"},
};

// Low, high and step go into a, b and c, and d points at the int the slider edits in place.
WNT_gadget &op_slider(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, int32_t width,
                      int32_t low, int32_t high, int32_t step, void *value, WNT_callback cb, uint8_t align)
{
    WNT_gadget &g = wnut_gadget(b, index, WN_SLIDER_INT, label, x, y, cb);
    g.alignment = align;
    g.width = width;
    g.a.i = low, g.b.i = high, g.c.i = step;
    g.d = value;
    return g;
}

void op_group(WNT_pane_body &b, int index, const char *label, int first, int last, WNT_callback cb)
{
    // The frame draws around the gadgets first to last.
    WNT_gadget &f = wnut_gadget(b, index, WN_GROUP_FRAME, label, -1, -1, cb);
    f.a.i = first, f.b.i = last;
}

const char *const op_control_names[4] = {"Mouse    : Pitch+Roll", "Mouse    : Fly to Pointer",
                                         "Joystick : Pitch+Roll", "Joystick : Pitch+Roll+Yaw"};

} // namespace

/*
==================
op_wind_rebuild_colours

The fill keeps the darkening mark; title and text end up with a top byte of 0xFF, so a saved
record always carries those marks even when no slider moved.
==================
*/
void op_wind_rebuild_colours()
{
    // The slider bytes are packed as 0xRRGGBB. For example, 0x12, 0x34, 0x56 gives 0x123456; the
    // fill becomes 0xFE123456, and title or text wraps to 0xFF123456.
    for (int i = 0; i < OP_WIND_COLOURS; ++i) {
        uint32_t c = op_wind_rgb[i][0] << 16 | op_wind_rgb[i][1] << 8 | op_wind_rgb[i][2];
        if (i == 1)
            c |= 0xFE000000u;
        else if (i == 3 || i == 5)
            c -= 0x1000000u;
        *op_wind_colour(i) = c;
    }
}

/*
==================
op_init_wind_window
==================
*/
void op_init_wind_window()
{
    // The live colours are split into bytes without their top marks, which op_wind_rebuild_colours
    // puts back.
    for (int i = 0; i < OP_WIND_COLOURS; ++i) {
        const uint32_t c = *op_wind_colour(i);
        op_wind_rgb[i][0] = (c >> 16) & 255, op_wind_rgb[i][1] = (c >> 8) & 255, op_wind_rgb[i][2] = c & 255;
    }
    WNT_window &w = *op_wind_win;
    wnut_frame(w, "WINDOWS OPTIONS", 20, 20, 700, 550, 80, 50, 700, 550);
    w.close_icon = 1;
    w.hidden = 1;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 640, 500, 100, 40);
    b.g.content_width = 640, b.g.content_height = 480;
    // Old gadgets are freed before the pane is filled again, so a repeated init does not stack
    // gadgets.
    wnut_free_gadgets(b);
    static const char *const rgb[3] = {"RED", "GREEN", "BLUE"};
    for (const OPT_colour_group &grp : op_wind_groups) {
        for (int k = 0; k < 3; ++k)
            op_slider(b, grp.first + k, rgb[k], grp.x, grp.y + 45 * k, 180, 0, 255, 1,
                      &op_wind_rgb[grp.colour][k], op_wind_win_cb, 1);
        // The frame takes index first + 3 and spans the three sliders just made.
        op_group(b, grp.first + 3, grp.title, grp.first, grp.first + 2, op_wind_win_cb);
    }
    INT_window_settings &s = in_window_settings;
    op_slider(b, 12, "Darkening Factor", 530, 200, 180, 0, 100, 1, &s.darkening, op_wind_win_cb, 1);
    op_slider(b, 13, "Error Message Timeout", 530, 245, 180, 0, 100, 1, &s.error_timeout, op_wind_win_cb, 1);
    op_slider(b, 14, "Info Message Timeout", 530, 290, 180, 0, 100, 1, &s.info_timeout, op_wind_win_cb, 1);
    op_group(b, 15, "TIMEOUTS & DARKENING", 12, 14, op_wind_win_cb);
    // The check box writes straight into the settings through d.
    wnut_gadget(b, 28, WN_CHECK_BOX, "LARGE MOUSE POINTER", 230, 360, op_wind_win_cb).d = &s.large_pointer;
    WNT_gadget &save = wnut_gadget(b, 100, WN_PRESS_BUTTON, "SAVE", 440, 360, op_wind_win_cb);
    save.alignment = 1;
    save.width = 100;
}

/*
==================
op_wind_win_cb
==================
*/
void op_wind_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane;
    // Every gadget change runs this callback and rebuilds the colours, so SAVE writes the colours
    // as of the last slider move; the save runs only when the application set the hook.
    if (gadget == 100 && scr_app.save_window_settings)
        op_report_save(scr_app.save_window_settings());
    // The skin is rebuilt after every change so that the windows show each slider move at once.
    op_wind_rebuild_colours();
    wnut_build_skin();
}

/*
==================
op_control_method_count
==================
*/
uint32_t op_control_method_count()
{
    // Without a joystick, only the two mouse methods (rows 0 and 1) are offered.
    return di_dev.joystick || di_dev.joystick2 ? 4 : 2;
}

/*
==================
op_init_input_window
==================
*/
void op_init_input_window()
{
    // All four entries are written even when only two are shown; id equals the row, which
    // op_input_win_cb stores as the method.
    for (uint32_t i = 0; i < 4; ++i) {
        std::snprintf(op_control_list[i].text, sizeof op_control_list[i].text, "%s", op_control_names[i]);
        op_control_list[i].id = i;
    }
    // n counts what snprintf reports, which can exceed the buffer when the output is cut; the loop
    // condition then stops further appends.
    size_t n = static_cast<size_t>(
        std::snprintf(op_joystick_text, sizeof op_joystick_text, "%s", "\n\n Joystick Input Devices :\n"));
    // The device count is capped at DI_MAX_DEVICES so that di_devices is read within its table.
    const uint32_t devices = di_device_count < DI_MAX_DEVICES ? di_device_count : DI_MAX_DEVICES;
    for (uint32_t i = 0; i < devices && n < sizeof op_joystick_text; ++i) {
        // Each name is padded or cut to 40 columns, and the type is shown in hex.
        const int k = std::snprintf(op_joystick_text + n, sizeof op_joystick_text - n, "\n %-40.40s -> Type %x",
                                    di_devices[i].product_name, di_devices[i].dev_type);
        // A negative return is an output error; the text so far is kept.
        if (k < 0)
            break;
        n += static_cast<size_t>(k);
    }

    WNT_window &w = *op_input_win;
    wnut_frame(w, "INPUT OPTIONS", 20, 20, 500, 540, 80, 50, 500, 540);
    w.close_icon = 1;
    w.hidden = 1;
    const uint32_t *fill = &in_window_settings.fill_colour;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, fill, 20, 120, 440, 340, 100, 40);
    // 30 × 11 + 210 = 540 pixels of content, so the 340-high pane scrolls.
    b.g.content_width = 440, b.g.content_height = 30 * OP_FONT_HEIGHT + 210;
    wnut_free_gadgets(b);
    // Pane 1 shows the device report above the gadget pane, which starts at y 120.
    wnut_text_pane(wnut_pane(w, 1, WN_PANE_TEXT, 1, fill, 20, 20, 440, 80, 100, 40), op_joystick_text);
    WNT_pane_body &save_pane =
        wnut_pane(w, 2, WN_PANE_BUTTONS, 0, &in_window_settings.pane_colour, 20, 460, 400, 420, 100, 0);
    save_pane.g.content_width = 400, save_pane.g.content_height = 50;
    wnut_free_gadgets(save_pane);

    INT_input_settings &s = in_input_settings;
    WNT_gadget &list = wnut_gadget(b, 10, WN_LIST, "         ", 190, 18, op_input_win_cb);
    list.width = 30;
    list.height = 4;
    list.a.i = 0;
    // b holds the row count, c the selected row and d the entries.
    list.b.u = op_control_method_count();
    // A joystick method with no joystick offered would select a row the list does not hold, and
    // the list reads its entry from the selection; the input start-up has already set such a
    // method back to the first, so only a damaged settings file's value comes here.
    list.c.u = s.control_method < list.b.u ? s.control_method : 0;
    list.d = op_control_list;
    wnut_gadget(b, 11, WN_LABEL, "Control Method", 10, 18, op_input_win_cb);
    // Label 12 shows the current method; op_input_win_cb rewrites it when the selection changes.
    wnut_gadget(b, 12, WN_LABEL, op_control_names[s.control_method < 4 ? s.control_method : 0], 10, 44,
                op_input_win_cb);
    const int32_t fh = OP_FONT_HEIGHT;
    op_slider(b, 30, "Mouse Dead Zone", 20, 90, 170, 1, 100, 1, &s.mouse_dead_zone, op_input_win_cb, 0);
    op_slider(b, 31, "Mouse Sensitivity", 200, 90, 170, 1, 100, 1, &s.mouse_sensitivity, op_input_win_cb, 0);
    // The joystick rows sit 5 font heights lower: 90 + 55 = 145. The POV slider is at 90 + 110 =
    // 200.
    op_slider(b, 40, "Joystick Dead Zone", 20, 90 + 5 * fh, 170, 1, 100, 1, &s.joy_dead_zone, op_input_win_cb, 0);
    op_slider(b, 41, "Joystick Sensitivity", 200, 90 + 5 * fh, 170, 1, 100, 1, &s.joy_sensitivity,
              op_input_win_cb, 0);
    op_slider(b, 43, "POV Sensitivity ( 0=Disable)", 20, 90 + 10 * fh, 170, 0, 10, 1, &s.pov_sensitivity,
              op_input_win_cb, 0);
    // Every other slider here moves by 1 on an end click; the overall force does the same.
    op_slider(b, 50, "Overall Force", 20, 270, 170, 1, 100, 1, &s.overall_force, op_input_win_cb, 0);
    op_slider(b, 51, "Spring Strength", 20, 310, 170, 0, 100, 1, &s.spring_strength, op_input_win_cb, 0);
    op_slider(b, 52, "Friction Strength", 20, 350, 170, 0, 100, 1, &s.friction_strength, op_input_win_cb, 0);
    wnut_gadget(b, 53, WN_CHECK_BOX, "REFRESH CONDITIONS       ", 20, 400, op_input_win_cb).d = &s.refresh_conditions;
    wnut_gadget(b, 58, WN_CHECK_BOX, "GUN FIRE EFFECT       ", 220, 270, op_input_win_cb).d = &s.gun_fire_fx;
    wnut_gadget(b, 59, WN_CHECK_BOX, "EXPLOSION EFFECT      ", 220, 290, op_input_win_cb).d = &s.explosion_fx;
    wnut_gadget(b, 60, WN_CHECK_BOX, "HIT EFFECT            ", 220, 310, op_input_win_cb).d = &s.hit_fx;
    wnut_gadget(b, 61, WN_CHECK_BOX, "COLLISION EFFECT      ", 220, 330, op_input_win_cb).d = &s.collision_fx;
    // The frame spans indices 50 to 64, which takes in the three force sliders, REFRESH CONDITIONS
    // and the four effect boxes.
    op_group(b, 49, "FORCE FEEDBACK", 50, 64, op_input_win_cb);
    WNT_gadget &save = wnut_gadget(save_pane, 20, WN_PRESS_BUTTON, "SAVE", 15, 20, op_input_win_cb);
    save.alignment = 0;
    save.width = 100;
}

/*
==================
op_input_win_cb

The method comes from the list's selection, kept below the methods there are, so a stale
selection never names a method the flight code does not know.
==================
*/
void op_input_win_cb(uint32_t pane, uint32_t gadget)
{
    // The callback can arrive before the window exists; then nothing is read.
    if (!op_input_win)
        return;
    WNT_pane_body &b = op_input_win->panes[0].body;
    // The list's selection is read on every event, whatever gadget fired, so the method and label
    // 12 follow the list.
    const uint32_t selected = b.gadgets[10].c.u;
    if (selected < b.gadgets[10].b.u && selected < 4) {
        in_input_settings.control_method = selected;
        wn_set_label(b.gadgets[12].label, "%s", op_control_names[selected]);
    }
    // Only the joystick dead zone and indices 50 to 54 reapply the joystick and rebuild the force
    // conditions. The running conditions are stopped and released before they are created again
    // from the new values and started.
    if (pane == 0 && (gadget == 40 || (gadget >= 50 && gadget <= 54))) {
        di_set_joystick_param();
        ff_stop_conditions();
        ff_release_effects();
        ff_create_all_conditions();
        ff_start_conditions();
    }
    // The save runs only when the application set the hook; its result goes to op_report_save.
    if (pane == 2 && gadget == 20 && scr_app.save_input_settings)
        op_report_save(scr_app.save_input_settings());
}

/*
==================
op_init_pref_window
==================
*/
void op_init_pref_window()
{
    WNT_window &w = *op_pref_win;
    wnut_frame(w, "USER PREFERENCES", 100, 150, 555, 375, 50, 50, 555, 375);
    w.icon_x = 0, w.icon_y = 40;
    w.close_icon = 1;
    w.hidden = 1;
    // The pane draws with the window fill colour's settings field, like the other two windows.
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 500, 375, 100, 40);
    b.g.content_width = 500, b.g.content_height = 365;
    wnut_free_gadgets(b);
    INT_user_settings &s = in_user_settings;
    // Every gadget here gets alignment 0 and op_pref_win_cb.
    auto gadget = [&](int index, uint8_t kind, const char *label, int32_t x, int32_t y) -> WNT_gadget & {
        WNT_gadget &g = wnut_gadget(b, index, kind, label, x, y, op_pref_win_cb);
        g.alignment = 0;
        return g;
    };
    WNT_gadget &save = gadget(0, WN_PRESS_BUTTON, "SAVE", 250, 266);
    save.width = 100;
    op_slider(b, 33, "Ambient Light Level", 30, 40, 186, 0, 255, 1, &s.ambient_level, op_pref_win_cb, 0);
    WNT_gadget &neb = gadget(35, WN_SLIDER_FLOAT, "Nebula Lighting", 30, 90);
    neb.width = 186;
    // The float slider runs from 0 to 1 in steps of 0.05, which gives 21 positions.
    neb.a.f = 0.0f, neb.b.f = 1.0f, neb.c.f = 0.05f;
    neb.d = &s.nebula_light2;
    op_group(b, 39, "LIGHTING", 33, 35, op_pref_win_cb);
    // The bounds are held as floats for both kinds; the integer spinners get them back by cast,
    // and values up to 60000 convert exactly.
    struct Spin {
        int index;
        uint8_t kind;
        const char *label;
        int32_t y;
        float low, high, step;
        void *value;
    };
    const Spin spins[] = {
        {50, WN_SPIN_FLOAT, "Min Vegetation Size", 40, 7.0f, 50.0f, 1.0f, &s.min_veg_size},
        {51, WN_SPIN_FLOAT, "Min Animal Size", 76, 7.0f, 50.0f, 1.0f, &s.min_animal_size},
        {52, WN_SPIN_INT, "Vegetation Create", 105, 600, 20000, 10, &s.veg_create},
        {53, WN_SPIN_INT, "Asteroid Create", 141, 500, 20000, 10, &s.asteroid_create},
        {54, WN_SPIN_INT, "Fractal Texture Create", 177, 5000, 60000, 100, &s.fractal_text_create},
    };
    for (const Spin &sp : spins) {
        WNT_gadget &g = gadget(sp.index, sp.kind, sp.label, 250, sp.y);
        if (sp.kind == WN_SPIN_FLOAT) {
            g.a.f = sp.low, g.b.f = sp.high, g.c.f = sp.step;
        } else {
            g.a.i = static_cast<int32_t>(sp.low), g.b.i = static_cast<int32_t>(sp.high);
            g.c.i = static_cast<int32_t>(sp.step);
        }
        g.d = sp.value;
    }
    gadget(55, WN_CHECK_BOX, "Hi Altitude Detail   ", 250, 220).d = &s.hi_alt_detail;
    // The frame spans indices 50 to 55: the five spinners and the Hi Altitude Detail box.
    op_group(b, 59, "FRACTAL CREATION", 50, 55, op_pref_win_cb);
    gadget(72, WN_CHECK_BOX, "Animated Adverts    ", 30, 200).d = &s.animated_adverts;
    op_slider(b, 74, "Engine Volume", 30, 250, 170, 0, 11, 1, &s.engine_volume, op_pref_win_cb, 0);
    // The frame spans indices 72 to 74: the adverts box and the volume slider.
    op_group(b, 79, "GENERAL OPTIONS", 72, 74, op_pref_win_cb);
}

/*
==================
op_pref_win_cb

The other gadgets change their values through their pointers; only SAVE acts here.
==================
*/
void op_pref_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 0 && gadget == 0 && scr_app.save_user_settings)
        op_report_save(scr_app.save_user_settings());
}
