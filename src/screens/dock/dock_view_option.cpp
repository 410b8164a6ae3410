// The view buttons and rotation sliders every 3-D item view shares.
#include "base/settings.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"
#include "screens/screens.h"

namespace {

constexpr int DC_VIEW_OPTIONS = 7;
const char *const dc_view_labels[DC_VIEW_OPTIONS] = {"ROTATE ", "3D     ", "TOP    ", "BOTTOM ",
                                                     "SIDE   ", "FRONT  ", "REAR   "};
const char *const dc_slider_labels[3] = {"X Rotation Angle", "Y Rotation Angle", "Z Rotation Angle"};

// -1 keeps the angle: ROTATE keeps turning from where it stands, 3D leaves all three to the sliders.
constexpr int32_t dc_view_angles[DC_VIEW_OPTIONS][3] = {
    {300, -1, 0}, {-1, -1, -1}, {0, 2700, 900}, {0, 2700, 2700}, {0, 2700, 0}, {0, 1800, 0}, {0, 0, 0},
};

} // namespace

/*
==================
dc_create_view_option_pane

A button pane of view boxes and, for the free 3-D view, the three angle sliders; the landing-gear
box only when the caller has a switch for it.
==================
*/
void dc_create_view_option_pane(WNT_pane *pane, uint32_t option, uint32_t *x_angle, uint32_t *y_angle,
                                uint32_t *z_angle, uint32_t *gear, int32_t x, int32_t y,
                                void (*callback)(uint32_t pane, uint32_t gadget))
{
    if (!pane)
        return;
    pane->type = WN_PANE_BUTTONS;
    WNT_pane_body &b = pane->body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    b.g = {};
    b.g.x = x, b.g.y = y;
    b.g.min_width = 80, b.g.min_height = 40;
    b.g.full_width = 290, b.g.full_height = 270;
    b.g.content_width = 290, b.g.content_height = 140;
    wnut_free_gadgets(b);
    for (int n = 0; n < DC_VIEW_OPTIONS; ++n)
        wnut_gadget(b, 11 + n, WN_EMPTY_BOX, dc_view_labels[n], 10, 20 + 20 * n, callback);
    uint32_t *angles[3] = {x_angle, y_angle, z_angle};
    for (int k = 0; k < 3; ++k) {
        WNT_gadget &s = wnut_gadget(b, 20 + k, WN_SLIDER_INT, dc_slider_labels[k], 191, 20 + 40 * k, callback);
        s.alignment = 1;
        s.width = 178;
        s.a.i = 0, s.b.i = 3600, s.c.i = 10;
        s.d = angles[k];
    }
    if (gear)
        wnut_gadget(b, 30, WN_CHECK_BOX, "Retract Landing Gear ", 100, 140, callback).d = gear;
    dc_set_view_option(pane, option);
}

/*
==================
dc_set_view_option

One box chosen, the others plain; the sliders stand only for the free 3-D view. An option past
the seven leaves every box plain.
==================
*/
void dc_set_view_option(WNT_pane *pane, uint32_t option)
{
    if (!pane)
        return;
    WNT_gadget *g = pane->body.gadgets;
    for (uint32_t n = 0; n < DC_VIEW_OPTIONS; ++n)
        g[11 + n].kind = n == option ? WN_TICKED_BOX : WN_EMPTY_BOX;
    for (int k = 0; k < 3; ++k)
        g[20 + k].kind = option == 1 ? WN_SLIDER_INT : WN_GADGET_UNUSED;
}

/*
==================
dc_preset_view_angles
==================
*/
void dc_preset_view_angles(uint32_t option, uint32_t *x_angle, uint32_t *y_angle, uint32_t *z_angle)
{
    if (option >= DC_VIEW_OPTIONS)
        return;
    uint32_t *angles[3] = {x_angle, y_angle, z_angle};
    for (int k = 0; k < 3; ++k)
        if (dc_view_angles[option][k] >= 0 && angles[k])
            *angles[k] = static_cast<uint32_t>(dc_view_angles[option][k]);
}
