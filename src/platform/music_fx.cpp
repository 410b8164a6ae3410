// Music by theme: the director that picks, fades and changes tracks, and "user/music.sav".
#include "base/clock.h"
#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

MXT_music_track *mx_tracks = nullptr;
uint32_t mx_track_count = 0;
int32_t mx_current_track = -1;
uint32_t mx_music_state = MX_NO_MUSIC;
uint32_t mx_music_off = 0;
uint32_t mx_fade_step = 0;
uint32_t mx_track_start = 0;
uint32_t mx_check_counter = 0;

namespace {

const char *const mx_file_path = "user/music.sav";
const char *const mx_temp_path = "user/music.sav.tmp";
constexpr int32_t MX_VOLUME_MIN = -4500; // hundredths of a decibel
constexpr int32_t MX_VOLUME_MAX = 4500;

// Music is played only with a performance and a sound device to hear it through.
bool mx_usable()
{
    return dm_performance && ds_sound_usable();
}

MXT_music_track *mx_current()
{
    if (!mx_tracks || mx_current_track < 0 || mx_current_track >= MX_MAX_TRACKS)
        return nullptr;
    return &mx_tracks[mx_current_track];
}

void mx_put_u32(uint8_t *at, uint32_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

uint32_t mx_get_u32(const uint8_t *at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

void mx_unpack(const uint8_t *bytes, MXT_music_file *file)
{
    std::memset(file, 0, sizeof *file);
    file->version = mx_get_u32(bytes);
    file->mute = bytes[4];
    for (int i = 0; i < MX_MAX_TRACKS; ++i) {
        const uint8_t *at = bytes + MX_FILE_HEAD_BYTES + i * MX_FILE_ENTRY_BYTES;
        MXT_music_file_entry &e = file->entries[i];
        std::memcpy(e.name, at, MX_NAME_LEN);
        // A name from the file may lack its terminator: no comparison may read past it.
        e.name[MX_NAME_LEN - 1] = '\0';
        e.themes = mx_get_u32(at + 100);
        e.volume = static_cast<int32_t>(mx_get_u32(at + 104));
        e.duration = mx_get_u32(at + 108);
    }
}

void mx_pack(const MXT_music_file &file, uint8_t *bytes)
{
    std::memset(bytes, 0, MX_FILE_BYTES);
    mx_put_u32(bytes, file.version);
    bytes[4] = file.mute;
    for (int i = 0; i < MX_MAX_TRACKS; ++i) {
        uint8_t *at = bytes + MX_FILE_HEAD_BYTES + i * MX_FILE_ENTRY_BYTES;
        const MXT_music_file_entry &e = file.entries[i];
        // Only the name and its terminator: the bytes after it stay 0 whatever the record held,
        // so the same settings always write the same file.
        std::memcpy(at, e.name, strnlen(e.name, MX_NAME_LEN - 1));
        mx_put_u32(at + 100, e.themes);
        mx_put_u32(at + 104, static_cast<uint32_t>(e.volume));
        mx_put_u32(at + 108, e.duration);
    }
}

} // namespace

/*
==================
mx_init

The empty track table, taken once; called before the MIDI files are read.
==================
*/
void mx_init()
{
    LOG_TRACE("Initialising Music");
    if (!mx_tracks)
        mx_tracks = static_cast<MXT_music_track *>(
            in_malloc(static_cast<uint32_t>(sizeof(MXT_music_track) * MX_MAX_TRACKS), "Musical"));
    std::memset(mx_tracks, 0, sizeof(MXT_music_track) * MX_MAX_TRACKS);
    mx_current_track = -1;
    mx_music_state = MX_NO_MUSIC;
}

/*
==================
mx_set_music_fx_volume

The master volume of the music, in hundredths of a decibel.
==================
*/
void mx_set_music_fx_volume(int32_t volume)
{
    if (!mx_usable())
        return;
    dm_result = hmus_set_master_volume(volume);
    if (dm_result != 0)
        LOG_ERROR("Failed to Set Global Parameters due to %x", static_cast<unsigned>(dm_result));
}

/*
==================
mx_play_music_fx

Starts a track once, at its own volume; a track already playing is not restarted.
==================
*/
void mx_play_music_fx(int track)
{
    if (!mx_usable() || !mx_tracks || track < 0 || track >= MX_MAX_TRACKS)
        return;
    MXT_music_track &t = mx_tracks[track];
    if (!t.segment || hmus_is_playing(t.segment) == 0)
        return;
    dm_result = hmus_stop_all();
    if (dm_result != 0)
        LOG_ERROR("Failed to Stop Music Segments due to %x", static_cast<unsigned>(dm_result));
    mx_current_track = track;
    t.segment_state = 0;
    dm_result = hmus_play_segment(t.segment);
    if (dm_result != 0)
        LOG_ERROR("Failed to Play Music Segment due to %x", static_cast<unsigned>(dm_result));
    else
        t.segment_state = 1;
    mx_set_music_fx_volume(t.volume);
    mx_music_state = MX_PLAYING;
    mx_track_start = game_seconds;
}

/*
==================
mx_play_theme_music

A track drawn with the game's own generator among those sharing a bit with the mask.
==================
*/
void mx_play_theme_music(uint32_t themes)
{
    if (!mx_usable() || !mx_tracks)
        return;
    std::array<int, MX_MAX_TRACKS> found{};
    uint32_t count = 0;
    for (int i = 0; i < MX_MAX_TRACKS; ++i)
        if (mx_tracks[i].themes & themes)
            found[count++] = i;
    if (count)
        mx_play_music_fx(found[mt_rand() % count]);
}

/*
==================
mx_play_intro_music

Called once, at the end of start-up.
==================
*/
void mx_play_intro_music()
{
    mx_play_theme_music(MX_THEME_INTRO);
}

/*
==================
mx_stop_music_fx

Stops whatever plays; no track is current afterwards.
==================
*/
void mx_stop_music_fx()
{
    if (!mx_usable())
        return;
    dm_result = hmus_stop_all();
    if (dm_result != 0)
        LOG_ERROR("Failed to Stop Music Segments due to %x", static_cast<unsigned>(dm_result));
    mx_current_track = -1;
    mx_music_state = MX_NO_MUSIC;
}

/*
==================
mx_fade_music_fx

One of 60 steps from the track's volume towards -2000 (the step truncated toward zero); the
60th stops the music.
==================
*/
void mx_fade_music_fx()
{
    if (!mx_usable())
        return;
    ++mx_fade_step;
    if (mx_fade_step < MX_FADE_STEPS) {
        const MXT_music_track *t = mx_current();
        // Wide arithmetic: a volume set from anywhere cannot overflow the step.
        int64_t v = t ? t->volume : 0;
        int64_t faded = v - ((v + 2000) / 60) * static_cast<int64_t>(mx_fade_step);
        mx_set_music_fx_volume(static_cast<int32_t>(std::clamp<int64_t>(faded, INT32_MIN, INT32_MAX)));
        return;
    }
    mx_stop_music_fx();
}

/*
==================
mx_update_music_fx

The director, once per drawn frame: a running fade takes a step every call; the rest is checked
every 20th call.
==================
*/
void mx_update_music_fx(uint32_t wanted_theme, uint8_t options_active)
{
    hmus_pump();
    if (!mx_usable() || !mx_tracks)
        return;
    if (mx_music_state == MX_FADING) {
        mx_fade_music_fx();
        return;
    }
    if (++mx_check_counter < MX_CHECK_PERIOD)
        return;
    mx_check_counter = 0;

    MXT_music_track *t = mx_current();
    if (t && hmus_is_playing(t->segment) != 0) {
        mx_current_track = -1;
        mx_music_state = MX_NO_MUSIC;
        t = nullptr;
    }
    if (mx_music_off) {
        if (t)
            mx_stop_music_fx();
        return;
    }
    if (options_active)
        return;

    if (t && t->duration < t->length && game_seconds - mx_track_start >= t->duration) {
        mx_music_state = MX_FADING;
        mx_fade_step = 0;
        mx_fade_music_fx();
    }

    uint32_t wanted = wanted_theme;
    t = mx_current();
    if (!t) {
        mx_play_theme_music(wanted);
        return;
    }
    // The intro may play on in open space; any other theme change waits 30 seconds.
    bool intro_in_space = wanted == MX_THEME_SPACE && (t->themes & MX_THEME_INTRO);
    if (game_seconds - mx_track_start >= MX_THEME_GRACE_SECONDS && !(t->themes & wanted) &&
        !intro_in_space) {
        mx_music_state = MX_FADING;
        mx_fade_step = 0;
    }
}

/*
==================
mx_load_music_fx

Applies "user/music.sav" by exact track name. A short file, a failed close or another version
changes nothing.
==================
*/
void mx_load_music_fx()
{
    FILE *fp = std::fopen(mx_file_path, "rb");
    if (!fp) {
        LOG_ERROR("Unable to open Music File");
        return;
    }
    static uint8_t bytes[MX_FILE_BYTES];
    errno = 0;
    size_t items = std::fread(bytes, MX_FILE_BYTES, 1, fp);
    if (items != 1) {
        int err = errno;
        LOG_ERROR("Error loading Music File ( Items read %d pos %d) : Error  - %s",
                  static_cast<int>(items), static_cast<int>(std::ftell(fp)),
                  ut_read_error_text(fp, err));
    }
    if (std::fclose(fp) != 0) {
        LOG_ERROR("Unable to close Music File");
        return;
    }
    if (items != 1)
        return;

    static MXT_music_file file;
    mx_unpack(bytes, &file);
    if (file.version != MX_FILE_VERSION) {
        LOG_ERROR("Unrecognised Music File Version ( %x)", file.version);
        return;
    }
    mx_music_off = file.mute;
    if (!mx_tracks)
        return;
    for (const MXT_music_file_entry &e : file.entries) {
        if (!e.name[0])
            continue;
        for (int i = 0; i < MX_MAX_TRACKS; ++i) {
            MXT_music_track &t = mx_tracks[i];
            if (std::strncmp(t.name, e.name, MX_NAME_LEN) != 0)
                continue;
            t.themes = e.themes;
            t.volume = e.volume;
            // The options window sets volumes within this range; the fade steps from it.
            if (e.volume < MX_VOLUME_MIN || e.volume > MX_VOLUME_MAX) {
                LOG_ERROR("Invalid Music Volume %d for %s ( 0 used)", static_cast<int>(e.volume), e.name);
                t.volume = 0;
            }
            t.duration = e.duration;
        }
    }
}

/*
==================
mx_save_music_fx

Writes the settings to a temporary file and renames it over "user/music.sav", so a crash while
writing cannot leave a short file in its place.
==================
*/
int mx_save_music_fx()
{
    static MXT_music_file file;
    std::memset(&file, 0, sizeof file);
    file.version = MX_FILE_VERSION;
    file.mute = static_cast<uint8_t>(mx_music_off);
    if (mx_tracks)
        for (int i = 0; i < MX_MAX_TRACKS; ++i) {
            const MXT_music_track &t = mx_tracks[i];
            if (!t.name[0])
                continue;
            std::memcpy(file.entries[i].name, t.name, MX_NAME_LEN);
            file.entries[i].themes = t.themes;
            file.entries[i].volume = t.volume;
            file.entries[i].duration = t.duration;
        }
    static uint8_t bytes[MX_FILE_BYTES];
    mx_pack(file, bytes);

    FILE *fp = std::fopen(mx_temp_path, "wb");
    if (!fp) {
        LOG_ERROR("Unable to open Music File");
        return 1;
    }
    size_t items = std::fwrite(bytes, MX_FILE_BYTES, 1, fp);
    if (items != 1)
        LOG_ERROR("Error saving Music File ( Items written %d pos %d) : Error  - %s",
                  static_cast<int>(items), static_cast<int>(std::ftell(fp)), std::strerror(errno));
    bool closed = std::fclose(fp) == 0;
    if (!closed)
        LOG_ERROR("Unable to close Music File");
    if (items != 1 || !closed) {
        std::remove(mx_temp_path);
        return 1;
    }
    if (std::rename(mx_temp_path, mx_file_path) != 0) {
        LOG_ERROR("Unable to replace Music File : %s", std::strerror(errno));
        std::remove(mx_temp_path);
        return 1;
    }
    return 0;
}

/*
==================
mx_check_music_end

The performance is asked for no notifications, so there is never an end of segment to find.
==================
*/
void mx_check_music_end() {}
