// The animal design screen: the design animal playing its mode's animations, turned by the view
// angles, with its radius. Its drawing lives here because it draws through the renderer, which
// stands above the life designer.
#include "life/life.h"

#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstring>
#include <memory>

#include <cstdio>

// Checkbox gadget 13 writes this flag; while it is nonzero, sdan_draw_animal moves to the next
// frame of the view mode on each call.
uint32_t sdan_run_sequence = 1;
// Starts at 2, which sdan_main_win_cb's table gives to the RUNNING button.
uint32_t sdan_view_mode = 2;
// Tenths of a degree, 0 to 3600, set by the main window's sliders and passed to rnan_render_animal
// on each draw.
uint32_t sdan_view_x_angle = 0, sdan_view_y_angle = 0;
// Target frame count for EXPAND, set by slider 17 (0 to 999); 0 makes EXPAND do nothing.
uint32_t sdan_expand_frames = 0;
// Copy of the design animation taken just before each EXPAND, which UNDO copies back; made once in
// sdanwn_init.
SDANT_animation *sdan_undo_animation = nullptr;
// Allocated once by sdanwn_init and refilled by the two init functions each time it runs.
WNT_window *sdanwn_main_win = nullptr, *sdanwn_anim_win = nullptr;

namespace {

constexpr uint32_t SDAN_RADIUS_COLOUR = 0xFFFF00;

// Main window first, then the animation window; drawing and input both go through this pair as a
// set of 2.
WNT_window *sdanwn_win_list[2];

// The icon sits where the window sits; a caller that wants it elsewhere sets icon_x and icon_y
// after this call, as sdanwn_init_anim_win does.
void sdanwn_frame(WNT_window *w, const char *title, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h)
{
    wn_init_window(w);
    w->kind = WN_NORMAL_WINDOW;
    wnut_frame(*w, title, x, y, width, height, min_w, min_h, max_w, max_h);
    w->icon_x = x, w->icon_y = y;
    w->previous = w->next = nullptr;
    w->close_icon = 0;
    w->hidden = 0;
}

// The gadgets are freed so that each caller can fill the pane by gadget index from an empty state.
WNT_pane_body &sdanwn_pane(WNT_window *w, int32_t max_w, int32_t max_h)
{
    WNT_pane_body &b = wnut_pane(*w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20,
                                 20, max_w, max_h, 100, 40);
    wnut_free_gadgets(b);
    return b;
}

// The screen's sliders, buttons and angle fields are centred on their x; only the name field and
// RUN SEQUENCE start there. The places are chosen for centred boxes: a box starting at x would
// run past the pane's right edge.
WNT_gadget &sdanwn_centred(WNT_pane_body &b, int index, uint8_t kind, const char *label, int32_t x,
                           int32_t y, int32_t width, WNT_callback cb)
{
    WNT_gadget &g = wnut_gadget(b, index, kind, label, x, y, cb);
    g.alignment = 1;
    g.width = width;
    return g;
}

// d points at the variable itself, so the slider reads and writes it directly, in steps of 1
// between lo and hi.
WNT_gadget &sdanwn_slider(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y,
                          int32_t width, uint32_t *value, int32_t lo, int32_t hi, WNT_callback cb)
{
    WNT_gadget &g = sdanwn_centred(b, index, WN_SLIDER_INT, label, x, y, width, cb);
    g.a.i = lo, g.b.i = hi, g.c.i = 1;
    g.d = value;
    return g;
}

void sdanwn_button(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y,
                   int32_t width, WNT_callback cb)
{
    sdanwn_centred(b, index, WN_PRESS_BUTTON, label, x, y, width, cb);
}

// Pane 0 holds the two view-angle sliders, the body type slider at index 10, and the mode buttons
// at indices 30 to 33.
void sdanwn_init_main_win()
{
    WNT_window *w = sdanwn_main_win;
    sdanwn_frame(w, "MAIN WINDOW", 20, 20, 510, 280, 80, 120, 510, 400);
    WNT_pane_body &b = sdanwn_pane(w, 440, 360);
    sdanwn_slider(b, 0, "Y Rotation Angle", 120, 20, 180, &sdan_view_y_angle, 0, 3600, sdan_main_win_cb);
    sdanwn_slider(b, 1, "X Rotation Angle", 320, 20, 180, &sdan_view_x_angle, 0, 3600, sdan_main_win_cb);
    sdanwn_slider(b, 10, "Animal Type", 320, 60, 180, &sdan_body_type, 0, 5, sdan_main_win_cb);
    const char *const modes[4] = {"RUNNING", "WALKING", "FLYING", "STANDING"};
    // Button 30+k must keep this label order, because sdan_main_win_cb turns gadget - 30 into a
    // mode through a table in the same order.
    for (int k = 0; k < 4; ++k)
        sdanwn_button(b, 30 + k, modes[k], 90, 60 + 30 * k, 100, sdan_main_win_cb);
}

void sdanwn_init_anim_win()
{
    WNT_window *w = sdanwn_anim_win;
    sdanwn_frame(w, "ANIMATION", 20, 50, 610, 220, 80, 50, 610, 600);
    // The animation window starts as an icon at (10, 50), apart from its frame position.
    w->icon_x = 10, w->icon_y = 50;
    w->iconised = 1;
    WNT_pane_body &b = sdanwn_pane(w, 550, 460);
    // The edit field writes into sdan_anim_name, which sdanwn_anim_path later checks before
    // building a file path.
    WNT_gadget &name = wnut_gadget(b, 0, WN_EDIT_FIELD, "ANIMATION NAME", 20, 20, sdan_anim_win_cb);
    name.width = 30;
    name.c.i = 0;
    name.d = sdan_anim_name;
    sdanwn_button(b, 1, "SAVE", 300, 20, 60, sdan_anim_win_cb);
    sdanwn_button(b, 2, "LOAD", 380, 20, 60, sdan_anim_win_cb);
    sdanwn_button(b, 3, "ADD", 460, 20, 60, sdan_anim_win_cb);
    sdanwn_button(b, 5, "NEXT", 180, 100, 60, sdan_anim_win_cb);
    sdanwn_slider(b, 10, "ANIMATION SEQUENCE", 370, 100, 200, &sdan_anim_frame, 0, 999, sdan_anim_win_cb);
    // These two sliders point into the animation that sdan_design_animation points at while the
    // window is being built.
    sdanwn_slider(b, 11, "Max Iterations", 120, 60, 200, &sdan_design_animation->frame_count, 1, 999,
                  sdan_anim_win_cb);
    sdanwn_slider(b, 12, "Pairing Offset", 370, 60, 200, &sdan_design_animation->pairing_offset, 0,
                  999, sdan_anim_win_cb);
    wnut_gadget(b, 13, WN_CHECK_BOX, "RUN SEQUENCE", 10, 100, sdan_anim_win_cb).d = &sdan_run_sequence;
    sdanwn_button(b, 15, "EXPAND", 50, 180, 60, sdan_anim_win_cb);
    sdanwn_button(b, 16, "UNDO", 130, 180, 60, sdan_anim_win_cb);
    sdanwn_slider(b, 17, "Expand Iterations", 120, 140, 200, &sdan_expand_frames, 0, 999, sdan_anim_win_cb);
    const char *const axes[3] = {"X ANGLE", "Y ANGLE", "Z ANGLE"};
    // Spinner indices are 30 + 3*joint + axis; for example, joint 2's Y ANGLE is 30+6+1 = 37.
    // Every spinner is 30 or higher, which is how sdan_anim_win_cb tells an angle edit apart.
    for (int j = 0; j < SDAN_JOINTS; ++j)
        for (int a = 0; a < 3; ++a) {
            WNT_gadget &g = sdanwn_centred(b, 30 + 3 * j + a, WN_SPIN_INT, axes[a], 120 + 150 * a,
                                           260 + 36 * j, 130, sdan_anim_win_cb);
            g.a.i = 0, g.b.i = 3600, g.c.i = 1;
            g.d = &sdan_edit_frame[j][a];
        }
}

// A name from the edit field as a path, or nothing (logged) when it is no plain name.
bool sdanwn_anim_path(char (&path)[64])
{
    if (!sdan_valid_anim_name(sdan_anim_name)) {
        LOG_ERROR("Unable to use Animation name %.31s", sdan_anim_name);
        return false;
    }
    // The name is at most what the edit field holds, and snprintf cuts off anything past the
    // 64-byte buffer.
    std::snprintf(path, sizeof path, "animations/sdan_%s.anim", sdan_anim_name);
    return true;
}

// Render states set before each draw: a white material, clockwise culling, an identity view
// transform, lighting with grey ambient, and the design light placed at the sun light's position.
void sdan_view_states()
{
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_enable_light("sdan_draw_animal", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x808080u);
    rn_set_design_light("sdan_draw_animal", rn_sun_light_position);
}

/*
==================
sdan_draw_ground

The ground tile under the animal: two triangles of texture slot 11 at the legs' height.
==================
*/
void sdan_draw_ground(const float position[3], float s, float y)
{
    D3DMATRIX m;
    // The world matrix puts the tile at the animal's position, at scale 1 and with no rotation.
    d3d_make_world_matrix(position[0], position[1], position[2], 1.0f, 0, 0, 0, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    // A failed texture set is logged, and the tile is still drawn.
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, bm_textures[11].surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Texture : %x", static_cast<uint32_t>(in_dx.d3d_result));
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLOROP, TOP_MODULATE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ALPHAOP, TOP_DISABLE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MAGFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MINFILTER, TFN_LINEAR);
    // The tile is a diamond with corners at plus or minus s on x and z, all at height y, with
    // normals pointing down. The first triangle joins (-s,0), (0,-s) and (s,0); the second joins
    // (s,0), (0,s) and (-s,0).
    const D3DVERTEX v[6] = {{-s, y, 0, 0, -1, 0, 0, 0}, {0, y, -s, 0, -1, 0, 0, 1},
                            {s, y, 0, 0, -1, 0, 1, 1},  {s, y, 0, 0, -1, 0, 1, 1},
                            {0, y, s, 0, -1, 0, 1, 0},  {-s, y, 0, 0, -1, 0, 0, 0}};
    rn_render_d3d_vertices(v, 6);
}

} // namespace

