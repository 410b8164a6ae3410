// The vegetation design screen's windows.
#include "life/life.h"
#include "screens/screens.h"

void vewn_draw_design_win() {}

int vewn_win_get_user_input()
{
    return 0;
}
