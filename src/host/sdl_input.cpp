// The sdl back-end's input: keyboard and mouse state, joysticks, and force feedback through haptics.
#include "host/host.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>

// The status fallback compares a stored length with SDL_HAPTIC_INFINITY, so the host's infinite
// marker has to equal SDL's.
static_assert(SDL_HAPTIC_INFINITY == HOST_FF_INFINITY);

namespace {

// Size of the device table: hdi_create_device returns HDI_E_FAIL once all 16 slots are in use.
constexpr int SDLI_MAX_DEVICES = 16;
// Size of the effect table, which all devices share; hdi_create_effect returns HDI_E_FAIL when
// every slot is taken.
constexpr int SDLI_MAX_EFFECTS = 512;
// Used as the %.*s precision in hdi_enum_devices, so no more than this many characters of a
// joystick name are copied.
constexpr int SDLI_NAME_MAX = 259; // a device name field holds 260 bytes with its terminator

// The whole PC set-1 layout, extended keys included, by SDL scancode.
const struct {
    // The SDL key looked up in SDL_GetKeyboardState's array.
    SDL_Scancode scancode;
    // Index into the caller's 256-byte keyboard array; the byte at this index is set to 0x80 while
    // the key is down.
    uint8_t dik;
} sdli_keys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_AUDIOMUTE, 0xA0}, {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF}, {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6}, {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8}, {SDL_SCANCODE_AC_FORWARD, 0xE9}, {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC}, {SDL_SCANCODE_MEDIASELECT, 0xED},
};

} // namespace

// One slot of sdli_devices, handed out by hdi_create_device and wiped by the last
// hdi_release_device.
struct HostDiDevice {
    bool used;
    HostDiKind kind;
    // Counts handles: one from hdi_create_device plus one per hdi_query_interface2, and each
    // hdi_release_device takes one away.
    int refs;
    // hdi_get_device_state reads only while this is set; acquire and unacquire just flip it.
    bool acquired;
    SDL_Joystick *joystick;
    // Null when the joystick has no haptics or the haptic subsystem did not start; effect creation
    // and the gain property then report HDI_ERR_UNSUPPORTED.
    SDL_Haptic *haptic;
    // Slot 0 is the X axis and slot 1 the Y axis, selected by object / 4; hdi_create_device sets
    // every range to 0..65535.
    int32_t range_min[2], range_max[2];
    uint32_t dead_zone[2];
};

// One slot of sdli_effects, bound to the device whose haptic handle created it.
struct HostDiEffect {
    bool used;
    HostDiDevice *device;
    HostDiEffectKind kind;
    int id; // the haptic effect's id
    // The last record SDL accepted, kept so a partial update through hdi_effect_set_parameters
    // only changes the flagged fields.
    SDL_HapticEffect effect;
    // start_tick, iterations and running are read only by the status estimate in
    // hdi_effect_get_status.
    uint32_t start_tick;
    uint32_t iterations;
    bool running;
};

