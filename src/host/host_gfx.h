// The display, DirectDraw-shaped surfaces and the Direct3D-7-shaped device over OpenGL.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- result codes: 0 success, negative failure (kept for the logs) ---- */
using HostResult = int32_t;
constexpr HostResult HOST_OK = 0;
constexpr HostResult HOST_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr HostResult HOST_E_INVALID = static_cast<int32_t>(0x80070057u);
constexpr HostResult HOST_E_UNSUPPORTED = static_cast<int32_t>(0x80004001u);
constexpr HostResult HOST_E_NOT_FOUND = static_cast<int32_t>(0x887600FFu);
constexpr HostResult HOST_E_OUT_OF_MEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr HostResult HOST_E_NO_DC = static_cast<int32_t>(0x887601E0u);
// A blit whose rectangle does not lie wholly inside its surface: refused, nothing copied.
constexpr HostResult HOST_E_INVALID_RECT = static_cast<int32_t>(0x88760096u);
// A blit asked while the blitter is busy; tests make a blit answer so (HOST_CALL_BLT).
constexpr HostResult HOST_E_STILL_DRAWING = static_cast<int32_t>(0x8876021Cu);

// Every DirectDraw- or Direct3D-shaped object: DirectDraw, surfaces, palette, clipper,
// Direct3D, the device and vertex buffers. Released with host_release.
struct HostObject;

struct HostGuid {
    uint32_t d1;
    uint16_t d2, d3;
    uint8_t d4[8];
};
inline bool operator==(const HostGuid &a, const HostGuid &b)
{
    for (int i = 0; i < 8; ++i)
        if (a.d4[i] != b.d4[i])
            return false;
    return a.d1 == b.d1 && a.d2 == b.d2 && a.d3 == b.d3;
}
extern const HostGuid HOST_IID_TNL_HAL_DEVICE; // the transform-and-lighting hardware device
extern const HostGuid HOST_IID_HAL_DEVICE;
extern const HostGuid HOST_IID_RGB_DEVICE;
extern const HostGuid HOST_IID_DIRECT3D7;

struct HostRect {
    int32_t left, top, right, bottom;
};

/* ---- pixel formats (32 bytes, as the enumerations hand them over) ---- */
constexpr uint32_t HOST_PF_ALPHAPIXELS = 0x1;
constexpr uint32_t HOST_PF_RGB = 0x40;
constexpr uint32_t HOST_PF_ZBUFFER = 0x400;

struct HostPixelFormat {
    uint32_t size;
    uint32_t flags;
    uint32_t fourcc;
    uint32_t bit_count; // RGB bit count, or the Z depth
    uint32_t r_mask;    // or the Z bit mask
    uint32_t g_mask;
    uint32_t b_mask;
    uint32_t a_mask;
};
static_assert(sizeof(HostPixelFormat) == 32);

/* ---- surfaces ---- */
constexpr uint32_t HOST_SD_CAPS = 0x1;
constexpr uint32_t HOST_SD_HEIGHT = 0x2;
constexpr uint32_t HOST_SD_WIDTH = 0x4;
constexpr uint32_t HOST_SD_PITCH = 0x8;
constexpr uint32_t HOST_SD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t HOST_SD_PIXELFORMAT = 0x1000;

constexpr uint32_t HOST_CAPS_BACKBUFFER = 0x4;
constexpr uint32_t HOST_CAPS_COMPLEX = 0x8;
constexpr uint32_t HOST_CAPS_FLIP = 0x10;
constexpr uint32_t HOST_CAPS_OFFSCREENPLAIN = 0x40;
constexpr uint32_t HOST_CAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t HOST_CAPS_TEXTURE = 0x1000;
constexpr uint32_t HOST_CAPS_3DDEVICE = 0x2000;
constexpr uint32_t HOST_CAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t HOST_CAPS_ZBUFFER = 0x20000;
constexpr uint32_t HOST_CAPS2_TEXTUREMANAGE = 0x10;
// A cube-map texture: one surface per face, the +X face being the cube itself.
constexpr uint32_t HOST_CAPS2_CUBEMAP = 0x200;
constexpr uint32_t HOST_CAPS2_CUBEMAP_POSITIVEX = 0x400;
constexpr uint32_t HOST_CAPS2_CUBEMAP_NEGATIVEX = 0x800;
constexpr uint32_t HOST_CAPS2_CUBEMAP_POSITIVEY = 0x1000;
constexpr uint32_t HOST_CAPS2_CUBEMAP_NEGATIVEY = 0x2000;
constexpr uint32_t HOST_CAPS2_CUBEMAP_POSITIVEZ = 0x4000;
constexpr uint32_t HOST_CAPS2_CUBEMAP_NEGATIVEZ = 0x8000;
constexpr uint32_t HOST_CAPS2_CUBEMAP_ALLFACES = 0xFC00;

