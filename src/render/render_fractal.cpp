// The live planet surface in the scene's first pass: the atmosphere light, the land and water
// drawn from the surface's vertex buffers, and the pass that lays the surface's layers in order.
#include "render/render.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/mission.h"

#include <algorithm>
#include <bit>
#include <cmath>

uint32_t rn_sky_ambient = 0;

namespace {

constexpr int PROF_RENDER_LAND = 30;
constexpr int PROF_FRACTAL_P1 = 43; // to 48
constexpr int PROF_FRACTAL = 49;
constexpr int PROF_WAVES = 67;

constexpr uint32_t FR_SURFACE_SLOT = 107;
constexpr uint32_t FR_DETAIL_SLOTS[2] = {97, 98};
constexpr float FRBD_VISIT_DISTANCE = 7000.0f;

constexpr D3DMATERIAL7 frrn_surface_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 0.8f}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 frrn_water_material = {
    {1, 1, 1, 0.8f}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 0.8f}, {0, 0, 0, 0}, 50.0f};

// The placed model the waves are drawn with, reset before each use.
RNT_poly frwv_poly = {};

int frrn_tick()
{
    return static_cast<int>(host_tick_count());
}

void frrn_stage(uint32_t stage, uint32_t type, uint32_t value)
{
    host_dev_set_texture_stage_state(in_dx.device, stage, type, value);
}

