// DirectDraw-shaped display calls over the host layer: modes, clippers, surfaces and the caps dump.
#include "platform/platform.h"
#include "base/log.h"
#include "base/profile.h"
#include "host/host.h"

#include <cstdarg>
#include <cstdlib>
#include <algorithm>
#include <cstring>

INT_dx_context in_dx = {};
DDT_display_mode dd_display_modes[DD_MAX_DISPLAY_MODES];
uint32_t dd_display_mode_count = 0;
uint32_t dd_display_mode_index = 0;
uint8_t dd_modes_overflowed = 0;
char *in_video_description = nullptr;
uint32_t in_choose_display_mode = 0;
uint32_t d3d_choose_device = 0;
int32_t d3d_best_device = -1;
uint8_t in_palette_entries[256][4];

/*
==================
dd_video_text_length

The length of the "Video Description" text; 0 before its block exists.
==================
*/
size_t dd_video_text_length()
{
    return in_video_description ? strnlen(in_video_description, IN_VIDEO_DESCRIPTION_SIZE - 1) : 0;
}

/*
==================
dd_append_video_text

Appends to the "Video Description" text; the block never overflows, a long text is cut.
==================
*/
void dd_append_video_text(const char *format, ...)
{
    if (!in_video_description)
        return;
    size_t len = dd_video_text_length();
    if (len + 1 >= IN_VIDEO_DESCRIPTION_SIZE)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(in_video_description + len, IN_VIDEO_DESCRIPTION_SIZE - len, format, args);
    va_end(args);
}

/*
==================
dd_enum_display_modes

Fills dd_display_modes with the usable modes, distinct, deepest, widest and tallest first.
==================
*/
int dd_enum_display_modes()
{
    dd_append_video_text("\nDISPLAY_MODES");
    dd_display_mode_count = 0;
    in_dx.dd_result = host_dd_enum_display_modes(in_dx.ddraw, 0x2, dd_enum_display_modes_cb, nullptr);
    if (in_dx.dd_result != HOST_OK) {
        LOG_ERROR("Failed to enumerate Display Modes %x", in_dx.dd_result);
        return 1;
    }
    std::qsort(dd_display_modes, dd_display_mode_count, sizeof(DDT_display_mode),
               dd_compare_display_modes);
    return 0;
}

/*
==================
dd_enum_display_modes_cb

Describes every offered mode and keeps the usable ones: distinct, at least 800 x 600, 16 or
32 bits, at most 150.
==================
*/
int dd_enum_display_modes_cb(const HostSurfaceDesc *mode, void *)
{
    const DDPIXELFORMAT &pf = mode->pixel_format;
    uint32_t alpha_bits = static_cast<uint32_t>(__builtin_popcount(pf.a_mask));
    if (dd_video_text_length() < DD_MODE_TEXT_LIMIT) {
        dd_append_video_text("\nDisplay Resolution          %d x %d x %d ( A %d)",
                                    mode->width, mode->height, pf.bit_count, alpha_bits);
    } else if (!dd_modes_overflowed) {
        dd_modes_overflowed = 1;
        dd_append_video_text("\nToo many display modes to log ( %d)", dd_display_mode_count);
        LOG_ERROR("Too many display modes to log ( %d)", dd_display_mode_count);
    }
    for (uint32_t i = 0; i < dd_display_mode_count; ++i)
        if (dd_display_modes[i].width == mode->width && dd_display_modes[i].height == mode->height &&
            dd_display_modes[i].bpp == pf.bit_count)
            return 1;
    if (dd_display_mode_count < DD_MAX_DISPLAY_MODES && mode->width >= 800 && mode->height >= 600 &&
        (pf.bit_count == 16 || pf.bit_count == 32))
        dd_display_modes[dd_display_mode_count++] = {mode->width, mode->height, pf.bit_count};
    return 1;
}

/*
==================
dd_compare_display_modes

The sort order of the mode table: bits per pixel, then width, then height, all descending.
==================
*/
int dd_compare_display_modes(const void *pa, const void *pb)
{
    const auto *a = static_cast<const DDT_display_mode *>(pa);
    const auto *b = static_cast<const DDT_display_mode *>(pb);
    if (a->bpp > b->bpp)
        return -1;
    if (a->width > b->width && a->bpp >= b->bpp)
        return -1;
    if (a->height > b->height && a->width >= b->width && a->bpp >= b->bpp)
        return -1;
    return 1;
}

