// Docking at space stations: the request and the port it reserves, the approach in four modes, the
// docked wait, undocking, keeping clear of a station, and the camera of the docked view.
#include "base/maths.h"
#include "base/screen.h"
#include "ships/ships.h"
#include "trade/trade.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr uint32_t KZDK_FREE = 0xFFFFFFFFu;
constexpr uint8_t KZDK_MODE_P1 = 33, KZDK_MODE_P2 = 34, KZDK_MODE_P3 = 35;
constexpr uint8_t KZDK_MODE_ASKING = 41; // an avoiding ship asking to dock, for one call

KZSHT_ship *kzdk_ship(uint32_t index)
{
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return nullptr;
    return &kz_ships[index];
}

// Indices come from ship records, nav targets and saved games: anything but a station in use is none.
KZSTT_station *kzdk_station(int64_t index)
{
    if (!kzst_stations || index < 0 || index >= KZST_MAX_STATIONS || !kzst_stations[index].in_use)
        return nullptr;
    return &kzst_stations[index];
}

KZSTT_dock_port *kzdk_port(const KZSHT_ship *s)
{
    KZSTT_station *st = kzdk_station(s->station);
    if (!st || s->port < 0 || s->port >= KZST_PORTS)
        return nullptr;
    return &st->ports[s->port];
}

MTT_vector kzdk_pos(const KZSHT_ship *s)
{
    return {s->poly->x, s->poly->y, s->poly->z};
}

void kzdk_move_by(KZSHT_ship *s, const MTT_vector &v, float k)
{
    s->poly->x += v.x * k;
    s->poly->y += v.y * k;
    s->poly->z += v.z * k;
}

// a - b, its length in *length, normalised unless the length is 0 (then left as it is).
MTT_vector kzdk_unit(const float *a, const float *b, float *length)
{
    MTT_vector d = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    float l = mt_det_vector_length(&d);
    if (l > 0.0f)
        mt_div_vector(&d, l);
    if (length)
        *length = l;
    return d;
}

float kzdk_ship_point(const KZSHT_ship *s, const float *point, MTT_vector *unit)
{
    const float at[3] = {s->poly->x, s->poly->y, s->poly->z};
    float length;
    MTT_vector u = kzdk_unit(at, point, &length);
    if (unit)
        *unit = u;
    return length;
}

// How far the centre of a docked ship rests outside its port: nothing in the design names the
// length, so the design's radius stands for it.
float kzdk_docking_offset(const KZSHT_ship *s)
{
    return s->design.radius;
}

uint32_t kzdk_turn_rate(const KZSHT_ship *s)
{
    return s->design.max_rotation > 0 ? s->design.max_rotation : 1;
}

// Angle about the station's axis, tenths of a degree 0-3599, of an offset in the station's frame.
int32_t kzdk_axis_angle(const MTT_vector &p)
{
    double a = std::atan2(static_cast<double>(p.x), static_cast<double>(p.z)) * 3600.0 /
               6.2831854820251465;
    int32_t angle = static_cast<int32_t>(std::trunc(a));
    if (angle < 0)
        angle += 3600;
    if (angle >= 3600)
        angle -= 3600;
    return angle;
}

MTT_vector kzdk_station_frame(const KZSTT_station *st, const KZSHT_ship *s, const float *origin)
{
    MTT_vector p = {s->poly->x - origin[0], s->poly->y - origin[1], s->poly->z - origin[2]};
    mt_inv_rotate_vector(&p, st->angles[0], st->angles[1], st->angles[2]);
    return p;
}

// Speed control towards a goal d away: brake when the stopping time runs past the time to go,
// gain speed unless already twice as fast as needed; then move.
void kzdk_speed_control(KZSHT_ship *s, float d)
{
    float &v = s->speed, &a = s->acceleration;
    if (v > 0.0f && a != 0.0f && v / a > d / v) {
        a = 0.1f;
        v -= a;
    }
    if (!(v != 0.0f && a != 0.0f && 2.0f * v / a >= d / v)) {
        a = 0.1f;
        v += a;
        if (v > s->max_speed)
            v = s->max_speed;
    }
    kzdk_move_by(s, {s->poly->forward[0], s->poly->forward[1], s->poly->forward[2]}, s->speed);
}

