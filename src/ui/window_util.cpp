// Builders the screens share to fill their window records at start-up. They fill records only:
// nothing here draws, reads the skin or the font sizes, so they run before the window module.
#include "ui/window_util.h"

#include "base/pool.h"
#include "base/settings.h"

#include <cstring>

/*
==================
wnut_alloc_window

A window record from the pool, under its label, in its initial state.
==================
*/
WNT_window *wnut_alloc_window(const char *label)
{
    auto *w = static_cast<WNT_window *>(in_malloc(sizeof(WNT_window), label));
    wn_init_window(w);
    return w;
}

/*
==================
wnut_alloc_text

A text buffer from the pool, empty.
==================
*/
char *wnut_alloc_text(const char *label, uint32_t size)
{
    auto *text = static_cast<char *>(in_malloc(size, label));
    text[0] = '\0';
    return text;
}

/*
==================
wnut_frame

Title, place, size and size limits; nothing active.
==================
*/
void wnut_frame(WNT_window &w, const char *title, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h)
{
    wn_set_label(w.title, "%s", title);
    w.x = x, w.y = y, w.width = width, w.height = height;
    w.min_width = min_w, w.min_height = min_h, w.max_width = max_w, w.max_height = max_h;
    w.active_pane = w.active_gadget = -1;
}

/*
==================
wnut_pane

Pane `index` of a window as the given kind, with its frame, fill and geometry; its contents are
left to the caller.
==================
*/
WNT_pane_body &wnut_pane(WNT_window &w, int index, uint32_t type, uint8_t frame, const uint32_t *fill, int32_t x,
                         int32_t y, int32_t full_w, int32_t full_h, int32_t min_w, int32_t min_h)
{
    WNT_pane &p = w.panes[index];
    p.type = type;
    WNT_pane_body &b = p.body;
    b.frame_style = frame;
    b.fill_colour = fill;
    b.g = {};
    b.g.x = x, b.g.y = y;
    b.g.full_width = full_w, b.g.full_height = full_h;
    b.g.min_width = min_w, b.g.min_height = min_h;
    return b;
}

/*
==================
wnut_text_pane

A pane's text record showing `text` in the settings' text colour.
==================
*/
void wnut_text_pane(WNT_pane_body &b, char *text)
{
    b.text = {};
    b.text.text = text;
    b.text.text_colour = &in_window_settings.text_colour;
}

/*
==================
wnut_error_window

The ERROR STATEMENT every screen has: hidden until a refusal shows it, on top, over the error
background, closed by its icon or its time-out, its one text pane showing `text`.
==================
*/
void wnut_error_window(WNT_window &w, char *text)
{
    wnut_frame(w, "ERROR STATEMENT", 10, 10, 380, 110, 350, 110, 380, 110);
    w.fill_colour = &in_window_settings.error_back_colour;
    w.close_icon = 1;
    w.hidden = 1;
    w.stay_on_top = 1;
    w.auto_close = in_window_settings.error_timeout;
    wnut_text_pane(wnut_pane(w, 0, WN_PANE_TEXT, 0, &in_window_settings.pane_colour, 20, 20, 320, 140, 80, 30),
                   text);
}

/*
==================
wnut_free_gadgets

Marks every gadget of a pane unused.
==================
*/
void wnut_free_gadgets(WNT_pane_body &b)
{
    for (WNT_gadget &g : b.gadgets)
        g.kind = WN_GADGET_UNUSED;
}

/*
==================
wnut_gadget

Gadget `index` of a pane anew: kind, label, place and callback, its three values 0.
==================
*/
WNT_gadget &wnut_gadget(WNT_pane_body &b, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                        WNT_callback callback)
{
    WNT_gadget &g = b.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.x = x, g.y = y;
    g.callback = callback;
    g.a.u = g.b.u = g.c.u = 0;
    wn_set_label(g.label, "%s", label);
    return g;
}

/*
==================
wnut_build_menubar

A menubar window from a table of menus; the items of all menus are numbered in one run, each
opening its window.
==================
*/
void wnut_build_menubar(WNT_window &w, const WNUTT_menu_def *menus, int count)
{
    w.kind = WN_MENUBAR_WINDOW;
    w.close_icon = 0;
    w.active_pane = w.active_gadget = -1;
    WNT_pane &p = w.panes[0];
    p.type = WN_PANE_MENUBAR;
    int item = 0;
    for (int m = 0; m < count && m < WN_MAX_MENUS; ++m) {
        WNT_menu &menu = p.bar.menus[m];
        wn_init_menu(&menu);
        wn_set_label(menu.label, "%s", menus[m].label);
        menu.x = menus[m].x;
        menu.first_item = item;
        // A table that claims more items than it can hold lists only those it holds.
        menu.item_count = menus[m].count < static_cast<uint32_t>(WNUT_MENU_ITEMS) ? menus[m].count : WNUT_MENU_ITEMS;
        for (uint32_t i = 0; i < menus[m].count && i < WNUT_MENU_ITEMS && item < WN_MAX_MENU_ITEMS; ++i, ++item) {
            WNT_menu_item &it = p.bar.items[item];
            wn_init_menu_item(&it);
            it.menu = static_cast<uint32_t>(m);
            wn_set_label(it.label, "%s", menus[m].items[i].label);
            it.window = menus[m].items[i].window;
        }
    }
}

/*
==================
wnut_link

A window's neighbours in its set.
==================
*/
void wnut_link(WNT_window *w, WNT_window *next, WNT_window *previous)
{
    w->next = next;
    w->previous = previous;
}

/*
==================
wnut_set_window_list

Copies a set's windows into the screen's list and numbers the set from its first window.
==================
*/
void wnut_set_window_list(WNT_window **list, WNT_window *const *windows, int count)
{
    std::memcpy(list, windows, sizeof(WNT_window *) * static_cast<size_t>(count));
    wn_number_windows(windows[0]);
}
