// The galactic map's input: entering it, the camera keys, selection, the window keys, the star
// search and the jump rule that the flight keys share.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "screens/screens.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float GL_ENTRY_DIST = 12.0f;
constexpr int32_t GL_ENTRY_PITCH = 300;
constexpr int32_t GL_FULL_TURN = 3600;

bool gl_shift_held()
{
    return gl_key_held(DIK_LSHIFT) || gl_key_held(DIK_RSHIFT);
}

int32_t gl_angle_step()
{
    return gl_shift_held() ? 3 : 30;
}

float gl_dist_step()
{
    return gl_shift_held() ? 0.1f : 1.0f;
}

// The current star, never outside the table.
int32_t gl_current_star()
{
    int32_t star = sl_system_state.star;
    return gl_star_valid(star) ? star : 0;
}

// Where entering the map and a find put the view: 6 below and 12 before the star.
void gl_view_star(int32_t star)
{
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    gl_view_pos[0] = s.x;
    gl_view_pos[1] = s.y - 6.0f;
    gl_view_pos[2] = s.z - 12.0f;
    gl_view_pitch = GL_ENTRY_PITCH;
    gl_view_yaw = 0;
    gl_view_roll = 0;
}

void gl_toggle_window(WNT_window *window)
{
    if (!window)
        return;
    window->hidden = !window->hidden;
    window->iconised = 0;
    wn_raise_window(window);
}

void gl_select_star(int32_t star, void (*load)(int32_t))
{
    gl_sel_star_id = star;
    gl_view_dist = GL_ENTRY_DIST;
    load(star);
}

void gl_deselect(void (*load)(int32_t))
{
    gl_sel_star_id = -1;
    gl_view_dist = GL_ENTRY_DIST;
    load(gl_current_star());
}

void gl_camera_keys()
{
    if (gl_lock_to_sel != 0)
        gl_orbit_view_input();
    else
        gl_free_view_input();
}

} // namespace

bool gl_key_held(uint8_t key)
{
    return di_keys[key] != 0;
}

bool gl_key_pressed(uint8_t key)
{
    return di_keys[key] != 0 && di_old_keys[key] == 0;
}

bool gl_mouse_pressed(int button)
{
    return di_mouse_state.buttons[button] != 0 && di_old_mouse_state.buttons[button] == 0;
}

/*
==================
gl_init_galactic_map

Entering the map (F2, F8, Home, a game loaded on the map): no selection, the view below and before
the current star, and its system in the system window.
==================
*/
void gl_init_galactic_map()
{
    LOG_TRACE("Initiating Galactic Map");
    gl_sel_star_id = -1;
    gl_view_dist = GL_ENTRY_DIST;
    if (!gl_star_valid(gl_current_star()))
        return;
    gl_view_star(gl_current_star());
    glwn_load_planet_system(gl_current_star());
}

/*
==================
gl_orbit_view_input

The locked view turns about the centre star; the distance keys act after the view is placed, so
their change shows from the next frame.
==================
*/
void gl_orbit_view_input()
{
    const int32_t step = gl_angle_step();
    if (gl_key_held(GL_DIK_DOWN)) {
        gl_view_pitch -= step;
        if (gl_view_pitch < 0)
            gl_view_pitch = 0;
    }
    if (gl_key_held(GL_DIK_UP)) {
        gl_view_pitch += step;
        if (gl_view_pitch > 894)
            gl_view_pitch = 895;
    }
    if (gl_key_held(GL_DIK_RIGHT)) {
        gl_view_yaw -= step;
        if (gl_view_yaw < 0)
            gl_view_yaw += GL_FULL_TURN;
    }
    if (gl_key_held(GL_DIK_LEFT)) {
        gl_view_yaw += step;
        if (gl_view_yaw > 3599)
            gl_view_yaw -= GL_FULL_TURN;
    }
    int32_t centre = (gl_sel_star_id != -1 && gl_snap_to_sel != 0) ? gl_sel_star_id
                                                                    : gl_current_star();
    if (gl_star_valid(centre)) {
        MTT_vector v = {0.0f, 0.0f, -gl_view_dist};
        mt_rotate_vector(&v, static_cast<uint32_t>(gl_view_pitch),
                         static_cast<uint32_t>(gl_view_yaw), 0);
        const GLT_galaxy_db &s = gl_galaxy_db[centre];
        gl_view_pos[0] = s.x + v.x;
        gl_view_pos[1] = s.y + v.y;
        gl_view_pos[2] = s.z + v.z;
    }
    const float dstep = gl_dist_step();
    if (gl_key_held(GL_DIK_PRIOR) || gl_key_held(DIK_EQUALS)) {
        gl_view_dist -= dstep;
        if (gl_view_dist < 1.0f)
            gl_view_dist = 1.0f;
    }
    if (gl_key_held(GL_DIK_NEXT) || gl_key_held(DIK_MINUS))
        gl_view_dist += dstep;
}

