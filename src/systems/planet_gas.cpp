// Gas giants and suns.
#include "systems/systems.h"

void plgs_create_gas_planet(PLT_planet *, SDT_comp_poly_def *, uint32_t) {}

void plgs_create_sun(PLT_planet *, SDT_comp_poly_def *, uint32_t) {}
