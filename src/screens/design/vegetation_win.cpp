// The vegetation design screen's window, input and 3-D view.
#include "life/life.h"
#include "platform/platform_states.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The view mode is an index 0 to 6 into vewn_mode_angles and the view boxes; mode 0 (ROTATE) turns
// the y angle on each draw, and mode 1 (3D) is the only one that shows the angle sliders.
uint32_t vewn_view_mode = 0;
// The sliders set these angles in the range 0 to 3600 in steps of 10; the draw takes each modulo
// 3600 before use.
uint32_t vewn_view_angles[3] = {0, 0, 0};
// The index of the level box, where choice k is gadget 20 + k; it is not a level index, and
// vewn_chosen_level maps it to one.
uint32_t vewn_lod_choice = 0;
WNT_window *vewn_main_win = nullptr;
// The designer's own tree: the builders' working models and statistics are taken out after each
// build, since the planet surface's species step builds its trees through the same working set
// while the screen is open.
uint32_t vewn_lod_ids[VE_LODS] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
// The text pane shows this buffer, and it always holds whatever vewn_create_tree last copied.
char vewn_stats_text[VE_STATS_TEXT_SIZE];

namespace {

constexpr int VEWN_VIEW_MODES = 7;
// An all-ones marker in vewn_mode_angles that leaves that angle as it is.
constexpr uint32_t VEWN_KEEP = 0xFFFFFFFFu;
// The angles each view sets; KEEP leaves one as it is (ROTATE keeps y and turns on from it, 3D
// keeps all three).
constexpr uint32_t vewn_mode_angles[VEWN_VIEW_MODES][3] = {
    {0, VEWN_KEEP, 0}, {VEWN_KEEP, VEWN_KEEP, VEWN_KEEP}, {900, 1800, 0}, {900, 0, 0},
    {0, 900, 0},       {0, 1800, 0},                      {0, 0, 0},
};

// A one-entry window set, so that the generic set calls can draw this window and read its input.
WNT_window *vewn_windows[1];
// The one poly record the draw fills; rn_init_poly resets it on every frame.
RNT_poly vewn_poly;

void vewn_lod_boxes(WNT_pane_body &b)
{
    // Only the box of the current choice is ticked. Gadget 21 is labelled LOW and gadget 22 MED,
    // so choice 1 ticks LOW.
    for (uint32_t k = 0; k < 4; ++k)
        b.gadgets[20 + k].kind = k == vewn_lod_choice ? WN_TICKED_BOX : WN_EMPTY_BOX;
}

void vewn_view_boxes(WNT_pane_body &b)
{
    for (uint32_t n = 0; n < VEWN_VIEW_MODES; ++n)
        b.gadgets[11 + n].kind = n == vewn_view_mode ? WN_TICKED_BOX : WN_EMPTY_BOX;
    // The three angle sliders are switched off as unused gadgets unless the mode is 3D.
    for (int k = 0; k < 3; ++k)
        b.gadgets[20 + k].kind = vewn_view_mode == 1 ? WN_SLIDER_INT : WN_GADGET_UNUSED;
}

void vewn_init_view_pane(WNT_window *w)
{
    static const char *const labels[VEWN_VIEW_MODES] = {"ROTATE ", "3D     ", "TOP    ", "BOTTOM ",
                                                        "SIDE   ", "FRONT  ", "REAR   "};
    static const char *const sliders[3] = {"X Rotation Angle", "Y Rotation Angle", "Z Rotation Angle"};
    WNT_pane &p = w->panes[1];
    p.type = WN_PANE_BUTTONS;
    WNT_pane_body &b = p.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = 20, b.g.y = 340;
    b.g.min_width = 80, b.g.min_height = 40;
    b.g.full_width = 290, b.g.full_height = 270;
    b.g.content_width = 290, b.g.content_height = 140;
    // This runs before the gadgets are added, since vewn_init may build the same window again.
    wnut_free_gadgets(b);
    for (int n = 0; n < VEWN_VIEW_MODES; ++n)
        wnut_gadget(b, 11 + n, WN_EMPTY_BOX, labels[n], 10, 20 + 20 * n, vewn_main_win_cb);
    for (int k = 0; k < 3; ++k) {
        WNT_gadget &s = wnut_gadget(b, 20 + k, WN_SLIDER_INT, sliders[k], 191, 20 + 40 * k, vewn_main_win_cb);
        s.alignment = 1;
        s.width = 178;
        s.a.i = 0, s.b.i = 3600, s.c.i = 10;
        // Each slider writes straight into its entry of vewn_view_angles, so the next draw uses
        // the new angle without a callback.
        s.d = &vewn_view_angles[k];
    }
    // Makes the box ticks and slider visibility match the current mode once the gadgets exist.
    vewn_view_boxes(b);
}

void vewn_init_main_win(WNT_window *w)
{
    wn_init_window(w);
    wn_set_label(w->title, "%s", "MAIN");
    w->kind = WN_NORMAL_WINDOW;
    w->x = w->icon_x = 20;
    w->y = w->icon_y = 20;
    w->width = 360;
    w->height = 530;
    w->min_width = 80;
    w->min_height = 50;
    w->max_width = 360;
    w->max_height = 550;
    w->z_order = 0;
    w->next = w->previous = nullptr;
    // -1 means no pane or gadget is active yet.
    w->active_pane = w->active_gadget = -1;

    WNT_pane &p0 = w->panes[0];
    p0.type = WN_PANE_BUTTONS;
    WNT_pane_body &b = p0.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = 20, b.g.y = 20;
    b.g.min_width = 100, b.g.min_height = 40;
    b.g.full_width = b.g.content_width = 320;
    b.g.full_height = b.g.content_height = 100;
    wnut_free_gadgets(b);
    WNT_gadget &type = wnut_gadget(b, 10, WN_SLIDER_INT, "TREE TYPE", 10, 20, vewn_main_win_cb);
    type.alignment = 0;
    type.width = 200;
    // The type slider runs from 0 to 9 in steps of 1.
    type.a.i = 0, type.b.i = 9, type.c.i = 1;
    type.d = &ve_tree.type; // the slider edits the work record itself
    wnut_gadget(b, 20, WN_TICKED_BOX, "HI   ", 10, 50, vewn_main_win_cb);
    wnut_gadget(b, 22, WN_EMPTY_BOX, "MED  ", 80, 50, vewn_main_win_cb);
    wnut_gadget(b, 21, WN_EMPTY_BOX, "LOW  ", 150, 50, vewn_main_win_cb);
    wnut_gadget(b, 23, WN_EMPTY_BOX, "TINY ", 220, 50, vewn_main_win_cb);
    // Overrides the initial HI tick with the tick for vewn_lod_choice.
    vewn_lod_boxes(b);

    vewn_init_view_pane(w);

    WNT_pane &p2 = w->panes[2];
    p2.type = WN_PANE_TEXT;
    WNT_pane_body &t = p2.body;
    t.frame_style = 1;
    t.fill_colour = &in_window_settings.fill_colour;
    t.g = {};
    t.g.x = 20, t.g.y = 140;
    t.g.min_width = 100, t.g.min_height = 40;
    t.g.full_width = 310, t.g.full_height = 180;
    t.text = {};
    // The pane points at the designer's copy of the statistics, not at the builder's buffer.
    t.text.text = vewn_stats_text;
    t.text.text_colour = &in_window_settings.text_colour;
}

} // namespace

