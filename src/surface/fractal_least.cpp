// Stand-ins for later surface work this folder already calls: each does the least that keeps the
// callers sound, and is replaced whole by the step that owns it (the ring field, the surface's life
// and its cities).
#include "surface/surface.h"

/* ---- least forms of the build machine's later steps ----
   Each stands in for the step that owns it and does the least that lets the machine run its
   phases: the species tables count as full, no plant, animal or grass is placed, and
   the cursors that the machine waits on move straight to their ends. */

uint32_t fran_face_cursor = 0;
uint32_t fran_animal_count = 0;

// Animal species: none are designed yet, so the table counts as full.
int fran_create_species()
{
    return 1;
}

// Animals over the cycle's faces: nothing placed, the cursor at the end.
void fran_create_animals()
{
    fran_face_cursor = fr_split_poly ? fr_split_poly->face_count : 0;
}

void fran_create_act_animals() {}

// The life tables' counters that phase 0 and the selection start again.
void frsd_reset_life_counters()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_face_cursor = fran_animal_count = 0;
    frve_sm_cursor = frve_sm_count = frgr_cursor = 0;
}

void frsd_reset_cycle_life()
{
    frve_face_cursor = frve_tree_count = 0;
    fran_face_cursor = fran_animal_count = 0;
}


// The render pass's layers until their modules draw them: nothing is culled or drawn.
void fran_cull_animal(uint32_t, float, FRT_animal *) {}
void fran_move_animals(uint32_t, FRT_animal *) {}
void fran_render_animal() {}
