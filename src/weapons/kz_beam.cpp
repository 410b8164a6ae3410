// Continuous beams.
#include "weapons/weapons.h"

KZBMT_beam *kzbm_beams = nullptr;

void kzbm_move_beam() {}
