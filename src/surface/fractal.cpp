// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

void fr_release_vb() {}

void fr_init() {}

RNT_poly *fr_active = nullptr;
