// Figures of a built design: maximum damage of its parts, cargo capacity, dimensions and the
// polygon report.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/models.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

SPT_d3d_poly_def *sdsh_comp_model(const SDSHT_ship_comp &c)
{
    if (!sp_poly_table || c.model >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[c.model].model;
}

uint32_t sdsh_count(const SDSHT_ship_design &d)
{
    return d.comp_count > 100u ? 100u : d.comp_count;
}

} // namespace

/*
==================
sdsh_det_comp_max_damage

From the part's size; the cap comes before the type's factor, so a back foot can reach 300000.
Kept in 32-bit floats and cut down to a multiple of 10.
==================
*/
uint32_t sdsh_det_comp_max_damage(uint32_t type, float size)
{
    float d = size * size * 6.0f / 2.0f;
    if (d > 60000.0f)
        d = 60000.0f;
    if (type == 8)
        d /= 10.0f;
    else if (type == 10 || type == 11 || type == 19 || (type >= 20 && type <= 26))
        d /= 4.0f;
    else if (type == 17)
        d *= 5.0f;
    else if (type == 18)
        d /= 2.0f;
    uint32_t whole = mt_float_to_u32(d);
    return whole / 10 * 10;
}

void sdsh_set_comp_max_damage(SDSHT_ship_temp *temp)
{
    SDSHT_ship_design &d = temp->design;
    for (uint32_t i = 0; i < sdsh_count(d); ++i)
        if (d.comps[i].type < 140)
            d.comps[i].max_damage = sdsh_det_comp_max_damage(d.comps[i].type, d.comps[i].size);
}

/*
==================
sdsh_det_cargo_capacity

The hull's volume as half-ellipses above and below the axis, over the fuselage sections and the
neck.
==================
*/
void sdsh_det_cargo_capacity(SDSHT_ship_temp *temp)
{
    const float pi = 3.14159265358979f;
    SDSHT_ship_design &d = temp->design;
    float sum = 0.0f;
    for (uint32_t i = 0; i < sdsh_count(d); ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        SPT_d3d_poly_def *m = c.type == 4 || c.type == 5 ? sdsh_comp_model(c) : nullptr;
        if (!m)
            continue;
        float min_x = 0, min_y = 0, min_z = 0, max_x = 0, max_y = 0, max_z = 0, r = 0;
        sd_det_poly_def_extents(m, &min_x, &min_y, &min_z, &max_x, &max_y, &max_z, &r);
        sum += (pi * max_x * max_y / 2.0f + pi * std::fabs(min_y) * max_x / 2.0f) *
               (std::fabs(min_z) + max_z) / 200.0f;
    }
    d.cargo_capacity = mt_float_to_u32(sum);
}

void sdsh_clear_comp_damage(SDSHT_ship_design *design)
{
    for (uint32_t i = 0; i < sdsh_count(*design); ++i)
        design->comps[i].damage = 0;
}

/*
==================
sdsh_report_polygons

Each distinct model once, with its part's name and its vertex and index counts. Models are
marked while listed so a shared one appears once.
==================
*/
void sdsh_report_polygons(SDSHT_ship_temp *temp)
{
    SDSHT_ship_design &d = temp->design;
    struct Entry {
        uint32_t type, vertices, indexes;
    } entries[SDSH_MAX_COMPS];
    int n = 0;
    for (uint32_t i = 0; i < sdsh_count(d); ++i) {
        SPT_d3d_poly_def *m = sdsh_comp_model(d.comps[i]);
        if (!m || (m->cleared & 0x40))
            continue;
        m->cleared |= 0x40;
        entries[n++] = {d.comps[i].type, m->vertex_count, m->index_count};
    }
    for (uint32_t i = 0; i < sdsh_count(d); ++i)
        if (SPT_d3d_poly_def *m = sdsh_comp_model(d.comps[i]))
            m->cleared &= static_cast<uint8_t>(~0x40);
    char *out = sdsh_polygon_report;
    size_t room = sizeof sdsh_polygon_report;
    int w = std::snprintf(out, room, "No Polygons %d\n", n);
    for (int k = 0; k < n && w > 0 && static_cast<size_t>(w) < room; ++k) {
        const char *name = entries[k].type < static_cast<uint32_t>(SDSH_COMP_TYPE_NAMES)
                               ? sdsh_comp_type_names[entries[k].type]
                               : "UNKNOWN";
        w += std::snprintf(out + w, room - w, "\n%-20.20s   -> %4.4d %4.4d", name,
                           static_cast<int>(entries[k].vertices),
                           static_cast<int>(entries[k].indexes));
    }
}

/*
==================
sdsh_det_ship_dimensions

Half the extents of the solid parts on each axis, and the shield's surface from the design
radius.
==================
*/
void sdsh_det_ship_dimensions(const SDSHT_ship_design *design, float *length, float *width,
                              float *height, float *surface)
{
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (uint32_t i = 0; i < sdsh_count(*design); ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        SPT_d3d_poly_def *m = c.type < 140 ? sdsh_comp_model(c) : nullptr;
        if (!m)
            continue;
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k) {
            const float p[3] = {c.pos[0] + v[k].x, c.pos[1] + v[k].y, c.pos[2] + v[k].z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::fmin(lo[a], p[a]);
                hi[a] = std::fmax(hi[a], p[a]);
            }
        }
    }
    *length = (std::fabs(lo[2]) + hi[2]) * 0.5f;
    *width = (std::fabs(lo[0]) + hi[0]) * 0.5f;
    *height = (std::fabs(lo[1]) + hi[1]) * 0.5f;
    float r = design->radius * 0.5f;
    *surface = 4.0f * 3.14159265358979f * r * r;
}
