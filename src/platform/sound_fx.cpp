// The pool of sound effects.
#include "platform/platform.h"

void sx_expire_sound_fx() {}

void sx_play_3d_sfx() {}
void sx_create_user_sfx() {}
