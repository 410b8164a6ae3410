// The options overlay.
#include "screens/screens.h"

uint8_t op_options_active = 0;
void op_init() {}


void op_win_get_user_input() {}

void op_draw_options_win() {}
