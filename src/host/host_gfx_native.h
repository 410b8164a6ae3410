// The graphics records the shared host code keeps and the hooks each back-end supplies.
#pragma once
#include "host/host_gfx.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

enum HostObjectKind : uint32_t {
    HOST_OBJ_DDRAW = 1,
    HOST_OBJ_SURFACE,
    HOST_OBJ_PALETTE,
    HOST_OBJ_CLIPPER,
    HOST_OBJ_D3D,
    HOST_OBJ_DEVICE,
    HOST_OBJ_VB,
};

enum HostSurfaceRole : uint32_t {
    HOST_SURF_PRIMARY = 1,
    HOST_SURF_BACK,
    HOST_SURF_Z,
    HOST_SURF_TEXTURE, // a texture or any other off-screen surface with its own pixels
    HOST_SURF_CUBE_FACE, // one face of a cube map, drawn into by GL only (no CPU pixels)
};

// A surface's or vertex buffer's bytes, zeroed when made: calloc hands a large block over as fresh
// pages that the kernel zeroes on first touch, where a vector would write every byte once more at
// start-up (the start makes hundreds of texture surfaces, most of them filled at once).
class HostZeroedBytes {
public:
    HostZeroedBytes() = default;
    HostZeroedBytes(const HostZeroedBytes &) = delete;
    HostZeroedBytes &operator=(const HostZeroedBytes &) = delete;
    ~HostZeroedBytes() { std::free(bytes_); }
    void assign_zeroed(size_t size)
    {
        std::free(bytes_);
        bytes_ = nullptr;
        size_ = 0;
        if (size == 0)
            return;
        bytes_ = static_cast<uint8_t *>(std::calloc(size, 1));
        if (!bytes_)
            throw std::bad_alloc();
        size_ = size;
    }
    uint8_t *data() { return bytes_; }
    const uint8_t *data() const { return bytes_; }
    size_t size() const { return size_; }

private:
    uint8_t *bytes_ = nullptr;
    size_t size_ = 0;
};

struct HostObject {
    uint32_t kind = 0;
    uint32_t refs = 1;
    // surfaces
    uint32_t role = 0;
    uint32_t width = 0, height = 0, bpp = 0, pitch = 0, caps = 0, caps2 = 0;
    HostPixelFormat format = {};
    HostZeroedBytes pixels; // texture shadow, or a vertex buffer's CPU block
    bool locked = false;
    bool has_key = false;
    uint32_t key = 0;
    bool native_dirty = true; // the pixels or vertices changed since the last upload
    bool keyed_dirty = true;  // the same for the colour-keyed copy of a texture
    // A texture whose GL copy took a rectangle of the back picture inside GL: the pixels there
    // are fetched from GL only when the CPU reads or writes the texture (hostn_gfx_fetch_texture).
    bool cpu_stale = false;
    HostRect stale = {};
    uint32_t native = 0;      // back-end handle (GL texture, buffer or renderbuffer)
    uint32_t native_keyed = 0;
    HostObject *attached = nullptr; // primary -> back buffer, back buffer or cube face -> Z buffer
    // cube-map faces: the +X face is the cube and holds the others; each knows its cube
    HostObject *cube = nullptr;
    HostObject *faces[6] = {};
    uint32_t face = 0;       // 0-5: +X, -X, +Y, -Y, +Z, -Z
    uint32_t native_fbo = 0; // the framebuffer that draws into the face
    // clippers
    HostRect bounds = {};
    // vertex buffers
    uint32_t fvf = 0, num_vertices = 0;
    // The vertices from the start that GL's copy of the buffer holds since the last unlock (the
    // unlock hands over the whole block; a draw sends what GL lacks, as for a buffer never unlocked).
    uint32_t native_vertices = 0;
};

// The display the flip chain shows, with the CPU 2-D image kept in step with the GL picture.
// The image holds, per pixel, the GL picture where GL has not drawn since, what the CPU wrote,
// or (with lazy reads) a blank mark where GL drew and nobody asked to read.
struct HostDisplay {
    uint32_t width = 0, height = 0, bpp = 0;
    std::vector<uint8_t> image;  // top-down rows, width x bytes per pixel
    std::vector<uint8_t> synced; // the image as of the last sync: a pixel that differs was written
    std::vector<uint8_t> mask;   // per pixel of a row run drawn over GL: 255 written, 0 not
    // Columns [left, right) of each row that may hold something other than the blank mark.
    std::vector<int32_t> marked_left, marked_right;
    bool lazy_reads = false; // GL's picture is fetched only where the game reads it
    bool synced_valid = false;
    bool gl_ahead = false;      // GL drew since the last sync
    bool cpu_ahead = false;     // the image changed since the last sync
    HostRect gl_dirty = {};     // what GL touched since the last sync
    // Without lazy reads: the image is what reading the whole GL picture would give, outside
    // gl_dirty; and front_image is that of the shown picture, where front_known. A flip of a
    // frame that drew nothing in 3-D (the loading boxes) then hands the back buffer its image
    // without reading the whole picture back.
    bool image_exact = false;
    bool front_known = false;
    std::vector<uint8_t> front_image;
    HostObject *primary = nullptr;
    HostObject *back = nullptr;
    HostViewport viewport = {};
    HostObject *target = nullptr; // the cube face drawn into, or null for the back buffer
};
extern HostDisplay host_display;