struct HostSurfaceDesc {
    uint32_t size; // 124 in the game's descriptors
    uint32_t flags;
    uint32_t width, height;
    int32_t pitch;
    uint32_t back_buffer_count;
    uint32_t caps, caps2;
    HostPixelFormat pixel_format;
    void *surface; // the pixels while locked
};

constexpr uint32_t HOST_LOCK_WAIT = 0x1;
constexpr uint32_t HOST_LOCK_WRITEONLY = 0x20;
constexpr uint32_t HOST_LOCK_DISCARDCONTENTS = 0x2000;
// A flip flag of the host's own: the caller draws the whole back buffer anew before it reads or
// shows it again, so after the flip the back buffer (and the Z buffer) may hold anything instead
// of the former front picture. The display may then draw straight into the window.
constexpr uint32_t HOST_FLIP_DISCARD = 0x40000000;

/* ---- DirectDraw capabilities: the fields the diagnostics dump lists, in order ---- */
struct HostDDCaps {
    uint32_t dwSize, dwCaps, dwCaps2, dwCKeyCaps, dwFXCaps, dwFXAlphaCaps, dwPalCaps, dwSVCaps;
    uint32_t dwAlphaBltConstBitDepths, dwAlphaBltPixelBitDepths, dwAlphaBltSurfaceBitDepths;
    uint32_t dwAlphaOverlayConstBitDepths, dwAlphaOverlayPixelBitDepths,
        dwAlphaOverlaySurfaceBitDepths;
    uint32_t dwZBufferBitDepths, dwVidMemTotal, dwVidMemFree, dwMaxVisibleOverlays,
        dwCurrVisibleOverlays, dwNumFourCCCodes;
    uint32_t dwAlignBoundarySrc, dwAlignSizeSrc, dwAlignBoundaryDest, dwAlignSizeDest,
        dwAlignStrideAlign;
};

/* ---- the device description ---- */
constexpr uint32_t HOST_DEVCAPS_TLVERTEXVIDEOMEMORY = 0x10000; // hardware transform memory
constexpr uint32_t HOST_DEVCAPS_HWRASTERIZATION = 0x80000;
constexpr uint32_t HOST_TEXCAPS_POW2 = 0x2;
constexpr uint32_t HOST_BD_16 = 0x400;
constexpr uint32_t HOST_BD_24 = 0x200;
constexpr uint32_t HOST_BD_32 = 0x100;

struct HostDeviceDesc {
    uint32_t dev_caps;
    uint32_t tri_texture_caps;
    uint32_t render_bit_depths;
    uint32_t z_bit_depths;
    uint32_t min_texture_width, min_texture_height;
    uint32_t max_texture_width, max_texture_height;
    uint32_t max_texture_repeat, max_texture_aspect_ratio;
    uint32_t max_blend_stages, max_simultaneous_textures;
    uint32_t max_active_lights;
    float max_vertex_w;
    HostGuid guid;
};

/* ---- Direct3D-shaped records ---- */
struct HostColour {
    float r, g, b, a;
};
struct HostMaterial { // 17 floats, the Direct3D order
    HostColour diffuse, ambient, specular, emissive;
    float power;
};
static_assert(sizeof(HostMaterial) == 68);

constexpr uint32_t HOST_LIGHT_POINT = 1;
constexpr uint32_t HOST_LIGHT_SPOT = 2;
constexpr uint32_t HOST_LIGHT_DIRECTIONAL = 3;
struct HostLight {
    uint32_t type;
    HostColour diffuse, specular, ambient;
    float position[3];
    float direction[3];
    float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
};

