// The planets and suns of the current system and their models.
#include "systems/systems.h"

PLT_planet *sl_planets = nullptr;
PLT_sun *sl_suns = nullptr;

void pl_init() {}

void pl_create_planet_models() {}