namespace {

// Set by hdi_create and cleared by hdi_release_object; while it is false, the device and
// enumeration entry points return HDI_ERR_NOTINITIALIZED.
bool sdli_object = false;
bool sdli_joystick_ready = false;
bool sdli_haptic_ready = false;
HostDiDevice sdli_devices[SDLI_MAX_DEVICES];
HostDiEffect sdli_effects[SDLI_MAX_EFFECTS];
// Wheel motion summed at 120 per notch, cleared on mouse acquire and after each mouse read.
int32_t sdli_wheel = 0;
// Records that acquire turned on relative mode, so releasing the mouse device turns it off again.
bool sdli_relative = false;

// The effect ids belong to this haptic handle, so they are destroyed here and their slots freed
// before hdi_release_device closes the handle.
void sdli_release_haptic_effects(HostDiDevice *device)
{
    for (HostDiEffect &e : sdli_effects)
        if (e.used && e.device == device) {
            SDL_HapticDestroyEffect(device->haptic, e.id);
            e.used = false;
        }
}

// Spring and friction both keep their length in the condition record, so they share the default
// branch.
uint32_t sdli_effect_length_ms(const HostDiEffect *e)
{
    switch (e->kind) {
    case HDI_FX_SAWTOOTH_UP:
        return e->effect.periodic.length;
    case HDI_FX_CONSTANT:
        return e->effect.constant.length;
    default:
        return e->effect.condition.length;
    }
}

// The haptic record of an effect: only what flags name is replaced, so an update keeps the rest.
void sdli_fill_effect(SDL_HapticEffect *fx, HostDiEffectKind kind, const HostDiEffectDesc *desc,
                      uint32_t flags)
{
    // Both direction components start at zero, so a null direction or a single axis leaves the
    // missing components at 0; only the first two components are copied.
    SDL_HapticDirection direction = {};
    direction.type = SDL_HAPTIC_CARTESIAN;
    if (desc->direction)
        for (uint32_t i = 0; i < desc->axes_count && i < 2; ++i)
            direction.dir[i] = desc->direction[i];
    const HostDiEnvelope *env = desc->envelope;
    // Computed whether or not HDI_EP_DURATION is set, but stored only when it is.
    uint32_t length = host_ff_ms(desc->duration);
    switch (kind) {
    case HDI_FX_SAWTOOTH_UP: {
        SDL_HapticPeriodic &p = fx->periodic;
        p.type = SDL_HAPTIC_SAWTOOTHUP;
        if (flags & HDI_EP_DURATION)
            p.length = length;
        if (flags & HDI_EP_DIRECTION)
            p.direction = direction;
        if ((flags & HDI_EP_TYPESPECIFICPARAMS) && desc->type_specific) {
            const auto *src = static_cast<const HostDiPeriodic *>(desc->type_specific);
            p.magnitude = host_ff_level(static_cast<int32_t>(src->magnitude));
            p.offset = host_ff_level(src->offset);
            // Taken modulo 36000 so the result fits in the Uint16 field.
            p.phase = static_cast<Uint16>(src->phase % 36000u);
            // The period is clamped to the Uint16 limit, so 70000 ms is stored as 65535.
            p.period = static_cast<Uint16>(host_ff_ms(src->period) > 65535 ? 65535
                                                                           : host_ff_ms(src->period));
        }
        if ((flags & HDI_EP_ENVELOPE) && env) {
            p.attack_level = static_cast<Uint16>(host_ff_level(static_cast<int32_t>(env->attack_level)));
            p.attack_length = static_cast<Uint16>(host_ff_ms(env->attack_time));
            p.fade_level = static_cast<Uint16>(host_ff_level(static_cast<int32_t>(env->fade_level)));
            p.fade_length = static_cast<Uint16>(host_ff_ms(env->fade_time));
        }
        break;
    }
    case HDI_FX_CONSTANT: {
        SDL_HapticConstant &c = fx->constant;
        c.type = SDL_HAPTIC_CONSTANT;
        if (flags & HDI_EP_DURATION)
            c.length = length;
        if (flags & HDI_EP_DIRECTION)
            c.direction = direction;
        if ((flags & HDI_EP_TYPESPECIFICPARAMS) && desc->type_specific)
            c.level = host_ff_level(static_cast<const HostDiConstantForce *>(desc->type_specific)->magnitude);
        if ((flags & HDI_EP_ENVELOPE) && env) {
            c.attack_level = static_cast<Uint16>(host_ff_level(static_cast<int32_t>(env->attack_level)));
            c.attack_length = static_cast<Uint16>(host_ff_ms(env->attack_time));
            c.fade_level = static_cast<Uint16>(host_ff_level(static_cast<int32_t>(env->fade_level)));
            c.fade_length = static_cast<Uint16>(host_ff_ms(env->fade_time));
        }
        break;
    }
    case HDI_FX_SPRING:
    case HDI_FX_FRICTION: {
        SDL_HapticCondition &c = fx->condition;
        c.type = kind == HDI_FX_SPRING ? SDL_HAPTIC_SPRING : SDL_HAPTIC_FRICTION;
        if (flags & HDI_EP_DURATION)
            c.length = length;
        if (flags & HDI_EP_DIRECTION)
            c.direction = direction;
        if ((flags & HDI_EP_TYPESPECIFICPARAMS) && desc->type_specific) {
            // A condition record drives only its own axis: the one its direction points along.
            const auto *src = static_cast<const HostDiCondition *>(desc->type_specific);
            // The axis is 1 only when the Y component is nonzero and X is zero. For example, {0,
            // 5} with two axes gives axis 1, {3, 5} gives 0, and no direction gives 0.
            int axis = desc->direction && desc->axes_count > 1 && desc->direction[1] != 0 &&
                               desc->direction[0] == 0
                           ? 1
                           : 0;
            // All three axes are cleared first, so an axis set by an earlier update does not stay
            // active after the direction changes.
            for (int i = 0; i < 3; ++i) {
                c.right_sat[i] = c.left_sat[i] = 0;
                c.right_coeff[i] = c.left_coeff[i] = 0;
                c.deadband[i] = 0;
                c.center[i] = 0;
            }
            c.right_sat[axis] = host_ff_saturation(src->positive_saturation);
            c.left_sat[axis] = host_ff_saturation(src->negative_saturation);
            c.right_coeff[axis] = host_ff_level(src->positive_coefficient);
            c.left_coeff[axis] = host_ff_level(src->negative_coefficient);
            // A negative dead band becomes 0 before the unsigned conversion.
            c.deadband[axis] = host_ff_saturation(static_cast<uint32_t>(src->dead_band < 0 ? 0 : src->dead_band));
            c.center[axis] = host_ff_level(src->offset);
        }
        break;
    }
    }
}

// Returns the capability bit that SDL_HapticQuery reports for each kind; an unlisted kind gives 0,
// so hdi_create_effect rejects it as unsupported.
unsigned int sdli_haptic_flag(HostDiEffectKind kind)
{
    switch (kind) {
    case HDI_FX_SAWTOOTH_UP:
        return SDL_HAPTIC_SAWTOOTHUP;
    case HDI_FX_CONSTANT:
        return SDL_HAPTIC_CONSTANT;
    case HDI_FX_SPRING:
        return SDL_HAPTIC_SPRING;
    case HDI_FX_FRICTION:
        return SDL_HAPTIC_FRICTION;
    }
    return 0;
}

// Full screen is the default: the result is false only when DEEPFIELD_WINDOWED is set to a nonzero
// value.
bool sdli_fullscreen()
{
    return host_env_int("DEEPFIELD_WINDOWED", 0) == 0;
}

} // namespace

