// Vapour trails behind ships.
#include "weapons/weapons.h"

void kzvp_release_vb() {}

void kzvp_create_vapour_trails() {}

void kzvp_init_vapour_trails() {}
