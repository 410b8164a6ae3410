// The nebulae of the current system.
#include "systems/systems.h"

void nb_init() {}