void frrn_bind(uint32_t stage, uint32_t slot)
{
    HostObject *surface = slot < static_cast<uint32_t>(BM_MAX_TEXTURES) ? bm_textures[slot].surface
                                                                         : nullptr;
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, stage, surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("frrn_draw_d3d_fractal_poly", "Failed to set Texture : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

void frrn_clear_depth()
{
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
}

void frrn_set_world(uint32_t which, float scale, const char *function)
{
    const FRT_fractal_poly &mesh = *fr_split_poly;
    D3DMATRIX m;
    d3d_make_world_matrix(mesh.position[0], mesh.position[1], mesh.position[2], scale,
                          mesh.angles[0], mesh.angles[1], mesh.angles[2], &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, which, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set World Transformation");
}

void frrn_vertex_colour_states()
{
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
}

// The land's texture stages: stage 0 the surface texture, stage 1 (when detail) a detail tile,
// mirrored, on the second coordinate set.
void frrn_land_stages(int detail_pass)
{
    frrn_bind(0, FR_SURFACE_SLOT);
    frrn_stage(0, TSS_COLOROP, TOP_MODULATE);
    frrn_stage(0, TSS_COLORARG1, TA_TEXTURE);
    frrn_stage(0, TSS_COLORARG2, TA_DIFFUSE);
    frrn_stage(0, TSS_ALPHAOP, TOP_DISABLE);
    frrn_stage(0, TSS_ALPHAARG1, TA_TEXTURE);
    frrn_stage(0, TSS_ALPHAARG2, TA_DIFFUSE);
    frrn_stage(0, TSS_MAGFILTER, TFG_LINEAR);
    frrn_stage(0, TSS_MINFILTER, TFN_LINEAR);
    frrn_stage(0, TSS_TEXCOORDINDEX, 0);
    frrn_stage(0, TSS_ADDRESS, TADDRESS_WRAP);
    if (detail_pass < 0)
        return;
    frrn_bind(1, FR_DETAIL_SLOTS[detail_pass]);
    frrn_stage(1, TSS_COLOROP, TOP_MODULATE);
    frrn_stage(1, TSS_COLORARG1, TA_TEXTURE);
    frrn_stage(1, TSS_COLORARG2, TA_CURRENT);
    frrn_stage(1, TSS_ALPHAOP, TOP_DISABLE);
    frrn_stage(1, TSS_ALPHAARG1, detail_pass == 0 ? TA_TFACTOR : TA_TEXTURE);
    frrn_stage(1, TSS_ALPHAARG2, TA_DIFFUSE);
    frrn_stage(1, TSS_MAGFILTER, TFG_LINEAR);
    frrn_stage(1, TSS_MINFILTER, TFN_LINEAR);
    frrn_stage(1, TSS_TEXCOORDINDEX, 1);
    frrn_stage(1, TSS_ADDRESS, TADDRESS_MIRROR);
}

// A group is drawn when its sphere was seen or it is spare (its faces may lie anywhere).
bool frrn_group_shown(uint32_t g)
{
    const bool hidden = g < cl_cull_count ? cl_cull_list[g].hidden != 0 : true;
    return !hidden || fr_vb_groups[g].spare;
}

/* ---- the atmosphere layer and the planet's measure ---- */

// The atmosphere layer's placed model, or the body's; null when neither has a model.
RNT_poly *frrn_measure_poly(float *model_radius)
{
    if (!fr_planet)
        return nullptr;
    RNT_poly *poly = fr_planet->atmos_poly ? fr_planet->atmos_poly : fr_planet->poly;
    const SPT_d3d_poly_def *model = poly ? rn_poly_model(poly) : nullptr;
    if (!model)
        return nullptr;
    *model_radius = model->radius;
    return poly;
}

float frrn_distance(const float a[3], const RNT_poly *poly)
{
    const float dx = a[0] - poly->x, dy = a[1] - poly->y, dz = a[2] - poly->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One error entry per planet that has neither an atmosphere layer nor a body model.
void frrn_report_missing_model()
{
    static const PLT_planet *reported = nullptr;
    if (reported == fr_planet)
        return;
    reported = fr_planet;
    LOG_ERROR_AS("frrn_render_fractal_planet", "Planet %d has no model to measure the surface by",
                 fr_planet ? static_cast<int>(fr_planet->number) : -1);
}

void frrn_set_fog()
{
    d3d_set_render_state(RS_FOGENABLE, rn_fog_enable);
    d3d_set_render_state(RS_FOGCOLOR, rn_fog_colour);
    d3d_set_render_state(RS_FOGVERTEXMODE, FOG_LINEAR);
    d3d_set_render_state(RS_FOGSTART, std::bit_cast<uint32_t>(rn_surface_fog_start));
    d3d_set_render_state(RS_FOGEND, std::bit_cast<uint32_t>(rn_surface_fog_end));
}

// The pass's first steps, shared with the cube map's: measure the viewer's height, the
// atmosphere from inside. Returns 0 when nothing could be measured (nothing is drawn then).
int frrn_draw_lower_layers(bool *inside)
{
    float model_radius = 0.0f;
    RNT_poly *measure = frrn_measure_poly(&model_radius);
    if (!measure || !fr_split_poly) {
        frrn_report_missing_model();
        return 0;
    }
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    frrn_atmos_height = model_radius - fr_planet->radius;
    frrn_altitude = 1.1f * (frrn_distance(camera, measure) - fr_planet->radius);
    *inside = frrn_altitude <= frrn_atmos_height;

    frrn_clear_depth();
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    if (*inside && fr_planet->atmos_poly) {
        d3d_set_render_state(RS_AMBIENT, rn_sky_ambient);
        rn_set_sky_light();
        fr_planet->atmos_poly->scale = 1.05f;
        frrn_render_atmosphere();
        fr_planet->atmos_poly->scale = 1.0f;
    }
    d3d_set_render_state(RS_AMBIENT, rn_ambient_level_colour());
    return 1;
}

// Then the fog and the land on a cleared depth buffer, under the sun at the given specular.
void frrn_land_after_atmosphere(float land_specular, bool traced)
{
    if (traced)
        LOG_TRACE_AS("frrn_render_fractal_planet", "Rendered Planet Atmosphere: TICK %d", frrn_tick());
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    frrn_set_fog();
    frrn_clear_depth();
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_material(&frrn_surface_material);
    rn_set_sun_light(1.0f, land_specular);
    frrn_draw_d3d_fractal_poly();
    if (traced)
        LOG_TRACE_AS("frrn_render_fractal_planet", "Rendered Planet : TICK %d", frrn_tick());
}

// Step 13: the atmosphere from outside, then the states the later passes expect.
void frrn_draw_outer_atmosphere(bool inside)
{
    d3d_set_material(&frrn_surface_material);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    if (!inside && fr_planet->atmos_poly)
        frrn_render_atmosphere();
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_FOGENABLE, 0);
    rn_set_sun_light(1.0f, 1.0f);
}

// Step 12: the cities, with a visit report for each instance within reach.
void frrn_draw_cities(bool inside)
{
    rn_set_sun_light(1.0f, 1.0f);
    frbd_cull_cities();
    frbd_cull_city_parts();
    frbd_render_city_parts();
    frbd_spin_build_parts();
    if (frbd_city_db) {
        const uint32_t total = std::min<uint32_t>(frbd_city_db->cities + frbd_city_db->bases,
                                                  static_cast<uint32_t>(FRBD_MAX_INSTANCES));
        for (uint32_t i = 0; i < total; ++i) {
            SDBDT_build_inst &instance = frbd_city_db->instances[i];
            if (instance.camera_distance < FRBD_VISIT_DISTANCE)
                mi_city_visited(sl_system_state.star, static_cast<int>(fr_planet->number),
                                static_cast<int>(i));
            if (!instance.visible)
                continue;
            frbd_cull_city_build(i);
            if (fr_det_daylight(instance.base.world) < 0.95f)
                rn_night = 1;
            frbd_render_trains(i);
            frbd_render_build();
            rn_night = 0;
        }
    }
    if (inside)
        frbd_render_city_water();
    frbd_render_city_domes();
}

} // namespace

/*
==================
fr_det_atmos_light

The viewer's height in the atmosphere and the daylight there into the sky colour, the stars'
fading, the sun and sky lights and the fog. Far above the layer the scene keeps its defaults.
==================
*/
void fr_det_atmos_light(const float p[3])
{
    float model_radius = 0.0f;
    RNT_poly *measure = frrn_measure_poly(&model_radius);
    if (!measure)
        return;
    const float r = fr_planet->radius;
    const float h = model_radius - r;
    const float a = frrn_distance(p, measure) - r;
    if (a - h > 20000.0f)
        return;
    const float daylight = fr_det_daylight(p);
    // A measuring model no larger than the planet gives the layer no height to divide by: the
    // viewer then has all of t at or below the ground and none above it.
    float t;
    if (h > 0.0f)
        t = std::clamp(1.0f - (a - h / 2.0f) / h, 0.0f, 1.0f);
    else
        t = a <= 0.0f ? 1.0f : 0.0f;
    t *= daylight;
    for (float &v : rn_space_visibility)
        v = 1.0f - t;
    const uint8_t *sky = fr_planet->sky_colour;
    rn_clear_colour = static_cast<uint32_t>(sky[0] * t) << 16 |
                      static_cast<uint32_t>(sky[1] * t) << 8 | static_cast<uint32_t>(sky[2] * t);
    const uint32_t g = static_cast<uint32_t>((1.0f - t) * 255.0f);
    rn_star_colour = g << 16 | g << 8 | g;
    rn_ambient_colour = a < h ? 0 : rn_star_colour;
    for (int i = 0; i < 3; ++i)
        rn_sun_diffuse[i] = rn_sun_specular[i] = daylight;
    if (daylight < 0.95f) {
        rn_sky_light_colour[0] = std::pow(daylight, 0.125f);
        rn_sky_light_colour[1] = rn_sky_light_colour[2] = std::pow(daylight, 5.0f);
    } else {
        rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = daylight;
    }
    rn_sky_ambient = static_cast<uint32_t>(rn_sky_light_colour[0] * 255.0f) << 16 |
                     static_cast<uint32_t>(rn_sky_light_colour[1] * 255.0f) << 8 |
                     static_cast<uint32_t>(rn_sky_light_colour[2] * 255.0f);
    if (!fr_planet->atmos_poly || a - h > 1000.0f)
        return;
    const float k = fr_planet->fog_density;
    rn_fog_enable = 1;
    rn_fog_colour = fr_planet->fog_colour;
    rn_fog_start = 100000.0f * k;
    rn_fog_end = ((1.0f - t) * 100000000.0f + 12000000.0f) * k;
    rn_surface_fog_end = r / 2.0f * k;
    rn_surface_fog_start = r / 2.0f / 12.5f * k;
    if (daylight == 0.0f) {
        rn_fog_colour = fr_planet->dark_fog_colour;
        rn_fog_start = 10000000.0f * k;
        rn_fog_end = ((1.0f - t) * 10000000.0f + 10000000.0f) * k;
    }
}

void frrn_render_atmosphere()
{
    if (fr_planet && fr_planet->atmos_poly)
        rnsl_render_atmosphere(fr_planet);
}

/*
==================
frrn_fractal_poly_vb

Every land buffer whose group is shown and holds vertices; absent buffers are skipped.
==================
*/
void frrn_fractal_poly_vb(HostObject *const *vbs)
{
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        if (!frrn_group_shown(g) || !fr_vb_groups[g].land_count || !vbs[g])
            continue;
        const HostResult r = host_dev_draw_primitive_vb(in_dx.device, HOST_PT_TRIANGLELIST, vbs[g],
                                                        0, fr_vb_groups[g].land_count, 0);
        if (r != HOST_OK)
            LOG_ERROR_AS("frrn_fractal_poly_vb", "Failed to Render VB %d due to %x",
                         static_cast<int>(g), static_cast<uint32_t>(r));
    }
}

// Two passes whose vertex alpha cross-fades the two detail tiles over the surface texture.
void frrn_draw_detail_fractal_poly()
{
    d3d_set_material(&frrn_surface_material);
    frrn_vertex_colour_states();
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    frrn_land_stages(0);
    frrn_fractal_poly_vb(fr_land_vb);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_INVSRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_SRCALPHA);
    frrn_land_stages(1);
    frrn_fractal_poly_vb(fr_land_vb);
}

