// The tactical view: the player's ship seen from an orbiting remote camera, flown from the keys,
// with box markers on the picked ship, the squadron and the aggressors.
#include "screens/cockpit/lr_scanner.h"
#include "screens/screens.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "platform/platform_input.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "weapons/weapons.h"
#include "ui/ui.h"

#include <cmath>

int32_t tc_cam_elevation = 3150;
int32_t tc_cam_azimuth = 1800;
float tc_cam_distance = 400.0f;
uint32_t tc_keypad_steer = 0;
uint32_t tc_picked_object = 0xFFFFFFFFu;

namespace {

constexpr int32_t TC_CAMERA_STEP = 30;
// Key codes of the arrows, Page Up/Down and the keypad.
constexpr uint8_t TC_DIK_UP = 0xC8, TC_DIK_PRIOR = 0xC9, TC_DIK_LEFT = 0xCB, TC_DIK_RIGHT = 0xCD, TC_DIK_DOWN = 0xD0,
                  TC_DIK_NEXT = 0xD1, TC_DIK_NUMPAD8 = 0x48, TC_DIK_NUMPAD4 = 0x4B, TC_DIK_NUMPAD6 = 0x4D,
                  TC_DIK_NUMPAD2 = 0x50;
constexpr int32_t TC_ELEVATION_LOW_TOP = 800, TC_ELEVATION_HIGH_BOTTOM = 2800;
constexpr float TC_DOCK_ALTITUDE = 10000.0f;
constexpr uint32_t TC_THROTTLE_HOLD_LAST = 5;
// Keypad turn requests: the flight code reads them as angle-table indices, so 3590 is one degree
// the other way.
constexpr int32_t TC_TURN_ONE_WAY = 10, TC_TURN_OTHER_WAY = 3590;

bool tc_pressed(uint8_t key)
{
    return di_keys[key] && !di_old_keys[key];
}

bool tc_held(uint8_t key)
{
    return di_keys[key] != 0;
}

bool tc_running()
{
    return !(scr_app.game_paused && *scr_app.game_paused);
}

void tc_key_guard()
{
    if (scr_app.key_guard)
        *scr_app.key_guard = 1;
}

void tc_show_result(uint32_t code)
{
    if (code != 0)
        scwn_error_statement(kzsh_action_result_text(code));
}

void tc_toggle_window(WNT_window *w)
{
    w->hidden = !w->hidden;
    w->iconised = 0;
    wn_raise_window(w);
}

void tc_set_turn(int32_t yaw, int32_t pitch)
{
    if (scr_app.turn_request)
        *scr_app.turn_request = yaw;
    if (scr_app.pitch_request)
        *scr_app.pitch_request = pitch;
    tc_keypad_steer = 1;
}

void tc_throttle(KZSHT_ship *player, float direction)
{
    if (kz_throttle_hold != 0) {
        kz_throttle_hold = 1;
        return;
    }
    const bool fast = tc_held(DIK_RSHIFT);
    const float step = fast ? 5.0f : 0.1f;
    const float limit = fast ? 1000.0f * player->max_acceleration : player->max_acceleration;
    // Each key is bounded only the way it moves: a throttle left beyond the slow limit by the
    // fast one (right Shift released) comes back by steps instead of jumping to the limit.
    float throttle = player->acceleration + direction * step;
    if (direction > 0.0f && throttle > limit)
        throttle = limit;
    if (direction < 0.0f && throttle < -limit)
        throttle = -limit;
    player->acceleration = throttle;
}

void tc_release_throttle(KZSHT_ship *player)
{
    player->acceleration = 0.0f;
    if (kz_throttle_hold != 0 && ++kz_throttle_hold > TC_THROTTLE_HOLD_LAST)
        kz_throttle_hold = 0;
}

// The camera keys work while the game is paused.
void tc_camera_keys()
{
    if (tc_held(TC_DIK_UP))
        tc_cam_elevation = tc_elevation_up(tc_cam_elevation);
    if (tc_held(TC_DIK_DOWN))
        tc_cam_elevation = tc_elevation_down(tc_cam_elevation);
    if (tc_held(TC_DIK_RIGHT))
        tc_cam_azimuth = tc_azimuth_step(tc_cam_azimuth, -TC_CAMERA_STEP);
    if (tc_held(TC_DIK_LEFT))
        tc_cam_azimuth = tc_azimuth_step(tc_cam_azimuth, TC_CAMERA_STEP);
    const float zoom = tc_held(DIK_RSHIFT) ? 25.0f : 5.0f;
    if (tc_held(TC_DIK_PRIOR))
        tc_cam_distance -= zoom;
    if (tc_held(TC_DIK_NEXT))
        tc_cam_distance += zoom;
}

void tc_request_keys(KZSHT_ship *player, bool running)
{
    if (tc_pressed(DIK_LBRACKET) && running) {
        tc_show_result(kzshsv_request_salvage(0));
        tc_key_guard();
    }
    if (tc_pressed(DIK_RBRACKET) && running) {
        tc_show_result(kzshsv_release_salvage(0));
        tc_key_guard();
    }
    const uint8_t missile_keys[5] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5};
    for (uint32_t magazine = 0; magazine < 5; ++magazine)
        if (tc_pressed(missile_keys[magazine]) && running) {
            tc_show_result(kzms_launch_missile(0, magazine));
            tc_key_guard();
        }
    if (tc_pressed(DIK_L))
        tc_toggle_window(&scwn_ship_win);
    if (tc_pressed(DIK_M))
        tc_toggle_window(&scwn_msg_win);
    if (tc_pressed(DIK_C))
        tc_toggle_window(&scwn_mission_win);
    if (tc_pressed(DIK_A) && running) {
        const KZNVT_player_target target = {tg_target_kind,   tg_target_ship, tg_target_station,
                                            tg_target_planet, tg_target_city, tg_target_base};
        kzshnv_auto_pilot_request(player, &target);
    }
    if (tc_pressed(DIK_D) && running) {
        if (fr_active && player->altitude <= TC_DOCK_ALTITUDE)
            tc_show_result(kzld_request_landing(0));
        else
            tc_show_result(kzdk_request_docking(0));
        tc_key_guard();
    }
    if (tc_pressed(DIK_U) && running) {
        // The dock's error window even here, as the flight view's U does.
        if (player->design.cargo_capacity < kzsh_det_cargo_load(player)) {
            dc_error_statement("Cannot undock. Cargo capacity exceeded");
        } else {
            if (player->mode == KZ_MODE_STATION_DOCKED)
                kzdk_start_undocking(0);
            if (player->mode == KZ_MODE_LANDED || player->mode == KZ_MODE_CITY_LANDED)
                kzld_start_takeoff(0);
        }
    }
    if (tc_pressed(DIK_L) && running)
        tc_key_guard();
    if (tc_pressed(DIK_W) && running) {
        tc_hyperspace_jump(player);
        tc_key_guard();
    }
}

