// Stand-ins for the display's texture format shifts and texture surfaces, until the display work
// lands on main; delete this file and bmp_standin.cpp then.
#pragma once
#include <cstdint>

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