struct HostViewport {
    uint32_t x, y, width, height;
    float min_z, max_z;
};

constexpr uint32_t HOST_TRANSFORM_WORLD = 1;
constexpr uint32_t HOST_TRANSFORM_VIEW = 2;
constexpr uint32_t HOST_TRANSFORM_PROJECTION = 3;
// The second world matrix of one-weight vertex blending (render state 151 = 1): a vertex lies at
// w x (v x WORLD) + (1 - w) x (v x WORLD1), w its blend weight.
constexpr uint32_t HOST_TRANSFORM_WORLD1 = 257;

constexpr uint32_t HOST_CLEAR_TARGET = 0x1;
constexpr uint32_t HOST_CLEAR_ZBUFFER = 0x2;

constexpr uint32_t HOST_PT_POINTLIST = 1;
constexpr uint32_t HOST_PT_LINELIST = 2;
constexpr uint32_t HOST_PT_LINESTRIP = 3;
constexpr uint32_t HOST_PT_TRIANGLELIST = 4;
constexpr uint32_t HOST_PT_TRIANGLESTRIP = 5;
constexpr uint32_t HOST_PT_TRIANGLEFAN = 6;

// Vertex formats: the bits say which fields follow the position, in this order.
constexpr uint32_t HOST_FVF_XYZ = 0x2;
constexpr uint32_t HOST_FVF_XYZRHW = 0x4;
// The position kind is the field 0x00E, not a set of bits: 0x006 to 0x00E are a position followed
// by one to five blend weights (0x006 carries the bit of 0x004 and is still not screen space).
constexpr uint32_t HOST_FVF_POSITION_MASK = 0xE;
constexpr uint32_t HOST_FVF_XYZB1 = 0x6;
constexpr uint32_t HOST_FVF_XYZB5 = 0xE;
constexpr uint32_t HOST_FVF_RESERVED1 = 0x20; // a reserved word after the position
constexpr uint32_t HOST_FVF_NORMAL = 0x10;
constexpr uint32_t HOST_FVF_DIFFUSE = 0x40;
constexpr uint32_t HOST_FVF_SPECULAR = 0x80;
constexpr uint32_t HOST_FVF_TEX1 = 0x100;
constexpr uint32_t HOST_FVF_TEX2 = 0x200;
constexpr uint32_t HOST_FVF_VERTEX = 0x112;   // position, normal, one texture pair: 32 bytes
constexpr uint32_t HOST_FVF_TLVERTEX = 0x1C4; // screen position, rhw, colours, one pair: 32 bytes

constexpr uint32_t HOST_VBCAPS_WRITEONLY = 0x10000;
struct HostVertexBufferDesc {
    uint32_t size; // 16
    uint32_t caps;
    uint32_t fvf;
    uint32_t num_vertices;
};

/* ---- objects ---- */
// Drops one reference; the object is destroyed at zero. Returns the references left.
uint32_t host_release(HostObject *object);

/* ---- DirectDraw-shaped calls ---- */
HostResult host_dd_create(HostObject **dd);
HostResult host_dd_get_available_vid_mem(HostObject *dd, uint32_t caps, uint32_t *total,
                                         uint32_t *free_bytes);
HostResult host_dd_get_caps(HostObject *dd, HostDDCaps *driver, HostDDCaps *emulation);
// The callback gets each offered mode; a return of 0 stops the enumeration.
using HostModeCallback = int (*)(const HostSurfaceDesc *mode, void *context);
HostResult host_dd_enum_display_modes(HostObject *dd, uint32_t flags, HostModeCallback callback,
                                      void *context);
HostResult host_dd_test_cooperative_level(HostObject *dd);
HostResult host_dd_set_cooperative_level(HostObject *dd, uint32_t flags);
HostResult host_dd_set_display_mode(HostObject *dd, uint32_t width, uint32_t height, uint32_t bpp,
                                    uint32_t refresh, uint32_t flags);