void frrn_draw_plain_fractal_poly()
{
    d3d_set_material(&frrn_surface_material);
    frrn_vertex_colour_states();
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    frrn_land_stages(-1);
    frrn_fractal_poly_vb(fr_land_vb);
}

/*
==================
frrn_draw_d3d_fractal_poly

The land: the 30 groups culled as spheres into the shared cull list (the water reads what this
leaves there), then the detail or the plain draw, then the states put back.
==================
*/
void frrn_draw_d3d_fractal_poly()
{
    if (!fr_split_poly || !cl_cull_list)
        return;
    ut_start_profile(PROF_RENDER_LAND);
    LOG_TRACE_AS("frrn_draw_d3d_fractal_poly", "TICK AFTER 1 D3D %d D3D Vert %d", frrn_tick(),
                 static_cast<int>(sp_d3d_vertex_count));
    const FRT_fractal_poly &mesh = *fr_split_poly;
    cl_cull_count = 0;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &fr_vb_groups[g];
        o.index = g;
        o.hidden = 1;
        o.radius = fr_vb_groups[g].radius;
        MTT_vector c = {fr_vb_groups[g].centre[0], fr_vb_groups[g].centre[1],
                        fr_vb_groups[g].centre[2]};
        mt_rotate_vector(&c, mesh.angles[0], mesh.angles[1], mesh.angles[2]);
        o.world[0] = c.x + mesh.position[0];
        o.world[1] = c.y + mesh.position[1];
        o.world[2] = c.z + mesh.position[2];
    }
    cl_cull_objects(0);
    frrn_set_world(HOST_TRANSFORM_WORLD, 1.0f, "frrn_draw_d3d_fractal_poly");
    d3d_set_render_state(RS_ZBIAS, 0);
    frrn_vertex_colour_states();
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_COLOR1);
    if (frrn_use_detail_draw())
        frrn_draw_detail_fractal_poly();
    else
        frrn_draw_plain_fractal_poly();
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_COLORVERTEX, 0);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    for (uint32_t stage = 1; stage < 4; ++stage)
        host_dev_set_texture(in_dx.device, stage, nullptr);
    for (uint32_t stage = 0; stage < 4; ++stage) {
        frrn_stage(stage, TSS_ALPHAOP, TOP_DISABLE);
        frrn_stage(stage, TSS_TEXCOORDINDEX, 0);
    }
    LOG_TRACE_AS("frrn_draw_d3d_fractal_poly", "FINISHED TICK %d", frrn_tick());
    ut_end_profile(PROF_RENDER_LAND);
}

