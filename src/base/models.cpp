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
    // A range of 0 places the point at the camera rather than dividing by zero.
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
    // A point exactly in the camera's plane is projected as if one unit ahead, not divided by zero.
    float z = c.z != 0.0f ? c.z : 1.0f;
    star->screen_x = c.x / z * focal + half_width;
    star->screen_y = c.y / z * focal + half_height;
    star->depth = c.z;
    star->old_screen_x = star->screen_x;
    star->old_screen_y = star->screen_y;
    star->old_depth = star->depth;
}

/*
==================
sp_place_vertices

The one loop every batch builder places a model's vertices with, so that what a batch holds is
what the device would have made of the model under the part's own matrix.
==================
*/
void sp_place_vertices(const D3DVERTEX *in, uint32_t count, const float *matrix,
                       SPT_normal_rule normals, D3DVERTEX *out)
{
    const float a = matrix[0], b = matrix[1], c = matrix[2], d = matrix[4], e = matrix[5],
                f = matrix[6], g = matrix[8], h = matrix[9], k = matrix[10];
    float n[9] = {a, b, c, d, e, f, g, h, k};
    if (normals == SP_NORMALS_BY_INVERSE_TRANSPOSE) {
        const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
        const float inv = det != 0.0f ? 1.0f / det : 0.0f;
        // The inverse transpose of the 3 x 3 part: the cofactors over the determinant.
        const float t[9] = {(e * k - f * h) * inv, (f * g - d * k) * inv, (d * h - e * g) * inv,
                            (c * h - b * k) * inv, (a * k - c * g) * inv, (b * g - a * h) * inv,
                            (b * f - c * e) * inv, (c * d - a * f) * inv, (a * e - b * d) * inv};
        for (int i = 0; i < 9; ++i)
            n[i] = t[i];
    }
    for (uint32_t i = 0; i < count; ++i) {
        const D3DVERTEX &v = in[i];
        D3DVERTEX &o = out[i];
        o.x = v.x * a + v.y * d + v.z * g + matrix[12];
        o.y = v.x * b + v.y * e + v.z * h + matrix[13];
        o.z = v.x * c + v.y * f + v.z * k + matrix[14];
        o.nx = v.nx * n[0] + v.ny * n[3] + v.nz * n[6];
        o.ny = v.nx * n[1] + v.ny * n[4] + v.nz * n[7];
        o.nz = v.nx * n[2] + v.ny * n[5] + v.nz * n[8];
        o.tu = v.tu;
        o.tv = v.tv;
    }
}
