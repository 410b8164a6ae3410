// The procedural geometry and texture kit's public face; each area has its own header, all included here.
#pragma once
#include "geometry/geometry_kit.h"

/* ---- texture templates ---- */
extern uint32_t txut_template_text_size; // the template scratch map's size

/* ---- 3-D letters and words (sys_alphabet.cpp) ---- */
void sdal_draw_letter();                  // the title view's words
void sdal_draw_game_over(float distance); // "game" and "over" at the distance
