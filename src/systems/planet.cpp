// The planet records of a system and their models: parameters by type, the sphere meshes, the
// placed model of each body, and the vertex under the mouse.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "galaxy/galaxy.h"
#include "platform/platform_bitmap.h"
#include "scene/scene.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

PLT_planet *sl_planets = nullptr;
PLT_sun *sl_suns = nullptr;

SDT_comp_poly_def *pl_tiny_planet = nullptr;
SDT_comp_poly_def *pl_small_planet = nullptr;
SDT_comp_poly_def *pl_medium_planet = nullptr;
SDT_comp_poly_def *pl_large_planet = nullptr;
SDT_comp_poly_def *pl_temp_planet = nullptr;

namespace {

constexpr uint32_t PL_GAS_BUDGET = 600;    // vertices of a gas giant's or a sun's model
constexpr uint32_t PL_SOLID_BUDGET = 2500; // of a rock, life or desert planet's
constexpr uint32_t PL_TEXT_SIZE = 512;     // model texture coordinates are laid out for this

uint32_t pl_low32(const void *p)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}

// rnd(n): one 15-bit draw modulo n, so for n above 32768 it never reaches n.
uint32_t pl_rnd(uint32_t n)
{
    return mt_rand() % n;
}

// The Hipparcos number of the star record after the planet's own; the last record has none
// after it and uses its own.
uint32_t pl_next_star_hip(const PLT_planet *planet)
{
    uint32_t next = planet->star + 1;
    if (gl_galaxy_db && planet->star < gl_star_count && next < gl_star_count)
        return static_cast<uint32_t>(gl_galaxy_db[next].hip_id);
    return planet->hip_id;
}

uint32_t pl_det_vertex_budget(uint32_t type)
{
    if (pl_is_gas_giant(type) || pl_is_sun(type))
        return PL_GAS_BUDGET;
    if (pl_is_solid(type))
        return PL_SOLID_BUDGET;
    LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
}

void pl_set_kind_text(PLT_planet *planet, const char *text)
{
    std::snprintf(planet->name, sizeof planet->name, "%s", text);
}

void pl_det_gas_giant_detail(PLT_planet *p)
{
    p->radius = 500000.0f + static_cast<float>(pl_rnd(700000));
    p->atmos_thickness = 0.0f;
    p->ring = pl_rnd(5) < 3;
    p->ring_poly_id = PL_NONE;
    pl_set_kind_text(p, "Gas Giant");
    p->continents = p->islands = p->city_count = p->base_count = p->volcano_count = 0;
    p->texture = 113 + p->gas_index;
}

void pl_det_rock_detail(PLT_planet *p)
{
    p->continents = pl_rnd(4);
    p->islands = pl_rnd(7) + 1;
    if (p->parent_radius < 200000.0f) {
        p->radius = 14000.0f + static_cast<float>(pl_rnd(4000));
        p->city_count = p->base_count = p->volcano_count = 0;
    } else {
        p->radius = 80000.0f + static_cast<float>(pl_rnd(40000));
        p->city_count = pl_rnd(4);
        p->base_count = pl_rnd(2);
        p->volcano_count = pl_rnd(8);
    }
    p->atmos_thickness = 0.05f * p->radius;
    p->ring = 0;
    p->ring_poly_id = PL_NONE;
    pl_set_kind_text(p, "Dead World");
    p->texture = 120 + p->number;
}

// Life and desert planets differ only in their continents and how many cities those carry.
void pl_det_life_detail(PLT_planet *p, bool desert)
{
    p->radius = 100000.0f + static_cast<float>(pl_rnd(40000));
    p->atmos_thickness = 0.05f * p->radius;
    p->ring = 0;
    p->ring_poly_id = PL_NONE;
    pl_set_kind_text(p, desert ? "Desert World" : "Life Supporting");
    if (desert) {
        p->continents = 2 + pl_rnd(2);
        p->islands = pl_rnd(7) + 1;
        p->city_count = p->base_count = p->continents;
    } else {
        p->continents = pl_rnd(4);
        p->islands = pl_rnd(7) + 1;
        p->city_count = 2 * p->continents;
        p->base_count = p->continents;
        if (p->city_count == 0) {
            p->city_count = 1;
            p->base_count = 0;
        }
    }
    p->volcano_count = p->continents ? pl_rnd(8) : 0;
    p->texture = 120 + p->number;
}

void pl_det_sun_detail(PLT_planet *p)
{
    p->radius = PL_SUN_RADIUS;
    p->atmos_thickness = 0.0f;
    p->ring = 0;
    p->ring_poly_id = PL_NONE;
    pl_set_kind_text(p, "Sun");
    p->continents = p->islands = p->city_count = p->base_count = p->volcano_count = 0;
    p->texture = 106;
}