/*
==================
gl_free_view_input

Free flight: the pitch keeps to 0..895 or 2705..3599, so the view never turns upside down; the
sideways keys turn the other way from the locked view's.
==================
*/
void gl_free_view_input()
{
    const int32_t step = gl_angle_step();
    if (gl_key_held(GL_DIK_UP)) {
        gl_view_pitch -= step;
        if (gl_view_pitch < 0)
            gl_view_pitch += GL_FULL_TURN;
        if (gl_view_pitch >= 896 && gl_view_pitch <= 2705)
            gl_view_pitch = 2705;
    }
    if (gl_key_held(GL_DIK_DOWN)) {
        gl_view_pitch += step;
        if (gl_view_pitch >= 895 && gl_view_pitch <= 2704)
            gl_view_pitch = 895;
        if (gl_view_pitch > 3599)
            gl_view_pitch -= GL_FULL_TURN;
    }
    if (gl_key_held(GL_DIK_LEFT)) {
        gl_view_yaw -= step;
        if (gl_view_yaw < 0)
            gl_view_yaw += GL_FULL_TURN;
    }
    if (gl_key_held(GL_DIK_RIGHT)) {
        gl_view_yaw += step;
        if (gl_view_yaw > 3599)
            gl_view_yaw -= GL_FULL_TURN;
    }
    MTT_vector f = {0.0f, 0.0f, gl_dist_step()};
    mt_rotate_vector(&f, static_cast<uint32_t>(gl_view_pitch), static_cast<uint32_t>(gl_view_yaw),
                     0);
    if (gl_key_held(GL_DIK_NEXT) || gl_key_held(DIK_MINUS)) {
        gl_view_pos[0] -= f.x;
        gl_view_pos[1] -= f.y;
        gl_view_pos[2] -= f.z;
    }
    if (gl_key_held(GL_DIK_PRIOR) || gl_key_held(DIK_EQUALS)) {
        gl_view_pos[0] += f.x;
        gl_view_pos[1] += f.y;
        gl_view_pos[2] += f.z;
    }
}

/*
==================
gl_get_user_input

Screen mode 2: the windows first (100 when they took the mouse), then the camera, the right
click, Home, the window keys, W and the left click.
==================
*/
int gl_get_user_input()
{
    LOG_TRACE("Start Get Galactic User Input");
    if (glwn_win_get_user_input() != 0)
        return 100;
    gl_camera_keys();
    if (gl_mouse_pressed(1)) {
        gl_deselect(glwn_load_planet_system);
        glwn_hide_system_win();
    }
    if (gl_key_held(GL_DIK_HOME))
        gl_init_galactic_map();
    if (gl_key_pressed(DIK_L))
        gl_toggle_window(glwn_ship_win);
    if (gl_key_pressed(DIK_M))
        gl_toggle_window(glwn_msg_win);
    if (gl_key_pressed(DIK_C))
        gl_toggle_window(glwn_mission_win);
    if (gl_key_pressed(DIK_O))
        gl_toggle_window(glwn_option_win);
    const bool paused = gl_app.paused && *gl_app.paused != 0;
    if (gl_key_pressed(DIK_W) && !paused && gl_sel_star_id != -1)
        gl_request_jump();
    if (gl_mouse_pressed(0) && gl_mouse_star_id != -1)
        gl_select_star(gl_mouse_star_id, glwn_load_planet_system);
    return 0;
}

