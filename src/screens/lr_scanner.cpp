// The long-range scanner.
#include "screens/screens.h"

void lr_select_target() {}
