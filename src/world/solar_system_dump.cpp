// The test harness's view of a star system: one "system" line and one "bodies" line per record in
// use, written by the game after every jump and by the system preview tool alike.
#include "base/models.h"
#include "galaxy/galaxy.h"
#include "host/host_gfx.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "world/world.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <vector>

namespace {

// A block of texture bytes, 0 when all of it is zero (an ungenerated texture).
uint32_t sldp_pixel_hash(const uint8_t *pixels, size_t bytes)
{
    bool blank = true;
    for (size_t i = 0; i < bytes && blank; ++i)
        blank = pixels[i] == 0;
    return blank ? 0 : sldp_fnv1a(pixels, bytes);
}

/*
The pixels of the body's texture slot, 0 when it has no model or no texture. Slots without a pixel
copy are read from their surface, row by row, so the pitch's padding stays out of the hash.
*/
uint32_t sldp_texture_hash(const PLT_planet *p)
{
    if (!pl_det_poly_def(p->poly) || p->texture >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return 0;
    const BMT_texture &t = bm_textures[p->texture];
    size_t texel = bm_is_16bit() ? 2 : 4;
    if (t.pixels)
        return sldp_pixel_hash(static_cast<const uint8_t *>(t.pixels), size_t(t.width) * t.height * texel);
    if (!t.surface)
        return 0;
    HostSurfaceDesc desc = {};
    desc.size = 124;
    if (host_surface_lock(t.surface, &desc, HOST_LOCK_WAIT) != HOST_OK || !desc.surface)
        return 0;
    std::vector<uint8_t> rows;
    size_t row_bytes = size_t(desc.width) * texel;
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint8_t *row = static_cast<const uint8_t *>(desc.surface) + size_t(y) * size_t(desc.pitch);
        rows.insert(rows.end(), row, row + row_bytes);
    }
    host_surface_unlock(t.surface);
    return sldp_pixel_hash(rows.data(), rows.size());
}

uint32_t sldp_model_hash(const PLT_planet *p)
{
    SPT_d3d_poly_def *model = pl_det_poly_def(p->poly);
    if (!model || model->vertex_count == 0)
        return 0;
    return sldp_fnv1a(sp_poly_def_vertices(model), model->vertex_count * sizeof(D3DVERTEX));
}

} // namespace

/*
==================
sldp_fnv1a

FNV-1a, 32 bits: enough to tell two builds of a model or a texture apart in a test's dump.
==================
*/
uint32_t sldp_fnv1a(const void *data, size_t size)
{
    const uint8_t *bytes = static_cast<const uint8_t *>(data);
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

/*
==================
sldp_dump_system

Floats as "%.9g", so every f32 value reads back exactly; the name comes last because it may hold
spaces.
==================
*/
void sldp_dump_system(const PLT_planet *planets, uint32_t main_count, uint32_t planet_count,
                      int32_t star, uint32_t jump_time, int32_t race, int32_t sky_template)
{
    if (!host_dump_active() || !planets || planet_count == 0)
        return;
    if (planet_count > static_cast<uint32_t>(PL_MAX_PLANETS))
        planet_count = PL_MAX_PLANETS;
    if (main_count > planet_count)
        main_count = planet_count;
    host_dump_line("system", "%d %d %u %u %u %u %u %d %d", static_cast<int>(star),
                   static_cast<int>(planets[0].hip_id), jump_time, main_count ? main_count - 1 : 0,
                   planet_count - main_count, kzst_count_stations(), planets[0].city_count,
                   static_cast<int>(race), static_cast<int>(sky_template));
    for (uint32_t i = 0; i < planet_count; ++i) {
        const PLT_planet *p = &planets[i];
        host_dump_line("bodies",
                       "%u %u %.9g %.9g %.9g %.9g %u %u %u %u %.9g %u %.9g %.9g %.9g %u %u %u %u "
                       "%u %u %u %u %u %u %u %d %u %d %d %08x %08x %s",
                       i, p->type, p->x, p->y, p->z, p->radius, p->parent, p->moon_index,
                       p->moon_count, p->gas_index, p->atmos_thickness, p->ring,
                       p->ring_outer_radius, p->ring_inner_radius, p->orbit_radius,
                       p->orbit_period, p->orbit_angle, p->rotation_period, p->rotation_angle,
                       p->poly ? p->poly->ax : 0u, p->continents, p->islands, p->city_count,
                       p->base_count, p->volcano_count, p->population, p->station_kind, p->texture,
                       static_cast<int>(p->texture_template), static_cast<int>(p->texture_seed),
                       sldp_model_hash(p), sldp_texture_hash(p), p->name);
    }
}
