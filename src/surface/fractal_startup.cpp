// Surface start-ups and the surface load request: empty until the planet surface fills them in.
#include "surface/surface.h"

uint8_t fr_first_cycle = 0;

void frbd_init() {}
void frwv_init() {}
void frwt_init() {}
void frrg_init() {}
void fr_load_fractal(uint32_t) {}
