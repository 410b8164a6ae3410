// What the star systems ask of the application: names, targets, the special camera, dust, origin
// and sky, connected once at start-up so the systems folder needs nothing above it.
#include "base/clock.h"
#include "base/models.h"
#include "base/screen.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "ships/ships.h"
#include "render/render.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "world/world.h"

namespace {

// Clears every remote-view field, which turns the special camera off. The systems reach this
// directly and through in_reset_targets and in_check_origin.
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
    tg_clear_target();
    sc_view_kind = 0;
    in_special_camera_off();
}

// Acts only when the forgotten planet is the current target planet. The planet index becomes 1,
// and a target whose kind is planet is dropped. A target of another kind keeps its object.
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
    // Point and offset are both zeroed before following the sun and checking the origin, so both
    // steps start from a zero origin. The special camera is turned off afterwards.
    for (int i = 0; i < 3; ++i)
        nv_origin_point[i] = nv_origin_offset[i] = 0.0f;
    rn_follow_sun();
    nv_check_origin();
    in_special_camera_off();
}

// The contracts' destination planets: a preview build, with a sun and counts of its own.
void in_preview_system(int32_t star, PLT_planet *planets, uint32_t *planet_count, uint32_t time_value)
{
    // Static, so it persists between calls. Like main_count, it is never read here; only the
    // planets and their count reach the caller.
    static PLT_sun sun;
    uint32_t main_count = 0;
    sl_create_solar_system(star, planets, &sun, &main_count, planet_count, time_value, 1);
}

void in_create_dust()
{
    // A null star array ends the loop before the first star, so no dust is made. Otherwise every
    // one of the SP_MAX_STARS entries is rebuilt from the current screen geometry.
    for (int i = 0; sp_stars && i < SP_MAX_STARS; ++i)
        sp_create_star(&sp_stars[i], 130, static_cast<float>(sc_screen.focal_length),
                       static_cast<float>(sc_screen.half_width),
                       static_cast<float>(sc_screen.half_height));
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
    // The systems folder calls back only through these tables. Globals are passed by address, so
    // each table reads the live value rather than a copy made here.
    sl_app.name_planets = nm_name_planets;
    sl_app.name_cities = nm_name_cities;
    sl_app.reset_targets = in_reset_targets;
    sl_app.forget_planet = in_forget_planet;
    sl_app.special_camera_off = in_special_camera_off;
    sl_app.check_origin = in_check_origin;
    sl_app.create_sky = sp_create_sky;
    sl_app.create_dust = in_create_dust;
    sl_app.near_planets = nv_near_planets;
    // Null until the ships array exists, and otherwise the first ship's poly.
    sl_app.user_poly = [] { return kz_ships ? kz_ships[0].poly : nullptr; };
    sx_set_game_calls();
    gl_app.paused = &game_paused;
    tr_app.paused = &game_paused;
    tr_app.options_active = &op_options_active;
    tr_app.jump_time = &in_jump_time;
    tr_app.preview_system = in_preview_system;
    gl_app.msg_init_win = msg_init_win;
    gl_app.msg_win_cb = msg_win_cb;
    tr_app.msg_init_win = msg_init_win;
    tr_app.msg_win_cb = msg_win_cb;
    // Filled by position, so the order must follow the structure's fields. Swapping two entries of
    // the same type would compile and silently exchange them, for example the four save functions,
    // the two look angles, or the turn and pitch inputs.
    scr_app = {&game_paused,           sc_set_camera,           &sc_look_angle_x,
               &sc_look_angle_y,       &game_quit_request,      in_restart_game,
               in_save_video_settings, in_save_input_settings,  in_save_window_settings,
               in_save_user_settings,  &game_key_guard,         &sc_turn_input,
               &sc_pitch_input,        get_target_keys};
    // Saved games: the arrival time, the floating origin, the inbox ring and the screens above.
    sv_app.jump_time = &in_jump_time;
    sv_app.origin_offset = nv_origin_offset;
    sv_app.origin_point = nv_origin_point;
    sv_app.ship_screen_mode = sc_det_ship_screen_mode;
    sv_app.set_view_kind = sc_set_view_kind;
    sv_app.msg_count = &msg_count;
    sv_app.msg_next = &msg_next;
    sv_app.msg_selected = &msg_selected;
    // Writing maps a saved record number through msg_saved_slot to a message slot, while reading
    // is given the slot itself.
    sv_app.msg_write = [](uint32_t record, uint8_t *out) {
        msg_write_message(&msg_messages[msg_saved_slot(record)], out);
    };
    sv_app.msg_read = [](uint32_t slot, const uint8_t *in) { msg_read_message(in, &msg_messages[slot]); };
    // The restored messages are checked before the list is built, and the windows and the shown
    // message are refreshed from that list.
    sv_app.msg_refresh = [] {
        msg_check_restored();
        msg_build_list();
        msg_refresh_windows();
        msg_show_message();
    };
    sv_app.enter_dock = dc_enter_dock;
    sv_app.begin_progress = wn_prepare_status;
    sv_app.progress = [](const char *text, int32_t percent) { wn_show_progress(text, percent, 2); };
    // Also filled by position, in the structure's field order.
    slmp_app = {&tg_target_kind, &tg_target_ship, &tg_target_planet, &tg_target_city, &tg_target_station,
                &tg_target_object, &tg_target_lock, &op_options_active, msg_init_win, msg_win_cb};
}