// Later keypad keys override earlier ones: keypad 8 wins.
void tc_keypad_keys(const KZSHT_ship *player, bool running)
{
    tc_keypad_steer = 0;
    if (scr_app.turn_request)
        *scr_app.turn_request = 0;
    if (scr_app.pitch_request)
        *scr_app.pitch_request = 0;
    if (!running || player->mode != KZ_MODE_USER)
        return;
    if (tc_held(TC_DIK_NUMPAD4))
        tc_set_turn(TC_TURN_OTHER_WAY, 0);
    if (tc_held(TC_DIK_NUMPAD6))
        tc_set_turn(TC_TURN_ONE_WAY, 0);
    if (tc_held(TC_DIK_NUMPAD2))
        tc_set_turn(0, TC_TURN_ONE_WAY);
    if (tc_held(TC_DIK_NUMPAD8))
        tc_set_turn(0, TC_TURN_OTHER_WAY);
}

void tc_throttle_keys(KZSHT_ship *player, bool running)
{
    const bool up = tc_held(DIK_EQUALS), down = tc_held(DIK_MINUS);
    if (up && running && player->mode == KZ_MODE_USER)
        tc_throttle(player, 1.0f);
    if (down && running && player->mode == KZ_MODE_USER)
        tc_throttle(player, -1.0f);
    if (!up && !down && running && player->mode != KZ_MODE_AUTO_PILOT)
        tc_release_throttle(player);
}

KZSHT_ship *tc_player()
{
    return kz_ships && kz_ships[0].poly ? &kz_ships[0] : nullptr;
}

MTT_vector tc_cross(const MTT_vector &a, const MTT_vector &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void tc_normalise(MTT_vector *v)
{
    const float length = mt_det_vector_length(v);
    if (length > 0.0f)
        mt_div_vector(v, length);
}

} // namespace

void tc_init()
{
    tc_cam_elevation = 3150;
    tc_cam_azimuth = 1800;
    tc_cam_distance = 400.0f;
}

/*
==================
tc_elevation_up

The camera never passes the poles: a step into 801-2799 stops at the edge it came from.
==================
*/
int32_t tc_elevation_up(int32_t elevation)
{
    int32_t e = elevation - TC_CAMERA_STEP;
    if (e < 0)
        e += 3600;
    if (e > TC_ELEVATION_LOW_TOP && e < TC_ELEVATION_HIGH_BOTTOM)
        e = TC_ELEVATION_HIGH_BOTTOM;
    return e;
}

