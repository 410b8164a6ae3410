// Window stacking and the per-frame drawing of one window: full window, iconised tab or menubar.
#include "ui/ui_local.h"

#include "base/clock.h"
#include "base/profile.h"
#include "base/screen.h"

#include "host/host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

uint32_t wn_dump_order = 0;

static int32_t wn_title_length(const WNT_window *w)
{
    return static_cast<int32_t>(strnlen(w->title, WN_LABEL_SIZE));
}

/*
==================
wn_compare_z_order

For qsort over window pointers: -1 when the first is lower, else 1, never 0, so windows of equal
z-order may come out in either order.
==================
*/
int wn_compare_z_order(const void *a, const void *b)
{
    const WNT_window *wa = *static_cast<WNT_window *const *>(a);
    const WNT_window *wb = *static_cast<WNT_window *const *>(b);
    return wa->z_order < wb->z_order ? -1 : 1;
}

/*
==================
wn_sort_windows

A screen's window array by z-order, lowest first. The comparison above is not a strict order, so
the sort uses its strict form.
==================
*/
void wn_sort_windows(WNT_window **windows, size_t count)
{
    std::stable_sort(windows, windows + count, [](const WNT_window *a, const WNT_window *b) {
        return a->z_order < b->z_order;
    });
}

/*
==================
wn_raise_window

Puts the window on top; stay-on-top windows go above it in list order, then, one number further
on, the menubars. The whole list is then lowered so its lowest window stands at 0.
==================
*/
void wn_raise_window(WNT_window *window)
{
    if (!window)
        return;
    WNT_window *head = window;
    while (head->previous)
        head = head->previous;
    uint32_t lowest = 0xFFFFFFFF, highest = 0;
    for (WNT_window *w = head; w; w = w->next) {
        lowest = std::min(lowest, w->z_order);
        highest = std::max(highest, w->z_order);
    }
    window->z_order = highest + 1;
    uint32_t n = window->z_order + 1;
    for (WNT_window *w = head; w; w = w->next)
        if (w->stay_on_top)
            w->z_order = n++;
    ++n;
    for (WNT_window *w = head; w; w = w->next)
        if (w->kind == WN_MENUBAR_WINDOW)
            w->z_order = n++;
    if (lowest > 0)
        for (WNT_window *w = head; w; w = w->next)
            w->z_order -= lowest;
}

/*
==================
wn_clamp_window

The size bounds (the maximum wins when they cross), then the position kept 2 pixels inside the
screen; a window wider than the screen ends at a negative x.
==================
*/
void wn_clamp_window(WNT_window *w)
{
    if (w->width < w->min_width)
        w->width = w->min_width;
    if (w->width > w->max_width)
        w->width = w->max_width;
    if (w->height < w->min_height)
        w->height = w->min_height;
    if (w->height > w->max_height)
        w->height = w->max_height;
    const int32_t sw = sc_screen.width, sh = sc_screen.height;
    if (w->x < 2)
        w->x = 2;
    if (w->x + w->width > sw - 2)
        w->x = sw - 2 - w->width;
    if (w->y < 2)
        w->y = 2;
    if (w->y + w->height > sh - 2)
        w->y = sh - 2 - w->height;
}

static bool wn_darkens(uint32_t fill)
{
    return (fill >> 24) == WN_DARKEN_MARK;
}

static void wn_dump_window(const WNT_window *w)
{
    if (!host_dump_active())
        return;
    char title[WN_LABEL_SIZE];
    std::snprintf(title, sizeof title, "%s", w->title);
    for (char &c : title) // the dump's quotes must stay whole
        if (c == '"' || (c != '\0' && static_cast<unsigned char>(c) < 32))
            c = '_';
    host_dump_line("windows", "%u %u %d %d %d %d %u %u %u \"%s\"", wn_dump_order, w->kind, w->x,
                   w->y, w->width, w->height, w->z_order, w->hidden, w->iconised, title);
}

