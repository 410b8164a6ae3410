// Stand-ins for the police and navy contract boards of the dock and for the contracts' docking
// notice, until the contract boards are built: the two windows stand in their places, empty.
#include "trade/trade.h"
#include "screens/dock.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "ui/ui.h"
#include "ui/window_util.h"

namespace {

void dcmi_create_board(WNT_window *w, WNT_window *next, WNT_window *previous, const char *title)
{
    if (!w)
        return;
    wn_init_window(w);
    wnut_frame(*w, title, 120, 170, 765, 500, 50, 50, 765, 500);
    w->icon_x = 0, w->icon_y = 20;
    w->close_icon = 1;
    w->hidden = 1;
    wnut_link(w, next, previous);
}

} // namespace

/*
==================
dcmi_init

Both boards into their records of the dock's set: the police board between the messages and the
navy board, the navy board before the scanner.
==================
*/
void dcmi_init()
{
    dcmi_create_board(dc_pol_miss_win, dc_navy_miss_win, dc_msg_win, "POLICE CONTRACT");
    dcmi_create_board(dc_navy_miss_win, dc_ship_win, dc_pol_miss_win, "ROYAL NAVY CONTRACT");
}

void dcmi_reset_mission_wins() {}

void dcmi_update_mission_wins() {}

