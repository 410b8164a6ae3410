// The test harness inside the game: the script's game verbs acted on at the start of their frame, and the
// observation file opened at start-up.
#include "base/clock.h"
#include "base/log.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "base/screen.h"
#include "core/core_screen.h"
#include "ships/ships.h"
#include "galaxy/galaxy.h"
#include "host/host_draw_switch.h"
#include "host/host.h"
#include "render/render.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"
#include "screens/cockpit/lr_scanner.h"
#include "ui/ui.h"
#include "systems/systems.h"
#include "world/world.h"
#include "screens/dock/dock_facilities.h"
#include "surface/surface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/*
A verb's handler receives words the host has already checked. A verb the host accepts but no
handler below takes is reported once per line, so a test that relies on it cannot pass by accident.
*/
void hr_pointer(const HostScriptCommand &command);

struct HarnessVerb {
    const char *name;
    void (*run)(const HostScriptCommand &command);
};

// jump HIP: hyperspace at once to that star, as a completed jump does; the host checked the range.
void hr_jump(const HostScriptCommand &command)
{
    int hip = std::atoi(command.args[0]);
    int star = gldb_find_hip_id(hip);
    if (star < 0) {
        LOG_ERROR("Script jump: no star has catalogue number %d", hip);
        return;
    }
    in_jump_time = game_seconds;
    sl_jump_to_solar_system(star, 0, game_seconds);
}

int32_t hr_last_placed = -1;

float hr_float(const char *text)
{
    return std::strtof(text, nullptr);
}

/*
place TYPE PURPOSE DX DY DZ [MODE]: a ship at an offset in the player's frame (x right, y down, z
ahead), facing as the player does and at rest, made as an incident's ship is made.
*/
void hr_place(const HostScriptCommand &command)
{
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    if (!player || !player->poly) {
        LOG_ERROR("Script place: the player's ship is not there");
        return;
    }
    const RNT_poly *pp = player->poly;
    MTT_vector offset = {hr_float(command.args[2]), hr_float(command.args[3]),
                         hr_float(command.args[4])};
    mt_rotate_vector(&offset, pp->ax, pp->ay, pp->az);
    const float start[3] = {pp->x + offset.x, pp->y + offset.y, pp->z + offset.z};
    uint32_t mask = static_cast<uint32_t>(std::atoi(command.args[0]));
    uint32_t index = 0;
    if (kzsh_generate_ship(start, mask, -1, 3, nullptr, &index) != 0) {
        LOG_ERROR("Script place: no ship of type mask %u could be made", mask);
        return;
    }
    KZSHT_ship *s = &kz_ships[index];
    s->purpose = s->base_purpose = static_cast<uint8_t>(std::atoi(command.args[1]));
    s->target_choice = 0;
    s->choice[0][0] = s->choice[0][1] = s->choice[1][0] = s->choice[1][1] = -1;
    kzsh_init_shields(index);
    kzshcr_init_crime_record(index);
    kzsh_init_ship_record(index);
    s->poly->ax = pp->ax;
    s->poly->ay = pp->ay;
    s->poly->az = pp->az;
    kz_reset_orientation(s->poly);
    s->speed = s->acceleration = 0.0f;
    if (command.count > 5)
        s->mode = static_cast<uint8_t>(std::atoi(command.args[5]));
    s->mode_counter = s->mode_duration = 0;
    hr_last_placed = static_cast<int32_t>(index);
    ut_diag("\nPlaced harness ship %d", static_cast<int>(index));
}

// The model turns where it stands to face a point.
void hr_turn_to(RNT_poly *p, const float *point)
{
    MTT_vector from = {p->x, p->y, p->z}, to = {point[0], point[1], point[2]};
    float distance;
    kz_det_direction_to_point(&from, &to, &distance, &p->ax, &p->ay, &p->az);
    kz_reset_orientation(p);
}

// The player at rest at a point, facing a centre.
void hr_put_player(const float *at, const float *centre)
{
    KZSHT_ship *player = &kz_ships[0];
    RNT_poly *p = player->poly;
    p->x = at[0];
    p->y = at[1];
    p->z = at[2];
    hr_turn_to(p, centre);
    player->speed = player->acceleration = 0.0f;
}

