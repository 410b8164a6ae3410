// A mirror finish for the ship skins: a small view of the nebula copied into the skin slots.
// Nothing in the game uses it yet.
#include "base/log.h"
#include "base/screen.h"
#include "host/host_gfx.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "render/render.h"
#include "ships/ships.h"

namespace {

constexpr uint32_t RS_SPECULARENABLE = 29, RS_LIGHTING = 137, RS_AMBIENT = 139;
constexpr uint32_t KZSHMR_FIRST_SLOT = 31, KZSHMR_LAST_SLOT = 43;
constexpr int32_t KZSHMR_WIDTH = 50, KZSHMR_HEIGHT = 30;

void kzshmr_check(const char *message)
{
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("kzshmr_prepare_view_port", "%s : %x", message,
                     static_cast<uint32_t>(in_dx.d3d_result));
}

} // namespace

/*
==================
kzshmr_prepare_view_port

A 50 x 30 lit view at the screen's corner, cleared to black and the far depth.
==================
*/
void kzshmr_prepare_view_port()
{
    HostViewport vp = {0, 0, static_cast<uint32_t>(KZSHMR_WIDTH), static_cast<uint32_t>(KZSHMR_HEIGHT), 0.0f,
                       1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    kzshmr_check("Failed to set Viewport");
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    kzshmr_check("Failed to set Light Enable");
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x404040u);
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {1, 1, 1, 1};
    l.specular = {1, 1, 1, 1};
    l.range = 1.8446742e19f;
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    kzshmr_check("Failed to set Light Source");
    const D3DMATERIAL7 m = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER,
                                      0, 1.0f, 0);
    kzshmr_check("Failed to Clear Back and Z Buffers");
}

/*
==================
kzshmr_assign_mirror_text

The nebula from the camera, then one back-buffer rectangle into every skin slot but the last.
==================
*/
void kzshmr_assign_mirror_text()
{
    kzshmr_prepare_view_port();
    d3d_set_view_transform(sc_view.x, sc_view.y, sc_view.z, sc_view.ax, sc_view.ay, sc_view.az);
    const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
    rnsl_render_nebula(camera);
    // The copy does not stretch: the rectangle lands in the corner of each skin.
    const HostRect source = {149, 119, 149 + KZSHMR_WIDTH, 119 + KZSHMR_HEIGHT};
    const HostRect target = {0, 0, KZSHMR_WIDTH, KZSHMR_HEIGHT};
    for (uint32_t slot = KZSHMR_FIRST_SLOT; slot <= KZSHMR_LAST_SLOT; ++slot) {
        in_dx.dd_result = host_surface_blt(bm_textures[slot].surface, &target, in_dx.back_buffer,
                                           &source);
        if (in_dx.dd_result != HOST_OK)
            LOG_ERROR("Failed to Blit : %x", static_cast<unsigned>(in_dx.dd_result));
    }
}