/*
==================
sdan_draw_animal

The design animal over a cleared screen: while RUN SEQUENCE is on it plays the view mode's
animations, one frame a call. A failed clear is logged and the animal is still drawn.
==================
*/
void sdan_draw_animal(int)
{
    SDANT_design &d = sdan_design_animal.design;
    RNT_view_window &v = rn_view_window;
    // The view window covers the whole screen from row 1; for a width of 640, right is 639 and
    // half_width is (0+639)/2 = 319.
    v.left = 0;
    v.right = sc_screen.width - 1;
    v.top = 1;
    v.bottom = sc_screen.height - 1;
    v.half_width = (v.left + v.right) / 2;
    v.half_height = (v.top + v.bottom) / 2;
    v.proj_scale = sc_screen.focal_length;
    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr,
                                      HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x",
                  static_cast<unsigned>(in_dx.d3d_result));
    sdan_view_states();

    // The frame advances before sdan_set_anim_frame, so the frame drawn is the one just reached.
    if (sdan_run_sequence)
        sdan_anim_frame = sdan_next_view_frame(sdan_anim_frame);
    sdan_set_anim_frame(&d, sdan_anim_frame);

    const float r = d.radius;
    // t is half_width over focal_length, the tangent of half the view angle; it falls back to 1
    // when focal_length is 0, so there is no division by zero.
    const float t = sc_screen.focal_length != 0 ? static_cast<float>(sc_screen.half_width) /
                                                      static_cast<float>(sc_screen.focal_length)
                                                : 1.0f;
    // The animal stands back 1.6 radii scaled by 1/t; for example, half_width 320, focal_length
    // 320 and r 10 give a z of 16.
    const float position[3] = {0.0f, 0.0f, 1.6f * r / t};
    cl_cull_count = 0;
    rnan_render_animal(&d, position, 0, sdan_view_x_angle, sdan_view_y_angle, 0);
    // The ground tile is r across from centre to corner, at the height of limb pair 2's first
    // limb.
    sdan_draw_ground(position, r, d.limb_pairs[2].limbs[0].height);

    // The colour key is switched off again before the radius text is drawn.
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    char text[64];
    std::snprintf(text, sizeof text, "Radius : %f ", static_cast<double>(r));
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, SDAN_RADIUS_COLOUR, 10, 20, f.sheet, f.glyph_width,
                  f.glyph_height, f.cell_size);
}

