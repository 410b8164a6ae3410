// Space stations: the frame's ring turning and the placement of alien stations.
#include "ships/ships.h"

#include "base/maths.h"
#include "host/host_system.h"
#include "systems/systems.h"

#include <cmath>
#include <cstdio>

/*
==================
kzst_turn_docking_rings

One frame: the ring angle advances a tenth of a degree; even levels turn by it, odd ones the other
way. Parts in no ring list keep their base angles. Indices come from layouts and saved games, so
each is checked against the part count.
==================
*/
void kzst_turn_docking_rings(KZSTT_station *station)
{
    if (++station->ring_angle >= 3600)
        station->ring_angle -= 3600;
    const uint32_t parts = station->part_count < static_cast<uint32_t>(KZST_MAX_PARTS)
                               ? station->part_count
                               : static_cast<uint32_t>(KZST_MAX_PARTS);
    const uint32_t levels = station->ring_count < static_cast<uint32_t>(KZST_RING_LEVELS)
                                ? station->ring_count
                                : static_cast<uint32_t>(KZST_RING_LEVELS);
    for (uint32_t r = 0; r < levels; ++r) {
        const uint32_t a = (r & 1) ? 3600 - station->ring_angle : station->ring_angle;
        const KZSTT_ring_list &list = station->rings[r];
        const uint32_t count = list.count < static_cast<uint32_t>(KZST_MAX_PARTS)
                                   ? list.count
                                   : static_cast<uint32_t>(KZST_MAX_PARTS);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t i = list.parts[k];
            if (i >= parts)
                continue;
            for (int axis = 0; axis < 3; ++axis)
                station->parts[i].angles[axis] = station->base_parts[i].angles[axis];
            uint32_t y = station->parts[i].angles[1] + a;
            station->parts[i].angles[1] = y >= 3600 ? y - 3600 : y;
        }
    }
}

/*
==================
kzst_det_station_position

An alien station hangs 68320 units above its planet's first city, facing the planet. 1 when the
planet has no city (the station stays where it is).
==================
*/
uint32_t kzst_det_station_position(uint32_t index)
{
    if (!kzst_stations || index >= static_cast<uint32_t>(KZST_MAX_STATIONS) || !sl_planets)
        return 1;
    KZSTT_station &s = kzst_stations[index];
    if (s.planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return 1;
    const PLT_planet &planet = sl_planets[s.planet];
    if (planet.city_count == 0 || !planet.poly)
        return 1;
    MTT_vector p = {planet.cities[0].centre[0], planet.cities[0].centre[1],
                    planet.cities[0].centre[2]};
    mt_rotate_vector(&p, planet.poly->ax, planet.poly->ay, planet.poly->az);
    MTT_vector d = {-p.x, -p.y, -p.z};
    const float length = mt_det_vector_length(&d);
    if (length > 0.0f) // a city at the very centre has no direction: never divide by 0
        mt_div_vector(&d, length);
    mt_det_vector_angles(&d, nullptr, &s.angles[0], &s.angles[1], &s.angles[2]);
    mt_add_rotation(2700, 0, 0, &s.angles[0], &s.angles[1], &s.angles[2]);
    s.position[0] = p.x - d.x * 68320.0f + planet.poly->x;
    s.position[1] = p.y - d.y * 68320.0f + planet.poly->y;
    s.position[2] = p.z - d.z * 68320.0f + planet.poly->z;
    return 0;
}

/*
==================
kzst_reposition_station

After a station was moved to a new place (a floating-origin shift, a jump's arrival): an alien
station goes back above its city, and the ports follow the station.
==================
*/
void kzst_reposition_station(uint32_t index)
{
    if (!kzst_stations || index >= static_cast<uint32_t>(KZST_MAX_STATIONS) ||
        !kzst_stations[index].in_use)
        return;
    KZSTT_station &s = kzst_stations[index];
    // The station's own planet decides, not the system: its kind was drawn from the planet's race
    // (kzst_det_planet_station), and a system file may give the system a race its planets do not
    // have, which would lift a human station off its orbit point onto a city.
    if (sl_planets && s.planet < static_cast<uint32_t>(PL_MAX_PLANETS) &&
        sl_planets[s.planet].race == 1)
        kzst_det_station_position(index);
    sdst_set_docking_ports(&s);
}

/*
==================
kzst_dump_stations

One "station" line per record in use: kind, planet, parts, ring levels and their list sizes,
radius, texture slot, position, port 0's world position and the ring angle, then PORT:SHIP for
each occupied port.
==================
*/
void kzst_dump_stations()
{
    if (!host_dump_active() || !kzst_stations)
        return;
    for (int i = 0; i < KZST_MAX_STATIONS; ++i) {
        const KZSTT_station &s = kzst_stations[i];
        if (!s.in_use)
            continue;
        char ports[KZST_PORTS * 12 + 1] = "";
        size_t used = 0;
        for (int n = 0; n < KZST_PORTS; ++n)
            if (s.ports[n].occupant != 0xFFFFFFFFu && used < sizeof ports)
                used += static_cast<size_t>(std::snprintf(ports + used, sizeof ports - used, " %d:%u",
                                                          n, s.ports[n].occupant));
        host_dump_line("station", "%d %u %u %u %u %u %u %u %u %.9g %d %.9g %.9g %.9g %.9g %.9g %.9g %u%s",
                       i, s.kind, s.planet, s.part_count, s.ring_count, s.rings[0].count,
                       s.rings[1].count, s.rings[2].count, s.rings[3].count, s.radius,
                       static_cast<int>(s.texture) - 1, s.position[0], s.position[1], s.position[2],
                       s.ports[0].world[0], s.ports[0].world[1], s.ports[0].world[2], s.ring_angle,
                       ports);
    }
}

/*
==================
kzst_count_station_traders

Over the ships in use but the player's: ships for sale by where they are offered; system, local
and counted-only traders once for each end of their route at this station, so a trader running
from a station back to it counts twice.
==================
*/
uint32_t kzst_count_station_traders(uint32_t station, uint32_t *for_sale, uint32_t *system,
                                    uint32_t *local, uint32_t *counted)
{
    uint32_t n[4] = {0, 0, 0, 0}; // for sale, system, local, counted only
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly || s.player)
            continue;
        const bool origin = s.home_station >= 0 && static_cast<uint32_t>(s.home_station) == station;
        const bool destination = s.dest_kind == KZNV_KIND_STATION && s.destination == station;
        int slot = -1;
        switch (s.purpose) {
        case KZ_PURPOSE_FOR_SALE:
            n[0] += origin ? 1 : 0;
            continue;
        case 1: slot = 1; break;
        case 3: slot = 2; break;
        case 2: slot = 3; break;
        default: continue;
        }
        n[slot] += (origin ? 1 : 0) + (destination ? 1 : 0);
    }
    if (for_sale)
        *for_sale = n[0];
    if (system)
        *system = n[1];
    if (local)
        *local = n[2];
    if (counted)
        *counted = n[3];
    return n[0] + n[1] + n[2] + n[3];
}
