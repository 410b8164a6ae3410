// User input and game keys.
#pragma once
#include <cstddef>
#include <cstdint>


/* ---- input state that start-up sets ---- */
extern uint32_t game_look_return; // the look-around view is swinging back to straight ahead
extern int32_t game_mouse_x, game_mouse_y; // screen pixels
extern uint32_t game_pointer_width, game_pointer_height; // keeps the pointer on the screen