/*
==================
vewn_init

The design window and the designer's state; the window list holds the one window.
==================
*/
void vewn_init()
{
    // The window is allocated only on the first call, and later calls reuse it.
    if (!vewn_main_win)
        vewn_main_win = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), "vewn_main_win"));
    vewn_view_mode = 0;
    vewn_view_angles[0] = vewn_view_angles[1] = vewn_view_angles[2] = 0;
    vewn_lod_choice = 0;
    // If the allocation fails, the state is still reset. Every other entry point checks
    // vewn_main_win and returns early.
    if (!vewn_main_win)
        return;
    vewn_init_main_win(vewn_main_win);
    vewn_windows[0] = vewn_main_win;
    wn_number_windows(vewn_main_win);
}

uint32_t vewn_chosen_level(uint32_t choice)
{
    // The box order is HI, LOW, MED, TINY, and this maps it onto the level order in vewn_lod_ids.
    // For example, choice 1 (LOW) gives level 2, and choice 2 (MED) gives level 1. Choice 0 and
    // any unknown value give level 0.
    switch (choice) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

/*
==================
vewn_create_tree

Builds a tree of the type ve_tree holds and keeps its models and statistics as the designer's,
giving back the tree it showed before.
==================
*/
void vewn_create_tree()
{
    // The new models land in ve_lod_poly_id, and the statistics land in ve_stats_text.
    ve_create_tree(0, 0, 0, 0, 1.0f);
    for (int k = 0; k < VE_LODS; ++k) {
        // The designer's old model for this level is freed before the new id is taken. The shared
        // slot is then set to SP_NO_POLY_DEF, so the working set no longer holds the designer's
        // model.
        ve_free_model(&vewn_lod_ids[k]);
        vewn_lod_ids[k] = ve_lod_poly_id[k];
        ve_lod_poly_id[k] = SP_NO_POLY_DEF;
    }
    std::memcpy(vewn_stats_text, ve_stats_text, sizeof vewn_stats_text);
    // The last byte is forced to a terminator, so the text pane always reads a terminated string.
    vewn_stats_text[sizeof vewn_stats_text - 1] = '\0';
}

/*
==================
vewn_main_win_cb

Pane 0: the type slider builds a new tree of the type it shows; the level boxes choose what is
drawn. Pane 1: the view boxes.
==================
*/
void vewn_main_win_cb(uint32_t pane, uint32_t gadget)
{
    if (!vewn_main_win)
        return;
    if (pane == 0) {
        if (gadget == 10) {
            // Holds the type at 9 or below before it reaches the builder.
            if (ve_tree.type > 9)
                ve_tree.type = 9;
            vewn_create_tree();
        } else if (gadget >= 20 && gadget <= 23) {
            vewn_lod_choice = gadget - 20;
        }
        // The ticks are redrawn after any pane-0 gadget, the slider included.
        vewn_lod_boxes(vewn_main_win->panes[0].body);
    } else if (pane == 1) {
        if (gadget >= 11 && gadget < 11 + VEWN_VIEW_MODES) {
            vewn_view_mode = gadget - 11;
            // A fixed view copies its angles. For example, TOP (gadget 13, mode 2) sets 900, 1800
            // and 0, while ROTATE keeps the current y and 3D keeps all three.
            for (int k = 0; k < 3; ++k)
                if (vewn_mode_angles[vewn_view_mode][k] != VEWN_KEEP)
                    vewn_view_angles[k] = vewn_mode_angles[vewn_view_mode][k];
        }
        vewn_view_boxes(vewn_main_win->panes[1].body);
    }
}

void vewn_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    // Nothing is drawn while the options screen is active.
    if (op_options_active || !vewn_main_win)
        return;
    wn_draw_window_set(vewn_windows, 1);
}

