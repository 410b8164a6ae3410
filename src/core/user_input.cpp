// User input once a frame: mouse and keyboard, the screen-mode handlers, screen keys and game keys.
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "life/life.h"
#include "buildings/buildings.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "screens/design/vegetation_win.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

uint32_t game_pointer_width = 16;
uint32_t game_pointer_height = 16;
uint8_t game_key_guard = 0;
uint32_t game_look_return = 0;
int32_t sc_turn_input = 0, sc_pitch_input = 0;
HostDiJoyState2 in_joy_state, in_old_joy_state;


constexpr uint8_t IN_KEY_GUARD_LAST = 5; // the guard counts 1..5, then reads again
constexpr uint32_t IN_THROTTLE_HOLD_LAST = 5;
constexpr float IN_DOCK_ALTITUDE = 10000.0f;

static const char *const in_undock_refused_docked = "Cannot undock.Cargo capacity exceeded";
static const char *const in_undock_refused_flying = "Cannot undock. Cargo capacity exceeded";

/*
==================
in_key_pressed

A key reacts when it goes down: held at this read and not at the one before.
==================
*/
int in_key_pressed(uint8_t key)
{
    return di_keys[key] && !di_old_keys[key];
}

static int in_key_held(uint8_t key)
{
    return di_keys[key] != 0;
}

static int32_t in_clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

/*
==================
in_mouse_sensitivity

The settings come from an editable file and the options window, and a value is used as read,
also outside the window's range; only what would divide by 0 or by a negative number is kept
out at every use (mouse at least 1, joystick 0-100, the look-around 0-10).
==================
*/
int32_t in_mouse_sensitivity()
{
    const uint32_t s = in_input_settings.mouse_sensitivity;
    return s < 1 ? 1 : s > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(s);
}

int32_t in_joystick_sensitivity()
{
    const uint32_t s = in_input_settings.joy_sensitivity;
    return s > 100 ? 100 : static_cast<int32_t>(s);
}

int32_t in_pov_sensitivity()
{
    return in_input_settings.pov_sensitivity > 10 ? 10
                                                  : static_cast<int32_t>(in_input_settings.pov_sensitivity);
}

static KZSHT_ship *in_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

static bool in_live_ship(uint32_t index)
{
    return kz_ships && index < KZ_MAX_SHIPS && kz_ships[index].poly != nullptr;
}

// A request's refusal goes to the cockpit's error window.
static void in_show_result(uint32_t code)
{
    if (code != 0)
        scwn_error_statement(kzsh_action_result_text(code));
}

static void in_set_key_guard()
{
    game_key_guard = 1;
}

/* ---- the screen keys ---- */

static bool in_screen_key(uint8_t key, uint32_t mode)
{
    if (!in_key_pressed(key))
        return false;
    in_set_key_guard();
    if (sc_screen_mode == mode) {
        sc_screen_mode = sc_det_ship_screen_mode();
        return false;
    }
    return true;
}

