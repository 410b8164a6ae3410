// Planet rings and the ring texture.
#include "systems/systems.h"

void plrg_init() {}

void plrg_create_planet_ring(PLT_planet *, uint32_t) {}

void plrg_copy_ring_text() {}
