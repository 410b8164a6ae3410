// The pool of sound effects.
#include "platform/platform.h"

void sx_expire_sound_fx() {}
