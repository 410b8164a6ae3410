// Drawing the live planet surface in the scene's first pass; nothing is live yet.
#include "surface/surface.h"

void frrn_render_fractal_planet() {}

void frrn_render_env_fractal_planet() {}
