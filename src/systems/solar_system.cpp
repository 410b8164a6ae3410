// The current star system's bodies: clearing and building the planets, moons and sun of a
// system from its catalogue number, their orbits and turns, and the race and armed-ship counts
// of a star.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/clock.h"
#include "base/screen.h"
#include "galaxy/galaxy.h"
#include "platform/platform_input.h"
#include "platform/platform_sound.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

SLT_system_state sl_system_state = {};
SLT_app_calls sl_app = {};
uint8_t sl_show_progress = 1;

namespace {

constexpr int32_t SL_PROGRESS_POSITION = 2;
constexpr uint32_t SL_MIN_ORBIT_PERIOD = 10000; // the orbit angle divides by period / 10000

// The planet types of main planets 2 and 3 and of gas giants' moons.
uint8_t sl_det_inner_type(uint32_t t)
{
    if (t < 40)
        return 6;
    if (t < 80)
        return static_cast<uint8_t>(3 + t % 3);
    return static_cast<uint8_t>(7 + (t & 1));
}

void sl_make_moon(int32_t star, PLT_planet *planets, uint32_t m, uint32_t parent, uint32_t index,
                  uint8_t type, uint32_t time_value)
{
    PLT_planet *moon = &planets[m];
    const PLT_planet *p = &planets[parent];
    moon->type = type;
    moon->parent = parent;
    moon->parent_type = p->type;
    moon->parent_radius = p->radius;
    moon->moon_index = index;
    moon->moon_count = 0;
    moon->star = static_cast<uint32_t>(star);
    moon->hip_id = p->hip_id;
    moon->number = m;
    sl_det_planet_orbit(moon, p, time_value);
    pl_generate_planet(moon, nullptr, 1);
}

uint32_t sl_level_ship_count(uint32_t level)
{
    switch (level) {
    case 1: return 10;
    case 2: return 20;
    case 3: return 30;
    case 4: return 40;
    case 5: return 60;
    default: return 0;
    }
}

} // namespace

// Counts may come from a system file: the table holds 31 records, and the main planets are some
// of those in use.
void sl_clamp_counts(uint32_t *main_count, uint32_t *planet_count)
{
    if (*planet_count > static_cast<uint32_t>(PL_MAX_PLANETS))
        *planet_count = PL_MAX_PLANETS;
    if (*planet_count == 0)
        *planet_count = 1;
    if (*main_count > *planet_count)
        *main_count = *planet_count;
    if (*main_count == 0)
        *main_count = 1;
}

// rnd(n) is one 15-bit draw modulo n; rnd32 two draws, the first in the high half.
uint32_t sl_rnd(uint32_t n)
{
    return mt_rand() % n;
}

uint32_t sl_rnd32()
{
    uint32_t high = mt_rand();
    uint32_t low = mt_rand();
    return high << 16 | low;
}

bool sl_valid_star(int32_t star)
{
    return gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count;
}

uint32_t sl_det_hip(int32_t star)
{
    return sl_valid_star(star) ? static_cast<uint32_t>(gl_galaxy_db[star].hip_id) : PL_NONE;
}

void sl_progress(const char *text, uint32_t percent)
{
    if (sl_show_progress)
        wn_show_progress(text, static_cast<int32_t>(percent), SL_PROGRESS_POSITION);
}

/*
==================
sl_clear_planets

All 31 records empty and stamped with the star; the generator is reseeded from its number.
==================
*/
void sl_clear_planets(int32_t star, PLT_planet *planets, uint32_t preview)
{
    uint32_t hip = sl_det_hip(star);
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        pl_clear_planet(&planets[i]);
        planets[i].star = static_cast<uint32_t>(star);
        planets[i].hip_id = hip;
    }
    mt_srand(hip);
    if (!preview)
        sl_system_state.sky_template = -1;
}

