// The screen modes and the observation camera's state.
#include "base/screen.h"
#include "core/core_screen.h"
#include "ships/ships.h"


/*
==================
sc_det_ship_screen_mode

Where a screen key pressed a second time returns to.
==================
*/
uint32_t sc_det_ship_screen_mode()
{
    if (!kz_ships)
        return SC_FLIGHT;
    switch (kz_ships[0].mode) {
    case KZ_MODE_STATION_DOCKED:
        return SC_STATION_DOCKED;
    case KZ_MODE_LANDED:
        return SC_PLANET_SURFACE;
    case KZ_MODE_CITY_LANDED:
        return SC_CITY_DOCKED;
    default:
        return SC_FLIGHT;
    }
}
