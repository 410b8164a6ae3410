// The sdl back-end's sound device: OpenAL Soft sources as DirectSound-shaped buffers and listener.
#include "host/host.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One slot of the fixed buffer table; a handle is its index plus one, so handle 1 is slot 0. Each
// used slot owns one OpenAL source with one buffer bound to it.
struct SndBuffer {
    bool used;
    ALuint source;
    ALuint buffer;
    // Capability bits from creation; only the 3D-control and mute-at-maximum-distance bits are
    // read here.
    uint32_t caps;
    // Size fixed at creation; every write pads up to it, so the buffer's length never changes.
    uint32_t bytes;
    uint32_t rate;
    int32_t volume;
    bool muted_at_max; // beyond its maximum distance with the mute capability
    // The last 3D settings stored, returned unchanged by hsnd_get_3d_params.
    HostBuffer3DParams params;
};

// Value-initialized, so every slot starts unused.
std::array<SndBuffer, HSND_MAX_BUFFERS> snd_buffers{};
ALCdevice *snd_device = nullptr;
ALCcontext *snd_context = nullptr;
HostListenerParams snd_listener{};
// True from the first listener or 3D change after a commit until the next commit; it keeps the
// suspend from being issued twice.
bool snd_deferring = false;
// Both pointers are set together or both left null; when null, the context suspend and process
// calls are used instead.
LPALDEFERUPDATESSOFT snd_defer_updates = nullptr;
LPALPROCESSUPDATESSOFT snd_process_updates = nullptr;

constexpr float SND_SPEED_OF_SOUND = 343.3f; // DirectSound's, in world units per second

// Returns the pending AL error as an int, or 0, and clears it; callers clear first so the result
// covers only their own batch of calls.
int snd_al_error()
{
    ALenum e = alGetError();
    return e == AL_NO_ERROR ? 0 : static_cast<int>(e);
}

// Gives null when no context exists, when the handle is outside 1..HSND_MAX_BUFFERS or when the
// slot is free, so handle 0 is never valid.
SndBuffer *snd_buffer(int handle)
{
    if (!snd_context || handle < 1 || handle > HSND_MAX_BUFFERS || !snd_buffers[handle - 1].used)
        return nullptr;
    return &snd_buffers[handle - 1];
}

// Listener and source changes wait for the commit, so the mix moves once per frame.
void snd_begin_deferred()
{
    // Only the first change before a commit suspends the mix; later changes find the flag already
    // set and add nothing.
    if (snd_deferring)
        return;
    snd_deferring = true;
    // Uses the AL_SOFT_deferred_updates entry point found at context creation when there is one,
    // otherwise suspends the whole context.
    if (snd_defer_updates)
        snd_defer_updates();
    else
        alcSuspendContext(snd_context);
}

void snd_set_vector(ALuint source, ALenum param, HostVec3 v)
{
    // Positions, velocities and directions all pass through hsnd_to_right_handed before reaching
    // OpenAL.
    HostVec3 r = hsnd_to_right_handed(v);
    alSource3f(source, param, r.x, r.y, r.z);
}

void snd_apply_gain(SndBuffer &b)
{
    // A muted source gets gain 0 but keeps its stored volume, so the volume returns once the mute
    // lifts.
    float gain = b.muted_at_max ? 0.0f : hsnd_volume_to_gain(b.volume);
    alSourcef(b.source, AL_GAIN, gain);
}

