// Police and navy contracts, and what the rest of the game tells the contract system.
#include "trade/trade.h"
#include "base/log.h"

void mi_init() {}

void mi_ship_destroyed(uint32_t, int32_t) {}

void mi_ship_salvaged(uint32_t, int32_t) {}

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

MIT_mission *mi_user_missions = nullptr;
uint32_t mi_user_mission_count = 0;

void mi_create_system_missions() {}

void mi_activate_mission(MIT_mission *) {}

