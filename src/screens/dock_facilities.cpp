// Stand-ins for the dock's ship yard, workshop, weapon fitters and missile loaders until those
// shops are built: each window stands in its place under its title, empty and hidden.
#include "trade/trade.h"
#include "screens/dock.h"
#include "screens/screens.h"

#include "ui/ui.h"
#include "ui/window_util.h"

namespace {

void dc_create_facility(WNT_window *w, const char *title, int32_t width, int32_t height, int32_t icon_y)
{
    if (!w)
        return;
    wnut_frame(*w, title, 100, 150, width, height, width, height, width, height);
    w->icon_x = 20, w->icon_y = icon_y;
    w->close_icon = 1;
    w->hidden = 1;
}

} // namespace

void dcyd_create_yard_win()
{
    dc_create_facility(dc_yard_win, "SHIPYARD", 750, 500, 90);
}

void dc_create_work_win()
{
    dc_create_facility(dc_work_win, "WORKSHOP", 750, 530, 200);
}

void dc_create_fit_win()
{
    dc_create_facility(dc_fit_win, "WEAPON FITTERS SHOP", 750, 500, 220);
}

void dc_create_load_win()
{
    dc_create_facility(dc_load_win, "MISSILE MAGAZINE LOADERS SHOP", 750, 500, 240);
}

void dcyd_reset_yard_win() {}
void dc_reset_work_win() {}
void dc_reset_fit_win() {}
void dc_reset_load_win() {}
void dcyd_update_yard_win() {}
void dc_update_work_win(uint32_t) {}
void dc_update_fit_win() {}
void dc_update_load_win() {}
