// The help overlay.
#include "screens/screens.h"

void hl_init() {}
