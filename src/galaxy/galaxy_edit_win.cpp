// The star-system editor's windows.
#include "galaxy/galaxy.h"

void gledwn_draw_win() {}
