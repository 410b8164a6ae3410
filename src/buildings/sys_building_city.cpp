// City instances: where the cities and bases of the planet being landed on stand in the world,
// and the structures of each city: a human city's base plate, pad and dome, an alien city's pads.
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "scene/scene.h"
#include "systems/systems.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t SDBD_CITY_BASE_TYPE = 250;
constexpr uint32_t SDBD_CITY_PAD_TYPE = 260;

struct SDBDT_planet_frame {
    float position[3];
    uint32_t angles[3];
};

// The planet's centre and attitude; a planet without a model stands at its record's position,
// unturned.
SDBDT_planet_frame sdbd_planet_frame(const PLT_planet *planet)
{
    SDBDT_planet_frame f{};
    if (const RNT_poly *poly = planet->poly) {
        f.position[0] = poly->x;
        f.position[1] = poly->y;
        f.position[2] = poly->z;
        f.angles[0] = poly->ax;
        f.angles[1] = poly->ay;
        f.angles[2] = poly->az;
    } else {
        f.position[0] = planet->x;
        f.position[1] = planet->y;
        f.position[2] = planet->z;
    }
    return f;
}

// Angles that stand a part upright with its down axis along -p; a point at the centre has no
// direction and stands unturned.
void sdbd_up_angles(const MTT_vector &p, uint32_t angles[3])
{
    angles[0] = angles[1] = angles[2] = 0;
    if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f)
        return;
    const MTT_vector down{-p.x, -p.y, -p.z};
    mt_det_vector_angles(&down, nullptr, &angles[0], &angles[1], &angles[2]);
}

// A point of the planet's frame placed on the world's planet: the part's world position and its
// upright angles.
void sdbd_place_on_surface(const SDBDT_planet_frame &f, const float local[3], SDT_design_comp *part)
{
    MTT_vector p{local[0], local[1], local[2]};
    mt_rotate_vector(&p, f.angles[0], f.angles[1], f.angles[2]);
    sdbd_up_angles(p, part->angles);
    part->world[0] = p.x + f.position[0];
    part->world[1] = p.y + f.position[1];
    part->world[2] = p.z + f.position[2];
}

