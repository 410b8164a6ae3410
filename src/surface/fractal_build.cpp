// Cities and buildings on the live planet surface: the tables, the "CITY WATER" model, the
// layout steps of the city phase and their dump lines.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "host/host_system.h"

#include <cstdio>
#include <cstring>

FRBDT_city_db *frbd_city_db = nullptr;
FRT_building *frbd_active_buildings = nullptr;
uint32_t frbd_active_building_count = 0;
uint32_t frbd_first_building[FRBD_MAX_INSTANCES] = {};
uint32_t frbd_city_counter = 0;
uint32_t frbd_train_count = 0;
uint32_t frbd_visible_count = 0;
uint32_t frbd_city_water_id = SP_NO_POLY_DEF;
uint8_t frbd_base_visible[FRBD_MAX_INSTANCES] = {};
FRBDT_draw_services frbd_draw = {};
uint32_t frbd_layout_serial = 0;

namespace {

constexpr uint32_t FRBD_WATER_VERTICES = 500;
constexpr uint32_t FRBD_WAVE_TEXTURE_REF = 50 + 1; // slot 50 as a stored slot reference

SPT_d3d_poly_def *frbd_city_water_model()
{
    if (!sp_poly_table || frbd_city_water_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[frbd_city_water_id].model;
}

struct FRBD_hash {
    uint32_t value = 2166136261u;
    void add_u32(uint32_t v)
    {
        for (int k = 0; k < 4; ++k) {
            value ^= (v >> (8 * k)) & 0xFFu;
            value *= 16777619u;
        }
    }
};

} // namespace

/*
==================
frbd_init

Reserves "CITY WATER" once; the surface never fills it, but the id stays taken so the pool
layout is the same whatever the planet.
==================
*/
void frbd_init()
{
    const uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        LOG_FATAL("Unable to Find free Poly Def ID");
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(FRBD_WATER_VERTICES, &model, &size_class) != 0 || !model)
        LOG_FATAL("Unable to Find free Poly Def");
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    model->texture = sd_texture_slot(FRBD_WAVE_TEXTURE_REF);
    frbd_city_water_id = id;
    frbd_reset_city_water();
}

void frbd_reset_city_water()
{
    SPT_d3d_poly_def *model = frbd_city_water_model();
    if (!model)
        return;
    model->vertex_count = 1; // in use, and empty
    model->index_count = 0;
    std::snprintf(model->name, sizeof model->name, "%s", "CITY WATER");
}

/*
==================
frbd_reset_counters

Every city's train range is emptied too: an instance that the layout never reaches (a full
table) must not keep the trains of the planet before.
==================
*/
void frbd_reset_counters()
{
    frbd_city_counter = 0;
    frbd_train_count = 0;
    frbd_visible_count = 0;
    std::memset(frbd_first_building, 0, sizeof frbd_first_building);
    if (frbd_cities)
        for (int i = 0; i < FR_MAX_CITIES; ++i)
            frbd_cities[i].first_train = frbd_cities[i].end_train = 0;
    if (frbd_city_db)
        for (SDBDT_build_inst &inst : frbd_city_db->instances)
            inst.building_count = 0;
}

uint32_t frbd_city_total()
{
    if (!frbd_city_db)
        return 0;
    const uint64_t n = static_cast<uint64_t>(frbd_city_db->cities) + frbd_city_db->bases;
    return n < static_cast<uint64_t>(FRBD_MAX_INSTANCES) ? static_cast<uint32_t>(n)
                                                        : static_cast<uint32_t>(FRBD_MAX_INSTANCES);
}

uint32_t frbd_city_cities()
{
    if (!frbd_city_db)
        return 0;
    return frbd_city_db->cities < static_cast<uint32_t>(FRBD_MAX_INSTANCES)
               ? frbd_city_db->cities
               : static_cast<uint32_t>(FRBD_MAX_INSTANCES);
}

uint32_t frbd_add_piece(const float position[3], const uint32_t angles[3], uint32_t heading,
                        uint32_t design, uint32_t facing)
{
    static const float none[3] = {0.0f, 0.0f, 0.0f};
    const uint32_t before = frbd_building_count;
    fr_add_building(position, angles[0], angles[1], heading, design, facing, &frbd_building_count,
                    fr_split_poly ? fr_split_poly->position : none);
    return frbd_building_count != before ? 1u : 0u;
}

/*
==================
frbd_create_city

Ends the phase (1) once every instance is laid out, or when the table is full: the layouts stop
at an instance boundary then, and the instances not reached keep no pieces.
==================
*/
int frbd_create_city()
{
    LOG_TRACE("TICK %d NUMBER %d  %d", ut_trace_file_on ? static_cast<int>(host_tick_count()) : 0,
              0, static_cast<int>(frbd_building_count));
    if (!frbd_city_db || !frbd_buildings || !frbd_cities || !frbd_trains) {
        frbd_building_count = 0;
        return 1;
    }
    if (frbd_city_db->alien == 1)
        frbda1_create_city();
    else
        frbdhm_create_city();
    if (frbd_city_counter < frbd_city_total() &&
        frbd_building_count < static_cast<uint32_t>(FRBD_MAX_BUILDINGS))
        return 0;
    frbd_dump_cities();
    return 1;
}

