// Stand-ins for the core settings, the line reader and the display's texture surfaces, until their
// owners land on main; delete this file and bmp_standin.cpp then.
#pragma once
#include <cstdint>
#include <cstdio>

/* ---- core: screen geometry and settings (owner: the start-up work) ---- */
struct SCT_screen {
    uint32_t req_width, req_height;
    uint32_t bits_per_pixel;
    uint32_t bytes_per_pixel;
    uint16_t width, height;
};
extern SCT_screen sc_screen;
struct INT_video_settings {
    uint32_t version;
    int32_t width, height;
    int32_t bits_per_pixel;
    uint32_t options_switch;
    uint32_t use_w_buffer;
    uint32_t env_mapping;
    uint32_t reserved;
    uint32_t text_size[7];
    int32_t surface_text_size;
};
extern INT_video_settings in_video_settings;
struct INT_window_settings {
    uint32_t fields[13];
    uint32_t font;
};
extern INT_window_settings in_window_settings;
constexpr int IN_LINE_SIZE = 200;
uint8_t in_read_line(FILE *fp, char *buffer);

/* ---- display: texture format shifts and memory surfaces (owner: the display work) ---- */
extern uint32_t d3d_red_shift, d3d_green_shift, d3d_blue_shift, d3d_alpha_shift;
struct IDirectDrawSurface7 {
    uint32_t width, height, bytes_per_pixel;
    uint8_t *pixels;
    uint32_t colour_key;
    int keyed;
    int fail_lock;
};
IDirectDrawSurface7 *bmsi_create_surface(uint32_t width, uint32_t height);
void bmsi_release_surface(IDirectDrawSurface7 *surface);
extern IDirectDrawSurface7 *bmsi_back_buffer; // the display's back buffer, for snapshots
