// The remote-view camera of the tactical view.
#include "screens/screens.h"

void tc_init() {}

void tc_pick_target() {}
void tc_get_user_input() {}
