// The space stations of a new system: which planets get one, and of what kind.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"

/*
==================
kzst_create_station

Claims the first free record for a planet's station: 0, or 1 when all 30 are in use (the index is
then untouched). Reseeded from the star and the planet, so a system always gets the same
stations.
==================
*/
uint32_t kzst_create_station(const float *orbit_point, uint32_t kind, int32_t *index, uint32_t seed,
                             uint32_t planet)
{
    if (!kzst_stations)
        return 1;
    int32_t free = -1;
    for (int32_t i = 0; i < KZST_MAX_STATIONS && free < 0; ++i)
        if (!kzst_stations[i].in_use)
            free = i;
    if (free < 0)
        return 1;
    *index = free;
    mt_srand(seed + (planet << 13));
    KZSTT_station &s = kzst_stations[free];
    s.in_use = 1;
    s.kind = kind;
    s.planet = planet;
    s.position[0] = orbit_point[0];
    s.position[1] = orbit_point[1];
    s.position[2] = orbit_point[2];
    s.angles[0] = s.angles[1] = s.angles[2] = 0;
    if (sl_planets && planet < static_cast<uint32_t>(PL_MAX_PLANETS) && sl_planets[planet].race == 1)
        kzst_det_station_position(static_cast<uint32_t>(free));
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&up, s.angles[0], s.angles[1], s.angles[2]);
    s.up[0] = up.x;
    s.up[1] = up.y;
    s.up[2] = up.z;
    mt_rand();
    s.texture = static_cast<uint32_t>(SDST_FIRST_TEXTURE_SLOT) + mt_rand() % 6 + 1; // slot + 1
    sdst_create_station(&s);
    return 0;
}

/*
==================
kzst_generate_sys_station

The stations of the system just built, one for each planet with a station kind, after the
garden trees and the six textures of the star.
==================
*/
void kzst_generate_sys_station(PLT_planet *planets, uint32_t planet_count)
{
    LOG_TRACE("Creating Space Stations");
    if (!planets)
        return;
    const uint32_t hip = planets[0].hip_id;
    sdst_create_station_plants(hip);
    sdst_assign_station_textures();
    for (uint32_t i = 0; i < planet_count && i < static_cast<uint32_t>(PL_MAX_PLANETS); ++i) {
        PLT_planet &p = planets[i];
        if (p.station_kind == -1)
            continue;
        if (kzst_create_station(p.station_position, static_cast<uint32_t>(p.station_kind),
                                &p.station_index, hip, i) != 0)
            LOG_WARNING("No free station record for planet %u", i);
        else
            ec_create_station_market(p.station_index, planets);
    }
}

uint32_t kzst_count_stations()
{
    uint32_t count = 0;
    for (int i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i)
        count += kzst_stations[i].in_use != 0;
    return count;
}

// The market of a station record in use, or null: the index may come from a saved game.
ECT_market *kzst_det_station_market(int32_t station)
{
    if (!kzst_stations || station < 0 || station >= KZST_MAX_STATIONS || !kzst_stations[station].in_use)
        return nullptr;
    return &kzst_stations[station].market;
}

void kzst_clear_station(KZSTT_station *station)
{
    station->in_use = 0;
    station->part_count = 0;
}