// Vertex layout derived from the format bits.
struct HostVertexLayout {
    uint32_t stride;
    int32_t normal, diffuse, specular, tex; // byte offsets, -1 when absent (tex: the first set)
    bool pretransformed;
    uint32_t weights;   // blend weights after the position (0-5)
    int32_t weight;     // byte offset of the first, -1 when none
    uint32_t tex_sets;  // texture-coordinate sets (0-8)
    int32_t tex_offset[8]; // byte offset of each set, -1 past the last
    int32_t tex_size[8];   // floats in each set (1-4)
};
HostVertexLayout host_vertex_layout(uint32_t fvf);

// One-weight vertex blending on the CPU, in eye space: for each of `count` vertices at `src`
// (layout `l`, which carries a weight), writes the position and, where the layout has one, the
// normal of w x (v x WORLD x VIEW) + (1 - w) x (v x WORLD1 x VIEW) into `dst`, a copy laid out as
// `l`. Normals go through each matrix's inverse transpose, as a fixed-function pipeline does.
void host_vertex_blend(const uint8_t *src, uint8_t *dst, uint32_t count, const HostVertexLayout &l,
                       const float world[16], const float world1[16], const float view[16]);

/* ---- back-end hooks (sdl_gfx.cpp / null_gfx.cpp) ---- */
int hostn_gfx_modes(uint32_t (*out)[4], int max); // width, height, bpp, alpha bits
uint32_t hostn_gfx_video_memory();
int hostn_gfx_set_mode(uint32_t width, uint32_t height, uint32_t bpp); // 1 done
void hostn_gfx_device_name(char *name, size_t size);
void hostn_gfx_device_limits(HostDeviceDesc *desc);
int hostn_gfx_create_chain(uint32_t width, uint32_t height);
void hostn_gfx_destroy_chain();
uint32_t hostn_gfx_create_depth(uint32_t width, uint32_t height); // the depth's handle, 0 failed
void hostn_gfx_attach_depth(uint32_t depth); // becomes the back buffer's depth
void hostn_gfx_destroy_depth(uint32_t depth);
int hostn_gfx_create_cube(HostObject *cube); // 1 done; the GL cube texture into cube->native
// Draws into a cube face (with its attached depth) or, for null, the back buffer; 1 done.
int hostn_gfx_set_target(HostObject *face);
int hostn_gfx_read_face(HostObject *face, uint32_t *pixels); // width x height, row 0 first
void hostn_gfx_reset_device_state(); // Direct3D's defaults at device creation
void hostn_gfx_read_image(const HostRect &rect);  // back picture -> host_display.image
// The pixels of the rectangle whose mask byte is set -> back picture.
void hostn_gfx_draw_image(const HostRect &rect);
// 1 when reading the GL picture back costs enough that the image should mark instead.
int hostn_gfx_reads_lazily(uint32_t bpp);
// A w x h rectangle of the back picture at (sx, sy) into a texture's GL copy at (dx, dy), inside
// GL, the pixels as a read-back and upload would give them (alpha 0); leaves the texture
// cpu_stale. 0 when this back-end cannot, and nothing was done.
int hostn_gfx_copy_back_to_texture(HostObject *texture, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                                   int32_t w, int32_t h);
// Brings a cpu_stale texture's pixels up to its GL copy; returns the pixels read.
uint64_t hostn_gfx_fetch_texture(HostObject *texture);
// A scene opens and closes: while profiling, the back-end counts the pixels each one shades into
// host_gfx_stats.pixels_shaded (where its GL can, a frame late).
void hostn_gfx_begin_scene();
void hostn_gfx_end_scene();
int hostn_gfx_counting_shaded(); // 1 the scenes' pixels are counted, 0 not, -1 not known yet
void hostn_gfx_shade_pass(int pass); // see host_gfx_shade_pass
// What a flip left in the back buffer, as far as the back-end knows.
enum HostnFlipKept { HOSTN_FLIP_UNKNOWN, HOSTN_FLIP_FORMER_FRONT, HOSTN_FLIP_SHOWN_PICTURE };
// Shows the back picture; with discard the back buffer's content (and the Z buffer's) may go.
HostnFlipKept hostn_gfx_flip(int discard);
// 1 when the front picture was copied into the back buffer.
int hostn_gfx_copy_front_to_back();
void hostn_gfx_clear(const HostRect &rect, uint32_t flags, uint32_t colour, float z);
// The state setters: each returns 1 when it changed what the device holds and 0 when the device
// already held that value (nothing is sent then); the render state returns 0 for a state it
// refuses and HOSTN_STATE_HELD for an accepted value the device already held.
constexpr int HOSTN_STATE_HELD = 2;
int hostn_gfx_render_state(uint32_t state, uint32_t value);
int hostn_gfx_stage_state(uint32_t stage, uint32_t type, uint32_t value);
int hostn_gfx_set_texture(uint32_t stage, HostObject *texture);
int hostn_gfx_material(const HostMaterial *material);
int hostn_gfx_light(uint32_t index, const HostLight *light);
int hostn_gfx_light_enable(uint32_t index, int enable);
int hostn_gfx_viewport(const HostViewport *viewport);
int hostn_gfx_transform(uint32_t which, const float matrix[16]);
void hostn_gfx_release_native(HostObject *object);
// The CPU block changed (an unlock); returns the vertices handed to GL at once.
uint32_t hostn_gfx_vb_uploaded(HostObject *vb);
// Returns the vertices of the buffer handed to GL for this draw (those it did not yet hold).
uint32_t hostn_gfx_draw(uint32_t primitive, uint32_t fvf, const void *vertices, HostObject *vb,
                        uint32_t start_vertex, uint32_t num_vertices, const uint16_t *indices,
                        uint32_t index_count);
int hostn_gfx_read_window(uint32_t *pixels, uint32_t width, uint32_t height);