/*
==================
get_screen_keys

The function keys switch screens; the same key again returns to the ship's own screen.
==================
*/
void get_screen_keys()
{
    if (in_key_pressed(DIK_SPACE)) {
        game_paused = !game_paused;
        in_set_key_guard();
    }
    if (in_screen_key(DIK_F1, SC_SOLAR_MAP)) {
        sc_screen_mode = SC_SOLAR_MAP;
        // The map's set-up takes the table and its count only: its way back is the ship's own
        // screen (sc_det_ship_screen_mode), so the mode left behind is not passed.
        slmp_init_solar_system_map(sl_planets, sl_system_state.planet_count);
    }
    if (in_screen_key(DIK_F2, SC_GALACTIC_MAP)) {
        sc_screen_mode = SC_GALACTIC_MAP;
        gl_init_galactic_map();
        gl_draw_galactic_map();
    }
    // The ship's picture is not drawn here: the information screen's 3-D stage draws it in this
    // same frame, inside the frame's scene, and a drawing made now, before the scene begins, would
    // only be painted over.
    if (in_screen_key(DIK_F3, SC_SHIP_INFO)) {
        sc_screen_mode = SC_SHIP_INFO;
        in_show_ship_info(0);
    }
    if (in_screen_key(DIK_F4, SC_TARGET_INFO) && tg_target_ship_live()) {
        sc_screen_mode = SC_TARGET_INFO;
        in_show_ship_info(tg_target_ship);
    }
    if (in_screen_key(DIK_F5, SC_TACTICAL))
        sc_screen_mode = SC_TACTICAL;
    if (in_screen_key(DIK_F6, SC_SHIP_DESIGN)) {
        sc_screen_mode = SC_SHIP_DESIGN;
        sdsh_create_ship();
        sdsh_draw_ship(0);
    }
    if (in_screen_key(DIK_F7, SC_STATION_DESIGN)) {
        sc_screen_mode = SC_STATION_DESIGN;
        sdst_create_station(0);
        sd_draw_station(0);
    }
    if (in_screen_key(DIK_F8, SC_GALAXY_EDIT)) {
        sc_screen_mode = SC_GALAXY_EDIT;
        gl_init_galactic_map();
        gl_draw_galactic_map();
    }
    if (in_screen_key(DIK_F9, SC_ANIMAL_DESIGN)) {
        sc_screen_mode = SC_ANIMAL_DESIGN;
        sdan_create_animal(0);
        sdan_draw_animal(0);
    }
    if (in_key_pressed(DIK_F10)) {
        in_set_key_guard();
        sc_screen_mode = SC_VEGETATION_VIEW;
        vewn_create_tree();
        ve_draw_vegetation(0);
    }
    if (in_key_pressed(DIK_F11)) {
        in_set_key_guard();
        sc_screen_mode = SC_TEXTURE_DESIGN;
    }
    if (in_key_pressed(DIK_F12)) {
        in_set_key_guard();
        if (!in_key_held(DIK_RSHIFT) && sv_save_game(0) != 0) {
            const char *text = "FAILED TO SAVE GAME";
            scwn_error_statement(text);
            dc_error_statement(text);
            in_error_statement(text);
            slmpwn_display_error(text);
            glwn_display_error(text);
            sdshwn_error_statement(text);
        }
    }
}

/* ---- flight input ---- */

// One axis of the mouse flight: pointer offset from the centre to tenths of a degree per frame.
static int32_t in_mouse_axis(int32_t t, int32_t turn_limit)
{
    int32_t sensitivity = in_mouse_sensitivity();
    if (std::abs(t) < static_cast<int32_t>(in_input_settings.mouse_dead_zone))
        t = 0;
    int32_t m;
    if (in_input_settings.control_method == 1 && t != 0 && std::abs(t) < sensitivity) {
        // Fly to pointer: near the centre the ship still turns, one step a frame.
        t = t / std::abs(t);
        m = 1;
    } else {
        m = std::abs(t) / sensitivity;
        t = t / sensitivity;
    }
    if (m > turn_limit)
        t = t < 1 ? -turn_limit : turn_limit;
    return t;
}

static uint32_t in_wrap_angle(int64_t angle)
{
    angle %= 3600;
    if (angle < 0)
        angle += 3600;
    return static_cast<uint32_t>(angle);
}

// The sideways look rests within 90 degrees either side, never behind.
static uint32_t in_snap_look_y(uint32_t angle)
{
    if (angle >= 901 && angle <= 1799)
        return 900;
    if (angle >= 1800 && angle <= 2699)
        return 2700;
    return angle;
}

static uint32_t in_snap_look_x(uint32_t angle)
{
    if (angle >= 801 && angle <= 1799)
        return 800;
    if (angle >= 1800 && angle <= 2799)
        return 2800;
    return angle;
}

// One step of a look angle back towards straight ahead; true once it is there.
static bool in_return_look(uint32_t *angle, int32_t step)
{
    if (*angle < 901) {
        int64_t next = static_cast<int64_t>(*angle) - step;
        if (next <= 0) {
            *angle = 0;
            return true;
        }
        *angle = static_cast<uint32_t>(next);
    } else if (*angle >= 2700) {
        int64_t next = static_cast<int64_t>(*angle) + step;
        if (next >= 3600) {
            *angle = 0;
            return true;
        }
        *angle = static_cast<uint32_t>(next);
    }
    return false;
}

