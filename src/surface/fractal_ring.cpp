// The asteroid field of a ring planet.
#include "surface/surface.h"

FRT_asteroid *frrg_asteroids = nullptr;

void frrg_move_asteroid(FRT_asteroid *) {}
