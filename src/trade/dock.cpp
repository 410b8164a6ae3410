// The docked and landed screen.
#include "trade/trade.h"

void dc_init() {}