// Counts may come from a system file: the city and volcano records hold no more than these.
void pl_clamp_counts(PLT_planet *p)
{
    if (p->city_count > static_cast<uint32_t>(PL_MAX_CITIES))
        p->city_count = PL_MAX_CITIES;
    if (p->base_count > PL_MAX_CITIES - p->city_count)
        p->base_count = PL_MAX_CITIES - p->city_count;
    if (p->volcano_count > static_cast<uint32_t>(PL_MAX_VOLCANOES))
        p->volcano_count = PL_MAX_VOLCANOES;
}

// A city's population scales with the planet's surface against a sphere of radius 140000.
void pl_det_populations(PLT_planet *p)
{
    float k_f = 1000.0f * 4.0f * 3.1415927f * p->radius * p->radius / 246300868608.0f;
    uint32_t k = mt_float_to_u32(k_f); // a radius from a damaged file can pass any range
    p->population = 0;
    for (uint32_t c = 0; c < p->city_count; ++c) {
        uint32_t people = 2000000 + pl_rnd(1000000);
        uint32_t population = ((people * k) / 1000 / 1000) * 1000;
        p->cities[c].population = population;
        p->population += population;
    }
}

void pl_init_placed_model(RNT_poly *poly, uint32_t id)
{
    *poly = {};
    poly->scale = 1.0f;
    poly->right[2] = 1.0f;
    poly->up[1] = poly->up[2] = 1.0f;
    poly->forward[2] = 1.0f;
    poly->kind = RN_KIND_PLANET;
    poly->colour = 0xDF0000;
    poly->in_use = 1;
    poly->texture_address = 1;
    poly->poly_def_id = id;
}

RNT_poly *pl_find_free_poly()
{
    for (int i = 0; rn_polys && i < RN_MAX_POLYS; ++i)
        if (!rn_polys[i].in_use)
            return &rn_polys[i];
    return nullptr;
}

void pl_build_sphere(SDT_comp_poly_def *mesh, uint32_t subdivisions, const char *name)
{
    std::memset(mesh, 0, sizeof *mesh);
    sdsp_create_sphere(mesh, 20.0f, 1);
    for (uint32_t i = 0; i < subdivisions; ++i)
        sdsp_subdivide_sphere(mesh);
    sd_det_vertex_normals(mesh);
    std::snprintf(mesh->name, sizeof mesh->name, "%s", name);
}

} // namespace

// Frees a model record and its "Poly Table" entry together: either alone would leak the other.
void pl_release_poly_def(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    if (sp_poly_table[id].model)
        sp_poly_table[id].model->vertex_count = 0;
    sp_poly_table[id].model = nullptr;
}

/*
==================
pl_clear_planet

Station kind and index are not among the absent values: they read 0 after a clear.
==================
*/
void pl_clear_planet(PLT_planet *planet)
{
    std::memset(static_cast<void *>(planet), 0, sizeof *planet);
    planet->star = planet->hip_id = planet->number = PL_NONE;
    planet->seed = planet->seed2 = planet->gas_seed = planet->gas_seed2 = PL_NONE;
    planet->atmos_texture = planet->atmos_file_type = PL_NONE;
    planet->texture_template = planet->texture_seed = PL_NONE;
    planet->ring_colour_index = planet->ring_poly_id = PL_NONE;
    planet->space_station = PL_NONE;
    planet->type = PL_EMPTY_TYPE;
}

/*
==================
pl_delete_planet

Releases the record's models and keeps its parameters, so a later build can reuse them. 1 when it
had no placed model.
==================
*/
int pl_delete_planet(PLT_planet *planet)
{
    RNT_poly *poly = planet->poly;
    if (!poly)
        return 1;
    LOG_TRACE("Poly Def ID %x ( %x USER poly %x First Poly %x", poly->poly_def_id, pl_low32(poly),
              pl_low32(sl_app.user_poly ? sl_app.user_poly() : nullptr), pl_low32(rn_polys));
    pl_release_poly_def(poly->poly_def_id);
    if (planet->atmos_poly) {
        pl_release_poly_def(planet->atmos_poly->poly_def_id);
        planet->atmos_poly->in_use = 0;
        planet->atmos_poly = nullptr;
    }
    if (planet->ring_poly_id != PL_NONE && planet->ring_poly_id != SP_NO_POLY_DEF) {
        pl_release_poly_def(planet->ring_poly_id);
        planet->ring_poly_id = PL_NONE;
    }
    poly->in_use = 0;
    planet->poly = nullptr;
    if (sl_app.forget_planet)
        sl_app.forget_planet(planet->number);
    return 0;
}

