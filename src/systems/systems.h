// Star systems and planets: the current system, its planets and the race that owns a star.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- the current system (solar_system.cpp) ---- */
struct SLT_system_state {
    int32_t star;           // current star index
    int32_t destination;    // jump destination star index
    int32_t hip_id;         // catalogue number of the current system
    uint32_t planet_count;  // planet records in use
    uint32_t current_planet;
    int32_t sky_template;   // -1 none
    int32_t race;           // 0 human, 1 alien, -1 nobody's
};
extern SLT_system_state sl_system_state;

// The race of a star's system: 0 human, 1 alien, -1 nobody's. Either distance may be null.
int sl_det_star_race(int star, double *own_distance, double *human_distance);

/* ---- planets ("Planet"; planet.cpp) ---- */
constexpr int PL_MAX_PLANETS = 31;
constexpr int PL_NAME_SIZE = 31;

struct PLT_planet {
    char name[PL_NAME_SIZE];
    uint32_t number;
    uint32_t parent;     // 0 for a main planet
    uint32_t moon_index; // from 1 for the moons of one parent
};

extern PLT_planet *sl_planets; // "Planet"
