// Empty start-ups and switches of the devices and modules that start-up calls before their own
// code exists; each line goes when its owner's real one lands.
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "weapons/weapons.h"

/* ---- display, device and static vertex buffers ---- */
void kzvp_create_vb() {}