// Rolls the model about its nose so that its up (-y, the screen's up) leans towards the direction
// from `centre` to it.
void hr_level_roll(RNT_poly *p, const float *centre)
{
    MTT_vector forward = {0.0f, 0.0f, 1.0f}, up = {0.0f, -1.0f, 0.0f}, right = {1.0f, 0.0f, 0.0f};
    mt_rotate_vector(&forward, p->ax, p->ay, 0);
    mt_rotate_vector(&up, p->ax, p->ay, 0);
    mt_rotate_vector(&right, p->ax, p->ay, 0);
    MTT_vector v = {p->x - centre[0], p->y - centre[1], p->z - centre[2]};
    const float along = v.x * forward.x + v.y * forward.y + v.z * forward.z;
    v = {v.x - along * forward.x, v.y - along * forward.y, v.z - along * forward.z};
    const float on_up = v.x * up.x + v.y * up.y + v.z * up.z;
    const float on_right = v.x * right.x + v.y * right.y + v.z * right.z;
    if (on_up * on_up + on_right * on_right <= 0.0f)
        return;
    // The turn's sign convention is checked, not assumed: of the two rolls the one whose up comes
    // nearer the vertical is kept.
    const float turn = std::atan2(on_right, on_up) * 1800.0f / static_cast<float>(M_PI);
    const auto tenths = [](float t) {
        const int32_t k = static_cast<int32_t>(std::lround(t)) % 3600;
        return static_cast<uint32_t>(k < 0 ? k + 3600 : k);
    };
    uint32_t best = 0;
    float best_dot = -2.0f;
    for (uint32_t az : {tenths(turn), tenths(-turn)}) {
        MTT_vector u = {0.0f, -1.0f, 0.0f};
        mt_rotate_vector(&u, p->ax, p->ay, az);
        const float dot = u.x * v.x + u.y * v.y + u.z * v.z;
        if (dot > best_dot) {
            best_dot = dot;
            best = az;
        }
    }
    p->az = best;
    kz_reset_orientation(p);
}

} // namespace

// The player just placed at `at` raises the nose by PITCH tenths of a degree about its own x axis
// (900 level, 0 leaves it facing the body), and the camera goes with it. Up is the model's -y, as
// on the screen. The roll then brings that up as near the body's vertical at `at` as the nose
// allows, so the horizon lies level wherever on the body the player stands.
static void hr_raise_nose(const float at[3], const float centre[3], int pitch)
{
    RNT_poly *p = kz_ships[0].poly;
    if (pitch > 0) {
        MTT_vector forward = {0.0f, 0.0f, 1.0f}, up = {0.0f, -1.0f, 0.0f};
        mt_rotate_vector(&forward, p->ax, p->ay, p->az);
        mt_rotate_vector(&up, p->ax, p->ay, p->az);
        const float a = static_cast<float>(pitch) * static_cast<float>(M_PI) / 1800.0f;
        const float look[3] = {at[0] + forward.x * std::cos(a) + up.x * std::sin(a),
                               at[1] + forward.y * std::cos(a) + up.y * std::sin(a),
                               at[2] + forward.z * std::cos(a) + up.z * std::sin(a)};
        hr_put_player(at, look);
        hr_level_roll(p, centre);
    }
    sc_view.x = p->x;
    sc_view.y = p->y;
    sc_view.z = p->z;
}

/*
==================
hr_place_near_planet

The player at rest above planet n: height in units or, ending in r, in planet radii (null: four
model radii out); sun_angle (-1: along +x) turns the direction from the planet towards the sun
about world y (0 noon, 1800 midnight); pitch raises the nose from the planet's centre about the
ship's own x axis (900 level). The camera stands at the ship. False when the planet is not in use.
==================
*/
bool hr_place_near_planet(int n, const char *height, int sun_angle, int pitch)
{
    if (!kz_ships || !kz_ships[0].poly)
        return false;
    PLT_planet *planet = sl_planets && n >= 1 && n < PL_MAX_PLANETS ? &sl_planets[n] : nullptr;
    SPT_d3d_poly_def *model = planet && planet->poly ? pl_det_poly_def(planet->poly) : nullptr;
    if (!model)
        return false;
    const RNT_poly *m = planet->poly;
    float out = 4.0f * model->radius;
    if (height) {
        const size_t len = std::strlen(height);
        const float h = static_cast<float>(std::strtod(height, nullptr));
        out = planet->radius + (len > 0 && height[len - 1] == 'r' ? h * planet->radius : h);
    }
    MTT_vector dir = {1.0f, 0.0f, 0.0f};
    const RNT_poly *sun = sl_planets[0].poly;
    if (sun_angle >= 0 && sun) {
        MTT_vector s = {sun->x - m->x, sun->y - m->y, sun->z - m->z};
        const float length = mt_det_vector_length(&s);
        if (length > 0.0f)
            dir = {s.x / length, s.y / length, s.z / length};
        mt_rotate_vector(&dir, 0, static_cast<uint32_t>(sun_angle), 0);
    }
    const float at[3] = {m->x + dir.x * out, m->y + dir.y * out, m->z + dir.z * out};
    const float centre[3] = {m->x, m->y, m->z};
    hr_put_player(at, centre);
    hr_raise_nose(at, centre, pitch);
    return true;
}

