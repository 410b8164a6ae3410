// Animals built from part meshes, and the animal design screen.
#include "life/life.h"
#include "geometry/geometry.h"

/*
==================
sdan_init

The animal designer's start-up: the body, skull, jaw and limb profiles.
==================
*/
void sdan_init()
{
    sd_load_cylinder_profiles(500, 590);
}

void sdan_create_animal(int) {}

void sdan_draw_animal(int) {}

void sdan_draw_design_win() {}
