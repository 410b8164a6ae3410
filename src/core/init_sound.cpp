// Start-up of the sound device: the device, its list, the primary buffer's format and the listener.
#include "base/log.h"
#include "core/core_init.h"
#include "platform/platform.h"

#include <cstring>

/*
==================
in_sound_init

0 when the device, primary buffer and listener exist, 1 when a step failed. A refused format or
device list is only logged; without a device the game runs on in silence.
==================
*/
int in_sound_init()
{
    LOG_TRACE("Creating Direct Sound");

    ds_result = hsnd_create_device();
    if (ds_result != 0) {
        LOG_ERROR("Failed to Create DirectSound : %x", static_cast<unsigned>(ds_result));
        return 1;
    }
    ds_sound_created = 1;

    ds_enum_sound_devices();

    ds_result = hsnd_set_cooperative_level();
    if (ds_result != 0) {
        LOG_ERROR("Failed to Set Cooperative level : %x", static_cast<unsigned>(ds_result));
        return 1;
    }

    std::memset(&ds_buffer_desc, 0, sizeof ds_buffer_desc);
    ds_buffer_desc.size = DS_BUFFER_DESC_SIZE;
    ds_buffer_desc.flags = DS_CAPS_PRIMARY;
    ds_result = hsnd_create_primary_buffer();
    if (ds_result != 0) {
        LOG_ERROR("Failed to Create Primary Sound Buffer");
        return 1;
    }
    ds_primary_created = 1;

    // 22050 Hz, 16-bit stereo PCM: block alignment 4, 88200 bytes a second.
    ds_result = hsnd_set_primary_format(22050, 2, 16);
    if (ds_result != 0)
        LOG_ERROR("Failed to set Format %x", static_cast<unsigned>(ds_result));

    ds_result = hsnd_get_listener();
    if (ds_result != 0) {
        LOG_ERROR("Failed to Create 3D Listener %x", static_cast<unsigned>(ds_result));
        return 1;
    }
    ds_listener_created = 1;

    std::memset(&ds_listener_params, 0, sizeof ds_listener_params);
    ds_result = hsnd_get_listener_params(&ds_listener_params);
    if (ds_result != 0) {
        LOG_ERROR("Failed to Get 3D Listener Parameters %x", static_cast<unsigned>(ds_result));
        return 1;
    }

    LOG_TRACE("Finished Initialising the Sound");
    return 0;
}
