// The dock's four fitting windows at start-up, their resets at dock entry, and the turning ship
// view with its presets that each of them (and the advert) draws.
#include "trade/trade.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_facilities.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/models.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>

namespace {

constexpr uint32_t RS_COLORKEYENABLE = 41;
constexpr uint32_t DC_SHIP_VIEW_WIDTH = 396;
const uint32_t dc_no_fill = WN_NO_FILL;

// The frame of a fitting window: its title, size limits, icon place and the drawing pane.
void dc_create_facility(WNT_window *w, const char *title, int32_t height, int32_t max_height, int32_t icon_y,
                        int32_t da_height, void (*draw)(WNT_pane *, int32_t, int32_t))
{
    if (!w)
        return;
    wnut_frame(*w, title, 100, 150, 750, height, 750, max_height, 750, max_height);
    w->icon_x = 20, w->icon_y = icon_y;
    w->close_icon = 1;
    w->hidden = 1;
    wnut_free_gadgets(wnut_pane(*w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 290, 260, 100, 40));
    WNT_pane_body &da = wnut_pane(*w, 1, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 330, 20, 400, da_height,
                                  400, da_height);
    da.drawing = {};
    da.drawing.draw = draw;
}

void dc_fit_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void dc_load_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void dc_work_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void dcyd_yard_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);

} // namespace

// The drawing callbacks live with their shops.
void dc_draw_fit_view(WNT_pane *pane, int32_t x, int32_t y);
void dc_draw_load_view(WNT_pane *pane, int32_t x, int32_t y);
void dc_draw_work_view(WNT_pane *pane, int32_t x, int32_t y);
void dcyd_draw_yard_view(WNT_pane *pane, int32_t x, int32_t y);

namespace {

void dc_fit_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_fit_view(pane, x, y);
}

void dc_load_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_load_view(pane, x, y);
}

void dc_work_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dc_draw_work_view(pane, x, y);
}

void dcyd_yard_win_da_cb(WNT_pane *pane, int32_t x, int32_t y)
{
    dcyd_draw_yard_view(pane, x, y);
}

// Pane 3 of a shop: buttons without scroll bars or fill.
void dc_action_pane(WNT_window *w, int32_t x, int32_t y, int32_t max_w, int32_t max_h, int32_t min_w, int32_t min_h)
{
    wnut_free_gadgets(wnut_pane(*w, 3, WN_PANE_BUTTONS, 0, &dc_no_fill, x, y, max_w, max_h, min_w, min_h));
}

} // namespace

void dcyd_create_yard_win()
{
    dc_create_facility(dc_yard_win, "SHIPYARD", 500, 500, 90, 462, dcyd_yard_win_da_cb);
    if (!dc_yard_win)
        return;
    dc_action_pane(dc_yard_win, 320, 400, 400, 210, 100, 40);
    dc_create_view_option_pane(&dc_yard_win->panes[2], 0, &dc_yard.view.ax, &dc_yard.view.ay, &dc_yard.view.az,
                               &dc_yard.view.gear, 20, 300, dcyd_yard_win_cb);
}

void dc_create_work_win()
{
    // Created taller than its limits allow, as the window has always been.
    dc_create_facility(dc_work_win, "WORKSHOP", 540, 530, 200, 432, dc_work_win_da_cb);
    if (!dc_work_win)
        return;
    dc_action_pane(dc_work_win, 330, 442, 400, 80, 200, 10);
    WNT_pane_body &b = dc_work_win->panes[3].body;
    wnut_gadget(b, 0, WN_PUSH_BUTTON, "FIX SELECTED", 0, 23, dc_work_win_cb);
    wnut_gadget(b, 1, WN_PUSH_BUTTON, "  FIX ALL   ", 110, 23, dc_work_win_cb);
    dc_create_view_option_pane(&dc_work_win->panes[2], 0, &dc_work.view.ax, &dc_work.view.ay, &dc_work.view.az,
                               &dc_work.view.gear, 20, 300, dc_work_win_cb);
}

void dc_create_fit_win()
{
    dc_create_facility(dc_fit_win, "WEAPON FITTERS SHOP", 500, 500, 220, 462, dc_fit_win_da_cb);
    if (!dc_fit_win)
        return;
    dc_action_pane(dc_fit_win, 330, 350, 400, 260, 100, 40);
    dc_create_view_option_pane(&dc_fit_win->panes[2], 0, &dc_fit.view.ax, &dc_fit.view.ay, &dc_fit.view.az,
                               &dc_fit.view.gear, 20, 300, dc_fit_win_cb);
}

void dc_create_load_win()
{
    dc_create_facility(dc_load_win, "MISSILE MAGAZINE LOADERS SHOP", 500, 500, 240, 462, dc_load_win_da_cb);
    if (!dc_load_win)
        return;
    dc_action_pane(dc_load_win, 330, 350, 400, 260, 100, 40);
    // At (20, 300) until the first refresh puts it at (10, 300).
    dc_create_view_option_pane(&dc_load_win->panes[2], 0, &dc_load.view.ax, &dc_load.view.ay, &dc_load.view.az,
                               &dc_load.view.gear, 20, 300, dc_load_win_cb);
}

/*
==================
dcyd_reset_yard_win

Dock entry: each shop's view back to ROTATE with the gear retracted and shown retracted, and its
selection cleared (the yard's to its first row, the lists' to their first entry).
==================
*/
void dcyd_reset_yard_win()
{
    dc_reset_ship_view(&dc_yard.view);
    dc_yard.selected = 0;
}

void dc_reset_work_win()
{
    dc_reset_ship_view(&dc_work.view);
    dc_work.selected = dc_work.highlight = -1;
}

