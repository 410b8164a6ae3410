// The radar's list of the ships attacking the player and their screen markers.
#include "render/render.h"

RDT_aggressor rd_aggressor_rows[RD_MAX_AGGRESSORS] = {};
uint32_t rd_aggressor_count = 0;
RDT_aggressor_marker rd_aggressor_markers[RD_MAX_AGGRESSORS] = {};
