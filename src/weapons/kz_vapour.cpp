// Vapour trails behind ships.
#include "weapons/weapons.h"

SPT_d3d_poly_def *kzvp_trails[KZVP_TRAILS] = {};
HostObject *kzvp_vbs[KZVP_TRAILS] = {};
uint32_t kzvp_current = 0;

void kzvp_release_vb() {}

void kzvp_create_vapour_trails() {}

void kzvp_init_vapour_trails() {}