/*
==================
frrn_draw_d3d_fractal_w_poly

The sea: a translucent sheet in the liquid frame of the counter, pulsing between two world
transforms of slightly different scale by each vertex's blend weight. The groups shown are those
the land draw of this frame left visible in the cull list. Nothing happens without water buffers.
==================
*/
void frrn_draw_d3d_fractal_w_poly()
{
    if (!fr_water_vb[0] || !fr_split_poly)
        return;
    ut_start_profile(PROF_RENDER_LAND);
    LOG_TRACE_AS("frrn_draw_d3d_fractal_w_poly", "D3D %d TICK %d",
                 static_cast<int>(fr_split_poly->face_count), frrn_tick());
    const uint32_t slot = frrn_liquid_slot(frrn_water_frame);
    HostObject *surface = bm_textures[slot].surface;
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("frrn_draw_d3d_fractal_poly", "Failed to set Texture : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    frrn_stage(0, TSS_COLOROP, TOP_MODULATE);
    frrn_stage(0, TSS_COLORARG1, TA_TEXTURE);
    frrn_stage(0, TSS_COLORARG2, TA_DIFFUSE);
    frrn_stage(0, TSS_ALPHAOP, TOP_DISABLE);
    frrn_stage(0, TSS_ALPHAARG1, TA_TEXTURE);
    frrn_stage(0, TSS_ALPHAARG2, TA_DIFFUSE);
    frrn_stage(0, TSS_MAGFILTER, TFG_LINEAR);
    frrn_stage(0, TSS_MINFILTER, TFN_LINEAR);
    d3d_set_material(&frrn_water_material);
    frrn_vertex_colour_states();
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);

    frrn_water_frame = (frrn_water_frame + 1) % 20;
    const uint32_t c = frrn_water_frame;
    const float s = static_cast<float>(c >= 10 ? c : 20 - c);
    frrn_set_world(HOST_TRANSFORM_WORLD, 1.0f + s * 0.00005f, "frrn_draw_d3d_fractal_w_poly");
    d3d_set_render_state(RS_VERTEXBLEND, VBLEND_1WEIGHT);
    frrn_set_world(HOST_TRANSFORM_WORLD1, 1.0005f - s * 0.00005f, "frrn_draw_d3d_fractal_w_poly");
    d3d_set_render_state(RS_ZBIAS, 1);
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        if (!frrn_group_shown(g) || !fr_vb_groups[g].water_count || !fr_water_vb[g])
            continue;
        const HostResult r = host_dev_draw_primitive_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                        fr_water_vb[g], 0,
                                                        fr_vb_groups[g].water_count, 0);
        if (r != HOST_OK)
            LOG_ERROR_AS("frrn_draw_d3d_fractal_w_poly", "Failed to Render VB %d due to %x",
                         static_cast<int>(g), static_cast<uint32_t>(r));
    }
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    d3d_set_render_state(RS_COLORVERTEX, 0);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_AMBIENTMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_SPECULARMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_VERTEXBLEND, VBLEND_DISABLE);
    LOG_TRACE_AS("frrn_draw_d3d_fractal_w_poly", "FINISHED TICK %d", frrn_tick());
    ut_end_profile(PROF_RENDER_LAND);
}

