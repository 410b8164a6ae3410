// DirectDraw- and Direct3D-shaped display and device calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "host/host_gfx.h"

/* ---- display (dd_lib.cpp) ---- */
constexpr uint32_t IN_VIDEO_DESCRIPTION_SIZE = 200000;
extern char *in_video_description; // "Video Description", filled by the display start-up
int dd_flip_primary(); // 0 on success
int dd_flip_frame();   // the frame loop's: the back buffer's content need not survive
void dd_release_display();

/* ---- Direct3D device (d3d_lib.cpp) ---- */
void d3d_release_device();

/* ---- start-up, called by in_game_init and in_initialise ---- */
int in_screen_init(); // 0 when the display and the device are ready
void in_fill_static_vbs();
void in_release_static_vbs();
extern uint32_t in_choose_display_mode; // the display start-up may choose the mode itself
extern uint32_t d3d_choose_device;      // the device enumeration may choose the best device
extern int32_t d3d_best_device;         // -1 none
extern uint32_t in_use_static_vbs;
extern uint8_t in_palette_entries[256][4]; // red, green, blue, flags
// The automatic mode choice: the largest mode, brought down by the candidates and the memory.
void in_choose_mode(uint32_t video_memory);

/* ---- the display's DirectX objects (dd_lib.cpp) ---- */
// Each null until created; the start-up writes them, every subsystem reads them.
struct INT_dx_context {
    HostObject *ddraw;
    HostObject *primary;
    HostObject *back_buffer;
    HostObject *palette;
    HostObject *clipper;
    HostObject *z_buffer;
    HostObject *d3d;
    HostObject *device;
    int32_t d3d_result; // the last Direct3D call (and the display start-up's DirectDraw calls)
    int32_t dd_result;  // the last DirectDraw call of the dd_ functions
};
extern INT_dx_context in_dx;

using RECT = HostRect;
using D3DMATERIAL7 = HostMaterial;
using DDPIXELFORMAT = HostPixelFormat;
using DDCAPS = HostDDCaps;

struct D3DMATRIX {
    float _11, _12, _13, _14;
    float _21, _22, _23, _24;
    float _31, _32, _33, _34;
    float _41, _42, _43, _44;
};
static_assert(sizeof(D3DMATRIX) == 64);

/* ---- DirectDraw layer (dd_lib.cpp) ---- */
struct DDT_display_mode {
    uint32_t width, height, bpp;
};
constexpr int DD_MAX_DISPLAY_MODES = 150;
constexpr size_t DD_MODE_TEXT_LIMIT = 120000;
extern DDT_display_mode dd_display_modes[DD_MAX_DISPLAY_MODES];
extern uint32_t dd_display_mode_count;
extern uint32_t dd_display_mode_index;
extern uint8_t dd_modes_overflowed; // the mode text stopped growing (once-only marker)

int dd_enum_display_modes();
int dd_enum_display_modes_cb(const HostSurfaceDesc *mode, void *context);
int dd_compare_display_modes(const void *a, const void *b);
HostObject *dd_create_clipper(HostObject *surface, uint32_t count, const RECT *rects);
HostObject *dd_create_surface(uint32_t width, uint32_t height, uint32_t caps, uint32_t colour_key);
uint8_t dd_release_surface(HostObject *object);
void dd_dump_caps(const DDCAPS *caps, FILE *fp);
uint8_t dd_draw_text(const char *text, int32_t x, int32_t y, uint32_t colour, HostObject *surface);
uint32_t dd_det_bit_depth_flag(uint32_t bits);
int dd_wait_vertical_blank();
// Appends to the "Video Description" text, never past its block.
void dd_append_video_text(const char *format, ...) __attribute__((format(printf, 1, 2)));
size_t dd_video_text_length();

