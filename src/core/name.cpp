// Planet and city names.
#include "core/core.h"

void nm_init() {}
