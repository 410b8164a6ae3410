// The message inbox.
#include "core/core.h"

void msg_init() {}
