// The ship advert: a fighter of the current system rendered into the corner of the back buffer
// before the frame's own scene, and copied from there into the boards' texture.
#include "screens/dock/advert.h"
#include "platform/platform_states.h"
#include "screens/dock/dock_facilities.h"

#include "base/log.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "world/world.h"

#include <algorithm>

namespace {

constexpr uint32_t AD_TEXTURE_SLOT = 19;
constexpr int32_t AD_PICTURE_WIDTH = 250, AD_PICTURE_HEIGHT = 188;
constexpr float AD_STATION_RANGE = 10000.0f;

// The advert's projection: 30 degrees across half the view, the height's half-angle from its
// tangent, trunc(atan(0.4329004) x 3600 / 2 pi) = 234.
constexpr uint16_t AD_VIEW_DISTANCE = 300;
constexpr float AD_HFOV_TANGENT = 0.57735f;
constexpr float AD_VFOV_TANGENT = 0.4329004f;
constexpr uint16_t AD_VFOV = 234;

HostObject *ad_target = nullptr;
DCT_ship_view ad_view;

// FNV-1a over the rows of a surface's pixels (not the padding); 0 when it cannot be locked.
uint32_t ad_surface_hash(HostObject *surface)
{
    HostSurfaceDesc desc = {};
    desc.size = sizeof desc;
    if (!surface || host_surface_lock(surface, &desc, HOST_LOCK_WAIT) != HOST_OK)
        return 0;
    const uint32_t row = desc.width * (desc.pixel_format.bit_count / 8);
    uint32_t hash = 2166136261u;
    const auto *pixels = static_cast<const uint8_t *>(desc.surface);
    for (uint32_t y = 0; pixels && y < desc.height; ++y)
        for (uint32_t x = 0; x < row; ++x) {
            hash ^= pixels[static_cast<size_t>(y) * static_cast<size_t>(desc.pitch) + x];
            hash *= 16777619u;
        }
    host_surface_unlock(surface);
    return hash;
}

HostObject *ad_slot_surface()
{
    return AD_TEXTURE_SLOT < static_cast<uint32_t>(BM_MAX_TEXTURES) ? bm_textures[AD_TEXTURE_SLOT].surface : nullptr;
}

} // namespace

uint32_t ad_frame_counter = AD_NEW_SHIP_FRAMES;
uint32_t ad_y_angle = 0;
uint32_t ad_renders = 0;

/*
==================
ad_init
==================
*/
void ad_init()
{
    ad_frame_counter = AD_NEW_SHIP_FRAMES;
    ad_view = {};
    ad_view.option = 0;
    ad_view.ax = 300, ad_view.ay = 0, ad_view.az = 0;
    ad_view.gear = 1; // nothing lowers it: the gear stays up
    ad_view.extension = 0;
    ad_y_angle = 0;
    ad_target = ad_slot_surface();
}

void ad_reset_ship_advert()
{
    ad_target = ad_slot_surface();
}

/*
==================
ad_clip_rect

The texture behind slot 19 is as large as "textures/advert1.bmp" happens to be: the copy never
reaches past it, nor past the back buffer it comes from.
==================
*/
bool ad_clip_rect(uint32_t target_width, uint32_t target_height, uint32_t back_width, uint32_t back_height,
                  HostRect *rect)
{
    const int32_t w = static_cast<int32_t>(std::min<uint32_t>({static_cast<uint32_t>(AD_PICTURE_WIDTH),
                                                               target_width, back_width}));
    const int32_t h = static_cast<int32_t>(std::min<uint32_t>({static_cast<uint32_t>(AD_PICTURE_HEIGHT),
                                                               target_height, back_height}));
    *rect = {0, 0, w, h};
    return w > 0 && h > 0;
}

/*
==================
ad_prepare_view_port
==================
*/
void ad_prepare_view_port(int32_t x, int32_t y, uint32_t width)
{
    const uint32_t distance = sc_screen.hfov ? sc_screen.hfov : 1;
    HostViewport vp = {static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)), width,
                       width * sc_screen.vfov / distance, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Viewport : %x", static_cast<uint32_t>(in_dx.d3d_result));
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    rn_enable_light("ad_prepare_view_port", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_AMBIENT, 0x505050);
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rn_set_design_light("ad_prepare_view_port", origin);
    const D3DMATERIAL7 material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&material);
}

