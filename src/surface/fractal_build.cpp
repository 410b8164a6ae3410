// Cities and buildings on the live planet surface.
#include "surface/surface.h"

FRBDT_city_db *frbd_city_db = nullptr;