// The sum is formed in 64 bits so it can be clamped before it is narrowed. For example, 2147483600
// plus one notch (120) is held at 2147483647; the lower bound is -2147483647.
void hostn_input_wheel(int notches)
{
    int64_t sum = static_cast<int64_t>(sdli_wheel) + static_cast<int64_t>(notches) * 120;
    if (sum > 2147483647LL)
        sum = 2147483647LL;
    if (sum < -2147483647LL)
        sum = -2147483647LL;
    sdli_wheel = static_cast<int32_t>(sum);
}

/* ---- the DirectInput object ---- */

int32_t hdi_create()
{
    // A machine without haptics still has joysticks, and one without either still has a keyboard.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC) == 0) {
        // Both flags are set together because one call started both subsystems.
        sdli_joystick_ready = sdli_haptic_ready = true;
    } else if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        sdli_joystick_ready = true;
        std::fprintf(stderr, "SDL haptic start-up failed: %s\n", SDL_GetError());
    } else {
        std::fprintf(stderr, "SDL joystick start-up failed: %s\n", SDL_GetError());
    }
    // Succeeds even when neither subsystem started, since keyboard and mouse devices need neither.
    sdli_object = true;
    return HDI_OK;
}

// Only reports whether hdi_create has run since the last release.
int32_t hdi_initialize()
{
    return sdli_object ? HDI_OK : HDI_ERR_NOTINITIALIZED;
}

// Each subsystem is quit only if its flag shows it started.
void hdi_release_object()
{
    if (sdli_haptic_ready)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (sdli_joystick_ready)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    sdli_haptic_ready = sdli_joystick_ready = false;
    sdli_object = false;
}

