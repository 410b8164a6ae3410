// The sound device: its list in the diagnostics log, the shared buffer description and listener.
#include "base/log.h"
#include "platform/platform.h"

int32_t ds_result = 0;
DST_buffer_desc ds_buffer_desc = {};
HostListenerParams ds_listener_params = {};
uint8_t ds_sound_created = 0;
uint8_t ds_primary_created = 0;
uint8_t ds_listener_created = 0;

/*
==================
ds_sound_usable

Without a device, primary buffer and listener every device call is skipped and the game
runs on in silence.
==================
*/
int ds_sound_usable()
{
    return ds_primary_created && ds_listener_created;
}

static const char *const ds_dash_line = "------------------------------------------------------------";

/*
==================
ds_enum_sound_devices

Lists the primary device and every output device between two dash lines in "diag_fl.txt".
==================
*/
int ds_enum_sound_devices()
{
    ut_diag("\n\n%s", ds_dash_line);
    ut_diag("\nSOUND DEVICES");
    ds_result = hsnd_enumerate_devices(ds_enum_sound_devices_cb, nullptr);
    if (ds_result != 0) {
        LOG_ERROR("Failed to Enumerate Sound Devices : %x", static_cast<unsigned>(ds_result));
        return 1;
    }
    ut_diag("\n%s", ds_dash_line);
    return 0;
}

/*
==================
ds_enum_sound_devices_cb

One device's three lines; the primary device is named PRIMARY whatever it calls itself.
==================
*/
void ds_enum_sound_devices_cb(int primary, const char *description, const char *module, void *)
{
    if (primary) {
        ut_diag("\nSound Device Description   : PRIMARY");
        ut_diag("\nSound Device Name          : PRIMARY");
    } else {
        ut_diag("\nSound Device Description   : %s", description);
        ut_diag("\nSound Device Name          : %s", module);
    }
    ut_diag("\n");
}

/*
==================
ds_release_sound

The device goes with every buffer and the listener; the slots keep their states.
==================
*/
void ds_release_sound()
{
    hsnd_release_device();
    ds_sound_created = 0;
    ds_primary_created = 0;
    ds_listener_created = 0;
    for (SXT_sound_fx &slot : sx_sound_fx) {
        slot.buffer = 0;
        slot.buffer_3d = 0;
    }
}
