// Sound effects, the 3-D listener and music.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/host_audio.h"

/* ---- the sound device (ds_sound.cpp) ---- */
// The 18 bytes at the head of a WAV file's "fmt " chunk, field by field.
struct WVT_wave_format {
    uint16_t format_tag;
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size;
};
constexpr uint32_t WV_FORMAT_BYTES = 18;

// A buffer description: size, capability flags, bytes, the format and the 3-D algorithm.
struct DST_buffer_desc {
    uint32_t size;
    uint32_t flags;
    uint32_t buffer_bytes;
    uint32_t reserved;
    const WVT_wave_format *format;
    uint8_t algorithm[16];
};
constexpr uint32_t DS_BUFFER_DESC_SIZE = 36;
constexpr uint32_t DS_LISTENER_PARAMS_SIZE = 64;
constexpr uint32_t DS_CAPS_PRIMARY = 0x11;    // primary buffer with 3-D control
constexpr uint32_t DS_CAPS_3D = 0x3009a;      // static, software, 3-D, volume, position, mute at max
constexpr uint32_t DS_CAPS_PLAIN = 0x1008a;   // static, software, volume, position

extern int32_t ds_result;
extern DST_buffer_desc ds_buffer_desc;
extern HostListenerParams ds_listener_params;
// What the sound start-up made: the device, the primary buffer and the listener.
extern uint8_t ds_sound_created;
extern uint8_t ds_primary_created;
extern uint8_t ds_listener_created;

// Nonzero once the device, primary buffer and listener exist; every device call waits on it.
int ds_sound_usable();
int ds_enum_sound_devices();
void ds_enum_sound_devices_cb(int primary, const char *description, const char *module, void *context);
void ds_release_sound();

/* ---- the sound effect pool (sound_fx.cpp) ---- */
constexpr int SX_MAX_SOUND_FX = 250;
constexpr int SX_NONE = 250; // what a slot search gives when it finds nothing

// Slot flags, fixed per slot by the sound list.
constexpr uint32_t SX_TIMED = 1;
constexpr uint32_t SX_SILENT_3S = 2;
constexpr uint32_t SX_LOOPING = 4;
constexpr uint32_t SX_3D = 8;
constexpr uint32_t SX_PLAIN = 16;

// Playing states.
constexpr uint32_t SX_IDLE = 0;
constexpr uint32_t SX_REQUESTED = 1;
constexpr uint32_t SX_STARTED = 2;

// Sound types.
constexpr int32_t SX_EXPLOSION = 0;
constexpr int32_t SX_EXPLOSION2 = 1;
constexpr int32_t SX_SHIP_ENGINE = 2;
constexpr int32_t SX_SHIP_JET_START = 3;
constexpr int32_t SX_USER_ENGINE = 10;
constexpr int32_t SX_USER_JET_START = 11;
constexpr int32_t SX_USER_WORM_TWANG = 12;
constexpr int32_t SX_USER_WORM_EXIT = 13;
constexpr int32_t SX_USER_WORM_ENTER = 14;
constexpr int32_t SX_USER_TRACTOR = 15;
constexpr int32_t SX_RAIL_GUN = 20;
constexpr int32_t SX_LASER = 21;
constexpr int32_t SX_PLASMA = 22;
constexpr int32_t SX_MISSILE_LAUNCH = 30;
constexpr int32_t SX_SHIP_DEAD = 40;
constexpr int32_t SX_POLICE = 50;
constexpr int32_t SX_SHIP_WORM_EXIT = 60;
constexpr int32_t SX_SHIP_WORM_ENTER = 61;
constexpr int32_t SX_NEW_MESSAGE = 70;
constexpr int32_t SX_MISSILE_ALARM = 71;

constexpr int32_t SX_OWNER_NONE = -1;
constexpr int32_t SX_OWNER_SHIP = 1;

struct SXT_sound_fx {
    int buffer;                 // host buffer handle, 0 in a slot that holds no sound
    int buffer_3d;              // the same handle once 3-D control was obtained, else 0
    HostBuffer3DParams params;  // handed whole to the device for a 3-D slot
    uint8_t *data;              // the samples as read, kept for the life of the program
    WVT_wave_format format;     // the file's format as read
    uint32_t flags;             // all bits set in an unloaded slot
    uint32_t rate;
    uint32_t data_size;
    float duration;             // seconds: data size / rate
    int32_t type;               // -1 in an unloaded slot
    uint32_t state;
    float position[3];
    float velocity[3];
    const float *follow_position; // points into a table that outlives the sound
    const float *follow_velocity;
    float min_distance;
    float range;                // the maximum distance of every audibility test
    int32_t owner_kind;
    int32_t owner_index;        // index in "Ships"; 0 is the player's ship
    uint32_t start_second;      // game_seconds when requested
};

extern SXT_sound_fx sx_sound_fx[SX_MAX_SOUND_FX];

// What the pool asks of the game, handed over at start-up (world/game_sound.cpp): the player's
// ship's position (x, y, z in a row) and forward vector, null before the ship exists, which the
// audibility test measures from and the player's own sounds follow; and whether the ship of an
// index is still there, for the sounds it owns. Left empty, there is no player and no owner.
struct SXT_game_calls {
    const float *(*player_position)();
    const float *(*player_forward)();
    bool (*ship_present)(int32_t index);
};
extern SXT_game_calls sx_game;

