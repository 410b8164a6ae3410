// Building designs of the current system and the building design screen.
#include "buildings/buildings.h"

SDBDT_build_db *sdbd_build_db = nullptr;

void sdbd_init() {}

void sdbd_load_trains() {}

void sdbd_draw_building(int) {}

void sdbd_draw_design_win() {}

int sdbd_get_user_input()
{
    return 0;
}
