// DirectSound-shaped 3-D sound buffers and listener over OpenAL, and MIDI segments over FluidSynth.
#pragma once
#include <cstddef>
#include <cstdint>


