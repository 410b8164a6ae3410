// Police and navy contracts, and what the rest of the game tells the contract system.
#include "trade/trade.h"
#include "base/log.h"
#include "ships/ships.h"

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

/*
==================
mi_create_squadron_ships

Once per contract: a list that is not empty is left as it is.
==================
*/
void mi_create_squadron_ships(const uint32_t *ships, uint32_t count)
{
    if (!kzshsq_squadron_ships || !kz_ships || !ships)
        return;
    if (kzshsq_squadron_count != 0) {
        LOG_ERROR("Squadron Ships Already exist ( %d)", static_cast<int>(kzshsq_squadron_count));
        return;
    }
    for (uint32_t i = 0; i < count && kzshsq_squadron_count < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        if (ships[i] >= static_cast<uint32_t>(KZ_MAX_SHIPS))
            continue;
        KZSHT_squadron_ship &e = kzshsq_squadron_ships[kzshsq_squadron_count++];
        e = {};
        e.ship = ships[i];
        e.state = 0;
        e.purpose = kz_ships[ships[i]].purpose;
    }
}
