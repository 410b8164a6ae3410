// The environment cube map around the player's ship: six faces drawn with the first scene pass
// each frame, read back by the models drawn in render mode 11.
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "render/render.h"

namespace {

EMT_cube_map em_env_map_record = {};

bool em_switch_on()
{
    return in_video_settings.env_mapping == 1;
}

// The camera's angles for each face, by the face's cube-map flag.
struct EMT_face_direction {
    uint32_t flag;
    uint32_t ax, ay, az;
};
constexpr EMT_face_direction em_face_directions[6] = {
    {HOST_CAPS2_CUBEMAP_POSITIVEX, 0, 900, 0},     {HOST_CAPS2_CUBEMAP_NEGATIVEX, 0, 2700, 0},
    {HOST_CAPS2_CUBEMAP_POSITIVEY, 2700, 1800, 1800}, {HOST_CAPS2_CUBEMAP_NEGATIVEY, 900, 1800, 1800},
    {HOST_CAPS2_CUBEMAP_POSITIVEZ, 0, 0, 0},       {HOST_CAPS2_CUBEMAP_NEGATIVEZ, 0, 1800, 0},
};

} // namespace

EMT_cube_map *em_env_map = nullptr;

/*
==================
em_init

Start-up: the environment cube map, when the switch is on.
==================
*/
void em_init()
{
    em_create_env_map();
}

/*
==================
em_create_env_map
==================
*/
void em_create_env_map()
{
    em_env_map_record.width = EM_FACE_SIZE;
    em_env_map_record.height = EM_FACE_SIZE;
    em_create_cube_map(&em_env_map_record);
    em_env_map = &em_env_map_record;
}

/*
==================
em_create_cube_map

The cube texture (face +X) and its other five faces, then the Z buffer; each failure is logged
and the rest is still tried, leaving the missing surface null.
==================
*/
void em_create_cube_map(EMT_cube_map *map)
{
    map->cube = nullptr;
    for (HostObject *&face : map->faces)
        face = nullptr;
    map->z_buffer = nullptr;
    if (!em_switch_on())
        return;
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.flags = HOST_SD_CAPS | HOST_SD_HEIGHT | HOST_SD_WIDTH | HOST_SD_PIXELFORMAT;
    desc.width = map->width;
    desc.height = map->height;
    desc.caps = HOST_CAPS_TEXTURE | HOST_CAPS_3DDEVICE | HOST_CAPS_COMPLEX;
    desc.caps2 = HOST_CAPS2_CUBEMAP | HOST_CAPS2_CUBEMAP_ALLFACES;
    desc.pixel_format = d3d_texture_format;
    in_dx.d3d_result = host_dd_create_surface(in_dx.ddraw, &desc, &map->cube);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Create surface %x", static_cast<uint32_t>(in_dx.d3d_result));
    map->faces[0] = map->cube;
    for (int i = 1; i < 6; ++i) {
        in_dx.d3d_result = host_surface_get_attached(map->cube, em_face_directions[i].flag |
                                                                     HOST_CAPS2_CUBEMAP,
                                                     &map->faces[i]);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to get attached surface%d %x", i,
                      static_cast<uint32_t>(in_dx.d3d_result));
    }
    em_create_z_buffer(map);
}

/*
==================
em_create_z_buffer

One Z buffer of the face size, 32 bits deep or else 16, attached to every face. The attaching is
tried even without a Z buffer or a face, so that each gap shows in the log.
==================
*/
void em_create_z_buffer(EMT_cube_map *map)
{
    if (d3d_create_z_buffer(32, map->width, map->height, &map->z_buffer, nullptr) &&
        d3d_create_z_buffer(16, map->width, map->height, &map->z_buffer, nullptr))
        LOG_ERROR("Failed to Create Z Buffer %x", static_cast<uint32_t>(in_dx.d3d_result));
    for (int i = 0; i < 6; ++i) {
        in_dx.d3d_result = host_surface_add_attached(map->faces[i], map->z_buffer);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Attach Z Buffer : %x ( surface %d)",
                      static_cast<uint32_t>(in_dx.d3d_result), i);
    }
}

