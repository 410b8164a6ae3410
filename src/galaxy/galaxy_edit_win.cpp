// The system editor's windows: the least the galactic map needs of them until the editor exists.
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

int gledwn_win_get_user_input()
{
    return 0;
}

void gledwn_load_planet_system(int32_t star)
{
    glwn_load_planet_system(star);
}

void gledwn_hide_system_win() {}

void gledwn_toggle_option_win() {}

int gledwn_mouse_in_window()
{
    return 0;
}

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
