// Collision detection and response between ships, asteroids, stations and cities, and the
// bounding-sphere hit support the guns and missiles test their shots with.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/profile.h"
#include "buildings/buildings.h"
#include "platform/platform_input.h"
#include "ships/ships.h"
#include "surface/surface.h"

#include <cmath>

namespace {

constexpr int CO_PROF_COLLISION = 81;
constexpr int CO_PROF_SHIP_SHIP = 82;
constexpr int CO_PROF_SHIP_ASTEROID = 83;
constexpr int CO_PROF_SHIP_STATION = 84;
constexpr int CO_PROF_SHIP_CITY = 85;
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

/*
==================
co_det_collision

The frame's collision pass, after the ships, stations and ring asteroids have moved. The four
ship groups are timed each in its own slot inside the pass's.
==================
*/
void co_det_collision()
{
    LOG_TRACE("Start Determining Collisions");
    ut_start_profile(CO_PROF_COLLISION);
    ut_start_profile(CO_PROF_SHIP_SHIP);
    co_det_ship_ship_collision();
    ut_end_profile(CO_PROF_SHIP_SHIP);
    ut_start_profile(CO_PROF_SHIP_ASTEROID);
    co_det_ship_asteroid_collision();
    co_det_ship_ring_asteroid_collision();
    ut_end_profile(CO_PROF_SHIP_ASTEROID);
    ut_start_profile(CO_PROF_SHIP_STATION);
    co_det_ship_station_collision();
    ut_end_profile(CO_PROF_SHIP_STATION);
    ut_start_profile(CO_PROF_SHIP_CITY);
    cobd_det_ship_city_collision();
    ut_end_profile(CO_PROF_SHIP_CITY);
    co_det_asteroid_asteroid_collision();
    co_det_asteroid_station_collision();
    ut_end_profile(CO_PROF_COLLISION);
    LOG_TRACE("End Determining Collisions");
}

namespace {

constexpr float CO_FAR_ONE_SPHERE = 10000.0f;
constexpr float CO_PUSH_FACTOR = 1.5f;

float co_distance(const float *a, const float *b)
{
    float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool co_ship_pinned(uint8_t mode)
{
    return mode == KZ_MODE_STATION_DOCKED || mode == KZ_MODE_LANDED || mode == KZ_MODE_CITY_LANDED;
}

void co_move_poly(RNT_poly *poly, const float *n, float amount)
{
    poly->x += n[0] * amount;
    poly->y += n[1] * amount;
    poly->z += n[2] * amount;
}

// A one-sphere object at a placed model.
COT_object co_sphere_object(const RNT_poly *poly, float radius)
{
    COT_object o = {};
    o.position[0] = poly->x;
    o.position[1] = poly->y;
    o.position[2] = poly->z;
    o.angles[0] = poly->ax;
    o.angles[1] = poly->ay;
    o.angles[2] = poly->az;
    o.radius = radius;
    return o;
}

uint32_t co_station_part_count(const KZSTT_station *station)
{
    // A saved game carries the count; the part arrays hold 500.
    return station->part_count < static_cast<uint32_t>(KZST_MAX_PARTS)
               ? station->part_count
               : static_cast<uint32_t>(KZST_MAX_PARTS);
}

} // namespace

void co_make_ship_object(const KZSHT_ship *ship, bool far_reduce, COT_object *object)
{
    *object = co_sphere_object(ship->poly, ship->radius);
    bool one_sphere = far_reduce && ship->own_index != 0 && ship->range >= CO_FAR_ONE_SPHERE;
    if (!one_sphere) {
        object->part_count = ship->design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                                 ? ship->design.comp_count
                                 : static_cast<uint32_t>(SDSH_MAX_COMPS);
        object->part_kind = CO_PARTS_SHIP;
        object->parts = ship->design.comps;
    }
}

void co_make_station_object(const KZSTT_station *station, COT_object *object)
{
    *object = {};
    for (int k = 0; k < 3; ++k) {
        object->position[k] = station->position[k];
        object->angles[k] = station->angles[k];
    }
    object->radius = station->radius;
    object->part_count = co_station_part_count(station);
    object->part_kind = CO_PARTS_PLACED;
    object->parts = station->parts;
}

/*
==================
co_det_object_collision

Not the smallest gap: the pair with the largest |L - ri - rj| wins, a later equal one replacing
an earlier. Two one-sphere objects whose cubes overlap always touch.
==================
*/
int co_det_object_collision(const COT_object *a, const COT_object *b, float *direction,
                            float *depth)
{
    if (!co_cubes_overlap(a->position, a->radius, b->position, b->radius))
        return 0;
    if (a->part_count == 0 && b->part_count == 0) {
        float d[3] = {b->position[0] - a->position[0], b->position[1] - a->position[1],
                      b->position[2] - a->position[2]};
        float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k)
            direction[k] = l > 0.0f ? d[k] / l : d[k];
        *depth = std::fabs(l - a->radius - b->radius);
        return 1;
    }
    *depth = 0.0f;
    co_create_bsphere_vert_list(a, co_bsphere_list1, &co_bsphere_count1);
    co_create_bsphere_vert_list(b, co_bsphere_list2, &co_bsphere_count2);
    if (!co_bsphere_list1 || !co_bsphere_list2)
        return 0;
    for (uint32_t i = 0; i < co_bsphere_count1; ++i) {
        const COT_bsphere &si = co_bsphere_list1[i];
        const float ci[3] = {si.x, si.y, si.z};
        for (uint32_t j = 0; j < co_bsphere_count2; ++j) {
            const COT_bsphere &sj = co_bsphere_list2[j];
            const float cj[3] = {sj.x, sj.y, sj.z};
            if (!co_cubes_overlap(ci, si.radius, cj, sj.radius))
                continue;
            float d[3] = {cj[0] - ci[0], cj[1] - ci[1], cj[2] - ci[2]};
            float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            float p = std::fabs(l - si.radius - sj.radius);
            if (*depth <= p) {
                *depth = p;
                for (int k = 0; k < 3; ++k)
                    direction[k] = l > 0.0f ? d[k] / l : d[k];
            }
        }
    }
    return *depth != 0.0f ? 1 : 0;
}

/*
==================
co_create_collision_ifx

The player's jolt: the push in the ship's own frame, its strength relative to the ship's size,
capped at 1.0 but passed on when negative. A wrecked hull of radius 0 gives strength 0.
==================
*/
void co_create_collision_ifx(const KZSHT_ship *ship, float strength, const float *direction)
{
    if (!ship || ship->own_index != 0 || !ship->poly)
        return;
    MTT_vector v = {direction[0] * strength, direction[1] * strength, direction[2] * strength};
    mt_inv_rotate_vector(&v, ship->poly->ax, ship->poly->ay, ship->poly->az);
    float m = ship->radius > 0.0f ? strength / ship->radius : 0.0f;
    if (m > 1.0f)
        m = 1.0f;
    const float d[3] = {v.x, v.y, v.z};
    ix_create_const_force_ifx(CO_JOLT_KIND, d, m, 1.0f);
}

/*
==================
co_det_ship_ship_collision

Every ship's nearest ship, and the push of ships that touch. Pushes are shared by speed and size;
a pair whose weights add to 0 (a ship of radius 0 among them) is not pushed.
==================
*/
void co_det_ship_ship_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!kz_ships)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        s.nearest_ship = -1;
        s.nearest_ship_distance = s.radius * 10000.0f;
        s.nearest_ship_radii = 10000.0f;
    }
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &a = kz_ships[i];
        if (!a.poly || a.far)
            continue;
        for (int j = i + 1; j < KZ_MAX_SHIPS; ++j) {
            KZSHT_ship &b = kz_ships[j];
            if (!b.poly || b.far || !a.poly)
                continue;
            const float pa[3] = {a.poly->x, a.poly->y, a.poly->z};
            const float pb[3] = {b.poly->x, b.poly->y, b.poly->z};
            float d = co_distance(pa, pb);
            float r = a.radius + b.radius;
            float ratio = r > 0.0f ? d / r : 10000.0f;
            if (a.nearest_ship == -1 || d < a.nearest_ship_distance) {
                a.nearest_ship = j;
                a.nearest_ship_distance = d;
                a.nearest_ship_radii = ratio;
            }
            if (b.nearest_ship == -1 || d < b.nearest_ship_distance) {
                b.nearest_ship = i;
                b.nearest_ship_distance = d;
                b.nearest_ship_radii = ratio;
            }
            if (!(d < 3.0f * r))
                continue;
            // A wreck never collides with the ship towing it. The tower is the one the wreck's
            // first pair names, as the beam's request sets it; the wreck's salvager word only
            // counts towards its next salvager check, and a wreck drawn in against its own tower
            // would otherwise be knocked loose before it is held.
            bool exempt = (a.mode == KZ_MODE_WRECKAGE_SALVAGE && a.choice[0][0] == 1 && a.choice[0][1] == j) ||
                          (b.mode == KZ_MODE_WRECKAGE_SALVAGE && b.choice[0][0] == 1 && b.choice[0][1] == i);
            if (exempt || !(d < r))
                continue;
            COT_object oa, ob;
            co_make_ship_object(&a, true, &oa);
            co_make_ship_object(&b, true, &ob);
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_object_collision(&oa, &ob, n, &depth))
                continue;
            float sa = std::fabs(a.speed), sb = std::fabs(b.speed);
            kzshsv_dislodge_salvage(static_cast<uint32_t>(i));
            kzshsv_dislodge_salvage(static_cast<uint32_t>(j));
            if (!(sa > 0.0f || sb > 0.0f))
                continue;
            float den = b.radius * sb + a.radius * sa;
            if (!(den > 0.0f))
                continue;
            float ka = CO_PUSH_FACTOR * sa * a.radius / den;
            float kb = CO_PUSH_FACTOR * sb * b.radius / den;
            float push = sa * ka + sb * kb;
            if (a.poly && !co_ship_pinned(a.mode)) {
                co_move_poly(a.poly, n, -push);
                co_create_collision_ifx(&a, -kb * sb, n);
            }
            if (b.poly && !co_ship_pinned(b.mode)) {
                co_move_poly(b.poly, n, push);
                co_create_collision_ifx(&b, ka * sa, n);
            }
        }
    }
}

