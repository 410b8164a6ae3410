// Landing on planets and taking off: the player's request, the ground landing, the AI ships' city
// approach and pad landing, the landed wait, the take-off, and the landing camera.
#include "base/maths.h"
#include "base/screen.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "weapons/weapons.h"

#include <cmath>

namespace {

constexpr uint8_t KZLD_LANDING_P2 = 49, KZLD_LANDING_P3 = 50, KZLD_LANDING_P5 = 52;
constexpr uint32_t KZLD_GEAR_STEP = 10;
constexpr float KZLD_NO_CITY_DISTANCE = 999999.0f;

KZSHT_ship *kzld_ship(uint32_t index)
{
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return nullptr;
    return &kz_ships[index];
}

MTT_vector kzld_pos(const KZSHT_ship *s)
{
    return {s->poly->x, s->poly->y, s->poly->z};
}

MTT_vector kzld_sub(const MTT_vector &a, const MTT_vector &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

MTT_vector kzld_vec(const float *v)
{
    return {v[0], v[1], v[2]};
}

// Normalised in place unless it has no length; the length either way.
float kzld_normalise(MTT_vector *v)
{
    float l = mt_det_vector_length(v);
    if (l > 0.0f)
        mt_div_vector(v, l);
    return l;
}

void kzld_move(KZSHT_ship *s, const MTT_vector &v, float k)
{
    s->poly->x += v.x * k;
    s->poly->y += v.y * k;
    s->poly->z += v.z * k;
}

void kzld_move_down(KZSHT_ship *s, float k)
{
    kzld_move(s, kzld_vec(s->landing_down), k);
}

void kzld_move_forward(KZSHT_ship *s)
{
    kzld_move(s, kzld_vec(s->poly->forward), s->speed);
}

void kzld_set_mode(KZSHT_ship *s, uint8_t mode)
{
    s->mode = mode;
}

// The planet record of an index from a ship record or a nav target, null when out of range.
PLT_planet *kzld_planet(uint32_t planet)
{
    if (!sl_planets || planet >= sl_system_state.planet_count ||
        planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return nullptr;
    return &sl_planets[planet];
}

uint32_t kzld_current_planet()
{
    return sl_system_state.current_planet;
}

// A planet's centre: its model's position, else its record's; with no planet table the live
// surface's model stands for the current planet.
bool kzld_planet_centre(uint32_t planet, MTT_vector *centre)
{
    if (const PLT_planet *p = kzld_planet(planet)) {
        *centre = p->poly ? MTT_vector{p->poly->x, p->poly->y, p->poly->z} : MTT_vector{p->x, p->y, p->z};
        return true;
    }
    if (fr_active) {
        *centre = {fr_active->x, fr_active->y, fr_active->z};
        return true;
    }
    return false;
}

// The unit vector from the ship to its landing planet's centre (zero when there is none).
MTT_vector kzld_to_centre(const KZSHT_ship *s)
{
    MTT_vector c;
    if (!kzld_planet_centre(s->landing_planet, &c))
        return {0.0f, 0.0f, 0.0f};
    MTT_vector d = kzld_sub(c, kzld_pos(s));
    kzld_normalise(&d);
    return d;
}

// The "City DB" record of the ship's landing city when that city belongs to the planet whose
// cities are loaded; the index is checked against the cities and bases the header counts.
const SDBDT_build_inst *kzld_city(int64_t city, uint32_t planet)
{
    const FRBDT_city_db *db = frbd_city_db;
    if (!db || db->planet < 0 || static_cast<uint32_t>(db->planet) != planet || city < 0)
        return nullptr;
    uint64_t count = static_cast<uint64_t>(db->cities) + db->bases;
    if (count > static_cast<uint64_t>(SDBD_MAX_INSTANCES))
        count = SDBD_MAX_INSTANCES;
    if (static_cast<uint64_t>(city) >= count)
        return nullptr;
    return &db->instances[city];
}

// Whether the "City DB" holds the cities of a planet (the live surface has laid them out).
bool kzld_cities_loaded(uint32_t planet)
{
    const FRBDT_city_db *db = frbd_city_db;
    return db && db->planet >= 0 && static_cast<uint32_t>(db->planet) == planet &&
           db->cities + db->bases > 0;
}

uint32_t kzld_pad_count(const SDBDT_build_inst *inst)
{
    return inst->pad_count < static_cast<uint32_t>(SDBD_MAX_PADS) ? inst->pad_count
                                                                   : static_cast<uint32_t>(SDBD_MAX_PADS);
}

const SDBDT_pad *kzld_pad(const KZSHT_ship *s)
{
    const SDBDT_build_inst *inst = kzld_city(s->landing_city, s->landing_planet);
    if (!inst || s->landing_pad >= kzld_pad_count(inst))
        return nullptr;
    return &inst->pads[s->landing_pad];
}

// The leg angle (front gear) and the landing-gear state (rear gear) step together.
void kzld_gear_out(KZSHT_ship *s)
{
    for (SDSHT_gear_state &g : s->design.gear)
        g.extension = g.extension + KZLD_GEAR_STEP < g.full_extension ? g.extension + KZLD_GEAR_STEP
                                                                      : g.full_extension;
}

void kzld_gear_in(KZSHT_ship *s)
{
    for (SDSHT_gear_state &g : s->design.gear)
        g.extension = g.extension > KZLD_GEAR_STEP ? g.extension - KZLD_GEAR_STEP : 0;
}

void kzld_count_up_to_900(KZSHT_ship *s)
{
    s->mode_counter = s->mode_counter + 50 < 900 ? s->mode_counter + 50 : 900;
}

// The exact height above the surface under the ship, when the surface is detailed enough there.
bool kzld_exact_height(const KZSHT_ship *s, float *height)
{
    const float p[3] = {s->poly->x, s->poly->y, s->poly->z};
    uint32_t face;
    return fr_det_altitude(p, height, &face) == 0;
}

bool kzld_open_ground(uint8_t type)
{
    return type == 0 || (type >= 3 && type <= 7) || (type >= 16 && type <= 23);
}

/* ---- ground landing ---- */

void kzld_landing_p1(uint32_t index, KZSHT_ship *s)
{
    float a = s->max_acceleration;
    if (std::fabs(s->speed) < a)
        s->speed = 0.0f;
    else
        s->speed += s->speed > 0.0f ? -a : a;
    kzld_gear_out(s);
    kzld_count_up_to_900(s);
    MTT_vector down = kzld_to_centre(s);
    if (kz_align_ship_up(index, &down, true) && s->speed == 0.0f)
        kzld_set_mode(s, KZLD_LANDING_P2);
    kzld_move_forward(s);
}

void kzld_landing_p2(KZSHT_ship *s)
{
    s->speed -= s->max_acceleration;
    if (s->speed < -s->max_speed)
        s->speed = -s->max_speed;
    kzld_gear_out(s);
    kzld_count_up_to_900(s);
    if (s->design.gear[0].extension >= s->design.gear[0].full_extension && s->mode_counter >= 900) {
        s->mode_counter = 0;
        kzld_set_mode(s, KZLD_LANDING_P3);
    }
}

void kzld_landing_p3(KZSHT_ship *s)
{
    ++s->mode_counter;
    if (s->player) {
        float h;
        if (!kzld_exact_height(s, &h))
            return; // the surface under the ship is not fine enough yet: wait, do not guess
        s->ground_height = h;
    }
    kzld_set_mode(s, s->landing_city < 0 ? KZ_MODE_LANDING_P4 : KZ_MODE_CITY_LANDING_P1);
}

void kzld_landing_p4(KZSHT_ship *s)
{
    const float m = s->max_speed;
    if (s->ground_height > 200.0f) {
        s->ground_height -= m;
        kzld_move_down(s, m);
        s->speed = -(m / 4.0f);
    } else if (s->ground_height > 100.0f) {
        s->ground_height -= m;
        kzld_move_down(s, m / 2.0f);
        s->speed = -(m / 2.0f);
    } else {
        float h;
        if (kzld_exact_height(s, &h)) {
            s->ground_height = h;
            if (h <= 150.0f)
                kzld_set_mode(s, KZLD_LANDING_P5);
        }
    }
}

// A ship exactly 5 above its feet would neither descend nor settle; it settles.
void kzld_landing_p5(KZSHT_ship *s)
{
    const float m = s->max_speed;
    if (s->ground_height - s->undercarriage_height > 5.0f) {
        s->ground_height -= m;
        kzld_move_down(s, m / 2.0f);
        s->speed = -(m / 2.0f);
        return;
    }
    float h;
    if (!kzld_exact_height(s, &h))
        return;
    s->ground_height = h;
    float rest = h - s->undercarriage_height;
    if (rest <= 5.0f) {
        kzld_move_down(s, rest);
        s->speed = 0.0f;
        kzld_set_mode(s, KZ_MODE_LANDING_P6);
    }
}

void kzld_landing_p6(uint32_t index, KZSHT_ship *s)
{
    const float p[3] = {s->poly->x, s->poly->y, s->poly->z};
    float n[3];
    uint8_t type;
    if (fr_det_pos_face(p, n, &type) != 0)
        return;
    MTT_vector in = {-n[0], -n[1], -n[2]};
    if (kz_align_ship_up(index, &in, true)) {
        kzld_set_mode(s, KZ_MODE_LANDED);
        s->mode_counter = 0;
    }
}

/* ---- city landing ---- */

// The speed towards a goal d away: brake when the stopping time runs past the time to go, gain
// speed unless already twice as fast as needed.
void kzld_speed_control(KZSHT_ship *s, float d)
{
    float &v = s->speed, &a = s->acceleration;
    if (v > 0.0f && a != 0.0f && d / v < v / a) {
        a = 0.1f;
        v -= 0.1f;
    }
    if (v == 0.0f || a == 0.0f || 2.0f * v / a < d / v) {
        a = 0.1f;
        v += 0.1f;
        if (v > s->max_speed)
            v = s->max_speed;
    }
}

// The first pad's position, or the city's own where it has no pads.
MTT_vector kzld_first_pad_point(const SDBDT_build_inst *inst)
{
    return kzld_pad_count(inst) ? kzld_vec(inst->pads[0].part.world) : kzld_vec(inst->base.world);
}

void kzld_city_landing_init(KZSHT_ship *s)
{
    uint32_t planet = s->nav_index & 0xFFFFu, city = s->nav_index >> 16;
    // Cities that are not laid out have no pads to fly at: the ship is simply landed, as at a
    // planet the player is not near.
    if (s->nav_kind != KZNV_KIND_CITY || planet != kzld_current_planet() ||
        !kzld_cities_loaded(planet)) {
        s->speed = s->acceleration = 0.0f;
        kzld_set_mode(s, KZ_MODE_CITY_LANDED);
        return;
    }
    const SDBDT_build_inst *inst = kzld_city(city, planet);
    if (!inst) {
        // A city the loaded planet does not have (a damaged record): the errand ends here.
        kzld_set_mode(s, KZ_MODE_ENDED);
        return;
    }
    MTT_vector pos = kzld_pos(s), goal = kzld_first_pad_point(inst);
    float d;
    uint32_t ax, ay, az;
    kz_det_direction_to_point(&pos, &goal, &d, &ax, &ay, &az);
    int32_t tx = static_cast<int32_t>(ax), ty = static_cast<int32_t>(ay);
    kz_turn_towards(static_cast<int32_t>(s->design.max_rotation), &s->poly->ax, &s->poly->ay, &tx, &ty);
    kz_reset_orientation(s->poly);
    kz_level_with_planet(s);
    kzld_speed_control(s, d);
    kzld_move_forward(s);
    if (d < 4500.0f) {
        s->landing_planet = planet;
        MTT_vector down = kzld_to_centre(s);
        s->landing_down[0] = down.x, s->landing_down[1] = down.y, s->landing_down[2] = down.z;
        s->landing_city = static_cast<int32_t>(city);
        s->mode_counter = 0;
        kzld_set_mode(s, KZ_MODE_LANDING_P1);
    }
}

void kzld_city_landing_p1(uint32_t index, KZSHT_ship *s)
{
    const SDBDT_build_inst *inst = kzld_city(s->landing_city, s->landing_planet);
    MTT_vector centre;
    if (!inst || !kzld_planet_centre(s->landing_planet, &centre)) {
        kzld_set_mode(s, KZ_MODE_TAKEOFF_P3); // nowhere to land: the ship leaves
        return;
    }
    float pad_distance, pad_half_height;
    if (kzld_pad_count(inst)) {
        pad_distance = inst->pads[0].distance;
        pad_half_height = inst->pads[0].half_height;
    } else {
        MTT_vector c = kzld_sub(kzld_vec(inst->base.world), centre);
        pad_distance = mt_det_vector_length(&c);
        pad_half_height = 0.0f;
    }
    MTT_vector out = kzld_sub(kzld_pos(s), centre);
    s->ground_height = mt_det_vector_length(&out) - (pad_distance + pad_half_height);
    const float approach = kzld_det_approach_height();
    const float m = s->max_speed;
    if (s->ground_height <= approach) {
        s->ground_height += m;
        kzld_move_down(s, -m);
        s->speed = -m;
        s->acceleration = 0.0f;
        return;
    }
    if (kzld_det_landing_spot(index) == 0) {
        s->steer_off = 0;
        kzld_set_mode(s, KZ_MODE_CITY_LANDING_P2);
    } else {
        kzld_set_mode(s, KZ_MODE_TAKEOFF_P3);
    }
}

void kzld_city_landing_p2(uint32_t index, KZSHT_ship *s)
{
    const float approach = kzld_det_approach_height(), m = s->max_speed;
    const MTT_vector goal = {s->landing_spot[0] - s->landing_down[0] * approach,
                             s->landing_spot[1] - s->landing_down[1] * approach,
                             s->landing_spot[2] - s->landing_down[2] * approach};
    MTT_vector dir = kzld_sub(goal, kzld_pos(s));
    float d = kzld_normalise(&dir);
    const SDBDT_pad *pad = kzld_pad(s);
    bool station = pad && pad->station_pad;
    if (station)
        kzld_steer_past_pad_centre(index, &dir, d);
    bool arrived = false;
    if (d >= m) {
        kzld_move(s, dir, m);
    } else {
        s->poly->x = goal.x, s->poly->y = goal.y, s->poly->z = goal.z;
        arrived = true;
        if (station) {
            MTT_vector up = kzld_to_centre(s);
            MTT_vector from_anchor = kzld_sub(kzld_pos(s), kzld_vec(pad->anchor));
            kzld_normalise(&from_anchor);
            arrived = kz_set_ship_axes(index, &up, &from_anchor, true, false, true) != 0;
        }
    }
    if (arrived)
        kzld_set_mode(s, KZ_MODE_CITY_LANDING_P3);
    s->speed = -(m / 2.0f);
    s->acceleration = 0.0f;
}

void kzld_city_landing_p3(KZSHT_ship *s)
{
    const float m = s->max_speed;
    MTT_vector u = kzld_sub(kzld_vec(s->landing_spot), kzld_pos(s));
    float d = kzld_normalise(&u) - s->undercarriage_height;
    s->acceleration = 0.0f;
    if (d < m) {
        kzld_move(s, u, d);
        s->speed = 0.0f;
        kzld_set_mode(s, KZ_MODE_CITY_LANDED);
        if (s->player) {
            sc_screen_mode = SC_CITY_DOCKED;
            dc_enter_dock();
        }
    } else if (d < 50.0f) {
        kzld_move(s, u, m / 2.0f);
        s->speed = -(m / 4.0f);
    } else if (d < 200.0f) {
        kzld_move(s, u, m / 2.0f);
        s->speed = -m;
    } else {
        kzld_move(s, u, m);
        s->speed = -(m / 2.0f);
    }
}

/* ---- take-off ---- */

void kzld_takeoff_p2(uint32_t index, KZSHT_ship *s)
{
    s->speed -= s->max_acceleration;
    const float half = -(s->max_speed / 2.0f);
    if (s->speed < half) {
        s->speed = half;
        MTT_vector down = kzld_to_centre(s);
        if (kz_align_ship_up(index, &down, true)) {
            kzld_set_mode(s, KZ_MODE_TAKEOFF_P3);
            s->ground_height = 0.0f;
        }
    }
}

void kzld_takeoff_p3(KZSHT_ship *s)
{
    s->speed -= s->max_acceleration;
    if (s->speed < -s->max_speed)
        s->speed = -s->max_speed;
    if (s->ground_height >= kzld_det_approach_height()) {
        kzld_set_mode(s, KZ_MODE_TAKEOFF_P4);
        s->mode_counter = 900;
        s->speed = 0.0f;
        return;
    }
    s->ground_height += std::fabs(s->speed) / 2.0f;
    kzld_move_down(s, s->speed / 2.0f);
}

void kzld_takeoff_p4(KZSHT_ship *s)
{
    s->acceleration = s->max_acceleration;
    s->speed += s->acceleration;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    kzld_move_forward(s);
    kzld_gear_in(s);
    s->mode_counter = s->mode_counter >= 150 ? s->mode_counter - 50 : 50;
    if (s->design.gear[0].extension == 0) {
        s->mode_counter = 0;
        if (s->player) {
            kzld_set_mode(s, KZ_MODE_USER);
            sc_screen_mode = SC_FLIGHT;
            if (kz_set_camera_kind)
                kz_set_camera_kind(0);
        } else {
            kzld_set_mode(s, KZ_MODE_ENDED);
        }
    }
}

} // namespace

float kzld_det_approach_height()
{
    return sl_system_state.race == 1 ? 1200.0f : 1000.0f;
}

/*
==================
kzld_request_landing

Checks in a fixed order; the landing city and planet are written before the later refusals, as a
refused request still leaves them for the pilot to read.
==================
*/
uint32_t kzld_request_landing(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    if (!s)
        return 5;
    if (s->mode != KZ_MODE_USER) {
        bool landing = (s->mode >= KZ_MODE_LANDING_P1 && s->mode <= KZ_MODE_LANDING_P6) ||
                       (s->mode >= KZ_MODE_CITY_LANDING_P1 && s->mode <= KZ_MODE_CITY_LANDING_P4);
        return s->player && landing ? 0 : 5;
    }
    if (s->speed > 7.0f)
        return 6;
    MTT_vector centre;
    if (!fr_active || !kzld_planet_centre(kzld_current_planet(), &centre))
        return 7;
    if (!(s->status & KZSH_STATUS_GEAR_USABLE))
        return 20;
    s->landing_city = kzld_find_landing_city(ship);
    s->landing_planet = kzld_current_planet();
    if (s->altitude > 4000.0f && s->landing_city < 0)
        return 8;
    MTT_vector r = kzld_sub(kzld_pos(s), centre);
    if (!(kzld_normalise(&r) > 0.0f))
        return 9; // at the planet's centre there is no ground under the ship
    if (s->landing_city < 0) {
        const float p[3] = {s->poly->x, s->poly->y, s->poly->z};
        float n[3];
        uint8_t type;
        if (fr_det_pos_face(p, n, &type) != 0 || !kzld_open_ground(type))
            return 9;
        if (std::fabs(r.x - n[0]) > 0.25f || std::fabs(r.y - n[1]) > 0.25f ||
            std::fabs(r.z - n[2]) > 0.25f)
            return 10;
    }
    s->mode = KZ_MODE_LANDING_P1;
    s->mode_counter = 0;
    s->landing_down[0] = -r.x, s->landing_down[1] = -r.y, s->landing_down[2] = -r.z;
    if (s->player) {
        sc_screen_mode = SC_PLANET_SURFACE;
        if (kz_set_camera_kind)
            kz_set_camera_kind(9);
    }
    return 0;
}

/*
==================
kzld_find_landing_city

The city whose building or first pad lies nearest the ground point under the ship, when nearer
than twice the city's size.
==================
*/
int32_t kzld_find_landing_city(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    const FRBDT_city_db *db = frbd_city_db;
    MTT_vector centre;
    if (!s || !db || !kzld_planet_centre(kzld_current_planet(), &centre))
        return -1;
    MTT_vector r = kzld_sub(kzld_pos(s), centre);
    kzld_normalise(&r);
    const MTT_vector ground = {s->poly->x - r.x * s->altitude, s->poly->y - r.y * s->altitude,
                               s->poly->z - r.z * s->altitude};
    uint32_t count = db->cities < static_cast<uint32_t>(SDBD_MAX_INSTANCES) ? db->cities
                                                                           : static_cast<uint32_t>(SDBD_MAX_INSTANCES);
    if (!kzld_cities_loaded(kzld_current_planet()))
        count = 0; // the loaded cities are another planet's
    float best = KZLD_NO_CITY_DISTANCE;
    int32_t winner = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const SDBDT_build_inst &inst = db->instances[i];
        MTT_vector a = kzld_sub(ground, kzld_vec(inst.base.world));
        float d = mt_det_vector_length(&a);
        if (d < best)
            best = d, winner = static_cast<int32_t>(i);
        if (kzld_pad_count(&inst)) {
            MTT_vector b = kzld_sub(ground, kzld_vec(inst.pads[0].part.world));
            d = mt_det_vector_length(&b);
            if (d < best)
                best = d, winner = static_cast<int32_t>(i);
        }
    }
    if (winner >= 0 && best < 2.0f * db->instances[winner].size)
        return winner;
    return -1;
}

/*
==================
kzld_det_landing_spot

The first point of a pad's grid that the ship's body fits on inside the pad and that no ship holds
or covers. The ship's own claim from an earlier landing is let go first: it must not block itself.
==================
*/
namespace {

constexpr uint32_t KZLD_NO_SPOT = 2;

uint32_t kzld_find_spot(KZSHT_ship *s)
{
    const FRBDT_city_db *db = frbd_city_db;
    s->landing_pad = 0;
    if (db && db->planet >= 0 && static_cast<uint32_t>(db->planet) == s->landing_planet) {
        const SDBDT_build_inst *inst = kzld_city(s->landing_city, s->landing_planet);
        MTT_vector centre;
        if (!inst || !kzld_planet_centre(s->landing_planet, &centre))
            return KZLD_NO_SPOT;
        uint32_t pads = kzld_pad_count(inst);
        if (pads == 0) {
            // A city without pads: its own position is the only spot.
            s->landing_spot[0] = inst->base.world[0];
            s->landing_spot[1] = inst->base.world[1];
            s->landing_spot[2] = inst->base.world[2];
            return 1;
        }
        s->landing_spot[0] = s->poly->x, s->landing_spot[1] = s->poly->y, s->landing_spot[2] = s->poly->z;
        const float radius = s->design.radius;
        uint32_t ax = 0, ay = 0, az = 0;
        for (uint32_t k = 0; k < pads; ++k) {
            const SDBDT_pad &pad = inst->pads[k];
            MTT_vector in = kzld_sub(centre, kzld_vec(pad.part.world));
            mt_det_vector_angles(&in, nullptr, &ax, &ay, &az);
            const float w = pad.half_width, step = w / 20.0f;
            for (int i = 0; i <= 40; ++i) {
                float x = -w + static_cast<float>(i) * step;
                for (int j = 0; j <= 40; ++j) {
                    float y = -w + static_cast<float>(j) * step;
                    if (!(0.9f * radius + std::sqrt(x * x + y * y) < 0.9f * w))
                        continue;
                    MTT_vector p = {x, y, -pad.half_height};
                    mt_rotate_vector(&p, ax, ay, az);
                    const float at[3] = {p.x + pad.part.world[0], p.y + pad.part.world[1],
                                         p.z + pad.part.world[2]};
                    if (co_det_pos_landing_ship_collision(at, radius) == 0 &&
                        co_det_pos_ship_collision(at, radius) == 0) {
                        s->landing_pad = k;
                        s->landing_spot[0] = at[0], s->landing_spot[1] = at[1], s->landing_spot[2] = at[2];
                        return 0;
                    }
                }
            }
        }
        const SDBDT_pad &first = inst->pads[0];
        MTT_vector p = {0.0f, 0.0f, -1.5f * first.half_height};
        mt_rotate_vector(&p, ax, ay, az);
        s->landing_spot[0] = first.part.world[0] + p.x;
        s->landing_spot[1] = first.part.world[1] + p.y;
        s->landing_spot[2] = first.part.world[2] + p.z;
        return 1;
    }
    // Another planet: the city's place on its record, turned with the planet's model.
    const PLT_planet *planet = kzld_planet(s->landing_planet);
    if (!planet || !planet->poly || s->landing_city < 0 ||
        static_cast<uint32_t>(s->landing_city) >= planet->city_count + planet->base_count ||
        s->landing_city >= PL_MAX_CITIES)
        return KZLD_NO_SPOT; // no model to stand on, or no such city
    MTT_vector p = kzld_vec(planet->cities[s->landing_city].centre);
    mt_rotate_vector(&p, planet->poly->ax, planet->poly->ay, planet->poly->az);
    s->landing_spot[0] = p.x + planet->poly->x;
    s->landing_spot[1] = p.y + planet->poly->y;
    s->landing_spot[2] = p.z + planet->poly->z;
    return 1;
}

} // namespace

uint32_t kzld_det_landing_spot(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    return s && kzld_find_spot(s) == 0 ? 0 : 1;
}

/*
==================
kzld_place_at_landing_spot

A ship coming into range at a city is put straight on its spot, free or not, with the planet's
down taken there so that its take-off climbs away from the ground.
==================
*/
uint32_t kzld_place_at_landing_spot(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    if (!s)
        return 1;
    s->landing_planet = s->nav_index & 0xFFFFu;
    s->landing_city = s->nav_kind == KZNV_KIND_CITY ? static_cast<int32_t>(s->nav_index >> 16) : -1;
    uint32_t result = kzld_find_spot(s);
    if (result == KZLD_NO_SPOT)
        return 1; // the ship stays where it is
    s->poly->x = s->landing_spot[0], s->poly->y = s->landing_spot[1], s->poly->z = s->landing_spot[2];
    MTT_vector down = kzld_to_centre(s);
    s->landing_down[0] = down.x, s->landing_down[1] = down.y, s->landing_down[2] = down.z;
    return result;
}

/*
==================
kzld_steer_past_pad_centre

A station pad's anchor stands in the way of a straight approach: close to it the ship heads level
away from it, and heading for it from afar the ship aims 30 degrees round it.
==================
*/
void kzld_steer_past_pad_centre(uint32_t ship, MTT_vector *direction, float distance)
{
    KZSHT_ship *s = kzld_ship(ship);
    const SDBDT_pad *pad = s ? kzld_pad(s) : nullptr;
    if (!pad || !direction)
        return;
    const float approach = kzld_det_approach_height();
    const MTT_vector g_point = {pad->anchor[0] - s->landing_down[0] * approach,
                                pad->anchor[1] - s->landing_down[1] * approach,
                                pad->anchor[2] - s->landing_down[2] * approach};
    MTT_vector u = kzld_sub(g_point, kzld_pos(s));
    const float g = kzld_normalise(&u);
    if (!(g > 0.0f))
        return;
    const uint32_t *a = pad->part.angles;
    MTT_vector v = {u.x * g, u.y * g, u.z * g};
    mt_inv_rotate_vector(&v, a[0], a[1], a[2]);
    const float h = std::sqrt(v.x * v.x + v.y * v.y);
    const float p = mt_dot_product(&u, direction);
    if ((h < 400.0f || (h < 600.0f && s->steer_off)) && p > 0.1f && h < distance && h > 0.0f) {
        s->steer_off = 1;
        MTT_vector w = {-v.x / h, -v.y / h, 0.0f};
        mt_rotate_vector(&w, a[0], a[1], a[2]);
        *direction = w;
        return;
    }
    s->steer_off = 0;
    if (p > 0.7f && g < distance) {
        MTT_vector w = {-u.x, -u.y, -u.z};
        mt_inv_rotate_vector(&w, a[0], a[1], a[2]);
        mt_rotate_vector(&w, 0, 0, 300);
        mt_rotate_vector(&w, a[0], a[1], a[2]);
        const MTT_vector q = {g_point.x + (g + 100.0f) * w.x, g_point.y + (g + 100.0f) * w.y,
                              g_point.z + (g + 100.0f) * w.z};
        MTT_vector d = kzld_sub(q, kzld_pos(s));
        if (kzld_normalise(&d) > 0.0f)
            *direction = d;
    }
}

/*
==================
kzld_landed

An AI ship waits out the stay its role gave it, far ships counting the frames each update stands
for; at a city it leaves repaired. The player's ship waits for the take-off key.
==================
*/
void kzld_landed(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    if (!s || s->player)
        return;
    s->mode_counter += s->far ? s->step : 1;
    if (s->mode_counter > s->mode_duration) {
        if (s->mode == KZ_MODE_CITY_LANDED)
            kzshdm_repair_ship(s);
        s->mode = KZ_MODE_ENDED;
        s->mode_counter = 0;
    }
}

void kzld_start_takeoff(uint32_t ship)
{
    KZSHT_ship *s = kzld_ship(ship);
    if (!s)
        return;
    s->mode = KZ_MODE_TAKEOFF_P1;
    if (s->player)
        sc_screen_mode = SC_PLANET_SURFACE;
    s->mode_counter += 50;
    if (s->mode_counter > 899) {
        s->mode_counter = 0;
        s->mode = KZ_MODE_TAKEOFF_P2;
    }
}

void kzld_execute_mode(uint32_t ship, bool player)
{
    KZSHT_ship *s = kzld_ship(ship);
    if (!s)
        return;
    switch (s->mode) {
    case KZ_MODE_LANDING_P1: kzld_landing_p1(ship, s); break;
    case KZLD_LANDING_P2: kzld_landing_p2(s); break;
    case KZLD_LANDING_P3: kzld_landing_p3(s); break;
    case KZ_MODE_LANDING_P4: kzld_landing_p4(s); break;
    case KZLD_LANDING_P5: kzld_landing_p5(s); break;
    case KZ_MODE_LANDING_P6: kzld_landing_p6(ship, s); break;
    case KZ_MODE_LANDED:
    case KZ_MODE_CITY_LANDED: kzld_landed(ship); break;
    case KZ_MODE_CITY_LANDING_INIT:
        if (!player)
            kzld_city_landing_init(s);
        break;
    case KZ_MODE_CITY_LANDING_P1: kzld_city_landing_p1(ship, s); break;
    case KZ_MODE_CITY_LANDING_P2: kzld_city_landing_p2(ship, s); break;
    case KZ_MODE_CITY_LANDING_P3: kzld_city_landing_p3(s); break;
    case KZ_MODE_TAKEOFF_P1: kzld_start_takeoff(ship); break;
    case KZ_MODE_TAKEOFF_P2: kzld_takeoff_p2(ship, s); break;
    case KZ_MODE_TAKEOFF_P3: kzld_takeoff_p3(s); break;
    case KZ_MODE_TAKEOFF_P4: kzld_takeoff_p4(s); break;
    default: break; // CITY_LANDING_OOR and CITY_LANDING_P4 wait
    }
}

/*
==================
kzld_set_landing_camera

Beside and above the player's ship, farther out once it stands on the ground, looking at it with
the planet's centre below.
==================
*/
void kzld_set_landing_camera()
{
    KZSHT_ship *s = kzld_ship(0);
    if (!s)
        return;
    sc_view.speed = 0.0f;
    const bool landed = s->mode == KZ_MODE_LANDED || s->mode == KZ_MODE_CITY_LANDED;
    const float d = (landed ? 15.0f : 7.0f) * s->design.radius;
    MTT_vector r = kzld_to_centre(s), f = kzld_vec(s->poly->forward), c;
    if (!(mt_det_vector_length(&r) > 0.0f))
        return;
    mt_cross_product(&f, &r, &c);
    MTT_vector m = {(f.x + c.x) / 2.0f, (f.y + c.y) / 2.0f, (f.z + c.z) / 2.0f};
    kzld_normalise(&m);
    sc_view.x = s->poly->x + m.x * d - r.x * d * 0.5f;
    sc_view.y = s->poly->y + m.y * d - r.y * d * 0.5f;
    sc_view.z = s->poly->z + m.z * d - r.z * d * 0.5f;
    MTT_vector look = {s->poly->x - sc_view.x, s->poly->y - sc_view.y, s->poly->z - sc_view.z};
    if (!(kzld_normalise(&look) > 0.0f))
        return;
    mt_det_vector_angles(&look, &r, &sc_view.ax, &sc_view.ay, &sc_view.az);
    MTT_vector fw = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&fw, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = fw.x, sc_view.forward[1] = fw.y, sc_view.forward[2] = fw.z;
}
