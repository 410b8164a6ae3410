// Volcano cones of the subdivided mesh and the lava they throw while the surface is live.
#include "surface/surface.h"

#include <cmath>

/*
==================
frvc_create_volcano

The centre distance is taken only from a base face, so a record refreshed from a child keeps its
base face's. A refresh recomputes the geometry and keeps the heights.
==================
*/
void frvc_create_volcano(FRT_fractal_poly *mesh, uint32_t face, FRT_volcano *volcano,
                         uint32_t refresh)
{
    if (!fr_planet || !fr_db || !mesh || face >= static_cast<uint32_t>(FR_MAX_FACES))
        return;
    FRT_volcano &v = *volcano;
    const uint32_t base = fr_db->base_face[face];
    v.size = (1.0f - static_cast<float>(base % 10) / 20.0f) * fr_volcano_scale;
    MTT_vector corners[3];
    MTT_vector c = {0, 0, 0};
    uint32_t index[3];
    for (int k = 0; k < 3; ++k) {
        const uint32_t i = mesh->faces[face].vertex[k];
        index[k] = i < static_cast<uint32_t>(FR_MAX_VERTS) ? i : 0;
        corners[k] = mesh->vertices[index[k]];
        mt_rotate_vector(&corners[k], mesh->angles[0], mesh->angles[1], mesh->angles[2]);
        c.x += corners[k].x / 3.0f;
        c.y += corners[k].y / 3.0f;
        c.z += corners[k].z / 3.0f;
    }
    const float length = mt_det_vector_length(&c);
    if (length > 0.0f) {
        v.up[0] = c.x / length;
        v.up[1] = c.y / length;
        v.up[2] = c.z / length;
    }
    if (mesh->faces[face].path == 1)
        v.centre_distance = length;
    for (int k = 0; k < 3; ++k) {
        MTT_vector d = {corners[k].x - c.x, corners[k].y - c.y, corners[k].z - c.z};
        const float r = mt_det_vector_length(&d);
        v.work[k * 3 + 0] = corners[k].x;
        v.work[k * 3 + 1] = corners[k].y;
        v.work[k * 3 + 2] = corners[k].z;
        for (int j = 0; j < 3; ++j)
            v.work[9 + k * 3 + j] = r > 0.0f ? (&d.x)[j] / r : 0.0f;
        v.corner_radius[k] = r / 2.5f;
    }
    v.centre[0] = c.x + mesh->position[0];
    v.centre[1] = c.y + mesh->position[1];
    v.centre[2] = c.z + mesh->position[2];
    if (refresh)
        return;
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        v.corner_height[k] = fr_db->height[index[k]];
        sum += v.corner_height[k];
    }
    v.mean_height = sum / 3.0f;
    v.cap = frts_inverse_shaping(v.centre_distance + v.size);
    v.shape_scale = v.cap - v.mean_height;
    v.jitter = 0.15f * v.shape_scale;
}

/*
==================
frvc_create_smoke

A full particle pool simply makes fewer balls.
==================
*/
void frvc_create_smoke(const FRT_volcano *volcano)
{
    const uint32_t n = mt_rand() % 3 + 2;
    for (uint32_t i = 0; i < n; ++i)
        pt_create_volcano_particle(volcano->centre[0], volcano->centre[1], volcano->centre[2],
                                   1000.0f, volcano->up, 80.0f);
}

/*
==================
frvc_move_volcanoes

Every active volcano throws lava each frame while the surface is live, near or far.
==================
*/
void frvc_move_volcanoes()
{
    if (!fr_active || !frvc_active_volcanoes)
        return;
    const uint32_t count = frvc_active_volcano_count < static_cast<uint32_t>(FR_MAX_VOLCANOES)
                               ? frvc_active_volcano_count
                               : static_cast<uint32_t>(FR_MAX_VOLCANOES);
    for (uint32_t i = 0; i < count; ++i)
        frvc_create_smoke(&frvc_active_volcanoes[i]);
}