/*
==================
co_det_ship_asteroid_collision

Drifting fragments bounce off ships by signed speeds; no mode exempts the ship.
==================
*/
void co_det_ship_asteroid_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!kz_ships || !frrg_asteroids)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        for (int f = 0; f < FRRG_MAX_ASTEROIDS; ++f) {
            FRT_asteroid &a = frrg_asteroids[f];
            if (!s.poly || s.far || !a.poly)
                continue;
            COT_object os, oa = co_sphere_object(a.poly, a.radius);
            co_make_ship_object(&s, true, &os);
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_object_collision(&os, &oa, n, &depth))
                continue;
            kzshsv_dislodge_salvage(static_cast<uint32_t>(i));
            float vs = s.speed, vf = a.speed;
            float ss = std::fabs(vs), sf = std::fabs(vf);
            if (!(ss > 0.0f || sf > 0.0f))
                continue;
            float den = a.radius * sf + s.radius * ss;
            if (!(den > 0.0f))
                continue;
            float ks = CO_PUSH_FACTOR * ss * s.radius / den;
            float kf = CO_PUSH_FACTOR * sf * a.radius / den;
            float push = vf * kf + vs * ks;
            co_move_poly(s.poly, n, -push);
            co_move_poly(a.poly, n, push);
            co_create_collision_ifx(&s, kf * vs, n);
        }
    }
}