// Pushes all stored 3D parameters to the source and recomputes the distance mute; runs at creation
// and on each 3D parameter set.
void snd_apply_3d(SndBuffer &b)
{
    const HostBuffer3DParams &p = b.params;
    // Mode 1 is head-relative, mode 2 places the sound at the listener.
    alSourcei(b.source, AL_SOURCE_RELATIVE, p.mode != 0 ? AL_TRUE : AL_FALSE);
    // Mode 2 pins position and velocity at zero relative to the listener, ignoring the stored
    // position and giving no Doppler shift.
    if (p.mode == 2) {
        alSource3f(b.source, AL_POSITION, 0, 0, 0);
        alSource3f(b.source, AL_VELOCITY, 0, 0, 0);
    } else {
        snd_set_vector(b.source, AL_POSITION, p.position);
        snd_set_vector(b.source, AL_VELOCITY, p.velocity);
    }
    snd_set_vector(b.source, AL_DIRECTION, p.cone_orientation);
    alSourcef(b.source, AL_CONE_INNER_ANGLE, static_cast<float>(p.inside_cone_angle));
    alSourcef(b.source, AL_CONE_OUTER_ANGLE, static_cast<float>(p.outside_cone_angle));
    // The outside-cone volume goes through the same volume-to-gain conversion as the buffer
    // volume.
    alSourcef(b.source, AL_CONE_OUTER_GAIN, hsnd_volume_to_gain(p.cone_outside_volume));
    // A zero or negative minimum distance falls back to 1.
    alSourcef(b.source, AL_REFERENCE_DISTANCE, p.min_distance > 0 ? p.min_distance : 1.0f);
    alSourcef(b.source, AL_MAX_DISTANCE, p.max_distance);
    // Rolloff is read from the stored listener at this moment; hsnd_set_listener_params does not
    // push it to existing sources.
    alSourcef(b.source, AL_ROLLOFF_FACTOR, snd_listener.rolloff_factor);

    bool mute = false;
    // Only world-positioned sources (mode 0) with the mute capability are tested; for example a
    // source at (30,40,0) with the listener at the origin is 50 away and is muted when
    // max_distance is below 50.
    if ((b.caps & HSND_CAPS_MUTE3DATMAXDISTANCE) && p.mode == 0) {
        float dx = p.position.x - snd_listener.position.x;
        float dy = p.position.y - snd_listener.position.y;
        float dz = p.position.z - snd_listener.position.z;
        mute = std::sqrt(dx * dx + dy * dy + dz * dz) > p.max_distance;
    }
    // Re-evaluated only when this function runs, that is on creation or on a 3D parameter set, not
    // when the listener moves.
    b.muted_at_max = mute;
    snd_apply_gain(b);
}

} // namespace

// Reports 1 only once a context exists, not merely an open device.
int hsnd_device_open()
{
    return snd_context != nullptr;
}

// Opens the default device once; with a device already open it returns 0 without reopening.
int hsnd_create_device()
{
    if (snd_device)
        return 0;
    // Clears any stale device-less error so the check below reflects only this open.
    alcGetError(nullptr);
    snd_device = alcOpenDevice(nullptr);
    if (!snd_device) {
        ALCenum e = alcGetError(nullptr);
        return e != ALC_NO_ERROR ? static_cast<int>(e) : HSND_ERR_NO_DEVICE;
    }
    return 0;
}

// Reports a primary entry first (flag 1, empty id), then each device with flag 0 and its name as
// both description and id.
int hsnd_enumerate_devices(HsndEnumCallback callback, void *context)
{
    const char *list = nullptr;
    // The full device list is used when its extension exists, with the basic list as fallback.
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        list = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
    if (!list)
        list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    if (!list)
        return HSND_ERR_FAILED;
    callback(1, "Primary Sound Driver", "", context);
    // The list is NUL-terminated names ending in an empty name, so stepping past each name and its
    // terminator stops at the double NUL.
    for (const char *name = list; *name; name += std::strlen(name) + 1)
        callback(0, name, name, context);
    return 0;
}

// Needs hsnd_create_device first; creates the context at a mixing frequency of 22050 and makes it
// current, doing nothing once a context exists.
int hsnd_set_cooperative_level()
{
    if (!snd_device)
        return HSND_ERR_NO_DEVICE;
    if (snd_context)
        return 0;
    const ALCint attributes[] = {ALC_FREQUENCY, 22050, 0};
    snd_context = alcCreateContext(snd_device, attributes);
    if (!snd_context) {
        ALCenum e = alcGetError(snd_device);
        return e != ALC_NO_ERROR ? static_cast<int>(e) : HSND_ERR_FAILED;
    }
    // A context that cannot be made current is destroyed, so a later call starts again from
    // scratch.
    if (!alcMakeContextCurrent(snd_context)) {
        alcDestroyContext(snd_context);
        snd_context = nullptr;
        return HSND_ERR_FAILED;
    }
    // Both deferred-update entry points are required; if either is missing, both are dropped.
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        snd_defer_updates = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        snd_process_updates =
            reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
        if (!snd_defer_updates || !snd_process_updates)
            snd_defer_updates = nullptr, snd_process_updates = nullptr;
    }
    // Doppler factor and speed of sound set here are later replaced by each
    // hsnd_set_listener_params call.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    alSpeedOfSound(SND_SPEED_OF_SOUND);
    return 0;
}

int hsnd_create_primary_buffer()
{
    return snd_context ? 0 : HSND_ERR_NO_DEVICE;
}

// The format cannot be changed: this succeeds only when the device's actual frequency equals rate,
// e.g. 22050 requested above; channels and bits are ignored.
int hsnd_set_primary_format(uint32_t rate, uint32_t, uint32_t)
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    ALCint frequency = 0;
    alcGetIntegerv(snd_device, ALC_FREQUENCY, 1, &frequency);
    return static_cast<uint32_t>(frequency) == rate ? 0 : static_cast<int>(ALC_INVALID_VALUE);
}

