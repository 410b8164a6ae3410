// The texture designer's screen: its eight windows (four layer windows, the blend window, the
// template files, the view options and the menubar), their keys, and the turning preview sphere.
#include "screens/design/texture_win.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry_kit.h"
#include "host/host_gfx.h"
#include "host/host_system.h"
#include "platform/platform_states.h"
#include "screens/screens.h"
#include "platform/platform.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "trade/trade.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

// Filled by txwn_build_windows from its chain: the four layer windows, blend, template files,
// options and, last in that list, the menubar. The loops that run to TXWN_WINDOWS - 1 leave that
// last entry, the menubar, out.
WNT_window *txwn_win_ptrs[TXWN_WINDOWS];
// Set once in txwn_build_windows. The menubar pointer doubles as the "windows exist" test in the
// input and draw functions.
WNT_window *txwn_text_wins[4], *txwn_blend_win, *txwn_main_win, *txwn_option_win, *txwn_menubar;
// Preview view state shared with the options pane, which holds pointers to these. Angles wrap at
// 3600. In view option 0, txwn_draw_design advances the y angle on every frame.
uint32_t txwn_view_option, txwn_x_angle = 300, txwn_y_angle, txwn_z_angle;
// 65535 means no preview sphere. txwn_create_planet sets it back to 65535 on each failure, and
// txwn_draw_design then draws only the clear.
uint32_t txwn_planet_pd_id = 65535;
// Zeroed and filled by txwn_create_planet. Of its fields, txwn_draw_design reads only the radius,
// to place the sphere.
PLT_planet txwn_planet;

