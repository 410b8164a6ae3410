// The game's wrappers over the host layer: display, device, input, force feedback, sound, music, bitmaps.
#pragma once
#include <cstdint>

/* ---- display (dd_lib.cpp) ---- */
int dd_flip_primary(); // 0 on success
void dd_release_display();

/* ---- Direct3D device (d3d_lib.cpp) ---- */
void d3d_release_device();

/* ---- input devices (di_lib.cpp) ---- */
void di_release_devices();

/* ---- force feedback (force_feedback.cpp, input_fx.cpp) ---- */
constexpr int IX_STANDING_EFFECTS = 8; // two spring, two friction and four other condition records
void ff_start_conditions();
void ix_expire_input_fx();
void ix_reset_second_counts();
void ix_check_fx_playing(int effect, int value, int refresh_conditions);

/* ---- sound and music (ds_sound.cpp, sound_fx.cpp, dm_music.cpp) ---- */
void ds_release_sound();
void sx_expire_sound_fx();
void dm_music_release();

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();
