// The particle pass: every live particle as a camera-facing square of its current sprite frame,
// farthest first, added over the scene in batches of one texture.
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "platform/platform.h"

#include <cstdlib>

namespace {

constexpr int PROF_RENDER_PARTICLES = 66;
constexpr uint16_t RNPT_MAX_VERTICES = 12990; // a batch is cut above this count

constexpr D3DMATERIAL7 rnpt_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, 50.0f};

uint16_t rnpt_index_count = 0;

// One quad of the particle's frame facing the camera, appended to the scratch lists.
void rnpt_add_d3d_sprite(const PTT_particle *p, const PTT_sprite_frame *f)
{
    float s = p->size;
    MTT_vector a = {-s, -s, 0.0f}, b = {s, -s, 0.0f};
    mt_rotate_vector(&a, sc_view.ax, sc_view.ay, sc_view.az);
    mt_rotate_vector(&b, sc_view.ax, sc_view.ay, sc_view.az);
    uint16_t n = sp_d3d_vertex_count;
    D3DVERTEX *v = &sp_d3d_vertices[n];
    v[0] = {p->x + a.x, p->y + a.y, p->z + a.z, 0, 0, -1, f->tu0, f->tv0};
    v[1] = {p->x - b.x, p->y - b.y, p->z - b.z, 0, 0, -1, f->tu0, f->tv1};
    v[2] = {p->x - a.x, p->y - a.y, p->z - a.z, 0, 0, -1, f->tu1, f->tv1};
    v[3] = {p->x + b.x, p->y + b.y, p->z + b.z, 0, 0, -1, f->tu1, f->tv0};
    const uint16_t quad[6] = {n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 3),
                              static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2),
                              static_cast<uint16_t>(n + 3)};
    for (uint16_t i : quad)
        sp_d3d_vert_indexes[rnpt_index_count++] = i;
    sp_d3d_vertex_count = static_cast<uint16_t>(n + 4);
}

void rnpt_draw_d3d_sprite_list(const BMT_texture *texture)
{
    rnfx_set_stage_texture("rnpt_draw_d3d_sprite_list", texture);
    rn_render_d3d_ivertices(sp_d3d_vertices, sp_d3d_vertex_count, sp_d3d_vert_indexes,
                            rnpt_index_count);
    sp_d3d_vertex_count = 0;
    rnpt_index_count = 0;
}

void rnpt_cull_particles()
{
    cl_cull_count = 0;
    for (uint32_t i = 0; i < PT_MAX_PARTICLES && cl_cull_count < CL_MAX_OBJECTS; ++i) {
        const PTT_particle &p = pt_particles[i];
        if (!p.in_use)
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &pt_particles[i];
        o.index = i;
        o.hidden = 1;
        o.world[0] = p.x;
        o.world[1] = p.y;
        o.world[2] = p.z;
        o.radius = p.size;
    }
    cl_cull_objects(0);
    qsort(cl_cull_list, cl_cull_count, sizeof(CLT_cull_object), cl_compare_far_first);
}

} // namespace

/*
==================
rnpt_render_particles

Batches are cut where the texture changes in the sorted order, so far-to-near holds across
textures, and before the scratch lists fill (2166 quads at most). No world matrix is set: the
vapour trails just before leave the identity.
==================
*/
void rnpt_render_particles()
{
    LOG_TRACE("Render Particles");
    ut_start_profile(PROF_RENDER_PARTICLES);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFF);
    d3d_set_render_state(RS_COLORVERTEX, 0);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_material(&rnpt_material);
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    if (pt_particles && cl_cull_list && sp_d3d_vertices && sp_d3d_vert_indexes) {
        rnpt_cull_particles();
        sp_d3d_vertex_count = 0;
        rnpt_index_count = 0;
        const BMT_texture *batch = nullptr;
        for (uint32_t i = 0; i < cl_cull_count; ++i) {
            if (cl_cull_list[i].hidden)
                continue;
            const PTT_particle *p = static_cast<const PTT_particle *>(cl_cull_list[i].object);
            if (batch && p->texture != batch)
                rnpt_draw_d3d_sprite_list(batch);
            if (sp_d3d_vertex_count > RNPT_MAX_VERTICES || rnpt_index_count + 6 > SP_D3D_SCRATCH)
                rnpt_draw_d3d_sprite_list(batch);
            batch = p->texture;
            rnpt_add_d3d_sprite(p, &p->frames[p->current_frame & 15]);
        }
        if (sp_d3d_vertex_count > 0)
            rnpt_draw_d3d_sprite_list(batch);
    }
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    ut_end_profile(PROF_RENDER_PARTICLES);
}
