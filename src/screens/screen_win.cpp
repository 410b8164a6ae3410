// The cockpit windows.
#include "screens/screens.h"
#include "ui/ui.h"

// Zero-initialized cockpit window records that screens.h declares extern for the other screen
// files.
WNT_window scwn_ship_win = {};
WNT_window scwn_msg_win = {};
WNT_window scwn_mission_win = {};

int scwn_win_get_user_input()
{
    return 0;
}

void scwn_error_statement(const char *) {}

void scwn_init() {}
void scwn_draw_screen_win() {}
