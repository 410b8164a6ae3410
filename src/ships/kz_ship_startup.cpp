// Start-up steps of the ship code that later work fills in: tractor beam and police lights.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"
#include "shipdesign/shipdesign.h"

#include <cstring>

uint32_t kzshpl_police_light_ids[2] = {65535, 65535};