/*
==================
pl_det_planet_seed

The seeds are cached on first use: the builders reseed from them many times per body.
==================
*/
uint32_t pl_det_planet_seed(PLT_planet *planet)
{
    if (planet->seed == PL_NONE)
        planet->seed = planet->hip_id + (planet->number << 13);
    return planet->seed;
}

uint32_t pl_det_planet_seed2(PLT_planet *planet)
{
    if (planet->seed2 == PL_NONE)
        planet->seed2 = pl_next_star_hip(planet) + (planet->number << 13);
    return planet->seed2;
}

uint32_t pl_det_gas_planet_seed(PLT_planet *planet)
{
    if (planet->gas_seed == PL_NONE)
        planet->gas_seed = planet->hip_id + (planet->gas_index << 13);
    return planet->gas_seed;
}

uint32_t pl_det_gas_planet_seed2(PLT_planet *planet)
{
    if (planet->gas_seed2 == PL_NONE)
        planet->gas_seed2 = pl_next_star_hip(planet) + (planet->gas_index << 13);
    return planet->gas_seed2;
}

/*
==================
pl_init

The five meshes, and the start-ups of the planet textures and rings.
==================
*/
void pl_init()
{
    auto mesh = [](const char *label) {
        return static_cast<SDT_comp_poly_def *>(in_malloc(sizeof(SDT_comp_poly_def), label));
    };
    pl_tiny_planet = mesh("Tiny Planet");
    pl_small_planet = mesh("Small Planet");
    pl_medium_planet = mesh("Medium Planet");
    pl_large_planet = mesh("Large Planet");
    pl_temp_planet = mesh("Temp Planet");
    pltx_init();
    plrg_init();
}

/*
==================
pl_create_planet_models

The four prepared spheres, radius 20, subdivided 0 to 3 times; every planet mesh is a scaled copy.
==================
*/
void pl_create_planet_models()
{
    if (!pl_tiny_planet)
        return;
    pl_build_sphere(pl_tiny_planet, 0, "TINY PLANET");
    pl_build_sphere(pl_small_planet, 1, "SMALL PLANET");
    pl_build_sphere(pl_medium_planet, 2, "MEDIUM PLANET");
    pl_build_sphere(pl_large_planet, 3, "LARGE PLANET");
}

/*
==================
pl_det_planet_detail

Draws a body's parameters the first time (radius below 10); later calls keep them and only reset
the atmosphere thickness. The race and the populations are set every time.
==================
*/
void pl_det_planet_detail(PLT_planet *p)
{
    uint32_t type = p->type;
    if (p->radius < 10.0f) {
        if (pl_is_gas_giant(type))
            pl_det_gas_giant_detail(p);
        else if (pl_is_rock(type))
            pl_det_rock_detail(p);
        else if (pl_is_life(type) || pl_is_desert(type))
            pl_det_life_detail(p, pl_is_desert(type));
        else if (pl_is_sun(type))
            pl_det_sun_detail(p);
        else
            LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
        p->ring_outer_radius = 3.0f * p->radius;
    } else if (pl_is_gas_giant(type) || pl_is_sun(type)) {
        p->atmos_thickness = 0.0f;
    } else if (pl_is_solid(type)) {
        p->atmos_thickness = 0.05f * p->radius;
    } else {
        LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
    }
    pl_clamp_counts(p);
    p->race = sl_det_star_race(static_cast<int>(p->star), nullptr, nullptr);
    if (p->race == -1)
        p->city_count = p->base_count = 0;
    for (uint32_t c = 0; c < p->city_count + p->base_count; ++c)
        p->cities[c].alien = p->race == 1 ? 1 : 0;
    pl_det_populations(p);
}

/*
==================
pl_generate_planet

The parameter pass (parameters_only 1) and the full build run the same first steps, so both leave
the same parameters and the same station choice. 1 when no model could be had; the body then stays
without one and the build goes on.
==================
*/
int pl_generate_planet(PLT_planet *p, const float *position, uint32_t parameters_only)
{
    mt_srand(pl_det_planet_seed(p));
    uint32_t budget = pl_det_vertex_budget(p->type);
    pl_det_planet_detail(p);
    p->sky_colour[0] = p->sky_colour[1] = p->sky_colour[2] = 0;
    p->fog_colour = p->dark_fog_colour = 0;
    p->fog_density = 1.0f;
    if (position) {
        p->x = position[0];
        p->y = position[1];
        p->z = position[2];
    }
    kzst_det_planet_station(p);
    if (parameters_only)
        return 0;

    RNT_poly *poly = pl_find_free_poly();
    if (!poly)
        return 1;
    uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        return 1;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(budget, &model, &size_class) != 0)
        return 1;
    LOG_TRACE("Poly Def ID %d %x", static_cast<int>(id), pl_low32(model));
    p->poly = poly;
    p->atmos_poly = nullptr;
    pl_init_placed_model(poly, id);
    pl_generate_planet_structure(p, position, size_class, model);
    return 0;
}

