// The ship table and the ships' shared operations.
#include "ships/ships.h"

KZSHT_ship *kz_ships = nullptr;
uint32_t kzshmv_player_attackers = 0;
