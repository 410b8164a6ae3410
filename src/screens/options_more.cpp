// The option windows still to come, as titled empty windows in the overlay's chain so OPTIONS can
// open them.
#include "screens/options.h"
#include "screens/screens.h"

#include "ui/window_util.h"

namespace {

void op_empty_window(WNT_window *w, const char *title, int32_t width, int32_t height)
{
    if (!w)
        return;
    wnut_frame(*w, title, 20, 20, width, height, 80, 50, width, height);
    w->close_icon = 1;
    w->hidden = 1;
}

} // namespace

void opus_init_ship_window()
{
    op_empty_window(op_ship_win, "SPACECRAFT SKIN", 600, 500);
}

void opus_update_ship_texture_list() {}
