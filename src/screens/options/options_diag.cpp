// DIAGNOSTIC OPTIONS: the diagnostics report with REFRESH, CLEAR PROFILE and DUMP, and the trace,
// trace ring and warning switches for the rest of the run.
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/profile.h"
#include "base/settings.h"
#include "ui/window_util.h"
#include "world/world.h"

#include <initializer_list>

/*
==================
op_init_diag_window
==================
*/
void op_init_diag_window()
{
    // The window starts hidden; the DIAGNOSTICS button on OPTIONS rebuilds the report and then
    // opens it.
    WNT_window &w = *op_diag_win;
    wnut_frame(w, "DIAGNOSTIC OPTIONS", 20, 20, 560, 500, 80, 50, 560, 500);
    w.close_icon = 1;
    w.hidden = 1;
    const uint32_t *fill = &in_window_settings.fill_colour;
    // The buttons pane sits below the report, starting at y 250, with content 190 high.
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, fill, 20, 250, 500, 370, 100, 40);
    b.g.content_width = 500, b.g.content_height = 190;
    wnut_free_gadgets(b);
    // Pane 1 shows op_diag_text, which op_create_diag_text fills.
    wnut_text_pane(wnut_pane(w, 1, WN_PANE_TEXT, 1, fill, 20, 20, 500, 200, 100, 40), op_diag_text);
    struct Button {
        int index;
        const char *label;
        int32_t x, y;
    };
    // Indices 1 to 3 are the cases op_diag_win_cb handles.
    for (const Button &k : {Button{1, "REFRESH", 80, 40}, Button{2, "CLEAR PROFILE", 220, 40}, Button{3, "DUMP", 80, 60}}) {
        WNT_gadget &g = wnut_gadget(b, k.index, WN_PRESS_BUTTON, k.label, k.x, k.y, op_diag_win_cb);
        g.alignment = 1;
        g.width = 120;
    }
    struct Switch {
        int index;
        const char *label;
        int32_t y;
        uint32_t *value;
    };
    // The switches at 10 to 12 change their flags through d and fall to the callback's default
    // case.
    for (const Switch &s : {Switch{10, "Enable Trace    ", 100, &ut_trace_file_on},
                            Switch{11, "Enable Trace Log", 120, &ut_trace_ring_on},
                            Switch{12, "Enable Warnings ", 140, &ut_warnings_on}})
        wnut_gadget(b, s.index, WN_CHECK_BOX, s.label, 20, s.y, op_diag_win_cb).d = s.value;
}

/*
==================
op_diag_win_cb

By gadget alone; the switches change through their value pointers.
==================
*/
void op_diag_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane;
    switch (gadget) {
    // REFRESH rebuilds the report with the same argument the OPTIONS button uses.
    case 1: op_create_diag_text(1); break;
    case 2:
        // The profile is cleared before the rebuild, so the report does not show the old figures.
        ut_clear_profile();
        op_create_diag_text(1);
        break;
    case 3: op_dump_diag_text(); break;
    default: break;
    }
}
