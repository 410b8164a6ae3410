// The rotating ship advert.
#include "trade/trade.h"

void ad_create_adverts() {}

void ad_init() {}

void ad_init_ship_advert() {}

void ad_reset_ship_advert() {}