/*
==================
pl_generate_planet_poly_def

Copies the body's sphere into "Temp Planet", scales it to the body and hands it to the builder of
its kind. Nothing may expect "Temp Planet" to survive the next build.
==================
*/
void pl_generate_planet_poly_def(PLT_planet *p, uint32_t force_medium, const float *,
                                 SDT_comp_poly_def **mesh)
{
    LOG_TRACE("Generating Planet Polygon : Planet ID %d", static_cast<int>(p->number));
    uint32_t type = p->type;
    pl_det_vertex_budget(type); // a type outside the table ends the program here
    const SDT_comp_poly_def *sphere =
        force_medium || !pl_is_solid(type) ? pl_medium_planet : pl_large_planet;
    std::memcpy(pl_temp_planet, sphere, sizeof *pl_temp_planet);
    float scale = p->radius / 20.0f;
    for (uint32_t i = 0; i < pl_temp_planet->vertex_count && i < static_cast<uint32_t>(SD_COMP_MAX);
         ++i) {
        pl_temp_planet->vertices[i].x *= scale;
        pl_temp_planet->vertices[i].y *= scale;
        pl_temp_planet->vertices[i].z *= scale;
    }
    pl_temp_planet->radius = p->radius;
    LOG_TRACE("Creating Planet Detail");
    uint32_t seed = pl_det_planet_seed(p);
    if (pl_is_gas_giant(type))
        plgs_create_gas_planet(p, pl_temp_planet, seed);
    else if (pl_is_rock(type))
        pl_create_rock_planet(p, pl_temp_planet, seed);
    else if (pl_is_solid(type))
        pl_create_life_planet(p, pl_temp_planet, seed);
    else
        plgs_create_sun(p, pl_temp_planet, seed);
    LOG_TRACE("Leaving Planet Polygon");
    *mesh = pl_temp_planet;
}

/*
==================
pl_generate_planet_structure

Builds the body's model into the given record under its placed model's id, then its atmosphere
shell and ring, its visible radius and its model angles. The jump to a planet calls it again to
rebuild the current planet in place.
==================
*/
void pl_generate_planet_structure(PLT_planet *p, const float *position, uint32_t size_class,
                                  SPT_d3d_poly_def *model)
{
    SDT_comp_poly_def *mesh = nullptr;
    pl_generate_planet_poly_def(p, 0, position, &mesh);
    // Texture coordinates are laid out for 512 x 512 whatever size the slot has.
    BMT_texture *texture = mesh->face_count ? sd_texture_slot(mesh->faces[0].texture) : nullptr;
    uint16_t width = texture ? texture->width : 0;
    uint16_t height = texture ? texture->height : 0;
    if (texture)
        texture->width = texture->height = PL_TEXT_SIZE;
    sdvs_split_vertices(mesh);
    in_convert_poly_def(mesh, model);
    if (texture) {
        texture->width = width;
        texture->height = height;
    }
    RNT_poly *poly = p->poly;
    uint32_t id = poly ? poly->poly_def_id : SP_NO_POLY_DEF;
    if (sp_poly_table && id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE)) {
        sp_poly_table[id].size_class = size_class;
        sp_poly_table[id].model = model;
    }
    uint32_t seed = pl_det_planet_seed(p);
    if ((pl_is_rock(p->type) && p->radius > 20000.0f) || pl_is_life(p->type) ||
        pl_is_desert(p->type))
        plat_create_planet_atmos(p, seed);
    if (p->ring)
        plrg_create_planet_ring(p, seed);
    p->visible_radius = p->ring ? p->ring_outer_radius : 1.2f * p->radius;
    if (poly) {
        poly->ax = pl_is_sun(p->type) ? 0 : pl_rnd(450);
        poly->ay = p->rotation_angle;
        poly->az = 0;
        if (p->atmos_poly) {
            p->atmos_poly->ax = poly->ax;
            p->atmos_poly->ay = poly->ay;
            p->atmos_poly->az = poly->az;
        }
    }
    LOG_TRACE("Leaving Poly Def ID %d %x ( %x)", static_cast<int>(id), pl_low32(model),
              pl_low32(poly));
}