/*
==================
get_mouse_flight_input

Turn and pitch from the pointer's offset from the screen centre; the wheel looks sideways.
==================
*/
void get_mouse_flight_input()
{
    KZSHT_ship *player = in_player();
    if (!player || (di_mouse_state.buttons[1] & 0x80))
        return;
    if ((di_mouse_state.buttons[0] & 0x80) && !game_paused && player->mode == KZ_MODE_USER)
        kzgn_fire_ship_guns(player);
    int32_t pov = in_pov_sensitivity();
    if ((di_mouse_state.buttons[2] & 0x80) || pov == 0)
        game_look_return = 1;

    int32_t limit = static_cast<int32_t>(player->design.max_rotation);
    sc_turn_input = in_mouse_axis(game_mouse_x - sc_screen.half_width, limit);
    sc_pitch_input = in_mouse_axis(game_mouse_y - sc_screen.half_height, limit);
    if (in_input_settings.control_method == 1)
        sc_pitch_input = -sc_pitch_input;
    if (game_paused)
        sc_turn_input = sc_pitch_input = 0;

    int64_t w = (static_cast<int64_t>(game_mouse_wheel) - game_old_mouse_wheel) * pov / 5;
    if (w != 0) {
        game_look_return = 0;
        sc_look_angle_y = in_snap_look_y(in_wrap_angle(static_cast<int64_t>(sc_look_angle_y) + w));
    }
    if (game_look_return) {
        sc_look_angle_x = 0;
        if (in_return_look(&sc_look_angle_y, 10 * pov))
            game_look_return = 0;
    }
}

/*
==================
get_joystick_flight_input

Without a joystick set up (the options window can leave a joystick method behind) the ship
flies straight and no device is read.
==================
*/
void get_joystick_flight_input()
{
    KZSHT_ship *player = in_player();
    if (!di_dev.joystick2 || !player) {
        sc_turn_input = sc_pitch_input = 0;
        return;
    }
    in_old_joy_state = in_joy_state;
    hdi_poll(di_dev.joystick2);
    HostDiJoyState2 state;
    di_result = hdi_get_device_state(di_dev.joystick2, sizeof state, &state);
    if (di_result == DI_OK)
        in_joy_state = state;

    if ((in_joy_state.buttons[0] & 0x80) && !game_paused)
        kzgn_fire_ship_guns(player);

    int64_t limit = player->design.max_rotation;
    int64_t divisor = (101 - in_joystick_sensitivity()) * 10;
    int64_t turn = in_joy_state.x * limit / divisor;
    int64_t pitch = in_joy_state.y * limit / divisor;
    sc_turn_input = static_cast<int32_t>(turn > limit ? limit : turn < -limit ? -limit : turn);
    sc_pitch_input = static_cast<int32_t>(pitch > limit ? limit : pitch < -limit ? -limit : pitch);
    if (game_paused)
        sc_turn_input = sc_pitch_input = 0;

    int32_t pov = in_pov_sensitivity();
    uint32_t hat = in_joy_state.pov[0];
    bool centred = (hat & 0xFFFF) == 0xFFFF;
    game_look_return = centred || pov == 0 ? 1 : 0;
    if (!centred) {
        int64_t step = 10 * pov;
        int64_t x = sc_look_angle_x;
        if (hat >= 31500 || hat <= 4500)
            x -= step;
        if (hat >= 13500 && hat <= 22500)
            x += step;
        sc_look_angle_x = in_snap_look_x(in_wrap_angle(x));
        int64_t y = sc_look_angle_y;
        if (hat >= 4500 && hat <= 13500)
            y += step;
        if (hat >= 22500 && hat <= 31500)
            y -= step;
        sc_look_angle_y = in_snap_look_y(in_wrap_angle(y));
    }
    if (game_look_return) {
        in_return_look(&sc_look_angle_x, 10 * pov);
        in_return_look(&sc_look_angle_y, 10 * pov);
        if (sc_look_angle_x == 0 && sc_look_angle_y == 0)
            game_look_return = 0;
    }
}

