// Landing on planets and taking off.
#include "ships/ships.h"

uint32_t kzld_request_landing()
{
    return 4;
}

void kzld_start_takeoff(uint32_t) {}

void kzld_set_landing_camera() {}
