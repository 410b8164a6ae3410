// The spark and flash lines, the dust streaks that show the camera's speed, and the general
// sprites of the third pass.
#include "render/render.h"
#include "render/render_fx.h"
#include "render/render_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "platform/platform.h"
#include "ui/ui.h"

#include <cstdlib>

namespace {

constexpr int PROF_GEN_SPRITES = 61;
constexpr int PROF_LINES = 69;
constexpr uint32_t LINES_TEXTURE = 23;
constexpr float DUST_FAR = 130.0f;
constexpr uint32_t DUST_NEAR_RANGE = 15;

constexpr D3DMATERIAL7 rn_lines_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, 50.0f};

void rn_set_lines_stage()
{
    rnfx_set_identity_world("rn_render_lines");
    rnfx_set_stage_texture("rn_render_lines", &bm_textures[LINES_TEXTURE]);
}

void rn_append_vertex(float x, float y, float z, float u, float v)
{
    sp_d3d_vertices[sp_d3d_vertex_count++] = {x, y, z, x, y, z, u, v};
}

void rn_draw_line_list(const char *function)
{
    LOG_TRACE_AS(function, "Number of lines : %d", static_cast<int>(sp_d3d_vertex_count));
    if (sp_d3d_vertex_count == 0)
        return;
    in_dx.d3d_result = host_dev_draw_primitive(in_dx.device, HOST_PT_LINELIST, HOST_FVF_VERTEX,
                                               sp_d3d_vertices, sp_d3d_vertex_count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to Draw Index Primitive : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

void rn_replace_star(SPT_star *star, uint32_t range)
{
    sp_create_star(star, range, static_cast<float>(rn_view_window.proj_scale),
                   static_cast<float>(rn_view_window.half_width + rn_view_window.left),
                   static_cast<float>(rn_view_window.half_height + rn_view_window.top));
}

bool rn_inside_view(float x, float y)
{
    int32_t ix = cl_clamp_to_int(x), iy = cl_clamp_to_int(y);
    return rn_view_window.left < ix && ix < rn_view_window.right && rn_view_window.top < iy &&
           iy < rn_view_window.bottom;
}

// One dust point: projected afresh, appended as a streak, or placed anew ahead of the camera.
void rn_render_star(SPT_star *s)
{
    s->old_screen_x = s->screen_x;
    s->old_screen_y = s->screen_y;
    s->old_depth = s->depth;
    MTT_vector c = {s->x - sc_view.x, s->y - sc_view.y, s->z - sc_view.z};
    float streak[3] = {s->camera_x - sc_view.x, s->camera_y - sc_view.y, s->camera_z - sc_view.z};
    s->camera_x = sc_view.x;
    s->camera_y = sc_view.y;
    s->camera_z = sc_view.z;
    mt_inv_rotate_vector(&c, sc_view.ax, sc_view.ay, sc_view.az);
    float depth = c.z, old = s->old_depth;
    s->depth = depth;
    if ((depth < DUST_FAR || old < DUST_FAR) && (depth > CL_NEAR_LIMIT || old > CL_NEAR_LIMIT)) {
        // A point at or behind the camera has no screen position: it is placed anew like one
        // that left the view.
        if (depth <= 0.0f) {
            rn_replace_star(s, 130);
            return;
        }
        float scale = static_cast<float>(rn_view_window.proj_scale);
        s->screen_x = c.x / depth * scale + static_cast<float>(rn_view_window.half_width) +
                      static_cast<float>(rn_view_window.left);
        s->screen_y = c.y / depth * scale + static_cast<float>(rn_view_window.half_height) +
                      static_cast<float>(rn_view_window.top);
        if (rn_inside_view(s->screen_x, s->screen_y) &&
            rn_inside_view(s->old_screen_x, s->old_screen_y)) {
            rn_append_vertex(s->x, s->y, s->z, s->u, s->v);
            sp_d3d_vertices[sp_d3d_vertex_count] = {s->x - streak[0], s->y - streak[1],
                                                    s->z - streak[2], s->x, s->y, s->z, s->u, 0.5f};
            ++sp_d3d_vertex_count;
        } else {
            rn_replace_star(s, 130);
        }
    } else if (depth <= CL_NEAR_LIMIT && old <= CL_NEAR_LIMIT) {
        rn_replace_star(s, 130);
    } else {
        rn_replace_star(s, DUST_NEAR_RANGE);
    }
}

} // namespace

/*
==================
rn_render_lines

Every line in use as one additive line list; each vertex's normal is its own position.
==================
*/
void rn_render_lines()
{
    rn_set_lines_stage();
    d3d_set_material(&rn_lines_material);
    rnfx_set_blending(BLEND_SRCALPHA, BLEND_ONE);
    if (!sp_d3d_vertices)
        return;
    sp_d3d_vertex_count = 0;
    for (int i = 0; rn_lines && i < RN_MAX_LINES; ++i) {
        const RNT_line &l = rn_lines[i];
        if (!l.in_use)
            continue;
        rn_append_vertex(l.start[0], l.start[1], l.start[2], l.u, l.v);
        rn_append_vertex(l.end[0], l.end[1], l.end[2], l.u, l.v + 0.25f);
    }
    rn_draw_line_list("rn_render_lines");
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
}

/*
==================
rn_render_stars

The dust records first to last - 1: each streak runs along the camera's movement of the last
frame; points that leave the view or the depth range are placed anew.
==================
*/
void rn_render_stars(uint16_t first, uint16_t last)
{
    rn_set_lines_stage();
    if (!sp_d3d_vertices || !sp_stars)
        return;
    sp_d3d_vertex_count = 0;
    if (last > SP_MAX_STARS)
        last = SP_MAX_STARS;
    for (uint16_t i = first; i < last; ++i)
        if (sp_stars[i].in_use)
            rn_render_star(&sp_stars[i]);
    rn_draw_line_list("rn_render_stars");
}

/*
==================
rn_render_lines_and_dust

The lines unlit, then the dust lit by the ambient colour alone. Inside a bright atmosphere
(blue byte of the ambient colour 128 or less) there is no dust. Flag 0: the main view's dust.
==================
*/
void rn_render_lines_and_dust(uint8_t flag)
{
    ut_start_profile(PROF_LINES);
    rnfx_enable_light("rn_render_lines_and_dust", 0);
    d3d_set_render_state(RS_LIGHTING, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFFFFu);
    cl_view_primitive_count = 0;
    rn_render_lines();
    rnfx_enable_light("rn_render_lines_and_dust", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    rnfx_set_black_light("rn_render_lines_and_dust");
    d3d_set_render_state(RS_AMBIENT, rn_ambient_colour);
    if ((rn_ambient_colour & 0xFF) > 128) {
        if (flag == 0)
            rn_render_stars(0, 20);
        else
            rn_render_stars(20, 30);
    }
    rn_set_sun_light(1.0f, 1.0f);
    ut_end_profile(PROF_LINES);
}

/*
==================
rn_render_sprites

The sprites in use whose kind shares a bit with the mask, culled, farthest first, additive.
==================
*/
void rn_render_sprites(uint16_t kind_mask)
{
    if (!rn_sprites || !cl_cull_list)
        return;
    cl_cull_count = 0;
    for (uint32_t i = 0; i < RN_MAX_SPRITES && cl_cull_count < CL_MAX_OBJECTS; ++i) {
        RNT_sprite &s = rn_sprites[i];
        if (!s.in_use || !(s.kind & kind_mask))
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &s;
        o.index = i;
        o.hidden = 1;
        o.world[0] = s.x;
        o.world[1] = s.y;
        o.world[2] = s.z;
        o.radius = s.radius;
    }
    cl_cull_objects(0);
    qsort(cl_cull_list, cl_cull_count, sizeof(CLT_cull_object), cl_compare_far_first);
    rnfx_set_blending(BLEND_SRCCOLOR, BLEND_ONE);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        if (o.hidden)
            continue;
        const RNT_sprite *s = static_cast<const RNT_sprite *>(o.object);
        const float centre[3] = {s->x, s->y, s->z};
        rn_draw_d3d_sprite(s->radius, s->radius, centre, sc_view.ax, sc_view.ay, sc_view.az,
                           s->texture);
    }
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
}

/*
==================
rn_render_gen_sprites

The third pass's general sprites (kind bit 128), unlit and two-sided.
==================
*/
void rn_render_gen_sprites()
{
    ut_start_profile(PROF_GEN_SPRITES);
    LOG_TRACE("Render Sprites");
    rnfx_enable_light("rn_render_gen_sprites", 0);
    d3d_set_render_state(RS_LIGHTING, 0);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFF);
    cl_view_primitive_count = 0;
    rn_render_sprites(128);
    ut_end_profile(PROF_GEN_SPRITES);
}
