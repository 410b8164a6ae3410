// The procedural geometry and texture kit's public face; each area has its own header, all included here.
#pragma once
#include "geometry/geometry_kit.h"

/* ---- texture templates ---- */
extern uint32_t txut_template_text_size; // the template scratch map's size
