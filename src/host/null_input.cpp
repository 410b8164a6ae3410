// The null back-end's input: state set by tests or the script, fake joysticks and a recording of
// every joystick and effect call with its parameters; effects are timed without a device.
#include "host/host.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int NULL_MAX_DEVICES = 16;
constexpr int NULL_MAX_EFFECTS = 512;
constexpr int NULL_MAX_JOYSTICKS = 24;
// Records past this many are dropped, while call counts keep growing.
constexpr int NULL_MAX_RECORDS = 8192;

// The name is reported by enumeration. ff gates force-feedback gain and the creation of effects.
struct NullJoystick {
    char name[300];
    int ff;
};

// This is a scripted failure: the next count matching calls return code. A kind below 0 matches
// every device kind.
struct NullFailure {
    int kind;
    int32_t code;
    int count;
};

} // namespace

// refs counts the creation plus each successful interface query, and the slot is freed at zero.
// joystick is an index into null_joysticks, or -1 for other kinds. The range and dead-zone arrays
// hold one entry per axis.
struct HostDiDevice {
    bool used;
    HostDiKind kind;
    int refs;
    bool acquired;
    int joystick;
    int32_t range_min[2], range_max[2];
    uint32_t dead_zone[2];
};

// duration is divided by 1000 to give milliseconds when timing the effect. number is this effect's
// sequence number, which its records carry.
struct HostDiEffect {
    bool used;
    int number;
    HostDiDevice *device;
    HostDiEffectKind kind;
    uint32_t duration;
    uint32_t start_tick;
    uint32_t iterations;
    bool running;
};

namespace {

bool null_object = false;
HostDiDevice null_devices[NULL_MAX_DEVICES];
HostDiEffect null_effects[NULL_MAX_EFFECTS];
// Only successful creations take a number, and numbers are never reused, so records tell effects
// apart even when their slots are reused.
int null_effect_number = 0;
NullJoystick null_joysticks[NULL_MAX_JOYSTICKS];
int null_joystick_count = 0;
NullFailure null_failures[HNC_COUNT];
HostNullRecord null_records[NULL_MAX_RECORDS];
int null_record_total = 0;
// Every counted call is tallied here, including calls past the record limit and polls and state
// reads, which are never recorded.
int null_call_counts[HNC_COUNT];
uint8_t null_keys[256];
HostDiMouseState null_mouse;
int32_t null_raw_x = 0, null_raw_y = 0;
// This same value fills the three POV entries that are not driven.
uint32_t null_pov = 0xFFFFFFFFu;
uint32_t null_buttons = 0;

int32_t null_check(HostNullCall call, int kind)
{
    NullFailure &f = null_failures[call];
    // Each matching call uses up one count. After host_null_fail(HNC_ACQUIRE, HDI_KEYBOARD, code,
    // 2), the next two keyboard acquires fail, while joystick acquires in between succeed and use
    // up nothing.
    if (f.count > 0 && (f.kind < 0 || f.kind == kind)) {
        --f.count;
        return f.code;
    }
    return HDI_OK;
}

HostNullRecord *null_record(HostNullCall call, int32_t result, int effect, int kind)
{
    ++null_call_counts[call];
    // Once the table is full, the call is still counted but the result is null, so every caller
    // checks it before filling fields.
    if (null_record_total >= NULL_MAX_RECORDS)
        return nullptr;
    HostNullRecord *r = &null_records[null_record_total++];
    // The record is zeroed so that fields a call does not set read as 0.
    std::memset(r, 0, sizeof *r);
    r->call = call;
    r->result = result;
    r->effect = effect;
    r->kind = kind;
    return r;
}

// Copies what the effect's pointers name, so a test can read the parameters after the call.
void null_copy_desc(HostNullRecord *r, HostDiEffectKind kind, const HostDiEffectDesc *desc)
{
    if (!r || !desc)
        return;
    r->desc = *desc;
    // The copied pointers are cleared because they point into the caller's memory, which a test
    // may read only after it has gone.
    r->desc.axes = nullptr;
    r->desc.direction = nullptr;
    r->desc.envelope = nullptr;
    r->desc.type_specific = nullptr;
    // At most two direction values are kept; when direction is null they stay 0.
    for (uint32_t i = 0; i < desc->axes_count && i < 2; ++i)
        r->direction[i] = desc->direction ? desc->direction[i] : 0;
    if (desc->envelope) {
        r->envelope = *desc->envelope;
        r->has_envelope = 1;
    }
    if (!desc->type_specific)
        return;
    // The type-specific block is copied only for the kinds listed here and only when its stated
    // size covers the structure; otherwise it stays zeroed.
    if (kind == HDI_FX_SAWTOOTH_UP && desc->type_specific_size >= sizeof(HostDiPeriodic))
        std::memcpy(&r->periodic, desc->type_specific, sizeof r->periodic);
    else if (kind == HDI_FX_CONSTANT && desc->type_specific_size >= sizeof(HostDiConstantForce))
        std::memcpy(&r->constant, desc->type_specific, sizeof r->constant);
    else if ((kind == HDI_FX_SPRING || kind == HDI_FX_FRICTION) &&
             desc->type_specific_size >= sizeof(HostDiCondition))
        std::memcpy(&r->condition, desc->type_specific, sizeof r->condition);
}

bool null_effect_playing(const HostDiEffect *e)
{
    if (!e->running)
        return false;
    // An infinite iteration count or duration plays until the effect is stopped.
    if (e->iterations == HDI_INFINITE || e->duration == HDI_INFINITE)
        return true;
    // Duration 500000 with 3 iterations gives 1500 ms. A duration under 1000 gives 0 ms, so such
    // an effect stops playing as soon as it starts. The unsigned elapsed time stays correct across
    // tick wrap.
    uint64_t length_ms = static_cast<uint64_t>(e->duration / 1000u) * e->iterations;
    return static_cast<uint32_t>(host_tick_count() - e->start_tick) < length_ms;
}

} // namespace

