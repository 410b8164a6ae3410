// The contract windows.
#include "trade/trade.h"

void miwn_init() {}

void miwn_create_mission_text() {}
