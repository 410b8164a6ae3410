// Drawing the live planet surface in the scene's first pass.
#include "surface/surface.h"

void (*frrn_draw_planet_sphere)(PLT_planet *planet) = nullptr;

// Least form until the surface's own land and water are drawn: the planet pass skips a live
// planet, so its sphere is drawn here instead, wearing the surface texture once it is painted.
void frrn_render_fractal_planet()
{
    if (fr_active && fr_planet && fr_planet->poly == fr_active && frrn_draw_planet_sphere)
        frrn_draw_planet_sphere(fr_planet);
}

void frrn_render_env_fractal_planet() {}
