// Whole split steps for meshes that are not a planet's: ground pieces and ring asteroids are
// roughened by seeded jitter instead of the planet's noise, and tiled with one square texture.
#include "geometry/geometry_fractal.h"

#include "base/log.h"
#include "host/host_system.h"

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
frts_split_mesh_faces

Splits every face of the mesh into four at its midpoints, which must all exist: three corner
children appended, the centre in the parent's slot. A tiled mesh (tile corner 0 or more) gives
every child the tile's corners; a planet's mesh instead carries the parent's site links to the
children and halves its surface-map corners.
==================
*/
void frts_split_mesh_faces(FRT_fractal_poly *mesh, uint16_t level, int32_t tile_corner)
{
    const uint16_t corner = static_cast<uint16_t>(tile_corner < 0 ? 0 : tile_corner);
    const bool tiled = tile_corner >= 0;
    const uint32_t faces = mesh->face_count;
    const uint32_t mark = level < 12 ? 256u << (2 * level) : 0u; // no shift past the word
    uint32_t next = faces;
    for (uint32_t f = 0; f < faces; ++f) {
        FRT_fractal_face &parent = mesh->faces[f];
        const uint32_t va = parent.vertex[0], vb = parent.vertex[1], vc = parent.vertex[2];
        // A missing midpoint takes the edge's first corner, so the look-up's 0 never becomes
        // vertex 0 and the face stays inside the mesh.
        const auto mid = [](uint32_t x, uint32_t y) {
            const uint16_t m =
                frts_det_subdivide_vert(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
            return m != 0 ? static_cast<uint32_t>(m) : x;
        };
        const uint32_t m_ab = mid(va, vb), m_bc = mid(vb, vc), m_ca = mid(vc, va);
        const uint32_t children[3][3] = {{va, m_ab, m_ca}, {vb, m_bc, m_ab}, {vc, m_ca, m_bc}};
        const FRT_face_history history = fr_db->history[f];
        float map[3][2], half[3][2]; // A, B, C; then AB, BC, CA
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 2; ++k)
                map[c][k] = fr_db->face_map[f][c][k];
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 2; ++k)
                half[c][k] = (map[c][k] + map[(c + 1) % 3][k]) * 0.5f;
        // Corner k's map corners: its own, then the halves of its two edges, in vertex order.
        const int child_map[3][3][2] = {{{0, 0}, {1, 0}, {1, 2}},
                                        {{0, 1}, {1, 1}, {1, 0}},
                                        {{0, 2}, {1, 2}, {1, 1}}};
        for (uint32_t k = 1; k <= 3; ++k) {
            FRT_fractal_face &child = mesh->faces[next];
            child = FRT_fractal_face{};
            child.type = parent.type;
            child.group = parent.group;
            child.path = static_cast<uint16_t>(parent.path * 4 + k);
            for (int c = 0; c < 3; ++c)
                child.vertex[c] = children[k - 1][c];
            if (tiled) {
                frtssm_set_tile(&child, corner);
            } else {
                fr_db->base_face[next] = fr_db->base_face[f];
                fr_db->city[next] = fr_db->city[f];
                fr_db->volcano[next] = fr_db->volcano[f];
                fr_db->crater[next] = fr_db->crater[f];
                for (int c = 0; c < 3; ++c) {
                    const int *src = child_map[k - 1][c];
                    const float *uv = src[0] == 0 ? map[src[1]] : half[src[1]];
                    fr_db->face_map[next][c][0] = uv[0];
                    fr_db->face_map[next][c][1] = uv[1];
                }
            }
            fr_db->history[next] = {(history.bits << 1) | mark, history.id * 4 + k};
            ++next;
        }
        parent.vertex[0] = m_bc;
        parent.vertex[1] = m_ca;
        parent.vertex[2] = m_ab;
        parent.path = static_cast<uint16_t>(parent.path * 4);
        if (tiled) {
            frtssm_set_tile(&parent, corner);
        } else {
            for (int c = 0; c < 3; ++c) {
                const float *uv = half[(c + 1) % 3]; // BC, CA, AB
                fr_db->face_map[f][c][0] = uv[0];
                fr_db->face_map[f][c][1] = uv[1];
            }
        }
    }
    frts_clear_midpoints();
    mesh->face_count = next;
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
    LOG_TRACE("DIVISIONS %d %d %d TICK %d", static_cast<int>(mesh->vertex_count),
              static_cast<int>(level), static_cast<int>(mesh->face_count),
              static_cast<int>(host_tick_count()));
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
    frts_split_mesh_faces(mesh, level, corner);
    mesh->vertex_count = vertex_count;
    LOG_TRACE("TICK AFTER FACE %d", static_cast<int>(host_tick_count()));
}
