// Spacecraft designs built from their ship type, and the design templates.
#include "shipdesign/shipdesign.h"

void sdsh_init() {}

void sdsh_create_ship() {}

void sdsh_draw_ship(int) {}

void sdsh_load_ship_design(const char *, SDSHT_ship_design *) {}

void sdsh_load_ships() {}