namespace {

// The size the generator's scratch map is put back to after each generate or blend. During those
// calls it is set to the texture's own size.
constexpr uint32_t TXWN_SCRATCH_SIZE = 1024;
// Width of the template name edit field, in characters.
constexpr int TXWN_NAME_CHARS = 28;
// Lets the missing-sphere error reach the log once, not once per frame.
bool txwn_sphere_logged = false;

// Hidden until chosen from the menubar, iconised at the left edge, shrinking to 80 x 50.
void txwn_frame(WNT_window &w, const char *title, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The window can shrink to 80 x 50 and grow no larger than the size it is created at.
    wnut_frame(w, title, x, y, width, height, 80, 50, width, height);
    // Iconised at the left screen edge, at the window's own height.
    w.icon_x = 0, w.icon_y = y;
    w.close_icon = 1;
    w.hidden = 1;
}

// Only button panes go through wnut_free_gadgets. Drawing panes come back as wnut_pane leaves
// them.
WNT_pane_body &txwn_pane(WNT_window &w, int index, uint32_t type, int32_t x, int32_t y, int32_t full_w,
                         int32_t full_h, int32_t min_w, int32_t min_h)
{
    WNT_pane_body &b = wnut_pane(w, index, type, 1, &in_window_settings.fill_colour, x, y, full_w, full_h,
                                 min_w, min_h);
    if (type == WN_PANE_BUTTONS)
        wnut_free_gadgets(b);
    return b;
}

void txwn_check(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, uint32_t *value,
                WNT_callback cb)
{
    // The check box keeps a pointer to the caller's flag, so the flag lives in the layer or row
    // record, not in the gadget.
    wnut_gadget(b, index, WN_CHECK_BOX, label, x, y, cb).d = value;
}

void txwn_float(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, int32_t width, float *value,
                float lo, float hi, float step, WNT_callback cb)
{
    // Float slider: a, b and c hold the low end, high end and step; d points at the value it
    // edits.
    WNT_gadget &g = wnut_gadget(b, index, WN_SLIDER_FLOAT, label, x, y, cb);
    g.width = width;
    g.a.f = lo, g.b.f = hi, g.c.f = step;
    g.d = value;
}

void txwn_int(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, int32_t width, uint32_t *value,
              int32_t lo, int32_t hi, int32_t step, WNT_callback cb)
{
    // Integer slider with the same a/b/c/d layout as txwn_float, but over int fields.
    WNT_gadget &g = wnut_gadget(b, index, WN_SLIDER_INT, label, x, y, cb);
    g.width = width;
    g.a.i = lo, g.b.i = hi, g.c.i = step;
    g.d = value;
}

void txwn_press(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, int32_t width,
                WNT_callback cb)
{
    wnut_gadget(b, index, WN_PRESS_BUTTON, label, x, y, cb).width = width;
}

void txwn_group(WNT_pane_body &b, int index, const char *label, int first, int last)
{
    // Frame drawn round the gadgets numbered first to last. It has no callback and is placed at x
    // -1.
    WNT_gadget &g = wnut_gadget(b, index, WN_GROUP_FRAME, label, -1, 0, nullptr);
    g.a.i = first, g.b.i = last;
}

void txwn_label(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, WNT_callback cb)
{
    wnut_gadget(b, index, WN_LABEL, label, x, y, cb);
}

void txwn_show_only(WNT_window *shown)
{
    // Runs over every window but the last (the menubar). A null shown hides them all.
    for (int i = 0; i < TXWN_WINDOWS - 1; ++i)
        txwn_win_ptrs[i]->hidden = txwn_win_ptrs[i] == shown ? 0 : 1;
    // A key that shows a window opens it whole and in front: an iconised tab left as it was would
    // look as if the key had done nothing.
    if (shown) {
        shown->iconised = 0;
        wn_raise_window(shown);
    }
}

// Rising edge only: down on this poll and up on the last. Holding a key switches windows once, not
// on every poll.
bool txwn_pressed(uint8_t key)
{
    return di_keys[key] != 0 && di_old_keys[key] == 0;
}

bool txwn_options_open()
{
    // While the options overlay is open, the designer windows take no input and are not drawn.
    return op_options_active != 0;
}

// A window callback receives only pane and gadget, so each layer window gets its own wrapper that
// adds its layer number.
void txwn_text1_win_cb(uint32_t pane, uint32_t gadget) { txwn_layer_win_cb(1, pane, gadget); }
void txwn_text2_win_cb(uint32_t pane, uint32_t gadget) { txwn_layer_win_cb(2, pane, gadget); }
void txwn_text3_win_cb(uint32_t pane, uint32_t gadget) { txwn_layer_win_cb(3, pane, gadget); }
void txwn_text4_win_cb(uint32_t pane, uint32_t gadget) { txwn_layer_win_cb(4, pane, gadget); }

// Indexed by layer - 1. Layers 1-4 are the editable layers; layer 0's texture is the output shown
// by the blend window and the sphere.
const WNT_callback txwn_layer_callbacks[4] = {txwn_text1_win_cb, txwn_text2_win_cb, txwn_text3_win_cb,
                                              txwn_text4_win_cb};

// The noise settings of pane 1 for the layer's noise type; what the type does not use stays free.
void txwn_noise_pane(WNT_window &w, uint32_t k, WNT_callback cb)
{
    TXT_text_layer &l = txwn_layers[k];
    // Pane 1, the noise settings, at 552,20. It is rebuilt from scratch on every relayout, so only
    // the gadgets chosen below exist.
    WNT_pane_body &b = txwn_pane(w, 1, WN_PANE_BUTTONS, 552, 20, 460, 342, 80, 40);
    // The four flags pick which slider groups are built. Only one can hold, because noise_type has
    // a single value.
    const uint32_t type = l.noise_type;
    const bool perlin = type == TX_PERLIN, voronoi = type == TX_VORONOI, bands = type == TX_BANDS,
               terrain = type == TX_TERRAIN;
    // Bound to noise_type_switch. txwn_text_win_cb's set_type clears the other entries, so these
    // act as radio buttons.
    txwn_check(b, 5, "Perlin ", 10, 10, &l.noise_type_switch[TX_PERLIN], cb);
    txwn_check(b, 6, "Voronoi", 10, 30, &l.noise_type_switch[TX_VORONOI], cb);
    txwn_check(b, 70, "Bands  ", 10, 50, &l.noise_type_switch[TX_BANDS], cb);
    // Only layer 1 offers the Terrain type.
    if (k == 1)
        txwn_check(b, 7, "Terrain", 10, 70, &l.noise_type_switch[TX_TERRAIN], cb);
    // Gadget 11 generates this layer alone, with its own seed (see txwn_text_win_cb).
    txwn_press(b, 11, "Noise", 180, 70, 81, cb);
    txwn_check(b, 25, "Smooth  ", 90, 10, &l.smooth_noise, cb);
    txwn_check(b, 27, "Sphere  ", 90, 30, &l.sphere, cb);
    // Centred is offered only for flat Perlin. Fade needs Perlin on a sphere or centred. Tileable
    // needs neither. Fade and Tileable share 90,70, but their conditions never hold together.
    if (perlin && !l.sphere)
        txwn_check(b, 53, "Centred ", 90, 50, &l.centred, cb);
    if (perlin && (l.sphere || l.centred))
        txwn_check(b, 54, "Fade    ", 90, 70, &l.fade, cb);
    if (!l.sphere && !l.centred)
        txwn_check(b, 26, "Tileable", 90, 70, &l.tileable, cb);
    // Gadgets 15-17 are made exclusive in txwn_text_win_cb: a click sets its own flag and clears
    // the other two.
    txwn_check(b, 15, "Clamp     ", 180, 10, &l.clamp, cb);
    txwn_check(b, 16, "Abs Clamp ", 180, 30, &l.abs_clamp, cb);
    txwn_check(b, 17, "Norm Clamp", 180, 50, &l.norm_clamp, cb);
    // The seed the Noise button passes to mt_seed, so one seed reproduces one layer.
    txwn_int(b, 33, "Random Seed", 290, 20, 117, &l.seed, 0, 65535, 1, cb);
    // Perlin and Terrain share gadgets 20-24 and the interpolation pair 28-29.
    if (perlin || terrain) {
        txwn_float(b, 20, "Frequency", 10, 120, 230, &l.frequency, 0.0001f, 0.2f, 0.0001f, cb);
        txwn_float(b, 21, "Amplitude", 10, 160, 110, &l.amplitude, 0.0f, 5.0f, 0.0001f, cb);
        txwn_int(b, 22, "Octaves", 10, 200, 110, &l.octaves, 1, 8, 1, cb);
        txwn_float(b, 23, "Persistence", 130, 160, 110, &l.persistence, 0.0f, 1.0f, 0.001f, cb);
        txwn_float(b, 24, "Lacunarity", 130, 200, 110, &l.lacunarity, 0.1f, 10.0f, 0.1f, cb);
        txwn_group(b, 90, "Perlin Noise", 20, 24);
        // Linear and Cosine (28, 29) are kept exclusive by txwn_text_win_cb.
        txwn_check(b, 28, "Linear    ", 10, 260, &l.linear_interp, cb);
        txwn_check(b, 29, "Cosine    ", 10, 280, &l.cosine_interp, cb);
        txwn_group(b, 95, "Interpolation", 28, 29);
    }
    // Terrain is the one type without the step group.
    if (perlin || voronoi || bands) {
        txwn_check(b, 36, "Step", 260, 120, &l.step_pass, cb);
        txwn_check(b, 35, "Smooth", 320, 120, &l.smooth_step_pass, cb);
        txwn_float(b, 37, "Low Step", 260, 160, 120, &l.low_step, 0.0f, 1.0f, 0.001f, cb);
        txwn_float(b, 38, "High Step", 260, 200, 120, &l.high_step, 0.0f, 1.0f, 0.001f, cb);
        txwn_group(b, 91, "Step", 35, 38);
    }
    if (perlin) {
        txwn_int(b, 50, "No Lines", 260, 260, 140, &l.line_count, 0, 8, 1, cb);
        txwn_check(b, 51, "Thin", 260, 300, &l.thin_lines, cb);
        txwn_group(b, 92, "Lines", 50, 52);
    }
    if (terrain) {
        // Five start sliders, gadgets 85-89, 40 pixels apart from y 120 to y 280.
        float *starts[5] = {&l.start_beach, &l.start_grass, &l.start_tundra, &l.start_rock, &l.start_snow};
        const char *labels[5] = {"Start Beach", "Start Grass", "Start Tundra", "Start Rock", "Start Snow"};
        for (int i = 0; i < 5; ++i)
            txwn_float(b, 85 + i, labels[i], 260, 120 + 40 * i, 140, starts[i], 0.0f, 1.0f, 0.001f, cb);
        txwn_group(b, 96, "Terrain", 85, 89);
    }
    if (voronoi) {
        // Voronoi reuses the Perlin Frequency and Amplitude slots under other gadget numbers. The
        // "Amplitude" slider edits cell_weight, over 0-0.5.
        txwn_float(b, 44, "Frequency", 10, 120, 110, &l.voronoi_frequency, 0.0001f, 0.2f, 0.0001f, cb);
        txwn_float(b, 45, "Amplitude", 10, 160, 110, &l.cell_weight, 0.0f, 0.5f, 0.00001f, cb);
        // Clicking Manhattan clears Chebyshev and the reverse (cases 46 and 47 in
        // txwn_text_win_cb). Dual Dist is independent.
        txwn_check(b, 46, "Manhattan", 133, 120, &l.manhattan, cb);
        txwn_check(b, 47, "Chebyshev", 133, 140, &l.chebyshev, cb);
        txwn_check(b, 48, "Dual Dist", 133, 160, &l.dual_distance, cb);
        // Bands reuses number 83 for its Reflect box. Voronoi and Bands never share a layout, so
        // the numbers cannot clash.
        txwn_group(b, 83, "Voronoi Noise", 44, 48);
    }
    if (bands) {
        txwn_int(b, 75, "Jitter", 10, 120, 230, &l.band_jitter, 0, 255, 1, cb);
        txwn_float(b, 76, "Streak Blend", 10, 160, 110, &l.streak_blend, 0.0f, 1.0f, 0.01f, cb);
        txwn_float(b, 77, "Streak Length", 10, 200, 110, &l.streak_length, 0.0f, 0.1f, 0.001f, cb);
        txwn_float(b, 78, "Streak Power", 10, 240, 110, &l.streak_power, 0.0f, 0.01f, 0.001f, cb);
        txwn_float(b, 79, "Spot Size", 130, 160, 110, &l.spot_size, 0.0f, 0.1f, 0.001f, cb);
        txwn_float(b, 80, "Spot Red", 130, 200, 110, &l.spot_red, 0.0f, 1.0f, 0.001f, cb);
        txwn_float(b, 81, "Spot Green", 130, 240, 110, &l.spot_green, 0.0f, 1.0f, 0.001f, cb);
        txwn_float(b, 82, "Spot Blue", 130, 280, 110, &l.spot_blue, 0.0f, 1.0f, 0.001f, cb);
        txwn_check(b, 83, "Reflect ", 10, 280, &l.reflect, cb);
        txwn_group(b, 94, "Bands", 75, 83);
    }
}

void txwn_band_pane(WNT_window &w, uint32_t k, WNT_callback cb)
{
    TXT_text_layer &l = txwn_layers[k];
    // Pane 3, the colour band editor, below the palette strip.
    WNT_pane_body &b = txwn_pane(w, 3, WN_PANE_BUTTONS, 552, 402, 280, 292, 80, 40);
    // The editor's colour, 0-255 per channel, and its position, 0-1. Add uses them for a new band;
    // a selected band at that exact position takes them at once.
    txwn_float(b, 30, "Red", 10, 20, 120, &l.new_band_red, 0.0f, 255.0f, 1.0f, cb);
    txwn_float(b, 31, "Green", 10, 60, 120, &l.new_band_green, 0.0f, 255.0f, 1.0f, cb);
    txwn_float(b, 32, "Blue", 10, 100, 120, &l.new_band_blue, 0.0f, 255.0f, 1.0f, cb);
    txwn_float(b, 39, "Position", 140, 20, 120, &l.new_band_position, 0.0f, 1.0f, 0.01f, cb);
    // Gadget 40 lists the layer's bands: 4 rows, b the count, c the selected row (0 after each
    // relayout), d the layer's item texts that txut_set_band_list fills.
    WNT_gadget &list = wnut_gadget(b, 40, WN_LIST, "", 140, 50, cb);
    list.width = 16;
    list.height = 4;
    list.a.i = 0;
    list.b.u = l.band_count;
    list.c.u = 0;
    list.d = l.band_items;
    txut_set_band_list(&l, &list);
    const char *edits[3] = {"Add", "Delete", "Move"};
    // Add, Delete and Move are gadgets 41-43 at x 160, 205 and 250.
    for (int i = 0; i < 3; ++i) {
        txwn_press(b, 41 + i, edits[i], 160 + 45 * i, 110, 40, cb);
        b.gadgets[41 + i].alignment = 1;
    }
}

void txwn_pass_pane(WNT_window &w, uint32_t k, WNT_callback cb)
{
    TXT_text_layer &l = txwn_layers[k];
    // Pane 4 holds the vortex and ripple settings, right of the band pane.
    WNT_pane_body &b = txwn_pane(w, 4, WN_PANE_BUTTONS, 842, 372, 130, 322, 80, 40);
    txwn_int(b, 60, "Vortex Size", 5, 15, 110, &l.vortex_size, 0, 64, 1, cb);
    txwn_check(b, 62, "Large Vortex", 5, 43, &l.large_vortex, cb);
    txwn_check(b, 63, "Small Vortex", 5, 63, &l.small_vortex, cb);
    txwn_int(b, 66, "Ripple Width", 5, 95, 110, &l.ripple_width, 0, 256, 1, cb);
    txwn_int(b, 67, "Ripple Height", 5, 135, 110, &l.ripple_height, 0, 128, 1, cb);
}

void txwn_create_blend_win(WNT_window &w)
{
    txwn_frame(w, "BLEND TEXTURE", 140, 140, 810, 560);
    // The picture pane's user[0] of 0 makes txwn_text_win_da_cb draw layer 0's texture, the
    // blended output.
    WNT_pane_body &pic = txwn_pane(w, 0, WN_PANE_DRAWING, 20, 20, 512, 512, 512, 512);
    pic.drawing = {};
    pic.drawing.draw = txwn_text_win_da_cb;
    pic.drawing.user[0] = 0;
    WNT_pane_body &b = txwn_pane(w, 1, WN_PANE_BUTTONS, 552, 20, 260, 512, 80, 40);
    // Rows sit 150 pixels apart. Each row's gadgets are numbered 20 * row + offset: 0-3 layer use,
    // 5-6 Mix/Mply, 10-12 output. txwn_blend_win_cb splits the number back with / 20 and % 20.
    for (int r = 0; r < TXWN_BLEND_ROWS; ++r) {
        TXT_blend_row &row = txwn_blend_rows[r];
        const int32_t y = 150 * r;
        const char *texts[4] = {"Text1", "Text2", "Text3", "Text4"};
        for (int k = 0; k < 4; ++k)
            txwn_check(b, 20 * r + k, texts[k], 10, y + 10 + 20 * k, &row.use_layer[k], txwn_blend_win_cb);
        txwn_check(b, 20 * r + 5, "Mix  ", 80, y + 10, &row.mix, txwn_blend_win_cb);
        txwn_check(b, 20 * r + 6, "Mply ", 80, y + 30, &row.multiply, txwn_blend_win_cb);
        txwn_check(b, 20 * r + 10, "COPY ", 10, y + 110, &row.copy_out, txwn_blend_win_cb);
        txwn_check(b, 20 * r + 11, "MIX  ", 80, y + 110, &row.mix_out, txwn_blend_win_cb);
        txwn_check(b, 20 * r + 12, "MPLY ", 150, y + 110, &row.multiply_out, txwn_blend_win_cb);
    }
    // APPLY is gadget 100, above the row numbers, which the callback takes as gadgets below 60.
    txwn_press(b, 100, "APPLY", 10, 460, 80, txwn_blend_win_cb);
}

void txwn_time_label()
{
    char text[WN_LABEL_SIZE];
    // txwn_gen_time is the tick difference taken around the last template generate.
    std::snprintf(text, sizeof text, "Time to Generate %d ms", static_cast<int>(txwn_gen_time));
    // Gadget 108 is laid out again with the new text each time; txwn_main_win_cb calls this after
    // every gadget.
    txwn_label(txwn_main_win->panes[0].body, 108, text, 600, 20, txwn_main_win_cb);
}

void txwn_file_list()
{
    WNT_gadget &list = wnut_gadget(txwn_main_win->panes[0].body, 109, WN_LIST, "", 600, 70, txwn_main_win_cb);
    list.width = 25;
    // At most 30 rows are open. With 45 template files, 30 show and the rest scroll.
    list.height = static_cast<int32_t>(std::min<uint32_t>(txut_temp_count, 30));
    list.a.i = 0;
    list.b.u = txut_temp_count;
    // The list opens on the current template selection; txwn_main_win_cb reads any new pick back
    // from c.
    list.c.u = txut_temp_selection;
    list.d = txut_temp_items;
}

void txwn_create_main_win(WNT_window &w)
{
    txwn_frame(w, "TEMPLATE FILES", 160, 160, 855, 610);
    // Unlike the others, the template files window starts shown.
    w.hidden = 0;
    WNT_pane_body &b = txwn_pane(w, 0, WN_PANE_BUTTONS, 20, 20, 800, 550, 80, 40);
    b.g.content_width = 800, b.g.content_height = 550;
    const WNT_callback cb = txwn_main_win_cb;
    txwn_label(b, 100, "NAME", 10, 20, cb);
    WNT_gadget &name = wnut_gadget(b, 101, WN_EDIT_FIELD, "", 60, 20, cb);
    name.width = TXWN_NAME_CHARS;
    // The edit field writes straight into the working template's name. txwn_main_win_cb puts a
    // terminator on its last byte before each use.
    name.d = txut_work_temp.name;
    txwn_press(b, 102, "SAVE", 60, 40, 80, cb);
    txwn_press(b, 103, "LOAD", 150, 40, 80, cb);
    txwn_press(b, 104, "GENERATE", 280, 20, 140, cb);
    txwn_press(b, 105, "GENERATE -VE FREQ", 430, 20, 140, cb);
    txwn_press(b, 106, "GENERATE +VE FREQ", 430, 40, 140, cb);
    txwn_press(b, 107, "GENERATE MAX LINES", 280, 40, 140, cb);
    txwn_press(b, 110, "LOAD TEMPLATE", 601, 40, 140, cb);
    // Four groups in a 2 x 2 grid: x = 20 + 290 * (k / 2), o = 240 * (k % 2). For k = 3: x 310, o
    // 240, so the first slider sits at y 340. Gadgets 20k-20k+19 are group k's, with its frame at
    // 20k.
    for (int k = 0; k < 4; ++k) {
        TXT_temp_layer &t = txut_work_temp.layers[k];
        const int32_t x = 20 + 290 * (k / 2), o = 240 * (k % 2);
        char title[WN_LABEL_SIZE];
        std::snprintf(title, sizeof title, "TEXTURE %d", k + 1);
        txwn_group(b, 20 * k, title, 20 * k + 1, 20 * k + 19);
        txwn_float(b, 20 * k + 1, "Negative Frequency Variation", x, o + 100, 250, &t.freq_down_variation, 0.0f,
                   0.1f, 0.00001f, cb);
        txwn_float(b, 20 * k + 2, "Positive Frequency Variation", x, o + 140, 250, &t.freq_up_variation, 0.0f,
                   0.1f, 0.00001f, cb);
        txwn_float(b, 20 * k + 3, "Amplitude Variation", x, o + 180, 250, &t.amplitude_variation, 0.0f, 2.0f,
                   0.00001f, cb);
        txwn_int(b, 20 * k + 4, "No Lines Variation", x, o + 220, 250, &t.line_variation, 0, 5, 1, cb);
        txwn_check(b, 20 * k + 5, "Vary Colour Palette", x, o + 250, &t.palette_variation, cb);
    }
}

void txwn_create_option_win(WNT_window &w)
{
    txwn_frame(w, "OPTIONS", 180, 180, 350, 250);
    // Each build restarts the preview in the turning view at angles (300, 0, 0).
    txwn_view_option = 0;
    txwn_x_angle = 300, txwn_y_angle = 0, txwn_z_angle = 0;
    // The shared view pane keeps pointers to these globals, so its sliders and txwn_option_win_cb
    // edit the same angles the sphere is drawn with.
    dc_create_view_option_pane(&w.panes[0], txwn_view_option, &txwn_x_angle, &txwn_y_angle, &txwn_z_angle,
                               nullptr, 20, 20, txwn_option_win_cb);
    w.panes[0].body.g.full_height = 200;
}

void txwn_create_menubar(WNT_window &w)
{
    // Built last in txwn_build_windows, because its items take the window pointers already
    // allocated there.
    w.kind = WN_MENUBAR_WINDOW;
    wn_set_label(w.title, "MENUBAR");
    w.close_icon = 0;
    w.active_pane = w.active_gadget = -1;
    WNT_pane &p = w.panes[0];
    p.type = WN_PANE_MENUBAR;
    struct Item {
        const char *label;
        WNT_window *window;
    };
    const Item items[7] = {{"VIEW OPTIONS        <V>", txwn_option_win}, {"TEMPLATE FILES      <F>", txwn_main_win},
                           {"BLENDING WINDOW     <B>", txwn_blend_win},  {"TEXTURE MAPPING 1   <1>", txwn_text_wins[0]},
                           {"TEXTURE MAPPING 2   <2>", txwn_text_wins[1]}, {"TEXTURE MAPPING 3   <3>", txwn_text_wins[2]},
                           {"TEXTURE MAPPING 4   <4>", txwn_text_wins[3]}};
    const char *menus[2] = {"MAIN", "TEXTURES"};
    const int32_t menu_x[2] = {20, 120};
    // MAIN holds items 0-2 (options, templates, blending) and TEXTURES items 3-6 (the four
    // layers). Each item carries its window; txwn_menubar_cb itself does nothing.
    const int first[2] = {0, 3}, count[2] = {3, 4};
    for (int m = 0; m < 2; ++m) {
        WNT_menu &menu = p.bar.menus[m];
        wn_init_menu(&menu);
        wn_set_label(menu.label, "%s", menus[m]);
        menu.x = menu_x[m];
        menu.first_item = first[m];
        menu.item_count = static_cast<uint32_t>(count[m]);
        menu.callback = txwn_menubar_cb;
        for (int i = first[m]; i < first[m] + count[m]; ++i) {
            WNT_menu_item &it = p.bar.items[i];
            wn_init_menu_item(&it);
            it.menu = static_cast<uint32_t>(m);
            wn_set_label(it.label, "%s", items[i].label);
            it.window = items[i].window;
            it.callback = txwn_menubar_cb;
        }
    }
}

// Layer 0's output as the generator leaves it, copied onto its texture's surface.
void txwn_show_picture(const BMT_texture *source)
{
    BMT_texture *out = txwn_layers[0].texture;
    // Nothing is copied without an output texture, a source or source pixels. The copy uses the
    // output's width and height for the source too.
    if (!out || !source || !source->pixels)
        return;
    bm_copy_text_image_to_surface(source->pixels, out->width, out->height, out->surface);
}

void txwn_generate(uint32_t size)
{
    const uint32_t start = host_tick_count();
    // Writes onto layer 0's surface from the working template, layers 1-4 and the blend rows. The
    // seed is one draw of mt_rand, below 32768.
    txut_create_text_from_temp(&txut_work_temp, size, mt_rand() % 32768, &txwn_layers[1], txwn_blend_rows,
                               txwn_layers[0].texture ? txwn_layers[0].texture->surface : nullptr);
    // Duration in host ticks, shown by txwn_time_label as milliseconds.
    txwn_gen_time = host_tick_count() - start;
}

void txwn_rebuild_layers()
{
    // After a template load, each layer window's panes are laid out again so its gadgets match the
    // loaded noise types.
    for (uint32_t k = 1; k <= 4; ++k)
        txwn_create_text_win(txwn_text_wins[k - 1], nullptr, 0, 0, nullptr, nullptr, k, txwn_layer_callbacks[k - 1]);
}

} // namespace

