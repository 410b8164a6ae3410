// The surface's first-cycle switch, and the water module's start-up hook, which has nothing to set
// up: the water itself is drawn by the surface build.
#include "surface/surface.h"

uint8_t fr_first_cycle = 0;

void frwt_init() {}
