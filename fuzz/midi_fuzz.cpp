// Fuzz target of music files: a MIDI file read as a track is at start-up, its length taken, and
// its segment given back.
#include "fuzz_support.h"
#include "core/core_init.h"
#include "host/host.h"
#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace {

// One track of `notes` notes, with a tempo event, running status and a system exclusive message.
std::vector<uint8_t> fz_midi(uint16_t division, int notes)
{
    std::vector<uint8_t> t = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                              0x00, 0xC0, 0x05};
    for (int i = 0; i < notes; ++i)
        t.insert(t.end(), {0x00, 0x90, static_cast<uint8_t>(60 + i), 100, 0x81, 0x40,
                           static_cast<uint8_t>(60 + i), 0});
    t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1,
                              static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    b.insert(b.end(), {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(t.size() >> 8),
                       static_cast<uint8_t>(t.size())});
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        std::vector<uint8_t> one = fz_midi(96, 4), many = fz_midi(480, 30);
        fz_write_seed("one.mid", one.data(), one.size());
        fz_write_seed("many.mid", many.data(), many.size());
        std::exit(0);
    }
    const char *const folders[] = {"user", "midi", nullptr};
    fz_enter_folder(folders);
    in_sound_init();
    dm_music_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("midi/fz.mid", data, size))
        return 0;
    fz_run([] {
        int segment = 0;
        md_read_midi_file("midi/fz.mid", &segment);
        if (segment) {
            uint32_t length = 0;
            hmus_segment_length(segment, &length);
            hmus_unload_segment(segment);
        }
    });
    return 0;
}
