// The camera, the screen modes and the frame's drawing stages.
#include "core/core.h"

SCT_view sc_view = {};
uint8_t rnsh_texture_lost = 0;

void sc_draw_view(int input_result)
{
    (void)input_result;
    ut_restart_trace_file();
}

void sc_draw_gameover_view() {}