/* ---- game keys ---- */

static void in_toggle_window(WNT_window *window)
{
    window->hidden = !window->hidden;
    window->iconised = 0;
    wn_raise_window(window);
}

// The flight key asks the map's own rule of the map's own selection.
static void in_hyperspace_jump(KZSHT_ship *player)
{
    if (gl_sel_star_id == -1)
        return;
    int32_t fuel = 0;
    const char *refusal = gl_check_jump(sl_system_state.star, gl_sel_star_id, player, &fuel);
    if (refusal) {
        scwn_error_statement(refusal);
        return;
    }
    gl_start_jump(player, gl_sel_star_id, fuel);
}

static void in_throttle(KZSHT_ship *player, float direction)
{
    if (kz_throttle_hold != 0) {
        kz_throttle_hold = 1;
        return;
    }
    bool fast = in_key_held(DIK_RSHIFT);
    float step = fast ? 5.0f : 0.1f;
    float limit = fast ? 1000.0f * player->max_acceleration : player->max_acceleration;
    float throttle = player->acceleration + direction * step;
    if (throttle > limit)
        throttle = limit;
    if (throttle < -limit)
        throttle = -limit;
    player->acceleration = throttle;
}

// With neither throttle key held the engines idle, and a throttle hold counts down.
static void in_release_throttle(KZSHT_ship *player)
{
    player->acceleration = 0.0f;
    if (kz_throttle_hold != 0 && ++kz_throttle_hold > IN_THROTTLE_HOLD_LAST)
        kz_throttle_hold = 0;
}

static bool in_target_is_live_ship()
{
    return tg_target_kind == TG_SHIP && in_live_ship(tg_target_ship);
}

/*
==================
get_game_keys

Flight view only: flight control, missiles, cockpit windows, requests, jump and throttle.
==================
*/
void get_game_keys()
{
    KZSHT_ship *player = in_player();
    if (op_options_active || !player)
        return;
    if (in_input_settings.control_method <= 1)
        get_mouse_flight_input();
    else
        get_joystick_flight_input();

    bool running = !game_paused;
    bool debug = in_user_settings.target_keys != 0;
    if (in_key_pressed(DIK_X) && running && debug && in_target_is_live_ship()) {
        kzshdm_destroy_ship(&kz_ships[tg_target_ship], player);
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_Y) && running && debug && in_target_is_live_ship()) {
        kzshdm_damage_ship_randomly(&kz_ships[tg_target_ship], player);
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_K))
        lt_write_table_files();
    const uint8_t missile_keys[5] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5};
    for (uint32_t magazine = 0; magazine < 5; ++magazine)
        if (in_key_pressed(missile_keys[magazine]) && running) {
            in_show_result(kzms_launch_missile(0, magazine));
            in_set_key_guard();
        }
    if (in_key_pressed(DIK_L))
        in_toggle_window(&scwn_ship_win);
    if (in_key_pressed(DIK_M))
        in_toggle_window(&scwn_msg_win);
    if (in_key_pressed(DIK_C))
        in_toggle_window(&scwn_mission_win);
    if (in_key_pressed(DIK_A) && running && kz_ships) {
        const KZNVT_player_target target = {tg_target_kind,   tg_target_ship, tg_target_station,
                                            tg_target_planet, tg_target_city, tg_target_base};
        kzshnv_auto_pilot_request(&kz_ships[0], &target);
    }
    if (in_key_pressed(DIK_G) && running && kz_ships)
        kzshnv_avoid_planet(&kz_ships[0]);
    if (in_key_pressed(DIK_LBRACKET) && running) {
        in_show_result(kzshsv_request_salvage(0));
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_RBRACKET) && running) {
        in_show_result(kzshsv_release_salvage(0));
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_D) && running) {
        if (!fr_active || player->altitude > IN_DOCK_ALTITUDE)
            in_show_result(kzdk_request_docking(0));
        else
            in_show_result(kzld_request_landing(0));
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_U) && running) {
        if (kzsh_det_cargo_load(player) > player->design.cargo_capacity)
            dc_error_statement(in_undock_refused_flying);
        else if (player->mode == KZ_MODE_STATION_DOCKED)
            kzdk_start_undocking(0);
        else if (player->mode == KZ_MODE_LANDED || player->mode == KZ_MODE_CITY_LANDED)
            kzld_start_takeoff(0);
    }
    if (in_key_pressed(DIK_L) && running)
        in_set_key_guard();
    if (in_key_pressed(DIK_W) && running) {
        in_hyperspace_jump(player);
        in_set_key_guard();
    }
    bool up = in_key_held(DIK_EQUALS), down = in_key_held(DIK_MINUS);
    if (up && running && player->mode == KZ_MODE_USER)
        in_throttle(player, 1.0f);
    if (down && running && player->mode == KZ_MODE_USER)
        in_throttle(player, -1.0f);
    if (!up && !down && player->mode != KZ_MODE_AUTO_PILOT && running)
        in_release_throttle(player);
    get_target_keys();
}

