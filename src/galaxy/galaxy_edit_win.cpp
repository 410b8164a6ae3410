// The system editor's windows.
#include "galaxy/galaxy.h"
#include "base/log.h"

/*
==================
gledwn_window_init

Builds the system editor's windows at start-up; the editor has none yet.
==================
*/
void gledwn_window_init() {}

void gledwn_draw_win() {}

/*
==================
gledwn_show_error

The editor's message to the player; an error entry until the editor's message window exists.
==================
*/
void gledwn_show_error(const char *text)
{
    LOG_ERROR("%s", text);
}
