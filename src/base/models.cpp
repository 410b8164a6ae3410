// The model slot table: the "Poly Table", the eight size-class pools and claiming their records.
#include "base/models.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"

#include <cstddef>

/* ---- model pools of the "Poly Table" ---- */

const SPT_poly_class sp_poly_classes[SP_CLASSES] = {
    {"Tiny Poly Defs", 150, 1000, 600},     {"Mini Poly Defs", 300, 400, 1500},
    {"Small Poly Defs", 580, 80, 3000},     {"Midi Poly Defs", 800, 80, 4000},
    {"Medium Poly Defs", 1500, 40, 6000},   {"Big Poly Defs", 3500, 40, 14000},
    {"Large Poly Defs", 7000, 2, 24000},    {"Huge Poly Defs", 13000, 1, 44000},
};

SPT_poly_entry *sp_poly_table = nullptr;
uint8_t *sp_poly_defs[SP_CLASSES] = {};
D3DVERTEX *sp_d3d_vertices = nullptr;
uint16_t sp_d3d_vertex_count = 0;
uint16_t *sp_d3d_vert_indexes = nullptr;
SPT_star *sp_stars = nullptr;

uint32_t sp_poly_def_record_size(uint32_t size_class)
{
    const SPT_poly_class &c = sp_poly_classes[size_class - 1];
    return sp_poly_def_size(c.max_vertices, c.index_entries);
}

D3DVERTEX *sp_poly_def_vertices(SPT_d3d_poly_def *model)
{
    return reinterpret_cast<D3DVERTEX *>(reinterpret_cast<uint8_t *>(model) +
                                         sizeof(SPT_d3d_poly_def));
}

uint16_t *sp_poly_def_indexes(SPT_d3d_poly_def *model, uint32_t size_class)
{
    return reinterpret_cast<uint16_t *>(sp_poly_def_vertices(model) +
                                        sp_poly_classes[size_class - 1].max_vertices);
}

/*
==================
sp_find_free_poly_def

The first free record of the smallest class that holds the vertices.
==================
*/
int sp_find_free_poly_def(uint32_t n, SPT_d3d_poly_def **out, uint32_t *size_class)
{
    *out = nullptr;
    uint32_t c = 0;
    while (c < SP_CLASSES && n > sp_poly_classes[c].max_vertices)
        ++c;
    if (c == SP_CLASSES) {
        LOG_ERROR("Polygon too Big %d", n);
        return 1;
    }
    *size_class = c + 1;
    const SPT_poly_class &pc = sp_poly_classes[c];
    uint32_t size = sp_poly_def_record_size(c + 1);
    for (uint32_t i = 0; sp_poly_defs[c] && i < pc.records; ++i) {
        auto *model = reinterpret_cast<SPT_d3d_poly_def *>(sp_poly_defs[c] + size * i);
        if (model->vertex_count != 0)
            continue;
        model->use_static_vb = 0;
        model->index_count = 0;
        model->face_count = 0;
        model->sphere_count = 0;
        model->indexes = sp_poly_def_indexes(model, c + 1);
        LOG_TRACE("Free Poly %d %x %d %d", n, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(model)),
                  pc.records, size);
        *out = model;
        return 0;
    }
    LOG_ERROR("Unable to Find Free Poly %d %d %d", n, c + 1, pc.records);
    return 1;
}

/*
==================
sp_find_free_poly_def_table

A free "Poly Table" id, searched from 2999 down to 51; 65535 when all are taken.
==================
*/
uint32_t sp_find_free_poly_def_table()
{
    for (uint32_t id = SP_POLY_TABLE_SIZE - 1; sp_poly_table && id >= SP_FIRST_FREE_ID; --id)
        if (!sp_poly_table[id].model)
            return id;
    LOG_ERROR("Unable to Find Free Poly Def");
    return SP_NO_POLY_DEF;
}

/*
==================
sp_poly_def_class

The size class (1-8) of the pool a record lies in, 0 when it lies in none.
==================
*/
uint32_t sp_poly_def_class(const SPT_d3d_poly_def *model)
{
    auto *p = reinterpret_cast<const uint8_t *>(model);
    for (int c = 0; c < SP_CLASSES; ++c) {
        const uint8_t *base = sp_poly_defs[c];
        if (base && p >= base &&
            p < base + static_cast<size_t>(sp_poly_def_record_size(c + 1)) * sp_poly_classes[c].records)
            return static_cast<uint32_t>(c + 1);
    }
    return 0;
}

/*
==================
sp_create_star

Places one dust point ahead of the camera, scattered, and projects it.
==================
*/
void sp_create_star(SPT_star *star, uint32_t range, float focal, float half_width, float half_height)
{
    star->in_use = 1;
    star->colours[0] = 0xffffff;
    star->colours[1] = 0xffff00;
    star->colours[2] = 0xff8000;
    star->u = 0.0f;
    star->v = 0.25f; // the size
    float k = range == 130 ? static_cast<float>(30 + mt_rand() % 100)
                           : static_cast<float>(range ? mt_rand() % range : 0);
    float jitter[3];
    for (float &j : jitter)
        j = static_cast<float>(static_cast<int32_t>(mt_rand() % 70) - 35);
    star->x = sc_view.x + k * sc_view.forward[0] + jitter[0];
    star->y = sc_view.y + k * sc_view.forward[1] + jitter[1];
    star->z = sc_view.z + k * sc_view.forward[2] + jitter[2];
    star->camera_x = sc_view.x;
    star->camera_y = sc_view.y;
    star->camera_z = sc_view.z;
    MTT_vector c = {star->x - sc_view.x, star->y - sc_view.y, star->z - sc_view.z};
    mt_inv_rotate_vector(&c, sc_view.ax, sc_view.ay, sc_view.az);
    float z = c.z != 0.0f ? c.z : 1.0f;
    star->screen_x = c.x / z * focal + half_width;
    star->screen_y = c.y / z * focal + half_height;
    star->depth = c.z;
    star->old_screen_x = star->screen_x;
    star->old_screen_y = star->screen_y;
    star->old_depth = star->depth;
}