/*
==================
txwn_create_text_win

A layer window: with a title the whole window, without one only its five panes laid out again
from the layer as it now stands.
==================
*/
void txwn_create_text_win(WNT_window *w, const char *title, int32_t x, int32_t y, WNT_window *previous,
                          WNT_window *next, uint32_t layer, WNT_callback cb)
{
    // Only layers 1-4 have windows; layer 0 is the output.
    if (!w || layer < 1 || layer > 4)
        return;
    // With a title, the window is set up whole and linked. Without one, position, links and state
    // stay as they are and only the five panes are rebuilt.
    if (title) {
        wn_init_window(w);
        txwn_frame(*w, title, x, y, 1007, 570);
        w->z_order = 0;
        w->previous = previous;
        w->next = next;
    }
    // Panes: 0 the layer picture, 1 noise, 2 palette strip, 3 bands, 4 passes. Each drawing pane
    // finds its layer through user[0].
    WNT_pane_body &pic = txwn_pane(*w, 0, WN_PANE_DRAWING, 20, 20, 512, 512, 512, 512);
    pic.drawing = {};
    pic.drawing.draw = txwn_text_win_da_cb;
    pic.drawing.user[0] = layer;
    txwn_noise_pane(*w, layer, cb);
    WNT_pane_body &strip = txwn_pane(*w, 2, WN_PANE_DRAWING, 552, 372, 280, 20, 80, 20);
    strip.drawing = {};
    // The strip uses the draw_locked hook, which receives the surface pointer
    // txwn_palette_win_da_cb draws columns into.
    strip.drawing.draw_locked = txwn_palette_win_da_cb;
    strip.drawing.user[0] = layer;
    txwn_band_pane(*w, layer, cb);
    txwn_pass_pane(*w, layer, cb);
}

