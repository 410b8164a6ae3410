// The game clock: the frame loop advances it, logs, sounds and the input script read it.
#pragma once
#include <cstdint>

extern uint32_t game_seconds;
extern uint32_t game_frame_count;
