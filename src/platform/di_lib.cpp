// Keyboard, mouse and joystick devices.
#include "platform/platform.h"

void di_release_devices() {}