static void wn_draw_full_window(WNT_window *w)
{
    const uint32_t fill = *w->fill_colour;
    if (wn_darkens(fill))
        wnut_darken_area(fill, w->x, w->y, w->width, w->height);
    ut_start_profile(WN_PROF_DRAW_LOCK);
    uint8_t *pixels = wn_lock("wn_normal_window");
    if (!pixels)
        return; // the profile records stay open this frame
    ut_end_profile(WN_PROF_DRAW_LOCK);
    if (fill != WN_NO_FILL && !wn_darkens(fill))
        wnut_fill_area(w->x, w->y, w->width, w->height, fill);
    const int32_t x = w->x, y = w->y, x1 = w->x + w->width, y1 = w->y + w->height;
    wnut_draw_skin_hstrip(x, x1, y, 29);
    wnut_draw_skin_hstrip(x, x1, y1, 29);
    wnut_draw_skin_vstrip(x, y, y1, 31);
    wnut_draw_skin_vstrip(x1, y, y1, 31);
    const int32_t n = wn_title_length(w);
    if (n > 0) {
        const int32_t end = x + 20 + WN_GW * n;
        wnut_draw_skin_hstrip(x, end, y, 6);
        wnut_draw_skin_piece(end, y, 7);
    }
    wnut_draw_skin_piece(x, y, 0);
    wnut_draw_skin_piece(x1, y, 1);
    wnut_draw_skin_piece(x, y1, 2);
    wnut_draw_skin_piece(x1, y1, 3);
    if (w->close_icon)
        wnut_draw_skin_piece(x, y, 4);
    wnut_draw_skin_piece(x1, y, 5);
    if (n > 0)
        wn_text(w->title, *w->title_colour, x + 20, y - 1);
    if (!wn_unlock("wn_normal_window"))
        return;
    for (WNT_pane &pane : w->panes) {
        wnut_save_view_window();
        switch (pane.type) {
        case WN_PANE_BUTTONS:
            ut_start_profile(WN_PROF_DRAW_PB_BB);
            wn_draw_pb_bb(w, &pane);
            ut_end_profile(WN_PROF_DRAW_PB_BB);
            break;
        case WN_PANE_TEXT:
            ut_start_profile(WN_PROF_DRAW_TEXT);
            wn_draw_text(w, &pane);
            ut_end_profile(WN_PROF_DRAW_TEXT);
            break;
        case WN_PANE_EDIT:
            ut_start_profile(WN_PROF_DRAW_TEXT);
            wn_draw_edit(w, &pane);
            ut_end_profile(WN_PROF_DRAW_TEXT);
            break;
        case WN_PANE_DRAWING:
            ut_start_profile(WN_PROF_DRAW_DA);
            wn_draw_da(w, &pane);
            ut_end_profile(WN_PROF_DRAW_DA);
            break;
        default:
            break;
        }
        wnut_restore_view_window();
    }
}

/*
==================
wn_normal_window

Draws one window of a set for this frame, whatever its kind and state. A timed window is hidden
once more seconds than its timeout have passed since it was opened (an unsigned difference, so a
reset seconds counter hides it at once).
==================
*/
void wn_normal_window(WNT_window *w)
{
    ut_start_profile(WN_PROF_DRAW_WINDOWS);
    if (w->kind == WN_MENUBAR_WINDOW) {
        wn_menubar(w);
    } else if (!w->hidden) {
        if (w->auto_close != WN_NEVER && game_seconds - w->opened_at > w->auto_close)
            w->hidden = 1;
        else if (w->iconised)
            wn_icon_window(w);
        else
            wn_draw_full_window(w);
    }
    ut_end_profile(WN_PROF_DRAW_WINDOWS);
    wn_dump_window(w);
    ++wn_dump_order;
}

/*
==================
wn_icon_window

The iconised tab: a title strip between two tab ends, the close and restore icons, the title.
==================
*/
void wn_icon_window(WNT_window *w)
{
    const int32_t n = wn_title_length(w);
    const int32_t t = WN_GW * n + 31, ix = w->icon_x, iy = w->icon_y;
    if (!wn_lock("wn_icon_window"))
        return;
    if (n > 0)
        wnut_draw_skin_hstrip(ix, ix + t + 1, iy, 6);
    wnut_draw_skin_piece(ix, iy, 39);
    wnut_draw_skin_piece(ix + t + 10, iy, 40);
    if (w->close_icon)
        wnut_draw_skin_piece(ix, iy, 4);
    wnut_draw_skin_piece(ix + t + 15, iy, 5);
    if (!wn_unlock("wn_icon_window"))
        return;
    if (n > 0) {
        const RNDDT_font &f = rndd_font;
        rndd_draw_str(nullptr, w->title, *w->title_colour, ix + 20, iy - 1, f.sheet, f.glyph_width,
                      f.glyph_height, f.cell_size);
    }
}

/*
==================
wn_menubar

The bar across the top of the screen and its menus.
==================
*/
void wn_menubar(WNT_window *w)
{
    if (!wn_lock("wn_menubar"))
        return;
    wnut_draw_skin_hstrip(0, rn_view_window.right, 0, 41);
    wn_draw_menubar_pane(w, &w->panes[0]);
    wn_unlock("wn_menubar");
}

void wn_draw_menubar_pane(WNT_window *w, WNT_pane *pane)
{
    if (pane->type != WN_PANE_MENUBAR)
        return;
    for (int m = 0; m < WN_MAX_MENUS; ++m)
        if (pane->bar.menus[m].in_use == 1)
            wn_draw_menu(w, pane, m);
}

// A skin box from left over width: the highlighted pieces or the plain ones.
static void wn_draw_menu_box(int32_t left, int32_t width, int32_t y, bool lit)
{
    const int32_t m = wnut_skin_pieces[45].width;
    wnut_draw_skin_hstrip(left + m, left + m + width - 2 * m, y, lit ? 47 : 44);
    wnut_draw_skin_piece(left, y, lit ? 45 : 42);
    wnut_draw_skin_piece(left + width, y, lit ? 46 : 43);
}

