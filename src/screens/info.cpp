// The ship information screen.
#include "screens/screens.h"

void in_init_info_win() {}

int in_win_get_user_input()
{
    return 0;
}

void in_update_comp_win(uint32_t) {}
void in_update_cargo_win(uint32_t) {}
void in_update_owner_win(uint32_t) {}
void in_update_mag_win(uint32_t) {}
void in_draw_ship_stats(uint32_t) {}
void in_error_statement(const char *) {}

void in_draw_info_win() {}
