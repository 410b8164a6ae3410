// The floating origin, the planet approach and the dust points streaming past the camera.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "weapons/weapons.h"

#include <cmath>
#include <cstdio>

float nv_origin_point[3] = {0, 0, 0};
float nv_origin_offset[3] = {0, 0, 0};
int32_t nv_near_planets[3] = {-1, -1, -1};
float nv_near_distances[3] = {1e10f, 1e10f, 1e10f};
int32_t nv_near_ring_planet = -1;
float nv_near_ring_distance = 1e10f;

static float nv_distance(const float *a, float x, float y, float z)
{
    MTT_vector d = {x - a[0], y - a[1], z - a[2]};
    return mt_det_vector_length(&d);
}

static void nv_shift(float *p, const float *d)
{
    p[0] += d[0];
    p[1] += d[1];
    p[2] += d[2];
}

static void nv_shift_poly(RNT_poly *poly, const float *d)
{
    poly->x += d[0];
    poly->y += d[1];
    poly->z += d[2];
}

// Planets are placed afresh from their stored positions less the offset after the shift.
static void nv_reposition_planets(const float *offset, const float *d)
{
    if (!sl_planets)
        return;
    float o[3] = {offset[0] - d[0], offset[1] - d[1], offset[2] - d[2]};
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        PLT_planet *p = &sl_planets[i];
        RNT_poly *models[2] = {p->poly, p->atmos_poly};
        for (RNT_poly *m : models)
            if (m) {
                m->x = p->x - o[0];
                m->y = p->y - o[1];
                m->z = p->z - o[2];
            }
    }
}

// A model that lies in "Polygons" is moved by the polygon shifter, once.
static bool nv_in_polygons(const RNT_poly *m)
{
    return rn_polys && m >= rn_polys && m <= rn_polys + RN_MAX_POLYS;
}

// Planet models were placed from their stored positions and must not move twice.
static bool nv_planet_model(const RNT_poly *m)
{
    for (int i = 0; sl_planets && i < PL_MAX_PLANETS; ++i)
        if (sl_planets[i].poly == m || sl_planets[i].atmos_poly == m)
            return true;
    return false;
}

// The trail buffers hold world positions: they move too, and a buffer already uploaded goes up
// again so its vertex buffer does not keep the old place.
static void nv_reposition_vapour(const float *d)
{
    for (int i = 0; i < KZVP_TRAILS; ++i) {
        SPT_d3d_poly_def *m = kzvp_trails[i];
        if (!m)
            continue;
        D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count && k < KZVP_MAX_VERTICES; ++k) {
            v[k].x += d[0];
            v[k].y += d[1];
            v[k].z += d[2];
        }
        // A failed copy keeps the shifted vertices in the record; the trail's next rebuild uploads them.
        if (m->use_static_vb && kzvp_vbs[i] && d3d_copy_vert_to_vb(kzvp_vbs[i], m->vertex_count, v) != 0)
            LOG_ERROR("Failed to Create D3D Vertex Buffer %x", static_cast<unsigned>(in_dx.d3d_result));
    }
}