float sdbd_length(const float v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void sdbd_free_instance_models(SDBDT_build_inst &inst)
{
    sdbd_free_pd_id(&inst.base.poly_def_id);
    sdbd_free_pd_id(&inst.dome.poly_def_id);
    sdbd_free_pd_id(&inst.dome_frame.poly_def_id);
    for (SDBDT_pad &pad : inst.pads)
        sdbd_free_pd_id(&pad.part.poly_def_id);
}

// A lathe of a city profile with all scales r and lengths l into the emptied composite. The
// texture keeps the block's own wrap: once across each half turn, so that a base plate or pad
// hundreds of units across shows it large. Mirrored per segment, each of the 20 segments would take
// the whole texture and its columns would crowd into stripes.
float sdbd_city_lathe(uint32_t type, float r, float length, uint32_t texture)
{
    SDBDT_lathe l{20, type, r, r, r, length, 0.0f, 0, 0, 0};
    l.mode = 0;
    l.texture = texture;
    l.face_mapping = 1;
    float radius = 0.0f;
    l.radius = &radius;
    sdbd_create_cylinder_piece(nullptr, l);
    return radius;
}

uint32_t sdbd_instance_count(uint32_t count)
{
    return std::min<uint32_t>(count, SDBD_MAX_INSTANCES);
}

void sdbd_create_human_city_instances(const PLT_planet *planet, float s, FRBDT_city_db *db)
{
    const SDBDT_planet_frame f = sdbd_planet_frame(planet);
    const uint32_t texture = SDBD_BUILD_TEXTURE;
    db->alien = 0;
    SDBDT_build_inst &first = db->instances[0];
    sdbd_create_city_base_model(&first, s / 3, texture);
    sdbd_create_city_pad_model(&first.pads[0], s / 9, texture);
    sdbd_create_city_dome_model(&first, s / 3 * 1.35f);
    db->domed = planet->type >= 6 && planet->type <= 8 ? 0 : 1;
    db->cities = sdbd_instance_count(planet->city_count);
    db->building_size = 140.0f;
    for (uint32_t i = 0; i < db->cities; ++i) {
        SDBDT_build_inst &inst = db->instances[i];
        if (i > 0)
            inst = first;
        inst.city = planet->cities[i];
        sdbd_place_on_surface(f, inst.city.centre, &inst.base);
        inst.station_city = 0.0f;
        inst.detail_scale = 1.0f;
        inst.pad_count = 1;

        SDBDT_pad &pad = inst.pads[0];
        pad.distance = sdbd_length(inst.city.anchor);
        sdbd_place_on_surface(f, inst.city.anchor, &pad.part);
        std::memcpy(pad.anchor, pad.part.world, sizeof pad.anchor);
        pad.station_pad = 0;

        MTT_vector p{inst.city.centre[0], inst.city.centre[1], inst.city.centre[2]};
        mt_rotate_vector(&p, f.angles[0], f.angles[1], f.angles[2]);
        sdbd_up_angles(p, inst.dome.angles);
        const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (d > 0.0f) {
            const float out = inst.quarter_size / d;
            p.x += p.x * out;
            p.y += p.y * out;
            p.z += p.z * out;
        }
        inst.dome.world[0] = p.x + f.position[0];
        inst.dome.world[1] = p.y + f.position[1];
        inst.dome.world[2] = p.z + f.position[2];
        std::memcpy(inst.dome_frame.world, inst.dome.world, sizeof inst.dome.world);
        std::memcpy(inst.dome_frame.angles, inst.dome.angles, sizeof inst.dome.angles);
    }
}

void sdbd_create_alien_city_instances(const PLT_planet *planet, float s, FRBDT_city_db *db)
{
    const SDBDT_planet_frame f = sdbd_planet_frame(planet);
    const float S = sdbd_build_size, H = sdbd_level_height, E = 8 * H;
    db->alien = 1;
    SDBDT_build_inst &first = db->instances[0];
    sdbd_create_city_pad_model(&first.pads[0], s / 9, SDBD_BUILD_TEXTURE);
    db->domed = 0;
    db->cities = sdbd_instance_count(planet->city_count);
    db->building_size = 140.0f;
    for (uint32_t i = 0; i < db->cities; ++i) {
        SDBDT_build_inst &inst = db->instances[i];
        if (i > 0)
            inst = first;
        inst.city = planet->cities[i];
        inst.size = s / 6;
        sdbd_place_on_surface(f, inst.city.centre, &inst.base);
        const bool station = i == 0 && planet->station_kind >= 0;
        inst.base.radius = station ? 60 * E : 6 * E;
        inst.station_city = station ? 1.0f : 0.0f;
        inst.detail_scale = station ? 0.1f : 1.0f;
        inst.pad_count = station ? 3 : 4;
        for (uint32_t k = 0; k < inst.pad_count; ++k) {
            SDBDT_pad &pad = inst.pads[k];
            if (k > 0) {
                pad.part = SDT_design_comp{};
                pad.part.poly_def_id = SP_NO_POLY_DEF;
            }
            MTT_vector p{inst.city.anchor[0], inst.city.anchor[1], inst.city.anchor[2]};
            mt_rotate_vector(&p, f.angles[0], f.angles[1], f.angles[2]);
            const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            const MTT_vector out = d > 0.0f ? MTT_vector{p.x / d, p.y / d, p.z / d} : MTT_vector{};
            const MTT_vector u{-out.x, -out.y, -out.z};
            pad.part.angles[0] = pad.part.angles[1] = pad.part.angles[2] = 0;
            if (d > 0.0f)
                mt_det_vector_angles(&u, nullptr, &pad.part.angles[0], &pad.part.angles[1],
                                     &pad.part.angles[2]);
            const float rise = S * 8 * 3.8f;
            const float anchor[3] = {p.x + out.x * rise + f.position[0],
                                     p.y + out.y * rise + f.position[1],
                                     p.z + out.z * rise + f.position[2]};
            std::memcpy(pad.anchor, anchor, sizeof pad.anchor);
            float world[3] = {anchor[0], anchor[1], anchor[2]};
            if (k < 3) {
                MTT_vector o{0.0f, -S * 7, 0.0f};
                mt_rotate_vector(&o, 0, 0, (1200 * k) % 3600);
                mt_rotate_vector(&o, pad.part.angles[0], pad.part.angles[1], pad.part.angles[2]);
                world[0] += o.x;
                world[1] += o.y;
                world[2] += o.z;
            } else {
                const float further = S * 8 * 0.7f;
                world[0] += out.x * further;
                world[1] += out.y * further;
                world[2] += out.z * further;
            }
            std::memcpy(pad.part.world, world, sizeof world);
            pad.station_pad = station ? 1 : 0;
            const float rel[3] = {world[0] - f.position[0], world[1] - f.position[1],
                                  world[2] - f.position[2]};
            pad.distance = sdbd_length(rel);
            pad.half_width = 2 * S;
            pad.half_height = 2 * H + H / 4;
        }
    }
}

} // namespace

/*
==================
sdbd_create_city_base_model

A human city's base plate of radius r; its radius becomes the city's bounding radius.
==================
*/
void sdbd_create_city_base_model(SDBDT_build_inst *inst, float r, uint32_t texture)
{
    inst->size = r;
    inst->quarter_size = r / 4;
    const float radius = sdbd_city_lathe(SDBD_CITY_BASE_TYPE, r, r / 4, texture);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    sdbd_add_build_comp(&inst->base, 0, 3, inst->base.poly_def_id, 0, nullptr, origin, radius);
    sd_create_split_d3d_structure(&inst->base.poly_def_id, &sd_comp_poly);
}

