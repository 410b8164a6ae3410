// The building design screen (mode 9): one building type of the current system turning in front
// of the camera, with a window to choose the type and the view; and the designer's start-up.
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "platform/platform.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "screens/screens.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>

void sdbd_reset_tables();

uint32_t sdbd_view_mode = 0;
uint32_t sdbd_view_angle[3] = {700, 0, 0};
uint32_t sdbd_shown_type = 0;
WNT_window *sdbd_main_win = nullptr;

namespace {

constexpr uint32_t SDBD_FIRST_VIEW_BUTTON = 11, SDBD_LAST_VIEW_BUTTON = 17;
constexpr uint32_t SDBD_FIRST_ANGLE = 20, SDBD_LAST_ANGLE = 22;
constexpr uint32_t SDBD_VIEW_3D = 1;
constexpr uint32_t SDBD_KEPT = 0xFFFFFFFFu;
constexpr uint32_t SDBD_RADIUS_COLOUR = 0xFFFF00;

// x, y and z of each view mode; SDBD_KEPT leaves the angle as it is.
constexpr uint32_t sdbd_view_angles[7][3] = {
    {700, SDBD_KEPT, 0},
    {SDBD_KEPT, SDBD_KEPT, SDBD_KEPT},
    {0, 0, 0},
    {0, 1800, 0},
    {900, 2700, 0},
    {900, 1800, 0},
    {900, 0, 0},
};

const uint32_t sdbd_no_fill = WN_NO_FILL;

WNT_gadget &sdbd_gadget(WNT_pane &p, uint32_t index, uint8_t kind, int32_t x, int32_t y,
                        const char *label)
{
    WNT_gadget &g = p.body.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.x = x;
    g.y = y;
    wn_set_label(g.label, "%s", label);
    g.callback = sdbd_main_win_cb;
    g.a.u = g.b.u = g.c.u = 0;
    return g;
}

WNT_gadget &sdbd_spin(WNT_pane &p, uint32_t index, int32_t x, int32_t y, int32_t width,
                      const char *label, uint32_t *value, int32_t high, int32_t step)
{
    WNT_gadget &g = sdbd_gadget(p, index, WN_SLIDER_INT, x, y, label);
    g.width = width;
    g.a.i = 0, g.b.i = high, g.c.i = step;
    g.d = value;
    return g;
}

WNT_pane &sdbd_button_pane(WNT_window *w, int index, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t min_w, int32_t min_h, int32_t max_w,
                           int32_t max_h)
{
    WNT_pane &p = w->panes[index];
    p.type = WN_PANE_BUTTONS;
    p.body.frame_style = 4;
    p.body.fill_colour = &sdbd_no_fill;
    p.body.g = {};
    p.body.g.x = x;
    p.body.g.y = y;
    p.body.g.visible_width = width;
    p.body.g.visible_height = height;
    p.body.g.min_width = min_w;
    p.body.g.min_height = min_h;
    p.body.g.full_width = max_w;
    p.body.g.full_height = max_h;
    p.body.g.content_width = max_w;
    p.body.g.content_height = max_h;
    for (WNT_gadget &g : p.body.gadgets)
        g.kind = WN_GADGET_UNUSED;
    return p;
}

// The current mode's button pressed, the others up; the angle spinners only in the free view.
void sdbd_show_view_gadgets(WNT_pane &p)
{
    for (uint32_t k = SDBD_FIRST_VIEW_BUTTON; k <= SDBD_LAST_VIEW_BUTTON; ++k)
        p.body.gadgets[k].kind =
            k - SDBD_FIRST_VIEW_BUTTON == sdbd_view_mode ? WN_TICKED_BOX : WN_EMPTY_BOX;
    for (uint32_t k = SDBD_FIRST_ANGLE; k <= SDBD_LAST_ANGLE; ++k)
        p.body.gadgets[k].kind = sdbd_view_mode == SDBD_VIEW_3D ? WN_SLIDER_INT : WN_GADGET_UNUSED;
}

void sdbd_view_states()
{
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_enable_light("sdbd_draw_building", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x808080u);
    rn_set_design_light("sdbd_draw_building", rn_sun_light_position);
}

} // namespace

/*
==================
sdbd_init_view_pane

The seven view buttons and the three angle spinners of pane 1.
==================
*/
void sdbd_init_view_pane(WNT_pane *pane, uint32_t, uint32_t, uint32_t, uint32_t, int32_t x,
                         int32_t y, WNT_callback)
{
    (void)x;
    (void)y;
    WNT_pane &p = *pane;
    const char *const buttons[7] = {"ROTATE ", "3D     ", "TOP    ", "BOTTOM ",
                                    "SIDE   ", "FRONT  ", "REAR   "};
    for (uint32_t k = 0; k < 7; ++k)
        sdbd_gadget(p, SDBD_FIRST_VIEW_BUTTON + k, WN_EMPTY_BOX, 10,
                    static_cast<int32_t>(20 + 20 * k), buttons[k]);
    const char *const angles[3] = {"X Rotation Angle", "Y Rotation Angle", "Z Rotation Angle"};
    for (uint32_t k = 0; k < 3; ++k)
        sdbd_spin(p, SDBD_FIRST_ANGLE + k, 191, static_cast<int32_t>(20 + 40 * k), 178, angles[k],
                  &sdbd_view_angle[k], 3600, 10);
    sdbd_show_view_gadgets(p);
}

