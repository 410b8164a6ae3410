// The triangles a draw hands the device, in world space under the states that matter to their
// picture, recorded through the null display's draw observer: two ways of drawing the same models
// (part by part, or from a batch) are compared triangle by triangle.
#pragma once
#include "base/models.h"
#include "host/host.h"
#include "host/host_draw_trace.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// A drawn triangle in world space, under the states that matter to its picture.
struct WorldTriangle {
    HostObject *texture;
    uint32_t cull, z_write, blend;
    D3DMATERIAL7 material;
    float p[3][3], n[3][3]; // positions, and normals as the device turns them
    HostObject *second = nullptr; // stage 1's texture
};

inline std::vector<WorldTriangle> &world_triangles()
{
    static std::vector<WorldTriangle> t;
    return t;
}

// The inverse transpose of a matrix's 3 x 3 part, which turns normals.
inline void normal_matrix(const float *m, float out[9])
{
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9],
                k = m[10];
    const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    const float r[9] = {e * k - f * h, f * g - d * k, d * h - e * g, c * h - b * k, a * k - c * g,
                        b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    for (int i = 0; i < 9; ++i)
        out[i] = r[i] / det;
}

inline void record_triangles()
{
    const HostDrawTrace &t = host_draw_trace;
    ASSERT_EQ(t.fvf, HOST_FVF_VERTEX);
    const auto *v = static_cast<const D3DVERTEX *>(t.vertices);
    const float *w = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    float nm[9];
    normal_matrix(w, nm);
    const uint32_t count = t.indices ? t.index_count : t.vertex_count;
    const uint32_t *s = d3d_render_states;
    for (uint32_t k = 0; k + 2 < count; k += 3) {
        WorldTriangle tri = {host_gfx_stats.textures[0], s[22], s[14], s[27], d3d_material, {}, {}};
        tri.second = host_gfx_stats.textures[1];
        for (int c = 0; c < 3; ++c) {
            const D3DVERTEX &q = v[t.indices ? t.indices[k + c] : k + c];
            for (int j = 0; j < 3; ++j) {
                tri.p[c][j] = q.x * w[j] + q.y * w[4 + j] + q.z * w[8 + j] + w[12 + j];
                tri.n[c][j] = q.nx * nm[j] + q.ny * nm[3 + j] + q.nz * nm[6 + j];
            }
        }
        world_triangles().push_back(tri);
    }
}

inline bool same_states(const WorldTriangle &a, const WorldTriangle &b)
{
    return a.texture == b.texture && a.cull == b.cull && a.z_write == b.z_write &&
           a.blend == b.blend && std::memcmp(&a.material, &b.material, sizeof a.material) == 0;
}

inline float distance(const WorldTriangle &a, const WorldTriangle &b)
{
    float worst = 0.0f;
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 3; ++j)
            worst = std::max({worst, std::fabs(a.p[c][j] - b.p[c][j]),
                              std::fabs(a.n[c][j] - b.n[c][j])});
    return worst;
}
