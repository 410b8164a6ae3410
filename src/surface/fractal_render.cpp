// What the surface's drawing decides on its own: the viewer's height against the atmosphere, the
// land's detail choice and the liquid frames. The device work is the renderer's
// (render/render_fractal.cpp).
#include "surface/surface.h"

#include "base/settings.h"

float frrn_atmos_height = 0.0f;
float frrn_altitude = 0.0f;
uint32_t frrn_water_frame = 0;

/*
==================
frrn_use_detail_draw

The detail textures whenever the high-altitude preference is on, inside the atmosphere, or on a
planet without one up to 0.3 radii; the plain surface texture only high above.
==================
*/
int frrn_use_detail_draw()
{
    if (in_user_settings.hi_alt_detail != 0)
        return 1;
    if (frrn_altitude <= frrn_atmos_height)
        return 1;
    if (fr_planet && !fr_planet->atmos_poly && frrn_altitude <= 0.3f * fr_planet->radius)
        return 1;
    return 0;
}

// The frames run 1, 1, 2, 2 ... 5, 5, 5, 5, 4, 4 ... 1, 1 over 20 counts.
uint32_t frrn_liquid_slot(uint32_t counter)
{
    counter %= 20;
    return counter < 10 ? 87 + counter / 2 : 87 + (19 - counter) / 2;
}
