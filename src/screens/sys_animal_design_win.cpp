// The animal design screen: the design animal playing its mode's animations, turned by the view
// angles, with its radius. Its drawing lives here because it draws through the renderer, which
// stands above the life designer.
#include "life/life.h"

#include "base/log.h"
#include "base/screen.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <cstdio>

uint32_t sdan_run_sequence = 1;
uint32_t sdan_view_mode = 2;
uint32_t sdan_x_angle = 0, sdan_y_angle = 0;

namespace {

constexpr uint32_t SDAN_RADIUS_COLOUR = 0xFFFF00;
constexpr uint32_t SDAN_RS_CULLMODE = 22;
constexpr uint32_t SDAN_RS_SPECULARENABLE = 29;
constexpr uint32_t SDAN_RS_COLORKEYENABLE = 41;
constexpr uint32_t SDAN_RS_LIGHTING = 137;
constexpr uint32_t SDAN_RS_AMBIENT = 139;
constexpr uint32_t SDAN_CULL_CW = 2;

SDANT_anim_state sdan_view_state = {nullptr, 0, 2, 0};

void sdan_view_states()
{
    d3d_set_render_state(SDAN_RS_COLORKEYENABLE, 0);
    const D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(SDAN_RS_CULLMODE, SDAN_CULL_CW);
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(SDAN_RS_SPECULARENABLE, 1);
    rn_enable_light("sdan_draw_animal", 1);
    d3d_set_render_state(SDAN_RS_LIGHTING, 1);
    d3d_set_render_state(SDAN_RS_AMBIENT, 0x808080u);
    rn_set_design_light("sdan_draw_animal", rn_sun_light_position);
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

    sdan_view_state.design = &d;
    sdan_view_state.mode = static_cast<uint8_t>(sdan_view_mode & 3);
    if (sdan_run_sequence)
        sdan_animate_animal(&sdan_view_state);
    else
        sdan_set_anim_frame(&d, sdan_view_state.frame);

    const float r = d.radius;
    const float t = sc_screen.focal_length != 0 ? static_cast<float>(sc_screen.half_width) /
                                                      static_cast<float>(sc_screen.focal_length)
                                                : 1.0f;
    const float position[3] = {0.0f, 0.0f, 1.6f * r / t};
    rnan_render_animal(&d, position, 0, sdan_x_angle, sdan_y_angle, 0);
    sdan_y_angle = (sdan_y_angle + 10) % 3600;

    d3d_set_render_state(SDAN_RS_COLORKEYENABLE, 0);
    char text[64];
    std::snprintf(text, sizeof text, "Radius : %f ", static_cast<double>(r));
    const RNDDT_font &f = rndd_font;
    rndd_draw_str(nullptr, text, SDAN_RADIUS_COLOUR, 10, 20, f.sheet, f.glyph_width,
                  f.glyph_height, f.cell_size);
}

void sdan_draw_design_win()
{
    LOG_TRACE("Start Drawing Options");
}

int sdanwn_win_get_user_input()
{
    return 0;
}
