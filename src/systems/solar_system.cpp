// The current star system: building it on a jump and placing the player.
#include "systems/systems.h"

SLT_system_state sl_system_state = {};

void sl_jump_to_solar_system(int32_t, uint32_t, uint32_t) {}

void sl_jump_to_planet(uint32_t) {}
