// Missiles: launch, guidance and hits.
#include "weapons/weapons.h"

KZMST_missile *kzms_missiles = nullptr;
