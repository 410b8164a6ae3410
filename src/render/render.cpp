// Placed models in their render modes, the sun light, the face-culling loops and the three scene
// passes that every flight view is drawn with.
#include "render/render.h"
#include "render/render_local.h"
#include "render/render_ship.h"

#include "base/log.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cfloat>
#include <initializer_list>
#include <cmath>

uint32_t rn_clear_colour = 0;
float rn_space_visibility[4] = {1.0f, 1.0f, 1.0f, 1.0f};
float rn_sun_specular[3] = {1.0f, 1.0f, 1.0f};
float rn_sun_diffuse[3] = {1.0f, 1.0f, 1.0f};
uint32_t rn_ambient_colour = 0xFFFFFF;
uint32_t rn_star_colour = 0xFFFFFF;
uint32_t rn_night = 0;
uint32_t rn_fog_enable = 0;
uint32_t rn_fog_colour = 0;
float rn_fog_start = FLT_MAX, rn_fog_end = FLT_MAX;
float rn_surface_fog_start = FLT_MAX, rn_surface_fog_end = FLT_MAX;
uint8_t rn_ambient_level[3] = {64, 64, 64};
float rn_sky_light_colour[3] = {1.0f, 1.0f, 1.0f};
float rn_sun_light_position[3] = {0.0f, 0.0f, 0.0f};

// Left behind at a shift the light would sit at the new origin, which is the centre of the planet
// whose surface is loading, and light that planet from inside; left behind at a jump it would
// light the new system from where the old sun stood.
void rn_follow_sun()
{
    if (sl_planets && sl_planets[0].poly) {
        rn_sun_light_position[0] = sl_planets[0].poly->x;
        rn_sun_light_position[1] = sl_planets[0].poly->y;
        rn_sun_light_position[2] = sl_planets[0].poly->z;
    }
}
HostViewport rn_viewport = {};

namespace {

constexpr D3DMATERIAL7 rn_standard_material = {
    {1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 rn_white_emissive_material = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 1.0f, 1.0f}, 50.0f};
constexpr D3DMATERIAL7 rn_warm_emissive_material = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 0.7f, 0.0f}, 50.0f};

bool rn_screen_mode_in(std::initializer_list<uint32_t> modes)
{
    for (uint32_t m : modes)
        if (sc_screen_mode == m)
            return true;
    return false;
}

// The colour of the current system's sun; black before any system exists.
uint32_t rn_sun_colour()
{
    return sl_suns ? sl_suns[0].colour : 0;
}

void rn_reset_scene_lighting()
{
    rn_clear_colour = 0;
    for (float &v : rn_space_visibility)
        v = 1.0f;
    for (int i = 0; i < 3; ++i)
        rn_sun_specular[i] = rn_sun_diffuse[i] = 1.0f;
    rn_ambient_colour = 0xFFFFFF;
    rn_star_colour = 0xFFFFFF;
    rn_night = 0;
    rn_fog_enable = 0;
    rn_fog_colour = 0;
    rn_fog_start = rn_fog_end = FLT_MAX;
    rn_surface_fog_start = rn_surface_fog_end = FLT_MAX;
    int32_t level = in_user_settings.ambient_level;
    uint8_t byte = static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
    rn_ambient_level[0] = rn_ambient_level[1] = rn_ambient_level[2] = byte;
    if (fr_active)
        fr_det_atmos_light(&sc_view.x);
}

// W-buffering when the settings ask for it and the device takes it; a refusal switches the
// setting off for the rest of the run and the ordinary depth buffer is used.
void rn_set_depth_mode()
{
    if (in_video_settings.use_w_buffer) {
        if (d3d_set_render_state(RS_ZENABLE, ZB_USEW) == 0)
            return;
        in_video_settings.use_w_buffer = 0;
    }
    d3d_set_render_state(RS_ZENABLE, ZB_TRUE);
}