/*
==================
txwn_layer_win_cb

A layer window's gadget; its panes are laid out again when the noise type changed or a switch
that decides which gadgets exist was used.
==================
*/
void txwn_layer_win_cb(uint32_t layer, uint32_t pane, uint32_t gadget)
{
    if (layer < 1 || layer > 4)
        return;
    // The type is read before the shared callback runs, so a change made by gadgets 5, 6, 7 or 70
    // can be seen after it.
    const uint32_t type = txwn_layers[layer].noise_type;
    WNT_window *w = txwn_text_wins[layer - 1];
    txwn_text_win_cb(w, pane, gadget, &txwn_layers[layer]);
    // Sphere (27) and Centred (53) decide whether Centred, Fade or Tileable exist, so toggling
    // them needs a relayout like a type change.
    if (txwn_layers[layer].noise_type != type || (pane == 1 && (gadget == 27 || gadget == 53)))
        txwn_create_text_win(w, nullptr, 0, 0, nullptr, nullptr, layer, txwn_layer_callbacks[layer - 1]);
}

/*
==================
txwn_text_win_cb

The common actions of the layer windows; the gadget has already changed its own value.
==================
*/
void txwn_text_win_cb(WNT_window *w, uint32_t pane, uint32_t gadget, TXT_text_layer *l)
{
    if (!l)
        return;
    if (pane == 1) {
        // Radio behaviour for the type boxes. Clicking Voronoi (6) sets noise_type to TX_VORONOI,
        // sets that switch entry to 1 and every other of the four to 0.
        const auto set_type = [&](uint32_t type) {
            l->noise_type = type;
            for (uint32_t t = 0; t < 4; ++t)
                l->noise_type_switch[t] = t == type ? 1 : 0;
        };
        switch (gadget) {
        case 5: set_type(TX_PERLIN); break;
        case 6: set_type(TX_VORONOI); break;
        case 7: set_type(TX_TERRAIN); break;
        case 70: set_type(TX_BANDS); break;
        case 11:
            if (l->texture) {
                // Seeding from the layer's own seed gives the same result for the same settings.
                mt_seed(l->seed);
                // The scratch map takes the texture's size for this one generation and is put back
                // to 1024 after it.
                txgn_scratch_map.width = l->texture->width;
                txgn_scratch_map.height = l->texture->height;
                txgn_generate_layer(l);
                txgn_scratch_map.width = txgn_scratch_map.height = static_cast<uint16_t>(TXWN_SCRATCH_SIZE);
            }
            break;
        case 15: case 16: case 17:
            // The clicked gadget stays set and the other two clamps are cleared.
            l->clamp = gadget == 15, l->abs_clamp = gadget == 16, l->norm_clamp = gadget == 17;
            break;
        case 28: case 29:
            l->linear_interp = gadget == 28, l->cosine_interp = gadget == 29;
            break;
        // The clicked box has already set its own flag, so each case only clears the other.
        case 46: l->chebyshev = 0; break;
        case 47: l->manhattan = 0; break;
        default: break;
        }
        return;
    }
    // Only pane 3, the band editor, acts here, and it needs the window to reach its list.
    if (pane != 3 || !w)
        return;
    WNT_gadget &list = w->panes[3].body.gadgets[40];
    // The list's selection is clamped to the last band slot, so a stale value cannot index past
    // bands.
    const uint32_t b = std::min<uint32_t>(list.c.u, TX_MAX_BANDS - 1);
    TXT_colour_band &band = l->bands[b];
    switch (gadget) {
    case 30: case 31: case 32:
        // The colour sliders change a band only if the editor's position equals that band's, as
        // after picking it from the list (case 40). Otherwise they only set the colour for the
        // next Add.
        if (band.position == l->new_band_position) {
            if (gadget == 30)
                band.red = l->new_band_red;
            else if (gadget == 31)
                band.green = l->new_band_green;
            else
                band.blue = l->new_band_blue;
            txgn_create_palette(l);
        }
        break;
    case 40:
        // Picking a band loads its position and colour into the editor sliders.
        l->new_band_position = band.position;
        l->new_band_red = band.red, l->new_band_green = band.green, l->new_band_blue = band.blue;
        break;
    case 41: txwn_band_add(l, &list); break;
    case 42: txwn_band_delete(l, &list); break;
    case 43:
        // Move keeps the band's colour, deletes it and adds it again at the editor's position. If
        // the delete is refused, nothing is added.
        l->new_band_red = band.red, l->new_band_green = band.green, l->new_band_blue = band.blue;
        if (txwn_band_delete(l, &list))
            txwn_band_add(l, &list);
        break;
    default: break;
    }
}

