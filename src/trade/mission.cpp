// Police and navy contracts.
#include "trade/trade.h"

void mi_init() {}

void mi_update_user_mission_elapsed_time() {}
