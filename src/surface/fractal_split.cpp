// Edge-midpoint subdivision of the planet's mesh: new vertices take their height from the planet's
// noise, or a prescribed one where a site shapes the ground.
#include "surface/surface.h"

#include <cmath>
#include <initializer_list>

uint8_t fr_split_pending = 0;
float fr_lava_level = 0.0f;

namespace {

// A new midpoint's index, 0 when the mesh or the table's 16-bit indices are full.
uint32_t frts_new_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t a, uint32_t b)
{
    const uint32_t m = *vertex_count;
    if (m >= static_cast<uint32_t>(FR_MAX_VERTS) || m >= 65535u || a >= 65535u || b >= 65535u)
        return 0;
    *vertex_count = m + 1;
    fr_db->seed[m] = fr_db->seed[a] + fr_db->seed[b];
    const uint16_t a16 = static_cast<uint16_t>(a), b16 = static_cast<uint16_t>(b);
    frts_log_vert_pair_subdivided(a16, b16, static_cast<uint16_t>(m));
    frts_log_vert_pair_subdivided(b16, a16, static_cast<uint16_t>(m));
    (void)mesh;
    return m;
}

// The plain mean of the ends' directions, never renormalised: the noise is sampled there.
void frts_mean_direction(FRT_fractal_poly *mesh, uint32_t m, uint32_t a, uint32_t b)
{
    const MTT_vector &da = mesh->directions[a], &db = mesh->directions[b];
    mesh->directions[m] = {(da.x + db.x) * 0.5f, (da.y + db.y) * 0.5f, (da.z + db.z) * 0.5f};
}

void frts_place_vert(FRT_fractal_poly *mesh, uint32_t face, uint32_t m, float h)
{
    fr_db->height[m] = h;
    const float r = frts_det_radius(h);
    const MTT_vector &d = mesh->directions[m];
    mesh->vertices[m] = {d.x * r, d.y * r, d.z * r};
    frts_set_water_vert(mesh, face, m, r);
}

bool frts_usable(const FRT_fractal_poly *mesh, uint32_t a, uint32_t b)
{
    return fr_planet && fr_db && mesh && a < static_cast<uint32_t>(FR_MAX_VERTS) &&
           b < static_cast<uint32_t>(FR_MAX_VERTS);
}

} // namespace

/*
==================
frts_det_radius

The upper half of the noise rises quadratically to one relief height; the lower half sinks
linearly to no deeper than 0.06 of it.
==================
*/
float frts_det_radius(float h)
{
    if (!fr_planet)
        return 0.0f;
    float s = 2.0f * (h - 0.5f);
    s = s >= 0.0f ? s * s : std::fmax(s, -0.06f);
    return fr_planet->radius + fr_planet->atmos_thickness * s;
}

/*
==================
frts_subdivide_vert
==================
*/
void frts_subdivide_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                         uint32_t a, uint32_t b)
{
    if (!frts_usable(mesh, a, b))
        return;
    if (frts_find_subdivided_vert(static_cast<uint16_t>(a), static_cast<uint16_t>(b)) != 0)
        return;
    const uint32_t m = frts_new_vert(mesh, vertex_count, a, b);
    if (m == 0)
        return;
    frts_mean_direction(mesh, m, a, b);
    const MTT_vector &d = mesh->directions[m];
    const float h = txgn_det_noise_3d(d.x + 1.0f, d.y + 1.0f, d.z + 1.0f, 0.0f, &fr_noise_layer,
                                      fr_noise_lattice);
    frts_place_vert(mesh, face, m, h);
}

