// The null back-end's display: no device; the 2-D image is the only picture and draws are counted.
#include "host/host_gfx_native.h"

#include <cstdio>
#include <cstring>

int hostn_gfx_modes(uint32_t (*out)[4], int max)
{
    // What a plain 32-bit screen of 1280 x 1024 offers, each resolution also at 16 bits.
    static const uint32_t modes[][4] = {{1280, 1024, 32, 0}, {1024, 768, 32, 0}, {800, 600, 32, 0},
                                        {1280, 1024, 16, 0}, {1024, 768, 16, 0}, {800, 600, 16, 0}};
    int n = 0;
    for (const auto &m : modes) {
        if (n >= max)
            break;
        std::memcpy(out[n++], m, sizeof m);
    }
    return n;
}

uint32_t hostn_gfx_video_memory()
{
    return 256u * 1024u * 1024u;
}

int hostn_gfx_set_mode(uint32_t, uint32_t, uint32_t)
{
    return 1;
}

void hostn_gfx_device_name(char *name, size_t size)
{
    std::snprintf(name, size, "%s", "Null Device");
}

void hostn_gfx_device_limits(HostDeviceDesc *desc)
{
    desc->min_texture_width = desc->min_texture_height = 1;
    desc->max_texture_width = desc->max_texture_height = 8192;
    desc->max_texture_repeat = 8192;
    desc->max_texture_aspect_ratio = 8192;
    desc->max_blend_stages = 8;
    desc->max_simultaneous_textures = 8;
    desc->max_active_lights = 8;
    desc->max_vertex_w = 0.0f;
}

int hostn_gfx_create_chain(uint32_t, uint32_t)
{
    return 1;
}

void hostn_gfx_destroy_chain() {}
uint32_t hostn_gfx_create_depth(uint32_t, uint32_t)
{
    return 1;
}
void hostn_gfx_attach_depth(uint32_t) {}
void hostn_gfx_destroy_depth(uint32_t) {}
int hostn_gfx_create_cube(HostObject *)
{
    return 1;
}
int hostn_gfx_set_target(HostObject *)
{
    return 1;
}
int hostn_gfx_read_face(HostObject *, uint32_t *)
{
    return 0;
}
void hostn_gfx_reset_device_state() {}
void hostn_gfx_read_image(const HostRect &) {}
void hostn_gfx_draw_image(const HostRect &) {}
// The image is this back-end's only picture: reading it back costs nothing.
int hostn_gfx_reads_lazily(uint32_t)
{
    return 0;
}
// No GL copies of textures: a copy into one is the CPU's.
int hostn_gfx_copy_back_to_texture(HostObject *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}
uint64_t hostn_gfx_fetch_texture(HostObject *texture)
{
    texture->cpu_stale = false;
    return 0;
}
void hostn_gfx_begin_scene() {}
void hostn_gfx_end_scene() {}
int hostn_gfx_counting_shaded() { return 0; }
void hostn_gfx_shade_pass(int) {}
// The image is the only picture: a flip has nothing to hand over.
HostnFlipKept hostn_gfx_flip(int)
{
    return HOSTN_FLIP_UNKNOWN;
}
int hostn_gfx_copy_front_to_back()
{
    return 0;
}

// Colour clears reach the image, the only picture this back-end has.
void hostn_gfx_clear(const HostRect &r, uint32_t flags, uint32_t colour, float)
{
    if (!(flags & HOST_CLEAR_TARGET) || host_display.image.empty())
        return;
    uint32_t bytes = host_display.bpp == 16 ? 2 : 4;
    uint32_t pixel = colour & 0xFFFFFFu;
    if (bytes == 2)
        pixel = ((colour >> 8) & 0xF800u) | ((colour >> 5) & 0x07E0u) | ((colour >> 3) & 0x1Fu);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            std::memcpy(host_display.image.data() + (static_cast<size_t>(y) * host_display.width + x) *
                                                        bytes,
                        &pixel, bytes);
}

int hostn_gfx_render_state(uint32_t state, uint32_t value)
{
    // As the GL device: no W-buffering, and vertex blending with one weight at most.
    return !(state == 7 && value == 2) && !(state == 151 && value > 1);
}

// The null device keeps no state: every setter counts as a change.
int hostn_gfx_stage_state(uint32_t, uint32_t, uint32_t) { return 1; }
int hostn_gfx_set_texture(uint32_t, HostObject *) { return 1; }
int hostn_gfx_material(const HostMaterial *) { return 1; }
int hostn_gfx_light(uint32_t, const HostLight *) { return 1; }
int hostn_gfx_light_enable(uint32_t, int) { return 1; }
int hostn_gfx_viewport(const HostViewport *) { return 1; }
int hostn_gfx_transform(uint32_t, const float[16]) { return 1; }
void hostn_gfx_release_native(HostObject *) {}
uint32_t hostn_gfx_vb_uploaded(HostObject *vb)
{
    return vb->num_vertices;
}
uint32_t hostn_gfx_draw(uint32_t, uint32_t, const void *, HostObject *, uint32_t, uint32_t,
                        const uint16_t *, uint32_t)
{
    return 0;
}

int hostn_gfx_read_window(uint32_t *pixels, uint32_t width, uint32_t height)
{
    if (width != host_display.width || height != host_display.height || host_display.image.empty())
        return 0;
    return host_gfx_read_back_buffer(pixels, width, height);
}
