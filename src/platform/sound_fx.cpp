// The pool of 250 sound slots: requests, the per-frame 3-D pass, the player's own slots and expiry.
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

SXT_sound_fx sx_sound_fx[SX_MAX_SOUND_FX];
SXT_game_calls sx_game;

namespace {

constexpr float SX_NO_RANGE = 9999999.0f;

// The player's ship's position, or null before the player's ship exists.
const float *sx_player_position()
{
    return sx_game.player_position ? sx_game.player_position() : nullptr;
}

bool sx_valid(int slot)
{
    return slot >= 0 && slot < SX_MAX_SOUND_FX;
}

// A slot counts as holding a buffer when it has one, or, with no sound device, when its samples
// were read: the pool then keeps all its states and only the device calls are skipped.
bool sx_has_buffer(const SXT_sound_fx &s)
{
    return s.buffer != 0 || (!ds_sound_usable() && s.data != nullptr);
}

float sx_distance(const float a[3], const float b[3])
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void sx_device_stop(SXT_sound_fx &s, const char *function)
{
    if (!s.buffer)
        return;
    ds_result = hsnd_stop(s.buffer);
    if (ds_result != 0)
        LOG_ERROR_AS(function, "Failed to Stop Sound due to %x", static_cast<unsigned>(ds_result));
}

HostVec3 sx_vec(const float v[3])
{
    return HostVec3{v[0], v[1], v[2]};
}

} // namespace

/*
==================
sx_create_sfx

Requests a sound: a free slot of the type, else a timed one whose buffer has stopped. -1 when
none is free or the player's ship is farther than the slot's range (equal is accepted). With an
owner the slot keeps the caller's two pointers, which must outlive the sound.
==================
*/
int sx_create_sfx(int32_t type, int32_t owner_kind, int32_t owner_index, const float *position,
                  const float *velocity)
{
    int slot = sx_find_free_sfx(type);
    if (slot == SX_NONE)
        slot = sx_det_sound_not_playing(type);
    if (slot == SX_NONE) {
        LOG_WARNING("Unable to find free SFX - type %x", static_cast<unsigned>(type));
        return -1;
    }
    SXT_sound_fx &s = sx_sound_fx[slot];
    if (const float *player = sx_player_position())
        if (sx_distance(position, player) > s.range)
            return -1;

    s.state = SX_REQUESTED;
    std::memcpy(s.position, position, sizeof s.position);
    std::memcpy(s.velocity, velocity, sizeof s.velocity);
    s.start_second = game_seconds;
    s.owner_kind = owner_kind;
    s.owner_index = owner_index;
    s.follow_position = nullptr;
    s.follow_velocity = nullptr;
    if (owner_kind != SX_OWNER_NONE) {
        s.follow_position = position;
        s.follow_velocity = velocity;
    }
    return slot;
}

/*
==================
sx_find_free_sfx

The first idle slot of the type, or 250.
==================
*/
int sx_find_free_sfx(int32_t type)
{
    for (int i = 0; i < SX_MAX_SOUND_FX; ++i)
        if (sx_sound_fx[i].type == type && sx_sound_fx[i].state == SX_IDLE)
            return i;
    return SX_NONE;
}

/*
==================
sx_det_sound_not_playing

The first timed slot of the type whose buffer has stopped, whatever its playing state. Without a
sound device a slot counts as playing until it goes idle.
==================
*/
int sx_det_sound_not_playing(int32_t type)
{
    for (int i = 0; i < SX_MAX_SOUND_FX; ++i) {
        SXT_sound_fx &s = sx_sound_fx[i];
        if (s.type != type || !(s.flags & SX_TIMED))
            continue;
        uint32_t status = 0;
        if (s.buffer) {
            ds_result = hsnd_get_status(s.buffer, &status);
            if (ds_result != 0) {
                LOG_ERROR("Unable to get Buffer Status due to %x", static_cast<unsigned>(ds_result));
                return SX_NONE;
            }
        } else if (s.state != SX_IDLE) {
            status = HSND_STATUS_PLAYING;
        }
        if (!(status & HSND_STATUS_PLAYING))
            return i;
    }
    return SX_NONE;
}

