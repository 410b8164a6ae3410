// The planet surface's start-up, loading and vertex buffers.
#include "surface/surface.h"

#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"
#include "platform/platform.h"

RNT_poly *fr_active = nullptr;
RNT_poly *frrg_active = nullptr;
uint8_t fr_planet_type = 0;

HostObject *fr_land_vb[FR_VB_GROUPS] = {};
HostObject *fr_water_vb[FR_VB_GROUPS] = {};
HostObject *fr_grass_vb[FR_GRASS_VBS] = {};
HostObject *fr_cloud_vb[FR_CLOUD_VBS] = {};
FRT_vb_group fr_vb_groups_build[FR_VB_GROUPS] = {};
FRT_vb_group fr_vb_groups[FR_VB_GROUPS] = {};
uint32_t fr_water_buffer_ready = 0;

namespace {

// One description record serves every creation; it is cleared and refilled before each.
HostVertexBufferDesc fr_vb_desc = {};

// 0 when made; on failure the entry stays null and the error names the buffer kind.
int fr_make_vb(HostObject **out, uint32_t fvf, uint32_t vertices, const char *kind)
{
    fr_vb_desc = {16, HOST_VBCAPS_WRITEONLY, fvf, vertices};
    *out = nullptr;
    in_dx.d3d_result = host_d3d_create_vertex_buffer(in_dx.d3d, &fr_vb_desc, out, 0);
    if (in_dx.d3d_result != HOST_OK) {
        *out = nullptr;
        LOG_ERROR_AS("fr_create_vb", "Failed to Create D3D %sVertex Buffer %x", kind,
                     static_cast<uint32_t>(in_dx.d3d_result));
        return 1;
    }
    return 0;
}

void fr_release_one(HostObject *&vb)
{
    if (vb)
        host_release(vb);
    vb = nullptr;
}

} // namespace

/*
==================
fr_release_vb

Safe on a partly made or already released set. The group tables keep their counts: whoever
makes the set again rebuilds the lists.
==================
*/
void fr_release_vb()
{
    // A grass buffer still locked is unlocked first, and both grass tables go back to their own
    // buffers, neither holding a lock.
    frgr_release_grass();
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        fr_release_one(fr_land_vb[g]);
        fr_release_one(fr_water_vb[g]);
    }
    for (HostObject *&vb : fr_grass_vb)
        fr_release_one(vb);
    for (HostObject *&vb : fr_cloud_vb)
        fr_release_one(vb);
    fr_water_buffer_ready = 0;
    frcl_release_lock();
}

/*
==================
fr_create_vb

Land, water, grass and cloud buffers in that order; the first failure ends the making with 1 and
leaves every later entry null. The switches are read only here. Clouds are never made: the cloud
layer is off whatever the settings say.
==================
*/
int fr_create_vb()
{
    // A set left from before is let go first, so making the set twice leaks nothing.
    for (HostObject *&vb : fr_land_vb)
        fr_release_one(vb);
    for (HostObject *&vb : fr_water_vb)
        fr_release_one(vb);
    for (HostObject *&vb : fr_grass_vb)
        fr_release_one(vb);
    for (HostObject *&vb : fr_cloud_vb)
        fr_release_one(vb);
    fr_water_buffer_ready = 0;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g)
        if (fr_make_vb(&fr_land_vb[g], FR_LAND_FVF, FR_VB_VERTICES, ""))
            return 1;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        fr_vb_desc = {16, HOST_VBCAPS_WRITEONLY, FR_WATER_FVF, FR_VB_VERTICES};
        if (!in_user_settings.water)
            continue;
        if (fr_make_vb(&fr_water_vb[g], FR_WATER_FVF, FR_VB_VERTICES, "Water "))
            return 1;
        if (g == 0)
            fr_water_buffer_ready = 1;
    }
    for (HostObject *&vb : fr_grass_vb) {
        fr_vb_desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, FR_GRASS_VB_VERTICES};
        if (in_user_settings.grass && fr_make_vb(&vb, HOST_FVF_VERTEX, FR_GRASS_VB_VERTICES, "Grass "))
            return 1;
    }
    for (uint32_t i = 0; i < FR_CLOUD_VBS; ++i)
        fr_vb_desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, FR_CLOUD_VB_VERTICES};
    return 0;
}
