// Space station layouts and the station design screen.
#include "buildings/buildings.h"
#include "geometry/geometry.h"

/*
==================
sdst_init

The station designer's start-up: the station profiles.
==================
*/
void sdst_init()
{
    sd_load_cylinder_profiles(100, 140);
    sdst_load_piece_templates();
}

void sd_draw_station(int) {}

void sdst_draw_design_win() {}

int sdst_get_user_input()
{
    return 0;
}
