// What the device had been given at each draw: the render states, material, world position and
// stage-0 texture the renderers set for it, recorded through the null display's draw observer.
#pragma once
#include "host/host.h"
#include "platform/platform.h"

#include <cstring>
#include <vector>

struct DrawRecord {
    uint32_t src, dest, blend, key_blend, key, cull, z_write, specular, fog, ambient, z_bias;
    D3DMATERIAL7 material;
    float world[3]; // the world matrix's translation
    float scale;    // its first entry: the scale while the angles are 0
    HostObject *texture;
    float matrix[16]; // the whole world matrix
};

inline std::vector<DrawRecord> &recorded_draws()
{
    static std::vector<DrawRecord> draws;
    return draws;
}

inline void record_draw()
{
    const float *w = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    const uint32_t *s = d3d_render_states;
    DrawRecord r = {s[19], s[20], s[27], s[144], s[41], s[22], s[14], s[29], s[28], s[139],
                    s[47], d3d_material, {w[12], w[13], w[14]}, w[0], host_gfx_stats.textures[0],
                    {}};
    std::memcpy(r.matrix, w, sizeof r.matrix);
    recorded_draws().push_back(r);
}

// Starts recording afresh; the fixture's reset of the test controls stops it.
inline void start_recording()
{
    recorded_draws().clear();
    host_gfx_draw_observer = record_draw;
}
