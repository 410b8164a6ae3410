// A planet's animal and vegetation species for the previews that show them; the builds come with
// the life designer, so until then an animal has no parts and no vegetation model is made.
#include "life/life.h"

#include "base/log.h"
#include "systems/systems.h"

void sdan_free_pd_ids(SDANT_animal *) {}

void sdan_reset_species_db(SDANT_species_db *db)
{
    db->count = 0;
    for (SDANT_animal &animal : db->animals)
        sdan_free_pd_ids(&animal);
}

void sdan_create_species(uint32_t, uint32_t, uint32_t, SDANT_animal *) {}

void sdan_animate_animal(SDANT_anim_state *state)
{
    if (state && state->set > 3)
        state->set = 2;
}
