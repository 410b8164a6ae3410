// The animal design screen's windows.
#include "life/life.h"
#include "screens/screens.h"

int sdanwn_win_get_user_input()
{
    return 0;
}
