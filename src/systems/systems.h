// Star systems and planets: the planet records and the current system's state.
#pragma once
#include <cstdint>

constexpr int PL_MAX_PLANETS = 31; // records of "Planet" and "GL Planets"; record 0 is the sun

// One body of a system; record 0 describes the system.
struct PLT_planet {
    uint32_t star;       // "Galaxy DB" index
    uint32_t hip_id;
    uint32_t number;     // the record's index, 0-30
    uint32_t moon_count;
    char name[31];
    uint8_t type;        // 255 an empty record
    uint32_t parent;     // 0 for a main planet
    uint32_t moon_index; // from 1 for the moons of one parent, 0 for a main planet
};

/* ---- the current system (solar.cpp) ---- */
extern PLT_planet *sl_planets;      // "Planet"
extern uint32_t sl_current_star_id; // "Galaxy DB" index of the current star
extern uint32_t sl_hip_id;          // Hipparcos number of the current star
extern uint32_t sl_planets_in_use;  // planet records filled, record 0 included

// The race of a star's system: 0 human, 1 alien, -1 nobody's. Either distance may be null.
int sl_det_star_race(int star, double *own_distance, double *human_distance);
