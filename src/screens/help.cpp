// The help overlay.
#include "screens/screens.h"

// Empty help overlay: its input handler always returns 0, nothing drawn.
void hl_init() {}

uint8_t hl_help_active = 0;

int hl_win_get_user_input()
{
    return 0;
}

void hl_draw_help_win() {}
