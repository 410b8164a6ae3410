// The null back-end's sound and music: no output; buffers keep their state and play for their
// length by the tick count, segments play until stopped or ended by a test.
#include "host/host.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

// Each slot backs one sound handle: handle n is slot n - 1, so handle 0 never names a buffer.
struct NullBuffer {
    bool used;
    uint32_t caps;
    uint32_t bytes;
    uint32_t rate;
    int32_t volume;
    bool playing;
    bool looping;
    uint32_t start_tick;  // when the current run began, less what had played before a stop
    uint32_t paused_at;   // milliseconds played when it was stopped
    HostBuffer3DParams params;
};

struct NullSegment {
    bool used;
    uint32_t length;
    uint32_t bytes;
};

// These are fixed tables; a slot is live only while its used flag is set.
std::array<NullBuffer, HSND_MAX_BUFFERS> null_buffers{};
std::array<NullSegment, HMUS_MAX_SEGMENTS> null_segments{};
// null_device is set by hsnd_create_device and null_context by hsnd_set_cooperative_level. Most
// calls fail with HSND_ERR_NO_DEVICE until both are set.
bool null_device = false;
bool null_context = false;
// These flags let tests make device creation fail, or make the primary format be refused.
bool null_refuse = false;
bool null_refuse_format = false;
HostListenerParams null_listener{};
bool null_performance = false;
// This holds the 1-based segment now playing, or 0 when none is playing.
int null_playing_segment = 0;
int32_t null_music_volume = 0;

NullBuffer *null_buffer(int handle)
{
    // A handle is rejected when it is outside 1..HSND_MAX_BUFFERS or its slot is free. Every
    // handle is rejected once the device is released, so handles held across hsnd_release_device
    // fail as bad handles.
    if (!null_device || handle < 1 || handle > HSND_MAX_BUFFERS || !null_buffers[handle - 1].used)
        return nullptr;
    return &null_buffers[handle - 1];
}

uint32_t null_length_ms(const NullBuffer &b)
{
    // The length in milliseconds comes from bytes and rate: 88200 bytes at rate 44100 give 2000
    // ms. The product is taken in 64 bits, and a rate of 0 gives length 0.
    return b.rate ? static_cast<uint32_t>(uint64_t(b.bytes) * 1000 / b.rate) : 0;
}

// A one-shot buffer stops by itself once its length has played.
void null_update(NullBuffer &b)
{
    // The unsigned difference stays correct across tick wrap. A zero-length one-shot stops at its
    // first check, and looping buffers never stop here.
    if (b.playing && !b.looping && host_tick_count() - b.start_tick >= null_length_ms(b)) {
        b.playing = false;
        // The position is reset so that the next play starts from the beginning.
        b.paused_at = 0;
    }
}

} // namespace

void hnull_audio_refuse_device(int refuse)
{
    null_refuse = refuse != 0;
}

void hnull_audio_refuse_format(int refuse)
{
    null_refuse_format = refuse != 0;
}

int hsnd_create_device()
{
    if (null_refuse)
        return HSND_ERR_NO_DEVICE;
    null_device = true;
    return 0;
}

int hsnd_device_open()
{
    return null_device && null_context;
}

int hsnd_enumerate_devices(HsndEnumCallback callback, void *context)
{
    // Two devices are reported, always in this order; the callback's result is ignored.
    callback(1, "Primary Sound Driver", "", context);
    callback(0, "No Output", "No Output", context);
    return 0;
}

int hsnd_set_cooperative_level()
{
    if (!null_device)
        return HSND_ERR_NO_DEVICE;
    null_context = true;
    return 0;
}

int hsnd_create_primary_buffer()
{
    return null_context ? 0 : HSND_ERR_NO_DEVICE;
}

int hsnd_set_primary_format(uint32_t, uint32_t, uint32_t)
{
    if (!null_context)
        return HSND_ERR_NO_DEVICE;
    return null_refuse_format ? HSND_ERR_FAILED : 0;
}

