// The sdl back-end's music: a FluidSynth synth with the General MIDI soundfont, streamed into one
// OpenAL source, so one audio device carries everything and headless runs need no audio server.
#include "host/host.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#ifndef DEEPFIELD_SOUNDFONT
#define DEEPFIELD_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2"
#endif

namespace {

// One loaded MIDI file, addressed by index plus one; it keeps its bytes so a player can be rebuilt
// from memory on each play.
struct MusSegment {
    bool used;
    std::vector<uint8_t> bytes;
    uint32_t length;
};

constexpr int MUS_RATE = 44100;
constexpr int MUS_STREAM_BUFFERS = 4;
// 44100 / 20 = 2205 frames per buffer, so four buffers keep about 200 ms queued.
constexpr int MUS_FRAMES_PER_BUFFER = MUS_RATE / 20; // about 50 ms each
constexpr double MUS_BASE_GAIN = 0.5; // leaves headroom for the loudest track under the effects
constexpr double MUS_MAX_GAIN = 10.0; // FluidSynth's own ceiling

std::array<MusSegment, HMUS_MAX_SEGMENTS> mus_segments;
fluid_settings_t *mus_settings = nullptr;
fluid_synth_t *mus_synth = nullptr;
fluid_player_t *mus_player = nullptr;
// Handle of the segment the current player was built from, 0 when there is no player.
int mus_player_segment = 0;
bool mus_soundfont = false;
HmusLogSink mus_log_sink = nullptr;

bool mus_stream = false;
ALuint mus_source = 0;
std::array<ALuint, MUS_STREAM_BUFFERS> mus_buffers{};
// Interleaved stereo, two samples per frame: 4410 int16 values.
std::array<int16_t, MUS_FRAMES_PER_BUFFER * 2> mus_samples{};

// Panic and error map to sink level 0, warning to 1, everything else to 2; messages are dropped
// while no sink is set.
void mus_log(int level, const char *message, void *)
{
    if (!mus_log_sink || !message)
        return;
    int sink_level = 2;
    if (level == FLUID_PANIC || level == FLUID_ERR)
        sink_level = 0;
    else if (level == FLUID_WARN)
        sink_level = 1;
    mus_log_sink(sink_level, message);
}

MusSegment *mus_segment(int segment)
{
    if (segment < 1 || segment > HMUS_MAX_SEGMENTS || !mus_segments[segment - 1].used)
        return nullptr;
    return &mus_segments[segment - 1];
}

// No-op without a player; otherwise stops and frees it and clears which segment it came from.
void mus_delete_player()
{
    if (!mus_player)
        return;
    fluid_player_stop(mus_player);
    delete_fluid_player(mus_player);
    mus_player = nullptr;
    mus_player_segment = 0;
}

// Renders one stream buffer's worth of the synth and queues it.
void mus_queue(ALuint buffer)
{
    // Left samples go to even indices and right samples to odd ones of the same array, which
    // interleaves them.
    fluid_synth_write_s16(mus_synth, MUS_FRAMES_PER_BUFFER, mus_samples.data(), 0, 2,
                          mus_samples.data(), 1, 2);
    // 4410 samples of 2 bytes give 8820 bytes per buffer.
    alBufferData(buffer, AL_FORMAT_STEREO16, mus_samples.data(),
                 static_cast<ALsizei>(mus_samples.size() * sizeof(int16_t)), MUS_RATE);
    alSourceQueueBuffers(mus_source, 1, &buffer);
}

void mus_open_stream()
{
    // Needs both a synth and an open sound context; otherwise it returns, and a later
    // hmus_init_performance can try again.
    if (mus_stream || !mus_synth || !hsnd_device_open())
        return;
    alGetError();
    alGenSources(1, &mus_source);
    if (alGetError() != AL_NO_ERROR)
        return;
    alGenBuffers(MUS_STREAM_BUFFERS, mus_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &mus_source);
        return;
    }
    // The music sits on the listener, untouched by distance.
    alSourcei(mus_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(mus_source, AL_POSITION, 0, 0, 0);
    alSourcef(mus_source, AL_ROLLOFF_FACTOR, 0.0f);
    // All four buffers are filled before play, so the source starts with about 200 ms of audio
    // ahead.
    for (ALuint buffer : mus_buffers)
        mus_queue(buffer);
    alSourcePlay(mus_source);
    mus_stream = true;
}

} // namespace

void hmus_set_log_sink(HmusLogSink sink)
{
    mus_log_sink = sink;
}

int hmus_create_performance()
{
    if (mus_synth)
        return 0;
    // Every FluidSynth log level goes through mus_log before anything is created, so creation
    // messages reach the sink.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, mus_log, nullptr);
    mus_settings = new_fluid_settings();
    if (!mus_settings)
        return HSND_ERR_FAILED;
    fluid_settings_setnum(mus_settings, "synth.sample-rate", MUS_RATE);
    fluid_settings_setnum(mus_settings, "synth.gain", MUS_BASE_GAIN);
    fluid_settings_setint(mus_settings, "synth.cpu-cores", 1);
    // The player's clock follows the samples rendered, not the wall clock.
    fluid_settings_setstr(mus_settings, "player.timing-source", "sample");
    mus_synth = new_fluid_synth(mus_settings);
    if (!mus_synth) {
        delete_fluid_settings(mus_settings);
        mus_settings = nullptr;
        return HSND_ERR_FAILED;
    }
    return 0;
}

