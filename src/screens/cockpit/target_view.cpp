// The TARGET window's contents: the target as a small lit 3-D view and its details under it.
#include "screens/screens.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_gfx.h"
#include "platform/platform.h"
#include "platform/platform_display.h"
#include "platform/platform_states.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float TG_VIEW_SIZE = 100.0f, TG_VIEW_DISTANCE = 300.0f;
constexpr float TG_PLANET_SCALE = 0.06f;
constexpr float TG_LIGHT_RANGE = 1.8446742e19f; // as far as a light reaches

void tg_check(const char *function, const char *message)
{
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "%s : %x", message, static_cast<uint32_t>(in_dx.d3d_result));
}

HostLight tg_white_point_light(float x)
{
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    l.position[0] = x;
    l.range = TG_LIGHT_RANGE;
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    return l;
}

// Half the display height over the focal length: an object of radius r at distance r / s spans
// half the view's height.
float tg_height_ratio()
{
    if (sc_screen.focal_length == 0)
        return 1.0f;
    return static_cast<float>(sc_screen.half_height) / static_cast<float>(sc_screen.focal_length);
}

void tg_restore_view_port()
{
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_proj_transform();
}

void tg_draw_target_ship()
{
    if (!tg_target_ship_live()) {
        tg_target_kind = TG_NONE;
        return;
    }
    KZSHT_ship &ship = kz_ships[tg_target_ship];
    const RNT_poly *m = ship.poly;
    const float pos[3] = {0.0f, 0.0f, ship.radius / tg_height_ratio()};
    rnsh_render_comp_ship(&ship.design, pos, 0, m->ax, m->ay, m->az, ship.speed, ship.acceleration, &ship);
}

void tg_draw_target_station()
{
    const KZSTT_station *st = tg_target_station_record();
    if (!st)
        return;
    const float pos[3] = {0.0f, 0.0f, st->radius / tg_height_ratio()};
    rnst_render_station(&kzst_stations[tg_target_station], pos, 1, 0, 0, 0);
}

/*
==================
tg_draw_target_planet

The planet of a planet, city or base target, shrunk and moved before the eye with a light beside
it, then put back where the scene keeps it.
==================
*/
void tg_draw_target_planet()
{
    if (!sl_planets || tg_target_planet >= PL_MAX_PLANETS || !sl_planets[tg_target_planet].poly)
        return;
    PLT_planet &planet = sl_planets[tg_target_planet];
    RNT_poly *body = planet.poly, *shell = planet.atmos_poly;
    const SPT_d3d_poly_def *model = pl_det_poly_def(body);
    const float radius = model ? model->radius : planet.radius;
    const float d = radius / tg_height_ratio() * TG_PLANET_SCALE;
    const float body_at[3] = {body->x, body->y, body->z};
    float shell_at[3] = {};
    body->scale = TG_PLANET_SCALE;
    body->x = body->y = 0.0f, body->z = d;
    if (shell) {
        shell_at[0] = shell->x, shell_at[1] = shell->y, shell_at[2] = shell->z;
        shell->scale = TG_PLANET_SCALE;
        shell->x = shell->y = 0.0f, shell->z = d;
    }
    const HostLight l = tg_white_point_light(d);
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    tg_check("tg_draw_target_planet", "Failed to set Light Source");
    const D3DMATERIAL7 m = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    rnsl_render_planet(&planet);
    body->scale = 1.0f;
    body->x = body_at[0], body->y = body_at[1], body->z = body_at[2];
    if (shell) {
        shell->scale = 1.0f;
        shell->x = shell_at[0], shell->y = shell_at[1], shell->z = shell_at[2];
    }
    d3d_set_render_state(RS_SPECULARENABLE, 1);
}

// One label and its value, "%d", on line n under the view.
void tg_line(uint8_t *pixels, int32_t left, int32_t top, int n, const char *label, const int32_t *value)
{
    const RNDDT_font &f = rndd_font;
    const uint32_t colour = in_window_settings.text_colour;
    const int32_t y = top + n * f.glyph_height;
    if (label)
        rndd_draw_str_buf(pixels, label, colour, left, y, f.sheet, f.glyph_width, f.glyph_height, f.cell_size);
    if (value)
        rndd_draw_num_buf(pixels, *value, colour, left + 60, y, f.sheet, f.glyph_width, f.glyph_height,
                          f.cell_size);
}

} // namespace

/*
==================
tg_prepare_view_port

The view port of the target view, as wide as the target size over the view distance allows at
the display's vertical view angle, a lamp at the eye and a white material. Only the depth is
cleared: the window's background stays behind the object. Failures are logged and drawing goes on.
==================
*/
void tg_prepare_view_port(int32_t x, int32_t y, int32_t size)
{
    const int32_t a = sc_screen.vfov != 0 ? sc_screen.vfov : 234;
    const int32_t w = tg_trunc(TG_VIEW_SIZE * TG_VIEW_DISTANCE / static_cast<float>(a));
    const int32_t left = std::max(x - w / 2, 0), top = std::max(y - size / 2, 0);
    HostViewport vp = {static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(std::max(w, 1)),
                       static_cast<uint32_t>(std::max(size, 1)), 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    tg_check("tg_prepare_view_port", "Failed to Clear Back and Z Buffers");
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    tg_check("tg_prepare_view_port", "Failed to set Light Enable");
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, (uint32_t{rn_ambient_level[0]} << 16) | (uint32_t{rn_ambient_level[1]} << 8) |
                                         rn_ambient_level[2]);
    const HostLight l = tg_white_point_light(0.0f);
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    tg_check("tg_prepare_view_port", "Failed to set Light Source");
    const D3DMATERIAL7 m = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
}

