#pragma once
// Builders the screens share to fill their window records at start-up: a record from the pool,
// its frame, panes, gadgets, menubar, links and the numbered list of a window set.
#include "ui/ui.h"

#include <cstdint>

constexpr int WNUT_MENU_ITEMS = 6; // the dock's STOCK menu is the longest

struct WNUTT_menu_entry {
    const char *label;
    WNT_window *window;
};

struct WNUTT_menu_def {
    const char *label;
    int32_t x;
    WNUTT_menu_entry items[WNUT_MENU_ITEMS];
    uint32_t count;
};

WNT_window *wnut_alloc_window(const char *label);
char *wnut_alloc_text(const char *label, uint32_t size);
void wnut_frame(WNT_window &w, const char *title, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t min_w, int32_t min_h, int32_t max_w, int32_t max_h);
WNT_pane_body &wnut_pane(WNT_window &w, int index, uint32_t type, uint8_t frame, const uint32_t *fill, int32_t x,
                         int32_t y, int32_t full_w, int32_t full_h, int32_t min_w, int32_t min_h);
void wnut_text_pane(WNT_pane_body &b, char *text);
void wnut_error_window(WNT_window &w, char *text);
void wnut_free_gadgets(WNT_pane_body &b);
WNT_gadget &wnut_gadget(WNT_pane_body &b, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                        WNT_callback callback);
void wnut_build_menubar(WNT_window &w, const WNUTT_menu_def *menus, int count);
void wnut_link(WNT_window *w, WNT_window *next, WNT_window *previous);
void wnut_set_window_list(WNT_window **list, WNT_window *const *windows, int count);
