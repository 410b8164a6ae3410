// Snapshots of the screen.
#include "platform/platform.h"

void sn_screen_snapshot() {}
