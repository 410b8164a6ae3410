// Music by theme.
#include "platform/platform.h"

void mx_update_music_fx() {}
