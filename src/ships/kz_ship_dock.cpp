// Docking at space stations.
#include "ships/ships.h"

uint32_t kzdk_request_docking(uint32_t)
{
    return 4; // "Unable to Request Docking" until the stations exist
}

void kzdk_start_undocking(uint32_t) {}

void kzdk_set_docking_camera() {}

int kzdk_dock_at_station(uint32_t, uint32_t)
{
    return 0;
}
