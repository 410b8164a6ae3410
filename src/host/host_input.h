// DirectInput-shaped keyboard, mouse and joystick state and force-feedback effects, and scripted input.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- result codes: 0 is success, anything else a failure kept for the logs ---- */
constexpr int32_t HDI_OK = 0;
constexpr int32_t HDI_FALSE = 1; // a success code that is not HDI_OK
constexpr int32_t HDI_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr int32_t HDI_E_PENDING = static_cast<int32_t>(0x8000000Au);
constexpr int32_t HDI_ERR_INPUTLOST = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t HDI_ERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr int32_t HDI_ERR_NOTINITIALIZED = static_cast<int32_t>(0x80070015u);
constexpr int32_t HDI_ERR_DEVICENOTREG = static_cast<int32_t>(0x80040154u);
constexpr int32_t HDI_ERR_UNSUPPORTED = static_cast<int32_t>(0x80004001u);
constexpr int32_t HDI_ERR_NOTACQUIRED = static_cast<int32_t>(0x8007000Cu);

constexpr uint32_t HDI_INFINITE = 0xFFFFFFFFu;
constexpr uint32_t HDI_DEVTYPE_JOYSTICK = 4;
constexpr int HDI_ENUM_STOP = 0;
constexpr int HDI_ENUM_CONTINUE = 1;
constexpr uint32_t HDI_EDFL_ATTACHEDONLY = 0x1;
constexpr uint32_t HDI_EDFL_FORCEFEEDBACK = 0x100;
constexpr uint32_t HDI_SCL_EXCLUSIVE = 0x1;
constexpr uint32_t HDI_SCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t HDI_SCL_BACKGROUND = 0x8;
constexpr uint32_t HDI_EGES_PLAYING = 0x1;
constexpr uint32_t HDI_EFF_OBJECTOFFSETS = 0x2;
constexpr uint32_t HDI_EFF_CARTESIAN = 0x10;
constexpr uint32_t HDI_EB_NOTRIGGER = 0xFFFFFFFFu;
constexpr uint32_t HDI_EP_DURATION = 0x1;
constexpr uint32_t HDI_EP_DIRECTION = 0x40;
constexpr uint32_t HDI_EP_ENVELOPE = 0x80;
constexpr uint32_t HDI_EP_TYPESPECIFICPARAMS = 0x100;
constexpr uint32_t HDI_JOFS_X = 0;
constexpr uint32_t HDI_JOFS_Y = 4;

enum HostDiKind : int { HDI_KEYBOARD = 0, HDI_MOUSE = 1, HDI_JOYSTICK = 2 };

// Properties set by number; the joystick's axes are chosen by their offset in the state block.
enum HostDiProperty : uint32_t {
    HDI_PROP_RANGE = 4,
    HDI_PROP_DEADZONE = 5,
    HDI_PROP_FFGAIN = 7,
    HDI_PROP_AUTOCENTER = 9,
};

struct HostDiGuid {
    uint8_t bytes[16];
};

// One attached device as the enumeration reports it: a fixed 580-byte record, its size in its first
// field.
struct HostDiDeviceInstance {
    uint32_t size;
    HostDiGuid instance;
    HostDiGuid product;
    uint32_t dev_type;
    char instance_name[260];
    char product_name[260];
    HostDiGuid ff_driver;
    uint16_t usage_page;
    uint16_t usage;
};
static_assert(sizeof(HostDiDeviceInstance) == 580);

struct HostDiMouseState {
    int32_t x, y, z;     // motion since the last read; z is the wheel, 120 a notch
    uint8_t buttons[4];  // 0x80 while held: 0 left, 1 right, 2 middle
};
static_assert(sizeof(HostDiMouseState) == 16);

struct HostDiJoyState2 {
    int32_t x, y, z, rx, ry, rz;
    int32_t slider[2];
    uint32_t pov[4]; // hundredths of a degree clockwise from forward; 0xFFFFFFFF centred
    uint8_t buttons[128];
    int32_t vx, vy, vz, vrx, vry, vrz;
    int32_t vslider[2];
    int32_t ax, ay, az, arx, ary, arz;
    int32_t aslider[2];
    int32_t fx, fy, fz, frx, fry, frz;
    int32_t fslider[2];
};
static_assert(sizeof(HostDiJoyState2) == 272);