/* ---- test controls ---- */

void host_null_input_reset()
{
    // All input state, failures, records and counts are returned to their start. Joystick names
    // are left in place, but a count of 0 hides them.
    null_object = false;
    std::memset(null_devices, 0, sizeof null_devices);
    std::memset(null_effects, 0, sizeof null_effects);
    null_effect_number = 0;
    null_joystick_count = 0;
    std::memset(null_failures, 0, sizeof null_failures);
    null_record_total = 0;
    std::memset(null_call_counts, 0, sizeof null_call_counts);
    std::memset(null_keys, 0, sizeof null_keys);
    null_mouse = {};
    null_raw_x = null_raw_y = 0;
    null_pov = 0xFFFFFFFFu;
    null_buttons = 0;
}

void host_null_add_joystick(const char *name, int ff)
{
    // Joysticks beyond NULL_MAX_JOYSTICKS are dropped without notice.
    if (null_joystick_count >= NULL_MAX_JOYSTICKS)
        return;
    NullJoystick &j = null_joysticks[null_joystick_count++];
    std::snprintf(j.name, sizeof j.name, "%s", name);
    j.ff = ff;
}

void host_null_fail(HostNullCall call, int kind, int32_t code, int count)
{
    // This replaces any earlier failure for the call; a count of 0 turns it off.
    null_failures[call] = {kind, code, count};
}

void host_null_set_key(int dik, int down)
{
    if (dik >= 0 && dik < 256)
        null_keys[dik] = down ? 0x80 : 0;
}

void host_null_move_mouse(int dx, int dy, int wheel, int buttons)
{
    // Motion adds up until the next mouse state read returns it and clears it. The buttons, bits 0
    // to 2 of buttons, are replaced rather than added.
    null_mouse.x += dx;
    null_mouse.y += dy;
    null_mouse.z += wheel;
    for (int i = 0; i < 3; ++i)
        null_mouse.buttons[i] = (buttons >> i) & 1 ? 0x80 : 0;
}

