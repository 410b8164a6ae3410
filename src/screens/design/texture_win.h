// The texture designer's windows, keys and preview sphere.
#pragma once
#include "systems/systems.h"
#include "ui/ui.h"

#include <cstdint>

constexpr int TXWN_WINDOWS = 8;
extern WNT_window *txwn_win_ptrs[TXWN_WINDOWS];
extern WNT_window *txwn_text_wins[4], *txwn_blend_win, *txwn_main_win, *txwn_option_win, *txwn_menubar;
extern uint32_t txwn_view_option, txwn_x_angle, txwn_y_angle, txwn_z_angle;
extern uint32_t txwn_planet_pd_id; // 65535: no preview sphere
extern PLT_planet txwn_planet;

void txwn_build_windows();
void txwn_create_text_win(WNT_window *window, const char *title, int32_t x, int32_t y, WNT_window *previous,
                          WNT_window *next, uint32_t layer, WNT_callback callback);
void txwn_layer_win_cb(uint32_t layer, uint32_t pane, uint32_t gadget);
void txwn_text_win_cb(WNT_window *window, uint32_t pane, uint32_t gadget, TXT_text_layer *layer);
// The band edits as the layer windows make them; false when refused, the layer and list unchanged.
bool txwn_band_add(TXT_text_layer *layer, WNT_gadget *list);
bool txwn_band_delete(TXT_text_layer *layer, WNT_gadget *list);
void txwn_palette_win_da_cb(uint8_t *surface, WNT_pane *pane, int32_t x, int32_t y);
void txwn_text_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void txwn_blend_win_cb(uint32_t pane, uint32_t gadget);
void txwn_main_win_cb(uint32_t pane, uint32_t gadget);
void txwn_option_win_cb(uint32_t pane, uint32_t gadget);
void txwn_menubar_cb(uint32_t pane, uint32_t gadget);
// The designer keys alone, as the input runs them when no window took the mouse.
void txwn_key_input();

/* ---- texture designer (texture_win.cpp) ---- */
void txwn_create_planet();
void txwn_draw_design(int dummy);
void txwn_draw_design_win();
int txwn_win_get_user_input();