/*
==================
gl_get_edit_user_input

Screen mode 17: as mode 2 with the editor's windows, and no L, M, C or W keys.
==================
*/
int gl_get_edit_user_input()
{
    LOG_TRACE("Start Get Galactic User Input");
    if (gledwn_win_get_user_input() != 0)
        return 100;
    gl_camera_keys();
    if (gl_mouse_pressed(1)) {
        gl_deselect(gledwn_load_planet_system);
        gledwn_hide_system_win();
    }
    if (gl_key_held(GL_DIK_HOME))
        gl_init_galactic_map();
    if (gl_key_pressed(DIK_O))
        gledwn_toggle_option_win();
    if (gl_mouse_pressed(0) && gl_mouse_star_id != -1)
        gl_select_star(gl_mouse_star_id, gledwn_load_planet_system);
    return 0;
}

/*
==================
gl_find_star

The "FIND" button: a star of that name becomes the selection and the view goes to it; a name no
star has changes nothing. The search lower-cases what it is given, so it gets a copy and the
field keeps what the player typed.
==================
*/
void gl_find_star()
{
    char name[GL_FIND_TEXT_SIZE];
    std::memcpy(name, gl_find_text, sizeof name);
    name[sizeof name - 1] = '\0';
    int32_t star = gldb_find_star_name(name);
    if (!gl_star_valid(star))
        return;
    gl_sel_star_id = star;
    gl_view_dist = GL_ENTRY_DIST;
    gl_view_star(star);
    glwn_load_planet_system(star);
}

/*
==================
gl_check_jump

Range, then fuel: any free-jump value makes the jump cost nothing, but only exactly 1 lifts the
range limit.
==================
*/
const char *gl_check_jump(int32_t from, int32_t to, const KZSHT_ship *player, int32_t *fuel)
{
    *fuel = 0;
    // Callers pass stars of the table; anything else is simply out of reach.
    if (!player || !gl_star_valid(from) || !gl_star_valid(to))
        return "Destination out of range \n\nMax distance 8 Parsecs";
    float d = static_cast<float>(gldb_det_star_distance(from, to));
    int32_t cost = gl_det_jump_fuel(d, player->design.cargo_capacity);
    if (in_user_settings.unlimited_jumps != 0)
        cost = 0;
    if (!(d <= GL_JUMP_RANGE || in_user_settings.unlimited_jumps == 1))
        return "Destination out of range \n\nMax distance 8 Parsecs";
    // The fuel is goods hold 0, deuterium, counted as signed tons.
    if (static_cast<int32_t>(player->holds[0][0]) < cost)
        return "Insufficient Fuel to reach destination";
    *fuel = cost;
    return nullptr;
}

/*
==================
gl_start_jump

The jump itself is the flight's and the system builder's; here the ship only sets off.
==================
*/
void gl_start_jump(KZSHT_ship *player, int32_t to, int32_t fuel)
{
    uint32_t &hold = player->holds[0][0];
    hold = static_cast<uint32_t>(static_cast<int32_t>(hold) - fuel);
    sl_system_state.destination = to;
    player->mode = KZ_MODE_WORMHOLE_ENTER;
    player->mode_counter = 0;
    // The ship goes through the wormhole with its undercarriage in, whatever a landing had lowered.
    player->design.gear[0].extension = 0;
    player->design.gear[1].extension = 0;
}

/*
==================
gl_request_jump

W on the map; the map stays open.
==================
*/
void gl_request_jump()
{
    if (!kz_ships || !gl_star_valid(gl_sel_star_id) || !gl_star_valid(sl_system_state.star))
        return;
    int32_t fuel = 0;
    const char *refusal = gl_check_jump(sl_system_state.star, gl_sel_star_id, &kz_ships[0], &fuel);
    if (refusal) {
        glwn_display_error(refusal);
        return;
    }
    gl_start_jump(&kz_ships[0], gl_sel_star_id, fuel);
}
