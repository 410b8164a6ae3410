// A planet's animal and vegetation species for the previews that show them; the builds come with
// the life designer, so until then an animal has no parts and no vegetation model is made.
#include "life/life.h"

#include "base/log.h"
#include "systems/systems.h"

uint32_t ve_last_pd_id = 65535;

VET_vegetation_db ve_planet_vegetation_db;

namespace {

void ve_empty_species(VET_vegetation *species)
{
    species->tree.type = VE_EMPTY_SLOT;
    for (VET_lod &lod : species->lods) {
        if (lod.poly_def_id != 65535)
            pl_release_poly_def(lod.poly_def_id);
        lod.poly_def_id = 65535;
        lod.model = nullptr;
    }
}

} // namespace

void ve_init_planet_vegetation_db(VET_vegetation_db *db)
{
    LOG_TRACE("Initiating Vegetation");
    db->tree_count = 0;
    db->plant_count = 0;
    for (VET_vegetation &species : db->trees)
        ve_empty_species(&species);
    for (VET_vegetation &species : db->plants)
        ve_empty_species(&species);
}

void ve_create_planet_tree(uint32_t, uint32_t, uint32_t, VET_vegetation_db *)
{
    ve_last_pd_id = 65535;
}

void ve_create_planet_plant(uint32_t, uint32_t, uint32_t, VET_vegetation_db *)
{
    ve_last_pd_id = 65535;
}