/*
==================
rnwv_render_waves

The wave model, animated each frame it is asked for on a life or desert planet, drawn at every
visible wave (the table stays empty, so none is drawn).
==================
*/
void rnwv_render_waves()
{
    LOG_TRACE_AS("rnwv_render_waves", "Start Render Waves : TICK %d", frrn_tick());
    if (!in_user_settings.waves || fr_planet_type < 6 || fr_planet_type > 8)
        return;
    // A frame that draws waves books its animation step with them.
    const bool drawn = fr_drawn_level > 4 && cl_cull_list;
    if (drawn)
        ut_start_profile(PROF_WAVES);
    frwv_update_wave_model();
    if (!drawn)
        return;
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    cl_cull_count = 0;
    const uint32_t waves = std::min<uint32_t>(frwv_active_wave_count, CL_MAX_OBJECTS);
    for (uint32_t i = 0; frwv_active_waves && i < waves; ++i) {
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &frwv_active_waves[i];
        o.index = i;
        o.hidden = 1;
        o.radius = 0.0f;
        for (int k = 0; k < 3; ++k)
            o.world[k] = frwv_active_waves[i].position[k];
    }
    cl_cull_objects(0);
    frwv_poly = RNT_poly{};
    frwv_poly.scale = 1.0f;
    frwv_poly.kind = 1;
    frwv_poly.colour = 223u << 16;
    frwv_poly.in_use = 1;
    frwv_poly.texture_address = 2;
    frwv_poly.poly_def_id = SP_NO_POLY_DEF;
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        if (cl_cull_list[i].hidden)
            continue;
        const FRT_wave &w = *static_cast<const FRT_wave *>(cl_cull_list[i].object);
        frwv_poly.x = w.position[0], frwv_poly.y = w.position[1], frwv_poly.z = w.position[2];
        frwv_poly.ax = w.angles[0], frwv_poly.ay = w.angles[1], frwv_poly.az = w.angles[2];
        frwv_poly.poly_def_id = frwv_state.poly_def_id;
        rn_render_poly(&frwv_poly, 0.0f);
    }
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    ut_end_profile(PROF_WAVES);
}