/*
==================
pl_det_poly_def

Ids come from records anyone may have filled: 65535 or an empty entry gives null.
==================
*/
SPT_d3d_poly_def *pl_det_poly_def(const RNT_poly *poly)
{
    if (!poly || !sp_poly_table || poly->poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[poly->poly_def_id].model;
}

/*
==================
pl_det_mouse_vertex

The vertex of the planet's model nearest the mouse on the near side, or -1. A point at or behind
the camera has no place on the screen and is never divided by.
==================
*/
int pl_det_mouse_vertex(const PLT_planet *planet, int32_t mouse_x, int32_t mouse_y, int32_t left,
                        int32_t right, int32_t top, int32_t bottom)
{
    constexpr float near_depth = 1.0e-3f;
    const RNT_poly *poly = planet->poly;
    SPT_d3d_poly_def *model = pl_det_poly_def(poly);
    const SCT_view &camera = sc_view;
    if (!model || !(sc_screen.vfov_tangent > 0.0f))
        return -1;
    int32_t cx = (right - left) / 2 + left;
    int32_t cy = (bottom - top) / 2 + top;
    float focal = static_cast<float>((bottom - top) / 2) / sc_screen.vfov_tangent;
    MTT_vector relative = {poly->x - camera.x, poly->y - camera.y, poly->z - camera.z};
    MTT_vector centre = relative;
    mt_inv_rotate_vector(&centre, camera.ax, camera.ay, camera.az);
    float size = model->radius * poly->scale;
    float depth = centre.z - size / 10.0f;
    if (depth <= near_depth)
        return -1;
    float pick = size / depth * focal / 15.0f;
    if (pick < 10.0f)
        pick = 10.0f;
    const D3DVERTEX *vertices = sp_poly_def_vertices(model);
    int best = -1;
    float best_distance = 0.0f;
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        MTT_vector v = {vertices[i].x * poly->scale, vertices[i].y * poly->scale,
                        vertices[i].z * poly->scale};
        mt_rotate_vector(&v, poly->ax, poly->ay, poly->az);
        v.x += relative.x;
        v.y += relative.y;
        v.z += relative.z;
        mt_inv_rotate_vector(&v, camera.ax, camera.ay, camera.az);
        if (v.z > centre.z || v.z <= near_depth)
            continue;
        float dx = v.x / v.z * focal + static_cast<float>(cx) - static_cast<float>(mouse_x);
        float dy = v.y / v.z * focal + static_cast<float>(cy) - static_cast<float>(mouse_y);
        if (dx > pick || dx < -pick || dy > pick || dy < -pick)
            continue;
        float distance = dx * dx + dy * dy;
        if (best < 0 || distance < best_distance) {
            best = static_cast<int>(i);
            best_distance = distance;
        }
    }
    return best;
}

/* ---- the planet's station kind and orbit point ---- */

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

/* ---- mesh refinement and vertex rings ---- */

namespace {

uint32_t pl_mesh_faces(const SDT_comp_poly_def *mesh)
{
    return mesh->face_count < static_cast<uint32_t>(SD_COMP_MAX) ? mesh->face_count : SD_COMP_MAX;
}

uint32_t pl_mesh_vertices(const SDT_comp_poly_def *mesh)
{
    return mesh->vertex_count < static_cast<uint32_t>(SD_COMP_MAX) ? mesh->vertex_count
                                                                     : SD_COMP_MAX;
}

// A triangle whose corners all lie inside the vertex table; no other face is walked or split.
bool pl_valid_triangle(const SDT_comp_poly_def *mesh, uint32_t face)
{
    if (face >= pl_mesh_faces(mesh))
        return false;
    uint32_t vertices = pl_mesh_vertices(mesh);
    const SDT_poly_face &f = mesh->faces[face];
    return f.vertex[0] < vertices && f.vertex[1] < vertices && f.vertex[2] < vertices;
}

bool pl_face_has_edge(const SDT_poly_face &f, uint32_t a, uint32_t b)
{
    bool has_a = f.vertex[0] == a || f.vertex[1] == a || f.vertex[2] == a;
    bool has_b = f.vertex[0] == b || f.vertex[1] == b || f.vertex[2] == b;
    return has_a && has_b;
}

MTT_vector pl_unit(MTT_vector v)
{
    float length = mt_det_vector_length(&v);
    if (length > 0.0f)
        mt_div_vector(&v, length);
    return v;
}

// A new triangle with the parent's look; its texels are given by the caller.
void pl_set_child_face(SDT_comp_poly_def *mesh, uint32_t child, const SDT_poly_face &parent,
                       const uint32_t corners[3], const uint16_t uv[3][2])
{
    SDT_poly_face &f = mesh->faces[child];
    f = parent;
    f.vertex_count = 3;
    for (int k = 0; k < 3; ++k) {
        f.vertex[k] = corners[k];
        f.uv[k][0] = uv[k][0];
        f.uv[k][1] = uv[k][1];
    }
    f.vertex[3] = 0;
    f.uv[3][0] = f.uv[3][1] = 0;
    mt_det_face_normal(&mesh->vertices[corners[0]], &mesh->vertices[corners[1]],
                       &mesh->vertices[corners[2]], &f.normal);
}

void pl_mid_uv(const uint16_t a[2], const uint16_t b[2], uint16_t out[2])
{
    out[0] = static_cast<uint16_t>((a[0] + b[0]) / 2);
    out[1] = static_cast<uint16_t>((a[1] + b[1]) / 2);
}

} // namespace

