// Stand-ins for services whose owners have not landed yet; weak, so the owners' versions win.
#include <cstdlib>
#include <cstring>

#include "platform/bmp_standin.h"

__attribute__((weak)) SCT_screen sc_screen = {1280, 1024, 32, 4, 1280, 1024};
__attribute__((weak)) INT_video_settings in_video_settings = {
    1, -1, -1, -1, 1, 0, 0, 0, {512, 256, 512, 512, 512, 512, 512}, 1024};
__attribute__((weak)) INT_window_settings in_window_settings = {{1}, 1};
__attribute__((weak)) uint32_t d3d_red_shift = 16;
__attribute__((weak)) uint32_t d3d_green_shift = 8;
__attribute__((weak)) uint32_t d3d_blue_shift = 0;
__attribute__((weak)) uint32_t d3d_alpha_shift = 24;
IDirectDrawSurface7 *bmsi_back_buffer = nullptr;

__attribute__((weak)) uint8_t in_read_line(FILE *fp, char *buffer)
{
    while (std::fgets(buffer, IN_LINE_SIZE, fp)) {
        const char *p = buffer;
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            p++;
        if (*p && *p != '#')
            return 0;
    }
    return 1;
}

IDirectDrawSurface7 *bmsi_create_surface(uint32_t width, uint32_t height)
{
    auto *s = static_cast<IDirectDrawSurface7 *>(std::calloc(1, sizeof(IDirectDrawSurface7)));
    s->width = width;
    s->height = height;
    s->bytes_per_pixel = sc_screen.bits_per_pixel == 16 ? 2 : 4;
    s->pixels = static_cast<uint8_t *>(std::calloc(size_t(width) * height, s->bytes_per_pixel));
    return s;
}

void bmsi_release_surface(IDirectDrawSurface7 *surface)
{
    if (!surface)
        return;
    std::free(surface->pixels);
    std::free(surface);
}
