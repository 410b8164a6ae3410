// The remote-view camera of the tactical view.
#include "screens/screens.h"

void tc_init() {}
