// Ships against the domes, landing pads and buildings of the cities of the live planet surface.
#include "weapons/weapons.h"

#include <cmath>

#include "base/log.h"
#include "base/maths.h"
#include "buildings/buildings.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

namespace {

constexpr float COBD_PUSH_SCALE = 1.1f;
constexpr uint32_t COBD_ALIEN = 1;

// The planet the last bad city entry was reported for: one warning a planet is enough.
int32_t cobd_warned_planet = -2;

void cobd_warn_once(const char *what)
{
    int32_t planet = frbd_city_db ? frbd_city_db->planet : -1;
    if (planet == cobd_warned_planet)
        return;
    cobd_warned_planet = planet;
    LOG_WARNING("City DB entry out of range: %s", what);
}

// Docking and undocking in all cases, landed at a city and the slow part of landing and take-off.
bool cobd_skips_buildings(uint8_t mode)
{
    return (mode >= 32 && mode <= 39) || mode == 55 || mode == 61 || mode == 62 ||
           (mode >= 64 && mode <= 66);
}

// Pads and domes let the whole landing and take-off through.
bool cobd_skips_pads(uint8_t mode)
{
    return (mode >= 32 && mode <= 39) || mode == 55 || (mode >= 59 && mode <= 62) ||
           (mode >= 64 && mode <= 67);
}

// Strict overlap of the ship's cube and the target's on all three axes.
bool cobd_pre_test(const RNT_poly *p, float r, const float *c, float cr)
{
    const float pos[3] = {p->x, p->y, p->z};
    return co_cubes_overlap(pos, r, c, cr);
}

// Counts read from system files are bounded before they index anything.
uint32_t cobd_instance_count(uint32_t n)
{
    if (n > static_cast<uint32_t>(FRBD_MAX_INSTANCES)) {
        cobd_warn_once("cities and bases");
        return FRBD_MAX_INSTANCES;
    }
    return n;
}

uint32_t cobd_city_count()
{
    return cobd_instance_count(frbd_city_db->cities);
}

uint32_t cobd_all_count()
{
    uint64_t n = static_cast<uint64_t>(frbd_city_db->cities) + frbd_city_db->bases;
    return cobd_instance_count(n > FRBD_MAX_INSTANCES ? FRBD_MAX_INSTANCES + 1u
                                                      : static_cast<uint32_t>(n));
}

// The number of a city's buildings that lie inside the placement table.
uint32_t cobd_building_span(uint32_t city, uint32_t count)
{
    const uint32_t first = frbd_first_building[city];
    const uint32_t table = frbd_active_buildings ? frbd_active_building_count : 0;
    if (first > table || count > table - first) {
        cobd_warn_once("building index");
        return first > table ? 0 : table - first;
    }
    return count;
}

// The ship is moved out of a round or flat structure along the line from its centre and jolted.
void cobd_push_out(KZSHT_ship *ship, const float *centre, float pen1, float pen2, bool destroy_wreck)
{
    float n[3] = {centre[0] - ship->poly->x, centre[1] - ship->poly->y, centre[2] - ship->poly->z};
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0.0f)
        for (float &c : n)
            c /= l;
    float push = (pen1 < pen2 ? pen1 : pen2) * COBD_PUSH_SCALE;
    ship->poly->x -= n[0] * push;
    ship->poly->y -= n[1] * push;
    ship->poly->z -= n[2] * push;
    if (destroy_wreck && ship->purpose == KZ_PURPOSE_WRECK) {
        kzshdm_destroy_ship(ship, nullptr);
        if (!ship->poly)
            return;
    }
    co_create_collision_ifx(ship, push, n);
}

// The ship's offset from a structure's centre in the structure's frame: its distance from the
// upright axis and its height, each less the ship's radius.
void cobd_upright_offsets(const KZSHT_ship *ship, const float *centre, const uint32_t *angles,
                          float *radial, float *vertical)
{
    MTT_vector d = {ship->poly->x - centre[0], ship->poly->y - centre[1], ship->poly->z - centre[2]};
    mt_inv_rotate_vector(&d, angles[0], angles[1], angles[2]);
    *radial = std::sqrt(d.x * d.x + d.y * d.y) - ship->radius;
    *vertical = std::fabs(d.z) - ship->radius;
}