// A docking mode whose station or port no longer exists ends: the player flies by hand again.
void kzdk_lose_station(KZSHT_ship *s)
{
    s->station = s->port = -1;
    s->mode = s->player ? KZ_MODE_USER : KZ_MODE_ENDED;
    s->mode_counter = 0;
}

// Heads along the unit vector to a goal with the undocking up vector; the goal reached within
// `arrival` ends the mode.
void kzdk_leave_towards(KZSHT_ship *s, uint32_t index, bool fast, float arrival)
{
    float d;
    const float at[3] = {s->poly->x, s->poly->y, s->poly->z};
    MTT_vector f = kzdk_unit(s->nav_point, at, &d);
    if (d > 0.0f) {
        s->poly->forward[0] = f.x;
        s->poly->forward[1] = f.y;
        s->poly->forward[2] = f.z;
    }
    if (fast) {
        s->acceleration = 0.5f;
        s->speed += 0.5f;
        if (s->speed > 30.0f * s->max_speed)
            s->speed = 30.0f * s->max_speed;
        kzdk_move_by(s, f, s->speed);
    } else {
        kzdk_speed_control(s, d);
    }
    if (d > 0.0f) {
        const MTT_vector up = {s->undock_up[0], s->undock_up[1], s->undock_up[2]};
        kz_set_ship_axes(index, &up, &f, 0, 0, 1);
    }
    if (d < arrival) {
        kz_reset_orientation(s->poly);
        s->mode = KZ_MODE_ENDED;
        s->mode_counter = 0;
        s->station = -1;
    }
}

} // namespace

/*
==================
kzdk_free_stale_ports

A reservation stands while its ship is in the table with a model in use and in a docking mode;
an occupant outside the table is stale too.
==================
*/
void kzdk_free_stale_ports(uint32_t station)
{
    KZSTT_station *st = kzdk_station(station);
    if (!st || !kz_ships)
        return;
    for (KZSTT_dock_port &port : st->ports) {
        if (port.occupant == KZDK_FREE)
            continue;
        const KZSHT_ship *s =
            port.occupant < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[port.occupant] : nullptr;
        bool live = s && s->poly && s->poly->in_use && s->mode >= KZ_MODE_STATION_DOCK_INIT + 1 &&
                    s->mode <= KZ_MODE_STATION_FRC_DOCK;
        if (!live)
            port.occupant = KZDK_FREE;
    }
}

/*
==================
kzdk_request_docking

The first station by index whose reach (1.8 radii) holds the ship; the port it faces, else the
nearest free one either side. A player already on the way keeps the port it has.
==================
*/
uint32_t kzdk_request_docking(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return 4;
    uint8_t m = s->mode;
    if (m >= KZDK_MODE_P1 && m <= KZDK_MODE_P3)
        return s->player ? 0 : 4;
    if (!(m == KZ_MODE_USER || m == KZ_MODE_STATION_DOCK_INIT || m == KZDK_MODE_ASKING ||
          (m >= 96 && m <= 99)))
        return 4;
    int32_t found = -1;
    float distance = 0.0f;
    for (int32_t i = 0; i < KZST_MAX_STATIONS && found < 0; ++i) {
        const KZSTT_station *st = kzdk_station(i);
        if (!st || st->part_count == 0)
            continue;
        float d = kzdk_ship_point(s, st->position, nullptr);
        if (st->radius * 1.8f > d) {
            found = i;
            distance = d;
        }
    }
    if (found < 0)
        return 1;
    KZSTT_station *st = &kzst_stations[found];
    if (st->radius * 0.8f > distance && m != KZDK_MODE_ASKING)
        return 2;
    kzdk_free_stale_ports(static_cast<uint32_t>(found));
    int32_t facing = kzdk_axis_angle(kzdk_station_frame(st, s, st->position)) / 100;
    for (int32_t k = 0; k <= 18; ++k) {
        for (int32_t n : {(facing + k) % KZST_PORTS, ((facing - k) % KZST_PORTS + KZST_PORTS) % KZST_PORTS}) {
            if (st->ports[n].occupant != KZDK_FREE)
                continue;
            st->ports[n].occupant = ship;
            s->mode = KZDK_MODE_P1;
            s->station = found;
            s->port = n;
            return 0;
        }
    }
    return 3;
}

