// The docked and landed screen.
#include "trade/trade.h"
#include "screens/screens.h"

void dc_init() {}

int dc_win_get_user_input()
{
    return 0;
}

void dc_error_statement(const char *) {}

void dc_enter_dock() {}
// The dock screen keeps no copy of the market yet.
void dc_update_market() {}

void dc_draw_dock_win() {}