/*
==================
dd_create_clipper

A clipper whose clip list holds the rectangles, set on the surface; null on any failure.
==================
*/
HostObject *dd_create_clipper(HostObject *surface, uint32_t count, const RECT *rects)
{
    HostObject *clipper = nullptr;
    in_dx.dd_result = host_dd_create_clipper(in_dx.ddraw, 0, &clipper);
    if (in_dx.dd_result != HOST_OK)
        return nullptr;
    if (count > 255)
        count = 255;
    RECT bounds = {64000, 64000, -64000, -64000};
    for (uint32_t i = 0; i < count; ++i) {
        bounds.left = std::min(bounds.left, rects[i].left);
        bounds.top = std::min(bounds.top, rects[i].top);
        bounds.right = std::max(bounds.right, rects[i].right);
        bounds.bottom = std::max(bounds.bottom, rects[i].bottom);
    }
    in_dx.dd_result = host_clipper_set_clip_list(clipper, &bounds, rects, count, 0);
    if (in_dx.dd_result == HOST_OK)
        in_dx.dd_result = host_surface_set_clipper(surface, clipper);
    if (in_dx.dd_result != HOST_OK) {
        // A clipper that could not be set up is not handed back, so it must not be kept either.
        host_release(clipper);
        return nullptr;
    }
    return clipper;
}

/*
==================
dd_create_surface

A surface in the texture pixel format; a plain texture request is managed and, on a device
that needs it, sized up to powers of two.
==================
*/
HostObject *dd_create_surface(uint32_t width, uint32_t height, uint32_t caps, uint32_t colour_key)
{
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.flags = HOST_SD_CAPS | HOST_SD_HEIGHT | HOST_SD_WIDTH | HOST_SD_PIXELFORMAT;
    desc.pixel_format = d3d_texture_format;
    bool texture = caps == HOST_CAPS_TEXTURE;
    if (texture) {
        desc.caps = HOST_CAPS_TEXTURE;
        desc.caps2 = HOST_CAPS2_TEXTUREMANAGE;
        if (d3d_device_desc.tri_texture_caps & HOST_TEXCAPS_POW2) {
            uint32_t w = 1, h = 1;
            while (w < width)
                w <<= 1;
            while (h < height)
                h <<= 1;
            width = w;
            height = h;
        }
    } else {
        desc.caps = caps;
    }
    desc.width = width;
    desc.height = height;
    HostObject *surface = nullptr;
    in_dx.dd_result = host_dd_create_surface(in_dx.ddraw, &desc, &surface);
    if (in_dx.dd_result != HOST_OK) {
        LOG_ERROR("dd_create_surface : Failed to Create surface %x", in_dx.dd_result);
        return nullptr;
    }
    if (!texture)
        host_surface_set_colour_key(surface, colour_key, colour_key);
    return surface;
}

/*
==================
dd_release_surface

Releases any DirectDraw or Direct3D object; the caller clears its own pointer.
==================
*/
uint8_t dd_release_surface(HostObject *object)
{
    if (object)
        host_release(object);
    return 0;
}