int32_t tc_elevation_down(int32_t elevation)
{
    int32_t e = (elevation + TC_CAMERA_STEP) % 3600;
    if (e > TC_ELEVATION_LOW_TOP && e < TC_ELEVATION_HIGH_BOTTOM)
        e = TC_ELEVATION_LOW_TOP;
    return e;
}

int32_t tc_azimuth_step(int32_t azimuth, int32_t step)
{
    int32_t a = azimuth + step;
    if (a < 0)
        a += 3600;
    if (a >= 3600)
        a -= 3600;
    return a;
}

float tc_clamp_distance(float distance, float radius)
{
    if (distance <= 2.0f * radius)
        return 2.0f * radius;
    if (distance > 50.0f * radius)
        return 50.0f * radius;
    return distance;
}

/*
==================
tc_picked_ship

The picked entry is an index into a list rebuilt every frame: checked against the list's count.
==================
*/
int32_t tc_picked_ship()
{
    if (tc_picked_object == TC_NONE || !mouse_sel_objects || tc_picked_object >= mouse_sel_object_count)
        return -1;
    return static_cast<int32_t>(mouse_sel_objects[tc_picked_object].index);
}

/*
==================
tc_hyperspace_jump

The flight W's rule; the jump start also takes the gear up.
==================
*/
void tc_hyperspace_jump(KZSHT_ship *player)
{
    if (!player || gl_sel_star_id == -1)
        return;
    int32_t fuel = 0;
    const char *refusal = gl_check_jump(sl_system_state.star, gl_sel_star_id, player, &fuel);
    if (refusal) {
        scwn_error_statement(refusal);
        return;
    }
    gl_start_jump(player, gl_sel_star_id, fuel);
}

/*
==================
tc_pick_target

A fresh left click on a ship under the cursor targets it and turns every fitted turret on it.
==================
*/
void tc_pick_target()
{
    if (op_options_active || !(di_mouse_state.buttons[0] & 0x80) || (di_old_mouse_state.buttons[0] & 0x80))
        return;
    const int32_t picked = tc_picked_ship();
    if (picked < 0 || picked >= KZ_MAX_SHIPS || !kz_ships || !kz_ships[picked].poly)
        return;
    const uint32_t ship = static_cast<uint32_t>(picked);
    if (tg_target_kind != TG_SHIP || ship != tg_target_ship)
        tg_target_lock = 0;
    tg_target_ship = ship;
    tg_target_kind = TG_SHIP;
    tg_target_object = kz_ships[ship].poly;
    lr_select_target();
    KZSHT_ship &player = kz_ships[0];
    for (int slot = 0; slot < SDSH_WEAPON_SLOTS && slot < KZSH_WEAPON_SLOTS; ++slot) {
        const SDSHT_weapon_pos &w = player.design.weapons[slot];
        if (w.kind >= 10 && w.kind <= 18 && w.row != 65535) {
            player.turret_targets[slot][0] = 0;
            player.turret_targets[slot][1] = static_cast<uint16_t>(ship);
        }
    }
}

/*
==================
tc_get_user_input

The tactical view's keys and mouse, in a fixed order every frame; nothing while the options
overlay is open. The camera keys work while paused, the commands only while the game runs.
==================
*/
void tc_get_user_input()
{
    KZSHT_ship *player = tc_player();
    if (op_options_active || !player)
        return;
    const bool running = tc_running();
    if ((di_mouse_state.buttons[0] & 0x80) && running && player->mode == KZ_MODE_USER)
        kzgn_fire_ship_guns(player);
    tc_camera_keys();
    tc_request_keys(player, running);
    tc_keypad_keys(player, running);
    tc_throttle_keys(player, running);
    if (scr_app.get_target_keys)
        scr_app.get_target_keys();
}

