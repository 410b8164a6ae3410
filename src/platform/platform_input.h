// Keyboard, mouse and joystick devices and force-feedback effects.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- input devices (di_lib.cpp) ---- */
void di_release_devices();

/* ---- force feedback (force_feedback.cpp, input_fx.cpp) ---- */
constexpr int IX_STANDING_EFFECTS = 8; // two spring, two friction and four other condition records
void ff_start_conditions();
void ix_expire_input_fx();
void ix_reset_second_counts();
void ix_check_fx_playing(int effect, int value, int refresh_conditions);

/* ---- start-up, called by in_game_init ---- */
void ff_init_effects();
int in_input_init(); // 0 when DirectInput, the keyboard and the mouse are ready