/*
==================
co_det_ship_ring_asteroid_collision

Ring asteroids do not move: only the ship is pushed back by its own signed speed.
==================
*/
void co_det_ship_ring_asteroid_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!kz_ships || !frrg_active || !frrg_near_asteroids)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        for (uint32_t e = 0; e < frrg_near_count; ++e) {
            const FRT_ring_asteroid *r = frrg_near_asteroids[e].asteroid;
            if (!s.poly || s.far || !r)
                continue;
            COT_object os, orr = {};
            co_make_ship_object(&s, true, &os);
            for (int k = 0; k < 3; ++k) {
                orr.position[k] = r->position[k];
                orr.angles[k] = r->angles[k];
            }
            orr.radius = r->radius;
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_object_collision(&os, &orr, n, &depth))
                continue;
            kzshsv_dislodge_salvage(static_cast<uint32_t>(i));
            float den = s.radius + r->radius;
            if (!(den > 0.0f))
                continue;
            float k = CO_PUSH_FACTOR * r->radius / den + CO_PUSH_FACTOR * s.radius / den;
            co_move_poly(s.poly, n, -(s.speed * k));
            co_create_collision_ifx(&s, k * s.speed, n);
        }
    }
}

/*
==================
co_det_ship_station_collision

Every ship's nearest station, far ships too, and ships pushed out of the stations' part shapes.
The docking modes pass through; the forced docking does not.
==================
*/
void co_det_ship_station_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!kz_ships)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        s.nearest_station = -1;
        s.nearest_station_distance = 1.0e10f;
        s.nearest_station_radii = 100.0f;
    }
    if (!kzst_stations)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        for (int t = 0; t < KZST_MAX_STATIONS; ++t) {
            const KZSTT_station &st = kzst_stations[t];
            if (!s.poly || !st.in_use || st.part_count == 0)
                continue;
            const float ps[3] = {s.poly->x, s.poly->y, s.poly->z};
            float d = co_distance(ps, st.position);
            float r = s.radius + st.radius;
            if (s.nearest_station == -1 || d < s.nearest_station_distance) {
                s.nearest_station = t;
                s.nearest_station_distance = d;
                s.nearest_station_radii = r > 0.0f ? d / r : 100.0f;
            }
            if (!(d < 2.0f * r) || s.far || (s.mode >= 32 && s.mode <= 39))
                continue;
            COT_object os, ost;
            co_make_ship_object(&s, true, &os);
            co_make_station_object(&st, &ost);
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_shape_collision(&ost, &os, n, &depth))
                continue;
            s.poly->x = os.position[0];
            s.poly->y = os.position[1];
            s.poly->z = os.position[2];
            kzshsv_dislodge_salvage(static_cast<uint32_t>(i));
            co_create_collision_ifx(&s, depth, n);
        }
    }
}