void host_null_set_joystick_state(int32_t raw_x, int32_t raw_y, uint32_t pov, uint32_t buttons)
{
    null_raw_x = raw_x;
    null_raw_y = raw_y;
    null_pov = pov;
    null_buttons = buttons;
}

int host_null_record_count()
{
    return null_record_total;
}

const HostNullRecord *host_null_record(int index)
{
    // The pointer stays valid until the records are reset or overwritten.
    if (index < 0 || index >= null_record_total)
        return nullptr;
    return &null_records[index];
}

int host_null_calls(HostNullCall call)
{
    return null_call_counts[call];
}

void hostn_input_wheel(int notches)
{
    // Each notch adds 120 to the wheel.
    null_mouse.z += notches * 120;
}

/* ---- the DirectInput object ---- */

int32_t hdi_create()
{
    // The object exists only if creation succeeded; otherwise hdi_initialize reports it as not
    // initialized.
    int32_t r = null_check(HNC_CREATE, -1);
    null_object = r == HDI_OK;
    return r;
}

int32_t hdi_initialize()
{
    return null_object ? null_check(HNC_INITIALIZE, -1) : HDI_ERR_NOTINITIALIZED;
}

void hdi_release_object()
{
    null_object = false;
}

int32_t hdi_enum_devices(uint32_t flags, int (*callback)(const HostDiDeviceInstance *, void *),
                         void *context)
{
    int32_t r = null_check(HNC_ENUM, -1);
    // An enumeration is recorded as a joystick call, even when it fails.
    null_record(HNC_ENUM, r, -1, HDI_JOYSTICK);
    if (r != HDI_OK)
        return r;
    for (int i = 0; i < null_joystick_count; ++i) {
        if ((flags & HDI_EDFL_FORCEFEEDBACK) && !null_joysticks[i].ff)
            continue;
        HostDiDeviceInstance inst = {};
        inst.size = sizeof inst;
        // The first byte of the instance id carries the 1-based joystick index, which
        // hdi_create_device reads back: the third joystick gets byte 3, which maps to index 2.
        inst.instance.bytes[0] = static_cast<uint8_t>(i + 1);
        inst.product.bytes[0] = 0xF0;
        inst.dev_type = HDI_DEVTYPE_JOYSTICK;
        std::snprintf(inst.instance_name, sizeof inst.instance_name, "%.259s", null_joysticks[i].name);
        std::snprintf(inst.product_name, sizeof inst.product_name, "%.259s", null_joysticks[i].name);
        // The callback can end the enumeration early. The result is HDI_OK either way.
        if (callback(&inst, context) == HDI_ENUM_STOP)
            break;
    }
    return HDI_OK;
}

/* ---- devices ---- */

int32_t hdi_create_device(HostDiKind kind, const HostDiGuid *instance, HostDiDevice **out)
{
    int32_t r = null_object ? null_check(HNC_CREATE_DEVICE, kind) : HDI_ERR_NOTINITIALIZED;
    int joystick = -1;
    if (r == HDI_OK && kind == HDI_JOYSTICK) {
        // A null instance, or a byte outside 1 to the joystick count, gives HDI_ERR_DEVICENOTREG.
        joystick = instance ? instance->bytes[0] - 1 : -1;
        if (joystick < 0 || joystick >= null_joystick_count)
            r = HDI_ERR_DEVICENOTREG;
    }
    HostDiDevice *device = nullptr;
    if (r == HDI_OK) {
        for (HostDiDevice &d : null_devices)
            if (!d.used) {
                device = &d;
                break;
            }
        if (!device)
            r = HDI_E_FAIL;
    }
    // Only joystick creations are recorded, failed ones included, with the code that was returned.
    if (kind == HDI_JOYSTICK)
        null_record(HNC_CREATE_DEVICE, r, -1, kind);
    if (r != HDI_OK)
        return r;
    *device = {};
    device->used = true;
    device->kind = kind;
    device->refs = 1;
    device->joystick = joystick;
    // Each axis starts with the range 0 to 65535 and no dead zone.
    device->range_max[0] = device->range_max[1] = 65535;
    *out = device;
    return HDI_OK;
}

