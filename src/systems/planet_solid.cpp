// Rock, life and desert planets: the relief, terrain classes and sites of a solid planet's mesh.
#include "systems/systems.h"

void pl_create_rock_planet(PLT_planet *, SDT_comp_poly_def *, uint32_t) {}

void pl_create_life_planet(PLT_planet *, SDT_comp_poly_def *, uint32_t) {}