/*
==================
kzdk_dock_at_station

Straight into the first free port, docked. A port the ship still held elsewhere is given up first,
so no port stays reserved for a ship docked somewhere else.
==================
*/
int kzdk_dock_at_station(uint32_t ship, uint32_t station)
{
    KZSHT_ship *s = kzdk_ship(ship);
    KZSTT_station *st = kzdk_station(station);
    if (!s || !st || st->part_count == 0)
        return 3;
    kzdk_free_stale_ports(station);
    for (int32_t n = 0; n < KZST_PORTS; ++n) {
        if (st->ports[n].occupant != KZDK_FREE)
            continue;
        kzdk_release_port(ship);
        s->mode = KZ_MODE_STATION_DOCKED;
        s->station = static_cast<int32_t>(station);
        s->port = n;
        s->speed = s->acceleration = 0.0f;
        st->ports[n].occupant = ship;
        kzdk_place_at_port(ship);
        return 0;
    }
    return 3;
}

/*
==================
kzdk_release_port

Only a port this ship holds is freed; a ship without one changes nothing.
==================
*/
void kzdk_release_port(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    if (KZSTT_dock_port *port = kzdk_port(s))
        if (port->occupant == ship)
            port->occupant = KZDK_FREE;
    s->station = s->port = -1;
}

/*
==================
kzdk_place_at_port

An AI ship rests its docking offset outside its port, facing the station.
==================
*/
uint32_t kzdk_place_at_port(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s || s->player)
        return 0;
    const KZSTT_dock_port *port = kzdk_port(s);
    if (!port)
        return 0;
    const KZSTT_station *st = &kzst_stations[s->station];
    MTT_vector u = kzdk_unit(port->world, st->centre, nullptr);
    float offset = kzdk_docking_offset(s);
    s->poly->x = port->world[0] + u.x * offset;
    s->poly->y = port->world[1] + u.y * offset;
    s->poly->z = port->world[2] + u.z * offset;
    kzdk_align_with_station(ship, 0);
    return 0;
}

/*
==================
kzdk_align_with_station

Up along the station's axis, forward towards the station across it. 1 when aligned.
==================
*/
uint32_t kzdk_align_with_station(uint32_t ship, uint32_t gradual)
{
    KZSHT_ship *s = kzdk_ship(ship);
    const KZSTT_station *st = s ? kzdk_station(s->station) : nullptr;
    if (!st)
        return 0;
    const MTT_vector up = {st->up[0], st->up[1], st->up[2]};
    const MTT_vector to_station = {st->position[0] - s->poly->x, st->position[1] - s->poly->y,
                                   st->position[2] - s->poly->z};
    return kz_set_ship_axes(ship, &up, &to_station, 1, 1, gradual);
}

/*
==================
kzdk_dock_init

Flies at the nav-target station and asks for a port every frame until one is granted.
==================
*/
void kzdk_dock_init(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    const KZSTT_station *st =
        s->nav_kind == KZNV_KIND_STATION ? kzdk_station(static_cast<int64_t>(s->nav_index)) : nullptr;
    if (!st) {
        kzdk_lose_station(s);
        return;
    }
    MTT_vector from = kzdk_pos(s), to = {st->position[0], st->position[1], st->position[2]};
    float distance;
    uint32_t tx, ty, tz;
    kz_det_direction_to_point(&from, &to, &distance, &tx, &ty, &tz);
    int32_t dx = static_cast<int32_t>(tx), dy = static_cast<int32_t>(ty);
    kz_turn_towards(static_cast<int32_t>(kzdk_turn_rate(s)), &s->poly->ax, &s->poly->ay, &dx, &dy);
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, s->poly->ax, s->poly->ay, s->poly->az);
    s->poly->forward[0] = f.x, s->poly->forward[1] = f.y, s->poly->forward[2] = f.z;
    kz_level_with_planet(s);
    kzdk_speed_control(s, distance);
    kzdk_request_docking(ship);
}

/*
==================
kzdk_dock_p1

Stops and turns to the station's attitude.
==================
*/
void kzdk_dock_p1(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    if (!kzdk_port(s)) {
        kzdk_lose_station(s);
        return;
    }
    uint32_t aligned = kzdk_align_with_station(ship, 1);
    kz_reset_orientation(s->poly);
    if (aligned) {
        s->mode = KZDK_MODE_P2;
        s->speed = s->acceleration = 0.0f;
    }
}

