// Fire effects.
#include "render/render.h"

void fe_init_fire_effects() {}

void fe_draw_fire_effects() {}