namespace {

/*
near city N K H [PITCH]: the player at rest H units out above site K of planet N (cities first,
then bases), facing the site's centre, the nose raised by PITCH tenths of a degree (900 level).
False when the planet has no model or the site is not in use.
*/
bool hr_place_near_city(int n, int k, float h, int pitch)
{
    PLT_planet *planet = sl_planets && n >= 1 && n < PL_MAX_PLANETS ? &sl_planets[n] : nullptr;
    if (!planet || !planet->poly || !pl_det_poly_def(planet->poly))
        return false;
    uint64_t sites = static_cast<uint64_t>(planet->city_count) + planet->base_count;
    if (sites > static_cast<uint64_t>(PL_MAX_CITIES))
        sites = PL_MAX_CITIES;
    if (k < 0 || static_cast<uint64_t>(k) >= sites)
        return false;
    const float *local = planet->cities[k].centre;
    MTT_vector c = {local[0], local[1], local[2]};
    const float length = mt_det_vector_length(&c);
    if (!(length > 0.0f))
        return false;
    const RNT_poly *m = planet->poly;
    mt_rotate_vector(&c, m->ax, m->ay, m->az);
    const float centre[3] = {m->x + c.x, m->y + c.y, m->z + c.z};
    const float at[3] = {centre[0] + h * c.x / length, centre[1] + h * c.y / length,
                         centre[2] + h * c.z / length};
    hr_put_player(at, centre);
    hr_raise_nose(at, centre, pitch);
    return true;
}

/*
near ring N [OUT [ABOVE]]: the player at rest inside the ring of planet N, OUT inner radii out
(1.1 unless given) along the ring mesh's first vertex and ABOVE units over the ring's plane
(toward the model's -y, the screen's up), facing the planet; a planet without a model or a ring is
refused.
*/
void hr_place_in_ring(int n, float out_radii, float above)
{
    PLT_planet *planet = sl_planets && n >= 1 && n < PL_MAX_PLANETS ? &sl_planets[n] : nullptr;
    if (!planet || !planet->poly || !planet->ring) {
        LOG_ERROR("Script near: planet %d has no ring", n);
        return;
    }
    const RNT_poly *m = planet->poly;
    MTT_vector out = {0.0f, -above, out_radii * planet->ring_inner_radius};
    mt_rotate_vector(&out, m->ax, m->ay, m->az);
    const float at[3] = {m->x + out.x, m->y + out.y, m->z + out.z};
    const float centre[3] = {m->x, m->y, m->z};
    hr_put_player(at, centre);
    sc_view.x = at[0];
    sc_view.y = at[1];
    sc_view.z = at[2];
}

/*
near planet N [H [SUN [PITCH]]] | near ring N | near station N | near city N K H [PITCH]: the
player at rest before a body, facing it; a record not in use is refused.
*/
void hr_near(const HostScriptCommand &command)
{
    if (!kz_ships || !kz_ships[0].poly) {
        LOG_ERROR("Script near: the player's ship is not there");
        return;
    }
    int n = std::atoi(command.args[1]);
    if (std::strcmp(command.args[0], "city") == 0) {
        const int k = command.count > 2 ? std::atoi(command.args[2]) : -1;
        const float h = command.count > 3 ? static_cast<float>(std::strtod(command.args[3], nullptr)) : 0.0f;
        if (!hr_place_near_city(n, k, h, command.count > 4 ? std::atoi(command.args[4]) : 0))
            LOG_ERROR("Script near: city %d of planet %d is not in use", k, n);
        return;
    }
    if (std::strcmp(command.args[0], "ring") == 0) {
        const float out = command.count > 2 ? static_cast<float>(std::strtod(command.args[2], nullptr)) : 1.1f;
        const float above = command.count > 3 ? static_cast<float>(std::strtod(command.args[3], nullptr)) : 0.0f;
        hr_place_in_ring(n, out, above);
        return;
    }
    if (std::strcmp(command.args[0], "planet") == 0) {
        if (!hr_place_near_planet(n, command.count > 2 ? command.args[2] : nullptr,
                                  command.count > 3 ? std::atoi(command.args[3]) : -1,
                                  command.count > 4 ? std::atoi(command.args[4]) : 0))
            LOG_ERROR("Script near: planet %d is not in use", n);
        return;
    }
    KZSTT_station *st = kzst_stations && n < KZST_MAX_STATIONS ? &kzst_stations[n] : nullptr;
    if (!st || !st->in_use) {
        LOG_ERROR("Script near: station %d is not in use", n);
        return;
    }
    MTT_vector axis = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&axis, st->angles[0], st->angles[1], st->angles[2]);
    float out = 1.2f * st->radius;
    const float at[3] = {st->position[0] + axis.x * out, st->position[1] + axis.y * out,
                         st->position[2] + axis.z * out};
    hr_put_player(at, st->position);
}

