// The solar map's windows.
#include "systems/systems.h"

void slmpwn_window_init() {}

void slmpwn_draw_win() {}

void slmpwn_display_error(const char *) {}
