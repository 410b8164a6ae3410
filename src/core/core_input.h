// User input and game keys.
#pragma once
#include "host/host_input.h"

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

// The target the target display shows and the missiles lock on to. No target at all is the kind
// TG_NONE; a screen that switches on the kind must never read it as a ship.
enum : uint8_t { TG_SHIP = 0, TG_STATION = 1, TG_PLANET = 2, TG_CITY = 4, TG_BASE = 5, TG_NONE = 255 };
extern uint8_t tg_target_kind;
extern uint32_t tg_target_ship;    // 500 or more, or a free record: no target ship
extern uint32_t tg_target_station; // 0-29
extern uint32_t tg_target_planet;  // 1-30
extern uint32_t tg_target_city, tg_target_base;
extern const void *tg_target_object;
extern int16_t tg_target_lock;
// No target, as a new game starts: kind TG_NONE with ship 0, planet 1, the rest 0.
void tg_clear_target();
// A ship the target still names: the target is not TG_NONE and its ship record is in use.
bool tg_target_ship_live();
// Makes a ship in use the target, as the V key chooses one; false for a free record.
bool tg_set_target_ship(uint32_t ship);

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
