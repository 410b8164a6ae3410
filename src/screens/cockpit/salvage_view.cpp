// The salvage statement's 3-D view of the salvaged ship and its view options.
#include "screens/screens.h"
#include "screens/dock/dock.h"
#include "base/log.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <algorithm>
#include <cstdint>

uint32_t scwn_view_option = 0;
uint32_t scwn_view_angle_x = 300, scwn_view_angle_y = 0, scwn_view_angle_z = 0;
uint32_t scwn_retract_gear = 0;
int32_t scwn_gear_angle = 0;

namespace {
constexpr uint32_t SCWN_RS_COLORKEYENABLE = 41; // render state number
constexpr uint32_t SCWN_VIEW_PANE = 2;
} // namespace

// The salvaged ship while its record still holds a placed model in use; anything else is none.
static KZSHT_ship *scwn_salvaged()
{
    if (!kz_ships || scwn_salvage_ship >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return nullptr;
    KZSHT_ship &s = kz_ships[scwn_salvage_ship];
    return s.poly && s.poly->in_use ? &s : nullptr;
}

/*
==================
scwn_salvage_win_da_cb

The salvaged ship turning before the nebula and the stars, its gear moving towards the switch. A
ship that has gone since the statement opened closes the window instead.
==================
*/
void scwn_salvage_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    KZSHT_ship *s = scwn_salvaged();
    if (!s) {
        if (scwn_salvage_win)
            scwn_salvage_win->hidden = 1;
        return;
    }
    float factor = 0.46206f;
    dc_prepare_view_port(x + 2, y + 2, 396, &factor);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);
    dc_prepare_view_port(x + 2, y + 2, 396, &factor);
    if (scwn_view_option == 0)
        scwn_view_angle_y = (scwn_view_angle_y + 30) % 3600;
    SDSHT_ship_design &d = s->design;
    // The design's extension is whatever its file held: kept inside i32 before the steps.
    const int32_t full = static_cast<int32_t>(std::min<uint32_t>(d.gear[0].full_extension, INT32_MAX));
    if (scwn_retract_gear)
        scwn_gear_angle = std::max(std::min(scwn_gear_angle, full) - 10, 0);
    else
        scwn_gear_angle = std::min(std::max(scwn_gear_angle, 0) + 10, full);
    const uint32_t kept[2] = {d.gear[0].extension, d.gear[1].extension};
    d.gear[0].extension = d.gear[1].extension = static_cast<uint32_t>(std::max(scwn_gear_angle, 0));
    if (factor > 0.0f) {
        const float pos[3] = {0.0f, 0.0f, d.radius / factor};
        rnsh_render_info_ship(&d, pos, scwn_view_angle_x % 3600, scwn_view_angle_y % 3600, scwn_view_angle_z % 3600,
                              -1, s);
    }
    d.gear[0].extension = kept[0], d.gear[1].extension = kept[1];
    d3d_set_render_state(SCWN_RS_COLORKEYENABLE, 0);
    d3d_set_proj_transform();
}

/*
==================
scwn_salvage_view_cb

The view buttons of pane 2 set the option and the angles they stand for; a value of -1 keeps the
angle the sliders left.
==================
*/
void scwn_salvage_view_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != SCWN_VIEW_PANE || gadget < 11 || gadget > 17)
        return;
    scwn_view_option = gadget - 11;
    dc_preset_view_angles(scwn_view_option, &scwn_view_angle_x, &scwn_view_angle_y, &scwn_view_angle_z);
    if (scwn_salvage_win)
        dc_set_view_option(&scwn_salvage_win->panes[SCWN_VIEW_PANE], scwn_view_option);
}

/*
==================
scwn_build_salvage_view

The salvage statement's drawing pane and its view-option pane beside the report.
==================
*/
void scwn_build_salvage_view(WNT_window &w)
{
    WNT_pane_body &d = wnut_pane(w, 1, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 330, 20, 400, 462, 400, 462);
    d.drawing = {};
    d.drawing.draw = scwn_salvage_win_da_cb;
    dc_create_view_option_pane(&w.panes[SCWN_VIEW_PANE], scwn_view_option, &scwn_view_angle_x, &scwn_view_angle_y,
                               &scwn_view_angle_z, &scwn_retract_gear, 20, 300, scwn_salvage_view_cb);
}
