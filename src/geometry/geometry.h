// The procedural geometry and texture kit's public face; each area has its own header, all included here.
#pragma once
#include "geometry/geometry_kit.h"
#include "geometry/geometry_lathe.h"
#include "geometry/geometry_texture.h"

/* ---- 3-D letters and words (sys_alphabet.cpp) ---- */
void sdal_draw_letter();                  // the title view's words
void sdal_draw_game_over(float distance); // "game" and "over" at the distance
