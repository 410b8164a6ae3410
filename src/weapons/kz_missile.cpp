// Missiles in flight.
#include "weapons/weapons.h"

KZMST_missile *kzms_missiles = nullptr;
