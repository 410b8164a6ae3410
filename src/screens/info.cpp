// The ship information screen.
#include "screens/screens.h"

void in_init_info_win() {}
