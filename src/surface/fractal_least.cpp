// Stand-ins for later surface work this folder already calls: each does the least that keeps the
// callers sound, and is replaced whole by the step that owns it (clouds, waves, water buffers and
// the ring field).
#include "surface/surface.h"

// Clouds: nothing to set up until the cloud state machine exists.
void frcl_init() {}

// Waves: both tables stay empty.
void frwv_reset_waves() {}

// Water vertex buffers: none exist yet, so no water-level position is computed.
uint32_t fr_water_buffer_ready = 0;

// Ring fields: a ringed planet loads no asteroid field yet.
void frrg_load_fractal(PLT_planet *) {}
