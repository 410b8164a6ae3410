// The game's wrappers over the host layer; each area has its own header, all included here.
#pragma once
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "platform/platform_input.h"
#include "platform/platform_sound.h"
