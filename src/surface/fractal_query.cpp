// Questions the flight code asks of the planet surface.
#include "surface/surface.h"

void fr_det_altitude(const float *, float *altitude, uint32_t *face)
{
    *altitude = 1000000.0f;
    *face = 1;
}