void rn_clear(uint32_t flags, uint32_t colour)
{
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, flags, colour, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("rn_render_scene", "Failed to Clear Back and Z Buffers : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

void rn_stage_state(uint32_t stage, uint32_t type, uint32_t value)
{
    host_dev_set_texture_stage_state(in_dx.device, stage, type, value);
}

// Stage 0 (or 1) modulating its texture over the given argument, alpha disabled, linear.
void rn_set_stage_modulate(uint32_t stage, uint32_t over, uint32_t address)
{
    rn_stage_state(stage, TSS_COLOROP, TOP_MODULATE);
    rn_stage_state(stage, TSS_COLORARG1, TA_TEXTURE);
    rn_stage_state(stage, TSS_COLORARG2, over);
    rn_stage_state(stage, TSS_ALPHAOP, TOP_DISABLE);
    rn_stage_state(stage, TSS_MAGFILTER, TFG_LINEAR);
    rn_stage_state(stage, TSS_MINFILTER, TFN_LINEAR);
    rn_stage_state(stage, TSS_ADDRESS, address);
    rn_stage_state(stage, TSS_TEXCOORDINDEX, 0);
}

void rn_set_textures(const RNT_poly *poly, const SPT_d3d_poly_def *model)
{
    const BMT_texture *t = poly->texture_override ? poly->texture_override : model->texture;
    rn_set_draw_textures(model->texture && !poly->untextured ? t : nullptr, poly->second_texture,
                         poly->texture_address);
}

} // namespace

/*
==================
rn_set_env_map

Stage 0 reading the cube map by the reflection of the view, for render mode 11.
==================
*/
void rn_set_env_map(const RNT_poly *poly)
{
    HostObject *cube = em_cube_map_surface();
    if (!cube)
        return; // no cube map yet: the model draws as mode 0
    host_dev_set_texture(in_dx.device, 0, cube);
    rn_stage_state(0, TSS_COLOROP, TOP_MODULATE);
    rn_stage_state(0, TSS_COLORARG1, TA_TEXTURE);
    rn_stage_state(0, TSS_COLORARG2, TA_DIFFUSE);
    rn_stage_state(0, TSS_MAGFILTER, TFG_LINEAR);
    rn_stage_state(0, TSS_MINFILTER, TFN_LINEAR);
    rn_stage_state(0, TSS_ADDRESS, poly->texture_address);
    rn_stage_state(0, TSS_TEXCOORDINDEX, TCI_CAMERASPACEREFLECTIONVECTOR);
    rn_stage_state(0, TSS_ALPHAOP, TOP_MODULATE);
}

namespace {

void rn_set_blending(uint32_t source, uint32_t dest)
{
    d3d_set_render_state(RS_SRCBLEND, source);
    d3d_set_render_state(RS_DESTBLEND, dest);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
}

void rn_set_opaque()
{
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

void rn_draw_as(RNT_poly *poly, float distance, uint8_t untextured, uint8_t mode)
{
    poly->untextured = untextured;
    poly->render_mode = mode;
    rn_render_poly(poly, distance);
}

// The mode's set-up; true when the mode has drawn the record itself.
bool rn_set_render_mode(RNT_poly *poly, float distance)
{
    switch (poly->render_mode) {
    case RN_MODE_ADDITIVE:
        rn_set_blending(BLEND_SRCCOLOR, BLEND_ONE);
        d3d_set_material(&rn_standard_material);
        return false;
    case RN_MODE_TRANSLUCENT:
        rn_set_blending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        d3d_set_material(&rn_standard_material);
        return false;
    case RN_MODE_OPAQUE:
        rn_set_opaque();
        d3d_set_material(&rn_standard_material);
        return false;
    case RN_MODE_EMISSIVE:
        rn_set_opaque();
        d3d_set_material(&rn_white_emissive_material);
        return false;
    case RN_MODE_LIT_WINDOWS:
        rn_set_opaque();
        d3d_set_material(&rn_warm_emissive_material);
        rn_draw_as(poly, distance, 1, RN_MODE_UNCHANGED);
        rn_draw_as(poly, distance, 0, RN_MODE_OPAQUE);
        return true;
    case RN_MODE_TWO_SIDED:
        rn_set_opaque();
        d3d_set_render_state(RS_CULLMODE, CULL_NONE);
        d3d_set_material(&rn_standard_material);
        poly->render_mode = RN_MODE_UNCHANGED;
        rn_render_poly(poly, distance);
        d3d_set_render_state(RS_CULLMODE, CULL_CW);
        return true;
    case RN_MODE_TWO_SIDED_TRANSLUCENT:
        rn_set_blending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        d3d_set_render_state(RS_CULLMODE, CULL_NONE);
        d3d_set_material(&rn_standard_material);
        poly->render_mode = RN_MODE_UNCHANGED;
        rn_render_poly(poly, distance);
        d3d_set_render_state(RS_CULLMODE, CULL_CW);
        return true;
    case RN_MODE_NIGHT_LIT:
        rn_set_opaque();
        if (!rn_night) {
            rn_draw_as(poly, distance, 0, RN_MODE_OPAQUE);
            return true;
        }
        d3d_set_material(&rn_white_emissive_material);
        return false;
    case RN_MODE_NIGHT_WINDOWS:
        rn_set_opaque();
        if (rn_night) {
            d3d_set_material(&rn_warm_emissive_material);
            rn_draw_as(poly, distance, 1, RN_MODE_UNCHANGED);
            rn_draw_as(poly, distance, 0, RN_MODE_OPAQUE);
            return true;
        }
        d3d_set_render_state(RS_COLORKEYENABLE, 0);
        rn_draw_as(poly, distance, 0, RN_MODE_OPAQUE);
        d3d_set_render_state(RS_COLORKEYENABLE, 1);
        return true;
    case RN_MODE_FADED: {
        rn_set_blending(BLEND_SRCALPHA, BLEND_INVSRCALPHA);
        D3DMATERIAL7 faded = rn_standard_material;
        faded.diffuse.a = static_cast<float>(poly->alpha) / 100.0f;
        d3d_set_material(&faded);
        return false;
    }
    default: // 0, 11 and anything above draw with what is set
        return false;
    }
}

} // namespace

/*
==================
rn_poly_def

The model of a "Poly Table" id, or null for 65535, an id past the table or an empty entry.
==================
*/
SPT_d3d_poly_def *rn_poly_def(uint32_t poly_def_id)
{
    if (!sp_poly_table || poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[poly_def_id].model;
}

/*
==================
rn_set_draw_textures

The stages of one model draw: none (the second stage is then left as it is), or the texture
modulating the vertex colour and a second one, if any, modulating that.
==================
*/
void rn_set_draw_textures(const BMT_texture *texture, const BMT_texture *second, uint32_t address)
{
    HostObject *dev = in_dx.device;
    if (!texture) {
        host_dev_set_texture(dev, 0, nullptr);
        return;
    }
    in_dx.d3d_result = host_dev_set_texture(dev, 0, texture->surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("rn_render_poly", "Failed to set Texture : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    rn_set_stage_modulate(0, TA_DIFFUSE, address);
    if (!second) {
        host_dev_set_texture(dev, 1, nullptr);
        return;
    }
    host_dev_set_texture(dev, 1, second->surface);
    rn_set_stage_modulate(1, TA_CURRENT, address);
}

SPT_d3d_poly_def *rn_poly_model(const RNT_poly *poly)
{
    return poly ? rn_poly_def(poly->poly_def_id) : nullptr;
}

void rn_enable_light(const char *function, int enable)
{
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, enable);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Light Enable : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

void rn_set_light(const char *function, const HostLight *light)
{
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, light);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Light Source : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

HostLight rn_point_light(const float diffuse[3], const float specular[3], const float position[3])
{
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {diffuse[0], diffuse[1], diffuse[2], 0.0f};
    l.specular = {specular[0], specular[1], specular[2], 0.0f};
    l.position[0] = position[0];
    l.position[1] = position[1];
    l.position[2] = position[2];
    l.range = std::sqrt(FLT_MAX);
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    return l;
}

/*
==================
rn_ambient_level_colour

The ambient level as a 0x00RRGGBB word.
==================
*/
uint32_t rn_ambient_level_colour()
{
    return static_cast<uint32_t>(rn_ambient_level[0]) * 65536u +
           static_cast<uint32_t>(rn_ambient_level[1]) * 256u + rn_ambient_level[2];
}

/*
==================
rn_system_ambient_colour

The current system's ambient colour as a 0x00RRGGBB word: the light of the objects that belong
to the system (missiles, buildings) rather than to the player's Ambient Light Level.
==================
*/
uint32_t rn_system_ambient_colour()
{
    return static_cast<uint32_t>(sl_system_state.ambient[0]) << 16 |
           static_cast<uint32_t>(sl_system_state.ambient[1]) << 8 | sl_system_state.ambient[2];
}

/*
==================
rn_set_poly_world_transform

Scale, turn about z, x, then y, then move to the record's position, or straight ahead to
(0, 0, distance) for the one-model view.
==================
*/
void rn_set_poly_world_transform(const RNT_poly *poly, float distance)
{
    D3DMATRIX m;
    if (distance == 0.0f)
        d3d_make_world_matrix(poly->x, poly->y, poly->z, poly->scale, poly->ax, poly->ay, poly->az,
                              &m);
    else
        d3d_make_world_matrix(0.0f, 0.0f, distance, poly->scale, poly->ax, poly->ay, poly->az, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
}

/*
==================
rn_render_poly_primitive

The model's triangle list: from the given buffer (which holds its vertices from 0) or from the
model's own vertex array, indexed when the model has an index list.
==================
*/
void rn_render_poly_primitive(SPT_d3d_poly_def *model, HostObject *vb)
{
    HostObject *dev = in_dx.device;
    if (!vb && model->index_count == 0)
        in_dx.d3d_result = host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX,
                                                   sp_poly_def_vertices(model),
                                                   model->vertex_count, 0);
    else if (!vb)
        in_dx.d3d_result = host_dev_draw_indexed(dev, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX,
                                                 sp_poly_def_vertices(model), model->vertex_count,
                                                 model->indexes, model->index_count, 0);
    else if (model->index_count == 0)
        in_dx.d3d_result = host_dev_draw_primitive_vb(dev, HOST_PT_TRIANGLELIST, vb, 0,
                                                      model->vertex_count, 0);
    else
        in_dx.d3d_result = host_dev_draw_indexed_vb(dev, HOST_PT_TRIANGLELIST, vb, 0,
                                                    model->vertex_count, model->indexes,
                                                    model->index_count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
rn_render_poly

Sets blending, material and culling from the record's render mode, then its world matrix and
textures, and draws the model. A record naming no model is passed over.
==================
*/
void rn_render_poly(RNT_poly *poly, float distance)
{
    SPT_d3d_poly_def *model = rn_poly_model(poly);
    if (!model)
        return;
    if (rn_set_render_mode(poly, distance))
        return;
    rn_set_poly_world_transform(poly, distance);
    rn_set_textures(poly, model);
    if (poly->render_mode == RN_MODE_ENV_MAPPED && in_video_settings.env_mapping == 1)
        rn_set_env_map(poly);

    HostObject *vb = nullptr;
    if (model->use_static_vb) {
        vb = static_cast<HostObject *>(model->static_vb);
    } else {
        if (!in_shared_vb || d3d_copy_vert_to_vb(in_shared_vb, model->vertex_count,
                                                 sp_poly_def_vertices(model))) {
            LOG_ERROR("Failed to Copy D3D Vertices");
            return;
        }
        vb = in_shared_vb;
    }
    rn_render_poly_primitive(model, vb);
}

static void rn_draw_dyn_vertices(const char *function, const void *vertices, uint32_t count,
                                 const uint16_t *indices, uint32_t index_count)
{
    if (!in_shared_vb || d3d_copy_vert_to_vb(in_shared_vb, count, vertices)) {
        LOG_ERROR_AS(function, "Failed to Copy D3D Vertices");
        return;
    }
    if (indices)
        in_dx.d3d_result = host_dev_draw_indexed_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                    in_shared_vb, 0, count, indices, index_count, 0);
    else
        in_dx.d3d_result =
            host_dev_draw_primitive_vb(in_dx.device, HOST_PT_TRIANGLELIST, in_shared_vb, 0, count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to Render Vertices due to %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
rn_render_d3d_vertices

A triangle list of the caller's vertices through the dynamic vertex buffer.
==================
*/
void rn_render_d3d_vertices(const void *vertices, uint32_t count)
{
    rn_draw_dyn_vertices("rn_render_d3d_vertices", vertices, count, nullptr, 0);
}

/*
==================
rn_render_d3d_ivertices

The same with a list of 16-bit indices.
==================
*/
void rn_render_d3d_ivertices(const void *vertices, uint32_t count, const uint16_t *indices,
                             uint32_t index_count)
{
    rn_draw_dyn_vertices("rn_render_d3d_ivertices", vertices, count, indices, index_count);
}

/*
==================
rn_set_sun_light

Light 0 at the sun with its colours scaled by the two factors: the planets get a weaker
highlight than the ships. The caller enables the light.
==================
*/
void rn_set_sun_light(float diffuse_factor, float specular_factor)
{
    float d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = rn_sun_diffuse[i] * diffuse_factor;
        s[i] = rn_sun_specular[i] * specular_factor;
    }
    HostLight l = rn_point_light(d, s, rn_sun_light_position);
    rn_set_light("rn_set_sun_light", &l);
}

/*
==================
rn_set_sky_light

Light 0 at the sun in the sky light's colour, for the sky of a planet surface.
==================
*/
void rn_set_sky_light()
{
    HostLight l = rn_point_light(rn_sky_light_colour, rn_sky_light_colour, rn_sun_light_position);
    rn_set_light("rn_set_sky_light", &l);
}

/*
==================
rn_set_design_light

Light 0 as the lamp of the design screens' views: a white point light at the given place that
does not weaken with distance. A failure is logged under the caller's name.
==================
*/
void rn_set_design_light(const char *function, const float position[3])
{
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    for (int i = 0; i < 3; ++i)
        l.position[i] = position[i];
    l.range = std::sqrt(FLT_MAX);
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    rn_set_light(function, &l);
}

/*
==================
rn_cull_faces

Draws each record of the view-object list with its own render mode.
==================
*/
void rn_cull_faces(int32_t, int32_t, float distance)
{
    LOG_TRACE("Culling Faces %d", static_cast<int>(cl_view_object_count));
    for (uint16_t i = 0; i < cl_view_object_count; ++i)
        rn_render_poly(cl_view_objects[i].poly, distance);
}

/*
==================
rn_cull_lit_faces

The same loop for models whose vertices carry their own colours: no render modes, no index
lists, no vertex buffers.
==================
*/
void rn_cull_lit_faces()
{
    HostObject *dev = in_dx.device;
    LOG_TRACE("Culling Faces : %d", static_cast<int>(cl_view_object_count));
    for (uint16_t i = 0; i < cl_view_object_count; ++i) {
        RNT_poly *poly = cl_view_objects[i].poly;
        SPT_d3d_poly_def *model = rn_poly_model(poly);
        if (!model)
            continue;
        rn_set_poly_world_transform(poly, 0.0f);
        LOG_TRACE("Culled Object %x", static_cast<uint32_t>(i));
        in_dx.d3d_result =
            host_dev_set_texture(dev, 0, model->texture ? model->texture->surface : nullptr);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to set Texture : %x", static_cast<uint32_t>(in_dx.d3d_result));
        rn_stage_state(0, TSS_COLOROP, TOP_MODULATE);
        rn_stage_state(0, TSS_COLORARG1, TA_TEXTURE);
        rn_stage_state(0, TSS_COLORARG2, TA_DIFFUSE);
        rn_stage_state(0, TSS_ALPHAOP, TOP_DISABLE);
        rn_stage_state(0, TSS_MAGFILTER, TFG_LINEAR);
        rn_stage_state(0, TSS_MINFILTER, TFN_LINEAR);
        in_dx.d3d_result = host_dev_draw_primitive(dev, HOST_PT_TRIANGLELIST, FVF_LVERTEX,
                                                   sp_poly_def_vertices(model),
                                                   model->vertex_count, 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
    }
}

/*
==================
rn_compare_primitive_far_first

Farthest first; unlike the cull comparators, equal depths give 0.
==================
*/
int rn_compare_primitive_far_first(const void *a, const void *b)
{
    float da = static_cast<const CLT_view_primitive *>(a)->depth;
    float db = static_cast<const CLT_view_primitive *>(b)->depth;
    if (da == db)
        return 0;
    return da > db ? -1 : 1;
}

/*
==================
rn_render_gen_objects

The tumbling debris: lit by the sun and the ambient level, back faces culled, each record drawn
in its own render mode (debris fades out through mode 10).
==================
*/
void rn_render_gen_objects()
{
    ut_start_profile(PROF_GEN_OBJECTS);
    LOG_TRACE("Render Objects");
    rn_enable_light("rn_render_gen_objects", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_render_state(RS_AMBIENT, static_cast<uint32_t>(rn_ambient_level[0]) * 65536u +
                                         static_cast<uint32_t>(rn_ambient_level[1]) * 256u +
                                         rn_ambient_level[2]);
    const D3DMATERIAL7 m = {{1.0f, 1.0f, 1.0f, 1.0f},     {1.0f, 1.0f, 1.0f, 1.0f},
                            {0.25f, 0.25f, 0.25f, 0.25f}, {0, 0, 0, 0},
                            50.0f};
    d3d_set_material(&m);
    cl_view_primitive_count = 0;
    cl_cull_polygons(RN_KIND_DEBRIS);
    rn_cull_faces(rn_view_window.half_width, rn_view_window.half_height, 0.0f);
    ut_end_profile(PROF_GEN_OBJECTS);
}

/*
==================
rn_render_scene

The whole 3-D world into the rectangle x0..x1, y0..y1: lighting reset, depth mode, viewport and
view window, transforms, clear, then the three timed passes. The view window stays set; the
callers put it back. Must run inside the frame's scene.
==================
*/
void rn_render_scene(int32_t x0, int32_t x1, int32_t y0, int32_t y1, float scale, int flag)
{
    uint8_t secondary = static_cast<uint8_t>(flag);
    ut_start_profile(PROF_RENDER_SCENE);
    ut_start_profile(PROF_SCENE_P1);
    rn_reset_scene_lighting();
    LOG_TRACE("Start Render Objects : %d", static_cast<int>(secondary));
    rn_set_depth_mode();

    rn_viewport = {static_cast<uint32_t>(x0), static_cast<uint32_t>(y0),
                   static_cast<uint32_t>(x1 - x0), static_cast<uint32_t>(y1 - y0), 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &rn_viewport);
    rn_view_window.left = x0;
    rn_view_window.right = x1;
    rn_view_window.half_width = (x1 - x0) / 2;
    rn_view_window.top = y0;
    rn_view_window.bottom = y1;
    rn_view_window.half_height = (y1 - y0) / 2;
    rn_view_window.proj_scale = static_cast<int32_t>(scale);

    d3d_set_view_transform(sc_view.x, sc_view.y, sc_view.z, sc_view.ax, sc_view.ay, sc_view.az);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_DITHERENABLE, 1);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_clear(HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, rn_clear_colour);

    // First pass, the far background: nebula, distant stars (main flight views only), sun,
    // planets and the live planet surface.
    // A planet that fills the view hides the sky: its passes set their states but shade nothing.
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    rnsl_sky_hidden = rnsl_sky_covered();
    rnsl_render_nebula(camera);
    if (rn_screen_mode_in({0, 8, 10, 11, 14}) && secondary == 0)
        rnsl_render_distant_stars(camera, rn_star_colour, 1, 1, 1);
    rnsl_sky_hidden = false;
    rnsl_render_sun(sl_planets, rn_sun_colour());
    rn_set_sun_light(1.0f, 0.25f);
    rnsl_render_planets();
    frrn_render_fractal_planet();
    ut_end_profile(PROF_SCENE_P1);

    // Second pass, the large lit bodies: beams, lines and dust, ships, missiles, stations.
    ut_start_profile(PROF_SCENE_P2);
    rn_set_sun_light(1.0f, 1.0f);
    rnwp_render_beams();
    rn_render_lines_and_dust(secondary);
    rnsh_render_ships();
    rnwp_render_missiles();
    rnst_render_stations();
    ut_end_profile(PROF_SCENE_P2);

    // Third pass, the effects: debris, gun fire, ship effects, vapour trails, particles, sprites.
    ut_start_profile(PROF_SCENE_P3);
    rn_render_gen_objects();
    rnwp_render_gun_fire();
    rnsh_ship_effects();
    rnsh_render_vapour_trails();
    rnpt_render_particles();
    rn_render_gen_sprites();
    if (rn_screen_mode_in({0, 8, 10, 11}) && secondary == 0)
        co_draw_bspheres();
    ut_end_profile(PROF_SCENE_P3);
    ut_end_profile(PROF_RENDER_SCENE);
}

/*
==================
rn_render_env_map

One face of the environment cube map: the first pass alone, in its own scene, into whatever
target, viewport and view the cube map has set for the face.
==================
*/
void rn_render_env_map(uint32_t)
{
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Begin Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_reset_scene_lighting();
    LOG_TRACE("START RENDER EM MAP");
    rn_set_depth_mode();
    d3d_set_render_state(RS_DITHERENABLE, 1);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr,
                                      HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, rn_clear_colour, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    rnsl_render_nebula(camera);
    if (rn_screen_mode_in({0, 8, 10, 11, 14}))
        rnsl_render_distant_stars(camera, rn_star_colour, 1, 0, 0);
    rnsl_render_sun(sl_planets, rn_sun_colour());
    rn_set_sun_light(1.0f, 0.25f);
    rnsl_render_planets();
    frrn_render_env_fractal_planet();
    rn_set_sun_light(1.0f, 1.0f);
    in_dx.d3d_result = host_dev_end_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to End Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
rn_render_d3d_poly

One placed model in a small viewport of its own over the window's picture (only the depth is
cleared), lit from the upper right, placed so its bounding sphere fills the viewport's height.
==================
*/
void rn_render_d3d_poly(RNT_poly *poly, int32_t cx, int32_t cy, uint32_t height)
{
    LOG_TRACE("Start Render D3D Poly");
    uint32_t vfov = sc_screen.vfov ? sc_screen.vfov : 1;
    uint32_t width = height * 300u / vfov;
    HostViewport vp = {static_cast<uint32_t>(cx) - (width >> 1),
                       static_cast<uint32_t>(cy) - (height >> 1), width, height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_DITHERENABLE, 1);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));

    rn_enable_light("rn_render_d3d_poly", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const float grey[3] = {0.8f, 0.8f, 0.8f};
    const float from[3] = {1000000.0f, 0.0f, -10000.0f};
    HostLight l = rn_point_light(white, grey, from);
    rn_set_light("rn_render_d3d_poly", &l);
    const D3DMATERIAL7 m = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);

    cl_view_primitive_count = 0;
    cl_view_objects[0] = {0, poly};
    cl_view_object_count = 1;
    // In floating point: half height over focal length is below 1 on every display, so an
    // integer division would place the model at an infinite distance.
    SPT_d3d_poly_def *model = rn_poly_model(poly);
    float radius = model ? model->radius : 0.0f;
    float focal = sc_screen.focal_length ? static_cast<float>(sc_screen.focal_length) : 1.0f;
    float distance = radius / (static_cast<float>(sc_screen.half_height) / focal);
    rn_cull_faces(cx, cy, distance);
}