/*
==================
kzdk_dock_p2

Into the port plane, out of the station's body, then round the axis the shorter way to the port's
angle; half a turn apart it goes the negative way.
==================
*/
void kzdk_dock_p2(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    if (!kzdk_port(s)) {
        kzdk_lose_station(s);
        return;
    }
    const KZSTT_station *st = &kzst_stations[s->station];
    const MTT_vector up = {st->up[0], st->up[1], st->up[2]};
    const MTT_vector p = kzdk_station_frame(st, s, st->centre);
    const float distance = kzdk_ship_point(s, st->centre, nullptr);
    const float r = st->radius;
    bool in_plane = false;
    if (std::fabs(p.y) <= 5.0f) {
        kzdk_move_by(s, up, -p.y);
        in_plane = true;
    } else {
        kzdk_move_by(s, up, p.y >= 0.0f ? -5.0f : 5.0f);
    }
    if (r * 1.1f > distance) {
        MTT_vector out;
        kzdk_ship_point(s, st->centre, &out);
        kzdk_move_by(s, out, 5.0f);
    }
    const int32_t port_angle = s->port * 100;
    const int32_t angle = kzdk_axis_angle(p);
    const int32_t gap = std::abs(port_angle - angle);
    if (gap > 2) {
        const uint32_t step = gap > 3 ? 2 : 1;
        const bool positive = (angle < port_angle && gap < 1800) || (angle > port_angle && gap >= 1801);
        MTT_vector q = kzdk_station_frame(st, s, st->centre);
        mt_rotate_vector(&q, 0, positive ? step : 3600 - step, 0);
        mt_rotate_vector(&q, st->angles[0], st->angles[1], st->angles[2]);
        s->poly->x = q.x + st->centre[0];
        s->poly->y = q.y + st->centre[1];
        s->poly->z = q.z + st->centre[2];
    }
    const uint32_t aligned = kzdk_align_with_station(ship, 1);
    if (in_plane && aligned && gap <= 2 && r * 1.1f <= distance)
        s->mode = KZDK_MODE_P3;
}

/*
==================
kzdk_dock_p3

In along the port's line until the ship's centre is its docking offset outside the port; the
player then enters the docked screen.
==================
*/
void kzdk_dock_p3(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    const KZSTT_dock_port *port = kzdk_port(s);
    if (!port) {
        kzdk_lose_station(s);
        return;
    }
    const KZSTT_station *st = &kzst_stations[s->station];
    float ring;
    kzdk_unit(port->world, st->centre, &ring);
    MTT_vector out;
    const float gap = kzdk_ship_point(s, st->centre, &out) - kzdk_docking_offset(s);
    if (gap >= ring) {
        kzdk_move_by(s, out, -5.0f);
        kzdk_align_with_station(ship, 1);
        return;
    }
    s->mode = KZ_MODE_STATION_DOCKED;
    if (s->player) {
        sc_screen_mode = SC_STATION_DOCKED;
        if (kz_set_camera_kind)
            kz_set_camera_kind(7);
        dc_enter_dock();
    }
}

/*
==================
kzdk_docked

An AI ship waits out its mode's limit (far ships count their elapsed frames), then leaves repaired.
==================
*/
void kzdk_docked(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s || s->player)
        return;
    s->mode_counter += s->far ? s->step : 1;
    if (s->mode_counter > s->mode_duration) {
        kzshdm_repair_ship(s);
        s->mode = KZ_MODE_ENDED;
        s->mode_counter = 0;
    }
}

/*
==================
kzdk_start_undocking

Backs out along the port's line to twice the port ring's radius, then gives up the port. The player
flies by hand from there; an AI ship heads for a departure point below and beyond the station.
==================
*/
void kzdk_start_undocking(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    if (s->player && s->mode != KZ_MODE_STATION_UNDOCK_P1) {
        sc_screen_mode = SC_FLIGHT;
        if (kz_set_camera_kind)
            kz_set_camera_kind(0);
    }
    s->mode = KZ_MODE_STATION_UNDOCK_P1;
    const KZSTT_dock_port *port = kzdk_port(s);
    if (!port) {
        kzdk_lose_station(s);
        return;
    }
    const KZSTT_station *st = &kzst_stations[s->station];
    float ring;
    kzdk_unit(port->world, st->centre, &ring);
    MTT_vector u;
    const float distance = kzdk_ship_point(s, st->centre, &u);
    if (2.0f * ring > distance) {
        kzdk_move_by(s, u, 5.0f);
        return;
    }
    kz_reset_orientation(s->poly);
    if (s->player) {
        s->mode = KZ_MODE_USER;
    } else {
        s->mode = KZ_MODE_STATION_UNDOCK_P2;
        s->mode_counter = 0;
        const float out[3] = {u.x, u.y, u.z};
        for (int k = 0; k < 3; ++k) {
            s->nav_point[k] = st->centre[k] - 1500.0f * out[k] - 2500.0f * st->up[k];
            s->undock_up[k] = st->up[k];
        }
    }
    kzdk_release_port(ship);
}