void sdbd_create_city_pad_model(SDBDT_pad *pad, float r, uint32_t texture)
{
    pad->half_width = r;
    pad->half_height = r / 0.4f;
    const float radius = sdbd_city_lathe(SDBD_CITY_PAD_TYPE, r, r / 0.4f, texture);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    sdbd_add_build_comp(&pad->part, 1, 3, pad->part.poly_def_id, 0, nullptr, origin, radius);
    sd_create_split_d3d_structure(&pad->part.poly_def_id, &sd_comp_poly);
}

/*
==================
sdbd_create_city_dome_model

A glazed dome of radius r and eleven and a half storeys, and its frame.
==================
*/
void sdbd_create_city_dome_model(SDBDT_build_inst *inst, float r)
{
    const float height = sdbd_level_height * 11.5f;
    inst->dome_radius = r;
    inst->dome_height = height;
    SDT_comp_poly_def *comp = &sd_comp_poly;
    sdbd_clear_comp();
    sdsp_create_sphere(comp, 20.0f, 1);
    sdsp_subdivide_sphere(comp);
    for (uint32_t v = 0; v < comp->vertex_count; ++v) {
        comp->vertices[v].x *= r / 20.0f;
        comp->vertices[v].z *= r / 20.0f;
        comp->vertices[v].y *= height / 20.0f;
    }
    sd_rotate_vertices(comp->vertex_count, comp->vertices, 900, 0, 0);
    sd_set_face_text(comp->face_count, comp->faces, SDBD_COLOUR_TEXTURE, 0, 0, 18, 18);
    comp->texture = SDBD_COLOUR_TEXTURE;
    comp->d3d_vertex_bound = 3 * comp->face_count;
    sd_create_split_d3d_structure(&inst->dome.poly_def_id, comp);
    inst->dome.radius = std::max(r, height);
    sd_create_face_frames(comp, 0.1f, 0);
    sd_set_face_text(comp->face_count, comp->faces, SDBD_STATION_TEXTURE, 251, 63, 253, 79);
    comp->texture = SDBD_STATION_TEXTURE;
    sd_create_split_d3d_structure(&inst->dome_frame.poly_def_id, comp);
}

/*
==================
sdbd_create_build_instances

The planet's cities: their old models given back, then the human or alien cities of the planet.
At most 20 instances are filled, whatever the record counts say.
==================
*/
void sdbd_create_build_instances(const PLT_planet *planet, float a, FRBDT_city_db *db)
{
    if (!planet || !db)
        return;
    for (SDBDT_build_inst &inst : db->instances)
        sdbd_free_instance_models(inst);
    db->planet = static_cast<int32_t>(planet->number);
    const float s = a > 0.0f ? std::sqrt(a) : 0.0f;
    if (planet->race == 1)
        sdbd_create_alien_city_instances(planet, s, db);
    else
        sdbd_create_human_city_instances(planet, s, db);
}

/*
==================
sdbd_set_build_instances

The planet's bases after its cities: position, size and bounding radius, no structures and no
pads.
==================
*/
void sdbd_set_build_instances(const PLT_planet *planet, float a, FRBDT_city_db *db)
{
    if (!planet || !db)
        return;
    const SDBDT_planet_frame f = sdbd_planet_frame(planet);
    const float s = a > 0.0f ? std::sqrt(a) : 0.0f;
    const float E = 8 * sdbd_level_height;
    const uint32_t first = sdbd_instance_count(planet->city_count);
    const uint32_t end = sdbd_instance_count(first + planet->base_count);
    db->bases = end - first;
    for (uint32_t i = first; i < end; ++i) {
        SDBDT_build_inst &inst = db->instances[i];
        inst.city = planet->cities[i];
        inst.size = s / 6;
        sdbd_place_on_surface(f, inst.city.centre, &inst.base);
        inst.station_city = 0.0f;
        inst.detail_scale = 1.0f;
        inst.base.radius = planet->race == 1 ? 4 * E : inst.size * 1.6f;
        // A base has no pad. The record may have held a city of a planet built before, and a
        // ship landing at the base would steer to that city's pads: it lands at the base's own
        // position instead. A model the record still names stays named, so the next rebuild
        // gives it back.
        inst.pad_count = 0;
        for (SDBDT_pad &pad : inst.pads) {
            const uint32_t model = pad.part.poly_def_id;
            pad = SDBDT_pad{};
            pad.part.poly_def_id = model;
        }
    }
}

/*
==================
sdbd_reset_city_db

Start-up: no cities and no instance models.
==================
*/
void sdbd_reset_city_db(FRBDT_city_db *db)
{
    if (!db)
        return;
    db->cities = 0;
    for (SDBDT_build_inst &inst : db->instances) {
        inst.base.poly_def_id = SP_NO_POLY_DEF;
        inst.dome.poly_def_id = SP_NO_POLY_DEF;
        inst.dome_frame.poly_def_id = SP_NO_POLY_DEF;
        for (SDBDT_pad &pad : inst.pads)
            pad.part.poly_def_id = SP_NO_POLY_DEF;
    }
}
