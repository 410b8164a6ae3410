// The edge-midpoint table: the two faces of an edge share the edge's midpoint through it.
#include "geometry/geometry_fractal.h"

#include "base/log.h"

#include <cstring>

FRT_fractal_poly *fr_base_poly = nullptr;
FRT_fractal_poly *fr_split_poly = nullptr;
FRT_fractal_db *fr_db = nullptr;
PLT_planet *fr_planet = nullptr;
uint32_t fr_planet_seed = 0;

namespace {

FRT_midpoint_pair *frts_pairs(uint16_t vertex)
{
    if (!fr_db || vertex >= FR_MIDPOINT_VERTS)
        return nullptr;
    return fr_db->midpoints[vertex];
}

} // namespace

/*
==================
frts_find_subdivided_vert

Pairs fill from the first, so the first empty pair ends the search. A vertex past the table's
reach has no pairs.
==================
*/
uint16_t frts_find_subdivided_vert(uint16_t vertex, uint16_t neighbour)
{
    FRT_midpoint_pair *pairs = frts_pairs(vertex);
    if (!pairs)
        return 0;
    for (int i = 0; i < FR_MIDPOINT_PAIRS && pairs[i].neighbour != FR_NO_NEIGHBOUR; ++i)
        if (pairs[i].neighbour == neighbour)
            return pairs[i].midpoint;
    return 0;
}

/*
==================
frts_det_subdivide_vert

The split half-step's look-up: a missing midpoint is an error entry and 0, never fatal.
==================
*/
uint16_t frts_det_subdivide_vert(uint16_t vertex, uint16_t neighbour)
{
    if (FRT_midpoint_pair *pairs = frts_pairs(vertex))
        for (int i = 0; i < FR_MIDPOINT_PAIRS; ++i)
            if (pairs[i].neighbour == neighbour)
                return pairs[i].midpoint;
    LOG_ERROR("Unable to find subdivided Vertex %d -> %d", vertex, neighbour);
    return 0;
}

/*
==================
frts_log_vert_pair_subdivided

A 13th neighbour is an error entry and is not stored.
==================
*/
void frts_log_vert_pair_subdivided(uint16_t vertex, uint16_t neighbour, uint16_t midpoint)
{
    if (FRT_midpoint_pair *pairs = frts_pairs(vertex))
        for (int i = 0; i < FR_MIDPOINT_PAIRS; ++i)
            if (pairs[i].neighbour == FR_NO_NEIGHBOUR) {
                pairs[i] = {neighbour, midpoint};
                return;
            }
    LOG_ERROR("Common Fractal Vertex array overflow %d -> %d", vertex, neighbour);
}

void frts_clear_midpoints()
{
    if (fr_db)
        std::memset(fr_db->midpoints, 0xFF, sizeof fr_db->midpoints);
}