/* ---- device, Z-buffer and texture-format enumeration (d3d_lib.cpp) ---- */
constexpr int D3D_MAX_DEVICES = 5;
constexpr int D3D_DEVICE_NAME_SIZE = 50;
constexpr int D3D_MAX_Z_FORMATS = 5;
constexpr size_t D3D_TEXTURE_TEXT_LIMIT = 180000;
extern char d3d_device_names[D3D_MAX_DEVICES][D3D_DEVICE_NAME_SIZE];
extern HostGuid d3d_device_guids[D3D_MAX_DEVICES];
extern uint32_t d3d_device_count;
extern uint32_t d3d_best_device_caps;
extern DDPIXELFORMAT d3d_z_formats[D3D_MAX_Z_FORMATS];
extern uint32_t d3d_z_format_count;
extern uint32_t d3d_screen_z_depth;
extern DDPIXELFORMAT d3d_texture_format;
extern uint32_t d3d_red_shift, d3d_green_shift, d3d_blue_shift, d3d_alpha_shift;
extern uint8_t d3d_txt_formats_overflowed;
extern HostGuid d3d_device_guid;
extern HostDeviceDesc d3d_device_desc;

int d3d_enum_dev_drv();
int d3d_enum_dev_cb(const char *description, const char *name, const HostDeviceDesc *desc,
                    void *context);
int d3d_enum_z_buffers(const HostGuid &device);
int d3d_enum_z_buffer_cb(const DDPIXELFORMAT *format, void *context);
int d3d_create_z_buffer(uint32_t depth, uint32_t width, uint32_t height, HostObject **out,
                        HostObject *attach_to);
int d3d_enum_txt_formats();
int d3d_enum_txt_cb(const DDPIXELFORMAT *format, void *context);
uint32_t d3d_det_mask_shift(uint32_t mask);

/* ---- render-state and material caches, transforms (d3d_lib.cpp) ---- */
constexpr int D3D_RENDER_STATES = 500;
constexpr uint32_t D3D_STATE_EMPTY = 0xFFFFFFFFu;
extern uint32_t d3d_render_states[D3D_RENDER_STATES];
extern D3DMATERIAL7 d3d_material;

void d3d_reset_state_cache();
int d3d_set_render_state(uint32_t state, uint32_t value);
// Stage 0 modulates its texture by the diffuse colour, alpha off, linear filters; the caller sets
// the texture and the address mode.
void d3d_set_stage_modulate();
int d3d_set_material(const D3DMATERIAL7 *material);
int d3d_set_proj_transform();
int d3d_set_near_proj_transform(float near_distance);
int d3d_set_screen_proj_transform(uint32_t width, uint32_t height);
int d3d_set_view_transform(float x, float y, float z, uint32_t ax, uint32_t ay, uint32_t az);
int d3d_make_world_matrix(float x, float y, float z, float scale, uint32_t ax, uint32_t ay,
                          uint32_t az, D3DMATRIX *out);
int d3d_make_reverse_world_matrix(float x, float y, float z, float unused, uint32_t ax,
                                  uint32_t ay, uint32_t az, D3DMATRIX *out);
void d3d_mult_3x3_matrix(const D3DMATRIX *a, const D3DMATRIX *b, D3DMATRIX *out);

/* ---- vertex buffers (d3d_lib.cpp) ---- */
constexpr uint32_t D3D_VERTEX_SIZE = 32;
int d3d_copy_vert_to_vb(HostObject *vb, uint32_t count, const void *vertices);
int d3d_refresh_vb(HostObject **array, uint32_t index, uint32_t capacity);
int d3d_refresh_poly_def_vb(uint32_t id);

/* ---- static vertex buffers (core/init_static_vbs.cpp) ---- */
// One buffer per model record of each size class, and the shared buffer of 13000 vertices.
extern HostObject **in_static_vbs[8];
extern HostObject *in_shared_vb;
extern uint32_t in_shared_vb_position;
uint32_t in_create_static_vb(HostObject **array, uint32_t count, uint32_t vertices);
uint32_t in_create_static_vbs();
