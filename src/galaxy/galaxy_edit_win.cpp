// The system editor's windows.
#include "galaxy/galaxy.h"

/*
==================
gledwn_window_init

Builds the system editor's windows at start-up; the editor has none yet.
==================
*/
void gledwn_window_init() {}

void gledwn_draw_win() {}
