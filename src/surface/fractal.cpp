// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

void fr_release_vb() {}

// The surface's vertex buffers come with the planet surface; until then there are none to make.
int fr_create_vb()
{
    return 0;
}

void fr_init() {}

RNT_poly *fr_active = nullptr;

void frsd_cull_sd_fractal_poly_faces() {}
void frvc_move_volcanoes() {}

// Far from a surface the scene's lighting stays at its reset values; the atmosphere comes with
// the surface itself.
void fr_det_atmos_light(const float *) {}