/*
ship squadron N police|navy: N fighters (1-7) join the player's squadron as a purge contract's
activation makes them.
*/
void hr_squadron(const HostScriptCommand &command)
{
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    int n = command.count > 2 ? std::atoi(command.args[1]) : 0; // the script reader checked 1-7
    bool police = command.count > 2 && std::strcmp(command.args[2], "police") == 0;
    bool navy = command.count > 2 && std::strcmp(command.args[2], "navy") == 0;
    if (!player || !player->poly || n < 1 || n > 7 || (!police && !navy)) {
        LOG_ERROR("Script ship squadron: needs 1-7 ships, police or navy, and the player's ship");
        return;
    }
    // Lent as a purge contract lends its ships: entries at large.
    static MIT_mission lent;
    lent = {};
    lent.ship_count = 0;
    const RNT_poly *pp = player->poly;
    const float centre[3] = {pp->x, pp->y, pp->z};
    for (int k = 0; k < n; ++k) {
        float start[3];
        kzshin_det_spawn_position(centre, start);
        uint32_t index = 0;
        if (kzsh_generate_ship(start, KZ_TYPE_FIGHTER, -1, 3, player, &index) != 0) {
            LOG_ERROR("Failed to activate mission ( no ships %d)", k);
            break;
        }
        KZSHT_ship *s = &kz_ships[index];
        s->purpose = s->base_purpose = police ? KZ_PURPOSE_U_POLICE : KZ_PURPOSE_U_NAVY;
        s->design.skin = police ? 45 : 48;
        kzsh_init_shields(index);
        kzsh_init_ship_record(index);
        s->mode = KZ_MODE_WORMHOLE_EXIT;
        s->mode_counter = 0;
        s->speed = s->max_speed;
        s->acceleration = 0.0f;
        s->squadron_leader = 0;
        kzshin_place_in_formation(player, s, static_cast<uint32_t>(k), 15.0f);
        s->poly->ax = pp->ax, s->poly->ay = pp->ay, s->poly->az = pp->az;
        for (int a = 0; a < 3; ++a) {
            s->poly->right[a] = pp->right[a];
            s->poly->up[a] = pp->up[a];
            s->poly->forward[a] = pp->forward[a];
        }
        s->attack_manoeuvre = 0;
        s->target_ship = player;
        lent.ships[lent.ship_count].ship = index;
        lent.ships[lent.ship_count++].fate = MI_FATE_AT_LARGE;
        ut_diag("\nPlaced harness ship %d", static_cast<int>(index));
    }
    mi_create_squadron_ships(&lent);
}

/* ---- contracts: the wall clock and the player's criminal record ---- */

// clock SECONDS: from this frame on the wall clock reads SECONDS since 1970 (the host checked it).
void hr_clock(const HostScriptCommand &command)
{
    host_fix_wall_time(std::strtoll(command.args[0], nullptr, 10));
}

// ship crime CD CA PA PI MU PM: the player's six offence counts, then the status they give.
void hr_ship_crime(const HostScriptCommand &command)
{
    if (!kz_ships || !kz_ships[0].poly || command.count != 7) {
        LOG_ERROR("Script ship crime: needs six counts and the player's ship");
        return;
    }
    KZSHT_crime_record &c = kz_ships[0].crime;
    uint32_t *counts[6] = {&c.criminal_damage, &c.common_assault, &c.police_assault,
                           &c.piracy,          &c.murder,         &c.police_murder};
    for (int i = 0; i < 6; ++i)
        *counts[i] = static_cast<uint32_t>(std::strtoul(command.args[1 + i], nullptr, 10));
    kzshcr_det_crime_status(&kz_ships[0]);
}

