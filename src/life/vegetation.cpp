// Trees and plants in four levels of detail.
#include "life/life.h"

void ve_init() {}

void ve_create_tree(int, int, int, int, float) {}

void ve_draw_vegetation(int) {}
