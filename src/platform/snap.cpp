// Screen snapshots and save thumbnails, both through one off-screen surface of 1600 x 1200.
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "base/screen.h"
#include "host/host.h"

HostObject *sn_snap_surface;
uint32_t sn_snap_count;

namespace {

// The back buffer's rectangle (0, 0, width, height) into the same rectangle of the snapshot
// surface; the result is kept as the last DirectDraw result, 0 on success.
int32_t sn_copy_back_buffer(uint32_t width, uint32_t height)
{
    HostRect rect = {0, 0, int32_t(width), int32_t(height)};
    in_dx.dd_result = host_surface_blt(sn_snap_surface, &rect, in_dx.back_buffer, &rect);
    return in_dx.dd_result;
}

bool sn_file_exists(uint32_t number)
{
    char name[64];
    std::snprintf(name, sizeof name, "snaps/screen%u.bmp", number);
    std::FILE *f = std::fopen(name, "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

} // namespace

/*
==================
sn_init

Makes the snapshot surface and numbers the next snapshot after those already in "snaps", so a new
run never overwrites the pictures of an earlier one.
==================
*/
void sn_init()
{
    sn_snap_surface = dd_create_surface(SN_SNAP_WIDTH, SN_SNAP_HEIGHT, HOST_CAPS_TEXTURE, 0);
    sn_snap_count = 0;
    while (sn_file_exists(sn_snap_count))
        sn_snap_count++;
}

/*
==================
sn_release_surface
==================
*/
void sn_release_surface()
{
    dd_release_surface(sn_snap_surface);
    sn_snap_surface = nullptr;
}

/*
==================
sn_thumbnail_height

Rows of the 256-wide save thumbnail for a display: its shape, at most square.
==================
*/
uint32_t sn_thumbnail_height(uint32_t display_width, uint32_t display_height)
{
    if (!display_width)
        return 0;
    uint32_t h = display_height * SN_THUMB_WIDTH / display_width;
    return h < SN_THUMB_WIDTH ? h : SN_THUMB_WIDTH;
}

/*
==================
sn_screen_snapshot

Writes the back buffer to "snaps/screen%d.bmp". The number advances even when the file could not
be written.
==================
*/
void sn_screen_snapshot()
{
    uint32_t w = sc_screen.width, h = sc_screen.height;
    if (w > SN_SNAP_WIDTH || h > SN_SNAP_HEIGHT) {
        LOG_ERROR("Screen Dimensions too large.");
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "snaps/screen%u.bmp", sn_snap_count);
    int32_t result = sn_copy_back_buffer(w, h);
    if (result != HOST_OK) {
        LOG_ERROR("Failed to Blit : %x", unsigned(result));
        return;
    }
    bm_write_bmp_file(name, sn_snap_surface, w, h, sc_screen.bits_per_pixel);
    sn_snap_count++;
}

/*
==================
sn_screen_save

The save thumbnail of the back buffer into destination (room for 54 + 256 x 256 x 3 bytes).
==================
*/
void sn_screen_save(uint8_t *destination)
{
    uint32_t w = sc_screen.width, h = sc_screen.height;
    uint32_t thumb_height = sn_thumbnail_height(w, h);
    int32_t result = sn_copy_back_buffer(w, h);
    if (result != HOST_OK) {
        LOG_ERROR("Failed to Blit : %x", unsigned(result));
        return;
    }
    bm_write_bmp_buffer(destination, sn_snap_surface, w, h, SN_THUMB_WIDTH, thumb_height, sc_screen.bits_per_pixel);
}