bool txwn_band_add(TXT_text_layer *l, WNT_gadget *list)
{
    // Refused when the layer holds TX_MAX_BANDS_USED bands or the position is not strictly between
    // 0 and 1. The negated tests also refuse a NaN position.
    if (l->band_count >= static_cast<uint32_t>(TX_MAX_BANDS_USED) || !(l->new_band_position > 0.0f) ||
        !(l->new_band_position < 1.0f))
        return false;
    const uint32_t index = txgn_add_colour_band(l, l->new_band_position, l->new_band_red, l->new_band_green,
                                                l->new_band_blue);
    // An index of TX_MAX_BANDS or more is taken as a failed add.
    if (index >= static_cast<uint32_t>(TX_MAX_BANDS))
        return false;
    txut_set_band_list(l, list);
    list->b.u = l->band_count;
    // The list is refilled and selects the new band.
    list->c.u = index;
    return true;
}

bool txwn_band_delete(TXT_text_layer *l, WNT_gadget *list)
{
    const uint32_t b = list->c.u;
    // The first and last bands always stay, and so do at least two. With 4 bands, selections 1 and
    // 2 may go; 0 and 3 are refused.
    if (l->band_count < 3 || b == 0 || b + 1 >= l->band_count)
        return false;
    // A non-zero return counts as a failed delete, leaving the list as it was.
    if (txgn_delete_colour_band(l, b) != 0)
        return false;
    txut_set_band_list(l, list);
    // The selection goes back to the first band and the scroll is clamped to the shorter list.
    list->c.u = 0;
    list->b.u = l->band_count;
    wn_clamp_list_scroll(list);
    return true;
}

