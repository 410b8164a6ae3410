// Direct3D-shaped device calls over the host layer: device, Z-buffer and texture-format
// enumeration, the render-state and material caches, the transforms and vertex buffers.
#include "platform/platform.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "host/host.h"
#include "platform/platform_states.h"

#include <cmath>
#include <cstring>

char d3d_device_names[D3D_MAX_DEVICES][D3D_DEVICE_NAME_SIZE];
HostGuid d3d_device_guids[D3D_MAX_DEVICES];
uint32_t d3d_device_count = 0;
uint32_t d3d_best_device_caps = 0;
DDPIXELFORMAT d3d_z_formats[D3D_MAX_Z_FORMATS];
uint32_t d3d_z_format_count = 0;
uint32_t d3d_screen_z_depth = 0;
DDPIXELFORMAT d3d_texture_format = {};
uint32_t d3d_red_shift = 0, d3d_green_shift = 0, d3d_blue_shift = 0, d3d_alpha_shift = 0;
uint8_t d3d_txt_formats_overflowed = 0;
HostGuid d3d_device_guid = {};
HostDeviceDesc d3d_device_desc = {};
uint32_t d3d_render_states[D3D_RENDER_STATES];
D3DMATERIAL7 d3d_material = {};

static const char d3d_separator[] =
    "\n\n------------------------------------------------------------";

/* ======================== device, Z-buffer and texture formats ======================== */