/*
contract accept KIND EMPLOYER HIP: a fresh offer at the current planet made by the kind's creator
(destination the star of that catalogue number, or drawn for -1), then taken without the boards'
gates. contract destroy ID ENTRY ATTACKER: the ship carrying that contract entry destroyed, by the
player (0) or nobody (-1).
*/
void hr_contract(const HostScriptCommand &command)
{
    const long a = std::strtol(command.args[1], nullptr, 10);
    const long b = std::strtol(command.args[2], nullptr, 10);
    const long c = std::strtol(command.args[3], nullptr, 10);
    if (std::strcmp(command.args[0], "accept") == 0) {
        int32_t star = -1;
        if (c >= 0 && (star = gldb_find_hip_id(static_cast<int>(c))) < 0) {
            LOG_ERROR("Harness contract refused");
            return;
        }
        const int64_t id = mi_create_offer_at(static_cast<uint32_t>(a), static_cast<uint32_t>(b), star);
        if (id < 0) {
            LOG_ERROR("Harness contract refused");
            return;
        }
        miwn_add_mission(static_cast<uint32_t>(id));
        return;
    }
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        if (s.poly && s.contract_links[0] == a && s.contract_links[1] == b) {
            kzshdm_destroy_ship(&s, c == 0 ? &kz_ships[0] : nullptr);
            return;
        }
    }
    LOG_ERROR("Script contract destroy: no ship carries contract %ld entry %ld", a, b);
}

/*
ship dock N: the player docked at station N as a completed docking leaves it, at its port, on the
docked screen; a station not in use or without a free port is refused.
*/
void hr_ship_dock(const HostScriptCommand &command)
{
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    const int n = std::atoi(command.args[1]);
    if (!player || !player->poly || kzdk_dock_at_station(0, static_cast<uint32_t>(n)) != 0) {
        LOG_ERROR("Script ship dock: station %d is not in use or has no free port", n);
        return;
    }
    // The port placing skips the player's ship, whose docking brings it there itself.
    const KZSTT_station &st = kzst_stations[n];
    if (player->port >= 0 && player->port < KZST_PORTS) {
        const float *port = st.ports[player->port].world;
        MTT_vector out = {port[0] - st.centre[0], port[1] - st.centre[1], port[2] - st.centre[2]};
        const float length = mt_det_vector_length(&out);
        if (length > 0.0f)
            mt_div_vector(&out, length);
        const float offset = player->design.radius;
        player->poly->x = port[0] + out.x * offset;
        player->poly->y = port[1] + out.y * offset;
        player->poly->z = port[2] + out.z * offset;
        kzdk_align_with_station(0, 0);
    }
    sc_screen_mode = SC_STATION_DOCKED;
    if (kz_set_camera_kind)
        kz_set_camera_kind(7);
    dc_enter_dock();
}

// ship city P C: the player landed at city C of planet P, the current planet, on the landed screen.
void hr_ship_city(const HostScriptCommand &command)
{
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    const uint32_t planet = static_cast<uint32_t>(std::atoi(command.args[1]));
    const int32_t city = std::atoi(command.args[2]);
    const PLT_planet *p = sl_planets && planet < static_cast<uint32_t>(PL_MAX_PLANETS) ? &sl_planets[planet] : nullptr;
    if (!player || !p || planet != sl_system_state.current_planet || city < 0 ||
        static_cast<uint32_t>(city) >= p->city_count) {
        LOG_ERROR("Script ship city: city %d of planet %u is not a city of the current planet",
                  static_cast<int>(city), planet);
        return;
    }
    player->mode = KZ_MODE_CITY_LANDED;
    player->landing_planet = planet;
    player->landing_city = city;
    player->speed = player->acceleration = 0.0f;
    sc_screen_mode = SC_CITY_DOCKED;
    dc_enter_dock();
}

// ship hold S R N: a hold count of the player's ship; while docked the settled copy too, so the
// change is no trade.
void hr_ship_hold(const HostScriptCommand &command)
{
    if (!kz_ships) {
        LOG_ERROR("Script ship hold: the player's ship is not there");
        return;
    }
    const uint32_t section = static_cast<uint32_t>(std::atoi(command.args[1]));
    const uint32_t row = static_cast<uint32_t>(std::atoi(command.args[2]));
    const uint32_t count = static_cast<uint32_t>(std::atoi(command.args[3]));
    uint32_t rows = 0;
    int32_t *copy = dc_hold_copy(section, &rows);
    if (!copy || row >= rows) {
        LOG_ERROR("Script ship hold: no row %u in section %u", row, section);
        return;
    }
    kz_ships[0].holds[section][row] = count;
    const uint8_t mode = kz_ships[0].mode;
    if (mode == KZ_MODE_STATION_DOCKED || mode == KZ_MODE_CITY_LANDED)
        copy[row] = static_cast<int32_t>(count);
    dc_create_shop_lists();
}