/*
==================
txwn_palette_win_da_cb

The palette as a strip of columns, the editor's position marked over it, and for terrain the
five starts marked at its top and bottom edges.
==================
*/
void txwn_palette_win_da_cb(uint8_t *surface, WNT_pane *pane, int32_t x, int32_t y)
{
    if (!pane)
        return;
    const uint32_t k = pane->body.drawing.user[0];
    if (k >= static_cast<uint32_t>(TXWN_LAYERS))
        return;
    const TXT_text_layer &l = txwn_layers[k];
    // Two pixels are kept at the left and right; columns start at x + 3.
    const int32_t w = pane->body.g.visible_width - 4, h = pane->body.g.visible_height;
    if (w <= 0 || h <= 0)
        return;
    // Column i shows palette entry i * TX_PALETTE_SIZE / w. With w = 276, column 138 shows the
    // entry halfway along the palette.
    for (int32_t i = 0; i < w; ++i)
        rndd_draw_vline_buf(surface, x + 3 + i, y, y + h, l.palette[static_cast<uint32_t>(i) * TX_PALETTE_SIZE / static_cast<uint32_t>(w)]);
    // Starts loaded from a template file may lie outside 0-1: their marks stay on the strip.
    const auto mark = [&](float p, int32_t y0, int32_t y1) {
        const float c = std::clamp(p, 0.0f, 1.0f);
        // A white line with black lines either side. For p = 0.5 and w = 276 the white line is at
        // x + 141.
        const int32_t at = x + 3 + static_cast<int32_t>(static_cast<float>(w) * c);
        rndd_draw_vline_buf(surface, at - 1, y0, y1, 0);
        rndd_draw_vline_buf(surface, at + 1, y0, y1, 0);
        rndd_draw_vline_buf(surface, at, y0, y1, 0xFFFFFF);
    };
    mark(l.new_band_position, y, y + h);
    // For terrain, each start gets two-pixel ticks at the strip's top and bottom, so the editor's
    // full-height mark stays distinct.
    if (l.noise_type == TX_TERRAIN)
        for (float t : {l.start_beach, l.start_grass, l.start_tundra, l.start_rock, l.start_snow}) {
            mark(t, y, y + 2);
            mark(t, y + h - 2, y + h);
        }
}

void txwn_text_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    if (!pane)
        return;
    const uint32_t k = pane->body.drawing.user[0];
    // Draws nothing until the layer has a texture.
    if (k < static_cast<uint32_t>(TXWN_LAYERS) && txwn_layers[k].texture)
        rndd_draw_sprite_vd(nullptr, x, y, txwn_layers[k].texture, RNDD_SPRITE_OPAQUE);
}

/*
==================
txwn_blend_win_cb

The rows' switch groups kept exclusive; APPLY blends the four layers into the output.
==================
*/
void txwn_blend_win_cb(uint32_t, uint32_t gadget)
{
    if (gadget < 60) {
        // Gadget 46 is row 2, offset 6: Mply is set and Mix cleared. The three output boxes
        // exclude one another the same way.
        TXT_blend_row &row = txwn_blend_rows[gadget / 20];
        switch (gadget % 20) {
        case 5: row.mix = 1, row.multiply = 0; break;
        case 6: row.multiply = 1, row.mix = 0; break;
        case 10: row.copy_out = 1, row.mix_out = row.multiply_out = 0; break;
        case 11: row.mix_out = 1, row.multiply_out = row.copy_out = 0; break;
        case 12: row.multiply_out = 1, row.mix_out = row.copy_out = 0; break;
        default: break;
        }
        return;
    }
    // APPLY does nothing without an output texture.
    if (gadget != 100 || !txwn_layers[0].texture)
        return;
    BMT_texture *out = txwn_layers[0].texture;
    // Blending runs at the output's size; the scratch map goes back to 1024 afterwards.
    txgn_scratch_map.width = out->width;
    txgn_scratch_map.height = out->height;
    TXT_text_layer *shown = nullptr;
    // txgn_blend_layers reports in shown which layer to display, or leaves it null.
    txgn_blend_layers(TXWN_BLEND_ROWS, txwn_blend_rows, out, &txwn_layers[1], &shown);
    txgn_scratch_map.width = txgn_scratch_map.height = static_cast<uint16_t>(TXWN_SCRATCH_SIZE);
    // No layer chosen shows layer 1, one layer that layer, more the blended output.
    txwn_show_picture(shown ? shown->texture : out);
}

/*
==================
txwn_main_win_cb

SAVE, LOAD and the generators of the template window; the time label is set up again after
every call.
==================
*/
void txwn_main_win_cb(uint32_t pane, uint32_t gadget)
{
    // Only the template window's single pane is handled.
    if (pane != 0 || !txwn_main_win)
        return;
    WNT_gadget &list = txwn_main_win->panes[0].body.gadgets[109];
    // A new pick in the file list is taken only if it names an existing entry.
    if (list.c.u != txut_temp_selection && list.c.u < txut_temp_count)
        txut_temp_selection = list.c.u;
    // The edit field writes into this buffer directly, so the last byte is forced to a terminator
    // before the name is saved or loaded.
    txut_work_temp.name[sizeof txut_work_temp.name - 1] = 0;
    switch (gadget) {
    case 102:
        // After saving, the file list is read again and its gadget rebuilt, so the new file
        // appears.
        txut_save_temp(&txut_work_temp, &txwn_layers[1], txwn_blend_rows);
        txut_list_temp_files();
        txwn_file_list();
        break;
    case 110:
        // LOAD TEMPLATE puts the selected file's name in the name field, then falls through to
        // LOAD, which loads by that name.
        if (txut_temp_selection < txut_temp_count)
            std::snprintf(txut_work_temp.name, sizeof txut_work_temp.name, "%s", txut_temp_names[txut_temp_selection]);
        [[fallthrough]];
    case 103:
        // A return of 0 counts as a loaded template; the layer panes are then rebuilt.
        if (txut_load_temp(&txut_work_temp, &txwn_layers[1], txwn_blend_rows) == 0)
            txwn_rebuild_layers();
        break;
    case 104:
        // GENERATE works at the output texture's width, and only when there is one.
        if (txwn_layers[0].texture)
            txwn_generate(txwn_layers[0].texture->width);
        break;
    case 105: txwn_generate(128); break;
    default: break;
    }
    txwn_time_label();
}