int hmus_init_performance()
{
    if (!mus_synth)
        return HSND_ERR_FAILED;
    // The soundfont is loaded once per synth; a load failure fails the call and leaves the stream
    // unopened.
    if (!mus_soundfont) {
        if (fluid_synth_sfload(mus_synth, DEEPFIELD_SOUNDFONT, 1) == FLUID_FAILED)
            return HSND_ERR_FAILED;
        mus_soundfont = true;
    }
    mus_open_stream();
    return 0;
}

int hmus_add_port()
{
    return mus_synth ? 0 : HSND_ERR_FAILED;
}

int hmus_create_loader()
{
    return 0;
}

int hmus_load_segment(const char *path, int *segment, uint32_t *bytes)
{
    std::vector<uint8_t> data;
    uint32_t length = 0;
    if (int rc = hmus_read_midi_file(path, &data, &length))
        return rc;
    // Takes the first free slot and reports the file's byte count and the new handle.
    for (int i = 0; i < HMUS_MAX_SEGMENTS; ++i) {
        if (mus_segments[i].used)
            continue;
        *bytes = static_cast<uint32_t>(data.size());
        mus_segments[i].used = true;
        mus_segments[i].bytes = std::move(data);
        mus_segments[i].length = length;
        *segment = i + 1;
        return 0;
    }
    return HSND_ERR_FULL;
}

int hmus_segment_length(int segment, uint32_t *length)
{
    MusSegment *s = mus_segment(segment);
    if (!s)
        return HSND_ERR_BAD_HANDLE;
    *length = s->length;
    return 0;
}

int hmus_play_segment(int segment)
{
    MusSegment *s = mus_segment(segment);
    if (!s || !mus_synth)
        return HSND_ERR_BAD_HANDLE;
    // Each play builds a new player from the segment's bytes and replaces any current one.
    mus_delete_player();
    mus_player = new_fluid_player(mus_synth);
    if (!mus_player)
        return HSND_ERR_FAILED;
    if (fluid_player_add_mem(mus_player, s->bytes.data(), s->bytes.size()) != FLUID_OK ||
        fluid_player_play(mus_player) != FLUID_OK) {
        mus_delete_player();
        return HSND_ERR_FAILED;
    }
    mus_player_segment = segment;
    return 0;
}

int hmus_is_playing(int segment)
{
    // Returns 0 only when this segment owns the current player and it is playing; no player or
    // another segment gives 1.
    if (!mus_player || segment != mus_player_segment)
        return 1;
    return fluid_player_get_status(mus_player) == FLUID_PLAYER_PLAYING ? 0 : 1;
}

int hmus_stop_all()
{
    if (!mus_synth)
        return HSND_ERR_FAILED;
    mus_delete_player();
    fluid_synth_all_sounds_off(mus_synth, -1);
    return 0;
}

int hmus_set_master_volume(int32_t volume)
{
    if (!mus_synth)
        return HSND_ERR_FAILED;
    // Volume acts as a power of ten on the base gain: 0 gives 0.5, -2000 gives 0.05, 2000 gives 5,
    // and 4000 would give 50, clamped to 10.
    double gain = MUS_BASE_GAIN * std::pow(10.0, volume / 2000.0);
    fluid_synth_set_gain(mus_synth, static_cast<float>(std::clamp(gain, 0.0, MUS_MAX_GAIN)));
    return 0;
}

int hmus_unload_segment(int segment)
{
    MusSegment *s = mus_segment(segment);
    if (!s)
        return HSND_ERR_BAD_HANDLE;
    // The player is deleted first when it was built from this segment's bytes.
    if (mus_player_segment == segment)
        mus_delete_player();
    *s = MusSegment{};
    return 0;
}

/*
==================
hmus_pump

Refills the buffers the source has finished with; a source that ran dry during a long pause
(start-up) is started again.
==================
*/
void hmus_pump()
{
    if (!mus_stream)
        return;
    ALint processed = 0;
    alGetSourcei(mus_source, AL_BUFFERS_PROCESSED, &processed);
    // Each finished buffer is unqueued and refilled with the next stretch of synth output, keeping
    // four queued.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mus_source, 1, &buffer);
        mus_queue(buffer);
    }
    ALint state = 0;
    alGetSourcei(mus_source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(mus_source);
}

void hmusn_detach_stream()
{
    // No-op without a stream; hsnd_release_device calls this before the context goes away.
    if (!mus_stream)
        return;
    alSourceStop(mus_source);
    // The stopped source lets go of its queued buffers so they can be deleted.
    alSourcei(mus_source, AL_BUFFER, 0);
    alDeleteSources(1, &mus_source);
    alDeleteBuffers(MUS_STREAM_BUFFERS, mus_buffers.data());
    mus_source = 0;
    mus_buffers.fill(0);
    mus_stream = false;
}

void hmus_release()
{
    // The stream is detached only while the context is open; hsnd_release_device has already done
    // it once the context is gone.
    if (hsnd_device_open())
        hmusn_detach_stream();
    mus_delete_player();
    for (MusSegment &s : mus_segments)
        s = MusSegment{};
    if (mus_synth) {
        delete_fluid_synth(mus_synth);
        mus_synth = nullptr;
    }
    if (mus_settings) {
        delete_fluid_settings(mus_settings);
        mus_settings = nullptr;
    }
    // Cleared so a newly created synth loads the soundfont again.
    mus_soundfont = false;
}
