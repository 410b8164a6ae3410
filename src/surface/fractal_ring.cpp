// The asteroid field of a ring planet.
#include "surface/surface.h"

FRT_asteroid *frrg_asteroids = nullptr;
FRT_ring_near *frrg_near_asteroids = nullptr;
uint32_t frrg_near_count = 0;

void frrg_move_asteroid(FRT_asteroid *) {}

void frrg_delete_asteroid(FRT_asteroid *asteroid)
{
    asteroid->in_use = 0;
}
