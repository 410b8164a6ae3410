// The target display.
#include "screens/screens.h"

void tg_draw_target() {}
