// 2-D drawing into the locked back buffer.
#include "ui/ui.h"

RNDDT_draw_context rndd_draw_context = {nullptr, 0};