/*
==================
sx_find_sfx

The first slot of the type, playing or not, or 250.
==================
*/
int sx_find_sfx(int32_t type)
{
    for (int i = 0; i < SX_MAX_SOUND_FX; ++i)
        if (sx_sound_fx[i].type == type)
            return i;
    return SX_NONE;
}

/*
==================
sx_det_sfx_range

The range of the first slot of the type; 9999999.0 when no slot has it.
==================
*/
float sx_det_sfx_range(int32_t type)
{
    int slot = sx_find_sfx(type);
    return slot == SX_NONE ? SX_NO_RANGE : sx_sound_fx[slot].range;
}

/*
==================
sx_stop_sound_fx

Idles a playing slot, clears its owner and stops its buffer where it is.
==================
*/
void sx_stop_sound_fx(int slot)
{
    if (!sx_valid(slot))
        return;
    SXT_sound_fx &s = sx_sound_fx[slot];
    if (!sx_has_buffer(s) || s.state == SX_IDLE)
        return;
    s.state = SX_IDLE;
    s.owner_kind = SX_OWNER_NONE;
    s.owner_index = 0;
    sx_device_stop(s, "sx_stop_sound_fx");
}

/*
==================
sx_stop_all_sound_fx

Both jumps call this; the owner fields stay as they were.
==================
*/
void sx_stop_all_sound_fx()
{
    for (SXT_sound_fx &s : sx_sound_fx) {
        if (!sx_has_buffer(s) || s.state == SX_IDLE)
            continue;
        s.state = SX_IDLE;
        sx_device_stop(s, "sx_stop_all_sound_fx");
    }
}

/*
==================
sx_expire_sound_fx

Once a second: a timed slot goes idle when more whole seconds than its duration plus one have
passed. Its buffer has ended by itself and is not stopped.
==================
*/
void sx_expire_sound_fx()
{
    for (SXT_sound_fx &s : sx_sound_fx) {
        if (!sx_has_buffer(s) || s.state == SX_IDLE || !(s.flags & SX_TIMED))
            continue;
        uint32_t elapsed = game_seconds - s.start_second;
        if (elapsed > static_cast<uint32_t>(static_cast<int>(s.duration)) + 1)
            s.state = SX_IDLE;
    }
}

/*
==================
sx_play_user_sfx

Ties an idle slot to the player's ship, to start at the next 3-D pass; a busy slot is left alone.
==================
*/
void sx_play_user_sfx(int slot)
{
    if (!sx_valid(slot))
        return;
    SXT_sound_fx &s = sx_sound_fx[slot];
    if (s.state != SX_IDLE)
        return;
    s.state = SX_REQUESTED;
    s.start_second = game_seconds;
    s.owner_kind = SX_OWNER_SHIP;
    s.owner_index = 0;
    s.follow_position = nullptr;
    s.follow_velocity = nullptr;
    if (const float *position = sx_player_position()) {
        const float *forward = sx_game.player_forward();
        std::memcpy(s.position, position, sizeof s.position);
        std::memcpy(s.velocity, forward, sizeof s.velocity);
        s.follow_position = position;
        s.follow_velocity = forward;
    }
}

/*
==================
sx_restart_user_sfx

Stops and plays again without rewinding: the buffer goes on from where it was stopped.
==================
*/
void sx_restart_user_sfx(int32_t type)
{
    int slot = sx_find_sfx(type);
    if (slot == SX_NONE)
        return;
    sx_stop_sound_fx(slot);
    sx_play_user_sfx(slot);
}