/*
==================
em_release_env_map
==================
*/
void em_release_env_map()
{
    em_release_cube_map(&em_env_map_record);
}

/*
==================
em_release_cube_map

The Z buffer, then the faces from -Z back to +X; releasing +X releases the cube texture. The
fields are cleared, so nothing can bind or draw into a released surface before the next create.
==================
*/
void em_release_cube_map(EMT_cube_map *map)
{
    dd_release_surface(map->z_buffer);
    map->z_buffer = nullptr;
    for (int i = 5; i >= 0; --i) {
        dd_release_surface(map->faces[i]);
        map->faces[i] = nullptr;
    }
    map->cube = nullptr;
}

/*
==================
em_set_proj_transform

The faces' projection: 90 degrees across and up, near plane 5, no far plane.
==================
*/
int em_set_proj_transform()
{
    D3DMATRIX m = {};
    m._11 = mt_cos(450) / mt_sin(450);
    m._22 = mt_cos(450) / mt_sin(450);
    m._33 = 1.0f;
    m._34 = 1.0f;
    m._43 = -5.0f;
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_PROJECTION, &m._11);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to set Projection Transformation : %x",
                  static_cast<uint32_t>(in_dx.d3d_result));
        return 1;
    }
    return 0;
}

/*
==================
em_render_scene

All six faces seen from a position (null: the origin), each drawn whole by the callback; then the
screen's projection and the back buffer again. A face that was never made is not drawn, and a
face that cannot be the target is not drawn either, so that its scene never lands on the screen.
The camera is left at the map's position with the last face's angles.
==================
*/
void em_render_scene(EMT_cube_map *map, const float *position, void (*face_callback)(uint32_t face))
{
    if (!em_switch_on() || !map)
        return;
    sc_view.x = position ? position[0] : 0.0f;
    sc_view.y = position ? position[1] : 0.0f;
    sc_view.z = position ? position[2] : 0.0f;
    em_set_proj_transform();
    const HostViewport viewport = {0, 0, map->width, map->height, 0.0f, 1.0f};
    for (uint32_t i = 0; i < 6; ++i) {
        HostObject *face = map->faces[i];
        if (!face)
            continue;
        HostSurfaceDesc desc = {};
        desc.size = 124;
        host_surface_get_desc(face, &desc);
        const EMT_face_direction *direction = nullptr;
        for (const EMT_face_direction &d : em_face_directions)
            if (desc.caps2 & d.flag)
                direction = &d;
        if (direction) {
            sc_view.ax = direction->ax;
            sc_view.ay = direction->ay;
            sc_view.az = direction->az;
        } else {
            LOG_ERROR("Unrecogised direction");
        }
        d3d_set_view_transform(sc_view.x, sc_view.y, sc_view.z, sc_view.ax, sc_view.ay, sc_view.az);
        in_dx.d3d_result = host_dev_set_render_target(in_dx.device, face, 0);
        if (in_dx.d3d_result != HOST_OK) {
            LOG_ERROR("Failed to Set Render Target : %x ( Face %d)",
                      static_cast<uint32_t>(in_dx.d3d_result), static_cast<int>(i));
            continue;
        }
        // Set for each face: a viewport must lie inside the target it draws into.
        host_dev_set_viewport(in_dx.device, &viewport);
        if (face_callback)
            face_callback(i);
    }
    d3d_set_proj_transform();
    in_dx.d3d_result = host_dev_set_render_target(in_dx.device, in_dx.back_buffer, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Set Render Target : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
em_cube_map_surface

The surface render mode 11 binds: the cube, only while all six faces exist, so that a map whose
making partly failed is never sampled through a face that was not drawn.
==================
*/
HostObject *em_cube_map_surface()
{
    if (!em_switch_on() || !em_env_map || !em_env_map->cube)
        return nullptr;
    for (HostObject *face : em_env_map->faces)
        if (!face)
            return nullptr;
    return em_env_map->cube;
}
