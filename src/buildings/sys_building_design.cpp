// Building designs of the current system and the building design screen.
#include "buildings/buildings.h"
#include "geometry/geometry.h"

SDBDT_build_db *sdbd_build_db = nullptr;

/*
==================
sdbd_init

The building designer's start-up: the building profiles.
==================
*/
void sdbd_init()
{
    sd_load_cylinder_profiles(250, 430);
}

void sdbd_load_trains() {}

void sdbd_create_sys_build(uint32_t, SDBDT_build_db *) {}

void sdbd_draw_building(int) {}

void sdbd_draw_design_win() {}

int sdbd_get_user_input()
{
    return 0;
}
