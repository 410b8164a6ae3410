// The nebulae of the current system.
#include "systems/systems.h"
#include "base/models.h"

uint32_t nb_bnebula_poly_id = SP_NO_POLY_DEF;
uint32_t nb_dnebula_poly_id = SP_NO_POLY_DEF;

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
