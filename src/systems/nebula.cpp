// The nebulae of the current system.
#include "systems/systems.h"

void nb_init() {}

void nb_generate_nebulae() {}

void nb_delete_nebulae() {}
