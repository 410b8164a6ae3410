// MIDI files: the tracks of "midi/*.mid", read at start-up into the track table.
#include "base/log.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

// The memory the host holds for the track read last, 0 after a failure.
static uint32_t md_segment_bytes = 0;

/*
==================
md_read_midi_file

Writes the segment only when the whole file was read and checked; a damaged or unreadable file
leaves it untouched and writes one error entry.
==================
*/
void md_read_midi_file(const char *path, int *segment)
{
    md_segment_bytes = 0;
    if (!dm_performance || !dm_loader)
        return;
    char cwd[260];
    if (!getcwd(cwd, sizeof cwd)) {
        LOG_ERROR("Unable to determine working directory");
        return;
    }
    // The synthesiser reads the Standard MIDI File itself, by a path relative to the working folder,
    // and plays it through its one soundfont: there is no loader search folder to set, no segment
    // form to choose and no instrument download, so those steps and their error entries do not exist.
    int loaded = 0;
    uint32_t bytes = 0;
    dm_result = hmus_load_segment(path, &loaded, &bytes);
    if (dm_result != 0) {
        LOG_ERROR("Unable to load Segment due to %x", static_cast<unsigned>(dm_result));
        return;
    }
    md_segment_bytes = bytes;
    *segment = loaded;
}

// The "*.mid" names of the folder, sorted bytewise so every machine sees one order.
static std::vector<std::string> md_list_midi_files()
{
    std::vector<std::string> names;
    DIR *dir = opendir("midi");
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir)) {
        size_t len = std::strlen(entry->d_name);
        if (len > 4 && std::strcmp(entry->d_name + len - 4, ".mid") == 0)
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

/*
==================
md_load_midi_files

Up to 40 tracks, each named "midi/%s" and holding its place even when its file fails; then the
saved settings of "user/music.sav" and the list in "diag_fl.txt".
==================
*/
void md_load_midi_files()
{
    LOG_TRACE("Loading Midi Files");
    mx_track_count = 0;
    if (!mx_tracks)
        return;

    for (const std::string &file : md_list_midi_files()) {
        if (mx_track_count >= MX_MAX_TRACKS)
            break;
        MXT_music_track &track = mx_tracks[mx_track_count];
        char name[MX_NAME_LEN] = {};
        int written = std::snprintf(name, sizeof name, "midi/%s", file.c_str());
        // The track name has room for 100 characters and music.sav stores it whole: a longer file
        // name could be neither kept nor matched to its saved settings, so it takes no track.
        if (written < 0 || written >= MX_NAME_LEN) {
            LOG_ERROR("MIDI File Name too long : %s", file.c_str());
            continue;
        }
        std::memcpy(track.name, name, sizeof track.name);
        track.segment = 0;
        md_read_midi_file(track.name, &track.segment);
        track.memory_bytes = md_segment_bytes;
        track.volume = 0;
        if (track.segment) {
            uint32_t length = 0;
            if (hmus_segment_length(track.segment, &length) == 0) {
                track.length = length;
                track.duration = length / 1000;
            }
        }
        ++mx_track_count;
    }

    mx_load_music_fx();

    ut_diag("\n\nMIDI FILES :");
    for (uint32_t i = 0; i < mx_track_count; ++i)
        ut_diag("\n%-20.20s     %-9d Bytes  %-7d Music Time", mx_tracks[i].name,
                static_cast<int>(mx_tracks[i].memory_bytes), static_cast<int>(mx_tracks[i].length));
    ut_diag("\n\n");
    LOG_TRACE("Finished loading Midi Files");
}