/*
==================
frts_subdivide_vert_height

A reused midpoint keeps its seed, so its jitter is the same whichever face reaches it first.
==================
*/
void frts_subdivide_vert_height(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                                uint32_t a, uint32_t b, float base, float jitter, float cap)
{
    if (!frts_usable(mesh, a, b))
        return;
    uint32_t m = frts_find_subdivided_vert(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
    if (m == 0)
        m = frts_new_vert(mesh, vertex_count, a, b);
    if (m == 0)
        return;
    frts_mean_direction(mesh, m, a, b);
    const uint32_t p = fr_planet_seed, s = fr_db->seed[m];
    uint32_t n = 0;
    for (int32_t limit : {8, 16, 24})
        n += limit < static_cast<int32_t>(p);
    const uint32_t k = ((p + n) - (s + (s >> 8) + (s >> 16))) & 31u;
    float h = base + (static_cast<float>(k) / 31.0f - 0.5f) * jitter;
    if (h > cap)
        h = cap;
    frts_place_vert(mesh, face, m, h);
}

/*
==================
frts_set_water_vert

Off rock planets a volcano's water never dips below the sea; on rock planets the sea sits out of
sight inside the ground.
==================
*/
void frts_set_water_vert(FRT_fractal_poly *mesh, uint32_t face, uint32_t vertex, float radius)
{
    if (!fr_water_buffer_ready || !fr_height_guard || !fr_planet || !mesh ||
        face >= static_cast<uint32_t>(FR_MAX_FACES) || vertex >= static_cast<uint32_t>(FR_MAX_VERTS))
        return;
    const bool rock = pl_is_rock(fr_planet_type);
    const uint8_t type = mesh->faces[face].type;
    float level;
    if (type == 34) {
        level = fr_lava_level;
    } else if (type == 33) {
        level = radius - 500.0f;
        if (level > fr_lava_level)
            level = fr_lava_level;
        if (!rock && level < fr_planet->radius)
            level = fr_planet->radius;
    } else {
        level = rock ? fr_planet->radius * 0.8f : fr_planet->radius;
    }
    const MTT_vector &d = mesh->directions[vertex];
    mesh->water_vertices[vertex] = {d.x * level, d.y * level, d.z * level};
}

void frts_subdivide_face_verts(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face)
{
    const uint32_t *v = mesh->faces[face].vertex;
    frts_subdivide_vert(mesh, vertex_count, face, v[0], v[1]);
    frts_subdivide_vert(mesh, vertex_count, face, v[1], v[2]);
    frts_subdivide_vert(mesh, vertex_count, face, v[2], v[0]);
}

void frts_subdivide_face(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face)
{
    switch (mesh->faces[face].type) {
    case 8:
        frtsct_subdivide_city_vertices(mesh, vertex_count, face);
        break;
    case 32:
        frtscr_subdivide_crater_vertices(mesh, vertex_count, face);
        break;
    case 33:
    case 34:
        frtsvc_subdivide_volcano_vertices(mesh, vertex_count, face);
        break;
    default:
        frts_subdivide_face_verts(mesh, vertex_count, face);
        break;
    }
}

void frts_subdivide_verts(FRT_fractal_poly *mesh)
{
    if (!fr_planet || !fr_db)
        return;
    uint32_t vertex_count = mesh->vertex_count;
    const uint32_t faces = mesh->face_count < static_cast<uint32_t>(FR_MAX_FACES)
                               ? mesh->face_count
                               : static_cast<uint32_t>(FR_MAX_FACES);
    for (uint32_t f = 0; f < faces; ++f)
        frts_subdivide_face(mesh, &vertex_count, f);
    mesh->vertex_count = vertex_count;
}

/*
==================
frts_split_faces

Only a mesh that still has room for three children per face is split.
==================
*/
void frts_split_faces(FRT_fractal_poly *mesh, uint16_t level)
{
    if (!fr_planet || !fr_db || mesh->face_count > static_cast<uint32_t>(FR_MAX_FACES) / 4)
        return;
    frts_split_mesh_faces(mesh, level, -1);
}

int frts_tessellate(FRT_fractal_poly *mesh, uint16_t level)
{
    if (fr_split_pending) {
        frts_split_faces(mesh, level);
        fr_split_pending = 0;
        return 1;
    }
    frts_subdivide_verts(mesh);
    fr_split_pending = 1;
    return 0;
}
