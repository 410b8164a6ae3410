// Fuzz target of "user/music.sav": the settings applied to seven loaded tracks, then the music
// director run over them through play, theme changes, fades and checks. The first byte sets the
// player's situation; the rest is the file.
#include "fuzz_support.h"
#include "base/clock.h"
#include "core/core_init.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const fz_track_files[] = {"asteroid", "barren", "battle", "dock", "intro", "life", "space"};
constexpr uint32_t fz_track_themes[] = {MX_THEME_ASTEROID, MX_THEME_BARREN_PLANET, MX_THEME_BATTLE,
                                        MX_THEME_DOCK, MX_THEME_INTRO, MX_THEME_LIFE_PLANET, MX_THEME_SPACE};
constexpr int FZ_TRACKS = 7;

MXT_music_track fz_loaded[MX_MAX_TRACKS];

std::vector<uint8_t> fz_midi()
{
    // 1000 quarter notes of one note at 96 ticks each.
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 14,
            0x00, 0x90, 60, 100, 0x85, 0xEE, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
}

void fz_reset_tracks()
{
    std::memcpy(mx_tracks, fz_loaded, sizeof fz_loaded);
    mx_current_track = -1;
    mx_music_state = MX_NO_MUSIC;
    mx_music_off = 0;
    mx_fade_step = 0;
    mx_check_counter = 0;
    mx_track_start = 0;
    game_seconds = 0;
    kzshmv_player_attackers = 0;
    mt_srand(7);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *const folders[] = {"user", "midi", nullptr};
    fz_enter_folder(folders);
    std::vector<uint8_t> midi = fz_midi();
    for (const char *name : fz_track_files)
        fz_write_file((std::string("midi/") + name + ".mid").c_str(), midi.data(), midi.size());
    in_sound_init();
    dm_music_init();
    mx_init();
    md_load_midi_files();
    for (int i = 0; i < FZ_TRACKS; ++i) {
        mx_tracks[i].themes = fz_track_themes[i];
        mx_tracks[i].duration = 40 + 10 * i;
        mx_tracks[i].volume = -300 * i;
    }
    std::memcpy(fz_loaded, mx_tracks, sizeof fz_loaded);
    if (fz_seed_folder()) {
        mx_save_music_fx();
        std::vector<uint8_t> bytes(1 + MX_FILE_BYTES, 0);
        FILE *fp = std::fopen("user/music.sav", "rb");
        if (!fp || std::fread(bytes.data() + 1, MX_FILE_BYTES, 1, fp) != 1)
            std::exit(1);
        std::fclose(fp);
        fz_write_seed("music.bin", bytes.data(), bytes.size());
        bytes[0] = 3;
        bytes[5] = 1; // muted
        fz_write_seed("muted.bin", bytes.data(), bytes.size());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || !fz_write_file("user/music.sav", data + 1, size - 1))
        return 0;
    fz_reset_tracks();
    const uint8_t situation = data[0];
    fz_run([&] {
        mx_load_music_fx();
        mx_play_intro_music();
        // Four minutes of frames, 20 a second: a battle comes and goes, the music may be switched off.
        for (uint32_t frame = 0; frame < 4800; ++frame) {
            if (frame % 20 == 0)
                ++game_seconds;
            if (frame == 1200)
                kzshmv_player_attackers = situation & 1;
            if (frame == 2400)
                kzshmv_player_attackers = 0;
            if (frame == 3600 && (situation & 2))
                mx_music_off = 1;
            mx_update_music_fx(mx_wanted_theme(), 0);
        }
    });
    mx_stop_music_fx();
    return 0;
}
