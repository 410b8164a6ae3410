// Collision detection and response between ships, asteroids, stations and cities, and the
// bounding-sphere hit support the guns and missiles test their shots with.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/profile.h"
#include "buildings/buildings.h"
#include "ships/ships.h"

namespace {

constexpr int CO_PROF_SHIP_HIT = 87;
constexpr int CO_PROF_SHIP_2D_HIT = 88;
constexpr int CO_PROF_PREP_SHIP_HIT = 89;
constexpr uint32_t CO_NO_PART = 0xFFFFFFFFu;
constexpr float CO_SHOT_HALF_SIZE = 0.25f;
constexpr float CO_NO_HIT_DEPTH = 1.0e9f;

const SPT_d3d_poly_def *co_model(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

// Strict overlap in two axes, as the cube test in the plane across a shot.
bool co_squares_overlap(float ax, float ay, float ra, float bx, float by, float rb)
{
    return ax + ra > bx - rb && bx + rb > ax - ra && ay + ra > by - rb && by + rb > ay - ra;
}

} // namespace

COT_bsphere *co_bsphere_list1 = nullptr;
COT_bsphere *co_bsphere_list2 = nullptr;
uint32_t co_bsphere_count1 = 0;
uint32_t co_bsphere_count2 = 0;
COT_object co_prep_object = {};

void co_init()
{
    if (!co_bsphere_list1)
        co_bsphere_list1 = static_cast<COT_bsphere *>(
            in_malloc(CO_MAX_BSPHERES * sizeof(COT_bsphere), "Collision Object1 Vertices"));
    if (!co_bsphere_list2)
        co_bsphere_list2 = static_cast<COT_bsphere *>(
            in_malloc(CO_MAX_BSPHERES * sizeof(COT_bsphere), "Collision Object2 Vertices"));
    co_bsphere_count1 = co_bsphere_count2 = 0;
}

void co_det_collision() {}

void co_draw_bspheres() {}

bool co_cubes_overlap(const float *a, float ra, const float *b, float rb)
{
    for (int k = 0; k < 3; ++k)
        if (a[k] + ra <= b[k] - rb || b[k] + rb <= a[k] - ra)
            return false;
    return true;
}

/*
==================
co_create_bsphere_vert_list

A ship component gives one sphere while intact, at its position with its size; a placed part gives
its model's spheres. Part angles are added to the object's and reduced by the sine tables, so sums
past 3600 are safe.
==================
*/
void co_create_bsphere_vert_list(const COT_object *object, COT_bsphere *list, uint32_t *count)
{
    *count = 0;
    if (!list)
        return;
    if (object->part_count == 0) {
        list[0] = {object->radius, object->position[0], object->position[1], object->position[2],
                   CO_NO_PART};
        *count = 1;
        return;
    }
    for (uint32_t p = 0; p < object->part_count; ++p) {
        const float *pos;
        const uint32_t *angles;
        uint32_t model_id;
        float size;
        uint32_t n;
        if (object->part_kind == CO_PARTS_SHIP) {
            const SDSHT_ship_comp *c = static_cast<const SDSHT_ship_comp *>(object->parts) + p;
            pos = c->pos;
            angles = c->angle;
            model_id = c->model;
            size = c->size;
            // A component without a model has nothing to be hit through.
            n = c->damage < c->max_damage && model_id != SP_NO_POLY_DEF ? 1 : 0;
        } else {
            const SDT_design_comp *c = static_cast<const SDT_design_comp *>(object->parts) + p;
            pos = c->position;
            angles = c->angles;
            model_id = c->poly_def_id;
            size = c->radius;
            const SPT_d3d_poly_def *m = model_id == SP_NO_POLY_DEF ? nullptr : co_model(model_id);
            n = m ? m->sphere_count : 0;
            if (n > static_cast<uint32_t>(SP_MAX_SPHERES))
                n = SP_MAX_SPHERES;
        }
        const SPT_d3d_poly_def *model = n > 1 ? co_model(model_id) : nullptr;
        D3DVERTEX *vertices =
            model ? sp_poly_def_vertices(const_cast<SPT_d3d_poly_def *>(model)) : nullptr;
        for (uint32_t s = 0; s < n; ++s) {
            if (*count >= static_cast<uint32_t>(CO_MAX_BSPHERES)) {
                LOG_ERROR("Too Many Bounding Spheres");
                return;
            }
            MTT_vector v = {pos[0], pos[1], pos[2]};
            float radius = size;
            if (n > 1) {
                if (!model)
                    break;
                const SPT_sphere_ref &ref = model->spheres[s];
                if (ref.vertex >= model->vertex_count)
                    continue;
                v.x += vertices[ref.vertex].x;
                v.y += vertices[ref.vertex].y;
                v.z += vertices[ref.vertex].z;
                radius = ref.radius;
            }
            mt_rotate_vector(&v, object->angles[0] + angles[0], object->angles[1] + angles[1],
                             object->angles[2] + angles[2]);
            list[(*count)++] = {radius, v.x + object->position[0], v.y + object->position[1],
                                v.z + object->position[2], p};
        }
    }
}

/*
==================
co_prep_det_ship_hit

The ship with all its components, near or far, as list 1.
==================
*/
void co_prep_det_ship_hit(const KZSHT_ship *ship)
{
    ut_start_profile(CO_PROF_PREP_SHIP_HIT);
    COT_object &o = co_prep_object;
    o = {};
    if (ship && ship->poly) {
        o.position[0] = ship->poly->x;
        o.position[1] = ship->poly->y;
        o.position[2] = ship->poly->z;
        o.angles[0] = ship->poly->ax;
        o.angles[1] = ship->poly->ay;
        o.angles[2] = ship->poly->az;
        o.radius = ship->radius;
        // A count from a template or a save is bounded by the design's room.
        o.part_count = ship->design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                           ? ship->design.comp_count
                           : static_cast<uint32_t>(SDSH_MAX_COMPS);
        o.part_kind = CO_PARTS_SHIP;
        o.parts = ship->design.comps;
    }
    co_create_bsphere_vert_list(&o, co_bsphere_list1, &co_bsphere_count1);
    ut_end_profile(CO_PROF_PREP_SHIP_HIT);
}

/*
==================
co_det_ship_2d_hit

The nearest intact component of the prepared ship crossed by the shot's line, tested in the
shot's own cross-section.
==================
*/
int co_det_ship_2d_hit(const KZSHT_ship *ship, const float *point, const float *origin,
                       uint32_t ax, uint32_t ay, uint32_t az, int32_t *component, float *depth)
{
    (void)ship;
    LOG_TRACE("START");
    ut_start_profile(CO_PROF_SHIP_2D_HIT);
    const COT_object &o = co_prep_object;
    MTT_vector v = {o.position[0] - origin[0], o.position[1] - origin[1],
                    o.position[2] - origin[2]};
    mt_inv_rotate_vector(&v, ax, ay, az);
    if (!co_squares_overlap(point[0], point[1], CO_SHOT_HALF_SIZE, v.x, v.y, o.radius) ||
        v.z < 0.0f) {
        ut_end_profile(CO_PROF_SHIP_2D_HIT);
        return 0;
    }
    float best = CO_NO_HIT_DEPTH;
    int32_t c = -1;
    const SDSHT_ship_comp *comps = static_cast<const SDSHT_ship_comp *>(o.parts);
    for (uint32_t i = 0; i < co_bsphere_count1 && co_bsphere_list1; ++i) {
        const COT_bsphere &s = co_bsphere_list1[i];
        // Intact at test time: an earlier shot of this pass may have destroyed it.
        if (s.part != CO_NO_PART && comps && s.part < o.part_count &&
            comps[s.part].damage >= comps[s.part].max_damage)
            continue;
        MTT_vector w = {s.x - origin[0], s.y - origin[1], s.z - origin[2]};
        mt_inv_rotate_vector(&w, ax, ay, az);
        if (co_squares_overlap(point[0], point[1], CO_SHOT_HALF_SIZE, w.x, w.y, s.radius) &&
            w.z > 0.0f && w.z < best) {
            c = static_cast<int32_t>(s.part);
            best = w.z;
        }
    }
    *component = c;
    *depth = best;
    ut_end_profile(CO_PROF_SHIP_2D_HIT);
    return c != -1 ? 1 : 0;
}

/*
==================
co_det_ship_hit

A point against the prepared ship: its cube, then the first intact component's sphere cube.
==================
*/
int co_det_ship_hit(const KZSHT_ship *ship, const float *point, int32_t *component)
{
    (void)ship;
    ut_start_profile(CO_PROF_SHIP_HIT);
    const COT_object &o = co_prep_object;
    int result = 0;
    if (co_cubes_overlap(point, 0.5f, o.position, o.radius)) {
        const SDSHT_ship_comp *comps = static_cast<const SDSHT_ship_comp *>(o.parts);
        for (uint32_t i = 0; i < co_bsphere_count1 && co_bsphere_list1; ++i) {
            const COT_bsphere &s = co_bsphere_list1[i];
            if (s.part != CO_NO_PART && comps && s.part < o.part_count &&
                comps[s.part].damage >= comps[s.part].max_damage)
                continue;
            const float centre[3] = {s.x, s.y, s.z};
            if (co_cubes_overlap(point, 0.5f, centre, s.radius)) {
                *component = static_cast<int32_t>(s.part);
                result = 1;
                break;
            }
        }
    }
    ut_end_profile(CO_PROF_SHIP_HIT);
    return result;
}

/*
==================
co_det_pos_ship_collision

The landing-spot search asks whether a candidate point is already taken by any ship in use.
==================
*/
int co_det_pos_ship_collision(const float *point, float half_size)
{
    if (!kz_ships)
        return 0;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly)
            continue;
        const float centre[3] = {s.poly->x, s.poly->y, s.poly->z};
        if (co_cubes_overlap(point, half_size, centre, s.radius))
            return 1;
    }
    return 0;
}

namespace {

// Landing, landed at a city and taking off: the ships that hold on to a landing spot.
bool co_holds_landing_spot(uint8_t mode)
{
    return (mode >= 48 && mode <= 51) || mode == 55 || (mode >= 59 && mode <= 62) ||
           (mode >= 64 && mode <= 67);
}

} // namespace

/*
==================
co_det_pos_landing_ship_collision

A ship still on its way down or up is tested at the spot it claimed, not where it is now.
==================
*/
int co_det_pos_landing_ship_collision(const float *point, float half_size)
{
    if (!kz_ships)
        return 0;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly || !co_holds_landing_spot(s.mode))
            continue;
        if (co_cubes_overlap(point, half_size, s.landing_spot, s.radius))
            return 1;
    }
    return 0;
}
