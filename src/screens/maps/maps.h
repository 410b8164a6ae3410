// The maps: the galactic map with its windows, system view and information texts (galaxy_*), the
// system editor that changes and writes the shown system over it (system_editor*), and the solar
// map with its planet window and previews (solar_map*). The map entry points the core and the
// flight keys call are declared in galaxy/galaxy.h and systems/systems.h.
#pragma once
#include "screens/maps/galaxy_map.h"
#include "screens/maps/solar_map.h"
