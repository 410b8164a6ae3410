// The contract windows.
#include "trade/trade.h"

void miwn_init() {}
