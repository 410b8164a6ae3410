// Border stars and galactic-map models made at start-up: empty until the galactic map fills them in.
#include "galaxy/galaxy.h"

void gl_create_border_stars() {}
void gl_create_gm_poly_defs() {}
