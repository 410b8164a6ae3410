// The floating origin, the planet approach and the dust.
#include "core/core.h"

void nv_check_origin() {}
