// Fuzz target of the help topics: the input is written as a topic file, shown by the CONTROLS page
// (read whole into the help text), split into the text pane's lines and drawn on a 32-bit display
// of the null back-end. The text always stays terminated inside its buffer, without a CR before an
// LF.
#include "fuzz_support.h"
#include "base/screen.h"
#include "host/host.h"
#include "screens/cockpit/help.h"
#include "screens/screens.h"
#include "ui/ui.h"
#include "ui/ui_local.h"

#include <cstdlib>
#include <cstring>

namespace {

void fz_display(uint32_t w, uint32_t h)
{
    sc_screen.width = static_cast<uint16_t>(w);
    sc_screen.height = static_cast<uint16_t>(h);
    sc_screen.bits_per_pixel = 32;
    if (host_dd_create(&in_dx.ddraw) != HOST_OK ||
        host_dd_set_display_mode(in_dx.ddraw, w, h, 32, 0, 0) != HOST_OK)
        std::abort();
    HostSurfaceDesc desc = {};
    desc.size = sizeof desc;
    desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX | HOST_CAPS_3DDEVICE |
                HOST_CAPS_VIDEOMEMORY;
    desc.back_buffer_count = 1;
    if (host_dd_create_surface(in_dx.ddraw, &desc, &in_dx.primary) != HOST_OK ||
        host_surface_get_attached(in_dx.primary, HOST_CAPS_BACKBUFFER, &in_dx.back_buffer) != HOST_OK)
        std::abort();
    rndd_draw_context = {};
    rndd_draw_context.row_pitch = static_cast<int32_t>(w * 4);
    rn_view_window.left = 0, rn_view_window.right = static_cast<int32_t>(w) - 1;
    rn_view_window.top = 1, rn_view_window.bottom = static_cast<int32_t>(h) - 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        const char text[] = "GLOBAL CONTROLS\r\n\r\n  F1    Solar system map\n\tTab and \xA3 and \r lone CR\n"
                            "a line far wider than the pane of the help window, so that it scrolls sideways";
        fz_write_seed("topic.txt", reinterpret_cast<const uint8_t *>(text), sizeof text - 1);
        std::exit(0);
    }
    const char *const folders[] = {"help", "help/general", nullptr};
    fz_enter_folder(folders);
    fz_display(1024, 800);
    hl_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("help/general/screen_controls.txt", data, size))
        return 0;
    fz_run([] {
        hl_help_text[HL_HELP_TEXT_SIZE - 1] = '\x5A'; // the reader must leave the last byte a 0
        hl_help_win_cb(0, 0);
        const size_t n = strnlen(hl_help_text, HL_HELP_TEXT_SIZE);
        if (n >= HL_HELP_TEXT_SIZE)
            std::abort();
        if (std::strstr(hl_help_text, "\r\n"))
            std::abort();
        wnut_split_text_lines(hl_help_text);
        hl_draw_help_win();
    });
    return 0;
}
