// Alien cities and bases: a central stack of storeys, a foot of satellites and radial pieces, and
// rings of three pieces per level, each turned half a turn against the one below.
#include "surface/surface.h"

namespace {

constexpr uint32_t NO_FACING = 255;
constexpr float FRBDA1_STOREY_UNITS = 8.0f; // an alien storey is eight cell units (1120)
constexpr float FRBDA1_OUTER_DISTANCE = 980.0f;

// The point p + k x the storey vector.
void frbda1_at(const FRT_city *c, float k, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = c->centre[i] + k * c->storey[i];
}

// p moved outwards by d at heading h in the city's frame.
void frbda1_outwards(const FRT_city *c, float p[3], uint32_t h, float d)
{
    MTT_vector v = {0.0f, -d, 0.0f};
    mt_rotate_vector(&v, 0, 0, h);
    mt_rotate_vector(&v, c->angles[0], c->angles[1], c->angles[2]);
    p[0] += v.x;
    p[1] += v.y;
    p[2] += v.z;
}

uint32_t frbda1_tower(const FRT_city *c, uint32_t height)
{
    uint32_t pieces = 0;
    float p[3];
    for (uint32_t L = 0; L < height; ++L) {
        frbda1_at(c, 0.3f + static_cast<float>(L), p);
        pieces += frbd_add_piece(p, c->angles, 0, 41, NO_FACING);
    }
    return pieces;
}

uint32_t frbda1_foot(const FRT_city *c)
{
    uint32_t pieces = 0;
    float p[3];
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t h = 1200 * i;
        frbda1_at(c, 0.2f, p);
        frbda1_outwards(c, p, h, sdbd_build_size);
        pieces += frbd_add_piece(p, c->angles, h, 43, NO_FACING);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t a[3] = {c->angles[0], c->angles[1], 450 * i};
        mt_add_rotation(900, 0, 0, &a[0], &a[1], &a[2]);
        frbda1_at(c, 0.8f, p);
        pieces += frbd_add_piece(p, a, a[2], 44, NO_FACING);
    }
    return pieces;
}

uint32_t frbda1_rings(const FRT_city *c, uint32_t levels, bool capital)
{
    uint32_t pieces = 0;
    for (uint32_t L = 0; L < levels; ++L)
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t h = (1200 * i + 1800 * L) % 3600;
            float p[3];
            frbda1_at(c, 0.8f + static_cast<float>(L + 1), p);
            pieces += frbd_add_piece(p, c->angles, h, 42, NO_FACING);
            frbda1_outwards(c, p, h, FRBDA1_OUTER_DISTANCE);
            pieces += frbd_add_piece(p, c->angles, (h + 1350) % 3600, L + 1 == levels ? 40 : 39,
                                     NO_FACING);
        }
    if (!capital) {
        float p[3];
        frbda1_at(c, 0.5f + static_cast<float>(levels + 1), p);
        pieces += frbd_add_piece(p, c->angles, 0, 40, NO_FACING);
    }
    return pieces;
}

uint32_t frbda1_lay_out(uint32_t instance, bool base)
{
    if (!frbd_city_db)
        return 0;
    frbd_city_db->instances[instance].building_count = 0;
    return frbda1_create_site(instance, frbd_city_db->building_size, base ? 2 : 3,
                              &frbd_building_count);
}

} // namespace

void frbda1_create_city()
{
    frbd_lay_out_instances(frbda1_lay_out);
}

/*
==================
frbda1_create_site

The generator is seeded as for a human city though nothing here draws from it, so whatever
draws next starts from the same place on every load.
==================
*/
uint32_t frbda1_create_site(uint32_t instance, float unit, uint32_t ring_levels, uint32_t *)
{
    if (!frbd_city_db || !frbd_cities || instance >= static_cast<uint32_t>(FRBD_MAX_INSTANCES))
        return 0;
    SDBDT_build_inst &inst = frbd_city_db->instances[instance];
    FRT_city *c = &frbd_cities[instance];
    frbd_set_city_frame(c, inst, unit * FRBDA1_STOREY_UNITS);
    mt_srand((fr_planet ? fr_planet->hip_id + fr_planet->number * 8192u : 0u) + inst.city.face);
    const bool capital = inst.station_city == 1.0f;
    const bool base = instance >= frbd_city_cities();
    const uint32_t height = capital ? 60 : base ? 3 : 4;
    uint32_t pieces = frbda1_tower(c, height);
    pieces += frbda1_foot(c);
    pieces += frbda1_rings(c, ring_levels, capital);
    inst.building_count = pieces;
    return pieces;
}
