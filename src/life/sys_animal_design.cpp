// Animals built from part meshes, and the animal design screen.
#include "life/life.h"

void sdan_init() {}

void sdan_create_animal(int) {}

void sdan_draw_animal(int) {}

void sdan_draw_design_win() {}
