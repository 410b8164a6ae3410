// The draw the device is making, for a test's draw observer (host_gfx_draw_observer): what it
// draws, so that two ways of drawing a model can be compared triangle by triangle.
#pragma once
#include <cstdint>

struct HostDrawTrace {
    const void *vertices; // the draw's first vertex
    uint32_t fvf, vertex_count;
    const uint16_t *indices; // null: none
    uint32_t index_count;
};
extern HostDrawTrace host_draw_trace;
