// DirectSound-shaped 3-D sound buffers and listener over OpenAL, and MIDI segments over FluidSynth.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

/*
Every call returns 0 on success or a nonzero result code (an OpenAL, ALC or FluidSynth error where
one exists, otherwise HSND_ERR_*). Positions, velocities and orientations arrive in the game's
left-handed frame; the sdl back-end turns them into OpenAL's right-handed one by negating z.
Volumes are hundredths of a decibel: 0 is full volume, -10000 silence.
*/

constexpr int HSND_ERR_FAILED = 0x7FFF0001;     // a step that has no finer code
constexpr int HSND_ERR_NO_DEVICE = 0x7FFF0002;  // the call needs the device, which is not open
constexpr int HSND_ERR_BAD_HANDLE = 0x7FFF0003; // no buffer or segment under that handle
constexpr int HSND_ERR_DAMAGED = 0x7FFF0004;    // a MIDI file that does not hold up to its own lengths
constexpr int HSND_ERR_FULL = 0x7FFF0005;       // the fixed table of buffers or segments is used up

// Buffer capabilities, numbered as the game passes them.
constexpr uint32_t HSND_CAPS_CTRL3D = 0x10;
constexpr uint32_t HSND_CAPS_CTRLVOLUME = 0x80;
constexpr uint32_t HSND_CAPS_MUTE3DATMAXDISTANCE = 0x20000;

// Buffer status bits.
constexpr uint32_t HSND_STATUS_PLAYING = 0x1;
constexpr uint32_t HSND_STATUS_LOOPING = 0x4;

constexpr int HSND_MAX_BUFFERS = 256;
constexpr int HMUS_MAX_SEGMENTS = 64;
constexpr int32_t HSND_VOLUME_MIN = -10000;
constexpr uint32_t HMUS_TIME_PER_QUARTER = 768; // music time of one quarter note

struct HostVec3 {
    float x, y, z;
};

// The listener's parameters; the three factors keep the device's defaults of 1.
struct HostListenerParams {
    HostVec3 position;
    HostVec3 velocity;
    HostVec3 front;
    HostVec3 top;
    float distance_factor;
    float rolloff_factor;
    float doppler_factor;
};

// One 3-D buffer's parameters; cone angles in whole degrees, mode 0 normal.
struct HostBuffer3DParams {
    HostVec3 position;
    HostVec3 velocity;
    uint32_t inside_cone_angle;
    uint32_t outside_cone_angle;
    HostVec3 cone_orientation;
    int32_t cone_outside_volume;
    float min_distance;
    float max_distance;
    uint32_t mode;
};

/* ---- conversions shared by both back-ends (host_audio.cpp) ---- */
// Gain of a volume in hundredths of a decibel: 10^(v / 2000), with -10000 and below silent.
float hsnd_volume_to_gain(int32_t volume);
// A left-handed vector as OpenAL takes it (z negated).
HostVec3 hsnd_to_right_handed(HostVec3 v);
// The length of a Standard MIDI File in music time: the latest track end tick x 768 / the
// file's ticks per quarter note. Every chunk length and variable-length number is checked
// against the file; 0 when the file holds up, HSND_ERR_DAMAGED otherwise.
int hmus_midi_length(const uint8_t *data, size_t size, uint32_t *length);
// Reads a whole MIDI file and measures it; 0, or the failure code a segment load reports.
int hmus_read_midi_file(const char *path, std::vector<uint8_t> *data, uint32_t *length);

/* ---- the sound device (sdl_audio.cpp / null_audio.cpp) ---- */
int hsnd_create_device();
// Calls back once for the primary device (primary 1) and once for each output device.
using HsndEnumCallback = void (*)(int primary, const char *description, const char *module,
                                  void *context);
int hsnd_enumerate_devices(HsndEnumCallback callback, void *context);
int hsnd_set_cooperative_level(); // makes the mixing context, asking 22050 Hz
int hsnd_create_primary_buffer();
// Nonzero when the device does not mix at the asked rate.
int hsnd_set_primary_format(uint32_t rate, uint32_t channels, uint32_t bits);
int hsnd_get_listener();
int hsnd_get_listener_params(HostListenerParams *params);
int hsnd_set_listener_params(const HostListenerParams *params); // deferred until the commit
int hsnd_commit_deferred_settings();
// One 8-bit mono buffer of bytes at rate, silent until written; *handle > 0.
int hsnd_create_buffer(uint32_t caps, uint32_t bytes, uint32_t rate, int *handle);
int hsnd_get_3d_buffer(int handle); // nonzero for a buffer made without 3-D control
int hsnd_get_3d_params(int handle, HostBuffer3DParams *params);
int hsnd_set_3d_params(int handle, const HostBuffer3DParams *params); // deferred
int hsnd_write_buffer(int handle, const void *data, uint32_t bytes);
// Starts a stopped buffer (from where it was stopped; a finished one from its start); a playing
// one only takes the looping switch.
int hsnd_play(int handle, int looping);
int hsnd_stop(int handle); // holds the play position
int hsnd_get_status(int handle, uint32_t *status);
int hsnd_set_volume(int handle, int32_t volume);
int hsnd_get_volume(int handle, int32_t *volume);
// Releases every buffer, the music stream and the device; a later create starts afresh.
void hsnd_release_device();
int hsnd_device_open();

/* ---- MIDI music (sdl_audio_music.cpp / null_audio.cpp) ---- */
// Where the music back-end's own messages go: level 0 error, 1 warning, 2 information.
using HmusLogSink = void (*)(int level, const char *text);
void hmus_set_log_sink(HmusLogSink sink);
int hmus_create_performance();
int hmus_init_performance(); // the soundfont, and the stream when the sound device is open
int hmus_add_port();
int hmus_create_loader();
// Reads and checks a Standard MIDI File; *segment > 0, *bytes the memory the host holds for it.
int hmus_load_segment(const char *path, int *segment, uint32_t *bytes);
int hmus_segment_length(int segment, uint32_t *length);
int hmus_play_segment(int segment);
// 0 while the segment plays (the one answer that means playing), 1 otherwise.
int hmus_is_playing(int segment);
int hmus_stop_all();
int hmus_set_master_volume(int32_t volume);
int hmus_unload_segment(int segment);
// Keeps the music stream fed; called once per frame.
void hmus_pump();
void hmus_release();

/* ---- back-end internals shared between the back-end's own files ---- */
void hmusn_detach_stream(); // before the mixing context goes away

/* ---- null back-end controls for tests (null_audio.cpp) ---- */
void hnull_audio_refuse_device(int refuse); // the next hsnd_create_device fails
void hnull_audio_refuse_format(int refuse); // the device keeps its own mixing format
void hnull_audio_end_music();               // the playing segment ends by itself
int hnull_audio_music_segment();            // the segment that plays, 0 for none
int32_t hnull_audio_music_volume();
