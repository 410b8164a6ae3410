// Camera-facing textured squares: one drawn at once, or many collected in the shared scratch
// vertex array and drawn with one texture.
#include "render/render.h"
#include "render/render_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "platform/platform.h"

namespace {

// The two triangles of a square in its own frame: corner signs and texture coordinates.
struct RNSQ_corner {
    float sx, sy, tu, tv;
};
constexpr RNSQ_corner rn_square_corners[6] = {
    {-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, -1, 1, 0}, {1, 1, 1, 1}, {1, -1, 1, 0}, {-1, 1, 0, 1},
};

uint32_t rn_sprite_overflow_frame = 0xFFFFFFFFu; // the frame whose refusal was logged

void rn_set_sprite_texture(const char *function, const BMT_texture *texture)
{
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, texture ? texture->surface : nullptr);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Texture : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLOROP, TOP_MODULATE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_COLORARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ALPHAOP, TOP_DISABLE);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MAGFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_MINFILTER, TFN_LINEAR);
}

} // namespace

/*
==================
rn_draw_d3d_sprite

One square of half sizes w and h, turned by the angles (the camera's make it face the camera)
and centred on the point, drawn at once.
==================
*/
void rn_draw_d3d_sprite(float w, float h, const float *centre, uint32_t ax, uint32_t ay,
                        uint32_t az, const BMT_texture *texture)
{
    D3DMATRIX m;
    d3d_make_world_matrix(centre[0], centre[1], centre[2], 1.0f, ax, ay, az, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    rn_set_sprite_texture("rn_draw_d3d_sprite", texture);
    if (!sp_d3d_vertices)
        return;
    sp_d3d_vertex_count = 0;
    for (const RNSQ_corner &c : rn_square_corners)
        sp_d3d_vertices[sp_d3d_vertex_count++] = {c.sx * w, c.sy * h, 0.0f, 0.0f, 0.0f, -1.0f,
                                                  c.tu, c.tv};
    rn_render_d3d_vertices(sp_d3d_vertices, sp_d3d_vertex_count);
}

/*
==================
rn_add_d3d_sprite

Appends one square, already in world coordinates, to the scratch array. A square that would pass
the array's end is refused (logged once a frame): the caller flushes before that.
==================
*/
void rn_add_d3d_sprite(float w, float h, const float *centre, uint32_t ax, uint32_t ay,
                       uint32_t az)
{
    if (!sp_d3d_vertices)
        return;
    if (sp_d3d_vertex_count + 6u > static_cast<uint32_t>(SP_D3D_SCRATCH)) {
        if (rn_sprite_overflow_frame != game_frame_count) {
            rn_sprite_overflow_frame = game_frame_count;
            LOG_ERROR("Sprite list full : %d vertices", static_cast<int>(sp_d3d_vertex_count));
        }
        return;
    }
    MTT_vector normal = {0.0f, 0.0f, -1.0f};
    mt_rotate_vector(&normal, ax, ay, az);
    for (const RNSQ_corner &c : rn_square_corners) {
        MTT_vector p = {c.sx * w, c.sy * h, 0.0f};
        mt_rotate_vector(&p, ax, ay, az);
        sp_d3d_vertices[sp_d3d_vertex_count++] = {p.x + centre[0], p.y + centre[1],
                                                  p.z + centre[2], normal.x, normal.y, normal.z,
                                                  c.tu, c.tv};
    }
}

/*
==================
rn_draw_d3d_sprite_list

Draws the collected squares with one texture and the current world matrix; the count stays.
==================
*/
void rn_draw_d3d_sprite_list(const BMT_texture *texture)
{
    rn_set_sprite_texture("rn_draw_d3d_sprite_list", texture);
    if (sp_d3d_vertices && sp_d3d_vertex_count)
        rn_render_d3d_vertices(sp_d3d_vertices, sp_d3d_vertex_count);
}
