// DirectInput-shaped keyboard, mouse and joystick state and force-feedback effects, and scripted input.
#pragma once
#include <cstddef>
#include <cstdint>