/*
==================
tc_level_ship

Turns a ship towards level flight over the planet d points at; 1 once it is there (or within 3
degrees on every angle).
==================
*/
uint32_t tc_level_ship(KZSHT_ship *ship, const float *direction)
{
    if (!ship || !ship->poly || !direction)
        return 0;
    RNT_poly &p = *ship->poly;
    const MTT_vector d = {direction[0], direction[1], direction[2]};
    MTT_vector f = {-p.forward[0], -p.forward[1], -p.forward[2]};
    MTT_vector s = tc_cross(f, d);
    if (mt_det_vector_length(&s) == 0.0f) {
        mt_rotate_vector(&f, 100, 100, 0);
        s = tc_cross(f, d);
    }
    tc_normalise(&s);
    MTT_vector g = tc_cross(d, s);
    tc_normalise(&g);
    g = {-g.x, -g.y, -g.z};
    uint32_t target[3] = {};
    mt_det_vector_angles(&g, &d, &target[0], &target[1], &target[2]);
    uint32_t *angles[3] = {&p.ax, &p.ay, &p.az};
    // The differences go round the circle: an angle a degree across 0 from its target is within
    // reach, where a plain difference would call it a whole turn away and step it past the target.
    bool near = true;
    for (int k = 0; k < 3; ++k)
        near = near && kz_angle_within(static_cast<int32_t>(target[k]) - static_cast<int32_t>(*angles[k]), 30);
    if (near)
        return 1;
    const int32_t rate = static_cast<int32_t>(std::min<uint32_t>(ship->design.max_rotation, 3600));
    bool reached = true;
    for (int k = 0; k < 3; ++k) {
        *angles[k] = static_cast<uint32_t>(
            mt_turn_angle(static_cast<int32_t>(*angles[k]), static_cast<int32_t>(target[k]), rate, rate));
        reached = reached && *angles[k] == target[k];
    }
    kz_reset_orientation(ship->poly);
    return reached ? 1 : 0;
}

/*
==================
tc_set_rem_view_camera

The camera orbits the ship in the ship's own frame, looking at it, its up the ship's up. Low over a
planet under manual control, the ship is also turned towards level flight.
==================
*/
void tc_set_rem_view_camera()
{
    KZSHT_ship *player = tc_player();
    if (!player)
        return;
    const RNT_poly &p = *player->poly;
    const uint32_t planet = sl_system_state.current_planet;
    if (tc_keypad_steer == 0 && player->mode == KZ_MODE_USER && player->altitude > 5.0f && player->altitude < 7000.0f &&
        tc_running() && sl_planets && planet < static_cast<uint32_t>(PL_MAX_PLANETS) && sl_planets[planet].poly) {
        const RNT_poly &c = *sl_planets[planet].poly;
        MTT_vector d = {c.x - p.x, c.y - p.y, c.z - p.z};
        tc_normalise(&d);
        const float dir[3] = {d.x, d.y, d.z};
        tc_level_ship(player, dir);
    }
    sc_view.speed = 0.0f;
    tc_cam_distance = tc_clamp_distance(tc_cam_distance, player->radius);
    MTT_vector offset = {0.0f, 0.0f, tc_cam_distance};
    mt_rotate_vector(&offset, static_cast<uint32_t>(tc_cam_elevation) % 3600, static_cast<uint32_t>(tc_cam_azimuth) % 3600, 0);
    mt_rotate_vector(&offset, p.ax, p.ay, p.az);
    sc_view.x = p.x + offset.x, sc_view.y = p.y + offset.y, sc_view.z = p.z + offset.z;
    MTT_vector direction = {-offset.x, -offset.y, -offset.z};
    tc_normalise(&direction);
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&up, p.ax, p.ay, p.az);
    mt_det_vector_angles(&direction, &up, &sc_view.ax, &sc_view.ay, &sc_view.az);
    MTT_vector forward = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&forward, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = forward.x, sc_view.forward[1] = forward.y, sc_view.forward[2] = forward.z;
}

void tc_draw_rem_view()
{
    tc_set_rem_view_camera();
    rn_render_scene(0, sc_screen.width, 0, sc_screen.height, static_cast<float>(sc_screen.focal_length), 0);
}

/*
==================
tc_draw_markers

Boxes on the ship under the cursor, the shown squadron ships and, with the enhanced scanners, the
aggressors.
==================
*/
void tc_draw_markers()
{
    tc_picked_object = TC_NONE;
    for (uint32_t i = 0; mouse_sel_objects && i < mouse_sel_object_count; ++i) {
        const CLT_cull_object &o = mouse_sel_objects[i];
        if (o.type != 1 || o.index == 0)
            continue;
        tc_picked_object = i;
        scwn_box(o.screen_x, o.screen_y, o.proj_radius, 0x008080);
        break;
    }
    for (uint32_t i = 0; kzshsq_squadron_ships && i < kzshsq_squadron_count && i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        const KZSHT_squadron_ship &e = kzshsq_squadron_ships[i];
        if (e.shown && e.state == 0)
            scwn_box(e.screen_x, e.screen_y, e.proj_radius, e.selected ? 0xDFDF : 0xDF);
    }
    if (rd_has_scanners())
        for (uint32_t i = 0; i < rd_aggressor_count && i < static_cast<uint32_t>(RD_MAX_AGGRESSORS); ++i) {
            const RDT_aggressor_marker &m = rd_aggressor_markers[i];
            if (m.shown)
                scwn_box(m.screen_x, m.screen_y, m.proj_radius, 0xDF0000);
        }
}
