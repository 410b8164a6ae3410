// The sound device and its 3-D listener.
#include "platform/platform.h"

void ds_release_sound() {}
