// Device settings shared by the ship, weapon and effect renderers.
#include "render/render_fx.h"
#include "render/render.h"
#include "render/render_local.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "platform/platform.h"

#include <cfloat>
#include <cmath>

/*
==================
rnfx_enable_light
==================
*/
void rnfx_enable_light(const char *function, int enable)
{
    // Light index 0 is fixed; the result stays in in_dx.d3d_result after the call, so callers can
    // check it as well as rely on the log.
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, enable);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Light Enable : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
rnfx_set_black_light

The dust and lines are lit by the ambient colour alone, so light 0 keeps its place at the sun
but gives nothing.
==================
*/
void rnfx_set_black_light(const char *function)
{
    // Zero-initialised, so the diffuse, specular and ambient colours stay black and only place,
    // range and attenuation are filled in.
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.position[0] = rn_sun_light_position[0];
    l.position[1] = rn_sun_light_position[1];
    l.position[2] = rn_sun_light_position[2];
    // The largest range that still fits in a float when squared, so no distance cuts the light
    // off.
    l.range = std::sqrt(FLT_MAX);
    l.falloff = 1.0f;
    // Constant attenuation 1 with the linear and quadratic terms at zero: the light does not
    // weaken with distance.
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Light Source");
}

/*
==================
rnfx_set_stage_surface
==================
*/
void rnfx_set_stage_surface(const char *function, HostObject *surface)
{
    HostObject *dev = in_dx.device;
    in_dx.d3d_result = host_dev_set_texture(dev, 0, surface);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Texture : %x",
                     static_cast<uint32_t>(in_dx.d3d_result));
    // Runs even when the texture call failed, so the stage states are set either way.
    d3d_set_stage_modulate();
}

void rnfx_set_stage_texture(const char *function, const BMT_texture *texture)
{
    // A null texture gives a null surface, which leaves stage 0 without a texture.
    rnfx_set_stage_surface(function, texture ? texture->surface : nullptr);
}

/*
==================
rnfx_set_blending
==================
*/
void rnfx_set_blending(uint32_t source, uint32_t dest)
{
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, source);
    d3d_set_render_state(RS_DESTBLEND, dest);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
}

/*
==================
rnfx_set_world
==================
*/
void rnfx_set_world(const char *function, float x, float y, float z, float scale, uint32_t ax,
                    uint32_t ay, uint32_t az)
{
    D3DMATRIX m;
    d3d_make_world_matrix(x, y, z, scale, ax, ay, az, &m);
    // The matrix is passed by the address of its first element, _11.
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set World Transformation");
}

void rnfx_set_identity_world(const char *function)
{
    // Origin, scale 1 and zero angles: the identity world transform.
    rnfx_set_world(function, 0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0);
}