void txwn_option_win_cb(uint32_t pane, uint32_t gadget)
{
    // Gadgets 11-17 are the shared view pane's seven view buttons.
    if (pane != 0 || gadget < 11 || gadget > 17 || !txwn_option_win)
        return;
    struct Angles {
        int32_t x, y, z; // -1 leaves the angle
    };
    // A -1 leaves that angle as it is. Gadget 13 is option 2, giving (0, 2700, 900); option 1
    // keeps all three.
    const Angles table[7] = {{300, -1, 0}, {-1, -1, -1}, {0, 2700, 900}, {0, 2700, 2700},
                             {0, 2700, 0}, {0, 1800, 0}, {0, 0, 0}};
    txwn_view_option = gadget - 11;
    const Angles &a = table[txwn_view_option];
    if (a.x >= 0)
        txwn_x_angle = static_cast<uint32_t>(a.x);
    if (a.y >= 0)
        txwn_y_angle = static_cast<uint32_t>(a.y);
    if (a.z >= 0)
        txwn_z_angle = static_cast<uint32_t>(a.z);
    // Shows the chosen view's button as the pressed one.
    dc_set_view_option(&txwn_option_win->panes[0], txwn_view_option);
}

void txwn_menubar_cb(uint32_t, uint32_t) {}

/*
==================
txwn_build_windows

The eight designer windows under their labels, chained in their order and numbered from
"TEXTURE 1".
==================
*/
void txwn_build_windows()
{
    const char *labels[4] = {"txwn_text1_win", "txwn_text2_win", "txwn_text3_win", "txwn_text4_win"};
    for (int k = 0; k < 4; ++k)
        txwn_text_wins[k] = wnut_alloc_window(labels[k]);
    txwn_blend_win = wnut_alloc_window("txwn_blend_win");
    txwn_main_win = wnut_alloc_window("txwn_main_win");
    txwn_option_win = wnut_alloc_window("txwn_option_win");
    txwn_menubar = wnut_alloc_window("txwn_menubar");
    // Chain order is also the draw and input order passed to the window system.
    WNT_window *chain[TXWN_WINDOWS] = {txwn_text_wins[0], txwn_text_wins[1], txwn_text_wins[2], txwn_text_wins[3],
                                       txwn_blend_win,    txwn_main_win,     txwn_option_win,   txwn_menubar};
    for (uint32_t k = 1; k <= 4; ++k) {
        char title[WN_LABEL_SIZE];
        std::snprintf(title, sizeof title, "TEXTURE %u", k);
        // Layer window k opens at (20 + 20k, 20 + 20k), so layer 1 is at (40, 40). Its next is
        // chain[k], so layer 4 links on to the blend window.
        const int32_t at = 20 + 20 * static_cast<int32_t>(k);
        txwn_create_text_win(chain[k - 1], title, at, at, k > 1 ? chain[k - 2] : nullptr, chain[k],
                             k, txwn_layer_callbacks[k - 1]);
    }
    // The template window is built before txwn_file_list and txwn_time_label, which write into its
    // pane.
    txwn_create_blend_win(*txwn_blend_win);
    txwn_create_main_win(*txwn_main_win);
    txwn_file_list();
    txwn_time_label();
    txwn_create_option_win(*txwn_option_win);
    txwn_create_menubar(*txwn_menubar);
    // Links the rest of the chain from the blend window on; the menubar ends it with no next.
    for (int i = 4; i < TXWN_WINDOWS; ++i) {
        chain[i]->previous = chain[i - 1];
        chain[i]->next = i + 1 < TXWN_WINDOWS ? chain[i + 1] : nullptr;
    }
    // From here the draw, input and key functions reach the windows through txwn_win_ptrs.
    std::memcpy(txwn_win_ptrs, chain, sizeof txwn_win_ptrs);
    // Numbering starts from the first layer window and follows the links made above.
    wn_number_windows(txwn_text_wins[0]);
}

/*
==================
txwn_key_input

Each key shows its window and hides the six others; A shows all seven, N hides them. The keys
are tested in order, so a later one wins.
==================
*/
void txwn_key_input()
{
    const struct {
        uint8_t key;
        WNT_window *window;
    } keys[7] = {{DIK_1, txwn_text_wins[0]}, {DIK_2, txwn_text_wins[1]}, {DIK_3, txwn_text_wins[2]},
                 {DIK_4, txwn_text_wins[3]}, {DIK_B, txwn_blend_win},    {DIK_F, txwn_main_win},
                 {DIK_V, txwn_option_win}};
    // Keys are read in table order, then A, then N. If 1 and B are pressed together, B's window is
    // the one shown; A with N hides them all.
    for (const auto &k : keys)
        if (txwn_pressed(k.key))
            txwn_show_only(k.window);
    if (txwn_pressed(DIK_A))
        for (int i = 0; i < TXWN_WINDOWS - 1; ++i)
            txwn_win_ptrs[i]->hidden = 0;
    if (txwn_pressed(DIK_N))
        for (int i = 0; i < TXWN_WINDOWS - 1; ++i)
            txwn_win_ptrs[i]->hidden = 1;
}

int txwn_win_get_user_input()
{
    if (txwn_options_open() || !txwn_menubar)
        return 0;
    // Keys are handled only when wn_window_set_input returns 0.
    const uint32_t result = wn_window_set_input(txwn_win_ptrs, TXWN_WINDOWS);
    if (result == 0)
        txwn_key_input();
    return static_cast<int>(result);
}

void txwn_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    if (txwn_options_open() || !txwn_menubar)
        return;
    // The menubar is drawn with the rest, as the last entry.
    wn_draw_window_set(txwn_win_ptrs, TXWN_WINDOWS);
}

namespace {

void txwn_check_d3d(const char *message)
{
    // Every device call that stores in_dx.d3d_result is checked here and logged under one name.
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("txwn_draw_design", "%s : %x", message, static_cast<uint32_t>(in_dx.d3d_result));
}

} // namespace

