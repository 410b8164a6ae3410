// The help overlay's turning views: the Direct3D set-up every help view shares, the view options of
// the reference pages, and the SHIPS page with its designs, figures and turning model.
#include "screens/cockpit/help.h"
#include "platform/platform_states.h"
#include "screens/dock/dock.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

uint32_t hl_view_option = 0;
uint32_t hl_x_angle = 300, hl_y_angle = 0, hl_z_angle = 0;
uint32_t hl_retract_gear = 1;
uint32_t hl_gear_extension = 0;
SDSHT_ship_design hl_help_ship = {}; // hl_init marks it empty
uint32_t hlsh_ship_shown = 0;
WNT_list_item hlsh_ship_list[HLSH_MAX_ROWS] = {};
uint32_t hlsh_row_count = 0;

namespace {

constexpr int HL_VIEW_PANE = 2, HL_OPTION_PANE = 4;
constexpr int32_t HL_VIEW_WIDTH = 396;
constexpr uint32_t HL_EMPTY_DESIGN = 255;

void hlsh_add(const char *format, ...) __attribute__((format(printf, 1, 2)));
void hlsh_add(const char *format, ...)
{
    const size_t used = strnlen(hl_help_text, HL_HELP_TEXT_SIZE - 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(hl_help_text + used, HL_HELP_TEXT_SIZE - used, format, args);
    va_end(args);
}

// The name table has 256 rows, 150 and up empty; a type past it can only come from a damaged
// template and reads as "UNKNOWN" rather than from beyond the table.
const char *hlsh_comp_name(uint32_t type)
{
    if (type >= static_cast<uint32_t>(SDSH_COMP_TYPE_NAMES))
        return type >= 256 ? "UNKNOWN" : "";
    return sdsh_comp_type_names[type];
}

void hlsh_load_row(uint32_t row)
{
    if (hl_help_ship.ship_type != HL_EMPTY_DESIGN) {
        sdsh_delete_ship_pd_ids(&hl_help_ship);
        hl_help_ship.ship_type = HL_EMPTY_DESIGN;
    }
    hlsh_ship_shown = row;
    hl_help_text[0] = '\0';
    if (row >= hlsh_row_count)
        return;
    sdsh_load_ship_design(hlsh_ship_list[row].text, &hl_help_ship);
    hlsh_create_ship_text();
}

} // namespace

/*
==================
hl_prepare_view_port

A help view's Direct3D set-up: its viewport and projection, the camera at the origin, a white
lamp there and a white material. Failures are logged and the drawing goes on.
==================
*/
void hl_prepare_view_port(int32_t x, int32_t y, uint32_t width, float *factor)
{
    float f = 0.46206f;
    wnut_prepare_view_port(x, y, width, &f);
    if (factor)
        *factor = f;
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("hl_prepare_view_port", "Failed to Clear Back and Z Buffers : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    rn_enable_light("hl_prepare_view_port", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rn_set_design_light("hl_prepare_view_port", origin);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
}

/*
==================
hl_add_view_options

A reference page's view: the view pane with the page's drawing, the view state reset, and the view
buttons as pane 4. Only SHIPS keeps the landing-gear box.
==================
*/
void hl_add_view_options(void (*draw)(WNT_pane *, int32_t, int32_t), WNT_callback callback, int32_t view_x,
                         int32_t options_x, bool gear)
{
    if (!hl_help_win)
        return;
    WNT_window &w = *hl_help_win;
    WNT_pane_body &view = wnut_pane(w, HL_VIEW_PANE, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, view_x, 20,
                                    400, 329, 400, 329);
    view.drawing = {};
    view.drawing.draw = draw;
    hl_view_option = 0;
    hl_x_angle = 300, hl_y_angle = 0, hl_z_angle = 0;
    hl_retract_gear = 1;
    hl_gear_extension = 0;
    dc_create_view_option_pane(&w.panes[HL_OPTION_PANE], hl_view_option, &hl_x_angle, &hl_y_angle, &hl_z_angle,
                               &hl_retract_gear, options_x, 300, callback);
    if (!gear)
        w.panes[HL_OPTION_PANE].body.gadgets[30].kind = WN_GADGET_UNUSED;
}

/*
==================
hl_view_option_cb

The view buttons of pane 4 preset the angles; the sliders and the box edit their values
themselves.
==================
*/
void hl_view_option_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != HL_OPTION_PANE || !hl_help_win)
        return;
    if (gadget >= 11 && gadget <= 17) {
        hl_view_option = gadget - 11;
        dc_preset_view_angles(hl_view_option, &hl_x_angle, &hl_y_angle, &hl_z_angle);
    }
    dc_set_view_option(&hl_help_win->panes[HL_OPTION_PANE], hl_view_option);
}

