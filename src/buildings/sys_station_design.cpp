// Space station layouts and the station design screen.
#include "buildings/buildings.h"

void sdst_init() {}

void sdst_create_station(int) {}

void sdst_create_station_pieces() {}

void sdst_set_docking_ports(KZSTT_station *) {}

void sd_draw_station(int) {}

void sdst_draw_design_win() {}

int sdst_get_user_input()
{
    return 0;
}
