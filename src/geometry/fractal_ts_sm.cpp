// Whole split steps for meshes that are not a planet's: ground pieces and ring asteroids are
// roughened by seeded jitter instead of the planet's noise, and tiled with one square texture.
#include "geometry/geometry_fractal.h"

#include <cstdint>
#include <initializer_list>

namespace {

// 0-255 from the planet seed and the midpoint's seed; the arithmetic wraps at 32 bits.
uint32_t frtssm_jitter(uint32_t m)
{
    const int32_t p = static_cast<int32_t>(fr_planet_seed);
    uint32_t n = 0;
    for (int32_t limit : {6, 12, 18})
        n += limit < p;
    return ((fr_planet_seed + n) - (m + (m >> 5) + (m >> 10))) & 255u;
}

void frtssm_set_tile(FRT_fractal_face *face, uint16_t corner)
{
    face->uv[0][0] = 0;
    face->uv[0][1] = 0;
    face->uv[1][0] = corner;
    face->uv[1][1] = 0;
    face->uv[2][0] = 0;
    face->uv[2][1] = corner;
}

} // namespace

/*
==================
frtssm_subdivide_vert

The displaced midpoint of edge AB, unless it exists. It moves along the unnormalised mean of its
ends' directions, so its radial direction stays the mean the mesh record promises.
==================
*/
void frtssm_subdivide_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t, uint32_t a,
                           uint32_t b, float amplitude)
{
    const uint16_t a16 = static_cast<uint16_t>(a), b16 = static_cast<uint16_t>(b);
    if (frts_find_subdivided_vert(a16, b16) != 0)
        return;
    const uint32_t m = (*vertex_count)++;
    const uint32_t seed = fr_db->seed[a] + fr_db->seed[b];
    fr_db->seed[m] = seed;
    frts_log_vert_pair_subdivided(a16, b16, static_cast<uint16_t>(m));
    frts_log_vert_pair_subdivided(b16, a16, static_cast<uint16_t>(m));
    const MTT_vector &pa = mesh->vertices[a], &pb = mesh->vertices[b];
    const MTT_vector &da = mesh->directions[a], &db = mesh->directions[b];
    MTT_vector dir = {(da.x + db.x) * 0.5f, (da.y + db.y) * 0.5f, (da.z + db.z) * 0.5f};
    mesh->directions[m] = dir;
    const float k = static_cast<float>(frtssm_jitter(seed));
    const float shift = (k / 255.0f - 0.2f) * amplitude * 0.2f;
    mesh->vertices[m] = {(pa.x + pb.x) * 0.5f + dir.x * shift, (pa.y + pb.y) * 0.5f + dir.y * shift,
                         (pa.z + pb.z) * 0.5f + dir.z * shift};
}

/*
==================
frtssm_cull_fractal_poly_faces

One whole split step: every face gets its three midpoints, then splits into four. The caller
keeps the mesh within the edge-midpoint table's reach and a quarter of the face capacity.
==================
*/
void frtssm_cull_fractal_poly_faces(FRT_fractal_poly *mesh, uint16_t level, float amplitude,
                                    uint16_t tile)
{
    const uint16_t corner = static_cast<uint16_t>(tile - 1);
    const float a = amplitude / static_cast<float>(1u << level);
    uint32_t vertex_count = mesh->vertex_count;
    const uint32_t faces = mesh->face_count;
    for (uint32_t f = 0; f < faces; ++f) {
        const uint32_t *v = mesh->faces[f].vertex;
        frtssm_subdivide_vert(mesh, &vertex_count, f, v[0], v[1], a);
        frtssm_subdivide_vert(mesh, &vertex_count, f, v[1], v[2], a);
        frtssm_subdivide_vert(mesh, &vertex_count, f, v[2], v[0], a);
    }
    uint32_t next = faces;
    for (uint32_t f = 0; f < faces; ++f) {
        FRT_fractal_face &parent = mesh->faces[f];
        const uint32_t va = parent.vertex[0], vb = parent.vertex[1], vc = parent.vertex[2];
        const auto mid = [](uint32_t x, uint32_t y) {
            return static_cast<uint32_t>(
                frts_det_subdivide_vert(static_cast<uint16_t>(x), static_cast<uint16_t>(y)));
        };
        const uint32_t m_ab = mid(va, vb), m_bc = mid(vb, vc), m_ca = mid(vc, va);
        const uint32_t children[3][3] = {{va, m_ab, m_ca}, {vb, m_bc, m_ab}, {vc, m_ca, m_bc}};
        const FRT_face_history history = fr_db->history[f];
        for (uint32_t k = 1; k <= 3; ++k) {
            FRT_fractal_face &child = mesh->faces[next];
            child = FRT_fractal_face{};
            child.type = parent.type;
            child.group = parent.group;
            child.path = static_cast<uint16_t>(parent.path * 4 + k);
            for (int c = 0; c < 3; ++c)
                child.vertex[c] = children[k - 1][c];
            frtssm_set_tile(&child, corner);
            const uint32_t mark = level < 12 ? 256u << (2 * level) : 0u; // no shift past the word
            fr_db->history[next] = {(history.bits << 1) | mark, history.id * 4 + k};
            ++next;
        }
        parent.vertex[0] = m_bc;
        parent.vertex[1] = m_ca;
        parent.vertex[2] = m_ab;
        parent.path = static_cast<uint16_t>(parent.path * 4);
        frtssm_set_tile(&parent, corner);
    }
    frts_clear_midpoints();
    mesh->face_count = next;
    mesh->vertex_count = vertex_count;
}
