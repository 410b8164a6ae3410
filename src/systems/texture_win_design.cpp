// The texture designer screen.
#include "systems/systems.h"

void txwn_window_init() {}

void txwn_create_planet() {}

void txwn_draw_design(int) {}

void txwn_draw_design_win() {}

// Reports no user input to its caller: the result is always 0.
int txwn_win_get_user_input()
{
    return 0;
}