/*
ship face asteroid|fragment: the player's ship turns where it is to the nearest ring asteroid the
last cull kept near and not destroyed, or to the nearest live fragment, keeping its speed; none
there is logged and nothing turns.
*/
void hr_ship_face(const HostScriptCommand &command)
{
    RNT_poly *p = kz_ships ? kz_ships[0].poly : nullptr;
    const float from[3] = {p ? p->x : 0.0f, p ? p->y : 0.0f, p ? p->z : 0.0f};
    float at[3];
    if (!p || !frrg_det_nearest(from, std::strcmp(command.args[1], "fragment") == 0, at)) {
        LOG_ERROR("Script ship face: no %s near", command.args[1]);
        return;
    }
    hr_turn_to(p, at);
}

// ship select HIP | ship target N|last: the map's selection, and the target display's ship.
void hr_ship(const HostScriptCommand &command)
{
    if (std::strcmp(command.args[0], "face") == 0) {
        hr_ship_face(command);
        return;
    }
    if (std::strcmp(command.args[0], "dock") == 0) {
        hr_ship_dock(command);
        return;
    }
    if (std::strcmp(command.args[0], "city") == 0) {
        hr_ship_city(command);
        return;
    }
    if (std::strcmp(command.args[0], "hold") == 0) {
        hr_ship_hold(command);
        return;
    }
    if (std::strcmp(command.args[0], "cash") == 0) {
        if (kz_ships)
            kz_ships[0].cash = static_cast<uint32_t>(std::strtol(command.args[1], nullptr, 10));
        dc_update_shop_status();
        return;
    }
    if (std::strcmp(command.args[0], "select") == 0) {
        int hip = std::atoi(command.args[1]);
        int star = gldb_find_hip_id(hip);
        if (star < 0) {
            LOG_ERROR("Script ship select: no star has catalogue number %d", hip);
            return;
        }
        gl_sel_star_id = star;
        return;
    }
    if (std::strcmp(command.args[0], "squadron") == 0) {
        hr_squadron(command);
        return;
    }
    if (std::strcmp(command.args[0], "crime") == 0) {
        hr_ship_crime(command);
        return;
    }
    if (std::strcmp(command.args[0], "damage") == 0) {
        dc_damage_player_ship();
        return;
    }
    int32_t ship = std::strcmp(command.args[1], "last") == 0 ? hr_last_placed
                                                              : std::atoi(command.args[1]);
    if (ship < 0 || !tg_set_target_ship(static_cast<uint32_t>(ship)))
        LOG_ERROR("Script ship target: ship %d is not in use", static_cast<int>(ship));
}

// forsale STATION MASK: a ship of the mask for sale at the station, docked in a free port.
void hr_forsale(const HostScriptCommand &command)
{
    dc_place_ship_for_sale(static_cast<uint32_t>(std::atoi(command.args[0])),
                           static_cast<uint32_t>(std::atoi(command.args[1])));
}

// screen N: the screen mode from this frame on, for the screens no key reaches.
void hr_screen(const HostScriptCommand &command)
{
    sc_screen_mode = static_cast<uint32_t>(std::atoi(command.args[0]));
}

/*
load full|jump NAME: loads "user/saves/NAME" as the LOAD or JUMP button does, and writes the `load`
line with the result and the message text (empty on success).
*/
void hr_load(const HostScriptCommand &command)
{
    char path[128], message[LD_MESSAGE_SIZE] = "";
    std::snprintf(path, sizeof path, "user/saves/%s", command.args[1]);
    const bool full = std::strcmp(command.args[0], "full") == 0;
    const int result = full ? ld_load_game(path, message) : ld_jump_load_game(path, message);
    host_dump_line("load", "%s %s %d \"%s\"", command.args[0], command.args[1], result, message);
}

