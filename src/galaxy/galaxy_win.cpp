// The galactic map's windows.
#include "galaxy/galaxy.h"

uint32_t glwn_planet_count = 0;

/*
==================
glwn_window_init

Builds the galactic map's windows at start-up; the map has none yet.
==================
*/
void glwn_window_init() {}

void glwn_display_error(const char *) {}

void glwn_draw_win() {}
