// Keyboard, mouse and joystick devices and force-feedback effects.
#pragma once
#include "host/host_input.h"

#include <cstddef>
#include <cstdint>

/* ---- input devices (di_lib.cpp) ---- */
extern int32_t game_mouse_x, game_mouse_y, game_mouse_wheel; // screen pixels; the wheel in notches x 120
extern int32_t game_old_mouse_x, game_old_mouse_y, game_old_mouse_wheel; // the previous frame's
// Result codes the log entries print.
constexpr int32_t DI_OK = HDI_OK;
constexpr uint32_t E_PENDING = 0x8000000Au;
constexpr uint32_t DIERR_INPUTLOST = 0x8007001Eu;
constexpr uint32_t DIERR_INVALIDPARAM = 0x80070057u;

constexpr int DI_MAX_DEVICES = 20;

// Key codes the game reads by name.
enum : uint8_t {
    DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
    DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12, DIK_R = 0x13, DIK_T = 0x14,
    DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19, DIK_LBRACKET = 0x1A,
    DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_A = 0x1E, DIK_S = 0x1F, DIK_D = 0x20,
    DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25, DIK_L = 0x26,
    DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28, DIK_LSHIFT = 0x2A, DIK_BACKSLASH = 0x2B,
    DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30, DIK_N = 0x31,
    DIK_M = 0x32, DIK_COMMA = 0x33, DIK_PERIOD = 0x34, DIK_SLASH = 0x35, DIK_RSHIFT = 0x36,
    DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D, DIK_F4 = 0x3E, DIK_F5 = 0x3F,
    DIK_F6 = 0x40, DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43, DIK_F10 = 0x44, DIK_OEM_102 = 0x56,
    DIK_F11 = 0x57, DIK_F12 = 0x58,
};

// The devices; the joystick's first interface is held only until its second one exists.
struct DIT_devices {
    int object; // the DirectInput object was made
    HostDiDevice *keyboard;
    HostDiDevice *mouse;
    HostDiDevice *joystick;
    HostDiDevice *joystick2;
};
extern DIT_devices di_dev;

extern HostDiDeviceInstance di_devices[DI_MAX_DEVICES];
extern uint32_t di_device_count;
extern uint32_t di_ff_device_count; // the first this-many entries have force feedback
extern uint8_t di_keys[256];        // non-zero while the key is down, by key code
extern uint8_t di_old_keys[256];
extern HostDiMouseState di_mouse_state;
extern HostDiMouseState di_old_mouse_state;
extern int32_t di_result;

int di_enum_dev();
int di_enum_dev_cb(const HostDiDeviceInstance *device, void *context);
int di_init_joystick(uint32_t index);
int di_set_joystick_param();
int di_set_force_feedback_param();
int di_init_force_feedback();
int di_init_keyb();
int di_init_mouse();
int di_read_keyb();
int di_read_mouse();
uint8_t di_get_key_char();
void di_release_joystick();
void di_release_devices();
// The test harness's scripted input (DEEPFIELD_INPUT); a script that cannot be read is fatal.
void di_open_input_script();

/* ---- force-feedback effects (force_feedback.cpp) ---- */
constexpr int IX_MAX_FX = 250;          // pool slots; 250 also stands for none
constexpr int IX_STANDING_EFFECTS = 8;  // two spring, two friction and four spare records

struct IXT_input_fx {
    HostDiEffect *effect; // null while the record holds none
    HostDiEffectDesc desc; // points at this record's own blocks below
    HostDiEnvelope envelope;
    HostDiPeriodic periodic;
    HostDiConstantForce constant;
    HostDiCondition condition;
    int32_t direction[2];
    float duration; // seconds; nothing assigns it, so the expiry reads 0
    int32_t type;   // 0 rail-gun kick, 1 plasma-cannon kick, 2 constant force, -1 none
    uint32_t playing;
    uint32_t start_second;
};

enum : int { FF_SPRING = 0, FF_FRICTION = 1 };

extern IXT_input_fx ix_input_fx[IX_MAX_FX];
extern IXT_input_fx ff_spring_x, ff_spring_y, ff_friction_x, ff_friction_y;
extern IXT_input_fx ff_spare_fx[4];
extern uint32_t ff_next_slot;

void ff_init_effects();
int in_input_init(); // 0 when DirectInput, the keyboard and the mouse are ready
void ff_create_pool_effects();
void ff_create_rgun_effect(uint32_t slot, int32_t type);
void ff_create_const_frc_effect(uint32_t slot, int32_t type, uint32_t magnitude, float seconds);
void ff_create_all_conditions();
void ff_create_conditions(int kind);
void ff_start_conditions();
void ff_stop_conditions();
void ff_release_effects();
void ff_release_pool_effects();
// The eight standing records in the order the once-a-second check visits them.
IXT_input_fx *ff_standing_record(int index);

/* ---- input effect pool (input_fx.cpp) ---- */
extern uint32_t ix_fx_this_second;
extern uint32_t ix_hit_fx_this_second;

int32_t ix_create_ifx(int32_t type);
int32_t ix_create_const_force_ifx(int32_t kind, const float *direction, float strength,
                                  float seconds);
void ix_play_ifx(uint32_t slot);
uint32_t ix_find_free_ifx(int32_t type);
uint32_t ix_det_input_fx_not_playing(int32_t type);
void ix_expire_input_fx();
void ix_reset_second_counts();
// effect: 0-7, the standing record in visiting order.
void ix_check_fx_playing(int effect, uint32_t iterations, uint32_t restart);
void ix_stop_all_input_fx();
void ix_stop_input_fx(uint32_t slot);
