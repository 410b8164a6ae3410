// The galactic map screen.
#include "galaxy/galaxy.h"

// Keeps the selected star index, starting at -1, and map routines that do nothing; both input
// readers return 0.
int32_t gl_selected_star = -1;

void gl_init_galactic_map() {}
void gl_draw_galactic_map() {}

int gl_get_user_input()
{
    return 0;
}

int gl_get_edit_user_input()
{
    return 0;
}

void gl_sort_near_stars(int) {}

void gl_create_star_field() {}