int hsnd_get_listener()
{
    if (!null_context)
        return HSND_ERR_NO_DEVICE;
    // The listener is reset to its defaults each time it is fetched, so any earlier settings are
    // lost.
    null_listener = HostListenerParams{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f, 1.0f, 1.0f};
    return 0;
}

int hsnd_get_listener_params(HostListenerParams *params)
{
    if (!null_context)
        return HSND_ERR_NO_DEVICE;
    *params = null_listener;
    return 0;
}

int hsnd_set_listener_params(const HostListenerParams *params)
{
    if (!null_context)
        return HSND_ERR_NO_DEVICE;
    null_listener = *params;
    return 0;
}

int hsnd_commit_deferred_settings()
{
    return null_context ? 0 : HSND_ERR_NO_DEVICE;
}

int hsnd_create_buffer(uint32_t caps, uint32_t bytes, uint32_t rate, int *handle)
{
    if (!null_context)
        return HSND_ERR_NO_DEVICE;
    // The first unused slot is taken. When all HSND_MAX_BUFFERS slots are used, the call reports
    // HSND_ERR_FULL.
    for (int i = 0; i < HSND_MAX_BUFFERS; ++i) {
        if (null_buffers[i].used)
            continue;
        NullBuffer &b = null_buffers[i];
        // The whole slot is cleared first, so no volume, position or play state carries over from
        // its last occupant.
        b = NullBuffer{};
        b.used = true;
        b.caps = caps;
        b.bytes = bytes;
        b.rate = rate;
        b.params = HostBuffer3DParams{{0, 0, 0}, {0, 0, 0}, 360, 360, {0, 0, 1}, 0, 1.0f, 1e9f, 0};
        *handle = i + 1;
        return 0;
    }
    return HSND_ERR_FULL;
}

int hsnd_get_3d_buffer(int handle)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    // Only buffers created with HSND_CAPS_CTRL3D have a 3-D part.
    return (b->caps & HSND_CAPS_CTRL3D) ? 0 : HSND_ERR_FAILED;
}

int hsnd_get_3d_params(int handle, HostBuffer3DParams *params)
{
    NullBuffer *b = null_buffer(handle);
    if (!b || !(b->caps & HSND_CAPS_CTRL3D))
        return HSND_ERR_BAD_HANDLE;
    *params = b->params;
    return 0;
}

int hsnd_set_3d_params(int handle, const HostBuffer3DParams *params)
{
    NullBuffer *b = null_buffer(handle);
    if (!b || !(b->caps & HSND_CAPS_CTRL3D))
        return HSND_ERR_BAD_HANDLE;
    b->params = *params;
    return 0;
}

int hsnd_write_buffer(int handle, const void *, uint32_t bytes)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    // The data is not kept; the call only checks that it fits the buffer's size.
    return bytes <= b->bytes ? 0 : HSND_ERR_FAILED;
}

int hsnd_play(int handle, int looping)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    // The update runs first, so a one-shot that has finished counts as stopped and plays again
    // from its start.
    null_update(*b);
    b->looping = looping != 0;
    if (!b->playing) {
        b->playing = true;
        // start_tick is set back by the position held at the stop, so play resumes there. For
        // example, stopped at 700 ms and played at tick 5000 gives start 4300. Playing a buffer
        // that is already playing only changes its looping flag.
        b->start_tick = host_tick_count() - b->paused_at;
    }
    return 0;
}

int hsnd_stop(int handle)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    null_update(*b);
    if (b->playing) {
        uint32_t played = host_tick_count() - b->start_tick;
        uint32_t length = null_length_ms(*b);
        // The position wraps by the length, so a looping buffer resumes inside it: a 2000 ms
        // buffer stopped after 4500 ms resumes at 500.
        b->paused_at = length ? played % length : 0;
        b->playing = false;
    }
    return 0;
}

int hsnd_get_status(int handle, uint32_t *status)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    null_update(*b);
    *status = b->playing ? (HSND_STATUS_PLAYING | (b->looping ? HSND_STATUS_LOOPING : 0u)) : 0u;
    return 0;
}