int hsnd_get_listener()
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    // Resets only the stored copy to fixed defaults with every factor 1; nothing is sent to
    // OpenAL.
    snd_listener = HostListenerParams{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f, 1.0f, 1.0f};
    return 0;
}

int hsnd_get_listener_params(HostListenerParams *params)
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    *params = snd_listener;
    return 0;
}

int hsnd_set_listener_params(const HostListenerParams *params)
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    // Deferral starts before any AL change so the whole listener update lands together at the next
    // commit.
    snd_begin_deferred();
    alGetError();
    // The stored copy stays in the game's frame; snd_apply_3d reads its position and rolloff
    // factor from it.
    snd_listener = *params;
    HostVec3 p = hsnd_to_right_handed(params->position);
    HostVec3 v = hsnd_to_right_handed(params->velocity);
    HostVec3 f = hsnd_to_right_handed(params->front);
    HostVec3 t = hsnd_to_right_handed(params->top);
    // Front vector first, then top vector, the order AL_ORIENTATION expects.
    const ALfloat orientation[6] = {f.x, f.y, f.z, t.x, t.y, t.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListener3f(AL_VELOCITY, v.x, v.y, v.z);
    alListenerfv(AL_ORIENTATION, orientation);
    // Speed of sound is divided by the distance factor, e.g. factor 2 gives 171.65; a factor of
    // zero or below is treated as 1, so there is no division by zero.
    float distance_factor = params->distance_factor > 0 ? params->distance_factor : 1.0f;
    alSpeedOfSound(SND_SPEED_OF_SOUND / distance_factor);
    alDopplerFactor(params->doppler_factor);
    return snd_al_error();
}

// Releases all changes held since the first deferred call and ends deferral; with nothing deferred
// it only reports pending errors.
int hsnd_commit_deferred_settings()
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    if (snd_deferring) {
        snd_deferring = false;
        if (snd_process_updates)
            snd_process_updates();
        else
            alcProcessContext(snd_context);
    }
    return snd_al_error();
}

int hsnd_create_buffer(uint32_t caps, uint32_t bytes, uint32_t rate, int *handle)
{
    if (!snd_context)
        return HSND_ERR_NO_DEVICE;
    // Zero size or rate is refused before any slot is taken.
    if (bytes == 0 || rate == 0)
        return static_cast<int>(AL_INVALID_VALUE);
    int index = -1;
    for (int i = 0; i < HSND_MAX_BUFFERS; ++i)
        if (!snd_buffers[i].used) {
            index = i;
            break;
        }
    if (index < 0)
        return HSND_ERR_FULL;

    alGetError();
    SndBuffer b{};
    alGenSources(1, &b.source);
    // Each failure deletes the AL objects generated so far, and the slot remains free.
    if (int e = snd_al_error())
        return e;
    alGenBuffers(1, &b.buffer);
    if (int e = snd_al_error()) {
        alDeleteSources(1, &b.source);
        return e;
    }
    // Unsigned 8-bit silence until the game writes its samples.
    std::vector<uint8_t> silence(bytes, 0x80);
    alBufferData(b.buffer, AL_FORMAT_MONO8, silence.data(), static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(rate));
    alSourcei(b.source, AL_BUFFER, static_cast<ALint>(b.buffer));
    if (int e = snd_al_error()) {
        alDeleteSources(1, &b.source);
        alDeleteBuffers(1, &b.buffer);
        return e;
    }
    b.used = true;
    b.caps = caps;
    b.bytes = bytes;
    b.rate = rate;
    b.params = HostBuffer3DParams{{0, 0, 0}, {0, 0, 0}, 360, 360, {0, 0, 1}, 0, 1.0f, 1e9f, 0};
    // The slot is written only after every AL call has succeeded; setup then works on the stored
    // copy.
    snd_buffers[index] = b;
    SndBuffer &made = snd_buffers[index];
    if (caps & HSND_CAPS_CTRL3D) {
        snd_apply_3d(made);
    } else {
        // A plain buffer sits on the listener and never fades with distance.
        alSourcei(made.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(made.source, AL_POSITION, 0, 0, 0);
        alSourcef(made.source, AL_ROLLOFF_FACTOR, 0.0f);
        snd_apply_gain(made);
    }
    *handle = index + 1;
    return snd_al_error();
}

// Succeeds only for buffers created with 3D control; the 3D view uses the same handle.
int hsnd_get_3d_buffer(int handle)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    return (b->caps & HSND_CAPS_CTRL3D) ? 0 : HSND_ERR_FAILED;
}

int hsnd_get_3d_params(int handle, HostBuffer3DParams *params)
{
    SndBuffer *b = snd_buffer(handle);
    // A plain buffer is refused here with a bad-handle error rather than a failure code.
    if (!b || !(b->caps & HSND_CAPS_CTRL3D))
        return HSND_ERR_BAD_HANDLE;
    *params = b->params;
    return 0;
}