void dc_reset_fit_win()
{
    dc_reset_ship_view(&dc_fit.view);
    dc_fit.slot = dc_fit.highlight = -1;
    dc_fit.list_count = dc_fit.list_selection = 0;
    dc_fitting_dump_due = 1;
}

void dc_reset_load_win()
{
    dc_reset_ship_view(&dc_load.view);
    dc_load.magazine = dc_load.highlight = -1;
    dc_load.list_count = dc_load.list_selection = 0;
}

void dc_reset_ship_view(DCT_ship_view *view)
{
    if (!view)
        return;
    view->option = 0;
    view->ax = 300, view->ay = 0, view->az = 0;
    view->gear = 1;
    view->extension = 0;
}

/*
==================
dc_apply_view_preset

Gadgets 11-17 only; anything else is left alone.
==================
*/
void dc_apply_view_preset(DCT_ship_view *view, WNT_pane *pane, uint32_t gadget)
{
    if (!view || gadget < 11 || gadget > 17)
        return;
    const uint32_t option = gadget - 11;
    view->option = option;
    dc_preset_view_angles(option, &view->ax, &view->ay, &view->az);
    dc_set_view_option(pane, option);
}

/*
==================
dc_det_gear_extension

A design's gear angles are loaded from templates and saved games: the larger full extension of
the two is the limit, whatever the words hold.
==================
*/
int32_t dc_det_gear_extension(const DCT_ship_view *view, const SDSHT_ship_design *design)
{
    const int64_t full = std::max(design->gear[0].full_extension, design->gear[1].full_extension);
    int64_t e = view->extension;
    e = view->gear == 0 ? std::min<int64_t>(e + 10, full) : std::max<int64_t>(e - 10, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(e, 0, full));
}

/*
==================
dc_draw_ship_view

The shops' turning ship: backdrop, view port, ROTATE's 3 degrees a frame, the gear moving 10 a
frame, then the design with the gear words set for the drawing and given back afterwards.
==================
*/
void dc_draw_ship_view(DCT_ship_view *view, SDSHT_ship_design *design, int32_t highlight, int32_t x, int32_t y,
                       const char *function)
{
    if (!view || !design)
        return;
    float factor = 0.46206f;
    dc_prepare_view_port(x + 2, y + 2, DC_SHIP_VIEW_WIDTH, &factor);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function ? function : "dc_draw_ship_view", "Failed to Clear Back and Z Buffers : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);
    dc_prepare_view_port(x + 2, y + 2, DC_SHIP_VIEW_WIDTH, &factor);
    if (view->option == 0)
        view->ay = (view->ay + 30) % 3600;
    view->extension = dc_det_gear_extension(view, design);
    const uint32_t saved[2] = {design->gear[0].extension, design->gear[1].extension};
    design->gear[0].extension = design->gear[1].extension = static_cast<uint32_t>(view->extension);
    if (factor > 0.0f && design->comp_count > 0) {
        const float pos[3] = {0.0f, 0.0f, design->radius / factor};
        const bool picked = highlight >= 0 && static_cast<uint32_t>(highlight) < design->comp_count;
        rnsh_render_info_ship(design, pos, view->ax, view->ay, view->az, picked ? highlight : -1, nullptr);
    }
    design->gear[0].extension = saved[0];
    design->gear[1].extension = saved[1];
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
}

/*
==================
dc_slot

Slot and component indices come from designs anyone may have filled (templates, saved games):
every shop reaches a slot or a component through these two.
==================
*/
SDSHT_weapon_pos *dc_slot(SDSHT_ship_design *design, uint32_t slot)
{
    if (!design || slot >= static_cast<uint32_t>(SDSH_WEAPON_SLOTS) || design->weapons[slot].kind == 65535)
        return nullptr;
    return &design->weapons[slot];
}

SDSHT_ship_comp *dc_comp(SDSHT_ship_design *design, uint32_t comp)
{
    if (!design || comp >= std::min<uint32_t>(design->comp_count, KZSH_MAX_COMPONENTS))
        return nullptr;
    return &design->comps[comp];
}

const char *dc_comp_name(SDSHT_ship_design *design, uint32_t comp)
{
    const SDSHT_ship_comp *c = dc_comp(design, comp);
    if (!c || c->type >= static_cast<uint32_t>(SDSH_COMP_TYPE_NAMES))
        return "UNKNOWN";
    return sdsh_comp_type_names[c->type];
}

const char *dc_mount_name(uint32_t kind)
{
    return kind < static_cast<uint32_t>(SDSH_MOUNT_TYPE_NAMES) ? sdsh_mount_type_names[kind] : "NONE";
}

bool dc_mount_takes(uint32_t kind, uint32_t row)
{
    if (kind < 9)
        return row < static_cast<uint32_t>(SDWD_GUNS) && sdwd_guns[row].gun_class <= kind;
    if (kind >= 10 && kind < 19)
        return row < static_cast<uint32_t>(SDWD_GUNS) && sdwd_guns[row].gun_class <= kind - 10;
    if (kind >= 20 && kind < 29)
        // A plasma row's class is its row: start-up writes it so while it builds the row's model,
        // and the row serves as well where no model was built.
        return row < static_cast<uint32_t>(SDWD_BEAM_WEAPONS) && row <= kind - 20;
    return false;
}

bool dc_magazine_takes(uint32_t kind, uint32_t row)
{
    return kind >= 20 && kind < 65535 && row < static_cast<uint32_t>(SDWD_MISSILES) &&
           static_cast<uint32_t>(sdwd_missiles[row].missile_class) <= kind - 20;
}
