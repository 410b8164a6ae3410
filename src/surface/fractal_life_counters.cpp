// The surface life's counters that the build machine starts again: its phase 0 starts a planet's
// life afresh, its selection phase starts a cycle's placement.
#include "surface/surface.h"

void frsd_reset_life_counters()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_reset_animals();
    frve_sm_cursor = frve_sm_count = frgr_cursor = 0;
}

void frsd_reset_cycle_life()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_reset_cycle();
}