/* ---- target keys ---- */

static void in_choose_target(uint8_t kind, const void *object, bool changed)
{
    if (changed)
        tg_target_lock = 0;
    tg_target_kind = kind;
    tg_target_object = object;
}

static void in_next_ship_target()
{
    int32_t found = -1;
    if (tg_target_kind != TG_SHIP && tg_target_ship_live()) {
        found = static_cast<int32_t>(tg_target_ship);
    } else {
        // "None" is 500 or more: the search then starts at the table's first record.
        uint32_t i = tg_target_ship + 1 < KZ_MAX_SHIPS ? tg_target_ship + 1 : 0;
        for (int step = 0; step < KZ_MAX_SHIPS && found < 0; ++step, i = (i + 1) % KZ_MAX_SHIPS)
            if (kz_ships[i].poly && !kz_ships[i].far)
                found = static_cast<int32_t>(i);
    }
    if (found < 0)
        return;
    in_choose_target(TG_SHIP, kz_ships[found].poly, static_cast<uint32_t>(found) != tg_target_ship);
    tg_target_ship = static_cast<uint32_t>(found);
    lr_select_target();
}

static bool in_station_explored(uint32_t index)
{
    if (!kzst_stations || !kzst_stations[index].in_use)
        return false;
    int planet = static_cast<int>(kzst_stations[index].planet);
    return gldb_det_planet_explored(sl_system_state.star, planet) != 0;
}

static void in_next_station_target()
{
    if (!kzst_stations)
        return;
    uint32_t start = tg_target_station < KZST_MAX_STATIONS ? tg_target_station : 0;
    int32_t found = -1;
    if (tg_target_kind != TG_STATION) {
        found = static_cast<int32_t>(start);
    } else {
        uint32_t i = (start + 1) % KZST_MAX_STATIONS;
        for (int step = 0; step < KZST_MAX_STATIONS && found < 0;
             ++step, i = (i + 1) % KZST_MAX_STATIONS)
            if (in_station_explored(i))
                found = static_cast<int32_t>(i);
    }
    if (found < 0 || !in_station_explored(static_cast<uint32_t>(found)))
        return;
    in_choose_target(TG_STATION, &kzst_stations[found],
                     static_cast<uint32_t>(found) != tg_target_station);
    tg_target_station = static_cast<uint32_t>(found);
}

static void in_next_planet_target()
{
    if (!sl_planets)
        return;
    constexpr uint32_t last = PL_MAX_PLANETS - 1; // planets are records 1-30
    uint32_t start = tg_target_planet >= 1 && tg_target_planet <= last ? tg_target_planet : 1;
    int32_t found = -1;
    if (tg_target_kind != TG_PLANET) {
        found = static_cast<int32_t>(start);
    } else {
        uint32_t i = start % last + 1;
        for (uint32_t step = 0; step < PL_MAX_PLANETS && found < 0; ++step, i = i % last + 1)
            if (sl_planets[i].poly)
                found = static_cast<int32_t>(i);
    }
    if (found < 0 || !sl_planets[found].poly)
        return;
    in_choose_target(TG_PLANET, sl_planets[found].poly,
                     static_cast<uint32_t>(found) != tg_target_planet);
    tg_target_planet = static_cast<uint32_t>(found);
}

