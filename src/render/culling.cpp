// The cull lists: objects in camera space, their level of detail and their depth order.
#include "render/render.h"
#include "render/render_local.h"

#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>

CLT_view_object *cl_view_objects = nullptr;
uint32_t cl_view_object_count = 0;
CLT_cull_object *cl_cull_list = nullptr;
uint32_t cl_cull_count = 0;
CLT_cull_object *mouse_sel_objects = nullptr;
uint32_t mouse_sel_object_count = 0;
CLT_view_primitive *cl_view_primitives = nullptr;
uint16_t cl_view_primitive_count = 0;

/*
==================
cl_clamp_to_int

Truncates toward zero, clamped to the 32-bit range; NaN gives 0.
==================
*/
int32_t cl_clamp_to_int(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f) // the largest float below 2^31
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

/*
==================
cl_clamp_to_uint

Truncates toward zero, clamped to 0 .. the largest u32; NaN gives 0.
==================
*/
uint32_t cl_clamp_to_uint(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967040.0f) // the largest float below 2^32
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

namespace {

void cl_to_camera(const float world[3], float out[3])
{
    MTT_vector v = {world[0] - sc_view.x, world[1] - sc_view.y, world[2] - sc_view.z};
    mt_inv_rotate_vector(&v, sc_view.ax, sc_view.ay, sc_view.az);
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

uint16_t cl_lod_of(float proj_radius)
{
    if (proj_radius < 20.0f)
        return 3;
    if (proj_radius < 40.0f)
        return 2;
    if (proj_radius < 60.0f)
        return 1;
    return 0;
}

bool cl_always_in_view(const RNT_poly *p)
{
    if (p->kind == RN_KIND_BEAM || p->kind == RN_KIND_NEBULA)
        return true;
    bool planet_like = p->kind == RN_KIND_PLANET || p->kind == RN_KIND_ATMOSPHERE ||
                       p->kind == RN_KIND_PLANET_LIKE;
    return planet_like && p == fr_active;
}

} // namespace

/*
==================
cl_cull_objects

Each entry of the cull list into camera space and onto the screen with the view window's scale:
hidden when wholly behind the near limit (unless the flag says otherwise; the old level of detail
and screen position stay), off screen, or under 3 pixels; else a level of detail by size. A centre
on the camera itself is on screen at level of detail 0: the effects of the ship the camera sits in
(its tractor beam, its lights) must still be drawn.
==================
*/
void cl_cull_objects(uint8_t flag)
{
    ut_start_profile(PROF_CULL_OBJECTS);
    cl_view_object_count = 0;
    const int32_t a = (rn_view_window.right - rn_view_window.left) / 2;
    const int32_t b = (rn_view_window.bottom - rn_view_window.top) / 2;
    const float scale = static_cast<float>(rn_view_window.proj_scale);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        CLT_cull_object &o = cl_cull_list[i];
        cl_to_camera(o.world, o.camera);
        if (o.camera[2] + o.radius <= CL_NEAR_LIMIT) {
            o.hidden = flag == 0 ? 1 : 0;
            continue;
        }
        // A centre at or behind the camera whose sphere reaches past the near limit is taken
        // at the sphere's front, as large as it can be: depth 0 would divide by zero.
        if (o.camera[2] > 0.0f) {
            o.proj_radius = o.radius / o.camera[2] * scale;
        } else {
            o.camera[2] += o.radius;
            o.proj_radius = scale * o.radius;
        }
        o.screen_x = cl_clamp_to_int(o.camera[0] / o.camera[2] * scale);
        o.screen_y = cl_clamp_to_int(o.camera[1] / o.camera[2] * scale);
        float sx = static_cast<float>(o.screen_x), sy = static_cast<float>(o.screen_y);
        float pr = o.proj_radius;
        if (sx + pr <= static_cast<float>(-a) || static_cast<float>(a) <= sx - pr ||
            sy + pr <= static_cast<float>(-b) || static_cast<float>(b) <= sy - pr) {
            o.hidden = 1;
            continue;
        }
        if (cl_clamp_to_uint(pr) < 3) {
            o.hidden = 1;
            o.lod = 3;
            continue;
        }
        o.hidden = 0;
        o.lod = cl_lod_of(pr);
    }
    ut_end_profile(PROF_CULL_OBJECTS);
}

