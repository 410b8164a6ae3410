// The planets and suns of the current system and their models.
#include "systems/systems.h"

#include <cstring>

PLT_planet *sl_planets = nullptr;
PLT_sun *sl_suns = nullptr;

void pl_init() {}

void pl_create_planet_models() {}

/*
==================
pl_clear_planet

The empty record: type 255, every absent value all bits set, no models, no description.
==================
*/
void pl_clear_planet(PLT_planet *planet)
{
    std::memset(static_cast<void *>(planet), 0, sizeof *planet);
    planet->star = planet->hip_id = planet->number = PL_NONE;
    planet->seed = PL_NONE;
    planet->atmos_text = PL_NONE;
    planet->file_atmos_type = PL_NONE;
    planet->text_temp = PL_NONE;
    planet->text_seed = PL_NONE;
    planet->station_rule = PL_NONE;
    planet->type = 255;
}

/*
==================
pl_generate_planet

The parameter pass: the values a system file set stand, and the body's outer bound follows its
ring. The full build with models comes with the planet model builders.
==================
*/
void pl_generate_planet(PLT_planet *planet, const float *position, uint32_t params_only)
{
    (void)params_only;
    if (position) {
        planet->x = position[0];
        planet->y = position[1];
        planet->z = position[2];
    }
    if (planet->type >= 20 && planet->type <= 26 && planet->radius < 10.0f)
        planet->radius = PL_SUN_RADIUS;
    planet->bound_radius = planet->ring ? planet->ring_radius : 1.2f * planet->radius;
    if (planet->type >= 3 && planet->type <= 8)
        plat_det_atmos_detail(planet);
}
