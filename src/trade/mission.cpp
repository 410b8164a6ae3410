// Police and navy contracts, and what the rest of the game tells the contract system.
#include "trade/trade.h"
#include "base/log.h"

void mi_init() {}

/*
==================
mi_planet_visited

Told of every visit to a planet of a catalogued star, explored before or not.
==================
*/
void mi_planet_visited(int star, int planet)
{
    LOG_TRACE("Planet Visited %d %d", star, planet);
}

void mi_update_user_mission_elapsed_time() {}