// The next city or base of the targeted planet; a planet without any is skipped.
static void in_next_place_target(uint32_t *index, uint32_t count, uint8_t kind)
{
    if (!sl_planets || tg_target_planet < 1 || tg_target_planet >= PL_MAX_PLANETS || count == 0)
        return;
    *index = *index + 1 < count ? *index + 1 : 0;
    if (!gldb_det_planet_explored(sl_system_state.star, static_cast<int>(tg_target_planet)))
        return;
    in_choose_target(kind, sl_planets[tg_target_planet].poly, true);
}

/*
==================
get_target_keys

V ships, S stations, P planets, O cities and B bases of the targeted planet.
==================
*/
void get_target_keys()
{
    if (in_key_pressed(DIK_V) && kz_ships) {
        in_next_ship_target();
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_S)) {
        in_next_station_target();
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_P)) {
        in_next_planet_target();
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_O)) {
        uint32_t count = sl_planets && tg_target_planet < PL_MAX_PLANETS
                             ? sl_planets[tg_target_planet].city_count
                             : 0;
        in_next_place_target(&tg_target_city, count, TG_CITY);
        in_set_key_guard();
    }
    if (in_key_pressed(DIK_B)) {
        uint32_t count = sl_planets && tg_target_planet < PL_MAX_PLANETS
                             ? sl_planets[tg_target_planet].base_count
                             : 0;
        in_next_place_target(&tg_target_base, count, TG_BASE);
        in_set_key_guard();
    }
}

/* ---- the frame's input ---- */

static void in_read_mouse()
{
    game_old_mouse_x = game_mouse_x;
    game_old_mouse_y = game_mouse_y;
    game_old_mouse_wheel = game_mouse_wheel;
    hr_take_pointer(&game_mouse_x, &game_mouse_y);
    if (di_read_mouse()) {
        LOG_ERROR("Failure to Read Mouse");
        game_mouse_x = sc_screen.half_width;
        game_mouse_y = sc_screen.half_height;
        game_mouse_wheel = 0;
    } else {
        game_mouse_x = in_clamp(game_mouse_x + in_clamp(di_mouse_state.x, -100000, 100000),
                                -1000000, 1000000);
        game_mouse_y = in_clamp(game_mouse_y + in_clamp(di_mouse_state.y, -100000, 100000),
                                -1000000, 1000000);
        // The wheel position wraps like the counter it is; only differences are used.
        game_mouse_wheel = static_cast<int32_t>(static_cast<uint32_t>(game_mouse_wheel) +
                                                static_cast<uint32_t>(di_mouse_state.z));
    }
    game_mouse_x = in_clamp(game_mouse_x, 1, sc_screen.width - IN_POINTER_CELL_X);
    game_mouse_y = in_clamp(game_mouse_y, 1, sc_screen.height - IN_POINTER_CELL_Y);
}

// U on the docked and landed screens: undock or take off unless the holds are overfull.
static void in_undock_key(KZSHT_ship *player, bool take_off)
{
    if (!in_key_pressed(DIK_U) || !player)
        return;
    if (kzsh_det_cargo_load(player) > player->design.cargo_capacity) {
        dc_error_statement(in_undock_refused_docked);
        return;
    }
    if (take_off)
        kzld_start_takeoff(0);
    else
        kzdk_start_undocking(0);
    in_set_key_guard();
}