void sdanwn_init()
{
    // The animations are set up before sdanwn_init_anim_win, whose sliders dereference
    // sdan_design_animation.
    sdan_alloc_animations();
    // The undo copy and the windows are allocated only when null, so entering the screen again
    // reuses them and only rebuilds their gadgets.
    if (!sdan_undo_animation)
        sdan_undo_animation = new SDANT_animation();
    if (!sdanwn_main_win)
        sdanwn_main_win = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), "sdanwn_main_win"));
    if (!sdanwn_anim_win)
        sdanwn_anim_win = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), "sdanwn_anim_win"));
    sdanwn_init_main_win();
    sdanwn_init_anim_win();
    sdanwn_win_list[0] = sdanwn_main_win;
    sdanwn_win_list[1] = sdanwn_anim_win;
    wn_number_windows(sdanwn_main_win);
}

/*
==================
sdan_main_win_cb

The mode buttons play their set at once; the sliders act through their values (a new "Animal
Type" counts at the next entry to the screen).
==================
*/
void sdan_main_win_cb(uint32_t, uint32_t gadget)
{
    // Maps button offsets 0 to 3 to mode numbers.
    static constexpr uint32_t modes[4] = {2, 1, 3, 0}; // RUNNING, WALKING, FLYING, STANDING
    // The sliders (gadgets 0, 1 and 10) fall through with no action, since their values are
    // already written through their pointers.
    if (gadget >= 30 && gadget <= 33) {
        sdan_view_mode = modes[gadget - 30];
        sdan_set_anim_mode(&sdan_design_animal.design, sdan_view_mode);
    }
}

