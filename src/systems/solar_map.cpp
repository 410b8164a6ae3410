// The solar-system map.
#include "systems/systems.h"

void slmp_display_solar_system_map(int) {}

// Returns 0 on every call, without reading any input.
int slmp_get_user_input()
{
    return 0;
}

// The planet table and both counts are ignored.
void slmp_init_solar_system_map(PLT_planet *, uint32_t, uint32_t) {}
