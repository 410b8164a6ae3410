// DirectDraw-shaped display calls over the host layer.
#include "platform/platform.h"
#include "host/host.h"

int dd_flip_primary()
{
    return host_present_frame();
}

void dd_release_display() {}