/*
==================
cl_cull_polygons

The in-use "Polygons" records of the given kinds into the view lists, sized by their model's
radius (not the record's scale). Records naming no model are passed over.
==================
*/
void cl_cull_polygons(uint32_t kind_mask)
{
    cl_view_object_count = 0;
    if (!rn_polys)
        return;
    const float a = static_cast<float>((rn_view_window.right - rn_view_window.left) / 2);
    const float b = static_cast<float>((rn_view_window.bottom - rn_view_window.top) / 2);
    const float scale = static_cast<float>(rn_view_window.proj_scale);
    for (int i = 0; i < RN_MAX_POLYS; ++i) {
        RNT_poly *p = &rn_polys[i];
        if (!p->in_use || !(p->kind & kind_mask))
            continue;
        if (!sp_poly_table || p->poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
            !sp_poly_table[p->poly_def_id].model)
            continue;
        const SPT_d3d_poly_def *model = sp_poly_table[p->poly_def_id].model;
        const float world[3] = {p->x, p->y, p->z};
        cl_to_camera(world, p->camera);
        bool always = cl_always_in_view(p);
        if (always)
            p->camera[2] = CL_ALWAYS_DEPTH;
        float depth = p->camera[2];
        if (depth <= CL_NEAR_LIMIT)
            continue;
        float pr = model->radius / depth * scale;
        float sx = p->camera[0] / depth * scale;
        float sy = p->camera[1] / depth * scale;
        bool in_view = always || (-a < sx + pr && sx - pr < a && -b < sy + pr && sy - pr < b);
        if (!in_view) {
            p->screen_x = CL_OFF_SCREEN;
            p->screen_y = CL_OFF_SCREEN;
            continue;
        }
        p->screen_x = cl_clamp_to_int(sx);
        p->screen_y = cl_clamp_to_int(sy);
        if (p->kind == RN_KIND_PRIMITIVE) {
            if (cl_view_primitive_count < CL_MAX_PRIMITIVES) {
                CLT_view_primitive &v = cl_view_primitives[cl_view_primitive_count++];
                v = {3, p, {0, 0, 0}, pr, p->screen_x, p->screen_y, depth};
            }
            continue;
        }
        if (cl_clamp_to_uint(pr) >= 3 && cl_view_object_count < CL_MAX_OBJECTS)
            cl_view_objects[cl_view_object_count++] = {0, p};
    }
}

/*
==================
cl_compare_near_first

A comparator for qsort: the smaller camera-space depth first. Equal depths give 1, so the
result is never 0, as the renderers expect.
==================
*/
int cl_compare_near_first(const void *a, const void *b)
{
    const CLT_cull_object *p = static_cast<const CLT_cull_object *>(a);
    const CLT_cull_object *q = static_cast<const CLT_cull_object *>(b);
    return p->camera[2] < q->camera[2] ? -1 : 1;
}

/*
==================
cl_compare_far_first

The deepest first, for blended objects drawn back to front; never 0.
==================
*/
int cl_compare_far_first(const void *a, const void *b)
{
    const CLT_cull_object *p = static_cast<const CLT_cull_object *>(a);
    const CLT_cull_object *q = static_cast<const CLT_cull_object *>(b);
    return p->camera[2] > q->camera[2] ? -1 : 1;
}

/*
==================
cl_add_mouse_sel_objects

Copies each visible cull entry under the mouse pointer to the mouse-selection list; objects
filling half the screen or more are never picked.
==================
*/
void cl_add_mouse_sel_objects()
{
    const float mx = static_cast<float>(game_mouse_x - sc_screen.half_width);
    const float my = static_cast<float>(game_mouse_y - sc_screen.half_height);
    const float limit = static_cast<float>(sc_screen.width >> 1);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        if (o.hidden || !(o.proj_radius < limit))
            continue;
        float sx = static_cast<float>(o.screen_x), sy = static_cast<float>(o.screen_y);
        float pr = o.proj_radius;
        if (sx - pr < mx && mx < sx + pr && sy - pr < my && my < sy + pr &&
            mouse_sel_object_count < CL_MAX_OBJECTS)
            mouse_sel_objects[mouse_sel_object_count++] = o;
    }
}

/*
==================
cl_det_squadron_screen_pos

The squadron's ships' screen positions from the ship pass's cull list.
==================
*/
void cl_det_squadron_screen_pos()
{
    if (!kzshsq_squadron_ships)
        return;
    for (uint32_t s = 0; s < kzshsq_squadron_count && s < static_cast<uint32_t>(KZ_MAX_SHIPS); ++s) {
        KZSHT_squadron_ship &q = kzshsq_squadron_ships[s];
        q.shown = 0;
        for (uint32_t i = 0; i < cl_cull_count; ++i) {
            const CLT_cull_object &o = cl_cull_list[i];
            if (o.hidden || o.type != 1 || o.index != q.ship)
                continue;
            q.shown = 1;
            q.screen_x = o.screen_x;
            q.screen_y = o.screen_y;
            q.proj_radius = o.proj_radius;
        }
    }
}

/*
==================
cl_det_aggressor_screen_pos

The markers of the ships attacking the player, while the player's ship carries the scanners
that show them: camera-space positions always, screen positions when in view.
==================
*/
void cl_det_aggressor_screen_pos()
{
    if (!kz_ships || kz_ships[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] == 0)
        return;
    for (uint32_t r = 0; r < rd_aggressor_count && r < RD_MAX_AGGRESSORS; ++r) {
        RDT_aggressor_marker &m = rd_aggressor_markers[r];
        m.ship = rd_aggressor_rows[r].ship;
        m.shown = 0;
        for (uint32_t i = 0; i < cl_cull_count; ++i) {
            const CLT_cull_object &o = cl_cull_list[i];
            if (o.type != 1 || o.index != m.ship)
                continue;
            std::memcpy(m.camera, o.camera, sizeof m.camera);
            if (!o.hidden) {
                m.shown = 1;
                m.screen_x = o.screen_x;
                m.screen_y = o.screen_y;
                m.proj_radius = o.proj_radius;
            }
        }
    }
}
