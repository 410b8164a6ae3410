// The bodies of the current system: the sun with its glare, the planets farthest first with their
// atmosphere shells and rings, and the name boxes while the left Alt key is held.
#include "render/render.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float RNSL_SUN_SCALE = 0.001f; // the sun is drawn in a space shrunk 1000 times
constexpr float RNSL_GLARE_FACTOR = 1.75f;
constexpr int RNSL_GLARE_SLOT = 6;      // "textures/sun_mask.bmp"
constexpr int RNSL_NEAR_SLOT_0 = 95;
constexpr int RNSL_NEAR_SLOT_1 = 96;
constexpr int RNSL_SURFACE_SLOT = 107;
constexpr uint32_t RNSL_NO_RING = 0xFFFFFFFFu;
constexpr float RNSL_LABEL_ANCHOR = 0.79f;

constexpr D3DMATERIAL7 rnsl_sun_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 rnsl_planets_material = {
    {1, 1, 1, 0.7f}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 0.8f}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 rnsl_body_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 0.8f}, {0, 0, 0, 0}, 50.0f};

bool rnsl_on_map()
{
    return sc_screen_mode == SC_GALACTIC_MAP || sc_screen_mode == SC_GALAXY_EDIT;
}

void rnsl_clear_depth(bool logged)
{
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (logged && in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("rnsl_render_sun", "Failed to Z Buffer : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

void rnsl_blend(uint32_t source, uint32_t dest)
{
    d3d_set_render_state(RS_SRCBLEND, source);
    d3d_set_render_state(RS_DESTBLEND, dest);
}

BMT_texture *rnsl_slot(uint32_t slot)
{
    return slot < static_cast<uint32_t>(BM_MAX_TEXTURES) ? &bm_textures[slot] : nullptr;
}

// The planet count of "Planet", never past the table.
uint32_t rnsl_planet_count()
{
    if (!sl_planets)
        return 0;
    return std::min(sl_system_state.planet_count, static_cast<uint32_t>(PL_MAX_PLANETS));
}

// How far the camera is from the nearest point of the planet's ring, world units.
float rnsl_ring_distance(const PLT_planet *planet)
{
    const RNT_poly *body = planet->poly;
    MTT_vector v = {sc_view.x - body->x, sc_view.y - body->y, sc_view.z - body->z};
    mt_inv_rotate_vector(&v, body->ax, body->ay, body->az);
    // The ring lies in the model's x-z plane, between its two radii.
    const float out = std::sqrt(v.x * v.x + v.z * v.z);
    const float inner = planet->ring_inner_radius * body->scale, outer = planet->ring_outer_radius * body->scale;
    const float aside = out < inner ? inner - out : (out > outer ? out - outer : 0.0f);
    return std::sqrt(aside * aside + v.y * v.y);
}

// In flight, a camera within the ring asteroids' range of the ring of the planet whose field is
// being built is inside that field, where the flat sheet has no place: from a few units off its
// plane it would fill half the view with one texel, before the field's first asteroids (which then
// keep the sheet away) are made. Other planets' rings have no field and are always drawn.
void rnsl_draw_ring(const PLT_planet *planet, bool in_flight)
{
    const bool map = rnsl_on_map();
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    rnsl_blend(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
    if (!map) {
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        d3d_set_render_state(RS_COLORKEYENABLE, 1);
    }
    const RNT_poly *body = planet->poly;
    RNT_poly ring;
    rn_init_poly(&ring);
    ring.x = body->x;
    ring.y = body->y;
    ring.z = body->z;
    ring.scale = body->scale;
    ring.ax = body->ax;
    ring.ay = body->ay;
    ring.az = body->az;
    ring.render_mode = RN_MODE_UNCHANGED;
    ring.poly_def_id = planet->ring_poly_id;
    if (!in_flight || planet != fr_planet || !(rnsl_ring_distance(planet) < FRRG_NEAR_RANGE))
        rn_render_poly(&ring, 0.0f);
    rnsl_blend(BLEND_ONE, BLEND_ZERO);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    if (!map) {
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
        d3d_set_render_state(RS_COLORKEYENABLE, 1);
    }
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
}

void rnsl_draw_label(const PLT_planet *planet, uint32_t index)
{
    const RNT_poly *body = planet->poly;
    MTT_vector v = {body->x - sc_view.x, body->y - sc_view.y, body->z - sc_view.z};
    mt_inv_rotate_vector(&v, sc_view.ax, sc_view.ay, sc_view.az);
    // A body at or behind the camera has no place on the screen; dividing by its depth would
    // divide by zero or mirror it into view.
    if (!(v.z > 0.0f))
        return;
    const RNT_view_window &w = rn_view_window;
    const float scale = static_cast<float>(w.proj_scale);
    // The projection is centred on the view window, so its corner is added as well as its half
    // sizes: without it a scene drawn into a pane (the cockpit's) would put every name box as far
    // up and left of its body as the pane lies from the screen's corner.
    int32_t x = cl_clamp_to_int(v.x / v.z * scale) + w.left + w.half_width;
    int32_t y = cl_clamp_to_int(v.y / v.z * scale) + w.top + w.half_height;
    float r = planet->radius / v.z * scale;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (!(fx + r > static_cast<float>(w.left) && fx - r < static_cast<float>(w.right) &&
          fy + r > static_cast<float>(w.top) && fy - r < static_cast<float>(w.bottom) &&
          3.0f * r < v.z))
        return;

    char text[96];
    if (index == 0) {
        int32_t star = sl_system_state.star;
        if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
            return;
        gldb_det_star_name(&gl_galaxy_db[star], text, sizeof text);
    } else {
        std::snprintf(text, sizeof text, "Planet : %.*s", PL_NAME_SIZE - 1, planet->name);
    }
    int32_t anchor = cl_clamp_to_int(r * RNSL_LABEL_ANCHOR);
    x += anchor;
    y -= anchor;
    const RNDDT_font &f = rndd_font;
    int32_t width = static_cast<int32_t>(std::strlen(text)) * f.glyph_width + 4;
    wn_simple_window(x - 2, y - 4, width, f.glyph_height + 5, &in_window_settings.frame_colour,
                     &gl_label_back_colour);
    rndd_draw_str(nullptr, text, in_window_settings.text_colour, x, y, f.sheet, f.glyph_width,
                  f.glyph_height, f.cell_size);
}

void rnsl_set_atmos_material(const float colour[3], float scale, float alpha, float ambient)
{
    D3DMATERIAL7 m = {};
    m.diffuse = {colour[0] * scale, colour[1] * scale, colour[2] * scale, alpha};
    m.ambient = {colour[0] * ambient, colour[1] * ambient, colour[2] * ambient, 1.0f};
    m.specular = {0.2f, 0.2f, 0.2f, 0.2f};
    m.power = 50.0f;
    d3d_set_material(&m);
}

} // namespace

/*
==================
rnsl_atmosphere_alpha

Thicker fog makes the haze and the clouds denser, at most 0.936.
==================
*/
float rnsl_atmosphere_alpha(float fog_density)
{
    if (!(fog_density > 1.0f))
        return 0.6f;
    return std::min(fog_density - 1.0f, 0.4f) * 2.1f * 0.4f + 0.6f;
}

/*
==================
rnsl_override_slot

The high-detail texture that stands in for a planet's own while it exists. A slot word still
requested or generating carries its flag, so it never equals a finished number.
==================
*/
int32_t rnsl_override_slot(uint32_t planet_number)
{
    if (rnsl_on_map())
        return nptx_near_planet_slot[1] == (planet_number | NPTX_FOR_MAP) ? RNSL_NEAR_SLOT_1 : -1;
    if (fr_text_planet >= 0 && static_cast<uint32_t>(fr_text_planet) == planet_number)
        return RNSL_SURFACE_SLOT;
    if (nptx_near_planet_slot[1] == planet_number)
        return RNSL_NEAR_SLOT_1;
    if (nptx_near_planet_slot[0] == planet_number)
        return RNSL_NEAR_SLOT_0;
    return -1;
}

/*
==================
rnsl_render_sun

The sun and its glare in a space shrunk 1000 times around the origin, same direction, same
apparent size, so the far body never meets the depth range's end. The glare takes the sun colour
under the black light the star layer left; the sun model is then lit by the ambient white alone.
==================
*/
void rnsl_render_sun(PLT_planet *planets, uint32_t sun_colour)
{
    LOG_TRACE("Start Render Sun");
    RNT_poly *sun = planets ? planets[0].poly : nullptr;
    if (!sun)
        return;
    ut_start_profile(PROF_SUN);
    rnsl_clear_depth(true);

    const float saved[3] = {sun->x, sun->y, sun->z};
    sun->x /= 1000.0f;
    sun->y /= 1000.0f;
    sun->z /= 1000.0f;
    sun->scale = RNSL_SUN_SCALE;
    d3d_set_view_transform(sc_view.x / 1000.0f, sc_view.y / 1000.0f, sc_view.z / 1000.0f,
                           sc_view.ax, sc_view.ay, sc_view.az);

    d3d_set_material(&rnsl_sun_material);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    rn_enable_light("rnsl_render_sun", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    rnsl_blend(BLEND_SRCCOLOR, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_AMBIENT, sun_colour);

    // The glare's size comes through the model's "Poly Table" id: none, no glare.
    if (const SPT_d3d_poly_def *model = rn_poly_model(sun)) {
        float half = model->radius * RNSL_SUN_SCALE * RNSL_GLARE_FACTOR;
        const float centre[3] = {sun->x, sun->y, sun->z};
        rn_draw_d3d_sprite(half, half, centre, sc_view.ax, sc_view.ay, sc_view.az,
                           &bm_textures[RNSL_GLARE_SLOT]);
    }

    rnsl_blend(BLEND_ONE, BLEND_ZERO);
    rn_enable_light("rnsl_render_sun", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    const float black[3] = {0.0f, 0.0f, 0.0f};
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    HostLight light = rn_point_light(black, black, camera);
    rn_set_light("rnsl_render_sun", &light);
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFF);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    rn_render_poly(sun, 0.0f);

    sun->scale = 1.0f;
    sun->x = saved[0];
    sun->y = saved[1];
    sun->z = saved[2];
    d3d_set_view_transform(sc_view.x, sc_view.y, sc_view.z, sc_view.ax, sc_view.ay, sc_view.az);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    ut_end_profile(PROF_SUN);
}

/*
==================
rnsl_render_atmosphere

The shell twice over the whole body: an additive untextured haze, then the clouds. The shell
model's texture is rewritten on every draw, so it holds the cloud texture afterwards.
==================
*/
void rnsl_render_atmosphere(PLT_planet *planet)
{
    RNT_poly *shell = planet->atmos_poly;
    SPT_d3d_poly_def *model = rn_poly_model(shell);
    if (!model)
        return;
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    rnsl_blend(BLEND_SRCCOLOR, BLEND_ONE);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);

    const float density = planet->fog_density;
    const float alpha = rnsl_atmosphere_alpha(density);
    rnsl_set_atmos_material(planet->atmos_sky_tint, shell->scale, alpha, 0.8f);
    model->texture = nullptr;
    shell->texture_override = nullptr;
    shell->second_texture = nullptr;
    rn_render_poly(shell, 0.0f);

    // Denser clouds cover more: their alpha rather than their colour weighs them.
    rnsl_blend(density > 1.0f ? BLEND_SRCALPHA : BLEND_SRCCOLOR, BLEND_INVSRCCOLOR);
    rnsl_set_atmos_material(planet->atmos_cloud_colour, shell->scale, alpha, 1.0f);
    BMT_texture *clouds = rnsl_slot(planet->atmos_texture);
    model->texture = clouds;
    shell->texture_override = clouds;
    shell->second_texture = nullptr;
    rn_render_poly(shell, 0.0f);

    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    rnsl_blend(BLEND_ONE, BLEND_ZERO);
    d3d_set_material(&rnsl_planets_material);
}

namespace {

void rnsl_draw_planet(PLT_planet *planet, bool in_flight)
{
    RNT_poly *body = planet->poly;
    if (!body)
        return;
    rnsl_clear_depth(false);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_material(&rnsl_body_material);
    int32_t slot = rnsl_override_slot(planet->number);
    body->texture_override = slot >= 0 ? &bm_textures[slot] : nullptr;
    rn_render_poly(body, 0.0f);
    body->texture_override = nullptr;
    d3d_set_render_state(RS_ZWRITEENABLE, 1);

    if (planet->atmos_poly) {
        rnsl_clear_depth(false);
        rnsl_render_atmosphere(planet);
    }
    if (planet->ring_poly_id != RNSL_NO_RING && planet->ring_poly_id != SP_NO_POLY_DEF)
        rnsl_draw_ring(planet, in_flight);
}

} // namespace

/*
==================
rnsl_render_planet

One body on a depth buffer of its own, with the high-detail texture standing in while it
exists; the shell on a cleared buffer again, so it covers the whole body and a ring after it is
not hidden by the body.
==================
*/
void rnsl_render_planet(PLT_planet *planet)
{
    rnsl_draw_planet(planet, false);
}

/*
==================
rnsl_draw_planet_labels

A name box at the upper right of each body on screen that is not near, in record order; the
cull list is not used, so a body too small to draw is still named.
==================
*/
void rnsl_draw_planet_labels()
{
    if (!di_keys[DIK_LMENU])
        return;
    const uint32_t count = rnsl_planet_count();
    for (uint32_t i = 0; i < count; ++i)
        if (sl_planets[i].poly)
            rnsl_draw_label(&sl_planets[i], i);
}

namespace {

// The radius of the largest sphere about the origin inside a closed model whose faces all face
// away from the origin (a planet's sphere): the nearest of its faces' planes. Kept per model, as
// the planet models are made once.
float rnsl_inner_radius(SPT_d3d_poly_def *model)
{
    static struct {
        const SPT_d3d_poly_def *model;
        uint32_t vertex_count, index_count;
        float radius;
    } known[8];
    static int next = 0;
    for (const auto &k : known)
        if (k.model == model && k.vertex_count == model->vertex_count && k.index_count == model->index_count)
            return k.radius;
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    float inner = model->index_count >= 3 && model->indexes ? FLT_MAX : 0.0f;
    for (uint32_t i = 0; i + 2 < model->index_count; i += 3) {
        const uint16_t a = model->indexes[i], b = model->indexes[i + 1], c = model->indexes[i + 2];
        if (a >= model->vertex_count || b >= model->vertex_count || c >= model->vertex_count) {
            inner = 0.0f; // a model the drawing would refuse covers nothing
            break;
        }
        const MTT_vector e1 = {v[b].x - v[a].x, v[b].y - v[a].y, v[b].z - v[a].z};
        const MTT_vector e2 = {v[c].x - v[a].x, v[c].y - v[a].y, v[c].z - v[a].z};
        const MTT_vector n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z,
                              e1.x * e2.y - e1.y * e2.x};
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (length <= 0.0f)
            continue; // a degenerate face hides nothing and leaves no gap
        const float distance = std::fabs(n.x * v[a].x + n.y * v[a].y + n.z * v[a].z) / length;
        inner = std::min(inner, distance);
    }
    if (inner == FLT_MAX)
        inner = 0.0f;
    known[next] = {model, model->vertex_count, model->index_count, inner};
    next = (next + 1) % 8;
    return inner;
}

// Whether the sphere (centre relative to the camera, radius) holds the four corner rays of the
// view: a cap of directions is convex, so it then holds the whole view.
bool rnsl_covers_view(const MTT_vector &centre, float radius)
{
    const float distance = std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z);
    // Kept well clear of the near plane (5), which would cut a hole in the body.
    if (radius <= 0.0f || distance - radius < 50.0f)
        return false;
    MTT_vector right = {1, 0, 0}, up = {0, -1, 0}, forward = {0, 0, 1};
    mt_rotate_vector(&right, sc_view.ax, sc_view.ay, sc_view.az);
    mt_rotate_vector(&up, sc_view.ax, sc_view.ay, sc_view.az);
    mt_rotate_vector(&forward, sc_view.ax, sc_view.ay, sc_view.az);
    const float tan_h = mt_sin(sc_screen.hfov) / mt_cos(sc_screen.hfov);
    const float tan_v = mt_sin(sc_screen.vfov) / mt_cos(sc_screen.vfov);
    // Inside the cap: the ray's angle to the centre below asin(radius / distance).
    const float cos_cap = std::sqrt(1.0f - (radius / distance) * (radius / distance));
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner & 1 ? tan_h : -tan_h, y = corner & 2 ? tan_v : -tan_v;
        const MTT_vector ray = {right.x * x + up.x * y + forward.x, right.y * x + up.y * y + forward.y,
                                right.z * x + up.z * y + forward.z};
        const float ray_length = std::sqrt(ray.x * ray.x + ray.y * ray.y + ray.z * ray.z);
        const float cosine = (ray.x * centre.x + ray.y * centre.y + ray.z * centre.z) / (ray_length * distance);
        // A margin for the rounding of the two cosines near the cap's edge.
        if (!(cosine > cos_cap + 1e-4f))
            return false;
    }
    return true;
}

} // namespace

