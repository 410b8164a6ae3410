// The screen every layer draws to.
#include "base/screen.h"

#include <cmath>

// All zeros until in_set_screen_geometry fills it from the requested size and depth.
SCT_screen sc_screen = {};
SCT_view sc_view = {};
uint32_t sc_screen_mode = SC_FLIGHT;

/*
==================
in_set_screen_geometry

The display geometry every renderer reads, derived from the requested size and depth. An unknown
depth becomes 32 bits.
==================
*/
void in_set_screen_geometry()
{
    SCT_screen &s = sc_screen;
    // Only 8, 16, 24 and 32 are kept. Any other depth, such as 15, is rewritten to 32 so that the
    // bit and byte counts always agree.
    switch (s.bits_per_pixel) {
    case 8:
        s.bytes_per_pixel = 1;
        break;
    case 16:
        s.bytes_per_pixel = 2;
        break;
    case 24:
        s.bytes_per_pixel = 3;
        break;
    case 32:
        s.bytes_per_pixel = 4;
        break;
    default:
        s.bits_per_pixel = 32;
        s.bytes_per_pixel = 4;
        break;
    }
    s.width = static_cast<uint16_t>(s.req_width);
    s.height = static_cast<uint16_t>(s.req_height);
    s.half_width = static_cast<uint16_t>(s.req_width >> 1);
    s.half_height = static_cast<uint16_t>(s.req_height >> 1);
    s.hfov = 300; // 30 degrees
    s.hfov_tangent = 0.57735f;
    // For a width of 800: 400 / 0.57735 is 692.8, truncated to 692. With a height of 600 the
    // vertical tangent is 300 / 692, about 0.4335.
    s.focal_length = static_cast<uint16_t>(static_cast<float>(s.half_width) / s.hfov_tangent);
    s.vfov_tangent = static_cast<float>(s.half_height) / static_cast<float>(s.focal_length);
    // atan gives radians; multiplying by 3600 / 2π gives tenths of a degree. For example,
    // atan(0.4335) is 0.4094 rad, which becomes 234.
    s.vfov = static_cast<uint16_t>(std::atan(static_cast<double>(s.vfov_tangent)) * 3600.0 /
                                   6.283185308);
    // The remote view sits 310 in from the right edge. The target and radar are placed up from the
    // bottom edge, so they follow the height.
    s.rem_view_x = static_cast<uint16_t>(s.width - 310);
    s.rem_view_y = 10;
    s.rem_view_width = 299;
    s.rem_view_height = 225;
    s.rem_view_focal_length = 260;
    s.target_size = 100;
    s.target_x = 30;
    s.target_y = static_cast<uint16_t>(s.height - 213);
    s.radar_y = static_cast<uint16_t>(s.height - 70);
}
