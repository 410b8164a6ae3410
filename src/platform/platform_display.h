// DirectDraw- and Direct3D-shaped display and device calls.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- display (dd_lib.cpp) ---- */
int dd_flip_primary(); // 0 on success
void dd_release_display();

/* ---- Direct3D device (d3d_lib.cpp) ---- */
void d3d_release_device();

/* ---- start-up, called by in_game_init and in_initialise ---- */
int in_screen_init(); // 0 when the display and the device are ready
void in_fill_static_vbs();
extern uint32_t in_choose_display_mode; // the display start-up may choose the mode itself
extern uint32_t d3d_choose_device;      // the device enumeration may choose the best device
extern int32_t d3d_best_device;         // -1 none
extern uint32_t in_use_static_vbs;
