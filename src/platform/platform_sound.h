// Sound effects, the 3-D listener and music.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- sound and music (ds_sound.cpp, sound_fx.cpp, dm_music.cpp) ---- */
void ds_release_sound();
void sx_expire_sound_fx();
void dm_music_release();

/* ---- start-up, called by in_game_init and in_initialise ---- */
int in_sound_init(); // 0 when everything needed was made
int dm_music_init(); // 0 when the performance and the loader exist
void wv_load_wav_files();
void mx_init();
void md_load_midi_files();
void mx_play_intro_music();