/* ---- effect parameters ---- */
enum HostDiEffectKind : int {
    HDI_FX_SAWTOOTH_UP = 0,
    HDI_FX_CONSTANT = 1,
    HDI_FX_SPRING = 2,
    HDI_FX_FRICTION = 3,
};

struct HostDiEnvelope {
    uint32_t size;
    uint32_t attack_level;
    uint32_t attack_time; // microseconds
    uint32_t fade_level;
    uint32_t fade_time;   // microseconds
};

struct HostDiPeriodic {
    uint32_t magnitude;
    int32_t offset;
    uint32_t phase;
    uint32_t period; // microseconds
};

struct HostDiConstantForce {
    int32_t magnitude;
};

struct HostDiCondition {
    int32_t offset;
    int32_t positive_coefficient;
    int32_t negative_coefficient;
    uint32_t positive_saturation;
    uint32_t negative_saturation;
    int32_t dead_band;
};
static_assert(sizeof(HostDiCondition) == 24);

// The parameters of one effect; the type-specific block is read by the effect's kind.
struct HostDiEffectDesc {
    uint32_t size;
    uint32_t flags;
    uint32_t duration; // microseconds, HDI_INFINITE for ever
    uint32_t sample_period;
    uint32_t gain;
    uint32_t trigger_button;
    uint32_t trigger_repeat_interval;
    uint32_t axes_count;
    const uint32_t *axes;
    const int32_t *direction; // axes_count values
    const HostDiEnvelope *envelope;
    uint32_t type_specific_size;
    const void *type_specific;
};

struct HostDiDevice; // a keyboard, mouse or joystick device, or its second interface
struct HostDiEffect;

/* ---- the DirectInput object (sdl_input.cpp / null_input.cpp) ---- */
int32_t hdi_create();
int32_t hdi_initialize();
void hdi_release_object();
// Calls back once per attached joystick that passes the flags; stops when the callback says so.
int32_t hdi_enum_devices(uint32_t flags, int (*callback)(const HostDiDeviceInstance *, void *),
                         void *context);

/* ---- devices ---- */
// Keyboard and mouse ignore the instance; a joystick is the one the enumeration named.
int32_t hdi_create_device(HostDiKind kind, const HostDiGuid *instance, HostDiDevice **out);
int32_t hdi_query_interface2(HostDiDevice *device, HostDiDevice **out);
int32_t hdi_release_device(HostDiDevice *device);
int32_t hdi_set_cooperative_level(HostDiDevice *device, uint32_t flags);
int32_t hdi_set_data_format(HostDiDevice *device, HostDiKind format);
int32_t hdi_acquire(HostDiDevice *device);
int32_t hdi_unacquire(HostDiDevice *device);
int32_t hdi_poll(HostDiDevice *device);
// size 256 (keyboard), 16 (mouse) or 272 (joystick); any other size is an invalid parameter.
int32_t hdi_get_device_state(HostDiDevice *device, uint32_t size, void *state);
// object: an axis offset, or 0 with device_wide for the whole device.
int32_t hdi_set_range(HostDiDevice *device, uint32_t object, int32_t minimum, int32_t maximum);
int32_t hdi_set_dword(HostDiDevice *device, HostDiProperty property, uint32_t object,
                      int device_wide, uint32_t value);

/* ---- effects ---- */
int32_t hdi_create_effect(HostDiDevice *device, HostDiEffectKind kind, const HostDiEffectDesc *desc,
                          HostDiEffect **out);
// Updates what flags name; the duration stays as it was unless HDI_EP_DURATION is given.
int32_t hdi_effect_set_parameters(HostDiEffect *effect, const HostDiEffectDesc *desc,
                                  uint32_t flags);
int32_t hdi_effect_start(HostDiEffect *effect, uint32_t iterations, uint32_t flags);
int32_t hdi_effect_stop(HostDiEffect *effect);
int32_t hdi_effect_unload(HostDiEffect *effect);
int32_t hdi_effect_release(HostDiEffect *effect);
int32_t hdi_effect_get_status(HostDiEffect *effect, uint32_t *status);

