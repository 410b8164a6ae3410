// The design view of the ship design screen: the working design turning in the middle of the
// screen with its rotors and landing gear moving, and its radius printed.
#include "shipdesign/shipdesign.h"

#include "base/log.h"
#include "base/screen.h"
#include "platform/platform.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "ui/ui.h"
#include "screens/screens.h"

#include <cmath>
#include <cstdio>

uint32_t sdsh_view_type = SDSH_VIEW_ROTATE;
uint32_t sdsh_view_angle[3] = {300, 0, 0};
uint32_t sdsh_animate_rotors = 0;
uint32_t sdsh_retract_gear = 1;
uint32_t sdsh_gear_extension = 0;
uint32_t sdsh_design_pulse = 0;

namespace {

constexpr uint32_t SDSH_RADIUS_COLOUR = 0xFFFF00;

void sdsh_view_states()
{
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_enable_light(__func__, 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x808080u);
    rn_set_design_light(__func__, rn_sun_light_position);
}

} // namespace

/*
==================
sdsh_step_rotor_angle

One frame of the rotors and flapping wings: turning while animated, otherwise running down in
ever smaller steps until they stop at 0.
==================
*/
uint32_t sdsh_step_rotor_angle(uint32_t a, bool animate)
{
    if (animate)
        return (a + 50) % 3600;
    if (a == 0)
        return 0;
    if (a < 900)
        return (a + 50) % 3600;
    if (a < 1800)
        return (a + 40) % 3600;
    if (a < 2700)
        return (a + 30) % 3600;
    if (a < 3200)
        return (a + 20) % 3600;
    if (a < 3580)
        return (a + 10) % 3600;
    return 0;
}

/*
==================
sdsh_step_gear

One frame of the landing gear counter: down by 10 to 0 while retracting, up by 10 to the full
extension otherwise. A counter beyond the full extension (a smaller design loaded) comes back to
it at once.
==================
*/
uint32_t sdsh_step_gear(uint32_t counter, bool retract, uint32_t full)
{
    if (retract)
        return counter > 10 ? counter - 10 : 0;
    return counter + 10 < full ? counter + 10 : full;
}

/*
==================
sdsh_draw_ship

The design view, once a frame: the whole screen cleared and lit, the view's animation advanced,
the working design drawn at a distance that fits its radius, and the radius printed.
==================
*/
void sdsh_draw_ship(int)
{
    LOG_TRACE("Drawing Ship");
    const int32_t w = sc_screen.width, h = sc_screen.height;
    RNT_view_window &v = rn_view_window;
    v.left = 0;
    v.right = w - 1;
    v.top = 1;
    v.bottom = h - 1;
    v.half_width = (v.left + v.right) / 2;
    v.half_height = (v.top + v.bottom) / 2;
    v.proj_scale = sc_screen.focal_length;
    cl_view_primitive_count = 0;

    HostViewport viewport = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &viewport);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr,
                                      HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<unsigned>(in_dx.d3d_result));
    sdsh_view_states();

    SDSHT_ship_temp &t = sdsh_ship_temp;
    SDSHT_ship_design &d = t.design;
    if (sdsh_view_type == SDSH_VIEW_ROTATE)
        sdsh_view_angle[1] = (sdsh_view_angle[1] + 30) % 3600;
    sdsh_gear_extension =
        sdsh_step_gear(sdsh_gear_extension, sdsh_retract_gear != 0, d.gear[0].full_extension);
    d.gear[0].extension = d.gear[1].extension = sdsh_gear_extension;
    d.anim_angle = sdsh_step_rotor_angle(d.anim_angle, sdsh_animate_rotors != 0);

    // The design fills about half the width of the screen whatever its size.
    const float tangent = sc_screen.focal_length != 0
                              ? static_cast<float>(sc_screen.half_width) /
                                    static_cast<float>(sc_screen.focal_length)
                              : 1.0f;
    const float pos[3] = {0.0f, 0.0f, 2.0f * t.radius / tangent};
    // The flames' length follows the pulse the design views share, and this view only reads it.
    // None of the design views (ship, station, building, animal, vegetation, texture) advances
    // it, so it stays 0 and the flames stand still at their full length of 2.0: advancing it
    // here would set a rate of pulsing that no view has. A view that is to make the flames pulse
    // advances the counter, and this view follows.
    const float flame = 2.0f - static_cast<float>(sdsh_design_pulse % 3600) / 900.0f;
    rnsh_render_comp_ship(&d, pos, 0, sdsh_view_angle[0], sdsh_view_angle[1], sdsh_view_angle[2],
                          0.0f, flame, nullptr);

    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    char text[64];
    std::snprintf(text, sizeof text, "Radius : %f ", static_cast<double>(t.radius));
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, SDSH_RADIUS_COLOUR, 10, 30, f.sheet, f.glyph_width,
                  f.glyph_height, f.cell_size);
}
