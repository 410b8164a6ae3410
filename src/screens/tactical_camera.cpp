// The remote-view camera of the tactical view.
#include "screens/screens.h"

void tc_init() {}

void tc_pick_target() {}
void tc_get_user_input() {}

void tc_draw_rem_view() {}
void tc_set_rem_view_camera() {}
void tc_draw_markers() {}