/* ---- conversions shared by both back-ends (host_input.cpp) ---- */
constexpr uint32_t HOST_FF_INFINITY = 0xFFFFFFFFu; // the haptic library's "for ever"
// Effect levels and coefficients (-10000..10000) to the haptic library's signed 16-bit range.
int16_t host_ff_level(int32_t level);
// Saturations (0..10000) to the unsigned 16-bit range.
uint16_t host_ff_saturation(uint32_t saturation);
// Microseconds to milliseconds; HDI_INFINITE stays for ever.
uint32_t host_ff_ms(uint32_t microseconds);
// A raw axis (-32768..32767) into [minimum, maximum] with a dead zone in hundredths of a percent:
// zero inside it and rescaled outside it, so the full travel still reaches the ends.
int32_t host_joy_axis(int32_t raw, int32_t minimum, int32_t maximum, uint32_t dead_zone);
// The key code (0x00-0xFF) of a key name from the table ("DIK_F1"), or -1.
int host_dik_code(const char *name);

/* ---- scripted input (host_script.cpp) ---- */
// Reads the whole script; bad lines are reported through report and skipped. 0 when the script
// stands, 1 when the file cannot be opened. While a script stands the real devices are not read.
int host_script_open(const char *path, void (*report)(int line, const char *text, const char *why));
int host_script_active();
void host_script_close();
// Applies every line up to and including this pass of the frame loop.
void host_script_set_frame(uint32_t frame);
void host_script_keys(uint8_t keys[256]);
// The motion gathered since the last take, and the buttons now held.
void host_script_take_mouse(HostDiMouseState *state);
// A game verb's line ("FRAME jump 3821"): its words, checked when the script was read.
constexpr int HOST_SCRIPT_WORD_MAX = 32;
constexpr int HOST_SCRIPT_ARGS_MAX = 8;
struct HostScriptCommand {
    uint32_t frame;
    char verb[HOST_SCRIPT_WORD_MAX];
    int count;
    char args[HOST_SCRIPT_ARGS_MAX][HOST_SCRIPT_WORD_MAX];
};
// The next command whose frame has come (host_script_set_frame), in script order; 0 when none is due.
int host_script_next_command(HostScriptCommand *command);

/* ---- back-end native part ---- */
void hostn_input_wheel(int notches); // wheel events from the pump, one notch = 120

/* ---- null back-end test controls (null_input.cpp only) ---- */
enum HostNullCall : int {
    HNC_CREATE,
    HNC_INITIALIZE,
    HNC_ENUM,
    HNC_CREATE_DEVICE,
    HNC_QUERY_INTERFACE,
    HNC_COOPERATIVE_LEVEL,
    HNC_DATA_FORMAT,
    HNC_ACQUIRE,
    HNC_UNACQUIRE,
    HNC_RELEASE,
    HNC_POLL,
    HNC_GET_STATE,
    HNC_SET_RANGE,
    HNC_SET_DWORD,
    HNC_CREATE_EFFECT,
    HNC_SET_PARAMETERS,
    HNC_START,
    HNC_STOP,
    HNC_UNLOAD,
    HNC_EFFECT_RELEASE,
    HNC_STATUS,
    HNC_COUNT
};

// One recorded joystick or effect call, with the parameters it carried.
struct HostNullRecord {
    HostNullCall call;
    int32_t result;
    int effect;         // the effect's number in creation order, -1 for device calls
    int kind;           // effect kind, or the device kind
    uint32_t property;  // HDI_PROP_..., for set calls
    uint32_t object;
    int32_t value_a, value_b; // range minimum and maximum, or the dword value
    uint32_t iterations;
    uint32_t flags;
    HostDiEffectDesc desc;    // pointers cleared; the blocks below hold their contents
    int32_t direction[2];
    HostDiEnvelope envelope;
    int has_envelope;
    HostDiPeriodic periodic;
    HostDiConstantForce constant;
    HostDiCondition condition;
};

void host_null_input_reset(); // no joystick, no failures, no records, all keys up
// Adds a fake joystick to the attached list (at most 24); force feedback when ff is 1.
void host_null_add_joystick(const char *name, int ff);
// The next calls of that kind on a device of that kind (-1 any) return code, count times.
void host_null_fail(HostNullCall call, int kind, int32_t code, int count);
void host_null_set_key(int dik, int down);
void host_null_move_mouse(int dx, int dy, int wheel, int buttons);
// Raw axes -32768..32767, the hat in hundredths of a degree (0xFFFFFFFF centred), button bits.
void host_null_set_joystick_state(int32_t raw_x, int32_t raw_y, uint32_t pov, uint32_t buttons);
int host_null_record_count();
const HostNullRecord *host_null_record(int index);
int host_null_calls(HostNullCall call); // recorded calls of one kind
