// The ship table and the ships' shared operations.
#include "ships/ships.h"

KZSHT_ship *kz_ships = nullptr;
