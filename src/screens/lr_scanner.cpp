// The long-range scanner.
#include "screens/screens.h"
#include "ui/ui.h"

void lr_select_target() {}

/*
==================
lr_create_ship_win

Builds a scanner window into a record of a screen's set; until the scanner exists it is an empty
hidden window under its title.
==================
*/
void lr_create_ship_win(WNT_window *window, WNT_window *next, WNT_window *previous)
{
    if (!window)
        return;
    WNT_window &w = *window;
    wn_init_window(&w);
    wn_set_label(w.title, "LONG RANGE SCANNERS");
    w.x = 400, w.y = 60, w.width = 400, w.height = 300;
    w.min_width = 50, w.min_height = 50, w.max_width = 400, w.max_height = 300;
    w.close_icon = 1;
    w.hidden = 1;
    w.active_pane = w.active_gadget = -1;
    w.next = next;
    w.previous = previous;
}

void lr_update_ship_win(WNT_window *) {}
