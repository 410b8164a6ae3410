// The view buttons and rotation sliders every 3-D item view shares.
#include "base/settings.h"
#include "trade/trade.h"
#include "ui/ui.h"

namespace {

constexpr int DC_VIEW_OPTIONS = 7;
const char *const dc_view_labels[DC_VIEW_OPTIONS] = {"ROTATE ", "3D     ", "TOP    ", "BOTTOM ",
                                                     "SIDE   ", "FRONT  ", "REAR   "};
const char *const dc_slider_labels[3] = {"X Rotation Angle", "Y Rotation Angle", "Z Rotation Angle"};

WNT_gadget &dc_gadget(WNT_pane &pane, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                      WNT_callback callback)
{
    WNT_gadget &g = pane.body.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.x = x, g.y = y;
    g.callback = callback;
    g.a.u = g.b.u = g.c.u = 0;
    wn_set_label(g.label, "%s", label);
    return g;
}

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
    for (WNT_gadget &g : b.gadgets)
        g.kind = WN_GADGET_UNUSED;
    for (int n = 0; n < DC_VIEW_OPTIONS; ++n)
        dc_gadget(*pane, 11 + n, WN_EMPTY_BOX, dc_view_labels[n], 10, 20 + 20 * n, callback);
    uint32_t *angles[3] = {x_angle, y_angle, z_angle};
    for (int k = 0; k < 3; ++k) {
        WNT_gadget &s = dc_gadget(*pane, 20 + k, WN_SLIDER_INT, dc_slider_labels[k], 191, 20 + 40 * k, callback);
        s.alignment = 1;
        s.width = 178;
        s.a.i = 0, s.b.i = 3600, s.c.i = 10;
        s.d = angles[k];
    }
    if (gear)
        dc_gadget(*pane, 30, WN_CHECK_BOX, "Retract Landing Gear ", 100, 140, callback).d = gear;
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