static int in_screen_mode_input(int help)
{
    KZSHT_ship *player = in_player();
    int result = 0;
    switch (sc_screen_mode) {
    case SC_FLIGHT:
        if (!help) {
            result = scwn_win_get_user_input();
            if (result == 0)
                get_game_keys();
        }
        break;
    case SC_TACTICAL:
        // The help overlay keeps the mouse from the cockpit windows and the pick, not the keys:
        // the view still flies and turns its camera under the help, as the docked screens do.
        if (!help) {
            result = scwn_win_get_user_input();
            if (result == 0)
                tc_pick_target();
        }
        if (result == 0)
            tc_get_user_input();
        break;
    case SC_STATION_DOCKED:
    case SC_CITY_DOCKED:
        if (!help) {
            result = dc_win_get_user_input();
            if (result == 0)
                result = scwn_win_get_user_input();
        }
        if (result == 0) {
            if (sc_screen_mode == SC_STATION_DOCKED)
                in_undock_key(player, false);
            else if (player && player->mode == KZ_MODE_CITY_LANDED)
                in_undock_key(player, true);
        }
        break;
    case SC_PLANET_SURFACE:
        if (!help)
            result = scwn_win_get_user_input();
        if (result == 0 && player && player->mode == KZ_MODE_LANDED)
            in_undock_key(player, true);
        break;
    case SC_SOLAR_MAP:
        result = slmp_get_user_input();
        break;
    case SC_GALACTIC_MAP:
        result = gl_get_user_input();
        break;
    case SC_GALAXY_EDIT:
        result = gl_get_edit_user_input();
        break;
    case SC_SHIP_INFO:
    case SC_TARGET_INFO:
        if (!help)
            result = in_win_get_user_input();
        break;
    case SC_VEGETATION_VIEW:
        vewn_win_get_user_input();
        break;
    case SC_SHIP_DESIGN:
        result = sdshwn_get_user_input();
        break;
    case SC_STATION_DESIGN:
        sdst_get_user_input();
        break;
    case SC_BUILDING_DESIGN:
        sdbd_get_user_input();
        break;
    case SC_ANIMAL_DESIGN:
        sdanwn_win_get_user_input();
        break;
    case SC_TEXTURE_DESIGN:
        result = txwn_win_get_user_input();
        break;
    default:
        break;
    }
    return result;
}

// R: the observation camera on the player's ship, on and off.
static void in_observation_key(KZSHT_ship *player)
{
    if (!in_key_pressed(DIK_R) || !player)
        return;
    if (scwn_rem_view_active && scwn_rem_view_kind == 6) {
        scwn_rem_view_active = 0;
        scwn_rem_view_kind = 0;
        scwn_rem_view_model = nullptr;
        scwn_rem_view_size = 0.0f;
        scwn_rem_view_frames = 0;
        in_set_key_guard();
    } else if (!scwn_rem_view_active) {
        scwn_rem_view_active = 1;
        scwn_rem_view_kind = 6;
        scwn_rem_view_model = player->poly;
        scwn_rem_view_size = player->radius;
        scwn_rem_view_frames = 0;
        std::snprintf(scwn_rem_view_title, sizeof scwn_rem_view_title, "%s", "Observation Camera");
        in_set_key_guard();
    }
}

/*
==================
get_user_input

Mouse first, then the pointer clamp, the help overlay, the keyboard and the screen mode's own
input; nonzero when a window or screen handler took the mouse this frame.
==================
*/
int get_user_input()
{
    KZSHT_ship *player = in_player();
    if (player)
        player->old_speed = player->speed;
    in_read_mouse();

    int help = 0;
    if (hl_help_active)
        help = hl_win_get_user_input();

    if (di_read_keyb())
        LOG_ERROR("Failure to read keyboard");

    // The overlay takes the mouse in place of the screen under it, and a click it took skips the
    // screen keys.
    const bool options = op_options_active && help == 0;
    int result = options ? op_win_get_user_input() : in_screen_mode_input(help);

    if (game_key_guard == 0 && result == 0) {
        in_observation_key(player);
        get_screen_keys();
        if (in_key_pressed(DIK_ESCAPE)) {
            op_options_active = !op_options_active;
            opld_update_load_list();
            opld_update_recycle_list();
            in_set_key_guard();
        }
        if (in_key_pressed(DIK_H)) {
            hl_help_active = !hl_help_active;
            in_set_key_guard();
        }
        if (sc_screen_mode == SC_SHIP_DESIGN)
            hl_help_active = 0;
    }

    if (player && !in_key_held(DIK_MINUS) && !in_key_held(DIK_EQUALS) &&
        player->mode != KZ_MODE_AUTO_PILOT)
        in_release_throttle(player);

    if (game_key_guard != 0 && ++game_key_guard > IN_KEY_GUARD_LAST)
        game_key_guard = 0;
    return result;
}