/*
==================
d3d_enum_dev_drv

Describes every offered device and, while the choice is open, picks the best hardware one.
==================
*/
int d3d_enum_dev_drv()
{
    d3d_best_device_caps = 0;
    dd_append_video_text("%s", d3d_separator);
    dd_append_video_text("\nD3D DEVICE DRIVERS");
    in_dx.d3d_result = host_d3d_enum_devices(in_dx.d3d, d3d_enum_dev_cb, &d3d_best_device);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to enumerate D3D drivers %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_enum_dev_cb

Describes one offered device and keeps it when it renders at the display depth in hardware.
Returns 0 to stop after the fifth kept device.
==================
*/
int d3d_enum_dev_cb(const char *, const char *name, const HostDeviceDesc *d, void *context)
{
    int32_t *best = static_cast<int32_t *>(context);
    int max_w = static_cast<int>(d->max_vertex_w);
    dd_append_video_text("\nDevice Name                 %s", name);
    dd_append_video_text("\nRender Bit Depth            %xH %d", d->render_bit_depths,
                                d->render_bit_depths);
    dd_append_video_text("\nZ Buffer Bit Depth          %xH %d", d->z_bit_depths,
                                d->z_bit_depths);
    dd_append_video_text("\nMin Texture Width x Height  %d x %d", d->min_texture_width,
                                d->min_texture_height);
    dd_append_video_text("\nMax Texture Width x Height  %d x %d", d->max_texture_width,
                                d->max_texture_height);
    dd_append_video_text("\nMax Texture Repeat          %d", d->max_texture_repeat);
    dd_append_video_text("\nMax Texture Aspect Ratio    %d", d->max_texture_aspect_ratio);
    dd_append_video_text("\nMax Texture Blending Stages %d", d->max_blend_stages);
    dd_append_video_text("\nMax Simultaneous Textures   %d", d->max_simultaneous_textures);
    dd_append_video_text("\nMax Active Lights           %d", d->max_active_lights);
    dd_append_video_text("\nMax W Based depth supported %xH %d", max_w, max_w);
    dd_append_video_text("\n");

    if (!(d->render_bit_depths & dd_det_bit_depth_flag(sc_screen.bits_per_pixel))) {
        LOG_TRACE("Device Name : %s : CANNOT HANDLE DISPLAY : %d", name, d->render_bit_depths);
        return 1;
    }
    if (!(d->dev_caps & HOST_DEVCAPS_HWRASTERIZATION)) {
        LOG_TRACE("Device Name : %s : DEVICE NOT HAL ", name);
        return 1;
    }
    if (d3d_device_count >= D3D_MAX_DEVICES)
        return 0;
    // A longer name is cut so the 50-character field always holds a terminated text.
    std::snprintf(d3d_device_names[d3d_device_count], D3D_DEVICE_NAME_SIZE, "%s", name);
    d3d_device_guids[d3d_device_count] = d->guid;
    LOG_TRACE("Device Name : %s", d3d_device_names[d3d_device_count]);
    ut_diag("\nD3DDevice Name : %s", d3d_device_names[d3d_device_count]);
    if (d3d_choose_device && (!(d3d_best_device_caps & HOST_DEVCAPS_HWRASTERIZATION) ||
                              d->guid == HOST_IID_TNL_HAL_DEVICE)) {
        d3d_best_device_caps = d->dev_caps;
        *best = static_cast<int32_t>(d3d_device_count);
    }
    d3d_device_count++;
    return d3d_device_count >= D3D_MAX_DEVICES ? 0 : 1;
}

/*
==================
d3d_enum_z_buffers

Lists the Z-buffer formats of the device; the table keeps the first five.
==================
*/
int d3d_enum_z_buffers(const HostGuid &device)
{
    d3d_screen_z_depth = 0;
    d3d_z_format_count = 0;
    for (auto &f : d3d_z_formats)
        f.bit_count = 0;
    dd_append_video_text("%s", d3d_separator);
    dd_append_video_text("\n\nZ BUFFERS");
    in_dx.d3d_result = host_d3d_enum_z_formats(in_dx.d3d, device, d3d_enum_z_buffer_cb, nullptr);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to enumerate Z Buffers %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_enum_z_buffer_cb

Describes one Z-buffer format and keeps it while the table has room.
==================
*/
int d3d_enum_z_buffer_cb(const DDPIXELFORMAT *f, void *)
{
    ut_diag("\nZ Buffer Depth : %d   RGB : %d   Alpha : %d", f->bit_count, f->bit_count, f->bit_count);
    dd_append_video_text("\nZ Buffer Depth              %d   RGB : %d   Mask : %x",
                                f->bit_count, f->bit_count, f->r_mask);
    if ((f->flags & HOST_PF_ZBUFFER) && f->bit_count == sc_screen.bits_per_pixel)
        d3d_screen_z_depth = f->bit_count;
    // The table holds five formats; further ones are described but have no room.
    if (d3d_z_format_count < D3D_MAX_Z_FORMATS)
        d3d_z_formats[d3d_z_format_count++] = *f;
    return 1;
}

/*
==================
d3d_create_z_buffer

A Z buffer of the requested depth, attached to the given surface when there is one.
==================
*/
int d3d_create_z_buffer(uint32_t depth, uint32_t width, uint32_t height, HostObject **out,
                        HostObject *attach_to)
{
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.flags = HOST_SD_CAPS | HOST_SD_HEIGHT | HOST_SD_WIDTH | HOST_SD_PIXELFORMAT;
    desc.caps = HOST_CAPS_ZBUFFER | HOST_CAPS_VIDEOMEMORY;
    desc.width = width;
    desc.height = height;
    bool found = false;
    for (uint32_t i = 0; i < d3d_z_format_count; ++i)
        if (d3d_z_formats[i].bit_count == depth) {
            desc.pixel_format = d3d_z_formats[i];
            found = true;
            break;
        }
    if (!found) {
        desc.pixel_format.size = 32;
        desc.pixel_format.flags = HOST_PF_ZBUFFER;
        desc.pixel_format.bit_count = depth;
        desc.pixel_format.r_mask = depth >= 32 ? 0xFFFFFFFFu : (1u << depth) - 1u;
    }
    LOG_TRACE("Creating Z Buffer");
    in_dx.d3d_result = host_dd_create_surface(in_dx.ddraw, &desc, out);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to Create Z Buffer : %x Bit Mask %d : %x", in_dx.d3d_result,
                  d3d_screen_z_depth, desc.pixel_format.r_mask);
        return 1;
    }
    ut_diag("\nCreated Z Buffer of Depth : %d - mask %x", d3d_screen_z_depth,
            desc.pixel_format.r_mask);
    if (!attach_to)
        return 0;
    LOG_TRACE("Attaching Z Buffer");
    in_dx.d3d_result = host_surface_add_attached(attach_to, *out);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to Attach Z Buffer : %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_enum_txt_formats

Chooses the texture pixel format on the new device.
==================
*/
int d3d_enum_txt_formats()
{
    dd_append_video_text("%s", d3d_separator);
    dd_append_video_text("\n\nTEXTURE FORMATS");
    in_dx.d3d_result = host_dev_enum_texture_formats(in_dx.device, d3d_enum_txt_cb, nullptr);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to enumerate Texture Formats %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_enum_txt_cb

Describes one texture format; the last one that matches the display depth is taken.
==================
*/
int d3d_enum_txt_cb(const DDPIXELFORMAT *f, void *)
{
    if (dd_video_text_length() < D3D_TEXTURE_TEXT_LIMIT) {
        dd_append_video_text("\nRGB Bit Count               %d", f->bit_count);
        dd_append_video_text("\nSize                        %d", f->size);
        dd_append_video_text("\nRGB ( A) Masks              %x %x %x ( %x)", f->r_mask,
                                    f->g_mask, f->b_mask, f->a_mask);
        dd_append_video_text("\n");
    } else if (!d3d_txt_formats_overflowed) {
        d3d_txt_formats_overflowed = 1;
        dd_append_video_text("\nToo many texture formats to log");
        LOG_ERROR("Too many texture formats to log");
    }
    ut_diag("\nPixel Format : %x ( %x) %d %d ( %x %x %x %x) Z = %d", f->flags, 0x200, f->bit_count,
            f->size, f->r_mask, f->g_mask, f->b_mask, f->a_mask, f->bit_count);
    LOG_TRACE("Pixel Format : %x ( %x)%d", f->flags, 0x200, f->bit_count);
    uint32_t bpp = sc_screen.bits_per_pixel;
    bool match = f->bit_count == bpp &&
                 ((bpp == 32 && f->a_mask != 0) || (bpp == 16 && f->r_mask == 0xF800));
    if (!match)
        return 1;
    d3d_texture_format = *f;
    LOG_TRACE("FOUND Pixel Format : %x ( %x) %d", f->flags, 0x200, f->bit_count);
    ut_diag("\nFOUND Pixel Format : %x ( %x) %d", f->flags, 0x200, f->bit_count);
    d3d_red_shift = d3d_det_mask_shift(f->r_mask);
    d3d_green_shift = d3d_det_mask_shift(f->g_mask);
    d3d_blue_shift = d3d_det_mask_shift(f->b_mask);
    d3d_alpha_shift = d3d_det_mask_shift(f->a_mask);
    ut_diag("\nPixel Format : %x ( %x) %d %d ( %x %x %x %x)  ( %x %x %x %x) Z = %d", f->flags, 0x200,
            f->bit_count, f->size, f->r_mask, f->g_mask, f->b_mask, f->a_mask, d3d_red_shift,
            d3d_green_shift, d3d_blue_shift, d3d_alpha_shift, f->bit_count);
    return 1;
}

/*
==================
d3d_det_mask_shift

The zero bits below the lowest set bit of a colour mask; 0 for an empty mask.
==================
*/
uint32_t d3d_det_mask_shift(uint32_t mask)
{
    if (!mask)
        return 0;
    uint32_t shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

/* ======================== caches and transforms ======================== */

/*
==================
d3d_reset_state_cache

Empties both caches: a new device starts with Direct3D's defaults.
==================
*/
void d3d_reset_state_cache()
{
    for (auto &s : d3d_render_states)
        s = D3D_STATE_EMPTY;
    std::memset(&d3d_material, 0, sizeof d3d_material);
}

void d3d_set_stage_modulate()
{
    HostObject *dev = in_dx.device;
    host_dev_set_texture_stage_state(dev, 0, TSS_COLOROP, TOP_MODULATE);
    host_dev_set_texture_stage_state(dev, 0, TSS_COLORARG1, TA_TEXTURE);
    host_dev_set_texture_stage_state(dev, 0, TSS_COLORARG2, TA_DIFFUSE);
    host_dev_set_texture_stage_state(dev, 0, TSS_ALPHAOP, TOP_DISABLE);
    host_dev_set_texture_stage_state(dev, 0, TSS_MAGFILTER, TFG_LINEAR);
    host_dev_set_texture_stage_state(dev, 0, TSS_MINFILTER, TFN_LINEAR);
}

/*
==================
d3d_set_render_state

Passes a render state to the device only when it differs from what the device holds.
==================
*/
int d3d_set_render_state(uint32_t state, uint32_t value)
{
    if (state >= D3D_RENDER_STATES) {
        LOG_ERROR("Failed to set Render State %x to %x due to %x", state, value,
                  static_cast<uint32_t>(HOST_E_INVALID));
        return 1;
    }
    if (d3d_render_states[state] == value)
        return 0;
    in_dx.d3d_result = host_dev_set_render_state(in_dx.device, state, value);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to set Render State %x to %x due to %x", state, value, in_dx.d3d_result);
        return 1;
    }
    d3d_render_states[state] = value;
    return 0;
}

/*
==================
d3d_set_material

Passes a material to the device only when one of its 17 floats differs (a NaN never
matches).
==================
*/
int d3d_set_material(const D3DMATERIAL7 *m)
{
    const HostColour *a[4] = {&m->diffuse, &m->specular, &m->ambient, &m->emissive};
    const HostColour *b[4] = {&d3d_material.diffuse, &d3d_material.specular, &d3d_material.ambient,
                              &d3d_material.emissive};
    bool same = m->power == d3d_material.power;
    for (int i = 0; i < 4 && same; ++i)
        same = a[i]->r == b[i]->r && a[i]->g == b[i]->g && a[i]->b == b[i]->b && a[i]->a == b[i]->a;
    if (same)
        return 0;
    in_dx.d3d_result = host_dev_set_material(in_dx.device, m);
    if (in_dx.d3d_result != HOST_OK)
        return 1;
    std::memcpy(&d3d_material, m, sizeof d3d_material);
    return 0;
}

static float d3d_cot(uint32_t angle)
{
    return mt_cos(angle) / mt_sin(angle);
}

static int d3d_set_projection(uint32_t h, uint32_t v, float q, float near_distance)
{
    D3DMATRIX m = {};
    m._11 = d3d_cot(h);
    m._22 = d3d_cot(v);
    m._33 = q;
    m._34 = 1.0f;
    m._43 = -q * near_distance;
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_PROJECTION, &m._11);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR_AS("d3d_set_proj_transform", "Failed to set Projection Transformation : %x",
                     in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_set_proj_transform

The projection of every 3-D view: near plane at 5, far plane at infinity.
==================
*/
int d3d_set_proj_transform()
{
    return d3d_set_projection(sc_screen.hfov, sc_screen.vfov, 1.0f, 5.0f);
}

/*
==================
d3d_set_near_proj_transform

The projection with its near plane at the given distance and the far plane at 100000000.
==================
*/
int d3d_set_near_proj_transform(float near_distance)
{
    float q = 100000000.0f / (100000000.0f - near_distance);
    return d3d_set_projection(sc_screen.hfov, sc_screen.vfov, q, near_distance);
}

/*
==================
d3d_set_screen_proj_transform

The projection of a screen of the given size with a 60-degree horizontal field of view.
==================
*/
int d3d_set_screen_proj_transform(uint32_t width, uint32_t height)
{
    float focal = static_cast<float>(width) / 2.0f / 0.57735f;
    float tangent = static_cast<float>(height) / 2.0f / focal;
    auto v = static_cast<uint32_t>(std::atan(tangent) * 3600.0f / 6.283185308f);
    return d3d_set_projection(300, v, 1.0f, 5.0f);
}

/*
==================
d3d_set_view_transform

The camera at a position, turned by three angles; its up is the turned negative y axis.
==================
*/
int d3d_set_view_transform(float x, float y, float z, uint32_t ax, uint32_t ay, uint32_t az)
{
    MTT_vector right = {1, 0, 0}, up = {0, -1, 0}, forward = {0, 0, 1};
    mt_rotate_vector(&right, ax, ay, az);
    mt_rotate_vector(&up, ax, ay, az);
    mt_rotate_vector(&forward, ax, ay, az);
    MTT_vector pos = {x, y, z};
    D3DMATRIX m = {};
    m._11 = right.x;
    m._21 = right.y;
    m._31 = right.z;
    m._12 = up.x;
    m._22 = up.y;
    m._32 = up.z;
    m._13 = forward.x;
    m._23 = forward.y;
    m._33 = forward.z;
    m._41 = -mt_dot_product(&right, &pos);
    m._42 = -mt_dot_product(&up, &pos);
    m._43 = -mt_dot_product(&forward, &pos);
    m._44 = 1.0f;
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_VIEW, &m._11);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to set View Transformation : %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

static void d3d_rotation_z(uint32_t a, float s, D3DMATRIX *m)
{
    *m = {};
    float c = mt_cos(a), n = mt_sin(a);
    m->_11 = c * s;
    m->_12 = -n * s;
    m->_21 = n * s;
    m->_22 = c * s;
    m->_33 = s;
}

static void d3d_rotation_x(uint32_t a, D3DMATRIX *m)
{
    *m = {};
    float c = mt_cos(a), s = mt_sin(a);
    m->_11 = 1;
    m->_22 = c;
    m->_23 = -s;
    m->_32 = s;
    m->_33 = c;
}

static void d3d_rotation_y(uint32_t a, D3DMATRIX *m)
{
    *m = {};
    float c = mt_cos(a), s = mt_sin(a);
    m->_11 = c;
    m->_13 = -s;
    m->_22 = 1;
    m->_31 = s;
    m->_33 = c;
}

/*
==================
d3d_make_world_matrix

(scale x Rz) x Rx x Ry with the position as the bottom row: turns as mt_rotate_vector does.
==================
*/
int d3d_make_world_matrix(float x, float y, float z, float scale, uint32_t ax, uint32_t ay,
                          uint32_t az, D3DMATRIX *out)
{
    D3DMATRIX rz, rx, ry, t;
    d3d_rotation_z(az, scale, &rz);
    d3d_rotation_x(ax, &rx);
    d3d_rotation_y(ay, &ry);
    d3d_mult_3x3_matrix(&rz, &rx, &t);
    d3d_mult_3x3_matrix(&t, &ry, out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    out->_44 = 1.0f;
    return 0;
}

/*
==================
d3d_make_reverse_world_matrix

The inverse turn of d3d_make_world_matrix (Ry x Rx x Rz of 3600 - each angle), no scale.
==================
*/
int d3d_make_reverse_world_matrix(float x, float y, float z, float, uint32_t ax, uint32_t ay,
                                  uint32_t az, D3DMATRIX *out)
{
    D3DMATRIX rz, rx, ry, t;
    d3d_rotation_z(MT_FULL_TURN - mt_angle_index(az), 1.0f, &rz);
    d3d_rotation_x(MT_FULL_TURN - mt_angle_index(ax), &rx);
    d3d_rotation_y(MT_FULL_TURN - mt_angle_index(ay), &ry);
    d3d_mult_3x3_matrix(&ry, &rx, &t);
    d3d_mult_3x3_matrix(&t, &rz, out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    out->_44 = 1.0f;
    return 0;
}

/*
==================
d3d_mult_3x3_matrix

The product of the upper-left 3 x 3 parts; the fourth row and column stay zero.
==================
*/
void d3d_mult_3x3_matrix(const D3DMATRIX *a, const D3DMATRIX *b, D3DMATRIX *out)
{
    const float *pa = &a->_11, *pb = &b->_11;
    float r[16] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i * 4 + j] += pa[i * 4 + k] * pb[k * 4 + j];
    std::memcpy(&out->_11, r, sizeof r);
}

/* ======================== vertex buffers ======================== */

/*
==================
d3d_copy_vert_to_vb

Discards the buffer and writes count vertices from its start.
==================
*/
int d3d_copy_vert_to_vb(HostObject *vb, uint32_t count, const void *vertices)
{
    void *data = nullptr;
    uint32_t size = 0;
    in_dx.d3d_result = host_vb_lock(vb, HOST_LOCK_DISCARDCONTENTS | HOST_LOCK_WRITEONLY, &data, &size);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to Lock VB : %x", in_dx.d3d_result);
        return 1;
    }
    if (static_cast<uint64_t>(size) < static_cast<uint64_t>(count) * D3D_VERTEX_SIZE) {
        // The address is printed as its low 32 bits; the buffer is unlocked again.
        LOG_ERROR("Invalid VB Size : %x -> %x ( Addr %x)", size, count,
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(vb)));
        host_vb_unlock(vb);
        return 1;
    }
    if (count)
        std::memcpy(data, vertices, static_cast<size_t>(count) * D3D_VERTEX_SIZE);
    in_dx.d3d_result = host_vb_unlock(vb);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to Unlock VB : %x", in_dx.d3d_result);
        return 1;
    }
    return 0;
}

/*
==================
d3d_refresh_vb

Releases the buffer at the index and makes a new, empty one of the capacity.
==================
*/
int d3d_refresh_vb(HostObject **array, uint32_t index, uint32_t capacity)
{
    if (array[index]) {
        host_release(array[index]);
        array[index] = nullptr;
    }
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, capacity};
    in_dx.d3d_result = host_d3d_create_vertex_buffer(in_dx.d3d, &desc, &array[index], 0);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR("Failed to Create D3D Vertex Buffer %x", in_dx.d3d_result);
        array[index] = nullptr;
        return 1;
    }
    return 0;
}