int32_t hdi_enum_devices(uint32_t flags, int (*callback)(const HostDiDeviceInstance *, void *),
                         void *context)
{
    if (!sdli_object)
        return HDI_ERR_NOTINITIALIZED;
    if (!sdli_joystick_ready)
        return HDI_OK;
    // Joysticks are enumerated by their current SDL device index.
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        bool ff = false;
        if (sdli_haptic_ready) {
            // Each joystick is opened just long enough to test for haptics and is closed again;
            // without the haptic subsystem ff stays false.
            SDL_Joystick *joy = SDL_JoystickOpen(i);
            if (joy) {
                ff = SDL_JoystickIsHaptic(joy) == SDL_TRUE;
                SDL_JoystickClose(joy);
            }
        }
        // With the force-feedback filter set, joysticks without haptics are skipped; if the haptic
        // subsystem is down, every joystick is skipped.
        if ((flags & HDI_EDFL_FORCEFEEDBACK) && !ff)
            continue;
        HostDiDeviceInstance inst = {};
        inst.size = sizeof inst;
        std::memcpy(inst.instance.bytes, &i, sizeof i); // the device index names the instance
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        // The joystick GUID is copied byte for byte into the product field, so the two sizes must
        // match.
        static_assert(sizeof guid.data == sizeof inst.product.bytes);
        std::memcpy(inst.product.bytes, guid.data, sizeof guid.data);
        inst.dev_type = HDI_DEVTYPE_JOYSTICK;
        const char *name = SDL_JoystickNameForIndex(i);
        std::snprintf(inst.instance_name, sizeof inst.instance_name, "%.*s", SDLI_NAME_MAX,
                      name ? name : "");
        std::snprintf(inst.product_name, sizeof inst.product_name, "%.*s", SDLI_NAME_MAX,
                      name ? name : "");
        // A callback result of HDI_ENUM_STOP ends enumeration; any other value moves on to the
        // next joystick.
        if (callback(&inst, context) == HDI_ENUM_STOP)
            break;
    }
    return HDI_OK;
}

/* ---- devices ---- */

int32_t hdi_create_device(HostDiKind kind, const HostDiGuid *instance, HostDiDevice **out)
{
    if (!sdli_object)
        return HDI_ERR_NOTINITIALIZED;
    HostDiDevice *device = nullptr;
    // Takes the first free slot in the table.
    for (HostDiDevice &d : sdli_devices)
        if (!d.used) {
            device = &d;
            break;
        }
    if (!device)
        return HDI_E_FAIL;
    *device = {};
    device->kind = kind;
    // Default axis range, which hdi_set_range can change later.
    device->range_max[0] = device->range_max[1] = 65535;
    if (kind == HDI_JOYSTICK) {
        // An early return leaves used false, so the slot stays free for the next caller.
        if (!sdli_joystick_ready || !instance)
            return HDI_ERR_DEVICENOTREG;
        int index;
        // Reads back the index that hdi_enum_devices stored in the instance bytes; it is checked
        // against the current joystick count before it is opened.
        std::memcpy(&index, instance->bytes, sizeof index);
        if (index < 0 || index >= SDL_NumJoysticks())
            return HDI_ERR_DEVICENOTREG;
        device->joystick = SDL_JoystickOpen(index);
        if (!device->joystick)
            return HDI_ERR_DEVICENOTREG;
        // haptic stays null if the stick has no haptics or SDL_HapticOpenFromJoystick fails.
        if (sdli_haptic_ready && SDL_JoystickIsHaptic(device->joystick) == SDL_TRUE)
            device->haptic = SDL_HapticOpenFromJoystick(device->joystick);
    }
    // The slot is marked used only after every step has succeeded.
    device->used = true;
    device->refs = 1;
    *out = device;
    return HDI_OK;
}

// Adds a reference to the same device; each handle must later be passed to hdi_release_device.
int32_t hdi_query_interface2(HostDiDevice *device, HostDiDevice **out)
{
    ++device->refs;
    *out = device;
    return HDI_OK;
}