void sdbd_init_main_win()
{
    WNT_window *w = sdbd_main_win;
    wn_init_window(w);
    wn_set_label(w->title, "%s", "MAIN");
    w->kind = WN_NORMAL_WINDOW;
    w->x = w->icon_x = 20;
    w->y = w->icon_y = 20;
    w->width = w->height = 350;
    w->min_width = 80;
    w->min_height = 50;
    w->max_width = w->max_height = 350;
    w->previous = w->next = nullptr;
    w->close_icon = 1;
    w->hidden = 0;
    w->active_pane = w->active_gadget = -1;
    WNT_pane &types = sdbd_button_pane(w, 0, 20, 20, 290, 100, 100, 40, 290, 100);
    WNT_gadget &g = sdbd_spin(types, 10, 10, 20, 200, "BUILDING TYPE", &sdbd_shown_type, 44, 1);
    g.height = -1;
    WNT_pane &view = sdbd_button_pane(w, 1, 20, 150, 290, 140, 80, 40, 290, 270);
    sdbd_init_view_pane(&view, sdbd_view_mode, sdbd_view_angle[0], sdbd_view_angle[1],
                        sdbd_view_angle[2], 20, 150, sdbd_main_win_cb);
}

void sdbd_create_main_win()
{
    if (!sdbd_main_win)
        sdbd_main_win = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), "sdbd_main_win"));
    sdbd_view_mode = 0;
    sdbd_view_angle[0] = 700;
    sdbd_view_angle[1] = 0;
    sdbd_view_angle[2] = 0;
    sdbd_shown_type = 0;
    sdbd_init_main_win();
    wn_number_windows(sdbd_main_win);
}

/*
==================
sdbd_main_win_cb

Only the view pane acts: a view button sets its mode and angles; any of its gadgets then shows
the buttons and spinners for the mode.
==================
*/
void sdbd_main_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 1 || !sdbd_main_win)
        return;
    if (gadget >= SDBD_FIRST_VIEW_BUTTON && gadget <= SDBD_LAST_VIEW_BUTTON) {
        sdbd_view_mode = gadget - SDBD_FIRST_VIEW_BUTTON;
        for (int k = 0; k < 3; ++k)
            if (sdbd_view_angles[sdbd_view_mode][k] != SDBD_KEPT)
                sdbd_view_angle[k] = sdbd_view_angles[sdbd_view_mode][k];
    }
    sdbd_show_view_gadgets(sdbd_main_win->panes[1]);
}

/*
==================
sdbd_init

The designer's start-up: the window, the texture list, the design record, the sizes, the
building meshes, then "Building DB" and "City DB" with no models.
==================
*/
void sdbd_init()
{
    sdbd_create_main_win();
    sdbd_list_build_textures();
    sdbd_build_size = 140.0f;
    sdbd_level_height = 140.0f;
    sdbd_design.finish_value = 10.0f;
    sdbd_load_piece_templates();
    // The design record is reset with the tables, after the piece meshes are read rather than
    // before: nothing in between reads the record, so the order cannot be seen.
    sdbd_reset_tables();
    sdbd_reset_city_db(frbd_city_db);
}

/*
==================
sdbd_draw_building

The shown type turning in the middle of the screen, lit from the scene's light, with its radius.
A failed clear or light call is logged and the building is still drawn.
==================
*/
void sdbd_draw_building(int)
{
    SDBDT_build *build = sdbd_shown_type < 45 && sdbd_build_db
                             ? &sdbd_build_db->builds[sdbd_shown_type]
                             : &sdbd_design.build;
    const int32_t w = sc_screen.width, h = sc_screen.height;
    RNT_view_window &v = rn_view_window;
    v.left = 0;
    v.right = w - 1;
    v.top = 1;
    v.bottom = h - 1;
    v.half_width = (v.left + v.right) / 2;
    v.half_height = (v.top + v.bottom) / 2;
    v.proj_scale = sc_screen.focal_length;
    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr,
                                      HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<unsigned>(in_dx.d3d_result));
    sdbd_view_states();
    if (sdbd_view_mode == 0)
        sdbd_view_angle[1] = (sdbd_view_angle[1] + 30) % 3600;

    const float r = build->collision.radius;
    const float k = sc_screen.focal_length != 0 ? static_cast<float>(sc_screen.half_width) /
                                                      static_cast<float>(sc_screen.focal_length)
                                                : 1.0f;
    const float position[3] = {0.0f, r / 2, r / k};
    rnbd_render_building(build, position, 0, 3, 0, sdbd_view_angle[0], sdbd_view_angle[1],
                         sdbd_view_angle[2]);

    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    char text[64];
    std::snprintf(text, sizeof text, "Radius : %f ", static_cast<double>(r));
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, SDBD_RADIUS_COLOUR, 10, 20, f.sheet, f.glyph_width,
                  f.glyph_height, f.cell_size);
}

void sdbd_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
    if (op_options_active || !sdbd_main_win)
        return;
    WNT_window *order[1] = {sdbd_main_win};
    wn_draw_window_set(order, 1);
}

int sdbd_get_user_input()
{
    if (op_options_active || !sdbd_main_win)
        return 0;
    WNT_window *order[1] = {sdbd_main_win};
    return static_cast<int>(wn_window_set_input(order, 1));
}
