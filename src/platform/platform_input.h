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
