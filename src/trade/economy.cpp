// The markets of the current system.
#include "trade/trade.h"

void ec_update_system_economy(PLT_planet *, uint32_t) {}
