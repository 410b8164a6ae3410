// The current star system: building it on a jump, placing the player, and the race that owns a star.
#include "systems/systems.h"
#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"

#include <cmath>
#include <limits>

SLT_system_state sl_system_state = {};
uint8_t sl_ambient_colour[3] = {0, 0, 0};

static bool sl_valid_star(int32_t star)
{
    return gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count;
}

/*
==================
sl_jump_to_solar_system

Makes a star's system the current one. A star beyond the catalogue stays at the current star.
==================
*/
void sl_jump_to_solar_system(int32_t star, uint32_t load, uint32_t time_value)
{
    (void)load;
    LOG_TRACE("Entered Function");
    if (!sl_valid_star(star))
        star = sl_system_state.star;
    if (!sl_valid_star(star) || !sl_planets || !sl_suns)
        return;
    sl_system_state.destination = star;
    sl_system_state.star = star;
    sl_system_state.hip_id = gl_galaxy_db[star].hip_id;
    sl_create_solar_system(star, sl_planets, sl_suns, &sl_system_state.main_count, &sl_system_state.planet_count,
                           time_value, 0);
}

// Generator draws in pairs, the first in the high half.
static uint32_t sl_rand32()
{
    uint32_t high = mt_rand();
    return high << 16 | mt_rand();
}

/*
==================
sl_clear_planets

Every record empty and stamped with the star, and the generator seeded by its catalogue number.
==================
*/
void sl_clear_planets(int32_t star, PLT_planet *planets, uint32_t preview)
{
    uint32_t hip_id = static_cast<uint32_t>(gl_galaxy_db[star].hip_id);
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        pl_clear_planet(&planets[i]);
        planets[i].star = static_cast<uint32_t>(star);
        planets[i].hip_id = hip_id;
    }
    mt_srand(hip_id);
    if (!preview)
        sl_system_state.sky_template = -1;
}

/*
==================
sl_create_solar_system

The star's system from its description file when it has one that passes its checks; without one
the sun stands alone until the random layout is built. A file without a race takes the star's own,
never the race of the system left behind. The race and sky template of a preview stay in the
preview.
==================
*/
void sl_create_solar_system(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                            uint32_t *planet_count, uint32_t time_value, uint32_t preview)
{
    if (!sl_valid_star(star))
        return;
    sl_clear_planets(star, planets, preview);
    time_value += sl_rand32();
    int32_t preview_sky = -1;
    int32_t preview_race = -1;
    int32_t *sky = preview ? &preview_sky : &sl_system_state.sky_template;
    int32_t *race = preview ? &preview_race : &sl_system_state.race;
    *race = sl_det_star_race(star, nullptr, nullptr);
    if (gledld_load_system(star, planets, main_count, planet_count, sky, race, time_value) != 0) {
        sl_clear_planets(star, planets, preview);
        sl_rand32();
        if (!preview)
            *race = sl_det_star_race(star, nullptr, nullptr);
        *main_count = *planet_count = 1;
    }
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    sl_create_sun(sun, &gl_galaxy_db[star], origin);
    PLT_planet *system = &planets[0];
    system->star = static_cast<uint32_t>(star);
    system->hip_id = static_cast<uint32_t>(gl_galaxy_db[star].hip_id);
    system->number = 0;
    system->type = static_cast<uint8_t>(sun->type);
    system->moon_index = 0;
    system->parent = 0;
    pl_generate_planet(system, origin, preview);
    system->city_count = 0;
    system->population = 0;
    uint32_t cities = 0, population = 0;
    for (uint32_t i = 0; i < *planet_count && i < static_cast<uint32_t>(PL_MAX_PLANETS); ++i) {
        cities += planets[i].city_count;
        population += planets[i].population;
    }
    system->city_count = cities;
    system->population = population;
}

/*
==================
sl_create_sun

The sun's type follows the star's spectral class; G and unknown classes give a yellow sun.
==================
*/
int sl_create_sun(PLT_sun *sun, const GLT_galaxy_db *star, const float *position)
{
    uint8_t sp_class = star->spectra_count > 0 ? star->spectra[0].sp_class : GL_SP_UNKNOWN;
    switch (sp_class) {
    case 'A': sun->type = 20; break;
    case 'B': sun->type = 25; break;
    case 'C': case 'M': case 'N': case 'm': sun->type = 22; break;
    case 'F': sun->type = 24; break;
    case 'K': case 'R': case 'k': sun->type = 23; break;
    case 'O': sun->type = 26; break;
    default: sun->type = 21; break;
    }
    sun->colour = gldb_det_star_colour(sp_class);
    if (position) {
        sun->x = position[0];
        sun->y = position[1];
        sun->z = position[2];
    }
    return 0;
}

// Orbit lengths can come from a file that failed its checks: whole seconds saturate rather than
// overflow.
static uint32_t sl_seconds(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

/*
==================
sl_det_planet_orbit

Inner planets take the slower periods of a tighter orbit, outer planets one second per unit of
radius. The random term lengthens the period; a period under 10000 seconds would leave the
angle's division by period / 10000 empty, so periods are at least 10000.
==================
*/
void sl_det_planet_orbit(PLT_planet *planet, const PLT_planet *parent, uint32_t time_value)
{
    float r;
    uint32_t period;
    bool solid_moon = false;
    if (!parent) {
        uint32_t n = planet->number;
        if (n <= 3) {
            r = static_cast<float>(n + 1) * 40000000.0f + 12480000.0f;
            period = sl_seconds((r - 52000000.0f) / 4.3f);
        } else {
            r = 172480000.0f + static_cast<float>(n - 3) * 107374100.0f;
            period = sl_seconds(r);
        }
    } else if (parent->type <= 2) {
        float big = parent->radius;
        float k = static_cast<float>(planet->moon_index);
        if (parent->ring)
            r = parent->ring_radius * 1.1f + big * 2.2f * k;
        else
            r = big * 4.0f + big * 2.2f * (k - 1.0f);
        period = sl_seconds(r / 2.3f);
    } else {
        r = parent->radius * 8.5f;
        period = sl_seconds(r / 4.3f);
        solid_moon = true;
    }
    if (period < 10000)
        period = 10000;
    uint32_t extra = sl_rand32() % period;
    period += solid_moon ? extra * 4 : extra / 2;
    if (period < 10000)
        period = 10000;
    planet->orbit_radius = r;
    planet->orbit_period = period;
    planet->orbit_angle = ((time_value % period) / 10000 * 3600) / (period / 10000) % 3600;
}

void sl_jump_to_planet(uint32_t) {}

/*
==================
sl_det_star_race

Human space and alien space each reach 30 parsecs from their home star; a tie goes to the aliens.
A home star missing from the catalogue counts as infinitely far.
==================
*/
int sl_det_star_race(int star, double *own_distance, double *human_distance)
{
    constexpr double far = std::numeric_limits<double>::infinity();
    double d_h = gl_human_home_star_id >= 0 ? gldb_det_star_distance(star, gl_human_home_star_id) : far;
    double d_a = gl_alien_home_star_id >= 0 ? gldb_det_star_distance(star, gl_alien_home_star_id) : far;
    int race;
    double own;
    if (d_h > 30.0 && d_a > 30.0) {
        race = -1;
        own = d_h;
    } else if (d_h < d_a) {
        race = 0;
        own = d_h;
    } else {
        race = 1;
        own = d_a;
    }
    if (own_distance)
        *own_distance = own;
    if (human_distance)
        *human_distance = d_h;
    return race;
}
