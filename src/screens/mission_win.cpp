// The contract windows.
#include "trade/trade.h"
#include "ui/ui.h"
#include "screens/screens.h"

void miwn_init() {}

void miwn_create_mission_text() {}

/*
==================
miwn_create_mission_win

Builds a contracts window into a record of a screen's set; until the contracts exist it is an
empty hidden window under its title.
==================
*/
void miwn_create_mission_win(WNT_window *window, WNT_window *next, WNT_window *previous,
                             void (*)(uint32_t pane, uint32_t gadget))
{
    if (!window)
        return;
    WNT_window &w = *window;
    wn_init_window(&w);
    wn_set_label(w.title, "CONTRACTS");
    w.x = 200, w.y = 120, w.width = 500, w.height = 400;
    w.min_width = 50, w.min_height = 50, w.max_width = 500, w.max_height = 400;
    w.close_icon = 1;
    w.hidden = 1;
    w.active_pane = w.active_gadget = -1;
    w.next = next;
    w.previous = previous;
}

void miwn_mission_win_cb(WNT_window *, uint32_t, uint32_t) {}
