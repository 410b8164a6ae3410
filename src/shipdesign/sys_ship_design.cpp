// Spacecraft designs built from their ship type, and the design templates.
#include "shipdesign/shipdesign.h"
#include "geometry/geometry.h"

/*
==================
sdsh_init

The ship designer's start-up: the ship and engine profiles and the eight wing templates.
==================
*/
void sdsh_init()
{
    sd_load_cylinder_profiles(0, 62);
    sd_load_wing_templates();
}

void sdsh_create_ship() {}

void sdsh_draw_ship(int) {}

void sdsh_load_ship_design(const char *, SDSHT_ship_design *) {}

void sdsh_load_ships() {}