/*
==================
sx_stop_out_of_range_sfx

The range cull measures from the camera, not from the player's ship: looping sounds at or beyond
their range stop, and so does one whose owning ship has gone. The player's engine, jet start and
tractor beam are exempt.
==================
*/
void sx_stop_out_of_range_sfx()
{
    for (SXT_sound_fx &s : sx_sound_fx) {
        if (s.state == SX_IDLE || !(s.flags & SX_LOOPING) || s.flags == 0xFFFFFFFFu)
            continue;
        if (s.type == SX_USER_ENGINE || s.type == SX_USER_JET_START || s.type == SX_USER_TRACTOR)
            continue;
        bool keep = true;
        const float *source = s.position;
        if (s.follow_position) {
            if (s.owner_kind == SX_OWNER_SHIP &&
                !(sx_game.ship_present && sx_game.ship_present(s.owner_index)))
                keep = false;
            source = s.follow_position;
        }
        const float camera[3] = {sc_view.x, sc_view.y, sc_view.z};
        if (!keep || sx_distance(camera, source) >= s.range) {
            s.state = SX_IDLE;
            s.owner_kind = SX_OWNER_NONE;
            s.owner_index = 0;
            sx_device_stop(s, "sx_stop_out_of_range_sfx");
        }
    }
}

/*
==================
sx_play_3d_sfx

Once per frame: the range cull, the listener at the camera, every 3-D source moved, one commit so
listener and sources change together, then the requested slots start.
==================
*/
void sx_play_3d_sfx()
{
    sx_stop_out_of_range_sfx();
    const bool device = ds_sound_usable() != 0;

    MTT_vector front = {0.0f, 0.0f, 1.0f};
    MTT_vector top = {0.0f, -1.0f, 0.0f};
    mt_rotate_vector(&front, sc_view.ax, sc_view.ay, sc_view.az);
    mt_rotate_vector(&top, sc_view.ax, sc_view.ay, sc_view.az);
    ds_listener_params.position = HostVec3{sc_view.x, sc_view.y, sc_view.z};
    ds_listener_params.front = HostVec3{front.x, front.y, front.z};
    ds_listener_params.top = HostVec3{top.x, top.y, top.z};
    ds_listener_params.velocity =
        HostVec3{sc_view.speed * front.x, sc_view.speed * front.y, sc_view.speed * front.z};
    if (device) {
        ds_result = hsnd_set_listener_params(&ds_listener_params);
        if (ds_result != 0)
            LOG_ERROR("Failed to Set 3D Listener Parameters %x", static_cast<unsigned>(ds_result));
    }

    for (SXT_sound_fx &s : sx_sound_fx) {
        if (s.state == SX_IDLE || s.flags == 0xFFFFFFFFu || !(s.flags & SX_3D))
            continue;
        if (!s.buffer_3d && device)
            continue;
        if (!s.follow_position) {
            for (int k = 0; k < 3; ++k)
                s.position[k] += s.velocity[k];
            s.params.position = sx_vec(s.position);
            s.params.velocity = sx_vec(s.velocity);
        } else {
            s.params.position = sx_vec(s.follow_position);
            s.params.velocity = s.follow_velocity ? sx_vec(s.follow_velocity) : HostVec3{0, 0, 0};
        }
        if (!s.buffer_3d)
            continue;
        ds_result = hsnd_set_3d_params(s.buffer_3d, &s.params);
        if (ds_result != 0)
            LOG_ERROR("Failed to Set 3D Buffer Parameters %x", static_cast<unsigned>(ds_result));
    }

    if (device) {
        ds_result = hsnd_commit_deferred_settings();
        if (ds_result != 0)
            LOG_ERROR("Failed to Commit Deferred Settings %x", static_cast<unsigned>(ds_result));
    }

    for (SXT_sound_fx &s : sx_sound_fx) {
        if (s.state != SX_REQUESTED || s.flags == 0xFFFFFFFFu || !(s.flags & (SX_3D | SX_PLAIN)))
            continue;
        s.state = SX_STARTED;
        if (!s.buffer)
            continue;
        ds_result = hsnd_play(s.buffer, (s.flags & (SX_SILENT_3S | SX_LOOPING)) != 0);
        if (ds_result != 0)
            LOG_ERROR("Failed to Play Sound due to %x", static_cast<unsigned>(ds_result));
    }
}