/*
==================
frbd_dump_cities

Per instance its pieces, first entry, train range, daylight and the designs it uses; then the
whole table's count and a hash of what does not depend on where the planet stands.
==================
*/
void frbd_dump_cities()
{
    if (!host_dump_active() || !frbd_city_db || !frbd_buildings)
        return;
    const int planet = fr_planet ? static_cast<int>(fr_planet->number) : frbd_city_db->planet;
    const uint32_t total = frbd_city_total();
    const uint32_t cities = frbd_city_cities();
    for (uint32_t i = 0; i < total; ++i) {
        const SDBDT_build_inst &inst = frbd_city_db->instances[i];
        uint32_t uses[SDBD_MAX_BUILDS] = {};
        const uint32_t first = frbd_first_building[i];
        for (uint32_t k = 0; k < inst.building_count; ++k) {
            const uint32_t b = first + k;
            if (b < frbd_building_count && frbd_buildings[b].design < SDBD_MAX_BUILDS)
                ++uses[frbd_buildings[b].design];
        }
        char pairs[SDBD_MAX_BUILDS * 16] = "";
        size_t used = 0;
        for (uint32_t d = 0; d < SDBD_MAX_BUILDS; ++d)
            if (uses[d] && used < sizeof pairs) {
                const int n = std::snprintf(pairs + used, sizeof pairs - used, " %u:%u", d, uses[d]);
                if (n > 0)
                    used += static_cast<size_t>(n);
            }
        const FRT_city &c = frbd_cities[i];
        const float day = fr_det_daylight(inst.base.world);
        host_dump_line("surface", "city %d %u %s %u %u %u %u %.9g%s", planet, i,
                       i < cities ? "city" : "base", inst.building_count, first, c.first_train,
                       c.end_train, static_cast<double>(day), pairs);
    }
    FRBD_hash hash;
    for (uint32_t b = 0; b < frbd_building_count; ++b) {
        const FRT_building &r = frbd_buildings[b];
        hash.add_u32(r.design);
        hash.add_u32(r.angles[2]);
        hash.add_u32(r.z_bias);
        hash.add_u32(r.facing);
    }
    host_dump_line("surface", "buildings %d %u %08x", planet, frbd_building_count, hash.value);
}

/*
==================
frbd_spin_build_parts

The angles are unsigned: a turn below 0 wraps to 3599 here rather than past the trig tables.
List entries that name no part of the design are skipped.
==================
*/
void frbd_spin_build_parts()
{
    if (!sdbd_build_db)
        return;
    for (SDBDT_build &build : sdbd_build_db->builds) {
        const uint32_t parts =
            build.part_count < static_cast<uint32_t>(SDBD_MAX_PARTS) ? build.part_count : SDBD_MAX_PARTS;
        const uint32_t rings = build.ring_count < static_cast<uint32_t>(SDBD_RING_LIST_SIZE)
                                   ? build.ring_count
                                   : static_cast<uint32_t>(SDBD_RING_LIST_SIZE);
        for (uint32_t j = 0; j < rings; ++j) {
            const uint32_t k = build.ring_list[j];
            if (k >= parts)
                continue;
            uint32_t &a = build.parts[k].angles[2];
            if (j % 2 == 0)
                a = a + 10 > 3599 ? 0 : a + 10;
            else
                a = a < 10 ? 3599 : a - 10;
        }
    }
}

void frbd_set_city_frame(FRT_city *city, const SDBDT_build_inst &inst, float storey_height)
{
    uint32_t mx = 0, my = 0, mz = 0;
    if (fr_split_poly) {
        mx = fr_split_poly->angles[0];
        my = fr_split_poly->angles[1];
        mz = fr_split_poly->angles[2];
    }
    MTT_vector down = {-inst.city.centre[0], -inst.city.centre[1], -inst.city.centre[2]};
    mt_rotate_vector(&down, mx, my, mz);
    const float length = mt_det_vector_length(&down);
    if (length > 0.0f) {
        down.x /= length;
        down.y /= length;
        down.z /= length;
    }
    mt_det_vector_angles(&down, nullptr, &city->angles[0], &city->angles[1], &city->angles[2]);
    city->up[0] = -down.x;
    city->up[1] = -down.y;
    city->up[2] = -down.z;
    for (int k = 0; k < 3; ++k)
        city->storey[k] = city->up[k] * storey_height;
    MTT_vector c = {inst.city.centre[0], inst.city.centre[1], inst.city.centre[2]};
    mt_rotate_vector(&c, mx, my, mz);
    city->centre[0] = c.x;
    city->centre[1] = c.y;
    city->centre[2] = c.z;
    city->first_train = city->end_train = frbd_train_count;
}

void frbd_lay_out_instances(uint32_t (*site)(uint32_t instance, bool base))
{
    const uint32_t total = frbd_city_total();
    const uint32_t cities = frbd_city_cities();
    uint32_t added = 0;
    while (added < FRBD_PIECES_PER_CALL && frbd_city_counter < total &&
           frbd_building_count < static_cast<uint32_t>(FRBD_MAX_BUILDINGS)) {
        const uint32_t i = frbd_city_counter;
        added += site(i, i >= cities);
        ++frbd_city_counter;
        if (frbd_city_counter < static_cast<uint32_t>(FRBD_MAX_INSTANCES))
            frbd_first_building[frbd_city_counter] = frbd_building_count;
    }
    if (frbd_building_count >= static_cast<uint32_t>(FRBD_MAX_BUILDINGS))
        LOG_ERROR("Building overflow %d", static_cast<int>(frbd_building_count));
}