HostResult host_dd_create_surface(HostObject *dd, const HostSurfaceDesc *desc, HostObject **out);
HostResult host_dd_create_palette(HostObject *dd, uint32_t flags, const uint8_t entries[256][4],
                                  HostObject **out);
HostResult host_dd_create_clipper(HostObject *dd, uint32_t flags, HostObject **out);
HostResult host_dd_wait_vertical_blank(HostObject *dd, uint32_t flags);
HostResult host_dd_query_direct3d(HostObject *dd, HostObject **d3d);

HostResult host_clipper_set_clip_list(HostObject *clipper, const HostRect *bounds,
                                      const HostRect *rects, uint32_t count, uint32_t flags);
HostResult host_clipper_get_bounds(HostObject *clipper, HostRect *bounds);

// On a cube map, caps holds the second capabilities: the cube-map flag and one face's flag.
HostResult host_surface_get_attached(HostObject *surface, uint32_t caps, HostObject **out);
HostResult host_surface_add_attached(HostObject *surface, HostObject *attach);
HostResult host_surface_get_desc(HostObject *surface, HostSurfaceDesc *desc);
HostResult host_surface_lock(HostObject *surface, HostSurfaceDesc *desc, uint32_t flags);
HostResult host_surface_unlock(HostObject *surface);
HostResult host_surface_fill(HostObject *surface, const HostRect *rect, uint32_t colour);
HostResult host_surface_blt(HostObject *dest, const HostRect *dest_rect, HostObject *source,
                            const HostRect *source_rect);
// Blit flags: queue the blit, wait for the blitter, key with the source's own colour key, or
// with the key given (the source's key overridden).
constexpr uint32_t HOST_BLT_ASYNC = 0x200;
constexpr uint32_t HOST_BLT_KEY_SRC = 0x8000;
constexpr uint32_t HOST_BLT_KEY_SRC_OVERRIDE = 0x10000;
constexpr uint32_t HOST_BLT_WAIT = 0x1000000;
// An image's surface into the back buffer, stretched to the destination rectangle (the whole
// source when source_rect is null) and clipped to the back buffer; source pixels equal to the key
// are left out when a key flag asks for it. The pixels are a 2-D write, as a lock's would be.
HostResult host_surface_blt_fx(HostObject *dest, const HostRect *dest_rect, HostObject *source,
                               const HostRect *source_rect, uint32_t flags, uint32_t key);
HostResult host_surface_flip(HostObject *surface, uint32_t flags);
// Brings a rectangle of the locked back buffer's pixels up to the picture, for code that reads
// them before it writes: locking alone does not fetch what GL drew.
HostResult host_surface_fetch_rect(HostObject *surface, const HostRect *rect);
HostResult host_surface_set_colour_key(HostObject *surface, uint32_t low, uint32_t high);
HostResult host_surface_set_palette(HostObject *surface, HostObject *palette);
HostResult host_surface_set_clipper(HostObject *surface, HostObject *clipper);
// Text through a device context: no such context exists here, so this reports HOST_E_NO_DC.
HostResult host_surface_get_dc(HostObject *surface);

/* ---- Direct3D-shaped calls ---- */
using HostDeviceCallback = int (*)(const char *description, const char *name,
                                   const HostDeviceDesc *desc, void *context);
using HostFormatCallback = int (*)(const HostPixelFormat *format, void *context);
HostResult host_d3d_enum_devices(HostObject *d3d, HostDeviceCallback callback, void *context);
HostResult host_d3d_enum_z_formats(HostObject *d3d, const HostGuid &device,
                                   HostFormatCallback callback, void *context);
HostResult host_d3d_create_device(HostObject *d3d, const HostGuid &device, HostObject *target,
                                  HostObject **out);
HostResult host_d3d_create_vertex_buffer(HostObject *d3d, const HostVertexBufferDesc *desc,
                                         HostObject **out, uint32_t flags);

HostResult host_vb_lock(HostObject *vb, uint32_t flags, void **data, uint32_t *size);
HostResult host_vb_unlock(HostObject *vb);
// The same, but GL gets the vertices only at the buffer's next draw and only as far as draws
// reach: for large buffers rewritten in part each cycle and drawn in part (or culled whole).
HostResult host_vb_unlock_deferred(HostObject *vb);

