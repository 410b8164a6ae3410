// The record through which trade and its screens reach the application's services.
#include "trade/trade.h"

TRT_app_calls tr_app = {};
