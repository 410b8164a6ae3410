// The weapons in flight: continuous beams, missiles with their exhaust flames, and the rail-gun,
// plasma-cannon and laser shots.
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "geometry/geometry_lathe.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

namespace {

// Each profile id is passed to ut_start_profile at the top of its render function and to
// ut_end_profile at the end.
constexpr int PROF_GUN_FIRE = 60;
constexpr int PROF_BEAMS = 68;
constexpr int PROF_MISSILES = 70;

// The material for missile bodies: white diffuse and ambient with a dim specular of power 50 and
// no emissive, so the body's shade comes from the scene lights.
const D3DMATERIAL7 rnwp_body_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f},
                                         {0, 0, 0, 0}, 50.0f};
// The flame material has only a white emissive term, so a flame drawn with lighting on keeps its
// colour whatever the lights do.
const D3DMATERIAL7 rnwp_flame_material = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                          {1, 1, 1, 0}, 0.0f};
// The material for shots: emissive white plus a diffuse alpha of 1, which the SRCALPHA blending of
// the gun-fire pass reads.
const D3DMATERIAL7 rnwp_shot_material = {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0},
                                         {1, 1, 1, 0}, 0.0f};

// Returns to opaque drawing (source ONE, destination ZERO, no alpha or colour-key blending). Every
// pass in this file ends with it, so the next pass never inherits additive blending.
void rnwp_restore_blending()
{
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

// Rebuilds the shared cull list from scratch with one entry per live missile. Each entry starts
// hidden, and the render loops draw only entries that are no longer hidden after cl_cull_objects.
void rnwp_cull_missiles()
{
    cl_cull_count = 0;
    for (uint32_t i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i) {
        KZMST_missile &m = kzms_missiles[i];
        if (!m.poly.in_use)
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &m;
        o.index = i;
        o.hidden = 1;
        o.world[0] = m.poly.x;
        o.world[1] = m.poly.y;
        o.world[2] = m.poly.z;
        // The bounding radius is the design's half length, or 0 when the row index is past the
        // missile table.
        o.radius = m.row < static_cast<uint32_t>(SDWD_MISSILES) ? sdwd_missiles[m.row].half_length : 0.0f;
    }
    cl_cull_objects(0);
}

// One shot mesh through the dynamic buffer, never more vertices than the mesh holds.
void rnwp_draw_mesh(SPT_d3d_poly_def *mesh, uint32_t max_vertices)
{
    if (!mesh)
        return;
    // Draws no more vertices than the caller's limit: a 500-vertex mesh with a limit of 300 sends
    // 300.
    uint32_t n = mesh->vertex_count < max_vertices ? mesh->vertex_count : max_vertices;
    rn_render_d3d_ivertices(sp_poly_def_vertices(mesh), n, mesh->indexes, mesh->index_count);
}

} // namespace

/*
==================
rnwp_render_beams

The continuous beams: placed models of kind 0x20, unlit and added over the scene.
==================
*/
void rnwp_render_beams()
{
    ut_start_profile(PROF_BEAMS);
    rnfx_enable_light("rnwp_render_beams", 0);
    // Beams are unlit and drawn from both sides. Ambient is full white.
    d3d_set_render_state(RS_LIGHTING, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFFFFu);
    // ONE/INVSRCCOLOR gives src + dst*(1-src), which brightens what lies behind a beam without
    // going past white.
    rnfx_set_blending(BLEND_ONE, BLEND_INVSRCCOLOR);
    cl_view_primitive_count = 0;
    // With no view objects or poly table the pass draws nothing, but the primitive count is still
    // cleared.
    if (cl_view_objects && rn_polys) {
        cl_cull_polygons(RN_KIND_BEAM);
        rn_cull_faces(rn_view_window.half_width, rn_view_window.half_height, 0.0f);
    }
    rnwp_restore_blending();
    ut_end_profile(PROF_BEAMS);
}

