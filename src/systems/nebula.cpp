// The nebulae of the current system.
#include "systems/systems.h"

uint32_t nb_bnebula_poly_id = 65535;
uint32_t nb_dnebula_poly_id = 65535;

void nb_init() {}