const FRT_building *cobd_building(uint32_t index)
{
    if (!frbd_active_buildings || index >= frbd_active_building_count ||
        index >= static_cast<uint32_t>(FRBD_MAX_BUILDINGS)) {
        cobd_warn_once("building index");
        return nullptr;
    }
    const FRT_building *b = &frbd_active_buildings[index];
    if (!sdbd_build_db || b->design >= static_cast<uint32_t>(SDBD_MAX_BUILDS)) {
        cobd_warn_once("building type");
        return nullptr;
    }
    return b;
}

// A building placement as a collision object of one part: its design's collision part.
COT_object cobd_building_object(const FRT_building *b, bool all_parts)
{
    const SDBDT_build &design = sdbd_build_db->builds[b->design];
    COT_object o = {};
    for (int k = 0; k < 3; ++k) {
        o.position[k] = b->position[k];
        o.angles[k] = b->angles[k];
    }
    o.radius = design.collision.radius;
    o.part_kind = CO_PARTS_PLACED;
    if (all_parts) {
        o.part_count = design.part_count < static_cast<uint32_t>(SDBD_MAX_PARTS)
                           ? design.part_count
                           : static_cast<uint32_t>(SDBD_MAX_PARTS);
        o.parts = design.parts;
    } else {
        o.part_count = 1;
        o.parts = &design.collision;
    }
    return o;
}

bool cobd_surface_live()
{
    return fr_active && frbd_city_db && kz_ships;
}

} // namespace

/*
==================
cobd_det_ship_city_collision

Domes, then pads, then buildings, for every ship near a live planet surface.
==================
*/
void cobd_det_ship_city_collision()
{
    LOG_TRACE("Start Determining Collisions");
    cobd_det_ship_city_dome_collision();
    cobd_det_ship_landing_pad_collision();
    cobd_det_ship_building_collision();
    LOG_TRACE("End Determining Collisions");
}

/*
==================
cobd_det_ship_city_dome_collision

A dome is a solid upright cylinder here: a ship inside one goes out through its side. Domes never
destroy a wreck.
==================
*/
void cobd_det_ship_city_dome_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!cobd_surface_live() || !frbd_city_db->domed)
        return;
    const uint32_t cities = cobd_city_count();
    for (int s = 0; s < KZ_MAX_SHIPS; ++s) {
        KZSHT_ship *ship = &kz_ships[s];
        for (uint32_t i = 0; i < cities; ++i) {
            if (!ship->poly || ship->far || cobd_skips_pads(ship->mode))
                break;
            const SDBDT_build_inst &c = frbd_city_db->instances[i];
            const SDT_design_comp &dome = c.dome;
            if (!cobd_pre_test(ship->poly, ship->radius, dome.world, dome.radius))
                continue;
            float radial, vertical;
            cobd_upright_offsets(ship, dome.world, dome.angles, &radial, &vertical);
            if (vertical < c.dome_height && radial < c.dome_radius)
                cobd_push_out(ship, dome.world, std::fabs(radial - c.dome_radius),
                              std::fabs(vertical - c.dome_height), false);
        }
    }
}

/*
==================
cobd_det_ship_landing_pad_collision

Pads of cities (not bases) outside alien systems; a wreck on a pad is destroyed before its jolt.
==================
*/
void cobd_det_ship_landing_pad_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!cobd_surface_live() || sl_system_state.race == static_cast<int32_t>(COBD_ALIEN))
        return;
    const uint32_t cities = cobd_city_count();
    for (int s = 0; s < KZ_MAX_SHIPS; ++s) {
        KZSHT_ship *ship = &kz_ships[s];
        for (uint32_t i = 0; i < cities; ++i) {
            const SDBDT_build_inst &c = frbd_city_db->instances[i];
            uint32_t pads = c.pad_count;
            if (pads > static_cast<uint32_t>(SDBD_MAX_PADS)) {
                cobd_warn_once("pad count");
                pads = SDBD_MAX_PADS;
            }
            for (uint32_t k = 0; k < pads; ++k) {
                if (!ship->poly || ship->far || cobd_skips_pads(ship->mode))
                    break;
                const SDBDT_pad &pad = c.pads[k];
                if (!cobd_pre_test(ship->poly, ship->radius, pad.part.world, pad.part.radius))
                    continue;
                float radial, vertical;
                cobd_upright_offsets(ship, pad.part.world, pad.part.angles, &radial, &vertical);
                if (vertical < pad.half_height && radial < pad.half_width)
                    cobd_push_out(ship, pad.part.world, std::fabs(radial - pad.half_width),
                                  std::fabs(vertical - pad.half_height), true);
            }
        }
    }
}

