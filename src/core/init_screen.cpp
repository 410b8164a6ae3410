// Display start-up: DirectDraw, the display mode, the flip chain, the Z buffer, the device and
// the texture format.
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cstring>


// Copies the width, height and depth of listed mode index into the requested screen and records
// the index; the index must be below dd_display_mode_count, which the callers ensure by looping to
// the count or by a successful in_find_mode.
static void in_take_mode(uint32_t index)
{
    sc_screen.req_width = dd_display_modes[index].width;
    sc_screen.req_height = dd_display_modes[index].height;
    sc_screen.bits_per_pixel = dd_display_modes[index].bpp;
    dd_display_mode_index = index;
}

// A linear search for the first mode that matches depth, width and height exactly; -1 when none
// does, and each caller tests for that before taking a mode.
static int in_find_mode(uint32_t bpp, uint32_t width, uint32_t height)
{
    for (uint32_t i = 0; i < dd_display_mode_count; ++i)
        if (dd_display_modes[i].bpp == bpp && dd_display_modes[i].width == width &&
            dd_display_modes[i].height == height)
            return static_cast<int>(i);
    return -1;
}

/*
==================
in_choose_mode

The deepest, widest, tallest mode, brought down to 1280 wide and, below 100000000 bytes of
video memory, to 16 bits.
==================
*/
void in_choose_mode(uint32_t video_memory)
{
    // The same three sizes twice, first at 32 bits and then at 16 bits, each group from largest to
    // smallest.
    static const uint32_t candidates[6][3] = {{32, 1280, 1024}, {32, 1280, 800}, {32, 1024, 768},
                                              {16, 1280, 1024}, {16, 1280, 800}, {16, 1024, 768}};
    // Mode 0 is the starting point. The first loop replaces it only while the taken mode is wider
    // than 1280, so the first candidate found wins. For example, if mode 0 is 1920 x 1080 x 32 and
    // the list holds only 1024 x 768 x 32 of the three, that mode is taken.
    in_take_mode(0);
    for (int c = 0; c < 3; ++c) {
        int i = in_find_mode(candidates[c][0], candidates[c][1], candidates[c][2]);
        if (sc_screen.req_width > 1280 && i >= 0)
            in_take_mode(static_cast<uint32_t>(i));
    }
    // With less video memory, a 32-bit mode at least 1280 wide drops to the first 16-bit candidate
    // present. Taking one sets the depth to 16, so the later candidates fail the test. A 1024-wide
    // 32-bit mode is kept as it is.
    if (video_memory < 100000000u)
        for (int c = 3; c < 6; ++c) {
            int i = in_find_mode(candidates[c][0], candidates[c][1], candidates[c][2]);
            if (sc_screen.req_width >= 1280 && sc_screen.bits_per_pixel == 32 && i >= 0)
                in_take_mode(static_cast<uint32_t>(i));
        }
}

// Logs under the name game_init and returns 1 from the enclosing function, so it only fits
// functions that return int; the do-while makes it one statement inside an unbraced if.
#define IN_FAIL(...)                                                                               \
    do {                                                                                           \
        LOG_ERROR_AS("game_init", __VA_ARGS__);                                                    \
        return 1;                                                                                  \
    } while (0)