/*
==================
hl_draw_view_background

The start of every help view: cleared, the system's nebula and stars behind, the view set up
again for the model, and the turn of ROTATE.
==================
*/
float hl_draw_view_background(int32_t x, int32_t y, uint32_t turn)
{
    float factor = 0.0f;
    hl_prepare_view_port(x + 2, y + 2, HL_VIEW_WIDTH, &factor);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);
    hl_prepare_view_port(x + 2, y + 2, HL_VIEW_WIDTH, &factor);
    if (hl_view_option == 0)
        hl_y_angle = (hl_y_angle + turn) % 3600;
    return factor;
}

void hl_finish_view()
{
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_proj_transform();
}

/*
==================
hlsh_create_ship_text

The shown design's figures: performance, size, the mountings by class and the damage each part
takes. A plasma cannon needs a clear line of fire from its heavy mount; a missile launcher does
not.
==================
*/
void hlsh_create_ship_text()
{
    hl_help_text[0] = '\0';
    const SDSHT_ship_design &d = hl_help_ship;
    if (d.ship_type == HL_EMPTY_DESIGN)
        return;
    float length = 0.0f, width = 0.0f, height = 0.0f, area = 0.0f;
    sdsh_det_ship_dimensions(&d, &length, &width, &height, &area);
    char name[31];
    std::snprintf(name, sizeof name, "%.30s", d.name);
    hlsh_add("\n %s", name);
    hlsh_add("\n");
    hlsh_add("\n Max Velocity             : %f", static_cast<double>(d.max_velocity));
    hlsh_add("\n Acceleration Rate        : %f", static_cast<double>(d.max_acceleration));
    hlsh_add("\n Deceleration Rate        : %f", static_cast<double>(d.max_deceleration));
    const uint64_t turn = static_cast<uint64_t>(d.max_rotation) * 30u;
    hlsh_add("\n Rate of Turn             : %d.%d Degrees/second", static_cast<int>(turn / 10),
             static_cast<int>(turn % 10));
    hlsh_add("\n Cargo Capacity           : %d Tons", static_cast<int>(d.cargo_capacity));
    hlsh_add("\n Surface Area to Shield   : %d Square Feet", static_cast<int>(area));
    hlsh_add("\n Minimum Shield Units     : %f ", static_cast<double>(area / 10000.0f));
    hlsh_add("\n");
    hlsh_add("\n Length                   : %d Feet", static_cast<int>(length));
    hlsh_add("\n Width                    : %d Feet", static_cast<int>(width));
    hlsh_add("\n Height                   : %d Feet", static_cast<int>(height));
    hlsh_add("\n");
    hlsh_add("\n WEAPON MOUNTINGS  ");
    uint32_t plasma[9] = {}, guns[9] = {}, turrets[9] = {}, launchers[9] = {};
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s) {
        const uint32_t kind = d.weapons[s].kind;
        if (kind <= 8)
            ++guns[kind];
        else if (kind >= 10 && kind <= 18)
            ++turrets[kind - 10];
        else if (kind >= 20 && kind <= 28) {
            ++launchers[kind - 20];
            if (sdshwp_det_weapon_pos_clear(&d, s))
                ++plasma[kind - 20];
        }
    }
    const struct {
        const char *format;
        const uint32_t *counts;
    } groups[4] = {
        {"\n Class %d Plasma Cannon    : %d", plasma},
        {"\n Class %d Gun Mounting     : %d", guns},
        {"\n Class %d Turret Mounting  : %d", turrets},
        {"\n Class %d Missile Launcher : %d", launchers},
    };
    for (const auto &g : groups)
        for (int c = 0; c < 9; ++c)
            if (g.counts[c] > 0)
                hlsh_add(g.format, c + 1, static_cast<int>(g.counts[c]));
    hlsh_add("\n");
    hlsh_add("\n COMPONENT DAMAGE RATING  ");
    // A count from a damaged template stops at the design's room for components.
    const uint32_t count = d.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS) ? d.comp_count : SDSH_MAX_COMPS;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        if ((c.type >= 120 && c.type <= 138) || (c.type >= 140 && c.type <= 142))
            continue;
        hlsh_add("\n %-25.25s: %d", hlsh_comp_name(c.type), static_cast<int>(c.max_damage));
    }
}

