// The procedural geometry and texture kit's public face; each area has its own header, all included here.
#pragma once
#include "geometry/geometry_texture.h"