/*
==================
dd_dump_caps

The driver's capabilities, one labelled line per field.
==================
*/
void dd_dump_caps(const DDCAPS *c, FILE *fp)
{
    if (!c || !fp)
        return;
    std::fprintf(fp, "\ndwSize                        %x", c->dwSize);
    std::fprintf(fp, "\ndwCaps                        %x", c->dwCaps);
    std::fprintf(fp, "\ndwCaps2                       %x", c->dwCaps2);
    std::fprintf(fp, "\ndwCKeyCaps                    %x", c->dwCKeyCaps);
    std::fprintf(fp, "\ndwFXCaps                      %x", c->dwFXCaps);
    std::fprintf(fp, "\ndwFXAlphaCaps                 %x", c->dwFXAlphaCaps);
    std::fprintf(fp, "\ndwPalCaps (Palette)           %x", c->dwPalCaps);
    std::fprintf(fp, "\ndwSVCaps  (StereoVis)         %x", c->dwSVCaps);
    std::fprintf(fp, "\ndwAlphaBltConstBitDepths      %x", c->dwAlphaBltConstBitDepths);
    std::fprintf(fp, "\ndwAlphaBltPixelBitDepths      %x", c->dwAlphaBltPixelBitDepths);
    std::fprintf(fp, "\ndwAlphaBltSurfaceBitDepths    %x", c->dwAlphaBltSurfaceBitDepths);
    std::fprintf(fp, "\ndwAlphaOverlayConstBitDepths  %x", c->dwAlphaOverlayConstBitDepths);
    std::fprintf(fp, "\ndwAlphaOverlayPixelBitDepths  %x", c->dwAlphaOverlayPixelBitDepths);
    std::fprintf(fp, "\ndwAlphaOverlaySurfaceBitDepth %x", c->dwAlphaOverlaySurfaceBitDepths);
    std::fprintf(fp, "\ndwZBufferBitDepths            %x", c->dwZBufferBitDepths);
    std::fprintf(fp, "\ndwVidMemTotal                 %x : %d", c->dwVidMemTotal, c->dwVidMemTotal);
    std::fprintf(fp, "\ndwVidMemFree                  %x : %d", c->dwVidMemFree, c->dwVidMemFree);
    std::fprintf(fp, "\ndwMaxVisibleOverlays          %x", c->dwMaxVisibleOverlays);
    std::fprintf(fp, "\ndwCurrVisibleOverlays         %x", c->dwCurrVisibleOverlays);
    std::fprintf(fp, "\ndwNumFourCCCodes              %x", c->dwNumFourCCCodes);
    std::fprintf(fp, "\ndwAlignBoundarySrc            %x", c->dwAlignBoundarySrc);
    std::fprintf(fp, "\ndwAlignSizeSrc                %x", c->dwAlignSizeSrc);
    std::fprintf(fp, "\ndwAlignBoundaryDest           %x", c->dwAlignBoundaryDest);
    std::fprintf(fp, "\ndwAlignSizeDest               %x", c->dwAlignSizeDest);
    std::fprintf(fp, "\ndwAlignStrideAlign            %x", c->dwAlignStrideAlign);
}

/*
==================
dd_draw_text

Text through the surface's device context: 1 when there is none, as on this display.
==================
*/
uint8_t dd_draw_text(const char *, int32_t, int32_t, uint32_t, HostObject *surface)
{
    if (host_surface_get_dc(surface) != HOST_OK)
        return 1;
    return 0;
}

/*
==================
dd_det_bit_depth_flag

The DirectDraw bit-depth flag of a depth in bits, 0 for a depth it has none for.
==================
*/
uint32_t dd_det_bit_depth_flag(uint32_t bits)
{
    switch (bits) {
    case 1: return 0x4000;
    case 2: return 0x2000;
    case 4: return 0x1000;
    case 8: return 0x800;
    case 16: return 0x400;
    case 24: return 0x200;
    case 32: return 0x100;
    default: return 0;
    }
}

/*
==================
dd_wait_vertical_blank

Waits for the vertical blank; the result is not examined.
==================
*/
int dd_wait_vertical_blank()
{
    host_dd_wait_vertical_blank(in_dx.ddraw, 1);
    return 0;
}

/*
==================
dd_flip_primary

Shows the finished frame: 0 when the flip chain flipped, 1 when the display refused.
==================
*/
int dd_flip_primary()
{
    if (!in_dx.primary)
        return host_present_frame();
    in_dx.dd_result = host_surface_flip(in_dx.primary, HOST_LOCK_WAIT);
    return in_dx.dd_result == HOST_OK ? 0 : 1;
}

/*
==================
dd_flip_frame

The frame loop's flip: as dd_flip_primary, but every frame draws the whole screen anew before it
reads or shows the back buffer, so the former front picture need not be kept there (the display
then draws straight into the window). A progress box or a whole-frame view flipping later still
gets it.
==================
*/
int dd_flip_frame()
{
    // Timed on its own: the software rasteriser finishes the frame here, apart from the game's work.
    ut_start_profile(UT_PROF_FLIP_FRAME);
    int result;
    if (!in_dx.primary) {
        result = host_present_frame();
    } else {
        in_dx.dd_result = host_surface_flip(in_dx.primary, HOST_LOCK_WAIT | HOST_FLIP_DISCARD);
        result = in_dx.dd_result == HOST_OK ? 0 : 1;
    }
    ut_end_profile(UT_PROF_FLIP_FRAME);
    return result;
}

/*
==================
dd_release_display

The flip chain, Z buffer, clipper, palette and DirectDraw, each released once and nulled.
==================
*/
void dd_release_display()
{
    HostObject **objects[] = {&in_dx.z_buffer, &in_dx.back_buffer, &in_dx.primary,
                              &in_dx.clipper, &in_dx.palette, &in_dx.ddraw};
    for (HostObject **object : objects) {
        dd_release_surface(*object);
        *object = nullptr;
    }
}