/*
aim animal: the player, where it stands and at rest, turns to face the nearest live animal of the
last cull's "Near Animal" list (the animals the guns' tests read), rolled level with its ground;
diag_fl.txt gets "Aimed at animal N distance D". With no live animal there nothing turns.
*/
void hr_aim_animal()
{
    if (!kz_ships || !kz_ships[0].poly || !fran_near_animals) {
        LOG_ERROR("Script aim: no live animal near");
        return;
    }
    const uint32_t count = fran_near_count < static_cast<uint32_t>(FR_MAX_ANIMALS)
                               ? fran_near_count
                               : static_cast<uint32_t>(FR_MAX_ANIMALS);
    // A merge empties the list, so the frame after one finds no animal until the next cull.
    int best = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const FRT_animal *a = fran_near_animals[i].animal;
        if (!a || a->dead ||
            (best >= 0 && fran_near_animals[i].distance >= fran_near_animals[best].distance))
            continue;
        best = static_cast<int>(i);
    }
    if (best < 0) {
        LOG_ERROR("Script aim: no live animal near");
        return;
    }
    const RNT_poly *p = kz_ships[0].poly;
    const float at[3] = {p->x, p->y, p->z};
    const FRT_animal *a = fran_near_animals[best].animal;
    hr_put_player(at, a->position);
    // Level with the animal's ground, so that a snapshot shows it standing.
    const float below[3] = {at[0] + a->down[0] * 100000.0f, at[1] + a->down[1] * 100000.0f,
                            at[2] + a->down[2] * 100000.0f};
    hr_level_roll(kz_ships[0].poly, below);
    ut_diag("\nAimed at animal %d distance %.0f", best,
            static_cast<double>(fran_near_animals[best].distance));
}

/*
aim tree: the player, where it stands and at rest, turns to face the nearest standing tree of the
last cull's nearby list, at the point the guns' tree tests aim at (0.6 of its model's radius up the
trunk); diag_fl.txt gets "Aimed at tree N distance D". With no such tree nothing turns.
*/
void hr_aim(const HostScriptCommand &command)
{
    if (std::strcmp(command.args[0], "animal") == 0) {
        hr_aim_animal();
        return;
    }
    if (!kz_ships || !kz_ships[0].poly || !frve_nearby_trees) {
        LOG_ERROR("Script aim: no standing tree near");
        return;
    }
    const uint32_t count = frve_near_count < static_cast<uint32_t>(FR_MAX_TREES)
                               ? frve_near_count
                               : static_cast<uint32_t>(FR_MAX_TREES);
    int best = -1;
    float point[3] = {}, below[3] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const FRT_tree *t = frve_nearby_trees[i].tree;
        const SPT_d3d_poly_def *model = t && !t->destroyed ? frve_model(t->lods[0]) : nullptr;
        if (!model || (best >= 0 && frve_nearby_trees[i].distance >= frve_nearby_trees[best].distance))
            continue;
        best = static_cast<int>(i);
        for (int k = 0; k < 3; ++k) {
            point[k] = t->position[k] + t->up[k] * 0.6f * model->radius;
            below[k] = t->position[k] - t->up[k] * 100000.0f;
        }
    }
    if (best < 0) {
        LOG_ERROR("Script aim: no standing tree near");
        return;
    }
    const RNT_poly *p = kz_ships[0].poly;
    const float at[3] = {p->x, p->y, p->z};
    hr_put_player(at, point);
    // Level with the tree's ground, so that a snapshot shows it standing.
    hr_level_roll(kz_ships[0].poly, below);
    ut_diag("\nAimed at tree %d distance %.0f", best,
            static_cast<double>(frve_nearby_trees[best].distance));
}

// Frames that only wait for a state go on without GL drawing anything; the game does all else.
void hr_draw(const HostScriptCommand &command)
{
    host_gfx_set_drawing(std::strcmp(command.args[0], "on") == 0);
}

constexpr HarnessVerb harness_verbs[] = {
    {"jump", hr_jump},
    {"near", hr_near},
    {"place", hr_place},
    {"ship", hr_ship},
    {"pointer", hr_pointer},
    {"screen", hr_screen},
    {"clock", hr_clock},
    {"forsale", hr_forsale},
    {"contract", hr_contract},
    {"load", hr_load},
    {"aim", hr_aim},
    {"draw", hr_draw},
    {nullptr, nullptr}, // ends the table
};

bool hr_pointer_pending = false;
int32_t hr_pointer_x = 0, hr_pointer_y = 0;

// The pointer stands at a screen pixel from this frame on, as if the mouse had moved there.
void hr_pointer(const HostScriptCommand &command)
{
    hr_pointer_x = static_cast<int32_t>(std::strtol(command.args[0], nullptr, 10));
    hr_pointer_y = static_cast<int32_t>(std::strtol(command.args[1], nullptr, 10));
    hr_pointer_pending = true;
}

} // namespace

