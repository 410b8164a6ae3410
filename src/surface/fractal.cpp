// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

#include "base/pool.h"

RNT_poly *fr_active = nullptr;
RNT_poly *frrg_active = nullptr;
int32_t fr_text_planet = -1;
float fr_surface_ceiling = 0.0f;
float fr_view_altitude = 0.0f;
uint8_t fr_planet_type = 0;

void fr_release_vb() {}

/*
==================
fr_init

The surface's tables, taken once in their fixed order; the rest of them come with the planet
surface itself.
==================
*/
void fr_init()
{
    fr_base_poly = static_cast<FRT_fractal_poly *>(in_malloc(sizeof(FRT_fractal_poly), "Fractal Poly"));
    fr_split_poly = static_cast<FRT_fractal_poly *>(in_malloc(sizeof(FRT_fractal_poly), "Fractal Poly"));
    fr_db = static_cast<FRT_fractal_db *>(in_malloc(sizeof(FRT_fractal_db), "Fractal DB"));
    fr_text_planet = -1;
}

// The surface's vertex buffers come with the planet surface; until then there are none to make.
int fr_create_vb()
{
    return 0;
}

void frsd_cull_sd_fractal_poly_faces() {}
void frvc_move_volcanoes() {}

// Far from a surface the scene's lighting stays at its reset values; the atmosphere comes with
// the surface itself.
void fr_det_atmos_light(const float *) {}
