// A planet's animal and vegetation species for the previews that show them; the builds come with
// the life designer, so until then an animal has no parts and no vegetation model is made.
#include "life/life.h"

uint32_t ve_last_pd_id = 65535;

void sdan_free_pd_ids(SDANT_animal *) {}

void sdan_create_species(uint32_t, uint32_t, uint32_t, SDANT_animal *) {}

void sdan_animate_animal(SDANT_anim_state *state)
{
    if (state && state->set > 3)
        state->set = 2;
}

void ve_create_planet_tree(uint32_t, uint32_t, uint32_t, void *)
{
    ve_last_pd_id = 65535;
}

void ve_create_planet_plant(uint32_t, uint32_t, uint32_t, void *)
{
    ve_last_pd_id = 65535;
}
