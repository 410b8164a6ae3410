// Input start-up: DirectInput, then the keyboard, the mouse, the joystick list and the first joystick.
#include "base/log.h"
#include "base/settings.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "host/host.h"
#include "platform/platform.h"

// Without a joystick neither joystick control nor any force-feedback effect may run. The change
// stays in memory until the input options window saves the settings.
static void in_input_drop_joystick()
{
    if (in_input_settings.control_method == 2 || in_input_settings.control_method == 3)
        in_input_settings.control_method = 0;
    in_input_settings.force_feedback = 0;
}

/*
==================
in_input_init

0 when DirectInput, the keyboard and the mouse are ready (the joystick may be missing), 1 when
one of them failed. A keyboard failure leaves the mouse and joystick unset; a mouse failure the
joystick.
==================
*/
int in_input_init()
{
    di_open_input_script();
    hr_open_dump();
    LOG_TRACE("Creating Direct Input");
    if (hdi_create() < 0) {
        LOG_ERROR_AS("game_init", "Failed to Create DirectInput");
        in_input_drop_joystick();
        return 1;
    }
    di_dev.object = 1;
    di_result = hdi_initialize();
    if (di_result < 0) {
        LOG_ERROR_AS("game_init", "Failed to Initialise DirectInput %x",
                     static_cast<uint32_t>(di_result));
        in_input_drop_joystick();
        return 1;
    }
    if (di_init_keyb() != 0 || di_init_mouse() != 0) {
        in_input_drop_joystick();
        return 1;
    }
    di_enum_dev();
    if (di_init_joystick(0) != 0) {
        in_input_drop_joystick();
        di_release_joystick();
    }
    LOG_TRACE("Finished Initialising");
    return 0;
}
