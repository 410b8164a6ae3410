// The LOAD GAME and RECYCLE BIN lists of the options window.
#include "screens/screens.h"

void opld_update_load_list() {}
void opld_update_recycle_list() {}
