// The default names of planets and moons, which the system files and the system builder both give.
#include "systems/systems.h"

#include <cstdio>

/*
==================
nm_det_planet_number_name

A planet's default name is its number; a moon's its planet's number and a letter.
==================
*/
void nm_det_planet_number_name(PLT_planet *planet)
{
    if (planet->parent == 0)
        std::snprintf(planet->name, sizeof planet->name, "%d", static_cast<int>(planet->number));
    else
        std::snprintf(planet->name, sizeof planet->name, "%d%c", static_cast<int>(planet->parent),
                      static_cast<char>(64 + planet->moon_index));
}
