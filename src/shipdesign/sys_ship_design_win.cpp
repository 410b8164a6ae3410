// The ship design screen's windows.
#include "shipdesign/shipdesign.h"

void sdshwn_draw_design_win() {}

int sdshwn_get_user_input()
{
    return 0;
}
