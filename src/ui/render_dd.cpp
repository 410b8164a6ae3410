// 2-D drawing into the locked back buffer.
#include "ui/ui.h"

RNDDT_draw_context rndd_draw_context = {nullptr, 0};

RNT_view_window rn_view_window = {};

void rndd_start_dd() {}

void rndd_draw_str(void *, const char *, uint32_t, int32_t, int32_t, BMT_texture *, uint32_t,
                   uint32_t, uint32_t)
{
}

void rndd_draw_num(int, int32_t, uint32_t, int32_t, int32_t, BMT_texture *, uint32_t, uint32_t,
                   uint32_t)
{
}

void rndd_draw_sprite_vd(int, int32_t, int32_t, BMT_texture *, int) {}
