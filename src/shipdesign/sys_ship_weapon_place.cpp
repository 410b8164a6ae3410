// Weapon slots of a design and their fitting by grade.
#include "shipdesign/shipdesign.h"

void sdshwp_fit_ship_weapons(SDSHT_ship_design *, uint32_t) {}
