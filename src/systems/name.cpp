// The default names of planets and moons, which the system files and the system builder both give.
#include "systems/systems.h"
#include "galaxy/galaxy.h"

#include <cstdio>
#include <cstring>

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

/*
==================
gldb_det_planet_name

Appends the planet's designation: star name, number (with the moon's letter), then its own name
in brackets unless that is only its number.
==================
*/
void gldb_det_planet_name(int star, const PLT_planet *planet, char *text, size_t size)
{
    size_t used = std::strlen(text);
    if (used + 1 >= size)
        return;
    if (star >= 0 && static_cast<uint32_t>(star) < gl_star_count)
        gldb_det_star_name(&gl_galaxy_db[star], text + used, size - used);
    used = std::strlen(text);
    if (planet->parent == 0)
        std::snprintf(text + used, size - used, " %d", static_cast<int>(planet->number));
    else
        std::snprintf(text + used, size - used, " %d%c", static_cast<int>(planet->parent),
                      static_cast<char>('A' + planet->moon_index - 1));
    used = std::strlen(text);
    if (planet->name[0] < '0' || planet->name[0] > '9')
        std::snprintf(text + used, size - used, " ( %.*s)", static_cast<int>(sizeof planet->name - 1),
                      planet->name);
}