/*
==================
d3d_refresh_poly_def_vb

Replaces a model's static buffer with a new one, points the model at it and copies its
vertices in again, so the model never names a released buffer.
==================
*/
int d3d_refresh_poly_def_vb(uint32_t id)
{
    if (id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table) {
        LOG_ERROR("Unknown Polygon Type: %x ID %x", 0u, id);
        return 1;
    }
    uint32_t size_class = sp_poly_table[id].size_class;
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    if (size_class < 1 || size_class > static_cast<uint32_t>(SP_CLASSES) || !model) {
        LOG_ERROR("Unknown Polygon Type: %x ID %x", size_class, id);
        return 1;
    }
    HostObject **array = in_static_vbs[size_class - 1];
    uint32_t count = sp_poly_classes[size_class - 1].records;
    uint32_t capacity = sp_poly_classes[size_class - 1].max_vertices;
    for (uint32_t i = 0; i < count; ++i) {
        if (array[i] && array[i] == static_cast<HostObject *>(model->static_vb)) {
            int result = d3d_refresh_vb(array, i, capacity);
            model->static_vb = array[i];
            model->use_static_vb = 0;
            if (result == 0 && in_use_static_vbs && model->vertex_count > 0 &&
                d3d_copy_vert_to_vb(array[i], model->vertex_count, sp_poly_def_vertices(model)) == 0)
                model->use_static_vb = 1;
            return result;
        }
    }
    LOG_ERROR("Unknown able to find VB for : %x ID %x", size_class, id);
    return 1;
}

/*
==================
d3d_release_device

The device and Direct3D, each released once and nulled.
==================
*/
void d3d_release_device()
{
    dd_release_surface(in_dx.device);
    in_dx.device = nullptr;
    dd_release_surface(in_dx.d3d);
    in_dx.d3d = nullptr;
}