int hsnd_set_3d_params(int handle, const HostBuffer3DParams *params)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b || !(b->caps & HSND_CAPS_CTRL3D))
        return HSND_ERR_BAD_HANDLE;
    // Like listener changes, 3D changes wait for the commit.
    snd_begin_deferred();
    alGetError();
    b->params = *params;
    snd_apply_3d(*b);
    return snd_al_error();
}

// Replaces the whole sample store: 100 bytes written into a 400-byte buffer leave 300 bytes of
// 0x80 silence; more than the creation size, or zero bytes, is refused.
int hsnd_write_buffer(int handle, const void *data, uint32_t bytes)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    if (bytes > b->bytes || bytes == 0)
        return static_cast<int>(AL_INVALID_VALUE);
    ALint state = 0;
    alGetSourcei(b->source, AL_SOURCE_STATE, &state);
    // Refused while playing or paused, since the buffer must be detached below.
    if (state == AL_PLAYING || state == AL_PAUSED)
        return static_cast<int>(AL_INVALID_OPERATION);
    alGetError();
    // The sample store of a buffer can change only while no source holds it.
    alSourcei(b->source, AL_BUFFER, 0);
    std::vector<uint8_t> samples(static_cast<const uint8_t *>(data),
                                 static_cast<const uint8_t *>(data) + bytes);
    samples.resize(b->bytes, 0x80);
    alBufferData(b->buffer, AL_FORMAT_MONO8, samples.data(), static_cast<ALsizei>(b->bytes),
                 static_cast<ALsizei>(b->rate));
    alSourcei(b->source, AL_BUFFER, static_cast<ALint>(b->buffer));
    return snd_al_error();
}

// Looping is set on every call, so playing an already running sound can switch it between looping
// and one-shot.
int hsnd_play(int handle, int looping)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    alGetError();
    alSourcei(b->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    ALint state = 0;
    alGetSourcei(b->source, AL_SOURCE_STATE, &state);
    // OpenAL would rewind a playing source; DirectSound lets it run on.
    if (state != AL_PLAYING)
        alSourcePlay(b->source);
    return snd_al_error();
}

int hsnd_stop(int handle)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    alGetError();
    // A pause, not a stop: the next play resumes where this one left off.
    ALint state = 0;
    alGetSourcei(b->source, AL_SOURCE_STATE, &state);
    // Only a playing source is paused; a stopped or never-played one is left as it is.
    if (state == AL_PLAYING)
        alSourcePause(b->source);
    return snd_al_error();
}

int hsnd_get_status(int handle, uint32_t *status)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    alGetError();
    ALint state = 0, looping = 0;
    alGetSourcei(b->source, AL_SOURCE_STATE, &state);
    alGetSourcei(b->source, AL_LOOPING, &looping);
    *status = state == AL_PLAYING ? (HSND_STATUS_PLAYING | (looping ? HSND_STATUS_LOOPING : 0u)) : 0u;
    return snd_al_error();
}

int hsnd_set_volume(int handle, int32_t volume)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    // Only HSND_VOLUME_MIN through 0 is accepted; a value outside leaves the stored volume
    // unchanged.
    if (volume < HSND_VOLUME_MIN || volume > 0)
        return static_cast<int>(AL_INVALID_VALUE);
    alGetError();
    b->volume = volume;
    // A source muted at maximum distance stays silent while the new volume is kept for later.
    snd_apply_gain(*b);
    return snd_al_error();
}

int hsnd_get_volume(int handle, int32_t *volume)
{
    SndBuffer *b = snd_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    *volume = b->volume;
    return 0;
}

/*
==================
hsnd_release_device

The music stream plays through this context, so it goes first whatever order the game
releases things in.
==================
*/
void hsnd_release_device()
{
    hmusn_detach_stream();
    if (snd_context) {
        // Each used source is stopped before deletion, and the slot is reset so its handle stops
        // resolving.
        for (SndBuffer &b : snd_buffers) {
            if (!b.used)
                continue;
            alSourceStop(b.source);
            alDeleteSources(1, &b.source);
            alDeleteBuffers(1, &b.buffer);
            b = SndBuffer{};
        }
        // The context is made non-current before it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(snd_context);
        snd_context = nullptr;
    }
    if (snd_device) {
        alcCloseDevice(snd_device);
        snd_device = nullptr;
    }
    // Deferral and the extension pointers are reset so the next context starts with nothing
    // pending and looks the pointers up again.
    snd_deferring = false;
    snd_defer_updates = nullptr;
    snd_process_updates = nullptr;
}
