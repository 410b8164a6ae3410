// What only the galaxy's own files share: the services of other folders they call.
#pragma once
#include "core/core.h"

#include <cstdint>

/* ---- the loading box of the window system (held here until the window system lands) ---- */
void wn_show_progress(const char *text, uint32_t percentage, uint32_t position);