/*
==================
co_det_asteroid_asteroid_collision

Every ordered pair, both orders and self-pairs included; a self-pair has no direction and does
not move.
==================
*/
void co_det_asteroid_asteroid_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!frrg_asteroids)
        return;
    for (int i = 0; i < FRRG_MAX_ASTEROIDS; ++i) {
        for (int j = 0; j < FRRG_MAX_ASTEROIDS; ++j) {
            FRT_asteroid &a = frrg_asteroids[i];
            FRT_asteroid &b = frrg_asteroids[j];
            if (!a.poly || !b.poly)
                continue;
            COT_object oa = co_sphere_object(a.poly, a.radius);
            COT_object ob = co_sphere_object(b.poly, b.radius);
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_object_collision(&oa, &ob, n, &depth))
                continue;
            float den = a.radius + b.radius;
            if (!(den > 0.0f))
                continue;
            float ki = CO_PUSH_FACTOR * a.radius / den;
            float kj = CO_PUSH_FACTOR * b.radius / den;
            float push = a.speed * ki + b.speed * kj;
            co_move_poly(a.poly, n, -push);
            co_move_poly(b.poly, n, push);
        }
    }
}

/*
==================
co_det_asteroid_station_collision

A fragment touching a station bursts on its next update; the station is taken unturned.
==================
*/
void co_det_asteroid_station_collision()
{
    LOG_TRACE("Start Determining Collisions");
    if (!frrg_asteroids || !kzst_stations)
        return;
    for (int f = 0; f < FRRG_MAX_ASTEROIDS; ++f) {
        FRT_asteroid &a = frrg_asteroids[f];
        for (int t = 0; t < KZST_MAX_STATIONS; ++t) {
            const KZSTT_station &st = kzst_stations[t];
            if (!a.poly || a.state == 1 || a.state == 2 || !st.in_use || st.part_count == 0)
                continue;
            COT_object oa = co_sphere_object(a.poly, a.radius), ost;
            co_make_station_object(&st, &ost);
            ost.angles[0] = ost.angles[1] = ost.angles[2] = 0;
            float n[3] = {0.0f, 0.0f, 0.0f}, depth = 0.0f;
            if (!co_det_object_collision(&oa, &ost, n, &depth))
                continue;
            a.state = 1;
            a.explosion_counter = 0;
            a.poly->effect = 2;
        }
    }
}

/*
==================
co_det_part_vertex_pos

Nothing calls it: the world position of one bounding-sphere vertex of a placed part.
==================
*/
void co_det_part_vertex_pos(const COT_object *object, uint32_t part, const SPT_d3d_poly_def *model,
                            uint32_t sphere, float *point)
{
    const SDT_design_comp *c = static_cast<const SDT_design_comp *>(object->parts) + part;
    MTT_vector v = {c->position[0], c->position[1], c->position[2]};
    if (model && sphere < model->sphere_count && sphere < static_cast<uint32_t>(SP_MAX_SPHERES) &&
        model->spheres[sphere].vertex < model->vertex_count) {
        const D3DVERTEX *vertices = sp_poly_def_vertices(const_cast<SPT_d3d_poly_def *>(model));
        const D3DVERTEX &w = vertices[model->spheres[sphere].vertex];
        v.x += w.x;
        v.y += w.y;
        v.z += w.z;
    }
    mt_rotate_vector(&v, object->angles[0], object->angles[1], object->angles[2]);
    point[0] = v.x + object->position[0];
    point[1] = v.y + object->position[1];
    point[2] = v.z + object->position[2];
}

/*
==================
co_prep_det_station_hit

Nothing calls it: a station, unturned, as the prepared object with its spheres in list 1.
==================
*/
void co_prep_det_station_hit(const KZSTT_station *station)
{
    co_make_station_object(station, &co_prep_object);
    co_prep_object.angles[0] = co_prep_object.angles[1] = co_prep_object.angles[2] = 0;
    co_create_bsphere_vert_list(&co_prep_object, co_bsphere_list1, &co_bsphere_count1);
}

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
