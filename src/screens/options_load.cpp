// The LOAD GAME and RECYCLE BIN lists of the options window.
#include "screens/options.h"
#include "screens/screens.h"

void opld_update_load_list() {}
void opld_update_recycle_list() {}

// Least forms until the saved-game windows exist: the records stay empty, hidden windows in the
// overlay's chain.
void opld_init_load_window() {}
void opld_create_load_window()
{
    if (op_load_win)
        op_load_win->hidden = 1;
}

void opld_create_recycle_window()
{
    if (op_recycle_win)
        op_recycle_win->hidden = 1;
}
