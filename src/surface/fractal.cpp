// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

RNT_poly *fr_active = nullptr;
RNT_poly *frrg_active = nullptr;
float fr_surface_ceiling = 0.0f;
float fr_view_altitude = 0.0f;
uint8_t fr_planet_type = 0;

void fr_release_vb() {}
void fr_init() {}