int vewn_win_get_user_input()
{
    // Returns 0 as "no input" when the window is absent or the options screen is active.
    if (op_options_active || !vewn_main_win)
        return 0;
    return static_cast<int>(wn_window_set_input(vewn_windows, 1));
}

/*
==================
ve_draw_vegetation

The tree of the chosen level, lit from the eye, in front of the eye and about the screen's height;
the screen is cleared first, since a flip leaves the back buffer undefined.
==================
*/
void ve_draw_vegetation(int)
{
    const int32_t w = sc_screen.width, h = sc_screen.height;
    RNT_view_window &v = rn_view_window;
    v.left = 0;
    v.right = w - 1;
    v.half_width = v.right / 2;
    v.top = 1;
    v.bottom = h - 1;
    // For a 640 by 480 screen this gives right 639, half_width 319, bottom 479 and half_height 239
    // + 1 = 240.
    v.half_height = (h - 2) / 2 + 1;
    v.proj_scale = sc_screen.focal_length;
    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result =
        host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<unsigned>(in_dx.d3d_result));
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_LIGHTING, 1);
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", static_cast<unsigned>(in_dx.d3d_result));
    // A white material with a faint grey specular and a power of 50.
    const D3DMATERIAL7 m = {{1, 1, 1, 0.5f}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {0.3f, 0.3f, 0.3f, 0.3f};
    // The square root of the largest float keeps the range squared within float range, so the
    // point light is in effect unbounded.
    l.range = std::sqrt(3.402823466e38f);
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Source : %x", static_cast<unsigned>(in_dx.d3d_result));
    d3d_set_render_state(RS_AMBIENT, 0x808080u);
    // The primitive count is reset on each frame before the tree is drawn.
    cl_view_primitive_count = 0;

    const uint32_t id = vewn_lod_ids[vewn_chosen_level(vewn_lod_choice)];
    if (vewn_view_mode == 0)
        vewn_view_angles[1] = (vewn_view_angles[1] + 30) % 3600;
    const SPT_d3d_poly_def *model =
        id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table ? sp_poly_table[id].model : nullptr;
    if (model) {
        RNT_poly &o = vewn_poly;
        rn_init_poly(&o);
        const float r = model->radius;
        // With radius 10, half_height 240 and focal length 480, t is 0.5, which gives y 5 and z
        // 14, so the tree sits further off as the view narrows. A zero focal length uses t = 1.
        const float t = sc_screen.focal_length
                            ? static_cast<float>(sc_screen.half_height) / static_cast<float>(sc_screen.focal_length)
                            : 1.0f;
        o.x = 0.0f, o.y = r / 2.0f, o.z = r * 0.7f / t;
        o.scale = 1.0f;
        o.kind = 1;
        // The three rows of this array fill right, up and forward in that order.
        const float orientation[9] = {0, 0, 1.0f, 0, 1.0f, 1.0f, 0, 0, 1.0f};
        for (int k = 0; k < 3; ++k) {
            o.right[k] = orientation[k];
            o.up[k] = orientation[3 + k];
            o.forward[k] = orientation[6 + k];
        }
        o.colour = 0xDF0000;
        o.in_use = 1;
        o.render_mode = 0;
        o.untextured = 0;
        o.alpha = 0;
        o.texture_address = 2;
        o.texture_override = nullptr;
        o.second_texture = nullptr;
        // The poly draws the model of the chosen level that vewn_create_tree kept.
        o.poly_def_id = id;
        o.ax = vewn_view_angles[0] % 3600;
        o.ay = vewn_view_angles[1] % 3600;
        o.az = vewn_view_angles[2] % 3600;
        rn_render_poly(&o, 0.0f);
    }
    // Colour keying is switched off again once the tree is drawn.
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
}
