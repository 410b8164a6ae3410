// The space stations of a new system: which planets get one, and of what kind.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"

namespace {

// The kind a planet type allows, or -1. Kinds are drawn only where the type can have a station,
// so the draws (and every planet's later sequence) follow the type.
int32_t kzst_det_kind_by_type(const PLT_planet *planet, int32_t (*draw_kind)())
{
    uint32_t type = planet->type;
    if (pl_is_gas_giant(type)) {
        if (!planet->ring)
            return -1;
        return planet->moon_count == 0 ? -2 : draw_kind();
    }
    if (pl_is_rock(type)) {
        if (planet->radius < 25000.0f)
            return -1;
        return mt_rand() % 5 < 3 ? draw_kind() : -1;
    }
    if (pl_is_life(type) || pl_is_desert(type))
        return draw_kind();
    if (pl_is_sun(type))
        return -1;
    LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
}

int32_t kzst_draw_human_kind()
{
    return static_cast<int32_t>(mt_rand() % 10);
}

int32_t kzst_draw_alien_kind()
{
    return 10 + static_cast<int32_t>(mt_rand() & 1);
}

// Both races seed the same way; a ringed gas giant without moons always gets the race's big
// station (-2 from the type rule).
int32_t kzst_det_race_kind(const PLT_planet *planet, int32_t (*draw_kind)(), int32_t ring_kind)
{
    mt_srand(planet->hip_id + ((planet->number + 20) << 13));
    if (planet->space_station == 1)
        return draw_kind();
    int32_t kind = kzst_det_kind_by_type(planet, draw_kind);
    return kind == -2 ? ring_kind : kind;
}

} // namespace

/*
==================
kzst_det_planet_station

The planet record's own race decides (it is the race of the system the record belongs to), so a
preview of another star chooses as a full build of it does. The orbit point is drawn whenever the
station switch is on, even when no kind results.
==================
*/
void kzst_det_planet_station(PLT_planet *planet)
{
    planet->station_index = -1;
    if (planet->space_station == 0) {
        planet->station_kind = -1;
        return;
    }
    if (planet->race == 0)
        planet->station_kind = kzst_det_race_kind(planet, kzst_draw_human_kind, 3);
    else if (planet->race == 1)
        planet->station_kind = kzst_det_race_kind(planet, kzst_draw_alien_kind, 10);
    else
        planet->station_kind = -1;
    float distance = planet->ring ? 1.2f * planet->ring_outer_radius : 2.0f * planet->radius;
    uint32_t angle = mt_rand() % 3600;
    MTT_vector point = {0.0f, 0.0f, distance};
    mt_rotate_y_cs(&point, mt_cos(angle), mt_sin(angle));
    planet->station_distance = distance;
    planet->station_position[0] = point.x + planet->x;
    planet->station_position[1] = point.y + planet->y;
    planet->station_position[2] = point.z + planet->z;
}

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
