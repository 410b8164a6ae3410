// Keyboard, mouse and joystick devices: set-up, enumeration, reads, key characters and release.
#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"

#include <cstring>
#include <initializer_list>

DIT_devices di_dev = {};
HostDiDeviceInstance di_devices[DI_MAX_DEVICES];
uint32_t di_device_count = 0;
uint32_t di_ff_device_count = 0;
uint8_t di_keys[256];
uint8_t di_old_keys[256];
HostDiMouseState di_mouse_state;
HostDiMouseState di_old_mouse_state;
int32_t di_result = DI_OK;

static const char *const di_dashes = "\n\n----------------------------------------------";

int32_t game_mouse_x = 0, game_mouse_y = 0, game_mouse_wheel = 0;
int32_t game_old_mouse_x = 0, game_old_mouse_y = 0, game_old_mouse_wheel = 0;

/*
==================
di_enum_dev

The joystick list: force-feedback sticks first, then every attached stick, one entry per product.
==================
*/
int di_enum_dev()
{
    ut_diag("%s", di_dashes);
    ut_diag("\nDIRECT INPUT FORCE FEEDBACK DEVICES");
    di_device_count = 0;
    di_ff_device_count = 0;
    di_result = hdi_enum_devices(HDI_EDFL_ATTACHEDONLY | HDI_EDFL_FORCEFEEDBACK, di_enum_dev_cb,
                                 nullptr);
    if (di_result < 0) {
        LOG_ERROR("Failed to enumerate DirectInput %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    di_ff_device_count = di_device_count;
    di_result = hdi_enum_devices(HDI_EDFL_ATTACHEDONLY, di_enum_dev_cb, nullptr);
    if (di_result < 0) {
        LOG_ERROR("Failed to enumerate DirectInput %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    ut_diag("\n\nNumber of Devices : %d %d", static_cast<int>(di_device_count),
            static_cast<int>(di_ff_device_count));
    ut_diag("%s", di_dashes);
    return 0;
}

/*
==================
di_enum_dev_cb

Stores a device unless its product is already listed; stops once 20 are held.
==================
*/
int di_enum_dev_cb(const HostDiDeviceInstance *device, void *)
{
    // Names from the system may be of any length: print and compare within the 260-byte fields.
    ut_diag("\nDevice Name                 %.259s", device->instance_name);
    ut_diag("\nProduct Name                %.259s", device->product_name);
    LOG_TRACE("Device Name");
    for (uint32_t i = 0; i < di_device_count; ++i)
        if (std::strncmp(di_devices[i].product_name, device->product_name,
                         sizeof device->product_name) == 0)
            return HDI_ENUM_CONTINUE;
    if (di_device_count >= DI_MAX_DEVICES)
        return HDI_ENUM_STOP;
    HostDiDeviceInstance &entry = di_devices[di_device_count++];
    entry = *device;
    entry.instance_name[sizeof entry.instance_name - 1] = '\0';
    entry.product_name[sizeof entry.product_name - 1] = '\0';
    return di_device_count < DI_MAX_DEVICES ? HDI_ENUM_CONTINUE : HDI_ENUM_STOP;
}

/*
==================
di_init_joystick

Sets up the joystick of that list entry; a failed step leaves the release to the caller.
==================
*/
int di_init_joystick(uint32_t index)
{
    LOG_TRACE("Initialising Joystick");
    di_dev.joystick = nullptr;
    di_dev.joystick2 = nullptr;
    if (di_device_count == 0) {
        LOG_ERROR("No Joysticks founds");
        in_input_settings.force_feedback = 0;
        return 1;
    }
    if (index >= di_device_count) {
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Create DirectInput Joystick %x",
                  static_cast<uint32_t>(HDI_ERR_INVALIDPARAM));
        return 1;
    }
    in_input_settings.force_feedback = index < di_ff_device_count ? 1 : 0;

    di_result = hdi_create_device(HDI_JOYSTICK, &di_devices[index].instance, &di_dev.joystick);
    if (di_result < 0) {
        di_dev.joystick = nullptr;
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Create DirectInput Joystick %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    di_result = hdi_query_interface2(di_dev.joystick, &di_dev.joystick2);
    if (di_result < 0) {
        di_dev.joystick2 = nullptr;
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Query Interface due to %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    hdi_unacquire(di_dev.joystick);
    hdi_release_device(di_dev.joystick);
    di_dev.joystick = nullptr;

    di_result = hdi_set_cooperative_level(di_dev.joystick2, HDI_SCL_EXCLUSIVE | HDI_SCL_BACKGROUND);
    if (di_result < 0) {
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Set Cooperative level due to %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    di_result = hdi_set_data_format(di_dev.joystick2, HDI_JOYSTICK);
    if (di_result < 0) {
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Set Data Format due to %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    di_init_force_feedback();
    di_result = hdi_acquire(di_dev.joystick2);
    if (di_result < 0) {
        in_input_settings.force_feedback = 0;
        LOG_ERROR("Failed to Acquire Joystick due to %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    di_set_joystick_param();
    return 0;
}

/*
==================
di_set_joystick_param

Range, dead zone and centring of the stick, applied between an Unacquire and an Acquire.
==================
*/
int di_set_joystick_param()
{
    HostDiDevice *joy = di_dev.joystick2;
    if (!joy)
        return 1;
    di_result = hdi_unacquire(joy);
    if (di_result < 0)
        LOG_ERROR("Failed to Unacquire Joystick due to %x", static_cast<uint32_t>(di_result));

    // The settings count in percent; the device in hundredths of a percent.
    uint32_t dead_zone = in_input_settings.joy_dead_zone * 100;
    const struct {
        bool range;
        uint32_t object;
    } steps[] = {{true, HDI_JOFS_X}, {true, HDI_JOFS_Y}, {false, HDI_JOFS_X}, {false, HDI_JOFS_Y}};
    for (const auto &step : steps) {
        di_result = step.range ? hdi_set_range(joy, step.object, -1024, 1024)
                               : hdi_set_dword(joy, HDI_PROP_DEADZONE, step.object, 0, dead_zone);
        if (di_result < 0)
            LOG_ERROR("Failed to Set Property due to %x", static_cast<uint32_t>(di_result));
    }
    if (in_input_settings.force_feedback == 0) {
        di_result = hdi_set_dword(joy, HDI_PROP_AUTOCENTER, 0, 1, 1);
        if (di_result < 0)
            LOG_ERROR("Failed to Set Property ( Auto Centre) due to %x",
                      static_cast<uint32_t>(di_result));
    }
    di_set_force_feedback_param();
    di_result = hdi_acquire(joy);
    if (di_result < 0)
        LOG_ERROR("Failed to Acquire Joystick due to %x", static_cast<uint32_t>(di_result));
    return 0;
}

/*
==================
di_set_force_feedback_param

Auto-centre off and the overall gain, only on a force-feedback stick.
==================
*/
int di_set_force_feedback_param()
{
    if (in_input_settings.force_feedback == 0 || !di_dev.joystick2)
        return 0;
    di_result = hdi_set_dword(di_dev.joystick2, HDI_PROP_AUTOCENTER, 0, 1, 0);
    if (di_result < 0) {
        LOG_ERROR("Failed to Set Property ( Auto Centre) due to %x",
                  static_cast<uint32_t>(di_result));
        return 1;
    }
    di_result = hdi_set_dword(di_dev.joystick2, HDI_PROP_FFGAIN, 0, 1,
                              in_input_settings.overall_force * 100);
    if (di_result < 0) {
        LOG_ERROR("Failed to Set Property ( Gain) due to %x", static_cast<uint32_t>(di_result));
        return 1;
    }
    return 0;
}

/*
==================
di_init_force_feedback

The effects are made before the stick is acquired.
==================
*/
int di_init_force_feedback()
{
    if (in_input_settings.force_feedback == 0)
        return 1;
    ff_create_pool_effects();
    ff_create_all_conditions();
    return 0;
}

/*
==================
di_init_device

The four set-up calls of the keyboard or the mouse; each must give exactly DI_OK.
==================
*/
static int di_init_device(HostDiKind kind, HostDiDevice **member, const char *const messages[4])
{
    HostDiDevice *device = nullptr;
    if (hdi_create_device(kind, nullptr, &device) != DI_OK) {
        LOG_ERROR("%s", messages[0]);
        return 1;
    }
    *member = device;
    if (hdi_set_cooperative_level(device, HDI_SCL_NONEXCLUSIVE | HDI_SCL_BACKGROUND) != DI_OK) {
        LOG_ERROR("%s", messages[1]);
        return 1;
    }
    if (hdi_set_data_format(device, kind) != DI_OK) {
        LOG_ERROR("%s", messages[2]);
        return 1;
    }
    if (hdi_acquire(device) != DI_OK) {
        LOG_ERROR("%s", messages[3]);
        return 1;
    }
    return 0;
}

/*
==================
di_init_keyb

A failure leaves what was made in place: nothing is released.
==================
*/
int di_init_keyb()
{
    LOG_TRACE("Initialising Keyboard");
    static const char *const messages[4] = {
        "Failed to Create DirectInput Keyboard", "Failed to set Keyboard Cooperative Level",
        "Failed to set Keyboard Data Format", "Failed to set acquire Keyboard"};
    if (di_init_device(HDI_KEYBOARD, &di_dev.keyboard, messages))
        return 1;
    std::memset(di_keys, 0, sizeof di_keys);
    std::memset(di_old_keys, 0, sizeof di_old_keys);
    return 0;
}

/*
==================
di_init_mouse
==================
*/
int di_init_mouse()
{
    LOG_TRACE("Initialising Mouse");
    static const char *const messages[4] = {
        "Failed to Create DirectInput Mouse", "Failed to set Mouse Cooperative Level",
        "Failed to set Mouse Data Format", "Failed to set acquire Mouse"};
    if (di_init_device(HDI_MOUSE, &di_dev.mouse, messages))
        return 1;
    di_mouse_state = {};
    di_old_mouse_state = {};
    return 0;
}

/*
==================
di_read_keyb

One immediate read; the previous state is kept for "newly pressed" tests.
==================
*/
int di_read_keyb()
{
    if (!di_dev.keyboard) {
        LOG_ERROR("Failure to Read Keyboard - Not Plugged in");
        std::memset(di_keys, 0, sizeof di_keys);
        return 1;
    }
    host_script_set_frame(game_frame_count);
    std::memcpy(di_old_keys, di_keys, sizeof di_keys);
    di_result = hdi_get_device_state(di_dev.keyboard, sizeof di_keys, di_keys);
    if (di_result != DI_OK) {
        LOG_ERROR("Failure to Read Keyboard %x %x %x %x", static_cast<uint32_t>(di_result),
                  E_PENDING, DIERR_INPUTLOST, DIERR_INVALIDPARAM);
        return 1;
    }
    return 0;
}

/*
==================
di_read_mouse

A failed read keeps the state as it was and logs nothing; the caller does.
==================
*/
int di_read_mouse()
{
    if (!di_dev.mouse) {
        di_mouse_state = {};
        return 1;
    }
    host_script_set_frame(game_frame_count);
    di_old_mouse_state = di_mouse_state;
    di_result = hdi_get_device_state(di_dev.mouse, sizeof di_mouse_state, &di_mouse_state);
    return di_result != DI_OK ? 1 : 0;
}

/* ---- key to character: a UK layout, Latin-1 ---- */

namespace {
struct KeyChar {
    uint8_t key;
    uint8_t plain;
    uint8_t shifted;
};

// The order is the order of the tests: the first newly pressed key in it wins.
constexpr KeyChar di_key_chars[] = {
    {DIK_A, 'a', 'A'}, {DIK_B, 'b', 'B'}, {DIK_C, 'c', 'C'}, {DIK_D, 'd', 'D'},
    {DIK_E, 'e', 'E'}, {DIK_F, 'f', 'F'}, {DIK_G, 'g', 'G'}, {DIK_H, 'h', 'H'},
    {DIK_I, 'i', 'I'}, {DIK_J, 'j', 'J'}, {DIK_K, 'k', 'K'}, {DIK_L, 'l', 'L'},
    {DIK_M, 'm', 'M'}, {DIK_N, 'n', 'N'}, {DIK_O, 'o', 'O'}, {DIK_P, 'p', 'P'},
    {DIK_Q, 'q', 'Q'}, {DIK_R, 'r', 'R'}, {DIK_S, 's', 'S'}, {DIK_T, 't', 'T'},
    {DIK_U, 'u', 'U'}, {DIK_V, 'v', 'V'}, {DIK_W, 'w', 'W'}, {DIK_X, 'x', 'X'},
    {DIK_Y, 'y', 'Y'}, {DIK_Z, 'z', 'Z'},
    {DIK_1, '1', '!'}, {DIK_2, '2', '"'}, {DIK_3, '3', 163}, {DIK_4, '4', '$'},
    {DIK_5, '5', '%'}, {DIK_6, '6', '^'}, {DIK_7, '7', '&'}, {DIK_8, '8', '*'},
    {DIK_9, '9', '('}, {DIK_0, '0', ')'},
    {DIK_PERIOD, '.', '.'}, {DIK_COMMA, ',', ','}, {DIK_SEMICOLON, ';', ':'},
    {DIK_APOSTROPHE, '\'', '@'}, {DIK_SLASH, '/', '?'}, {DIK_BACKSLASH, '#', '~'},
    {DIK_OEM_102, '\\', '|'}, {DIK_LBRACKET, '[', '['}, {DIK_RBRACKET, ']', ']'},
    {DIK_SPACE, ' ', ' '}, {DIK_MINUS, '-', '_'}, {DIK_EQUALS, '=', '+'},
    {DIK_RETURN, 10, 10},
};
static_assert(sizeof di_key_chars / sizeof di_key_chars[0] == 49);
} // namespace

/*
==================
di_get_key_char

The character of a key that went down between the last two reads, or 0.
==================
*/
uint8_t di_get_key_char()
{
    bool shift = di_keys[DIK_LSHIFT] || di_keys[DIK_RSHIFT];
    for (const KeyChar &k : di_key_chars)
        if (di_keys[k.key] && !di_old_keys[k.key])
            return shift ? k.shifted : k.plain;
    return 0;
}

/*
==================
di_release_joystick

The effects first, then both joystick interfaces.
==================
*/
void di_release_joystick()
{
    LOG_TRACE("Releasing Joysticks");
    ff_release_effects();
    ff_release_pool_effects();
    if (di_dev.joystick2)
        hdi_unacquire(di_dev.joystick2);
    if (di_dev.joystick) {
        hdi_unacquire(di_dev.joystick);
        hdi_release_device(di_dev.joystick);
        di_dev.joystick = nullptr;
    }
    if (di_dev.joystick2) {
        hdi_unacquire(di_dev.joystick2);
        hdi_release_device(di_dev.joystick2);
        di_dev.joystick2 = nullptr;
    }
    LOG_TRACE("Joysticks released");
}

/*
==================
di_release_devices

At exit; then the DirectInput object itself goes.
==================
*/
void di_release_devices()
{
    di_release_joystick();
    for (HostDiDevice **member : {&di_dev.keyboard, &di_dev.mouse})
        if (*member) {
            hdi_unacquire(*member);
            hdi_release_device(*member);
            *member = nullptr;
        }
    if (di_dev.object) {
        hdi_release_object();
        di_dev.object = 0;
    }
    host_script_close();
}

/* ---- the test harness's scripted input ---- */

static void di_report_script_line(int line, const char *text, const char *why)
{
    LOG_ERROR("Input script line %d ( %s) : %s", line, why, ut_log_text(text).text);
}

/*
==================
di_open_input_script

A test never runs without the input it asked for: a script that cannot be read ends the program.
==================
*/
void di_open_input_script()
{
    const char *path = host_env_text("DEEPFIELD_INPUT");
    if (!path)
        return;
    if (host_script_open(path, di_report_script_line) != 0)
        LOG_FATAL("Unable to open input script %s", path);
}
