// The autopilot: flying a ship to a ship, station, planet, city or surface point around the
// planets and stations on the way, and the player's requests for it.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <cmath>

namespace {

// A snapshot of where a ship stands relative to the current planet. An invalid frame keeps radius
// 0 and distances of 1e11, so every "below this height" or "within this many radii" test on it
// fails.
struct KZNVT_planet_frame {
    bool valid;
    MTT_vector centre;
    float radius;
    float dc; // the ship's distance from the centre
    float h;  // its height above the sphere
};

// Returns null when the ship table is missing or the index is past KZ_MAX_SHIPS. It does not check
// whether the slot holds a live ship; callers test poly for that.
KZSHT_ship *kznv_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// Reads the ship's model position, so s->poly must be non-null.
MTT_vector kznv_position(const KZSHT_ship *s)
{
    return {s->poly->x, s->poly->y, s->poly->z};
}

float kznv_distance(const MTT_vector &a, const MTT_vector &b)
{
    MTT_vector d = {b.x - a.x, b.y - a.y, b.z - a.z};
    return mt_det_vector_length(&d);
}

MTT_vector kznv_point(const float *p)
{
    return {p[0], p[1], p[2]};
}

void kznv_store(float *out, const MTT_vector &v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Returns null when there is no planet table, when the index is past the system's planet count or
// PL_MAX_PLANETS, or when the planet has no model. Callers may therefore use p->poly without
// checking it again.
const PLT_planet *kznv_planet(uint32_t index)
{
    if (!sl_planets || index >= sl_system_state.planet_count ||
        index >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return nullptr;
    const PLT_planet *p = &sl_planets[index];
    return p->poly ? p : nullptr;
}

// When the system has no usable current planet, the frame stays invalid with its huge distances,
// and all planet-relative steering is skipped.
KZNVT_planet_frame kznv_current_planet(const KZSHT_ship *s)
{
    KZNVT_planet_frame f = {false, {0.0f, 0.0f, 0.0f}, 0.0f, 1e11f, 1e11f};
    const PLT_planet *p = kznv_planet(sl_system_state.current_planet);
    if (!p)
        return f;
    f.valid = true;
    f.centre = {p->poly->x, p->poly->y, p->poly->z};
    f.radius = p->radius;
    f.dc = kznv_distance(kznv_position(s), f.centre);
    f.h = f.dc - f.radius;
    return f;
}

// The number of frames one update stands for: the ship's step count for a far ship (far == 1) with
// a positive step, otherwise 1. Speed, acceleration and turn rate are all multiplied by it.
uint32_t kznv_n(const KZSHT_ship *s)
{
    return s->far == 1 && s->step > 0 ? s->step : 1;
}

// A ship's step ends with the mode: the player's ship flies by hand again, others let their role
// choose what follows.
void kznv_end_mode(KZSHT_ship *s)
{
    s->mode = s->player ? KZ_MODE_USER : KZ_MODE_ENDED;
}

// A point 4000 above a point of a planet's model.
MTT_vector kznv_above_surface(const PLT_planet *p, const float *model_point)
{
    // Rotates the model point into world orientation, then stretches it along its own radial by
    // (len + 4000) / len. For example, a vertex 6000 from the centre is scaled by 10000/6000 to
    // lie 10000 out. A zero-length point is left at the centre.
    MTT_vector v = kznv_point(model_point);
    mt_rotate_vector(&v, p->poly->ax, p->poly->ay, p->poly->az);
    float len = mt_det_vector_length(&v);
    if (len > 0.0f) {
        float k = (len + 4000.0f) / len;
        v = {v.x * k, v.y * k, v.z * k};
    }
    return {v.x + p->poly->x, v.y + p->poly->y, v.z + p->poly->z};
}

// City targets pack the planet into the low 16 bits of nav_index. Planet and surface targets hold
// the planet index directly. Every other kind has no planet and gives -1.
int32_t kznv_target_planet(const KZSHT_ship *s)
{
    switch (s->nav_kind) {
    case KZNV_KIND_CITY: return static_cast<int32_t>(s->nav_index & 0xFFFF);
    case KZNV_KIND_PLANET:
    case KZNV_KIND_SURFACE: return static_cast<int32_t>(s->nav_index);
    default: return -1;
    }
}

// Normalises both vectors before the dot product. A zero vector stays zero and so gives a cosine
// of 0.
float kznv_cosine(MTT_vector a, MTT_vector b)
{
    float la = mt_det_vector_length(&a), lb = mt_det_vector_length(&b);
    if (la > 0.0f)
        mt_div_vector(&a, la);
    if (lb > 0.0f)
        mt_div_vector(&b, lb);
    return mt_dot_product(&a, &b);
}

// The waypoint is held while it is more than 500 away and more than three frames off.
bool kznv_hold_waypoint(const KZSHT_ship *s)
{
    // Example: 2000 away at speed 500 is 4 frames off, so the waypoint is held. A ship at speed 0
    // never holds its waypoint.
    float d = kznv_distance(kznv_position(s), kznv_point(s->nav_point2));
    return d > 500.0f && s->speed > 0.0f && d / s->speed > 3.0f;
}

// d is the distance to the goal less twice the arrival distance. Within a tenth of the planet's
// radius, the ship flies straight at the goal (step 6). It also goes straight when the goal and
// the ship lie almost in line from the centre. Once in step 6, the looser 0.9 cosine keeps it
// there, so the choice does not flicker between steps.
void kznv_surface_approach(KZSHT_ship *s, const KZNVT_planet_frame &c, float d)
{
    if (d < c.radius / 10.0f) {
        s->autopilot_step = 6;
        return;
    }
    MTT_vector nav = kznv_point(s->nav_point), pos = kznv_position(s);
    float cs = kznv_cosine({nav.x - c.centre.x, nav.y - c.centre.y, nav.z - c.centre.z},
                           {pos.x - c.centre.x, pos.y - c.centre.y, pos.z - c.centre.z});
    if ((cs > 0.97f && c.h > 10000.0f) || (s->autopilot_step == 6 && cs > 0.9f) ||
        (cs > 0.99f && c.h > 2000.0f)) {
        s->autopilot_step = 6;
        return;
    }
    // While already on a surface waypoint (step 7), the current waypoint is kept until it is near
    // or close in time.
    if (s->autopilot_step == 7 && kznv_hold_waypoint(s))
        return;
    const float centre[3] = {c.centre.x, c.centre.y, c.centre.z};
    // This call sets step 2. The next line overwrites it with 7 so that surface runs keep their
    // own waypoint step.
    kzshnv_det_obstacle_waypoint(s, s->nav_point, s->nav_distance, centre, c.radius, 1.5f, 0.7f);
    s->autopilot_step = 7;
}

// 1 lets the general planning go on; 0 when the step is settled.
int kznv_ship_approach(KZSHT_ship *s, const KZNVT_planet_frame &c, const KZSHT_ship *target)
{
    MTT_vector t = kznv_position(target);
    if (kznv_distance(t, c.centre) - c.radius > 10000.0f)
        return 1;
    MTT_vector nav = kznv_point(s->nav_point), pos = kznv_position(s);
    float cs = kznv_cosine({nav.x - c.centre.x, nav.y - c.centre.y, nav.z - c.centre.z},
                           {pos.x - c.centre.x, pos.y - c.centre.y, pos.z - c.centre.z});
    if ((cs > 0.97f && c.h > 10000.0f) || (s->autopilot_step == 1 && cs > 0.9f) ||
        (cs > 0.99f && c.h > 2000.0f)) {
        s->autopilot_step = 1;
        return 0;
    }
    if (s->autopilot_step == 2 && kznv_hold_waypoint(s))
        return 0;
    const float centre[3] = {c.centre.x, c.centre.y, c.centre.z};
    kzshnv_det_obstacle_waypoint(s, s->nav_point, s->nav_distance, centre, c.radius, 1.5f, 0.7f);
    return 0;
}

void kznv_climb(KZSHT_ship *s, const KZNVT_planet_frame &c, float factor)
{
    MTT_vector pos = kznv_position(s);
    const float offset[3] = {c.centre.x - pos.x, c.centre.y - pos.y, c.centre.z - pos.z};
    kzshnv_set_climb_waypoint(s, offset, c.dc, factor);
}

} // namespace

/* ---- nav targets ---- */

void kzshnv_set_nav_target(KZSHT_ship *s, uint32_t kind, uint32_t index, const float *point,
                           float arrival)
{
    // Every new target restarts planning at step 0 and clears halt, so an earlier cancel no longer
    // brakes the ship. point must hold three floats.
    s->nav_kind = kind;
    s->nav_index = index;
    for (int k = 0; k < 3; ++k)
        s->nav_point[k] = point[k];
    s->nav_distance = arrival;
    s->autopilot_step = 0;
    s->halt = 0;
}

void kzshnv_cancel_auto_pilot(KZSHT_ship *s)
{
    // halt makes kzshnv_det_auto_pilot_speed brake until the ship comes to rest, at which point
    // the mode ends. Clearing the kind stops all target tracking straight away.
    s->halt = 1;
    s->nav_kind = KZNV_NONE;
    s->nav_index = KZNV_NONE;
}

// Aims at the planet's centre, arriving within its radius. For a ringed planet, when the
// nearest-vertex call returns 0, the goal moves inward from that vertex towards the centre by half
// the ring's width, with a tighter arrival distance of 2000.
void kzshnv_set_planet_nav_target(KZSHT_ship *s, uint32_t planet)
{
    const PLT_planet *p = kznv_planet(planet);
    if (!p)
        return;
    float point[3] = {p->poly->x, p->poly->y, p->poly->z};
    float arrival = p->radius;
    const float position[3] = {s->poly->x, s->poly->y, s->poly->z};
    float vertex[3];
    if (p->ring && plgs_det_nearest_vertex(position, p, vertex) == 0) {
        MTT_vector in = {point[0] - vertex[0], point[1] - vertex[1], point[2] - vertex[2]};
        float len = mt_det_vector_length(&in);
        if (len > 0.0f)
            mt_div_vector(&in, len);
        float half = (p->ring_outer_radius - p->ring_inner_radius) / 2.0f;
        point[0] = vertex[0] + in.x * half;
        point[1] = vertex[1] + in.y * half;
        point[2] = vertex[2] + in.z * half;
        arrival = 2000.0f;
    }
    kzshnv_set_nav_target(s, KZNV_KIND_PLANET, planet, point, arrival);
}

// The goal is 4000 above the city's anchor point, with an arrival distance of 1000. nav_index
// packs the planet into the low 16 bits and the city into the high bits.
void kzshnv_set_city_nav_target(KZSHT_ship *s, uint32_t planet, uint32_t city)
{
    const PLT_planet *p = kznv_planet(planet);
    if (!p || city >= p->city_count || city >= static_cast<uint32_t>(PL_MAX_CITIES))
        return;
    float point[3];
    kznv_store(point, kznv_above_surface(p, p->cities[city].anchor));
    kzshnv_set_nav_target(s, KZNV_KIND_CITY, planet | city << 16, point, 1000.0f);
}

// Bases are stored in the cities array after the cities: with 3 cities, base 1 is entry 4. The
// goal is 4000 above that entry's centre rather than its anchor.
void kzshnv_set_base_nav_target(KZSHT_ship *s, uint32_t planet, uint32_t base)
{
    const PLT_planet *p = kznv_planet(planet);
    if (!p)
        return;
    uint32_t entry = p->city_count + base;
    if (base >= p->base_count || entry >= static_cast<uint32_t>(PL_MAX_CITIES))
        return;
    float point[3];
    kznv_store(point, kznv_above_surface(p, p->cities[entry].centre));
    kzshnv_set_nav_target(s, KZNV_KIND_CITY, planet | entry << 16, point, 1000.0f);
}

/*
==================
kzshnv_nav_index_valid

A saved game or a freed table can leave an index that names nothing; the run is cancelled then,
as for a freed ship target.
==================
*/
bool kzshnv_nav_index_valid(const KZSHT_ship *s)
{
    // Ship indexes are only range-checked here; a freed ship is caught by its missing poly in
    // kzshnv_move_auto_pilot. City indexes are unpacked and checked against cities plus bases.
    uint32_t i = s->nav_index;
    switch (s->nav_kind) {
    case KZNV_KIND_SHIP: return i < static_cast<uint32_t>(KZ_MAX_SHIPS);
    case KZNV_KIND_STATION:
        return i < static_cast<uint32_t>(KZST_MAX_STATIONS) && kzst_stations &&
               kzst_stations[i].in_use;
    case KZNV_KIND_PLANET:
    case KZNV_KIND_SURFACE: return sl_planets && i < sl_system_state.planet_count;
    case KZNV_KIND_CITY: {
        uint32_t planet = i & 0xFFFF, entry = i >> 16;
        if (!sl_planets || planet >= sl_system_state.planet_count ||
            planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
            return false;
        const PLT_planet &p = sl_planets[planet];
        return entry < p.city_count + p.base_count && entry < static_cast<uint32_t>(PL_MAX_CITIES);
    }
    // Unknown kinds, KZNV_NONE among them, count as valid, so a cancelled run is not cancelled
    // again.
    default: return true;
    }
}

/* ---- route planning ---- */

void kzshnv_set_climb_waypoint(KZSHT_ship *s, const float *offset, float length, float factor)
{
    // Step 4 marks a climb in progress. Route planning keeps this step until the ship is more than
    // 1.4 radii from the centre.
    KZNVT_planet_frame c = kznv_current_planet(s);
    s->autopilot_step = 4;
    MTT_vector u = kznv_point(offset);
    // A zero length leaves u unnormalised, and the waypoint is then placed from the raw offset.
    if (length > 0.0f)
        mt_div_vector(&u, length);
    float k = c.radius * factor * 1.1f;
    s->nav_point2[0] = c.centre.x - u.x * k;
    s->nav_point2[1] = c.centre.y - u.y * k;
    s->nav_point2[2] = c.centre.z - u.z * k;
}

/*
==================
kzshnv_det_obstacle_waypoint

The path direction is divided by the path left beyond the target's reach, not by its length, so
the nearest point on the path is measured in that unit; the angle search gives up after ten
halvings.
==================
*/
void kzshnv_det_obstacle_waypoint(KZSHT_ship *s, const float *nav_point, float arrival,
                                  const float *centre, float radius, float factor,
                                  float min_cosine)
{
    // p runs from the ship to the goal, and q is the unit vector from the ship to the obstacle's
    // centre. sdist is how far along p the path comes closest to the centre, capped at the goal. w
    // is then the unit direction from the centre to that closest point.
    MTT_vector pos = kznv_position(s);
    MTT_vector p = {nav_point[0] - pos.x, nav_point[1] - pos.y, nav_point[2] - pos.z};
    float rest = mt_det_vector_length(&p) - 2.0f * arrival;
    if (rest > 0.0f)
        mt_div_vector(&p, rest);
    MTT_vector q = {centre[0] - pos.x, centre[1] - pos.y, centre[2] - pos.z};
    float ql = mt_det_vector_length(&q);
    if (ql > 0.0f)
        mt_div_vector(&q, ql);
    float c = mt_dot_product(&p, &q);
    // A zero dot product is replaced by a tiny value so the closest point is never exactly at the
    // ship.
    if (c == 0.0f)
        c = 0.0001f;
    float sdist = c * ql;
    if (sdist > rest)
        sdist = rest;
    MTT_vector w = {pos.x + p.x * sdist - centre[0], pos.y + p.y * sdist - centre[1],
                    pos.z + p.z * sdist - centre[2]};
    float wl = mt_det_vector_length(&w);
    if (wl > 0.0f)
        mt_div_vector(&w, wl);
    // q is flipped to point from the centre back towards the ship.
    q = {-q.x, -q.y, -q.z};
    // Each pass swings w halfway towards the ship's direction until their cosine reaches
    // min_cosine. With min_cosine 0, it stops as soon as w is no more than 90 degrees from the
    // ship.
    for (int i = 0; i < 10 && mt_dot_product(&w, &q) < min_cosine; ++i) {
        w = {(w.x + q.x) / 2.0f, (w.y + q.y) / 2.0f, (w.z + q.z) / 2.0f};
        wl = mt_det_vector_length(&w);
        if (wl > 0.0f)
            mt_div_vector(&w, wl);
    }
    // The waypoint lies radius × factor from the centre along w; for example, factor 2 puts it two
    // radii out.
    s->autopilot_step = 2;
    s->nav_point2[0] = centre[0] + w.x * radius * factor;
    s->nav_point2[1] = centre[1] + w.y * radius * factor;
    s->nav_point2[2] = centre[2] + w.z * radius * factor;
}

// Chooses the autopilot step for this frame. d is the distance to the goal less twice its arrival
// distance. Steps 4 and 5 hold a climb until the ship is clear of 1.4 or 2.2 radii, and step 0 is
// a fresh run.
void kzshnv_det_route(KZSHT_ship *s)
{
    KZNVT_planet_frame c = kznv_current_planet(s);
    MTT_vector pos = kznv_position(s), nav = kznv_point(s->nav_point);
    float d = kznv_distance(pos, nav) - 2.0f * s->nav_distance;
    int32_t target_planet = kznv_target_planet(s);
    int32_t target_station = s->nav_kind == KZNV_KIND_STATION ? static_cast<int32_t>(s->nav_index) : -1;
    uint8_t &step = s->autopilot_step;

    if (s->nav_kind == KZNV_KIND_SHIP && c.valid) {
        // When chasing a ship that is nearer than the ground and the ship is within 300000 of the
        // surface, it flies straight at the target.
        if (c.h > d && c.h < 300000.0f) {
            step = 1;
            return;
        }
        const KZSHT_ship *target = kznv_ship(s->nav_index);
        if (c.h < 300000.0f && d < 300000.0f && target && target->poly) {
            if (step == 5 && c.dc < 2.2f * c.radius)
                return;
            if (kznv_ship_approach(s, c, target) == 0)
                return;
        }
    }
    // Surface goals on the current planet within 300000 start with a climb, then go through
    // kznv_surface_approach.
    if ((s->nav_kind == KZNV_KIND_CITY || s->nav_kind == KZNV_KIND_SURFACE) && c.valid &&
        target_planet == static_cast<int32_t>(sl_system_state.current_planet) && d < 300000.0f) {
        if ((step == 4 && c.dc < 1.4f * c.radius) || (step == 5 && c.dc < 2.2f * c.radius))
            return;
        if (step == 0)
            kznv_climb(s, c, 1.4f);
        else
            kznv_surface_approach(s, c, d);
        return;
    }
    if (step == 0)
        step = 1;
    // Inside 1.1 radii, any run climbs first, to 1.54 radii.
    if (c.valid && c.dc < 1.1f * c.radius) {
        kznv_climb(s, c, 1.4f);
        return;
    }
    if (c.valid && ((step == 4 && c.dc < 1.4f * c.radius) || (step == 5 && c.dc < 2.2f * c.radius)))
        return;

    // Obstacles are looked for in the frame of the path, z running along it.
    float path_length;
    uint32_t ax, ay, az;
    // ax, ay and az orient the path, so rotating an offset back by them puts the path along +z.
    kz_det_direction_to_point(&pos, &nav, &path_length, &ax, &ay, &az);
    bool found = false, is_station = false;
    int32_t found_index = -1;
    float best = 1e11f, found_radius = 0.0f;
    MTT_vector found_centre = {0.0f, 0.0f, 0.0f};
    // Counts as an obstacle when it lies ahead (z > 0) and inside a square of ±1.2 radii across
    // the path; for example, radius 5000 gives a limit of 6000. Only the nearest obstacle is kept.
    // Stations further than 100000 away are ignored.
    auto consider = [&](const MTT_vector &centre, float radius, bool station, int32_t index) {
        MTT_vector o = {centre.x - pos.x, centre.y - pos.y, centre.z - pos.z};
        float dist = mt_det_vector_length(&o);
        if (station && dist >= 100000.0f)
            return;
        mt_inv_rotate_vector(&o, ax, ay, az);
        float limit = 1.2f * radius;
        if (o.z > 0.0f && std::fabs(o.x) < limit && std::fabs(o.y) < limit && dist < best) {
            best = dist;
            found = true;
            is_station = station;
            found_index = index;
            found_centre = centre;
            found_radius = radius;
        }
    };
    for (uint32_t i = 0; sl_planets && i < sl_system_state.planet_count &&
                         i < static_cast<uint32_t>(PL_MAX_PLANETS);
         ++i) {
        const PLT_planet &p = sl_planets[i];
        // A planet that is itself the goal is not an obstacle.
        if (!p.poly || (s->nav_kind == KZNV_KIND_PLANET && static_cast<int32_t>(i) == target_planet))
            continue;
        consider({p.poly->x, p.poly->y, p.poly->z}, p.radius, false, static_cast<int32_t>(i));
    }
    for (int32_t i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i) {
        const KZSTT_station &st = kzst_stations[i];
        if (!st.in_use || i == target_station)
            continue;
        consider(kznv_point(st.position), st.radius, true, i);
    }
    if (!found) {
        step = 1;
        return;
    }
    bool surface_kind = s->nav_kind == KZNV_KIND_CITY || s->nav_kind == KZNV_KIND_SURFACE;
    // It flies straight when the goal is within 10000 of a surface or target planet, or when it is
    // chasing a ship within 20000 past a station within 20000. It also flies straight when a
    // planet is in the way but the goal is within 20000. It detours at 2 radii only when the
    // obstacle's surface is nearer than the goal.
    if ((surface_kind || (!is_station && found_index == target_planet)) && d < 10000.0f)
        step = 1;
    else if (is_station && best < 20000.0f && s->nav_kind == KZNV_KIND_SHIP && d < 20000.0f)
        step = 1;
    else if (!is_station && d < 20000.0f)
        step = 1;
    else if (best - found_radius < d) {
        const float centre[3] = {found_centre.x, found_centre.y, found_centre.z};
        kzshnv_det_obstacle_waypoint(s, s->nav_point, s->nav_distance, centre, found_radius, 2.0f,
                                     0.0f);
    } else
        step = 1;
}

/* ---- speed ---- */

/*
==================
kzshnv_det_planet_speed_limit

The limit falls with the height over the current planet, measured from the top of its
atmosphere shell when it has one.
==================
*/
float kzshnv_det_planet_speed_limit(const KZSHT_ship *s)
{
    // With no current planet, or above 50000, the limit is effectively none. Inside the
    // atmosphere, h drops by 1.2 × the atmosphere's thickness and the limit stops at 30. Otherwise
    // it rises linearly: 30 at h = 0, 530 at h = 50000.
    KZNVT_planet_frame c = kznv_current_planet(s);
    float h = c.h;
    if (!c.valid || h > 50000.0f)
        return 10000000.0f;
    const PLT_planet *p = kznv_planet(sl_system_state.current_planet);
    if (p->atmos_poly && sp_poly_table) {
        uint32_t id = p->atmos_poly->poly_def_id;
        if (id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table[id].model) {
            h -= 1.2f * (sp_poly_table[id].model->radius - c.radius);
            if (h < 0.0f)
                return 30.0f;
        }
    }
    float limit = h * 500.0f / 50000.0f + 30.0f;
    return limit < 30.0f ? 30.0f : limit;
}

/*
==================
kzshnv_det_auto_pilot_speed

A stopping-distance model: accelerate while stopping takes well under the time to arrive and the
turns are done, hold in between, brake otherwise. A ship at rest always accelerates; the time to
arrive at rest divides by zero on purpose, and the rest test carries the result.
==================
*/
void kzshnv_det_auto_pilot_speed(KZSHT_ship *s, float margin, uint32_t hx, uint32_t hy)
{
    float v = s->speed, acc = s->acceleration, big_a = s->max_acceleration;
    uint32_t n = kznv_n(s);
    float a;
    // The step size a is 50 × the maximum acceleration for far or fast ships. At 100 or below it
    // is 0.1 × v × the maximum, but never less than the maximum; for example, v 50 and maximum 2
    // give 10.
    if (s->far == 1)
        a = 50.0f * big_a;
    else if (v <= 100.0f) {
        a = 0.1f * v * big_a;
        if (a < big_a)
            a = big_a;
    } else
        a = 50.0f * big_a;
    float vt = 0.0f;
    if (s->nav_kind == KZNV_KIND_SHIP) {
        const KZSHT_ship *t = kznv_ship(s->nav_index);
        if (t && t->poly) {
            MTT_vector f1 = kznv_point(s->poly->forward), f2 = kznv_point(t->poly->forward);
            // vt is the target's speed along this ship's heading, so t uses the closing speed.
            vt = t->speed * mt_dot_product(&f1, &f2);
        }
    }
    // A design turn rate of 0 would divide by zero.
    uint32_t rate = s->design.max_rotation > 0 ? s->design.max_rotation : 1;
    int32_t dx = static_cast<int32_t>(s->poly->ax) - static_cast<int32_t>(hx);
    int32_t dy = static_cast<int32_t>(s->poly->ay) - static_cast<int32_t>(hy);
    // Frames needed to turn onto the new heading about each axis, using integer division by the
    // turn rate.
    float tx = static_cast<float>(static_cast<uint32_t>(dx < 0 ? -dx : dx) / rate);
    float ty = static_cast<float>(static_cast<uint32_t>(dy < 0 ? -dy : dy) / rate);
    float vmax = kzshnv_det_planet_speed_limit(s);
    float d = kznv_distance(kznv_position(s), kznv_point(s->nav_point));
    if (s->autopilot_step != 4 && s->autopilot_step != 5)
        d = d - 2.0f * s->nav_distance - margin;
    // Example: d 10000, v 200, target at rest gives t = 25. A ship that is not closing uses a
    // tenth of its own speed instead.
    float t = vt < v ? 0.5f * d / (v - vt) : 0.5f * d / (v / 10.0f);
    if (t < 0.0f)
        t = 0.0f;
    // b is the braking rate: 1000 × the maximum acceleration, a tenth of that when v < 100b, and 1
    // when slower still. It grows to match any harder braking already under way. s1 is the time to
    // undo the current acceleration, and s2 the time to stop at b.
    float b = 1000.0f * big_a;
    if (v < 100.0f * b) {
        b = b / 10.0f;
        if (v < b)
            b = 1.0f;
    }
    if (acc < -b)
        b = std::fabs(acc);
    float s1 = (acc + b) / a;
    if (s1 < 0.0f)
        s1 = 0.0f;
    float s2 = v / b;
    // Each update stands for n frames, so each change in acceleration is n times larger.
    a = a * static_cast<float>(n);
    if (s->halt) {
        if (acc > 0.0f)
            acc = 0.0f;
        acc -= a;
    } else if ((s1 + s2 <= 0.9f * t && t >= tx && t >= ty && v <= vmax) || v <= 0.0f) {
        if ((s1 + s2 <= 1.2f * t && v <= 0.8f * vmax) || v <= 0.0f) {
            if (acc < 0.0f && n > 1)
                acc = 0.0f;
            acc += a;
        } else if (acc > 0.0f) {
            acc = 0.0f;
        }
    } else {
        if (acc > 0.0f)
            acc = 0.0f;
        acc -= a;
    }
    float cap = 1000.0f * big_a;
    if (acc > cap)
        acc = cap;
    if (acc < -cap)
        acc = -cap;
    float nv = v + static_cast<float>(n) * acc;
    // Acceleration is dropped once speed falls back under the limit, so the ship does not keep
    // braking below it.
    if (v > vmax && nv <= vmax)
        acc = 0.0f;
    s->acceleration = acc;
    s->speed = nv;
    // Crossing zero clamps the ship to rest rather than letting it reverse.
    if (v >= 0.0f && nv < 0.0f) {
        s->speed = 0.0f;
        s->acceleration = 0.0f;
        if (s->halt) {
            s->autopilot_step = 0;
            kznv_end_mode(s);
        }
    }
}

/* ---- one frame ---- */

void kzshnv_place_at_destination(KZSHT_ship *s)
{
    // In step 6 with a planet target, the ship goes outward from the planet through the goal.
    // Otherwise it goes back along the side it came from. Standoff is 10000 when twice the arrival
    // distance is at most 10000, else twice the reference; for example, an arrival distance of
    // 6000 off step 6 gives 12000.
    MTT_vector nav = kznv_point(s->nav_point), dir;
    float reference;
    const PLT_planet *p = kznv_planet(static_cast<uint32_t>(kznv_target_planet(s)));
    if (s->autopilot_step == 6 && p) {
        dir = {nav.x - p->poly->x, nav.y - p->poly->y, nav.z - p->poly->z};
        reference = p->radius;
    } else {
        dir = {s->poly->x - nav.x, s->poly->y - nav.y, s->poly->z - nav.z};
        reference = s->nav_distance;
    }
    float len = mt_det_vector_length(&dir);
    if (len > 0.0f)
        mt_div_vector(&dir, len);
    float standoff = 2.0f * s->nav_distance <= 10000.0f ? 10000.0f : 2.0f * reference;
    s->poly->x = nav.x + dir.x * standoff;
    s->poly->y = nav.y + dir.y * standoff;
    s->poly->z = nav.z + dir.z * standoff;
    s->acceleration = 0.0f;
    // Full speed here is shed by step 3 on the following frames.
    s->speed = s->max_speed;
}

void kzshnv_move_auto_pilot(KZSHT_ship *s)
{
    if (!s || !s->poly)
        return;
    bool law = s->purpose == KZ_PURPOSE_U_POLICE || s->purpose == KZ_PURPOSE_U_NAVY;
    // Uses 500 for both margins when the purpose is U-POLICE or U-NAVY. Others stop 4000 short and
    // count 10000 more as arrived.
    float stop_margin = law ? 500.0f : 4000.0f, arrival_margin = law ? 500.0f : 10000.0f;
    if (!kzshnv_nav_index_valid(s)) {
        LOG_WARNING("Ship %d: nav target %x %x names nothing; run cancelled",
                    static_cast<int>(s - kz_ships), s->nav_kind, s->nav_index);
        kzshnv_cancel_auto_pilot(s);
    }
    float target_speed = 0.0f;
    if (s->nav_kind == KZNV_KIND_SHIP) {
        // The index is in range here, because an invalid one has already been cancelled.
        const KZSHT_ship *t = &kz_ships[s->nav_index];
        if (!t->poly) {
            kzshnv_cancel_auto_pilot(s);
        } else {
            MTT_vector p = kznv_position(t);
            // A squadron follower aims at the leader's position plus its formation offset, turned
            // with the leader.
            if (s->squadron_leader == static_cast<int32_t>(s->nav_index)) {
                MTT_vector o = kznv_point(s->formation_offset);
                mt_rotate_vector(&o, t->poly->ax, t->poly->ay, t->poly->az);
                p = {p.x + o.x, p.y + o.y, p.z + o.z};
            }
            kznv_store(s->nav_point, p);
            target_speed = t->speed;
        }
    }
    // Step 3 is the wind-down after arrival, so no route is planned during it.
    if (s->autopilot_step != 3)
        kzshnv_det_route(s);
    MTT_vector pos = kznv_position(s), nav = kznv_point(s->nav_point);
    float distance = 0.0f;
    uint32_t hx = s->poly->ax, hy = s->poly->ay, hz;
    switch (s->autopilot_step) {
    case 3:
        // Takes 5 off the speed each frame. Once below the ship's maximum it snaps to it, returns
        // to step 0 and ends an autopilot mode.
        s->acceleration = -5.0f;
        s->speed += s->acceleration;
        if (s->speed < s->max_speed) {
            s->acceleration = 0.0f;
            s->speed = s->max_speed;
            s->autopilot_step = 0;
            if (s->mode == KZ_MODE_AUTO_PILOT)
                kznv_end_mode(s);
        }
        break;
    // Waypoint steps steer at nav_point2, but distance is still measured to the goal for the
    // arrival test.
    case 2:
    case 4:
    case 5:
    case 7: {
        distance = kznv_distance(pos, nav);
        MTT_vector wp = kznv_point(s->nav_point2);
        float unused;
        kz_det_direction_to_point(&pos, &wp, &unused, &hx, &hy, &hz);
        kzshnv_det_auto_pilot_speed(s, stop_margin, hx, hy);
        break;
    }
    default:
        // Steps 0, 1 and 6 steer straight at the goal. 0 becomes 1, while 6 is kept so a surface
        // approach stays direct.
        if (s->autopilot_step != 6)
            s->autopilot_step = 1;
        kz_det_direction_to_point(&pos, &nav, &distance, &hx, &hy, &hz);
        kzshnv_det_auto_pilot_speed(s, stop_margin, hx, hy);
        break;
    }
    // Checked again because the speed step can end the mode.
    if (!s->poly)
        return;
    uint32_t n = kznv_n(s);
    float move = s->speed * static_cast<float>(n);
    int32_t rate = static_cast<int32_t>(s->design.max_rotation * n);
    int32_t tx = static_cast<int32_t>(hx), ty = static_cast<int32_t>(hy);
    kz_turn_towards(rate, &s->poly->ax, &s->poly->ay, &tx, &ty);
    // The ship levels with the planet only when both remaining angles are within 30.
    if (kz_angle_within(tx, 30) && kz_angle_within(ty, 30))
        kz_level_with_planet(s);
    kz_reset_orientation(s->poly);
    s->poly->x += s->poly->forward[0] * move;
    s->poly->y += s->poly->forward[1] * move;
    s->poly->z += s->poly->forward[2] * move;
    uint8_t step = s->autopilot_step;
    // A near ship finishes, via step 3, when it is within the margins or 2.5 arrival distances,
    // slower than 50, and its target is slower than 100. Only direct or waypoint steps count.
    if (s->far != 1) {
        if ((distance < stop_margin + arrival_margin || distance < 2.5f * s->nav_distance) &&
            s->speed < 50.0f && target_speed < 100.0f &&
            (step == 1 || step == 6 || step == 7 || step == 2))
            s->autopilot_step = 3;
    } else if ((distance < 2.5f * s->nav_distance || distance < 200000.0f || move >= distance) &&
               target_speed < 100.0f && (step == 1 || step == 6 || step == 2)) {
        // A far ship's step covers twenty frames: one that reaches or passes the goal has
        // arrived, or the ship would fly back and forth over it for ever. It is set down while
        // its step still says how it arrived: a ship on its final approach to a surface point
        // goes above the point, outward from the planet, since the side it came from may lie
        // towards the ground.
        kzshnv_place_at_destination(s);
        s->autopilot_step = 3;
    }
}

/* ---- the player's requests ---- */

/*
==================
kzshnv_auto_pilot_request

Starts a run only from manual flight; in any other mode the request cancels the run.
==================
*/
void kzshnv_auto_pilot_request(KZSHT_ship *s, const KZNVT_player_target *target)
{
    // Kinds 0 to 5 less 3 are handled: ship, station, planet, city and base. A failed check
    // returns with the mode unchanged, and only a target that is set switches the mode to
    // autopilot.
    if (!s || !s->poly || !target)
        return;
    LOG_TRACE("Auto Pilot %x %x", target->kind, target->ship);
    if (s->mode != KZ_MODE_USER) {
        kzshnv_cancel_auto_pilot(s);
        return;
    }
    switch (target->kind) {
    case 1: {
        uint32_t i = target->station;
        if (i >= static_cast<uint32_t>(KZST_MAX_STATIONS) || !kzst_stations ||
            !kzst_stations[i].in_use)
            return;
        kzshnv_set_nav_target(s, KZNV_KIND_STATION, i, kzst_stations[i].position,
                              kzst_stations[i].radius);
        break;
    }
    case 2:
        if (!kznv_planet(target->planet))
            return;
        kzshnv_set_planet_nav_target(s, target->planet);
        break;
    case 0: {
        const KZSHT_ship *t = kznv_ship(target->ship);
        // A ship cannot target itself or a freed ship.
        if (!t || !t->poly || t == s)
            return;
        const float point[3] = {t->poly->x, t->poly->y, t->poly->z};
        kzshnv_set_nav_target(s, KZNV_KIND_SHIP, target->ship, point, t->radius);
        break;
    }
    case 4: {
        const PLT_planet *p = kznv_planet(target->planet);
        if (!p || target->city >= p->city_count)
            return;
        kzshnv_set_city_nav_target(s, target->planet, target->city);
        break;
    }
    case 5: {
        const PLT_planet *p = kznv_planet(target->planet);
        if (!p || target->base >= p->base_count ||
            p->city_count + target->base >= static_cast<uint32_t>(PL_MAX_CITIES))
            return;
        kzshnv_set_base_nav_target(s, target->planet, target->base);
        break;
    }
    default: return;
    }
    s->mode = KZ_MODE_AUTO_PILOT;
}

// The goal is 4000 above the given vertex of the planet's model, with an arrival distance of 1000.
// An out-of-range vertex or a missing model does nothing.
void kzshnv_auto_pilot_to_planet(KZSHT_ship *s, uint32_t planet, uint32_t vertex)
{
    if (!s || !s->poly)
        return;
    if (s->mode != KZ_MODE_USER) {
        kzshnv_cancel_auto_pilot(s);
        return;
    }
    const PLT_planet *p = kznv_planet(planet);
    if (!p || !sp_poly_table || p->poly->poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    SPT_d3d_poly_def *model = sp_poly_table[p->poly->poly_def_id].model;
    if (!model || vertex >= model->vertex_count)
        return;
    const D3DVERTEX &v = sp_poly_def_vertices(model)[vertex];
    const float local[3] = {v.x, v.y, v.z};
    float point[3];
    kznv_store(point, kznv_above_surface(p, local));
    kzshnv_set_nav_target(s, KZNV_KIND_SURFACE, planet, point, 1000.0f);
    s->mode = KZ_MODE_AUTO_PILOT;
}

void kzshnv_avoid_planet(KZSHT_ship *s)
{
    // Acts only during an autopilot run and within 2.2 radii of the current planet.
    if (!s || !s->poly || s->mode != KZ_MODE_AUTO_PILOT)
        return;
    KZNVT_planet_frame c = kznv_current_planet(s);
    if (!c.valid || c.dc >= 2.2f * c.radius)
        return;
    // kznv_climb sets step 4, with the waypoint 2.42 radii out. The next line makes it step 5,
    // which route planning holds until the ship is past 2.2 radii.
    kznv_climb(s, c, 2.2f);
    s->autopilot_step = 5;
}

// Levelling needs a live planet surface below 7000: the ship's up turns to the planet's radial.
uint32_t kz_level_with_planet(KZSHT_ship *s)
{
    // Returns 1 without touching the ship when levelling does not apply. Otherwise it returns what
    // kz_align_up_vector gives for the radial from the centre.
    if (!s || !s->poly || !fr_active || s->altitude >= 7000.0f)
        return 1;
    KZNVT_planet_frame c = kznv_current_planet(s);
    if (!c.valid)
        return 1;
    MTT_vector v = {s->poly->x - c.centre.x, s->poly->y - c.centre.y, s->poly->z - c.centre.z};
    return kz_align_up_vector(s, &v);
}

// Moves the goal and the waypoint by the same offset, so the route keeps its shape.
void kzshnv_shift_nav_points(KZSHT_ship *s, const float *d)
{
    for (int k = 0; k < 3; ++k) {
        s->nav_point[k] += d[k];
        s->nav_point2[k] += d[k];
    }
}
