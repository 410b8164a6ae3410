// Window system and 2-D drawing into the locked back buffer.
#pragma once
#include <cstdint>

struct RNDDT_draw_context {
    uint8_t *pixels; // the locked back buffer
    uint32_t pitch;  // bytes per row
};
extern RNDDT_draw_context rndd_draw_context;

// The pointer shape that window input chose this frame, and the depth of the window that chose it.
extern uint32_t wn_mouse_pointer;
extern uint32_t wn_mouse_pointer_depth;
constexpr uint32_t WN_POINTER_ARROW = 0;