HostResult host_dev_get_caps(HostObject *dev, HostDeviceDesc *desc);
// The back buffer or a cube-map face (drawn with the Z buffer attached to it).
HostResult host_dev_set_render_target(HostObject *dev, HostObject *target, uint32_t flags);
HostResult host_dev_enum_texture_formats(HostObject *dev, HostFormatCallback callback,
                                         void *context);
HostResult host_dev_begin_scene(HostObject *dev);
HostResult host_dev_end_scene(HostObject *dev);
HostResult host_dev_set_render_state(HostObject *dev, uint32_t state, uint32_t value);
HostResult host_dev_set_texture_stage_state(HostObject *dev, uint32_t stage, uint32_t type,
                                            uint32_t value);
HostResult host_dev_set_texture(HostObject *dev, uint32_t stage, HostObject *texture);
HostResult host_dev_set_material(HostObject *dev, const HostMaterial *material);
HostResult host_dev_set_light(HostObject *dev, uint32_t index, const HostLight *light);
HostResult host_dev_light_enable(HostObject *dev, uint32_t index, int enable);
HostResult host_dev_set_viewport(HostObject *dev, const HostViewport *viewport);
HostResult host_dev_set_transform(HostObject *dev, uint32_t which, const float matrix[16]);
HostResult host_dev_clear(HostObject *dev, uint32_t count, const HostRect *rects, uint32_t flags,
                          uint32_t colour, float z, uint32_t stencil);
HostResult host_dev_draw_indexed_vb(HostObject *dev, uint32_t primitive, HostObject *vb,
                                    uint32_t start_vertex, uint32_t num_vertices,
                                    const uint16_t *indices, uint32_t index_count, uint32_t flags);
HostResult host_dev_draw_indexed(HostObject *dev, uint32_t primitive, uint32_t fvf,
                                 const void *vertices, uint32_t num_vertices,
                                 const uint16_t *indices, uint32_t index_count, uint32_t flags);
HostResult host_dev_draw_primitive(HostObject *dev, uint32_t primitive, uint32_t fvf,
                                   const void *vertices, uint32_t num_vertices, uint32_t flags);
HostResult host_dev_draw_primitive_vb(HostObject *dev, uint32_t primitive, HostObject *vb,
                                      uint32_t start_vertex, uint32_t num_vertices,
                                      uint32_t flags);

/* ---- test and tool controls (both back-ends; the null one is driven by them) ---- */
enum HostGfxCall : int {
    HOST_CALL_DD_CREATE,
    HOST_CALL_VID_MEM,
    HOST_CALL_ENUM_MODES,
    HOST_CALL_TEST_COOP,
    HOST_CALL_SET_COOP,
    HOST_CALL_SET_MODE,
    HOST_CALL_CREATE_PRIMARY,
    HOST_CALL_GET_ATTACHED,
    HOST_CALL_GET_DESC,
    HOST_CALL_FILL,
    HOST_CALL_CREATE_PALETTE,
    HOST_CALL_SET_PALETTE,
    HOST_CALL_CREATE_CLIPPER,
    HOST_CALL_SET_CLIP_LIST,
    HOST_CALL_SET_CLIPPER,
    HOST_CALL_QUERY_D3D,
    HOST_CALL_ENUM_DEVICES,
    HOST_CALL_ENUM_Z,
    HOST_CALL_CREATE_ZBUFFER,
    HOST_CALL_ADD_ATTACHED,
    HOST_CALL_CREATE_DEVICE,
    HOST_CALL_GET_CAPS,
    HOST_CALL_SET_TARGET,
    HOST_CALL_ENUM_TEXTURES,
    HOST_CALL_CREATE_SURFACE,
    HOST_CALL_CREATE_VB,
    HOST_CALL_VB_LOCK,
    HOST_CALL_VB_UNLOCK,
    HOST_CALL_LOCK,
    HOST_CALL_UNLOCK,
    HOST_CALL_FLIP,
    HOST_CALL_RENDER_STATE,
    HOST_CALL_MATERIAL,
    HOST_CALL_TRANSFORM,
    HOST_CALL_BEGIN_SCENE,
    HOST_CALL_END_SCENE,
    HOST_CALL_LIGHT,
    HOST_CALL_LIGHT_ENABLE,
    HOST_CALL_BLT, // host_surface_blt_fx
    HOST_CALL_COUNT
};

