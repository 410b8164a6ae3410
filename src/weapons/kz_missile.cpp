// Missiles: launch, guidance and hits.
#include "weapons/weapons.h"

KZMST_missile *kzms_missiles = nullptr;

uint32_t kzms_launch_missile(uint32_t, uint32_t)
{
    return 14;
}

void kzms_determine_move_missile(KZMST_missile *) {}
