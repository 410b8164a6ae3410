// The asteroid field of a ring planet.
#include "surface/surface.h"

FRT_asteroid *frrg_asteroids = nullptr;
