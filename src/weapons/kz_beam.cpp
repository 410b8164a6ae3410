// Continuous beams.
#include "weapons/weapons.h"

KZBMT_beam *kzbm_beams = nullptr;

void kzbm_move_beam() {}

// The beam's own model comes with the beams; releasing the record is what a jump relies on.
void kzbm_delete_beam(KZBMT_beam *beam)
{
    beam->in_use = 0;
}
