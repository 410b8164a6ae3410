// The police lights' two cone models: made at start-up, 65535 (none) until then.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"
#include "shipdesign/shipdesign.h"

#include <cstring>

uint32_t kzshpl_police_light_ids[2] = {65535, 65535};