int hsnd_set_volume(int handle, int32_t volume)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    // Only volumes from HSND_VOLUME_MIN to 0 are accepted; a rejected value leaves the old volume
    // in place.
    if (volume < HSND_VOLUME_MIN || volume > 0)
        return HSND_ERR_FAILED;
    b->volume = volume;
    return 0;
}

int hsnd_get_volume(int handle, int32_t *volume)
{
    NullBuffer *b = null_buffer(handle);
    if (!b)
        return HSND_ERR_BAD_HANDLE;
    *volume = b->volume;
    return 0;
}

void hsnd_release_device()
{
    // The music stream is detached and every buffer is freed. Both flags are cleared, so a new
    // device and cooperative level are needed before buffers work again.
    hmusn_detach_stream();
    null_buffers.fill(NullBuffer{});
    null_device = false;
    null_context = false;
}

/* ---- music ---- */

void hmusn_detach_stream() {}

void hmus_set_log_sink(HmusLogSink) {}

int hmus_create_performance()
{
    null_performance = true;
    return 0;
}

int hmus_init_performance()
{
    return null_performance ? 0 : HSND_ERR_FAILED;
}

int hmus_add_port()
{
    return null_performance ? 0 : HSND_ERR_FAILED;
}

int hmus_create_loader()
{
    return 0;
}

int hmus_load_segment(const char *path, int *segment, uint32_t *bytes)
{
    std::vector<uint8_t> data;
    uint32_t length = 0;
    // A read failure returns its code unchanged, and no slot is taken.
    if (int rc = hmus_read_midi_file(path, &data, &length))
        return rc;
    for (int i = 0; i < HMUS_MAX_SEGMENTS; ++i) {
        if (null_segments[i].used)
            continue;
        // Only the segment's length and size are kept, not its data.
        null_segments[i] = NullSegment{true, length, static_cast<uint32_t>(data.size())};
        *segment = i + 1;
        *bytes = static_cast<uint32_t>(data.size());
        return 0;
    }
    return HSND_ERR_FULL;
}

int hmus_segment_length(int segment, uint32_t *length)
{
    if (segment < 1 || segment > HMUS_MAX_SEGMENTS || !null_segments[segment - 1].used)
        return HSND_ERR_BAD_HANDLE;
    *length = null_segments[segment - 1].length;
    return 0;
}

int hmus_play_segment(int segment)
{
    if (!null_performance || segment < 1 || segment > HMUS_MAX_SEGMENTS ||
        !null_segments[segment - 1].used)
        return HSND_ERR_BAD_HANDLE;
    // One segment plays at a time; playing another one replaces it.
    null_playing_segment = segment;
    return 0;
}

int hmus_is_playing(int segment)
{
    // The result is inverted: 0 means playing and 1 means not. A segment of 0 or less never counts
    // as playing.
    return (segment > 0 && segment == null_playing_segment) ? 0 : 1;
}

int hmus_stop_all()
{
    // The playing segment is cleared even when no performance exists, though the call still
    // reports failure.
    null_playing_segment = 0;
    return null_performance ? 0 : HSND_ERR_FAILED;
}

int hmus_set_master_volume(int32_t volume)
{
    // The volume is stored even when no performance exists, though the call then reports failure.
    null_music_volume = volume;
    return null_performance ? 0 : HSND_ERR_FAILED;
}

int hmus_unload_segment(int segment)
{
    if (segment < 1 || segment > HMUS_MAX_SEGMENTS || !null_segments[segment - 1].used)
        return HSND_ERR_BAD_HANDLE;
    // Unloading the segment that is playing also stops it.
    if (null_playing_segment == segment)
        null_playing_segment = 0;
    null_segments[segment - 1] = NullSegment{};
    return 0;
}

void hmus_pump() {}

void hmus_release()
{
    null_playing_segment = 0;
    null_segments.fill(NullSegment{});
    null_performance = false;
}

void hnull_audio_end_music()
{
    // Tests call this to act as if the music ended; hmus_is_playing then returns 1.
    null_playing_segment = 0;
}

int hnull_audio_music_segment()
{
    return null_playing_segment;
}

int32_t hnull_audio_music_volume()
{
    return null_music_volume;
}
