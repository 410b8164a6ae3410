// Saving whole games.
#include "screens/screens.h"

int sv_save_game(int)
{
    return 1;
}

void sv_init() {}
