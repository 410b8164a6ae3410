// The game clock.
#include "base/clock.h"

uint32_t game_seconds = 0;
uint32_t game_frame_count = 0;
