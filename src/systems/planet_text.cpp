// Planet surface textures.
#include "systems/systems.h"

void pltx_init() {}