static bool wn_menu_open(const WNT_window *w, const WNT_pane *pane, int menu)
{
    return w->mouse_state == WN_MS_MENU_OPEN && w->active_gadget == menu &&
           w->active_pane >= 0 && w->active_pane < WN_MAX_PANES && &w->panes[w->active_pane] == pane;
}

/*
==================
wn_draw_menu

One menu's title box, highlighted while open or under the pointer, and its drop-down while open.
==================
*/
void wn_draw_menu(WNT_window *w, WNT_pane *pane, int index)
{
    WNT_menu &menu = pane->bar.menus[index];
    const int32_t bar = wnut_skin_pieces[41].height;
    const int32_t len = WN_GW * static_cast<int32_t>(strnlen(menu.label, WN_LABEL_SIZE));
    const int32_t width = menu.width == -1 ? len + 2 * WN_GW : menu.width;
    const int32_t height = menu.height == -1 ? wnut_skin_pieces[47].height : menu.height;
    const int32_t top = bar / 2 - height / 2;
    int32_t left = menu.x, label_x = menu.x;
    switch (menu.alignment) {
    case 0: label_x = menu.x + width / 2 - len / 2; break;
    case 1: left = menu.x - width / 2, label_x = menu.x - len / 2; break;
    case 2: left = menu.x - width, label_x = menu.x - width / 2 - len / 2; break;
    default: break;
    }
    const bool open = wn_menu_open(w, pane, index);
    const WNT_mouse mouse = wn_mouse();
    const bool lit = open || wn_in(mouse.x, mouse.y, left, top, left + width, top + height);
    wn_draw_menu_box(left, width, top, lit);
    wn_text(menu.label, *menu.title_colour, label_x, top + 5);
    if (open && menu.first_item != -1)
        wn_draw_menu_items(w, pane, index);
}

/*
==================
wn_draw_menu_items

The open menu's drop-down from the menu's x (not aligned), below the bar; it stores its size for
the item input.
==================
*/
void wn_draw_menu_items(WNT_window *, WNT_pane *pane, int index)
{
    WNT_menu &menu = pane->bar.menus[index];
    const int32_t first = menu.first_item;
    const int32_t last = std::min<int64_t>(static_cast<int64_t>(first) + menu.item_count,
                                           WN_MAX_MENU_ITEMS);
    if (first < 0)
        return;
    int32_t dw = 0, dh = 0;
    for (int32_t i = first; i < last; ++i) {
        const WNT_menu_item &item = pane->bar.items[i];
        const int32_t len = WN_GW * static_cast<int32_t>(strnlen(item.label, WN_LABEL_SIZE));
        dw = std::max(dw, item.width == -1 ? len + 2 * WN_GW : item.width);
        dh += item.height == -1 ? 18 : item.height;
    }
    menu.drop_width = dw;
    menu.drop_height = dh;
    const int32_t bar = wnut_skin_pieces[41].height, m = wnut_skin_pieces[45].width;
    uint32_t light, dark;
    wnut_det_bevel_colours(*menu.corner_colour, &light, &dark);
    wnut_fill_area(menu.x, bar + 8, dw - 1, dh - 10, dark);
    const WNT_mouse mouse = wn_mouse();
    int32_t y = bar + 3;
    for (int32_t i = first; i < last; ++i) {
        const WNT_menu_item &item = pane->bar.items[i];
        const int32_t h = item.height == -1 ? 18 : item.height;
        const bool lit = wn_in(mouse.x, mouse.y, menu.x, y, menu.x + dw, y + h);
        wnut_draw_skin_hstrip(menu.x + m, menu.x + dw - m, y, lit ? 47 : 44);
        wnut_draw_skin_piece(menu.x, y, lit ? 45 : 42);
        wnut_draw_skin_piece(menu.x + dw, y, lit ? 46 : 43);
        wn_text(item.label, *menu.title_colour, menu.x + m + 2, y + 5);
        y += h;
    }
}

/*
==================
wn_draw_window_set

The screen pattern for drawing: the array sorted by z-order, then drawn lowest first.
==================
*/
void wn_draw_window_set(WNT_window **windows, size_t count)
{
    wn_sort_windows(windows, count);
    for (size_t i = 0; i < count; ++i)
        wn_normal_window(windows[i]);
}

/*
==================
wn_window_set_input

The screen pattern for the mouse: from the highest window down until one takes it. Non-zero when
the windows took it, so the screen does not act on the click itself.
==================
*/
uint32_t wn_window_set_input(WNT_window **windows, size_t count)
{
    wn_sort_windows(windows, count);
    for (size_t i = count; i-- > 0;) {
        const uint32_t result = wn_get_user_input(windows[i]);
        if (result != 0 || windows[i]->mouse_state != 0)
            return result != 0 ? result : windows[i]->mouse_state;
    }
    return 0;
}
