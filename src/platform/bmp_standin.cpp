// Stand-ins for services whose owners have not landed yet; weak, so the owners' versions win.
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "platform/bmp_standin.h"

// Weak defaults place red, green and blue in bytes 2, 1 and 0 of a 32-bit pixel and alpha in byte
// 3; a strong definition elsewhere takes precedence.
__attribute__((weak)) uint32_t d3d_red_shift = 16;
__attribute__((weak)) uint32_t d3d_green_shift = 8;
__attribute__((weak)) uint32_t d3d_blue_shift = 0;
__attribute__((weak)) uint32_t d3d_alpha_shift = 24;
IDirectDrawSurface7 *bmsi_back_buffer = nullptr;

IDirectDrawSurface7 *bmsi_create_surface(uint32_t width, uint32_t height)
{
    auto *s = static_cast<IDirectDrawSurface7 *>(std::calloc(1, sizeof(IDirectDrawSurface7)));
    s->width = width;
    s->height = height;
    // Pixel size is fixed at creation from the display depth, and any depth other than 16 gives 4
    // bytes.
    s->bytes_per_pixel = sc_screen.bits_per_pixel == 16 ? 2 : 4;
    // Widening to size_t before multiplying keeps width times height from wrapping in 32 bits, and
    // calloc starts every pixel at zero.
    s->pixels = static_cast<uint8_t *>(std::calloc(size_t(width) * height, s->bytes_per_pixel));
    return s;
}

void bmsi_release_surface(IDirectDrawSurface7 *surface)
{
    // A null surface is ignored, so release may be called on a surface that was never created.
    if (!surface)
        return;
    std::free(surface->pixels);
    std::free(surface);
}