int32_t hdi_query_interface2(HostDiDevice *device, HostDiDevice **out)
{
    int32_t r = null_check(HNC_QUERY_INTERFACE, device->kind);
    null_record(HNC_QUERY_INTERFACE, r, -1, device->kind);
    if (r != HDI_OK)
        return r;
    // Each successful query adds a reference, so the slot lives on until it has been released that
    // many times.
    ++device->refs;
    *out = device;
    return HDI_OK;
}

int32_t hdi_release_device(HostDiDevice *device)
{
    if (device->kind == HDI_JOYSTICK)
        null_record(HNC_RELEASE, HDI_OK, -1, device->kind);
    // The slot becomes free once the last reference is released.
    if (--device->refs <= 0)
        device->used = false;
    return HDI_OK;
}

static int32_t null_device_call(HostNullCall call, HostDiDevice *device)
{
    int32_t r = null_check(call, device->kind);
    if (device->kind == HDI_JOYSTICK)
        null_record(call, r, -1, device->kind);
    return r;
}

int32_t hdi_set_cooperative_level(HostDiDevice *device, uint32_t flags)
{
    int32_t r = null_device_call(HNC_COOPERATIVE_LEVEL, device);
    // The flags go onto the record that null_device_call just added for the joystick.
    if (r == HDI_OK && device->kind == HDI_JOYSTICK && null_record_total > 0)
        null_records[null_record_total - 1].flags = flags;
    return r;
}

int32_t hdi_set_data_format(HostDiDevice *device, HostDiKind format)
{
    int32_t r = null_device_call(HNC_DATA_FORMAT, device);
    // A data format is accepted only when it matches the device's kind; the scripted failure is
    // checked first.
    return r == HDI_OK && format != device->kind ? HDI_ERR_INVALIDPARAM : r;
}

int32_t hdi_acquire(HostDiDevice *device)
{
    int32_t r = null_device_call(HNC_ACQUIRE, device);
    if (r == HDI_OK)
        device->acquired = true;
    return r;
}

int32_t hdi_unacquire(HostDiDevice *device)
{
    int32_t r = null_device_call(HNC_UNACQUIRE, device);
    if (r == HDI_OK)
        device->acquired = false;
    return r;
}

int32_t hdi_poll(HostDiDevice *device)
{
    // Polls and state reads are counted here because they are never recorded, and only null_record
    // counts calls.
    ++null_call_counts[HNC_POLL];
    return null_check(HNC_POLL, device->kind);
}