int32_t hdi_release_device(HostDiDevice *device)
{
    // Only the last reference tears the device down.
    if (--device->refs > 0)
        return HDI_OK;
    // Undoes the relative mouse mode that hdi_acquire may have turned on.
    if (device->kind == HDI_MOUSE && sdli_relative) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        sdli_relative = false;
    }
    // Effects are destroyed before the haptic handle closes, because their ids belong to it.
    if (device->haptic) {
        sdli_release_haptic_effects(device);
        SDL_HapticClose(device->haptic);
    }
    if (device->joystick)
        SDL_JoystickClose(device->joystick);
    *device = {};
    return HDI_OK;
}

// The cooperative level is accepted and ignored.
int32_t hdi_set_cooperative_level(HostDiDevice *, uint32_t)
{
    return HDI_OK;
}

// The only format accepted is the device's own kind.
int32_t hdi_set_data_format(HostDiDevice *device, HostDiKind format)
{
    return format == device->kind ? HDI_OK : HDI_ERR_INVALIDPARAM;
}

int32_t hdi_acquire(HostDiDevice *device)
{
    device->acquired = true;
    // When host_script_active is true, mouse input comes from the script, so the pointer is left
    // alone.
    if (device->kind == HDI_MOUSE && !host_script_active()) {
        // Full screen grabs the pointer for relative motion; a window reads motion without a grab.
        if (sdli_fullscreen() && SDL_SetRelativeMouseMode(SDL_TRUE) == 0)
            sdli_relative = true;
        // Reading the relative state throws away motion gathered before acquire, and the wheel is
        // cleared, so the first read reports only new input.
        SDL_GetRelativeMouseState(nullptr, nullptr);
        sdli_wheel = 0;
    }
    return HDI_OK;
}

int32_t hdi_unacquire(HostDiDevice *device)
{
    device->acquired = false;
    return HDI_OK;
}

int32_t hdi_poll(HostDiDevice *device)
{
    // Only joystick state needs an explicit SDL update here.
    if (device->kind == HDI_JOYSTICK)
        SDL_JoystickUpdate();
    return HDI_OK;
}