/*
==================
pl_find_adj_faces

The faces across edges (v0, v1), (v1, v2) and (v2, v0) of a triangle. 0 when all three exist; 1
when one is missing (logged, its entry PL_NONE), as on an open mesh.
==================
*/
int pl_find_adj_faces(const SDT_comp_poly_def *mesh, uint32_t face, uint32_t adjacent[3])
{
    adjacent[0] = adjacent[1] = adjacent[2] = PL_NONE;
    if (!pl_valid_triangle(mesh, face))
        return 1;
    const SDT_poly_face &f = mesh->faces[face];
    uint32_t faces = pl_mesh_faces(mesh);
    int result = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t a = f.vertex[k], b = f.vertex[(k + 1) % 3];
        for (uint32_t g = 0; g < faces && adjacent[k] == PL_NONE; ++g)
            if (g != face && pl_face_has_edge(mesh->faces[g], a, b))
                adjacent[k] = g;
        if (adjacent[k] == PL_NONE) {
            LOG_ERROR("Unable to Find Adjacent Face %d %d %d", static_cast<int>(face),
                      static_cast<int>(a), static_cast<int>(b));
            result = 1;
        }
    }
    return result;
}

/*
==================
pl_mark_face_split

Marks the face 1 and its three edge neighbours 2 in the face marks (SD_COMP_MAX entries). Refused
with 1, and nothing marked, when any of the four is marked already or a neighbour is missing, so
every face marked 2 borders exactly one face marked 1 and the refinement leaves no open seam.
==================
*/
int pl_mark_face_split(const SDT_comp_poly_def *mesh, uint32_t face, uint8_t *marks)
{
    uint32_t adjacent[3];
    if (pl_find_adj_faces(mesh, face, adjacent) != 0)
        return 1;
    if (marks[face] || marks[adjacent[0]] || marks[adjacent[1]] || marks[adjacent[2]])
        return 1;
    marks[face] = 1;
    for (uint32_t a : adjacent)
        marks[a] = 2;
    return 0;
}

/*
==================
pl_fractal_divide_face

Splits a triangle into four. Each edge midpoint sits at the mean distance of its ends from the
origin plus up to roughness x the edge's length, drawn; mids receives the new vertices of edges
(v0, v1), (v1, v2), (v2, v0). 1 when the mesh has no room for 3 vertices and 3 faces.
==================
*/
int pl_fractal_divide_face(SDT_comp_poly_def *mesh, uint32_t face, float roughness,
                           uint32_t mids[3])
{
    if (!pl_valid_triangle(mesh, face) || mesh->vertex_count + 3 > static_cast<uint32_t>(SD_COMP_MAX) ||
        mesh->face_count + 3 > static_cast<uint32_t>(SD_COMP_MAX))
        return 1;
    const SDT_poly_face parent = mesh->faces[face];
    const uint32_t *c = parent.vertex;
    uint16_t uv[3][2];
    for (int k = 0; k < 3; ++k) {
        uint32_t a = c[k], b = c[(k + 1) % 3], m = mesh->vertex_count++;
        MTT_vector &va = mesh->vertices[a], &vb = mesh->vertices[b];
        MTT_vector mid = {(va.x + vb.x) / 2.0f, (va.y + vb.y) / 2.0f, (va.z + vb.z) / 2.0f};
        MTT_vector edge = {vb.x - va.x, vb.y - va.y, vb.z - va.z};
        float rise = roughness * mt_det_vector_length(&edge) *
                     static_cast<float>(mt_rand() % 1000) / 1000.0f;
        float length = (mt_det_vector_length(&va) + mt_det_vector_length(&vb)) / 2.0f + rise;
        MTT_vector dir = pl_unit(mid);
        mesh->vertices[m] = {dir.x * length, dir.y * length, dir.z * length};
        const MTT_vector &na = mesh->normals[a], &nb = mesh->normals[b];
        MTT_vector normal = pl_unit({na.x + nb.x, na.y + nb.y, na.z + nb.z});
        mesh->normals[m] = mt_det_vector_length(&normal) > 0.0f ? normal : dir;
        pl_mid_uv(parent.uv[k], parent.uv[(k + 1) % 3], uv[k]);
        mids[k] = m;
    }
    // Three corner children, then the middle one takes the parent's place.
    for (int k = 0; k < 3; ++k) {
        const uint32_t corners[3] = {c[k], mids[k], mids[(k + 2) % 3]};
        const uint16_t corner_uv[3][2] = {{parent.uv[k][0], parent.uv[k][1]},
                                          {uv[k][0], uv[k][1]},
                                          {uv[(k + 2) % 3][0], uv[(k + 2) % 3][1]}};
        pl_set_child_face(mesh, mesh->face_count++, parent, corners, corner_uv);
    }
    pl_set_child_face(mesh, face, parent, mids, uv);
    return 0;
}

