// The markets of the current system.
#include "trade/trade.h"

void ec_update_system_economy(PLT_planet *, uint32_t) {}

void ec_create_system_economy(PLT_planet *, PLT_sun *, uint32_t) {}

const char ec_goods_names[EC_GOODS][36] = {
    "Deuterium",          "Ferrous Metals",       "Strategic Metals",   "Precious Metals",
    "Gemstones",          "Inorganic Chemicals",  "Hydrocarbons",       "Food",
    "Polymers",           "Ceramics",             "Textiles",           "Building Materials",
    "Industrial Materials", "Consumer Goods",     "Pharmaceuticals",    "Electronic Parts",
    "Machine Tools",      "Communication Equipment",
};

const char ec_equipment_names[EC_EQUIPMENT][36] = {
    "Shield Unit",       "Enhanced SR Scanners", "Enhanced LR Scanners",     "Signal Interpreter",
    "Tracking Computer", "Trading Computer",     "Enhanced Trading Computer",
};