/*
==================
cobd_det_ship_building_collision

Every ship against the buildings of every city and base.
==================
*/
void cobd_det_ship_building_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!cobd_surface_live())
        return;
    const uint32_t all = cobd_all_count();
    for (int s = 0; s < KZ_MAX_SHIPS; ++s) {
        const KZSHT_ship &ship = kz_ships[s];
        if (!ship.poly || ship.far || cobd_skips_buildings(ship.mode))
            continue;
        for (uint32_t i = 0; i < all; ++i)
            cobd_det_ship_city_part_collision(static_cast<uint32_t>(s), i);
    }
}

/*
==================
cobd_det_ship_city_part_collision

One ship against the buildings of one city, each through its design's collision part. A wreck
that hit any of them is destroyed once, after the city's last building.
==================
*/
void cobd_det_ship_city_part_collision(uint32_t ship_index, uint32_t city)
{
    if (!kz_ships || !frbd_city_db || ship_index >= static_cast<uint32_t>(KZ_MAX_SHIPS) ||
        city >= static_cast<uint32_t>(FRBD_MAX_INSTANCES))
        return;
    KZSHT_ship *ship = &kz_ships[ship_index];
    if (!ship->poly)
        return;
    const SDBDT_build_inst &c = frbd_city_db->instances[city];
    if (!cobd_pre_test(ship->poly, ship->radius, c.base.world, c.base.radius))
        return;
    const uint32_t first = frbd_first_building[city];
    const uint32_t count = cobd_building_span(city, c.building_count);
    bool hit = false;
    for (uint32_t b = 0; b < count; ++b) {
        const FRT_building *building = cobd_building(first + b);
        if (!building)
            continue;
        COT_object ob = cobd_building_object(building, false), os;
        co_make_ship_object(ship, false, &os);
        float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
        if (!co_det_shape_collision(&ob, &os, n, &depth))
            continue;
        ship->poly->x = os.position[0];
        ship->poly->y = os.position[1];
        ship->poly->z = os.position[2];
        kzshsv_dislodge_salvage(ship_index);
        co_create_collision_ifx(ship, depth, n);
        hit = true;
    }
    if (hit && ship->purpose == KZ_PURPOSE_WRECK)
        kzshdm_destroy_ship(ship, nullptr);
}

/* ---- the older building test, which nothing calls ---- */

namespace {

// The ship's offset from a placement in the placement's frame.
MTT_vector cobd_local_offset(const KZSHT_ship *ship, const FRT_building *b)
{
    MTT_vector d = {ship->poly->x - b->position[0], ship->poly->y - b->position[1],
                    ship->poly->z - b->position[2]};
    mt_inv_rotate_vector(&d, b->angles[0], b->angles[1], b->angles[2]);
    return d;
}

// The ship moved by 1.1 times the push away from the direction n, and the player jolted.
void cobd_move_ship(KZSHT_ship *ship, const float *n, float push)
{
    push *= COBD_PUSH_SCALE;
    ship->poly->x -= n[0] * push;
    ship->poly->y -= n[1] * push;
    ship->poly->z -= n[2] * push;
    co_create_collision_ifx(ship, push, n);
}

// The unit direction from the ship to the placement; `fallback` when they coincide.
void cobd_toward(const KZSHT_ship *ship, const FRT_building *b, float *n, bool fallback)
{
    n[0] = b->position[0] - ship->poly->x;
    n[1] = b->position[1] - ship->poly->y;
    n[2] = b->position[2] - ship->poly->z;
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > 0.0f) {
        for (int k = 0; k < 3; ++k)
            n[k] /= l;
    } else if (fallback) {
        n[0] = 1.0f;
        n[1] = n[2] = 0.0f;
    }
}

float cobd_min3(float a, float b, float c)
{
    float m = a < b ? a : b;
    return m < c ? m : c;
}

} // namespace

int cobd_det_box_collision(KZSHT_ship *ship, const FRT_building *b, float w, float h)
{
    MTT_vector d = cobd_local_offset(ship, b);
    const float r = ship->radius;
    float px = std::fabs(d.x) - r, py = std::fabs(d.y) - r, pz = std::fabs(d.z) - r;
    if (!(px < w && py < w && pz < h))
        return 0;
    float n[3];
    cobd_toward(ship, b, n, false);
    cobd_move_ship(ship, n, cobd_min3(w - px, w - py, h - pz));
    return 1;
}

