// MIDI music through the music device.
#include "platform/platform.h"

void dm_music_release() {}
