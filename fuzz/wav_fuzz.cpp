// Fuzz target of sound files: a WAV file read into a sound slot with a device open, as one row of the
// sound list would. The first byte picks the row's flags and buffer kind; the rest is the file.
#include "fuzz_support.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace {

void fz_put(std::vector<uint8_t> &b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An 8-bit mono file, with an odd chunk before the samples when asked.
std::vector<uint8_t> fz_wav(uint32_t rate, uint32_t samples, bool extra_chunk)
{
    std::vector<uint8_t> chunks = {'f', 'm', 't', ' '};
    fz_put(chunks, 16, 4);
    fz_put(chunks, 1, 2);
    fz_put(chunks, 1, 2);
    fz_put(chunks, rate, 4);
    fz_put(chunks, rate, 4);
    fz_put(chunks, 1, 2);
    fz_put(chunks, 8, 2);
    if (extra_chunk)
        chunks.insert(chunks.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    chunks.insert(chunks.end(), {'d', 'a', 't', 'a'});
    fz_put(chunks, samples, 4);
    for (uint32_t i = 0; i < samples; ++i)
        chunks.push_back(static_cast<uint8_t>(0x80 + (i % 9) * 7));
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    fz_put(b, static_cast<uint32_t>(chunks.size() + 4), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

void fz_seed(const char *name, uint8_t row, const std::vector<uint8_t> &file)
{
    std::vector<uint8_t> bytes = {row};
    bytes.insert(bytes.end(), file.begin(), file.end());
    fz_write_seed(name, bytes.data(), bytes.size());
}

constexpr uint32_t fz_row_flags[4] = {9, 12, 17, 20};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        fz_seed("plain.bin", 0, fz_wav(1000, 40, false));
        fz_seed("listed.bin", 5, fz_wav(22050, 33, true));
        fz_seed("silent.bin", 2, fz_wav(8000, 0, false));
        std::exit(0);
    }
    const char *const folders[] = {"user", "sounds", nullptr};
    fz_enter_folder(folders);
    in_user_settings.engine_volume = 11;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || !fz_write_file("sounds/fz.wav", data + 1, size - 1))
        return 0;
    // A fresh device each time: the null device's table of buffers is fixed.
    ds_release_sound();
    in_sound_init();
    static SXT_sound_fx slot;
    slot = SXT_sound_fx{};
    const uint8_t row = data[0];
    fz_run([&] {
        wv_read_wav_file("sounds/fz.wav", &slot, row & 4 ? DS_CAPS_3D : DS_CAPS_PLAIN, SX_EXPLOSION,
                         fz_row_flags[row & 3], 3600, 3600, 0, 500.0f, 2000.0f);
    });
    std::free(slot.data);
    return 0;
}