/*
==================
tg_draw_target_object

The target seen from a fixed eye: a ship as it lies in space, a station, or the planet of a
planet, city or base target. The scene's full-screen view port comes back afterwards.
==================
*/
void tg_draw_target_object(int32_t x, int32_t y, int32_t size)
{
    LOG_TRACE("Drawing Target object %d", static_cast<int>(tg_target_ship));
    TGT_position t;
    if (!tg_det_target_screen_pos(&t))
        return;
    switch (tg_target_kind) {
    case TG_SHIP:
        tg_prepare_view_port(x, y, size);
        tg_draw_target_ship();
        break;
    case TG_STATION:
        tg_prepare_view_port(x, y, size);
        tg_draw_target_station();
        break;
    case TG_PLANET:
    case TG_CITY:
    case TG_BASE:
        tg_prepare_view_port(x, y, size);
        tg_draw_target_planet();
        break;
    case TG_ASTEROID: {
        // The fragment's own small view sets its view port, clear and lights itself.
        const FRT_asteroid *fragment = tg_target_fragment();
        if (fragment)
            rn_render_d3d_poly(fragment->poly, x, y, static_cast<uint32_t>(size < 0 ? 0 : size));
        break;
    }
    default:
        return;
    }
    tg_restore_view_port();
}

/*
==================
tg_draw_target_text

The target's details under its view, labels at the left and values 60 pixels in; a ship's
speed with one decimal and its damage bars.
==================
*/
void tg_draw_target_text(uint8_t *pixels, int32_t x, int32_t y, int32_t size)
{
    TGT_position t;
    if (!tg_det_target_screen_pos(&t))
        return;
    const int32_t range = tg_trunc(tg_det_range(t.p));
    const int32_t left = x - size / 2, top = y + size / 2;
    const RNDDT_font &f = rndd_font;
    const uint32_t colour = in_window_settings.text_colour;
    char text[64];
    switch (tg_target_kind) {
    case TG_SHIP: {
        const KZSHT_ship &ship = kz_ships[tg_target_ship];
        std::snprintf(text, sizeof text, "%-8.8s", ship.design.name);
        tg_line(pixels, left, top, 0, text, nullptr);
        std::snprintf(text, sizeof text, "%-7.7s", ship.registration);
        rndd_draw_str_buf(pixels, text, colour, left + 60, top, f.sheet, f.glyph_width, f.glyph_height, f.cell_size);
        tg_line(pixels, left, top, 1, "RANGE    ", &range);
        const int32_t whole = tg_trunc(ship.speed);
        const int32_t tenth = std::abs(static_cast<int32_t>(static_cast<int64_t>(tg_trunc(ship.speed * 10.0f)) % 10));
        std::snprintf(text, sizeof text, "%d.%1.1d", whole, tenth);
        tg_line(pixels, left, top, 2, "VELOCITY ", nullptr);
        rndd_draw_str_buf(pixels, text, colour, left + 60, top + 2 * f.glyph_height, f.sheet, f.glyph_width,
                          f.glyph_height, f.cell_size);
        rnsh_draw_damage_buf(pixels, &ship, colour, left, top + 3 * f.glyph_height, 60);
        break;
    }
    case TG_STATION:
        tg_line(pixels, left, top, 2, "RANGE    ", &range);
        break;
    case TG_PLANET: {
        const PLT_planet &planet = sl_planets[tg_target_planet];
        std::snprintf(text, sizeof text, "%s", planet.name);
        tg_line(pixels, left, top, 1, text, nullptr);
        tg_line(pixels, left, top, 2, "RANGE    ", &range);
        const int32_t radius = tg_trunc(planet.radius);
        tg_line(pixels, left, top, 3, "RADIUS   ", &radius);
        break;
    }
    case TG_ASTEROID: {
        const FRT_asteroid *fragment = tg_target_fragment();
        if (!fragment)
            return;
        // A fragment keeps no ore type or volume: both print 0.
        const int32_t velocity = tg_trunc(fragment->speed * 10.0f), none = 0;
        tg_line(pixels, left, top, 2, "Asteroid", nullptr);
        tg_line(pixels, left, top, 3, "RANGE    ", &range);
        tg_line(pixels, left, top, 4, "VELOCITY ", &velocity);
        tg_line(pixels, left, top, 5, "ORE TYPE ", &none);
        tg_line(pixels, left, top, 6, "VOLUME   ", &none);
        break;
    }
    case TG_CITY:
    case TG_BASE: {
        const PLT_city *place = tg_target_place();
        if (!place)
            return;
        std::snprintf(text, sizeof text, "%s", sl_planets[tg_target_planet].name);
        tg_line(pixels, left, top, 1, text, nullptr);
        std::snprintf(text, sizeof text, "%s", place->name);
        tg_line(pixels, left, top, 2, text, nullptr);
        tg_line(pixels, left, top, 3, "RANGE    ", &range);
        break;
    }
    default:
        break;
    }
}