void hlsh_ship_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane == 4) {
        hl_view_option_cb(pane, gadget);
        return;
    }
    if (pane != 1 || gadget != 0 || !hl_help_win)
        return;
    const uint32_t row = hl_help_win->panes[1].body.gadgets[0].c.u;
    if (row >= hlsh_row_count || hlsh_ship_list[row].id == hlsh_ship_shown)
        return;
    hlsh_load_row(row);
}

/*
==================
hlsh_ship_win_da_cb

The shown design turning in the player's own hull texture, its gear following the box and its
rotors turning; the design's own gear values are given back after the drawing.
==================
*/
void hlsh_ship_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    const float factor = hl_draw_view_background(x, y, 30);
    SDSHT_ship_design &d = hl_help_ship;
    if (d.ship_type != HL_EMPTY_DESIGN && factor > 0.0f) {
        if (kz_ships && kz_ships[0].poly)
            d.skin = kz_ships[0].design.skin;
        const uint32_t full = d.gear[0].full_extension;
        if (hl_retract_gear == 0)
            hl_gear_extension = hl_gear_extension + 10 < full ? hl_gear_extension + 10 : full;
        else
            hl_gear_extension = hl_gear_extension > 10 ? hl_gear_extension - 10 : 0;
        const uint32_t saved[2] = {d.gear[0].extension, d.gear[1].extension};
        d.gear[0].extension = d.gear[1].extension = hl_gear_extension;
        d.anim_angle = (d.anim_angle + 50) % 3600;
        const float pos[3] = {0.0f, 0.0f, d.radius / factor};
        cl_view_primitive_count = 0;
        rnsh_render_info_ship(&d, pos, hl_x_angle, hl_y_angle, hl_z_angle, -1, nullptr);
        d.gear[0].extension = saved[0];
        d.gear[1].extension = saved[1];
    }
    hl_finish_view();
}

/*
==================
hlsh_create_ship_win

Every ship template by name, the first design loaded and shown.
==================
*/
void hlsh_create_ship_win()
{
    hlsh_row_count = 0;
    const uint32_t n = kzsh_template_count < static_cast<uint32_t>(KZSH_MAX_TEMPLATES) ? kzsh_template_count
                                                                                        : KZSH_MAX_TEMPLATES;
    for (uint32_t i = 0; i < n && hlsh_row_count < static_cast<uint32_t>(HLSH_MAX_ROWS); ++i, ++hlsh_row_count) {
        std::snprintf(hlsh_ship_list[i].text, WN_LABEL_SIZE, "%.30s", kzsh_templates[i].name);
        hlsh_ship_list[i].id = i;
    }
    hl_build_page("SHIPS", hlsh_ship_list, hlsh_row_count, hlsh_ship_win_cb);
    hl_add_view_options(hlsh_ship_win_da_cb, hlsh_ship_win_cb, 330, 20, true);
    hlsh_load_row(0);
}

void hlwp_gun_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    hl_draw_view_background(x, y, 30);
    if (hlwp_selection < hlwp_row_count) {
        const uint32_t id = hlwp_weapon_list[hlwp_selection].id;
        uint32_t model = SDSH_NO_MODEL;
        if (id & 0x8000)
            model = (id & 0xFF) < static_cast<uint32_t>(SDWD_BEAM_WEAPONS) ? sdwd_beam_weapons[id & 0xFF].model
                                                                           : SDSH_NO_MODEL;
        else if (id < static_cast<uint32_t>(SDWD_GUNS))
            model = sdwd_guns[id].model;
        dc_draw_object_view(pane, x, y, HL_VIEW_WIDTH, hl_x_angle, hl_y_angle, hl_z_angle, model);
    }
    hl_finish_view();
}

void hlwp_missile_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    hl_draw_view_background(x, y, 30);
    if (hlwp_selection < static_cast<uint32_t>(SDWD_MISSILES))
        dc_draw_object_view(pane, x, y, HL_VIEW_WIDTH, hl_x_angle, hl_y_angle, hl_z_angle,
                            sdwd_missiles[hlwp_selection].model);
    hl_finish_view();
}
