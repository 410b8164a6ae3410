// Police and navy contracts.
#include "trade/trade.h"

void mi_init() {}
