// Sound effects, the 3-D listener and music.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- sound and music (ds_sound.cpp, sound_fx.cpp, dm_music.cpp) ---- */
void ds_release_sound();
void sx_expire_sound_fx();
void dm_music_release();
