// The pool of force-feedback effect instances.
#include "platform/platform.h"

void ix_expire_input_fx() {}
void ix_reset_second_counts() {}
void ix_check_fx_playing(int, int, int) {}
