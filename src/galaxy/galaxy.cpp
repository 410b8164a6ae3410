// The galaxy's start-up: the star tables and the catalogue.
#include "galaxy/galaxy.h"

void gl_init() {}