/*
==================
ad_ship_advert

Its own scene in the back buffer's corner; the frame's scene clears and redraws the whole buffer
afterwards. With no advert ship (the last generation after a jump failed) nothing is drawn: the
old ship's designs are gone with its system.
==================
*/
void ad_ship_advert()
{
    LOG_TRACE("Rendering Advert");
    if (!ad_ship_valid)
        return;
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Begin Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    rn_sky_light_colour[0] = rn_sky_light_colour[1] = rn_sky_light_colour[2] = 1.0f;
    rnsl_render_nebula(nullptr);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    rnsl_render_distant_stars(origin, 0xFFFFFF, 0, 1, 0);

    if (ad_view.option == 0)
        ad_view.ay = (ad_view.ay + 30) % 3600;
    ad_y_angle = ad_view.ay;
    SDSHT_ship_design *design = &ad_ship.design;
    ad_view.extension = dc_det_gear_extension(&ad_view, design);
    const uint32_t saved[2] = {design->gear[0].extension, design->gear[1].extension};
    design->gear[0].extension = design->gear[1].extension = static_cast<uint32_t>(ad_view.extension);
    if (design->comp_count > 0) {
        const float pos[3] = {0.0f, 0.0f, design->radius / AD_VFOV_TANGENT};
        rnsh_render_info_ship(design, pos, ad_view.ax, ad_view.ay, ad_view.az, -1, nullptr);
    }
    design->gear[0].extension = saved[0];
    design->gear[1].extension = saved[1];
    d3d_set_render_state(RS_COLORKEYENABLE, 0);

    HostSurfaceDesc desc = {};
    desc.size = sizeof desc;
    HostRect rect;
    if (!ad_target || host_surface_get_desc(ad_target, &desc) != HOST_OK) {
        LOG_ERROR("Failed to Blit : %x", static_cast<uint32_t>(HOST_E_INVALID));
    } else if (ad_clip_rect(desc.width, desc.height, sc_screen.width, sc_screen.height, &rect)) {
        const bool dumping = host_dump_active() != 0;
        const uint32_t before = dumping ? ad_surface_hash(ad_target) : 0;
        in_dx.dd_result = host_surface_blt(ad_target, &rect, in_dx.back_buffer, &rect);
        if (in_dx.dd_result != HOST_OK)
            LOG_ERROR("Failed to Blit : %x", static_cast<uint32_t>(in_dx.dd_result));
        else
            ++ad_renders;
        if (dumping)
            host_dump_line("advert", "%u %u %u %u %08x %08x", ad_ship.type, ad_ship.design_number, ad_view.ay,
                           static_cast<uint32_t>(in_dx.dd_result), before, ad_surface_hash(ad_target));
    }
    in_dx.d3d_result = host_dev_end_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to End Scene : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
ad_create_adverts

Runs in every screen mode, paused or not. The advert's projection stands only for this pass: the
main view's values are back before the frame's view is drawn.
==================
*/
void ad_create_adverts()
{
    ut_start_profile(UT_PROF_ADVERTS);
    const uint16_t hfov = sc_screen.hfov, vfov = sc_screen.vfov;
    const float hfov_tangent = sc_screen.hfov_tangent, vfov_tangent = sc_screen.vfov_tangent;
    sc_screen.hfov = AD_VIEW_DISTANCE;
    sc_screen.hfov_tangent = AD_HFOV_TANGENT;
    sc_screen.vfov_tangent = AD_VFOV_TANGENT;
    sc_screen.vfov = AD_VFOV;
    ad_prepare_view_port(0, 0, 256);

    if (++ad_frame_counter > AD_NEW_SHIP_FRAMES) {
        ad_frame_counter = 0;
        ad_init_ship_advert();
        ad_ship_advert();
    } else if (in_user_settings.animated_adverts && kz_ships && kz_ships[0].nearest_station != -1 &&
               kz_ships[0].nearest_station_distance < AD_STATION_RANGE) {
        ad_ship_advert();
    }

    sc_screen.hfov = hfov;
    sc_screen.hfov_tangent = hfov_tangent;
    sc_screen.vfov_tangent = vfov_tangent;
    sc_screen.vfov = vfov;
    ut_end_profile(UT_PROF_ADVERTS);
}
