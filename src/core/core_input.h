// User input and game keys.
#pragma once
#include "host/host_input.h"
#include "screens/screens.h" // the target state

#include <cstddef>
#include <cstdint>

/* ---- input start-up (init_input.cpp) ---- */
int in_input_init();

/* ---- user input and keys (user_input.cpp) ---- */
constexpr int IN_POINTER_CELL_X = 14; // the pointer stays this far inside the right edge
constexpr int IN_POINTER_CELL_Y = 17; // and this far inside the bottom edge

extern uint32_t game_pointer_width, game_pointer_height;
extern uint8_t game_key_guard;   // non-zero: screen keys, R, Escape and H wait (four frames)
extern uint32_t game_look_return; // the look-around swings back to straight ahead
extern uint32_t kz_throttle_hold;
extern int32_t sc_turn_input, sc_pitch_input; // tenths of a degree per frame
extern HostDiJoyState2 in_joy_state, in_old_joy_state;

int get_user_input();
void get_screen_keys();
void get_game_keys();
void get_target_keys();
void get_mouse_flight_input();
void get_joystick_flight_input();
// A key went down this frame: held now, not held at the previous read.
int in_key_pressed(uint8_t key);
// The settings as the flight input divides by them: sensitivities 1-100, the look-around 0-10.
int32_t in_mouse_sensitivity();
int32_t in_joystick_sensitivity();
int32_t in_pov_sensitivity();