/*
==================
nv_reposition_objects

Adds d to every position of the world, planets first; then the sun follows planet 0's model.
==================
*/
void nv_reposition_objects(float *origin, float *offset, const float *d)
{
    (void)origin;
    LOG_TRACE("Reposition objects");
    nv_reposition_planets(offset, d);
    if (kz_ships)
        for (int i = 0; i < KZ_MAX_SHIPS; ++i)
            if (kz_ships[i].poly) {
                if (!nv_in_polygons(kz_ships[i].poly))
                    nv_shift_poly(kz_ships[i].poly, d);
                kzshnv_shift_nav_points(&kz_ships[i], d);
            }
    kzgnrg_shift_rail_gun_fire(d);
    kzgnls_shift_laser_gun_fire(d);
    kzgnbm_shift_beam_gun_fire(d);
    if (pt_particles)
        for (int i = 0; i < PT_MAX_PARTICLES; ++i)
            if (pt_particles[i].in_use)
                nv_shift(&pt_particles[i].x, d);
    // A beam's model lies in "Polygons", which the polygon shifter moves; so does every asteroid's
    // model, which is why the asteroids have no shifter of their own.
    for (int i = 0; kzbm_beams && i < KZBM_MAX_BEAMS; ++i)
        if (kzbm_beams[i].poly && !nv_in_polygons(kzbm_beams[i].poly))
            nv_shift_poly(kzbm_beams[i].poly, d);
    for (int i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i)
        if (kzst_stations[i].in_use) {
            nv_shift(kzst_stations[i].position, d);
            kzst_reposition_station(static_cast<uint32_t>(i));
        }
    kzms_shift_missiles(d);
    if (rn_lines)
        for (int i = 0; i < RN_MAX_LINES; ++i)
            if (rn_lines[i].in_use) {
                nv_shift(rn_lines[i].start, d);
                nv_shift(rn_lines[i].end, d);
            }
    if (rn_polys)
        for (int i = 0; i < RN_MAX_POLYS; ++i)
            if (!nv_planet_model(&rn_polys[i]))
                nv_shift_poly(&rn_polys[i], d);
    rn_follow_sun();
    nv_reposition_vapour(d);
    LOG_TRACE("Reposition objects END");
}

// Centres the world on a point: it lands on the origin point and the offset collects the shift.
static void nv_centre_on(const float *p)
{
    float d[3] = {nv_origin_point[0] - p[0], nv_origin_point[1] - p[1], nv_origin_point[2] - p[2]};
    nv_reposition_objects(nv_origin_point, nv_origin_offset, d);
    for (int k = 0; k < 3; ++k)
        nv_origin_offset[k] -= d[k];
}

static void nv_drop_surface()
{
    fr_active = nullptr;
    frrg_active = nullptr;
    fr_first_cycle = 0;
    if (frbd_city_db)
        frbd_city_db->planet = -1;
}

/*
==================
nv_det_near_planet

Leaves the current planet, ranks the nearest planets and approaches one that is close enough.
==================
*/
void nv_det_near_planet()
{
    if (!sl_planets || !rn_polys)
        return;
    const float *player = &rn_polys[0].x;
    uint32_t cur = sl_system_state.current_planet;
    if (cur < static_cast<uint32_t>(PL_MAX_PLANETS) && sl_planets[cur].poly) {
        PLT_planet *p = &sl_planets[cur];
        float s = nv_distance(player, p->poly->x, p->poly->y, p->poly->z);
        bool leave = (fr_active || p->radius < 200000.0f) ? s > 5.5f * p->radius
                                                           : s > 1.2f * p->ring_outer_radius;
        if (leave)
            nv_drop_surface();
    }
    for (int k = 0; k < 3; ++k) {
        nv_near_planets[k] = -1;
        nv_near_distances[k] = 1e10f;
    }
    nv_near_ring_planet = -1;
    nv_near_ring_distance = 1e10f;
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        RNT_poly *m = sl_planets[i].poly;
        if (!m)
            continue;
        float s = nv_distance(player, m->x, m->y, m->z);
        for (int k = 0; k < 3; ++k) {
            if (s < nv_near_distances[k]) {
                for (int j = 2; j > k; --j) {
                    nv_near_planets[j] = nv_near_planets[j - 1];
                    nv_near_distances[j] = nv_near_distances[j - 1];
                }
                nv_near_planets[k] = i;
                nv_near_distances[k] = s;
                break;
            }
        }
        if (sl_planets[i].ring && (nv_near_ring_planet < 0 || s < nv_near_ring_distance)) {
            nv_near_ring_planet = i;
            nv_near_ring_distance = s;
        }
    }
    if (fr_active || frrg_active || fr_first_cycle || nv_near_planets[0] < 0)
        return;
    int32_t target = -1;
    PLT_planet *near = &sl_planets[nv_near_planets[0]];
    if (nv_near_distances[0] < 5.0f * near->radius && near->type >= 3 && near->type <= 8)
        target = nv_near_planets[0];
    else if (nv_near_ring_planet >= 0 &&
             nv_near_ring_distance < 1.2f * sl_planets[nv_near_ring_planet].ring_outer_radius)
        target = nv_near_ring_planet;
    else if (nv_near_distances[0] < 3.0f * near->radius && near->type <= 2)
        gldb_set_planet_explored(sl_system_state.star, nv_near_planets[0]);
    if (target < 0)
        return;
    RNT_poly *m = sl_planets[target].poly;
    const float p[3] = {m->x, m->y, m->z};
    nv_centre_on(p);
    sl_system_state.current_planet = static_cast<uint32_t>(target);
    if (frbd_city_db)
        frbd_city_db->planet = -1;
    fr_load_fractal(static_cast<uint32_t>(target));
}

