// The windows of every screen: frames, panes, gadgets and mouse input.
#include "ui/ui.h"

uint32_t wn_mouse_pointer = WN_POINTER_ARROW;
uint32_t wn_mouse_pointer_depth = 0;