/*
==================
sl_create_main_planets

Planet 1 is always a life planet, 2 and 3 life, rock or desert, and the rest gas giants.
==================
*/
void sl_create_main_planets(int32_t star, PLT_planet *planets, PLT_sun *, uint32_t *main_count,
                            uint32_t *, uint32_t time_value, uint32_t)
{
    uint32_t hip = sl_det_hip(star);
    uint32_t gas_giants = 0;
    for (uint32_t n = 1; n < *main_count && n < static_cast<uint32_t>(PL_MAX_PLANETS); ++n) {
        PLT_planet *p = &planets[n];
        mt_srand(hip + (n << 13));
        if (n == 1) {
            mt_rand(); // drawn, not used: the sequence of every later planet depends on it
            p->type = 6;
        } else if (n <= 3) {
            p->type = sl_det_inner_type(sl_rnd(100));
        } else {
            p->type = static_cast<uint8_t>(sl_rnd(3));
            p->gas_index = gas_giants++;
        }
        p->star = static_cast<uint32_t>(star);
        p->hip_id = hip;
        p->number = n;
        p->parent = 0;
        p->parent_type = PL_SUN_PARENT_TYPE;
        p->parent_radius = PL_SUN_RADIUS;
        p->moon_index = 0;
        p->moon_count = 0;
        sl_det_planet_orbit(p, nullptr, time_value);
        pl_generate_planet(p, nullptr, 1);
    }
}

/*
==================
sl_create_moons

Each later moon's type draw continues from where the previous moon's parameter pass left the
generator, so the moons are made one at a time inside the loop.
==================
*/
void sl_create_moons(int32_t star, PLT_planet *planets, PLT_sun *, uint32_t *main_count,
                     uint32_t *planet_count, uint32_t time_value, uint32_t)
{
    uint32_t hip = sl_det_hip(star);
    uint32_t m = *main_count;
    for (uint32_t p = 1; p < *main_count; ++p) {
        mt_srand(hip + (p << 13));
        uint32_t k = sl_rnd(4);
        PLT_planet *parent = &planets[p];
        if (pl_is_gas_giant(parent->type)) {
            parent->moon_count = k;
            for (uint32_t i = 0; i < k && m < static_cast<uint32_t>(PL_MAX_PLANETS); ++i) {
                uint8_t type = sl_det_inner_type(sl_rnd(100));
                sl_make_moon(star, planets, m++, p, i + 1, type, time_value);
            }
        } else if (pl_is_solid(parent->type) && parent->radius > 100000.0f &&
                   m < static_cast<uint32_t>(PL_MAX_PLANETS)) {
            parent->moon_count = 1;
            uint8_t type = static_cast<uint8_t>(3 + sl_rnd(3));
            sl_make_moon(star, planets, m++, p, 1, type, time_value);
        }
    }
    *planet_count = m;
}

/*
==================
sl_det_planet_orbit

Orbit radius, period and angle at the given time. The random term is a fraction of the period and
is added to the period; every term is unsigned 32-bit arithmetic, the float constants single
precision. The period is held at 10000 or more, since the angle divides by period / 10000.
==================
*/
void sl_det_planet_orbit(PLT_planet *planet, const PLT_planet *parent, uint32_t time_value)
{
    float r;
    uint32_t period;
    bool halve = true;
    if (!parent) {
        uint32_t n = planet->number;
        if (n <= 3) {
            uint32_t ri = (n + 1) * 40000000u + 12480000u;
            r = static_cast<float>(ri);
            period = mt_float_to_u32(static_cast<float>(ri - 52000000u) / 4.3f);
        } else {
            uint32_t ri = 172480000u + (n - 3) * 107374100u;
            r = static_cast<float>(ri);
            period = mt_float_to_u32(r);
        }
    } else if (pl_is_gas_giant(parent->type)) {
        float R = parent->radius;
        float k = static_cast<float>(planet->moon_index);
        if (parent->ring)
            r = parent->ring_outer_radius * 1.1f + R * 2.2f * k;
        else
            r = R * 4.0f + R * 2.2f * (k - 1.0f);
        period = mt_float_to_u32(r / 2.3f);
    } else {
        r = parent->radius * 8.5f;
        period = mt_float_to_u32(r / 4.3f);
        halve = false;
    }
    uint32_t random = sl_rnd32();
    uint32_t term = period ? random % period : 0;
    period += halve ? term / 2 : term * 4;
    if (period < SL_MIN_ORBIT_PERIOD)
        period = SL_MIN_ORBIT_PERIOD;
    planet->orbit_radius = r;
    planet->orbit_period = period;
    planet->orbit_angle = ((time_value % period) / 10000 * 3600) / (period / 10000) % 3600;
}