int sx_create_sfx(int32_t type, int32_t owner_kind, int32_t owner_index, const float *position,
                  const float *velocity);
int sx_find_free_sfx(int32_t type);
int sx_det_sound_not_playing(int32_t type);
int sx_find_sfx(int32_t type);
float sx_det_sfx_range(int32_t type);
void sx_stop_sound_fx(int slot);
void sx_stop_all_sound_fx();
void sx_expire_sound_fx();
void sx_play_user_sfx(int slot);
void sx_restart_user_sfx(int32_t type);
void sx_stop_out_of_range_sfx();
void sx_play_3d_sfx();

/* ---- WAV files and the sound list (wave.cpp) ---- */
extern uint32_t wv_sound_count;
extern uint32_t wv_sound_memory;

void wv_load_wav_files();
void wv_read_wav_file(const char *path, SXT_sound_fx *slot, uint32_t buffer_flags, int32_t type,
                      uint32_t slot_flags, uint32_t inside_cone, uint32_t outside_cone,
                      int32_t cone_outside_volume, float min_distance, float max_distance);

/* ---- the music device (dm_music.cpp) and MIDI files (midi.cpp) ---- */
extern int dm_performance; // nonzero once the performance exists
extern int dm_loader;
extern int32_t dm_result;

int dm_music_init();
void dm_music_release();
void md_read_midi_file(const char *path, int *segment);
void md_load_midi_files();

/* ---- music by theme and user/music.sav (music_fx.cpp) ---- */
constexpr int MX_MAX_TRACKS = 40;
constexpr int MX_NAME_LEN = 100;

// Theme bits, in the order of the options window's columns IN, BT, SP, LP, BP, AS, DK.
constexpr uint32_t MX_THEME_INTRO = 1;
constexpr uint32_t MX_THEME_BATTLE = 2;
constexpr uint32_t MX_THEME_SPACE = 4;
constexpr uint32_t MX_THEME_LIFE_PLANET = 8;
constexpr uint32_t MX_THEME_BARREN_PLANET = 16;
constexpr uint32_t MX_THEME_ASTEROID = 32;
constexpr uint32_t MX_THEME_DOCK = 64;

// Music states; 1 is never used.
constexpr uint32_t MX_NO_MUSIC = 0;
constexpr uint32_t MX_PLAYING = 2;
constexpr uint32_t MX_FADING = 3;

constexpr uint32_t MX_FADE_STEPS = 60;
constexpr uint32_t MX_CHECK_PERIOD = 20;
constexpr uint32_t MX_THEME_GRACE_SECONDS = 30;

struct MXT_music_track {
    char name[MX_NAME_LEN]; // "midi/%s"; empty in a record that holds no track
    uint32_t memory_bytes;
    int segment;            // host segment handle, 0 when none
    int segment_state;      // nonzero once the track was played
    uint32_t length;        // music time
    uint32_t duration;      // seconds before the director fades the track
    uint32_t themes;
    int32_t volume;         // hundredths of a decibel
};

// "user/music.sav": a 24-byte head and 40 entries, little-endian, written field by field.
constexpr uint32_t MX_FILE_VERSION = 1;
constexpr size_t MX_FILE_HEAD_BYTES = 24;
constexpr size_t MX_FILE_ENTRY_BYTES = 112;
constexpr size_t MX_FILE_BYTES = MX_FILE_HEAD_BYTES + MX_MAX_TRACKS * MX_FILE_ENTRY_BYTES;
static_assert(MX_FILE_BYTES == 4504, "music.sav is 4504 bytes");

struct MXT_music_file_entry {
    char name[MX_NAME_LEN];
    uint32_t themes;
    int32_t volume;
    uint32_t duration;
};
static_assert(sizeof(MXT_music_file_entry) == MX_FILE_ENTRY_BYTES, "a music.sav entry is 112 bytes");

struct MXT_music_file {
    uint32_t version;
    uint8_t mute;
    uint8_t zero1;
    uint16_t zero2;
    uint32_t zero3[4];
    MXT_music_file_entry entries[MX_MAX_TRACKS];
};
static_assert(sizeof(MXT_music_file) == MX_FILE_BYTES, "music.sav is 4504 bytes");

extern MXT_music_track *mx_tracks;
extern uint32_t mx_track_count;
extern int32_t mx_current_track;
extern uint32_t mx_music_state;
extern uint32_t mx_music_off;
extern uint32_t mx_fade_step;
extern uint32_t mx_track_start;
extern uint32_t mx_check_counter;

void mx_init();
void mx_set_music_fx_volume(int32_t volume);
void mx_play_music_fx(int track);
void mx_play_theme_music(uint32_t themes);
void mx_play_intro_music();
void mx_stop_music_fx();
void mx_fade_music_fx();
// The director, once per drawn frame, given the theme the player's situation wants (the game
// decides it) and whether the options overlay is open, which holds the tracks as they are.
void mx_update_music_fx(uint32_t wanted_theme, uint8_t options_active);
void mx_load_music_fx();
int mx_save_music_fx(); // 0 when written, 1 when the write failed (logged)
void mx_check_music_end();
