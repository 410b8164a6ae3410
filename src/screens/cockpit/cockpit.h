// The cockpit: the windows over the flight view (cockpit_win, the salvage statement's view, the
// contracts and inbox windows), the radar, the target display and its view, the long-range
// scanner, the tactical view with the squadron's command console, the ship information screen and
// the help overlay. Their entry points for the core are declared in screens/screens.h.
#pragma once
#include "screens/cockpit/help.h"
#include "screens/cockpit/info.h"
#include "screens/cockpit/lr_scanner.h"
