// Atmosphere shells and their textures.
#include "systems/systems.h"

void plat_create_planet_atmos(PLT_planet *, uint32_t) {}

void plat_create_atmos_texts(int32_t) {}