void kzdk_undock_p2(uint32_t ship)
{
    if (KZSHT_ship *s = kzdk_ship(ship))
        kzdk_leave_towards(s, ship, false, 4000.0f);
}

void kzdk_dock_oor(uint32_t ship)
{
    if (KZSHT_ship *s = kzdk_ship(ship))
        kzdk_leave_towards(s, ship, true, 500.0f);
}

/*
==================
kzst_avoid_station

Flies straight away from the nearest station until 2.5 combined radii out; a ship within 2000 units
asks to dock instead, not refused as too close.
==================
*/
void kzst_avoid_station(uint32_t ship)
{
    KZSHT_ship *s = kzdk_ship(ship);
    if (!s)
        return;
    const KZSTT_station *st = kzdk_station(s->nearest_station);
    if (!st) {
        s->mode = KZ_MODE_ENDED;
        return;
    }
    MTT_vector from = kzdk_pos(s);
    const float at[3] = {from.x, from.y, from.z};
    MTT_vector away = kzdk_unit(at, st->position, nullptr);
    MTT_vector goal = {st->position[0] + away.x * 100000.0f, st->position[1] + away.y * 100000.0f,
                       st->position[2] + away.z * 100000.0f};
    float distance;
    uint32_t tx, ty, tz;
    kz_det_direction_to_point(&from, &goal, &distance, &tx, &ty, &tz);
    int32_t dx = static_cast<int32_t>(tx), dy = static_cast<int32_t>(ty);
    kz_turn_towards(static_cast<int32_t>(kzdk_turn_rate(s)), &s->poly->ax, &s->poly->ay, &dx, &dy);
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, s->poly->ax, s->poly->ay, s->poly->az);
    s->poly->forward[0] = f.x, s->poly->forward[1] = f.y, s->poly->forward[2] = f.z;
    s->acceleration = 0.1f;
    s->speed += 0.1f;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    kzdk_move_by(s, f, s->speed);
    if (s->nearest_station_radii > 2.5f)
        s->mode = KZ_MODE_ENDED;
    if (s->nearest_station_distance <= 2000.0f) {
        s->mode = KZDK_MODE_ASKING;
        if (kzdk_request_docking(ship) != 0)
            s->mode = KZ_MODE_AVOID_STATION;
    }
}

/*
==================
kzdk_set_docking_camera

Out beyond the player's port at 2.5 station radii and a quarter radius below the port plane,
looking back at the station with its up.
==================
*/
void kzdk_set_docking_camera()
{
    KZSHT_ship *s = kzdk_ship(0);
    const KZSTT_dock_port *port = s ? kzdk_port(s) : nullptr;
    if (!port)
        return;
    const KZSTT_station *st = &kzst_stations[s->station];
    MTT_vector u = kzdk_unit(port->world, st->centre, nullptr);
    const float r = st->radius;
    sc_view.x = st->position[0] + u.x * 2.5f * r - st->up[0] * 0.25f * r;
    sc_view.y = st->position[1] + u.y * 2.5f * r - st->up[1] * 0.25f * r;
    sc_view.z = st->position[2] + u.z * 2.5f * r - st->up[2] * 0.25f * r;
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    MTT_vector look = kzdk_unit(st->position, camera, nullptr);
    MTT_vector up = {st->up[0], st->up[1], st->up[2]};
    mt_det_vector_angles(&look, &up, &sc_view.ax, &sc_view.ay, &sc_view.az);
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = f.x, sc_view.forward[1] = f.y, sc_view.forward[2] = f.z;
    sc_view.speed = 0.0f;
}
