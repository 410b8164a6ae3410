// Cities and buildings on the live planet surface.
#include "surface/surface.h"

FRBDT_city_db *frbd_city_db = nullptr;
FRT_building *frbd_active_buildings = nullptr;
uint32_t frbd_active_building_count = 0;
uint32_t frbd_first_building[FRBD_MAX_INSTANCES] = {};