/*
==================
pl_split_face

Splits a triangle in two at the midpoint vertex of its edge a-b (either order), keeping its
winding. 1 when the face has no such edge or the mesh has no room for a face.
==================
*/
int pl_split_face(SDT_comp_poly_def *mesh, uint32_t face, uint32_t a, uint32_t b, uint32_t mid)
{
    if (!pl_valid_triangle(mesh, face) || mid >= pl_mesh_vertices(mesh) ||
        mesh->face_count + 1 > static_cast<uint32_t>(SD_COMP_MAX))
        return 1;
    const SDT_poly_face parent = mesh->faces[face];
    int k = 0;
    while (k < 3 && !((parent.vertex[k] == a && parent.vertex[(k + 1) % 3] == b) ||
                      (parent.vertex[k] == b && parent.vertex[(k + 1) % 3] == a)))
        ++k;
    if (k == 3)
        return 1;
    uint32_t p = parent.vertex[k], q = parent.vertex[(k + 1) % 3], r = parent.vertex[(k + 2) % 3];
    const uint16_t *up = parent.uv[k], *uq = parent.uv[(k + 1) % 3], *ur = parent.uv[(k + 2) % 3];
    uint16_t um[2];
    pl_mid_uv(up, uq, um);
    const uint32_t first[3] = {p, mid, r}, second[3] = {mid, q, r};
    const uint16_t first_uv[3][2] = {{up[0], up[1]}, {um[0], um[1]}, {ur[0], ur[1]}};
    const uint16_t second_uv[3][2] = {{um[0], um[1]}, {uq[0], uq[1]}, {ur[0], ur[1]}};
    pl_set_child_face(mesh, mesh->face_count++, parent, second, second_uv);
    pl_set_child_face(mesh, face, parent, first, first_uv);
    return 0;
}

/*
==================
pl_refine_marked_faces

Splits every face marked 1 into four and each of its neighbours marked 2 in two at the shared
midpoint, so the mesh stays closed; their marks are cleared. A face that would not fit (3
vertices, 6 faces) is logged and left marked with its neighbours. Returns the faces split in four.
==================
*/
uint32_t pl_refine_marked_faces(SDT_comp_poly_def *mesh, uint8_t *marks, float roughness)
{
    uint32_t faces = pl_mesh_faces(mesh), divided = 0;
    for (uint32_t f = 0; f < faces; ++f) {
        if (marks[f] != 1)
            continue;
        uint32_t adjacent[3];
        if (pl_find_adj_faces(mesh, f, adjacent) != 0)
            continue;
        if (mesh->vertex_count + 3 > static_cast<uint32_t>(SD_COMP_MAX) ||
            mesh->face_count + 6 > static_cast<uint32_t>(SD_COMP_MAX)) {
            LOG_ERROR("Unable to Refine Face %d : mesh full", static_cast<int>(f));
            continue;
        }
        const uint32_t corners[3] = {mesh->faces[f].vertex[0], mesh->faces[f].vertex[1],
                                     mesh->faces[f].vertex[2]};
        uint32_t first_new = mesh->face_count, mids[3];
        if (pl_fractal_divide_face(mesh, f, roughness, mids) != 0)
            continue;
        marks[f] = 0;
        for (int k = 0; k < 3; ++k) {
            if (marks[adjacent[k]] != 2)
                continue;
            pl_split_face(mesh, adjacent[k], corners[k], corners[(k + 1) % 3], mids[k]);
            marks[adjacent[k]] = 0;
        }
        for (uint32_t g = first_new; g < mesh->face_count; ++g)
            marks[g] = 0;
        ++divided;
    }
    return divided;
}