// Maps a hat position to a value measured clockwise from up in steps of 4500. Centred or any other
// hat value gives 0xFFFFFFFF.
static uint32_t sdli_hat_pov(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

int32_t hdi_get_device_state(HostDiDevice *device, uint32_t size, void *state)
{
    if (!device->acquired)
        return HDI_ERR_NOTACQUIRED;
    switch (device->kind) {
    case HDI_KEYBOARD: {
        // The caller's buffer must be exactly 256 bytes, one byte per key index.
        if (size != 256)
            return HDI_ERR_INVALIDPARAM;
        auto *keys = static_cast<uint8_t *>(state);
        if (host_script_active()) {
            host_script_keys(keys);
            return HDI_OK;
        }
        // The array is cleared first, so keys missing from sdli_keys always read as up.
        std::memset(keys, 0, 256);
        int count = 0;
        const Uint8 *sdl_keys = SDL_GetKeyboardState(&count);
        // Scancodes outside the range SDL reports are skipped; two scancodes that map to the same
        // index both set that one byte.
        for (const auto &k : sdli_keys)
            if (k.scancode < count && sdl_keys[k.scancode])
                keys[k.dik] = 0x80;
        return HDI_OK;
    }
    case HDI_MOUSE: {
        if (size != sizeof(HostDiMouseState))
            return HDI_ERR_INVALIDPARAM;
        auto *mouse = static_cast<HostDiMouseState *>(state);
        if (host_script_active()) {
            host_script_take_mouse(mouse);
            return HDI_OK;
        }
        int dx = 0, dy = 0;
        // SDL returns the motion since its last call, so every read consumes the motion it
        // reports.
        Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
        *mouse = {};
        mouse->x = dx;
        mouse->y = dy;
        mouse->z = sdli_wheel;
        // The wheel is likewise consumed by this read.
        sdli_wheel = 0;
        // Byte 0 is the left button, 1 the right and 2 the middle; pressed is 0x80.
        mouse->buttons[0] = buttons & SDL_BUTTON_LMASK ? 0x80 : 0;
        mouse->buttons[1] = buttons & SDL_BUTTON_RMASK ? 0x80 : 0;
        mouse->buttons[2] = buttons & SDL_BUTTON_MMASK ? 0x80 : 0;
        return HDI_OK;
    }
    case HDI_JOYSTICK: {
        if (size != sizeof(HostDiJoyState2))
            return HDI_ERR_INVALIDPARAM;
        // A stick that has been unplugged reports HDI_ERR_INPUTLOST instead of stale values.
        if (!device->joystick || SDL_JoystickGetAttached(device->joystick) != SDL_TRUE)
            return HDI_ERR_INPUTLOST;
        HostDiJoyState2 js = {};
        // Only SDL axes 0 and 1 are read; each is scaled to the range set by hdi_set_range and
        // filtered by the dead zone set through hdi_set_dword.
        js.x = host_joy_axis(SDL_JoystickGetAxis(device->joystick, 0), device->range_min[0],
                             device->range_max[0], device->dead_zone[0]);
        js.y = host_joy_axis(SDL_JoystickGetAxis(device->joystick, 1), device->range_min[1],
                             device->range_max[1], device->dead_zone[1]);
        // All four POV values start centred, and only the first hat is read.
        js.pov[0] = js.pov[1] = js.pov[2] = js.pov[3] = 0xFFFFFFFFu;
        if (SDL_JoystickNumHats(device->joystick) > 0)
            js.pov[0] = sdli_hat_pov(SDL_JoystickGetHat(device->joystick, 0));
        int buttons = SDL_JoystickNumButtons(device->joystick);
        // Buttons beyond 128 are ignored.
        for (int i = 0; i < buttons && i < 128; ++i)
            js.buttons[i] = SDL_JoystickGetButton(device->joystick, i) ? 0x80 : 0;
        std::memcpy(state, &js, sizeof js);
        return HDI_OK;
    }
    }
    return HDI_ERR_INVALIDPARAM;
}

int32_t hdi_set_range(HostDiDevice *device, uint32_t object, int32_t minimum, int32_t maximum)
{
    // Only X and Y are accepted; object / 4 selects array slot 0 or 1.
    if (object != HDI_JOFS_X && object != HDI_JOFS_Y)
        return HDI_ERR_INVALIDPARAM;
    device->range_min[object / 4] = minimum;
    device->range_max[object / 4] = maximum;
    return HDI_OK;
}

int32_t hdi_set_dword(HostDiDevice *device, HostDiProperty property, uint32_t object,
                      int device_wide, uint32_t value)
{
    switch (property) {
    case HDI_PROP_DEADZONE:
        // The dead zone is set per axis only, never for the whole device.
        if (device_wide || (object != HDI_JOFS_X && object != HDI_JOFS_Y))
            return HDI_ERR_INVALIDPARAM;
        device->dead_zone[object / 4] = value;
        return HDI_OK;
    case HDI_PROP_AUTOCENTER:
        // A stick without haptics centres by its own springs; one with them is told to stop.
        if (device->haptic && value == 0 &&
            (SDL_HapticQuery(device->haptic) & SDL_HAPTIC_AUTOCENTER))
            return SDL_HapticSetAutocenter(device->haptic, 0) == 0 ? HDI_OK : HDI_E_FAIL;
        return HDI_OK;
    case HDI_PROP_FFGAIN:
        if (!device->haptic)
            return HDI_ERR_UNSUPPORTED;
        // The value is divided by 100 and capped at 100: 7500 gives 75, and anything over 10000
        // gives 100. Without gain support the call still succeeds and does nothing.
        if (SDL_HapticQuery(device->haptic) & SDL_HAPTIC_GAIN)
            return SDL_HapticSetGain(device->haptic, static_cast<int>(value > 10000 ? 100 : value / 100)) == 0
                       ? HDI_OK
                       : HDI_E_FAIL;
        return HDI_OK;
    default:
        return HDI_ERR_INVALIDPARAM;
    }
}

/* ---- effects ---- */

int32_t hdi_create_effect(HostDiDevice *device, HostDiEffectKind kind, const HostDiEffectDesc *desc,
                          HostDiEffect **out)
{
    if (!device || !desc)
        return HDI_ERR_INVALIDPARAM;
    if (!device->haptic || !(SDL_HapticQuery(device->haptic) & sdli_haptic_flag(kind)))
        return HDI_ERR_UNSUPPORTED; // many pads only rumble: the kind is simply missing
    HostDiEffect *effect = nullptr;
    // Takes the first free effect slot.
    for (HostDiEffect &e : sdli_effects)
        if (!e.used) {
            effect = &e;
            break;
        }
    if (!effect)
        return HDI_E_FAIL;
    *effect = {};
    // Every flag is passed, so each field is filled from the zeroed record.
    sdli_fill_effect(&effect->effect, kind,
                     desc, HDI_EP_DURATION | HDI_EP_DIRECTION | HDI_EP_ENVELOPE |
                               HDI_EP_TYPESPECIFICPARAMS);
    effect->id = SDL_HapticNewEffect(device->haptic, &effect->effect);
    // On failure, used stays false and the slot remains free.
    if (effect->id < 0)
        return HDI_E_FAIL;
    effect->used = true;
    effect->device = device;
    effect->kind = kind;
    *out = effect;
    return HDI_OK;
}

int32_t hdi_effect_set_parameters(HostDiEffect *effect, const HostDiEffectDesc *desc,
                                  uint32_t flags)
{
    // The update is built on a copy and stored only if SDL accepts it, so effect->effect always
    // matches what the device holds.
    SDL_HapticEffect updated = effect->effect;
    sdli_fill_effect(&updated, effect->kind, desc, flags);
    if (SDL_HapticUpdateEffect(effect->device->haptic, effect->id, &updated) != 0)
        return HDI_E_FAIL;
    effect->effect = updated;
    return HDI_OK;
}

int32_t hdi_effect_start(HostDiEffect *effect, uint32_t iterations, uint32_t)
{
    // The iteration count goes to SDL unchanged; the trailing flags argument is ignored.
    if (SDL_HapticRunEffect(effect->device->haptic, effect->id, iterations) != 0)
        return HDI_E_FAIL;
    effect->running = true;
    // The start tick and iteration count feed the estimate in hdi_effect_get_status.
    effect->start_tick = host_tick_count();
    effect->iterations = iterations;
    return HDI_OK;
}

int32_t hdi_effect_stop(HostDiEffect *effect)
{
    // running is cleared even if SDL fails to stop the effect.
    effect->running = false;
    return SDL_HapticStopEffect(effect->device->haptic, effect->id) == 0 ? HDI_OK : HDI_E_FAIL;
}

// Stops playback but keeps the effect and its slot, so it can be started again.
int32_t hdi_effect_unload(HostDiEffect *effect)
{
    effect->running = false;
    SDL_HapticStopEffect(effect->device->haptic, effect->id);
    return HDI_OK;
}

// Frees the slot; the HostDiEffect pointer must not be used afterwards.
int32_t hdi_effect_release(HostDiEffect *effect)
{
    SDL_HapticDestroyEffect(effect->device->haptic, effect->id);
    effect->used = false;
    return HDI_OK;
}

int32_t hdi_effect_get_status(HostDiEffect *effect, uint32_t *status)
{
    // When the device can report effect status, its answer is used instead of the estimate.
    if (SDL_HapticQuery(effect->device->haptic) & SDL_HAPTIC_STATUS) {
        int s = SDL_HapticGetEffectStatus(effect->device->haptic, effect->id);
        if (s < 0)
            return HDI_E_FAIL;
        *status = s ? HDI_EGES_PLAYING : 0;
        return HDI_OK;
    }
    // Without a status query the device is taken to play for its length times its iterations.
    uint32_t length = sdli_effect_length_ms(effect);
    // For example, with a 500 ms length, 3 iterations and a start at tick 1000, the effect reads
    // as playing at tick 2400 (1400 < 1500) and stopped at tick 2600. The unsigned subtraction
    // still gives the right elapsed time when the tick count wraps.
    bool playing = effect->running &&
                   (effect->iterations == HDI_INFINITE || length == SDL_HAPTIC_INFINITY ||
                    static_cast<uint32_t>(host_tick_count() - effect->start_tick) <
                        static_cast<uint64_t>(length) * effect->iterations);
    *status = playing ? HDI_EGES_PLAYING : 0;
    return HDI_OK;
}
