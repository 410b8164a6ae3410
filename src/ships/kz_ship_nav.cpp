// The player's navigation requests: autopilot and steering clear of a planet.
#include "ships/ships.h"

void kzshnv_auto_pilot_request() {}
void kzshnv_avoid_planet() {}
