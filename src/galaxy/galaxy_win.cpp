// The galactic map's windows.
#include "galaxy/galaxy.h"

void glwn_display_error(const char *) {}

void glwn_draw_win() {}
