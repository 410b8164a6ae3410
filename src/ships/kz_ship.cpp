// The ship table and the ships' shared operations.
#include "ships/ships.h"

KZSHT_ship *kz_ships = nullptr;
uint32_t kz_ships_generated = 0;
KZSHT_ship_db *kzsh_ship_db = nullptr;
KZSTT_station *kzst_stations = nullptr;
KZSHT_squadron_ship *kzshsq_squadron_ships = nullptr;