int32_t hdi_get_device_state(HostDiDevice *device, uint32_t size, void *state)
{
    ++null_call_counts[HNC_GET_STATE];
    int32_t r = null_check(HNC_GET_STATE, device->kind);
    if (r != HDI_OK)
        return r;
    // A scripted failure comes before the acquisition check, so its code wins over
    // HDI_ERR_NOTACQUIRED.
    if (!device->acquired)
        return HDI_ERR_NOTACQUIRED;
    switch (device->kind) {
    case HDI_KEYBOARD:
        if (size != 256)
            return HDI_ERR_INVALIDPARAM;
        // While a script runs, it supplies the keys and mouse; otherwise the state set by the
        // tests is used.
        if (host_script_active())
            host_script_keys(static_cast<uint8_t *>(state));
        else
            std::memcpy(state, null_keys, 256);
        return HDI_OK;
    case HDI_MOUSE:
        if (size != sizeof(HostDiMouseState))
            return HDI_ERR_INVALIDPARAM;
        if (host_script_active()) {
            host_script_take_mouse(static_cast<HostDiMouseState *>(state));
        } else {
            std::memcpy(state, &null_mouse, sizeof null_mouse);
            // Motion is relative: a read hands over what has built up and clears it, while the
            // buttons stay as they are.
            null_mouse.x = null_mouse.y = null_mouse.z = 0;
        }
        return HDI_OK;
    case HDI_JOYSTICK: {
        if (size != sizeof(HostDiJoyState2))
            return HDI_ERR_INVALIDPARAM;
        HostDiJoyState2 js = {};
        // Each raw axis value goes to host_joy_axis together with that axis's range and dead zone.
        js.x = host_joy_axis(null_raw_x, device->range_min[0], device->range_max[0],
                             device->dead_zone[0]);
        js.y = host_joy_axis(null_raw_y, device->range_min[1], device->range_max[1],
                             device->dead_zone[1]);
        js.pov[0] = null_pov;
        // Only the first POV follows the test state.
        js.pov[1] = js.pov[2] = js.pov[3] = 0xFFFFFFFFu;
        // Bit i of the test's button mask becomes 0x80 in button i.
        for (int i = 0; i < 32; ++i)
            js.buttons[i] = (null_buttons >> i) & 1 ? 0x80 : 0;
        std::memcpy(state, &js, sizeof js);
        return HDI_OK;
    }
    }
    return HDI_ERR_INVALIDPARAM;
}

int32_t hdi_set_range(HostDiDevice *device, uint32_t object, int32_t minimum, int32_t maximum)
{
    int32_t r = null_check(HNC_SET_RANGE, device->kind);
    // Only the X and Y offsets are accepted. The offset divided by 4 selects the axis entry that
    // is stored.
    if (r == HDI_OK && (object != HDI_JOFS_X && object != HDI_JOFS_Y))
        r = HDI_ERR_INVALIDPARAM;
    // Range requests are recorded for every device kind, failed ones included, with the values
    // that were asked for.
    if (HostNullRecord *rec = null_record(HNC_SET_RANGE, r, -1, device->kind)) {
        rec->property = HDI_PROP_RANGE;
        rec->object = object;
        rec->value_a = minimum;
        rec->value_b = maximum;
    }
    if (r != HDI_OK)
        return r;
    device->range_min[object / 4] = minimum;
    device->range_max[object / 4] = maximum;
    return HDI_OK;
}

int32_t hdi_set_dword(HostDiDevice *device, HostDiProperty property, uint32_t object,
                      int device_wide, uint32_t value)
{
    int32_t r = null_check(HNC_SET_DWORD, device->kind);
    bool ff = device->joystick >= 0 && null_joysticks[device->joystick].ff;
    // Force-feedback gain is refused on a device without force feedback.
    if (r == HDI_OK && property == HDI_PROP_FFGAIN && !ff)
        r = HDI_ERR_UNSUPPORTED;
    // Device-wide properties skip the axis check, and their record shows the object as 0xFFFFFFFF.
    if (r == HDI_OK && !device_wide && object != HDI_JOFS_X && object != HDI_JOFS_Y)
        r = HDI_ERR_INVALIDPARAM;
    if (HostNullRecord *rec = null_record(HNC_SET_DWORD, r, -1, device->kind)) {
        rec->property = property;
        rec->object = device_wide ? 0xFFFFFFFFu : object;
        rec->value_a = static_cast<int32_t>(value);
    }
    // Only the dead zone changes the device's state; every other property is only recorded.
    if (r == HDI_OK && property == HDI_PROP_DEADZONE)
        device->dead_zone[object / 4] = value;
    return r;
}

/* ---- effects ---- */

