// Direct3D-shaped device calls over the host layer.
#include "platform/platform.h"

void d3d_release_device() {}