/*
==================
sl_set_planet_rotation

Spin period and angle of records 1 onwards; the angle's product wraps modulo 2^32 as the time
grows. The period is held at 1 or more.
==================
*/
void sl_set_planet_rotation(PLT_planet *planets, uint32_t planet_count, uint32_t time_value)
{
    for (uint32_t i = 1; i < planet_count && i < static_cast<uint32_t>(PL_MAX_PLANETS); ++i) {
        PLT_planet *p = &planets[i];
        uint32_t period;
        if (p->moon_count > 0) {
            uint32_t a = sl_rnd32();
            uint32_t b = sl_rnd32();
            uint32_t range = p->moon_count * 3600u;
            period = 108000u - a % 36000u - (range ? b % range : 0);
        } else {
            period = 864000u + sl_rnd32() % 2592000u;
        }
        if (period < 1)
            period = 1;
        p->rotation_period = period;
        p->rotation_angle = ((time_value % period) * 3600u / period) % 3600u;
    }
}

/*
==================
sl_generate_system_planet

Places one body on its orbit (a moon around its parent, which is placed first) and builds it.
==================
*/
void sl_generate_system_planet(int32_t star, PLT_planet *planets, uint32_t n, uint32_t count,
                               uint32_t preview)
{
    if (n >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return;
    if (!preview) {
        char text[64];
        std::snprintf(text, sizeof text, "CREATING : Planet %d", static_cast<int>(n));
        sl_progress(text, count ? n * 100 / count : 0);
    }
    mt_srand(sl_det_hip(star) + (n << 13));
    PLT_planet *p = &planets[n];
    MTT_vector v = {0.0f, 0.0f, p->orbit_radius};
    mt_rotate_y_cs(&v, mt_cos(p->orbit_angle), mt_sin(p->orbit_angle));
    if (p->parent != 0 && p->parent < static_cast<uint32_t>(PL_MAX_PLANETS)) {
        v.x += planets[p->parent].x;
        v.y += planets[p->parent].y;
        v.z += planets[p->parent].z;
    }
    const float position[3] = {v.x, v.y, v.z};
    pl_generate_planet(p, position, preview);
}

/*
==================
sl_det_sun_type

The sun type of a spectral class letter; G and every unlisted letter give 21.
==================
*/
uint32_t sl_det_sun_type(uint8_t class_letter)
{
    switch (class_letter) {
    case 'A': return 20;
    case 'B': return 25;
    case 'C': case 'M': case 'N': case 'm': return 22;
    case 'F': return 24;
    case 'K': case 'R': case 'k': return 23;
    case 'O': return 26;
    default: return 21;
    }
}

int sl_create_sun(PLT_sun *sun, const GLT_galaxy_db *star, const float *position)
{
    uint8_t letter = star->spectra[0].sp_class;
    sun->type = sl_det_sun_type(letter);
    sun->colour = gldb_det_star_colour(letter);
    if (position) {
        sun->x = position[0];
        sun->y = position[1];
        sun->z = position[2];
    }
    return 0;
}

/*
==================
sl_det_no_pirate_ships

The armed ship counts by the system's levels; some are halved by the system's race.
==================
*/
uint32_t sl_det_no_pirate_ships()
{
    uint32_t n = sl_level_ship_count(sl_system_state.crime_level);
    return sl_system_state.race == 0 ? n : n / 2;
}

uint32_t sl_det_no_alien_ships()
{
    return sl_level_ship_count(sl_system_state.alien_raider_level);
}

uint32_t sl_det_no_navy_ships()
{
    uint32_t n = sl_level_ship_count(sl_system_state.navy_level);
    return sl_system_state.race == 0 ? n : n / 2;
}

uint32_t sl_det_no_alien_navy_ships()
{
    uint32_t n = sl_level_ship_count(sl_system_state.alien_raider_level);
    return sl_system_state.race == 0 ? n / 2 : n;
}

uint32_t sl_det_no_police_ships()
{
    return sl_level_ship_count(sl_system_state.policing_level);
}
