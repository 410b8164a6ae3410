// What the star systems ask of the application: names, the clock, targets, camera, dust, origin
// and sky, connected once at start-up so the systems folder needs nothing above it.
#include "core/core.h"
#include "galaxy/galaxy.h"
#include "platform/platform_sound.h"
#include "render/render.h"
#include "systems/systems.h"

namespace {

void in_restart_clock()
{
    mx_track_start -= game_seconds;
    game_seconds = 0;
}

void in_special_camera_off()
{
    scwn_rem_view_active = 0;
    scwn_rem_view_kind = 0;
    scwn_rem_view_model = nullptr;
    scwn_rem_view_size = 0.0f;
    scwn_rem_view_frames = 0;
}

void in_reset_targets()
{
    tg_target_kind = TG_NONE;
    tg_target_object = nullptr;
    tg_target_ship = 0;
    tg_target_station = 0;
    tg_target_city = 0;
    tg_target_base = 0;
    tg_target_planet = 1;
    sc_view_kind = 0;
    sc_screen_mode = SC_FLIGHT;
    in_special_camera_off();
}

void in_forget_planet(uint32_t planet)
{
    if (tg_target_planet != planet)
        return;
    tg_target_planet = 1;
    if (tg_target_kind == TG_PLANET) {
        tg_target_kind = TG_NONE;
        tg_target_object = nullptr;
    }
}

void in_check_origin()
{
    for (int i = 0; i < 3; ++i)
        nv_origin_point[i] = nv_origin_offset[i] = 0.0f;
    nv_check_origin();
    in_special_camera_off();
}

void in_place_camera(const RNT_poly *model)
{
    if (model) {
        sc_view.x = model->x;
        sc_view.y = model->y;
        sc_view.z = model->z;
        sc_view.ax = model->ax;
        sc_view.ay = model->ay;
        sc_view.az = model->az;
        for (int i = 0; i < 3; ++i)
            sc_view.forward[i] = model->forward[i];
    }
    sc_view_kind = 0;
}

void in_create_dust()
{
    for (int i = 0; sp_stars && i < SP_MAX_STARS; ++i)
        sp_create_star(&sp_stars[i], 130, static_cast<float>(sc_screen.focal_length),
                       static_cast<float>(sc_screen.half_width),
                       static_cast<float>(sc_screen.half_height));
}

void in_det_camera(SLT_camera *camera)
{
    camera->x = sc_view.x;
    camera->y = sc_view.y;
    camera->z = sc_view.z;
    camera->ax = sc_view.ax;
    camera->ay = sc_view.ay;
    camera->az = sc_view.az;
    camera->tangent = sc_screen.focal_length
                          ? static_cast<float>(sc_screen.half_height) / sc_screen.focal_length
                          : 0.0f;
}

} // namespace

/*
==================
in_connect_systems

Runs before anything builds a system; tools that build systems call it too.
==================
*/
void in_connect_systems()
{
    sl_app.name_planets = nm_name_planets;
    sl_app.name_cities = nm_name_cities;
    sl_app.restart_clock = in_restart_clock;
    sl_app.reset_targets = in_reset_targets;
    sl_app.forget_planet = in_forget_planet;
    sl_app.special_camera_off = in_special_camera_off;
    sl_app.check_origin = in_check_origin;
    sl_app.create_sky = sp_create_sky;
    sl_app.place_camera = in_place_camera;
    sl_app.create_dust = in_create_dust;
    sl_app.det_camera = in_det_camera;
}