/*
==================
nv_check_origin

Once a frame: past 1000000 units from the origin the world shifts so the player stands at it.
==================
*/
void nv_check_origin()
{
    nv_det_near_planet();
    if (!rn_polys)
        return;
    RNT_poly *player = &rn_polys[0];
    float d[3] = {nv_origin_point[0] - player->x, nv_origin_point[1] - player->y,
                  nv_origin_point[2] - player->z};
    MTT_vector dv = {d[0], d[1], d[2]};
    if (mt_det_vector_length(&dv) <= 1000000.0f || fr_first_cycle || frrg_active)
        return;
    nv_reposition_objects(nv_origin_point, nv_origin_offset, d);
    nv_origin_point[0] = player->x;
    nv_origin_point[1] = player->y;
    nv_origin_point[2] = player->z;
    for (int k = 0; k < 3; ++k)
        nv_origin_offset[k] -= d[k];
    player->x = player->y = player->z = 0.0f;
}

/*
==================
sp_clear_points

Frees the 100 "Points".
==================
*/
void sp_clear_points()
{
    if (rn_points)
        for (int i = 0; i < RN_MAX_POINTS; ++i)
            rn_points[i].in_use = 0;
}

/*
==================
sp_find_free_line

The first free "Lines" record, 3000 when none is.
==================
*/
uint32_t sp_find_free_line()
{
    for (uint32_t i = 0; rn_lines && i < static_cast<uint32_t>(RN_MAX_LINES); ++i)
        if (!rn_lines[i].in_use)
            return i;
    return RN_MAX_LINES;
}

void sp_create_sky()
{
    gl_create_star_field(sl_system_state.star);
}

/*
==================
gldb_set_planet_explored

Marks a planet of the current system explored, counts it for the player and posts the Royal
Society's message; the last planet of a system also counts and reports the system.
==================
*/
void gldb_set_planet_explored(int star, int planet)
{
    uint32_t *word = gldb_explore_word(star);
    if (!word)
        return;
    mi_planet_visited(star, planet);
    if (planet < 0 || planet >= PL_MAX_PLANETS)
        return;
    if (*word & (1u << planet))
        return;
    *word |= 1u << planet;
    if (kz_ships)
        ++kz_ships[0].planets_explored;

    char star_name[64];
    gldb_det_star_name(&gl_galaxy_db[star], star_name, sizeof star_name);
    char *text = ut_text_buffer;
    const size_t size = IN_TEXT_BUFFER_SIZE;
    std::snprintf(text, size, "Planet ");
    gldb_det_planet_name(star, &sl_planets[planet], text, size);
    gldb_append(text, size, " in ");
    gldb_append(text, size, star_name);
    gldb_append(text, size, " explored");
    if (gldb_post_message)
        gldb_post_message("Planet Explored", "Royal Society", text);

    uint32_t in_use = sl_system_state.planet_count < PL_MAX_PLANETS ? sl_system_state.planet_count : PL_MAX_PLANETS;
    for (uint32_t p = 1; p < in_use; ++p)
        if (!(*word & (1u << p)))
            return;
    if (kz_ships)
        ++kz_ships[0].systems_explored;
    std::snprintf(text, size, "System ");
    gldb_append(text, size, star_name);
    gldb_append(text, size, " explored");
    if (gldb_post_message)
        gldb_post_message("System Explored", "Royal Society", text);
}
