// The windows of every screen: frames, panes, gadgets and mouse input.
#include "ui/ui.h"

uint32_t wn_mouse_pointer = WN_POINTER_ARROW;
uint32_t wn_mouse_pointer_depth = 0;

void wn_init() {}

void wn_init_window(WNT_window *) {}

void wn_init_gadget(WNT_gadget *) {}

void wn_raise_window(WNT_window *) {}

void wn_clamp_list_scroll(WNT_gadget *) {}

void wn_draw_cursor() {}

void wn_prepare_status() {}

void wn_show_progress(const char *, uint32_t, uint32_t) {}

void wn_simple_window(int32_t, int32_t, int32_t, int32_t, uint32_t, const char *) {}