int32_t hdi_create_effect(HostDiDevice *device, HostDiEffectKind kind, const HostDiEffectDesc *desc,
                          HostDiEffect **out)
{
    // Null arguments are refused before anything is counted or recorded.
    if (!device || !desc)
        return HDI_ERR_INVALIDPARAM;
    int32_t r = null_check(HNC_CREATE_EFFECT, device->kind);
    // Effects need a joystick that has force feedback.
    if (r == HDI_OK && (device->joystick < 0 || !null_joysticks[device->joystick].ff))
        r = HDI_ERR_UNSUPPORTED;
    HostDiEffect *effect = nullptr;
    if (r == HDI_OK) {
        for (HostDiEffect &e : null_effects)
            if (!e.used) {
                effect = &e;
                break;
            }
        if (!effect)
            r = HDI_E_FAIL;
    }
    // A failed creation takes no number and is recorded as -1.
    int number = r == HDI_OK ? null_effect_number++ : -1;
    // A record is made even for a refused effect, so a test can still read the description it was
    // given.
    null_copy_desc(null_record(HNC_CREATE_EFFECT, r, number, kind), kind, desc);
    if (r != HDI_OK)
        return r;
    *effect = {};
    effect->used = true;
    effect->number = number;
    effect->device = device;
    effect->kind = kind;
    effect->duration = desc->duration;
    *out = effect;
    return HDI_OK;
}

int32_t hdi_effect_set_parameters(HostDiEffect *effect, const HostDiEffectDesc *desc,
                                  uint32_t flags)
{
    // Effect calls check scripted failures under the joystick kind, so a failure scripted for
    // another kind never reaches them.
    int32_t r = null_check(HNC_SET_PARAMETERS, HDI_JOYSTICK);
    HostNullRecord *rec = null_record(HNC_SET_PARAMETERS, r, effect->number, effect->kind);
    null_copy_desc(rec, effect->kind, desc);
    if (rec)
        rec->flags = flags;
    // Of the new parameters, only the duration is kept, and only when its flag is set; the rest
    // are only recorded.
    if (r == HDI_OK && (flags & HDI_EP_DURATION))
        effect->duration = desc->duration;
    return r;
}

int32_t hdi_effect_start(HostDiEffect *effect, uint32_t iterations, uint32_t flags)
{
    int32_t r = null_check(HNC_START, HDI_JOYSTICK);
    if (HostNullRecord *rec = null_record(HNC_START, r, effect->number, effect->kind)) {
        rec->iterations = iterations;
        rec->flags = flags;
    }
    if (r != HDI_OK)
        return r;
    // Starting an effect that is already running restarts its timing from now.
    effect->running = true;
    effect->start_tick = host_tick_count();
    effect->iterations = iterations;
    return HDI_OK;
}

int32_t hdi_effect_stop(HostDiEffect *effect)
{
    int32_t r = null_check(HNC_STOP, HDI_JOYSTICK);
    null_record(HNC_STOP, r, effect->number, effect->kind);
    if (r == HDI_OK)
        effect->running = false;
    return r;
}

int32_t hdi_effect_unload(HostDiEffect *effect)
{
    null_record(HNC_UNLOAD, HDI_OK, effect->number, effect->kind);
    // Unloading stops the effect but keeps its slot.
    effect->running = false;
    return HDI_OK;
}

int32_t hdi_effect_release(HostDiEffect *effect)
{
    null_record(HNC_EFFECT_RELEASE, HDI_OK, effect->number, effect->kind);
    // The slot can be reused, but its number never is.
    effect->used = false;
    return HDI_OK;
}

int32_t hdi_effect_get_status(HostDiEffect *effect, uint32_t *status)
{
    int32_t r = null_check(HNC_STATUS, HDI_JOYSTICK);
    null_record(HNC_STATUS, r, effect->number, effect->kind);
    if (r != HDI_OK)
        return r;
    *status = null_effect_playing(effect) ? HDI_EGES_PLAYING : 0;
    return HDI_OK;
}