int cobd_det_spindle_collision(KZSHT_ship *ship, const FRT_building *b, float w, float h)
{
    if (!sdbd_build_db || b->design >= static_cast<uint32_t>(SDBD_MAX_BUILDS) || !(h > 0.0f))
        return 0;
    const float rb = sdbd_build_db->builds[b->design].collision.radius;
    MTT_vector d = cobd_local_offset(ship, b);
    const float r = ship->radius;
    float zp = std::fabs(d.z - 3.0f * h) - r;
    float wz = w + (4.0f * h - zp) * (rb - w) / (4.0f * h);
    float px = std::fabs(d.x) - r, py = std::fabs(d.y) - r;
    if (!(zp < 4.0f * h && px < wz && py < wz))
        return 0;
    MTT_vector n = {-d.x, -d.y, -d.z};
    float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l > 0.0f) {
        n.x /= l;
        n.y /= l;
        n.z /= l;
    }
    mt_rotate_vector(&n, b->angles[0], b->angles[1], b->angles[2]);
    const float nv[3] = {n.x, n.y, n.z};
    cobd_move_ship(ship, nv, cobd_min3(wz - px, wz - py, 4.0f * h - zp));
    return 1;
}

int cobd_det_cylinder_collision(KZSHT_ship *ship, const FRT_building *b, float radius, float h)
{
    MTT_vector d = cobd_local_offset(ship, b);
    const float r = ship->radius;
    float radial = std::sqrt(d.x * d.x + d.y * d.y) - r, vertical = std::fabs(d.z) - r;
    if (!(radial < radius && vertical < h))
        return 0;
    float n[3];
    cobd_toward(ship, b, n, true);
    float pen1 = radius - radial, pen2 = h - vertical;
    cobd_move_ship(ship, n, pen1 < pen2 ? pen1 : pen2);
    return 1;
}

int cobd_det_part_list_collision(KZSHT_ship *ship, const FRT_building *b)
{
    if (!sdbd_build_db || b->design >= static_cast<uint32_t>(SDBD_MAX_BUILDS))
        return 0;
    COT_object os, ob = cobd_building_object(b, true);
    co_make_ship_object(ship, false, &os);
    float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
    if (!co_det_object_collision(&os, &ob, n, &depth))
        return 0;
    cobd_move_ship(ship, n, depth);
    return 1;
}

int cobd_run_collision_mechanism(uint32_t selector, KZSHT_ship *ship, const FRT_building *b)
{
    const float w = sdbd_build_size, h = sdbd_level_height;
    switch (selector) {
    case 1:
        return cobd_det_box_collision(ship, b, w, h);
    case 2:
        return cobd_det_spindle_collision(ship, b, w, h);
    case 3:
        return cobd_det_cylinder_collision(ship, b, w, h);
    case 4:
        return cobd_det_part_list_collision(ship, b);
    default:
        LOG_ERROR("Unknown Collision mechanism");
        return cobd_det_box_collision(ship, b, w, h);
    }
}

/*
==================
cobd_det_ship_city_building_collision

Nothing calls it: the buildings of one city as plain boxes of one building unit.
==================
*/
void cobd_det_ship_city_building_collision(uint32_t ship_index, uint32_t city)
{
    if (!kz_ships || !frbd_city_db || ship_index >= static_cast<uint32_t>(KZ_MAX_SHIPS) ||
        city >= static_cast<uint32_t>(FRBD_MAX_INSTANCES))
        return;
    KZSHT_ship *ship = &kz_ships[ship_index];
    if (!ship->poly)
        return;
    const SDBDT_build_inst &c = frbd_city_db->instances[city];
    if (!cobd_pre_test(ship->poly, ship->radius, c.base.world, c.base.radius))
        return;
    constexpr uint32_t selector = 1;
    const uint32_t count = cobd_building_span(city, c.building_count);
    bool hit = false;
    for (uint32_t b = 0; b < count && ship->poly; ++b) {
        const FRT_building *building = cobd_building(frbd_first_building[city] + b);
        if (!building)
            continue;
        if (cobd_run_collision_mechanism(selector, ship, building))
            hit = true;
    }
    if (hit && ship->poly && ship->purpose == KZ_PURPOSE_WRECK)
        kzshdm_destroy_ship(ship, nullptr);
}