/*
==================
sdan_anim_win_cb

Frame choice, angle edits, the files, NEXT, EXPAND and UNDO, in that order.
==================
*/
void sdan_anim_win_cb(uint32_t, uint32_t g)
{
    SDANT_animation &d = *sdan_design_animation;
    // The frame index is clamped so that the frames[] accesses below stay inside the array.
    if (sdan_anim_frame >= static_cast<uint32_t>(SDAN_MAX_FRAMES))
        sdan_anim_frame = SDAN_MAX_FRAMES - 1;
    // Choosing a frame with slider 10 loads that frame's joint angles into the spinners.
    if (g == 10)
        std::memcpy(sdan_edit_frame, d.frames[sdan_anim_frame], sizeof sdan_edit_frame);
    // Any spinner edit writes all the spinner values back into the current frame.
    if (g >= 30)
        std::memcpy(d.frames[sdan_anim_frame], sdan_edit_frame, sizeof sdan_edit_frame);
    char path[64];
    // SAVE takes no path here; LOAD and ADD run only when the name gives a valid path, and
    // otherwise the failure is logged.
    if (g == 1)
        sdan_save_animation();
    else if ((g == 2 || g == 3) && sdanwn_anim_path(path)) {
        if (g == 2)
            sdan_load_animation(path, &d);
        else
            sdan_add_animation(path, &d);
    }
    // NEXT moves one frame on and copies the current angles into it, so a new frame starts as a
    // copy of the one before.
    if (g == 5 && sdan_anim_frame < 999) {
        ++sdan_anim_frame;
        std::memcpy(d.frames[sdan_anim_frame], sdan_edit_frame, sizeof sdan_edit_frame);
    }
    if (g == 15 && sdan_expand_frames > 0) {
        // Expanding to no frames would leave nothing to play: refused.
        *sdan_undo_animation = d;
        // The frames are resampled from the saved copy into d at the new count; for example, 10
        // frames with Expand Iterations at 40 become 40 frames taken from the original 10.
        d.frame_count = sdan_expand_frames;
        sd_resample_anim_frames(sdan_undo_animation, &d);
    }
    // UNDO copies back the whole animation as it was before the last EXPAND.
    if (g == 16)
        d = *sdan_undo_animation;
}

void sdan_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    // Nothing is drawn while the options screen is active or before sdanwn_init has made the
    // windows.
    if (op_options_active || !sdanwn_main_win)
        return;
    wn_draw_window_set(sdanwn_win_list, 2);
}

int sdanwn_win_get_user_input()
{
    if (op_options_active || !sdanwn_main_win)
        return 0;
    // Returns 0 in the same cases in which sdan_draw_design_win skips drawing.
    return static_cast<int>(wn_window_set_input(sdanwn_win_list, 2));
}
