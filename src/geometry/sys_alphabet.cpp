// 3-D letters and the words made of them.
#include "geometry/geometry.h"

void sdal_draw_letter() {}
void sdal_draw_game_over(float) {}