/*
==================
hr_take_pointer

The position a `pointer` line set for this frame, once; the mouse read puts the pointer there
before it adds the frame's motion.
==================
*/
bool hr_take_pointer(int32_t *x, int32_t *y)
{
    if (!hr_pointer_pending)
        return false;
    hr_pointer_pending = false;
    *x = hr_pointer_x;
    *y = hr_pointer_y;
    return true;
}

/*
==================
hr_open_dump

A test never runs without the observations it asked for: a dump file that cannot be written ends
the program.
==================
*/
void hr_open_dump()
{
    if (host_dump_open() != 0)
        LOG_FATAL("Unable to open dump file %s", host_env_text("DEEPFIELD_DUMP"));
}

/*
==================
hr_run_script_commands

Runs at the very start of a frame, before input is read, so a verb acts on the frame its line names.
==================
*/
void hr_run_script_commands()
{
    host_dump_set_frame(game_frame_count);
    if (!host_script_active())
        return;
    host_script_set_frame(game_frame_count);
    HostScriptCommand command;
    while (host_script_next_command(&command)) {
        const HarnessVerb *found = nullptr;
        for (const HarnessVerb *verb = harness_verbs; verb->name && !found; ++verb)
            if (std::strcmp(verb->name, command.verb) == 0)
                found = verb;
        if (found)
            found->run(command);
        else
            LOG_ERROR("Script verb %s is not handled by this game", command.verb);
    }
}

/*
==================
hr_dump_player

The player's line of the dump file, written where the frame's movement is final.
==================
*/
void hr_dump_player()
{
    if (!host_dump_active() || !kz_ships || !kz_ships[0].poly)
        return;
    const KZSHT_ship &s = kz_ships[0];
    const RNT_poly *p = s.poly;
    host_dump_line("player", "%.9g %.9g %.9g %.9g %.9g %.9g %u %u %u %.9g %.9g %d %d %u %u %u %u",
                   p->x, p->y, p->z, p->forward[0] * s.speed, p->forward[1] * s.speed,
                   p->forward[2] * s.speed, p->ax, p->ay,
                   p->az, s.speed, s.acceleration, s.hull, s.shields, s.mode, s.mode_counter,
                   sc_screen_mode, sc_view_kind);
    host_dump_line("surface", "alt %.9g %u", static_cast<double>(s.altitude), s.ground_face);
    host_dump_line("hold", "total %u %u %u", s.cash, kzsh_det_cargo_load(&s), s.design.cargo_capacity);
    for (uint32_t section = 0; section < static_cast<uint32_t>(KZSH_HOLD_GROUPS); ++section)
        for (uint32_t row = 0; row < static_cast<uint32_t>(KZSH_MAX_HOLD_ROWS); ++row)
            if (s.holds[section][row] != 0)
                host_dump_line("hold", "item %u %u %u", section, row, s.holds[section][row]);
    dc_dump_market();
    dc_dump_fitting();
}

/*
==================
hr_dump_hud

The cockpit's line after the 2-D pass: target, marker, radar and which cockpit windows show.
==================
*/
void hr_dump_hud()
{
    if (!host_dump_active())
        return;
    char vis[SCWN_WINDOWS + 1] = {};
    WNT_window *const set[SCWN_WINDOWS] = {scwn_rem_view_win, scwn_target_win, scwn_radar_win, scwn_status_win,
                                           scwn_cmd_win, scwn_error_win, scwn_salvage_win, &scwn_ship_win,
                                           &scwn_msg_win, &scwn_mission_win};
    for (int i = 0; i < SCWN_WINDOWS; ++i)
        vis[i] = set[i] && !set[i]->hidden ? '1' : '0';
    host_dump_line("hud", "%u %u %u %d %d %d %c %d %d %u %d %u %u %s", sc_screen_mode, tg_target_kind,
                   tg_target_ship, tg_target_lock, tg_marker.sx, tg_marker.sy, tg_marker.drawn, tg_marker.range,
                   tg_marker.weapon_range, rd_range, scwn_radar_win ? scwn_radar_win->width : 0,
                   rd_aggressor_count, rd_aggressor_ship, vis);
    host_dump_line("hud", "tactical %u %u %u %d %d %.9g %d", lr_ship_count, lr_selected_ship, lr_sort_key,
                   tc_cam_elevation, tc_cam_azimuth, static_cast<double>(tc_cam_distance), tc_picked_ship());
}