/*
==================
rnwp_render_missiles

Missile bodies lit, then their flames added at their tails. The forward flame copy of the
designs is rebuilt long for them, after the ships have drawn theirs.
==================
*/
void rnwp_render_missiles()
{
    LOG_TRACE("Render Missiles");
    ut_start_profile(PROF_MISSILES);
    RNT_poly flame;
    rn_init_poly(&flame);
    flame.kind = RN_KIND_MISSILE;
    flame.colour = 0xDF00;
    uint32_t flame_id = sd_thrust_pd_ids[1];
    // Rebuilds the flame model at index 1 from the one at index 0, stretched 7 times along z.
    sdshen_scale_thrust_poly(flame_id, sd_thrust_pd_ids[0], 1.0f, 1.0f, 7.0f);
    rnfx_enable_light("rnwp_render_missiles", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, rn_system_ambient_colour());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    // With no cull list the count is set to 0, so both loops below do nothing.
    if (cl_cull_list)
        rnwp_cull_missiles();
    else
        cl_cull_count = 0;
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_material(&rnwp_body_material);
    LOG_TRACE("Number of Misiles %d", static_cast<int>(cl_cull_count));
    // All bodies are drawn opaque before any additive flame, so a flame never sits under a body
    // drawn after it.
    for (uint32_t i = 0; i < cl_cull_count; ++i)
        if (!cl_cull_list[i].hidden)
            rn_render_poly(&static_cast<KZMST_missile *>(cl_cull_list[i].object)->poly, 0.0f);
    rnfx_set_blending(BLEND_ONE, BLEND_INVSRCCOLOR);
    d3d_set_material(&rnwp_flame_material);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        if (cl_cull_list[i].hidden)
            continue;
        const KZMST_missile *m = static_cast<const KZMST_missile *>(cl_cull_list[i].object);
        const SDWDT_missile *row =
            m->row < static_cast<uint32_t>(SDWD_MISSILES) ? &sdwd_missiles[m->row] : nullptr;
        // The tail lies half a length behind the centre along local -z. It is then turned by the
        // missile's angles: an unturned missile at z=10 with half length 2 puts its flame at z=8.
        MTT_vector tail = {0.0f, 0.0f, row ? -row->half_length : 0.0f};
        mt_rotate_vector(&tail, m->poly.ax, m->poly.ay, m->poly.az);
        flame.x = m->poly.x + tail.x;
        flame.y = m->poly.y + tail.y;
        flame.z = m->poly.z + tail.z;
        flame.scale = row ? row->body_radius : 1.0f;
        flame.ax = m->poly.ax;
        flame.ay = m->poly.ay;
        flame.az = m->poly.az;
        flame.poly_def_id = flame_id;
        rn_render_poly(&flame, 0.0f);
    }
    rnwp_restore_blending();
    ut_end_profile(PROF_MISSILES);
}

/*
==================
rnwp_render_gun_fire

All shots of a kind in one indexed draw, additive and without Z writes, so overlapping shots
brighten and never hide what follows.
==================
*/
void rnwp_render_gun_fire()
{
    LOG_TRACE("Render Gun Fire");
    ut_start_profile(PROF_GUN_FIRE);
    // SRCALPHA/ONE adds the shot's colour, scaled by its alpha, onto the frame.
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    d3d_set_material(&rnwp_shot_material);
    // The identity world transform means the shot vertices are placed exactly as the meshes hold
    // them.
    rnfx_set_identity_world("rnwp_render_gun_fire");
    // The rail mesh's texture is bound once and used for all three draws below.
    rnfx_set_stage_texture("rnwp_render_gun_fire",
                           kzgn_rail_mesh ? kzgn_rail_mesh->texture : nullptr);
    host_dev_set_texture_stage_state(in_dx.device, 0, TSS_ADDRESS, TADDRESS_CLAMP);
    rnwp_draw_mesh(kzgn_rail_mesh, KZGN_RAIL_MESH_VERTICES);
    rnwp_draw_mesh(kzgn_beam_mesh, KZGN_BEAM_MESH_VERTICES);
    rnwp_draw_mesh(kzgn_laser_mesh, KZGN_LASER_MESH_VERTICES);
    rnwp_restore_blending();
    // Back-face culling and Z writes are turned back on after the pass.
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    ut_end_profile(PROF_GUN_FIRE);
}
