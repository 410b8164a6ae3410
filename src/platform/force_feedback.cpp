// Force-feedback condition effects of the joystick.
#include "platform/platform.h"

void ff_start_conditions() {}