/*
==================
pl_find_adj_vertices

The other corners of every triangle that uses the vertex, at most capacity of them; a neighbour
met on two faces is listed twice (pl_remove_duplicate_indices drops repeats). 0, logged, when the
vertex is on no face.
==================
*/
uint32_t pl_find_adj_vertices(const SDT_comp_poly_def *mesh, uint32_t vertex, uint32_t *list,
                              uint32_t capacity)
{
    uint32_t faces = pl_mesh_faces(mesh), count = 0;
    for (uint32_t f = 0; f < faces; ++f) {
        if (!pl_valid_triangle(mesh, f))
            continue;
        const uint32_t *c = mesh->faces[f].vertex;
        if (c[0] != vertex && c[1] != vertex && c[2] != vertex)
            continue;
        for (int k = 0; k < 3; ++k)
            if (c[k] != vertex && count < capacity)
                list[count++] = c[k];
    }
    if (count == 0)
        LOG_ERROR("Unable to Find Adjacent Vertex  %d", static_cast<int>(vertex));
    return count;
}

/*
==================
pl_remove_duplicate_indices

Each repeat is replaced by the list's last entry and the list shortened, so the order is not
kept. Returns the new count.
==================
*/
uint32_t pl_remove_duplicate_indices(uint32_t *list, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t j = i + 1;
        while (j < count) {
            if (list[j] == list[i])
                list[j] = list[--count];
            else
                ++j;
        }
    }
    return count;
}

namespace {

// Work lists of the crater rings: each vertex joins at most one ring, so a ring fits the table.
uint32_t pl_ring_vertices[2][SD_COMP_MAX];
uint8_t pl_ring_seen[SD_COMP_MAX];

// The vertices next to the ring that belong to no earlier ring.
uint32_t pl_next_ring(const SDT_comp_poly_def *mesh, const uint32_t *ring, uint32_t count,
                      uint32_t *next)
{
    uint32_t adjacent[PL_MAX_ADJ_VERTICES], found = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = pl_find_adj_vertices(mesh, ring[i], adjacent, PL_MAX_ADJ_VERTICES);
        for (uint32_t k = 0; k < n; ++k) {
            if (pl_ring_seen[adjacent[k]])
                continue;
            pl_ring_seen[adjacent[k]] = 1;
            next[found++] = adjacent[k];
        }
    }
    return found;
}

} // namespace

/*
==================
pl_create_crater

Raises the vertex marks (SD_COMP_MAX entries) of up to PL_MAX_CRATER_RINGS rings around a face
into a rim: ring 0 is the face's corners, each next ring the unmarked neighbours of the last. The
raise climbs by one a ring for the first half of the rings and falls after; no mark passes the cap.
Returns the rings raised, fewer when the mesh runs out of vertices (logged).
==================
*/
uint32_t pl_create_crater(const SDT_comp_poly_def *mesh, uint8_t *marks, uint32_t face,
                          uint32_t rings, uint8_t cap)
{
    if (!pl_valid_triangle(mesh, face))
        return 0;
    if (rings > static_cast<uint32_t>(PL_MAX_CRATER_RINGS))
        rings = PL_MAX_CRATER_RINGS;
    std::memset(pl_ring_seen, 0, sizeof pl_ring_seen);
    uint32_t *ring = pl_ring_vertices[0], *next = pl_ring_vertices[1], count = 0;
    for (int k = 0; k < 3; ++k) {
        uint32_t v = mesh->faces[face].vertex[k];
        if (!pl_ring_seen[v]) {
            pl_ring_seen[v] = 1;
            ring[count++] = v;
        }
    }
    uint32_t half = (rings + 1) / 2;
    for (uint32_t r = 0; r < rings; ++r) {
        if (r > 0) {
            count = pl_next_ring(mesh, ring, count, next);
            uint32_t *swap = ring;
            ring = next;
            next = swap;
        }
        if (count == 0) {
            LOG_ERROR("Unable to Find Adjacent Vertex Ring %d %d", static_cast<int>(face),
                      static_cast<int>(r));
            return r;
        }
        uint32_t raise = r < half ? r + 1 : rings - r;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t mark = marks[ring[i]] + raise;
            marks[ring[i]] = static_cast<uint8_t>(mark < cap ? mark : cap);
        }
    }
    return rings;
}
