// The markets of the current system.
#include "trade/trade.h"

void ec_update_system_economy(PLT_planet *, uint32_t) {}

void ec_create_system_economy(PLT_planet *, PLT_sun *, uint32_t) {}