/*
==================
in_screen_init

From the plain window to the display mode with its flip chain, Z buffer and device; 0 when
ready, 1 after a logged failure (what was made stays in place).
==================
*/
int in_screen_init()
{
    // The counts and overflow flags are cleared before the enumerations below refill them, so a
    // repeated call starts from empty lists.
    d3d_device_count = 0;
    d3d_reset_state_cache();
    if (in_video_description)
        in_video_description[0] = 0;
    dd_modes_overflowed = 0;
    d3d_txt_formats_overflowed = 0;

    LOG_TRACE("Creating Direct Draw");
    // The DirectDraw object, like the D3D object below, is only created when absent, so a repeated
    // call reuses it.
    if (!in_dx.ddraw) {
        in_dx.d3d_result = host_dd_create(&in_dx.ddraw);
        if (in_dx.d3d_result != HOST_OK)
            IN_FAIL("Failed to Create DirectDraw7");
    }
    // Both stay 0 if the query reports nothing. total then decides the automatic mode choice and
    // the high-altitude detail default.
    uint32_t total = 0, free_bytes = 0;
    in_dx.dd_result =
        host_dd_get_available_vid_mem(in_dx.ddraw, HOST_CAPS_VIDEOMEMORY, &total, &free_bytes);

    dd_enum_display_modes();
    // An exact match of the saved width, height and depth takes that mode and cancels the
    // automatic choice. The loop does not stop, so with duplicate entries the last match is the
    // one used.
    for (uint32_t i = 0; i < dd_display_mode_count; ++i)
        if (static_cast<int32_t>(dd_display_modes[i].width) == in_video_settings.width &&
            static_cast<int32_t>(dd_display_modes[i].height) == in_video_settings.height &&
            static_cast<int32_t>(dd_display_modes[i].bpp) == in_video_settings.bits_per_pixel) {
            in_take_mode(i);
            in_choose_display_mode = 0;
        }
    if (in_choose_display_mode)
        in_choose_mode(total);
    // Cleared in every case, so a later call keeps the mode unless the flag is set to 1 again.
    in_choose_display_mode = 0;
    // -1 in these two settings means "not chosen yet". The surface texture size becomes 1024. The
    // detail switch becomes 0 below 100000000 bytes of video memory and 1 otherwise.
    if (in_video_settings.surface_text_size == -1)
        in_video_settings.surface_text_size = 1024;
    if (in_user_settings.hi_alt_detail == -1)
        in_user_settings.hi_alt_detail = total < 100000000u ? 0 : 1;

    LOG_TRACE("Creating D3D Object");
    if (!in_dx.d3d) {
        in_dx.d3d_result = host_dd_query_direct3d(in_dx.ddraw, &in_dx.d3d);
        if (in_dx.d3d_result != HOST_OK)
            IN_FAIL("Failed to Create D3D Latest Object %x", in_dx.d3d_result);
    }
    // A failed test is only a warning. The cooperative level is then left unset and start-up goes
    // on.
    in_dx.d3d_result = host_dd_test_cooperative_level(in_dx.ddraw);
    if (in_dx.d3d_result == HOST_OK) {
        in_dx.d3d_result = host_dd_set_cooperative_level(in_dx.ddraw, 0x13);
        if (in_dx.d3d_result != HOST_OK)
            IN_FAIL("Failed to Set Cooperative level %x", in_dx.d3d_result);
    } else {
        LOG_ERROR_AS("game_init", "WARNING Test Cooperative level returned %x", in_dx.d3d_result);
    }

    LOG_TRACE("Setting Display Mode");
    in_dx.d3d_result = host_dd_set_display_mode(in_dx.ddraw, sc_screen.req_width,
                                                sc_screen.req_height, sc_screen.bits_per_pixel, 0, 0);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Set display mode %x", in_dx.d3d_result);

    // One back buffer is asked for with the primary surface, and the next call fetches it. size
    // must carry the description's byte size for the host.
    HostSurfaceDesc desc = {};
    desc.size = 124;
    desc.flags = HOST_SD_CAPS | HOST_SD_BACKBUFFERCOUNT;
    desc.back_buffer_count = 1;
    desc.caps = 0x6218;
    LOG_TRACE("Creating Primary Surface");
    in_dx.d3d_result = host_dd_create_surface(in_dx.ddraw, &desc, &in_dx.primary);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Create surface");
    in_dx.d3d_result = host_surface_get_attached(in_dx.primary, HOST_CAPS_BACKBUFFER, &in_dx.back_buffer);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Get attached surface");
    // The description is cleared and read back from the primary surface. Its width and height, not
    // the requested ones, size the Z buffer below, and its pitch becomes the draw context's row
    // pitch.
    desc = HostSurfaceDesc{};
    desc.size = 124;
    in_dx.d3d_result = host_surface_get_desc(in_dx.primary, &desc);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Get Primary Surface Description %x", in_dx.d3d_result);
    ut_diag("\n\nPrimary Surface             %d x %d : %d", desc.width, desc.height,
            desc.pixel_format.bit_count);
    dd_append_video_text("\n\nPrimary Surface             %d x %d : %d", desc.width,
                                desc.height, desc.pixel_format.bit_count);
    rndd_draw_context.row_pitch = desc.pitch;
    in_dx.d3d_result = host_surface_fill(in_dx.back_buffer, nullptr, 0);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to clear the back buffer %x", in_dx.d3d_result);

    LOG_TRACE("Creating Main Surface");
    // GL has no palette, but the draws still happen: later seeded generation inherits the state.
    for (int i = 0; i < 256; ++i) {
        // Entries 0 and 255 take the grey levels 0 and 255. Each of the other 254 takes three
        // draws, 762 in all, in the order red, green, blue. Changing the count or the order shifts
        // every value drawn after this.
        uint8_t *e = in_palette_entries[i];
        if (i == 0 || i == 255) {
            e[0] = e[1] = e[2] = static_cast<uint8_t>(i);
        } else {
            e[0] = static_cast<uint8_t>(mt_rand() % 256);
            e[1] = static_cast<uint8_t>(mt_rand() % 256);
            e[2] = static_cast<uint8_t>(mt_rand() % 256);
        }
        e[3] = 4;
    }
    in_dx.d3d_result = host_dd_create_palette(in_dx.ddraw, 0x44, in_palette_entries, &in_dx.palette);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Create palette");
    // Failing to attach the palette is only logged and does not end start-up.
    if (host_surface_set_palette(in_dx.primary, in_dx.palette) != HOST_OK)
        LOG_ERROR_AS("game_init", "Failed to set Palette");

    RECT clip = {0, 0, static_cast<int32_t>(sc_screen.req_width),
                 static_cast<int32_t>(sc_screen.req_height)};
    in_dx.clipper = dd_create_clipper(in_dx.back_buffer, 1, &clip);
    if (!in_dx.clipper)
        IN_FAIL("Failed to attach clipper");

    LOG_TRACE("Enumerating Device Drivers");
    d3d_enum_dev_drv();
    d3d_choose_device = 0;
    // The device count is reset to 0 at the start, so an enumeration that accepts no device lands
    // here too, as does any index outside the list.
    if (d3d_best_device < 0 || d3d_best_device >= static_cast<int32_t>(d3d_device_count)) {
        // No device was accepted: there is nothing to create the device on.
        ut_diag("\nBest D3DDevice Name : %s", "NONE");
        IN_FAIL("Failed to Create D3D Device %x", static_cast<uint32_t>(HOST_E_NOT_FOUND));
    }
    ut_diag("\nBest D3DDevice Name : %s", d3d_device_names[d3d_best_device]);
    d3d_device_guid = d3d_device_guids[d3d_best_device];

    LOG_TRACE("Enumerating Z Buffer");
    d3d_enum_z_buffers(d3d_device_guid);
    // 1 means failure. Whatever the 32-bit attempt left is released and cleared before one 16-bit
    // attempt, and only a second failure ends start-up.
    int z_result = d3d_create_z_buffer(32, desc.width, desc.height, &in_dx.z_buffer, in_dx.back_buffer);
    if (z_result == 1) {
        dd_release_surface(in_dx.z_buffer);
        in_dx.z_buffer = nullptr;
        z_result = d3d_create_z_buffer(16, desc.width, desc.height, &in_dx.z_buffer,
                                       in_dx.back_buffer);
    }
    if (z_result == 1)
        IN_FAIL("Failed to Create Z Buffer %x", z_result);

    LOG_TRACE("Creating D3D Device");
    in_dx.d3d_result = host_d3d_create_device(in_dx.d3d, d3d_device_guid, in_dx.back_buffer, &in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Create D3D Device %x", in_dx.d3d_result);
    in_dx.d3d_result = host_dev_get_caps(in_dx.device, &d3d_device_desc);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Get D3D Device Description %x", in_dx.d3d_result);
    in_dx.d3d_result = host_dev_set_render_target(in_dx.device, in_dx.back_buffer, 0);
    if (in_dx.d3d_result != HOST_OK)
        IN_FAIL("Failed to Set Render Target : %x", in_dx.d3d_result);
    d3d_set_render_state(7, 1);

    // Short-circuit: fr_create_vb runs only after the static buffers succeed. Either failure
    // returns 1 without an entry from this function.
    if (in_create_static_vbs() != 0 || fr_create_vb() != 0)
        return 1;
    // Texture formats are enumerated last, once the device exists. Their overflow flag was reset
    // at the start.
    d3d_enum_txt_formats();
    LOG_TRACE("Finished Initialising the Screen");
    return 0;
}
