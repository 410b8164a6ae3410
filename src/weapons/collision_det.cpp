// Collision detection and response between ships, asteroids, stations and cities.
#include "weapons/weapons.h"

void co_init() {}

void co_det_collision() {}
