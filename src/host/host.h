// The operating-system services the game calls, in the Windows and DirectX shapes its platform layer
// is built on. Only src/host/ includes SDL, GL, AL or FluidSynth headers; the sdl and null back-ends
// implement these same headers.
#pragma once
#include "host/host_audio.h"
#include "host/host_gfx.h"
#include "host/host_input.h"
#include "host/host_system.h"
