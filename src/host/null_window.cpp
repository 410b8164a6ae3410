// The null back-end's window: nothing is shown; frames presented are counted for tests.
#include "host/host.h"

int host_null_presented_frames = 0;

int hostn_create_window(const char *, int, int)
{
    return 1;
}

void hostn_destroy_window() {}

void hostn_pump_events() {}

void hostn_show_cursor(int) {}

int hostn_present_frame()
{
    ++host_null_presented_frames;
    return 0;
}
