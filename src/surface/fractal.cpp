// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

#include "base/pool.h"

RNT_poly *fr_active = nullptr;
RNT_poly *frrg_active = nullptr;
float fr_surface_ceiling = 0.0f;
float fr_view_altitude = 0.0f;
uint8_t fr_planet_type = 0;

HostObject *fr_land_vb[FR_VB_GROUPS] = {};
HostObject *fr_water_vb[FR_VB_GROUPS] = {};
HostObject *fr_grass_vb[FR_GRASS_VBS] = {};
HostObject *fr_cloud_vb[FR_CLOUD_VBS] = {};
FRT_vb_group fr_vb_groups_build[FR_VB_GROUPS] = {};
FRT_vb_group fr_vb_groups[FR_VB_GROUPS] = {};

void fr_release_vb() {}

// The surface's vertex buffers come with the planet surface; until then there are none to make.
int fr_create_vb()
{
    return 0;
}


// Far from a surface the scene's lighting stays at its reset values; the atmosphere comes with
// the surface itself.
void fr_det_atmos_light(const float *) {}
