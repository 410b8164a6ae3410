// The geometry kit's start-up and piece operations.
#include "geometry/geometry.h"

void sd_init() {}
