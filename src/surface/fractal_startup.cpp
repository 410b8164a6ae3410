// Surface start-ups: empty until the planet surface fills them in; the water start-up stays empty.
#include "surface/surface.h"

uint8_t fr_first_cycle = 0;

void frwt_init() {}