/*
==================
txwn_draw_design

The output texture on the turning preview sphere over the whole screen, then the same sphere as a
yellow wire net. Without a sphere only the clear is drawn, and that is logged once.
==================
*/
void txwn_draw_design(int)
{
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width;
    rn_view_window.half_width = sc_screen.width / 2;
    rn_view_window.top = 0;
    rn_view_window.bottom = sc_screen.height - 1;
    rn_view_window.half_height = sc_screen.height / 2;
    // With a vertical field-of-view tangent, focal = half height / tangent: 384 / 0.5 gives 768.
    // Otherwise the screen's focal length is used.
    const float focal = sc_screen.vfov_tangent > 0.0f ? static_cast<float>(sc_screen.half_height) / sc_screen.vfov_tangent
                                                      : static_cast<float>(sc_screen.focal_length);
    rn_view_window.proj_scale = static_cast<int32_t>(focal);
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_proj_transform();
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    txwn_check_d3d("Failed to Clear Back and Z Buffers");
    // The camera sits at the origin facing its default way, so the sphere's z alone sets its
    // distance.
    sc_view.x = sc_view.y = sc_view.z = 0.0f;
    sc_view.ax = sc_view.ay = sc_view.az = 0;
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    txwn_check_d3d("Failed to set Light Enable");
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    // A point light at x 1000. With only attenuation0 set to 1, its strength does not fall with
    // distance over the huge range.
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {0.3f, 0.3f, 0.3f, 0.3f};
    l.position[0] = 1000.0f;
    l.range = 1.8446742e19f;
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    txwn_check_d3d("Failed to set Light Source");
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);

    // Without a sphere, only the clear above is drawn.
    if (txwn_planet_pd_id == 65535) {
        if (!txwn_sphere_logged)
            LOG_ERROR("No preview sphere to draw");
        txwn_sphere_logged = true;
        return;
    }
    // Kept static but set up again on every frame, so each frame's fields come only from the lines
    // below.
    static RNT_poly sphere;
    rn_init_poly(&sphere);
    sphere.scale = 1.0f;
    sphere.kind = 1;
    sphere.colour = 0xDF0000;
    sphere.in_use = 1;
    sphere.render_mode = 0;
    sphere.texture_address = 1;
    sphere.poly_def_id = txwn_planet_pd_id;
    sphere.texture_override = txwn_layers[0].texture;
    // z = 2 * radius * focal / half height. For radius 600000, focal 768 and half height 384: v =
    // 0.5, z = 2,400,000.
    const float v = focal > 0.0f ? static_cast<float>(sc_screen.half_height) / focal : 1.0f;
    sphere.z = 2.0f * txwn_planet.radius / v;
    // In the turning view the sphere turns 30 a frame: 120 frames per full turn of 3600.
    if (txwn_view_option == 0)
        txwn_y_angle = (txwn_y_angle + 30) % 3600;
    sphere.ax = txwn_x_angle, sphere.ay = txwn_y_angle, sphere.az = txwn_z_angle;
    rn_render_poly(&sphere, 0.0f);
    // Second pass: the same sphere untextured as a yellow wireframe. The solid fill mode is
    // restored after it.
    d3d_set_render_state(RS_FILLMODE, FILL_WIREFRAME);
    const D3DMATERIAL7 yellow = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0.2f, 0.2f, 0.2f, 0.2f}, {1, 1, 0, 0}, 50.0f};
    d3d_set_material(&yellow);
    sphere.texture_override = nullptr;
    rn_render_poly(&sphere, 0.0f);
    d3d_set_render_state(RS_FILLMODE, FILL_SOLID);
}

/*
==================
txwn_create_planet

The preview sphere: the medium sphere grown to a random gas giant's radius, mapped with layer 0's
texture as if it were 512 x 512. One draw of the shared generator, not reseeded here.
==================
*/
void txwn_create_planet()
{
    // A free slot in sp_poly_table for the sphere. Every failure below leaves the id at 65535 for
    // txwn_draw_design.
    txwn_planet_pd_id = sp_find_free_poly_def_table();
    if (txwn_planet_pd_id == 65535) {
        LOG_ERROR("Unable to find Poly Def ID");
        return;
    }
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(3500, &model, &size_class) != 0 || !model) {
        LOG_ERROR("Unable to find Poly Def");
        txwn_planet_pd_id = 65535;
        return;
    }
    // Zeroed first, so fields not set below read as 0.
    std::memset(static_cast<void *>(&txwn_planet), 0, sizeof txwn_planet);
    // Radius from 500000 to 1199999. It is one draw of the shared generator, which also seeds
    // txwn_generate.
    const float r = static_cast<float>(mt_rand() % 700000 + 500000);
    txwn_planet.number = 4;
    txwn_planet.type = 0;
    txwn_planet.radius = r;
    txwn_planet.ring = 0;
    txwn_planet.ring_outer_radius = 3.0f * r;
    txwn_planet.ring_poly_id = PL_NONE;
    txwn_planet.station_index = -1;
    std::snprintf(txwn_planet.name, sizeof txwn_planet.name, "Gas Giant");
    if (!pl_medium_planet || !pl_temp_planet) {
        LOG_ERROR("Unable to find Poly Def");
        txwn_planet_pd_id = 65535;
        return;
    }
    // The medium planet mesh is copied into the temporary one, which is scaled; the medium planet
    // itself is left unchanged.
    std::memcpy(pl_temp_planet, pl_medium_planet, sizeof *pl_temp_planet);
    SDT_comp_poly_def *mesh = pl_temp_planet;
    // r = 600000 gives a scale of 30000 on every vertex coordinate.
    const float scale = r / 20.0f;
    // Both the vertex loop and the face loop stop at SD_COMP_MAX, whatever count the mesh records.
    for (uint32_t i = 0; i < mesh->vertex_count && i < static_cast<uint32_t>(SD_COMP_MAX); ++i) {
        mesh->vertices[i].x *= scale;
        mesh->vertices[i].y *= scale;
        mesh->vertices[i].z *= scale;
    }
    mesh->radius = r;
    BMT_texture *texture = txwn_layers[0].texture;
    // The texture's size is saved and set to 512 x 512 while coordinates are made and the mesh
    // converted, then restored.
    const uint16_t width = texture ? texture->width : 0, height = texture ? texture->height : 0;
    if (texture)
        texture->width = texture->height = 512;
    // Without a texture, faces get reference 0.
    const uint32_t ref = texture ? sd_texture_ref(texture) : 0;
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(SD_COMP_MAX); ++f) {
        mesh->faces[f].texture = mesh->faces[f].texture2 = ref;
        sdsp_set_face_text_coords(r, 512, 3600, 1800, mesh, f);
    }
    sdsp_match_text_coords(mesh, r, 512);
    in_convert_d3d_poly_def(mesh, model);
    if (texture)
        texture->width = width, texture->height = height;
    // Registering the converted model in the table makes txwn_planet_pd_id usable by
    // rn_render_poly.
    sp_poly_table[txwn_planet_pd_id].size_class = size_class;
    sp_poly_table[txwn_planet_pd_id].model = model;
}