/*
==================
frrn_render_fractal_planet

The live surface's layers in their fixed order: the sky from inside, the land, plants, trees and
grass, animals, water and waves, cities, the shell from outside. A ring planet draws its field
alone.
==================
*/
void frrn_render_fractal_planet()
{
    ut_start_profile(PROF_FRACTAL);
    if (frrg_active) {
        frrg_render_fractal_planet();
        ut_end_profile(PROF_FRACTAL);
        return;
    }
    if (!fr_active || !fr_planet) {
        ut_end_profile(PROF_FRACTAL);
        return;
    }
    const char *name = "frrn_render_fractal_planet";
    ut_start_profile(PROF_FRACTAL_P1);
    LOG_TRACE_AS(name, "Start Render Planets : TICK %d", frrn_tick());
    bool inside = false;
    if (!frrn_draw_lower_layers(&inside)) {
        ut_end_profile(PROF_FRACTAL_P1);
        ut_end_profile(PROF_FRACTAL);
        return;
    }
    const bool water = inside && fr_planet->atmos_poly && fr_water_vb[0] && fr_water == 1;
    frrn_land_after_atmosphere(0.25f, true);
    d3d_set_render_state(RS_AMBIENT, rn_ambient_level_colour());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    rn_set_sun_light(1.0f, 0.2f);
    ut_end_profile(PROF_FRACTAL_P1);

    ut_start_profile(PROF_FRACTAL_P1 + 1);
    if (inside) {
        frve_cull_vegetation(frve_active_sm_count, 40.0f, frve_active_small_trees);
        frve_render_vegetation();
        frve_cull_vegetation(frve_active_tree_count, 150.0f, frve_active_trees());
        frve_render_vegetation();
        frgr_render_grass();
    }
    ut_end_profile(PROF_FRACTAL_P1 + 1);

    ut_start_profile(PROF_FRACTAL_P1 + 2);
    if (inside) {
        fran_cull_animal(fran_active_count, 150.0f, fran_active_table());
        fran_move_animals(fran_active_count, fran_active_table());
        fran_render_animal();
    }
    ut_end_profile(PROF_FRACTAL_P1 + 2);

    // The water draws the groups the land's cull left shown in "Cull Objects": the plant and
    // animal layers above cull into lists of their own, and the waves refill it only after.
    ut_start_profile(PROF_FRACTAL_P1 + 3);
    if (water) {
        frrn_draw_d3d_fractal_w_poly();
        rnwv_render_waves();
    }
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_material(&frrn_surface_material);
    ut_end_profile(PROF_FRACTAL_P1 + 3);

    ut_start_profile(PROF_FRACTAL_P1 + 4);
    frrn_draw_cities(inside);
    ut_end_profile(PROF_FRACTAL_P1 + 4);

    ut_start_profile(PROF_FRACTAL_P1 + 5);
    frrn_draw_outer_atmosphere(inside);
    ut_end_profile(PROF_FRACTAL_P1 + 5);
    ut_end_profile(PROF_FRACTAL);
    LOG_TRACE_AS(name, "Finished : TICK %d", frrn_tick());
}

/*
==================
frrn_render_env_fractal_planet

The cube map's reduced copy: the sky, the land under a full sun, the city parts and the shell; no
water, life or buildings, and no timers or traces.
==================
*/
void frrn_render_env_fractal_planet()
{
    if (frrg_active) {
        frrg_render_fractal_planet();
        return;
    }
    if (!fr_active || !fr_planet)
        return;
    bool inside = false;
    if (!frrn_draw_lower_layers(&inside))
        return;
    frrn_land_after_atmosphere(1.0f, false);
    d3d_set_render_state(RS_AMBIENT, rn_ambient_level_colour());
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    rn_set_sun_light(1.0f, 0.2f);
    rn_set_sun_light(1.0f, 1.0f);
    d3d_set_material(&frrn_surface_material);
    frbd_cull_city_parts();
    frbd_render_city_parts();
    frrn_draw_outer_atmosphere(inside);
}
