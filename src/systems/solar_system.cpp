// The current star system: building it on a jump, placing the player, and the race that owns a star.
#include "systems/systems.h"
#include "galaxy/galaxy.h"

#include <limits>

SLT_system_state sl_system_state = {};
uint8_t sl_ambient_colour[3] = {0, 0, 0};

void sl_jump_to_solar_system(int32_t, uint32_t, uint32_t) {}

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