// Makes the next `times` calls of a kind fail with `code` (times < 0: every call).
void host_gfx_fail_call(HostGfxCall call, HostResult code, int times);
// Forgets failures, counters, the test mode table and memory size; objects stay.
void host_gfx_reset_test_controls();
// Replaces the back-end's mode table (the null back-end offers none until told).
void host_gfx_set_test_modes(const uint32_t (*modes)[4], int count); // width, height, bpp, alpha
void host_gfx_set_test_video_memory(uint32_t bytes);
// Called at every draw that reaches the device (tests read what was set for it); the reset
// clears it.
extern void (*host_gfx_draw_observer)();

constexpr int HOST_SHADED_PASSES = 256;

struct HostGfxStats {
    uint32_t calls[HOST_CALL_COUNT]; // calls that reached the device, by kind
    uint32_t render_state_calls;
    uint32_t material_calls;
    uint32_t draws;
    uint32_t indices_drawn;
    uint32_t clears;
    uint32_t flips;
    uint32_t read_backs; // GL picture copied into the 2-D image
    uint64_t pixels_read_back; // pixels those copies and the tests' reads fetched from GL
    uint32_t uploads;    // 2-D image drawn over the GL picture
    uint32_t rows_uploaded;
    uint32_t row_runs_uploaded;
    uint32_t last_state, last_state_value;
    float transforms[4][16]; // the last matrix of each transform kind
    uint32_t viewport[4];
    uint32_t live_objects;
    // What the device was last given: stage textures and states, light 0 and its switch.
    HostObject *textures[2];
    uint32_t stage_states[2][32];
    HostLight light0;
    uint32_t light0_enabled;
    uint32_t clear_flags;
    // The benchmark's per-frame figures: state setters that changed what the device holds (render
    // and stage states, textures, materials, lights, viewports, transforms; a value the device
    // already held is not sent), and vertices handed to GL (a draw's own, a buffer's screen-space
    // ones converted per draw, a buffer's whole block at its unlock, or the part a draw reaches
    // after a deferred unlock).
    uint32_t state_changes;
    uint64_t vertices_uploaded;
    // Samples that passed the depth test inside the scenes, counted only while profiling and
    // added as the GL delivers them (a frame late); they tell fill from draw count.
    uint64_t pixels_shaded;
    // The same samples by the pass that shaded them (host_gfx_shade_pass): index 0 outside any
    // named pass, else the pass number + 1.
    uint64_t pixels_shaded_in[HOST_SHADED_PASSES + 1];
    float world1[16]; // the last second world matrix (HOST_TRANSFORM_WORLD1)
};
extern HostGfxStats host_gfx_stats;

// Whether the pixels the scenes shade are counted (profiling with DEEPFIELD_PIXELS_SHADED=1, where
// the display can count them).
bool host_gfx_counting_shaded();
// The samples shaded from now on belong to `pass` (0 .. HOST_SHADED_PASSES - 1; -1 none), until
// the next call; while counting only.
void host_gfx_shade_pass(int pass);

// The 2-D image as the display shows it (tests): nullptr before a display mode is set.
const void *host_gfx_image(uint32_t *width, uint32_t *height, uint32_t *bpp);
// Reads the back buffer's picture (after any pending 2-D image is drawn) as 0x00RRGGBB.
int host_gfx_read_back_buffer(uint32_t *pixels, uint32_t width, uint32_t height);
// Reads a cube-map face's memory image, row 0 first, as 0x00RRGGBB; 0 when there is none.
int host_gfx_read_cube_face(HostObject *face, uint32_t *pixels, uint32_t width, uint32_t height);
// Reads what the window shows after the last flip, as 0x00RRGGBB (null: the front image).
int host_gfx_read_window(uint32_t *pixels, uint32_t width, uint32_t height);
