// The nebulae of the current system.
#include "systems/systems.h"
#include "base/models.h"

#include <initializer_list>

uint32_t nb_bnebula_poly_id = SP_NO_POLY_DEF;
uint32_t nb_dnebula_poly_id = SP_NO_POLY_DEF;
uint32_t nb_bnebula_ambient = 0xFFFFFF;

/*
==================
nb_init

A start-up that re-creates a model only when its id says none must not take 0 for a model.
==================
*/
void nb_init()
{
    nb_bnebula_poly_id = SP_NO_POLY_DEF;
    nb_dnebula_poly_id = SP_NO_POLY_DEF;
}

void nb_generate_nebulae() {}

/*
==================
nb_delete_nebulae

Both nebula models go with the system they were made for.
==================
*/
void nb_delete_nebulae()
{
    for (uint32_t *id : {&nb_bnebula_poly_id, &nb_dnebula_poly_id}) {
        if (sp_poly_table && *id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE)) {
            if (sp_poly_table[*id].model)
                sp_poly_table[*id].model->vertex_count = 0;
            sp_poly_table[*id].model = nullptr;
        }
        *id = SP_NO_POLY_DEF;
    }
}