/*
==================
rnsl_sky_covered

A planet body is drawn opaque after the sky in the first pass, each on a depth buffer of its own,
so one that covers the view paints over all of the sky. Judged by the sphere inside the body's
model (its nearest face), so a coarse model's flat faces leave no gap. The live surface and the
live ring field are drawn otherwise and never count.
==================
*/
bool rnsl_sky_covered()
{
    if (!host_batching() || !sl_planets)
        return false;
    const uint32_t count = rnsl_planet_count();
    for (uint32_t i = 1; i < count; ++i) {
        const PLT_planet &p = sl_planets[i];
        RNT_poly *body = p.poly;
        if (!body || body == fr_active || body == frrg_active || body->render_mode != 0)
            continue;
        SPT_d3d_poly_def *model = rn_poly_model(body);
        if (!model)
            continue;
        const MTT_vector centre = {body->x - sc_view.x, body->y - sc_view.y, body->z - sc_view.z};
        if (rnsl_covers_view(centre, rnsl_inner_radius(model) * body->scale))
            return true;
    }
    return false;
}

/*
==================
rnsl_render_planets

Every planet and moon of "Planet" but the sun, farthest first; a nearer body paints over a
farther one. The planet with the live surface, or the live ring field, is drawn by the surface.
The ring of the planet whose field is being built is left out while the camera is within the ring
asteroids' range of it. The fog states stay set.
==================
*/
void rnsl_render_planets()
{
    LOG_TRACE("Start Render Planets");
    if (!sl_planets || !cl_cull_list)
        return; // no system yet: nothing to draw and no depth to clear
    ut_start_profile(PROF_PLANETS);
    rnsl_clear_depth(false);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_AMBIENT, rn_ambient_level_colour());
    d3d_set_render_state(RS_FOGENABLE, rn_fog_enable);
    d3d_set_render_state(RS_FOGCOLOR, rn_fog_colour);
    d3d_set_render_state(RS_FOGVERTEXMODE, FOG_LINEAR);
    d3d_set_render_state(RS_FOGSTART, std::bit_cast<uint32_t>(rn_fog_start));
    d3d_set_render_state(RS_FOGEND, std::bit_cast<uint32_t>(rn_fog_end));
    d3d_set_material(&rnsl_planets_material);

    cl_cull_count = 0;
    const uint32_t count = rnsl_planet_count();
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet &p = sl_planets[i];
        if (!p.poly)
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &p;
        o.index = i;
        o.hidden = 1;
        o.radius = p.visible_radius;
        o.world[0] = p.poly->x;
        o.world[1] = p.poly->y;
        o.world[2] = p.poly->z;
    }
    cl_cull_objects(0);
    // The sun is drawn by its own pass only.
    for (uint32_t i = 0; i < cl_cull_count; ++i)
        if (cl_cull_list[i].index == 0)
            cl_cull_list[i].hidden = 1;
    std::qsort(cl_cull_list, cl_cull_count, sizeof(CLT_cull_object), cl_compare_far_first);

    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        PLT_planet *p = static_cast<PLT_planet *>(o.object);
        LOG_TRACE("Start Render Planets %d %x %d", static_cast<int>(i), o.index,
                  static_cast<int>(o.hidden));
        if (o.hidden || p->poly == fr_active || p->poly == frrg_active)
            continue;
        rnsl_draw_planet(p, true);
    }
    rnsl_draw_planet_labels();
    ut_end_profile(PROF_PLANETS);
}
