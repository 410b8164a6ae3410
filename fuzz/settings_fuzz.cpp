// Fuzz target of the settings files: the first byte picks "user/video.sav", "input.sav",
// "window.sav", "user.sav" or "debug.txt", the rest is that file; then the start-up reads them all.
#include "fuzz_support.h"
#include "base/log.h"
#include "base/settings.h"
#include "core/core_init.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const fz_settings_files[] = {"user/video.sav", "user/input.sav", "user/window.sav",
                                         "user/user.sav", "user/debug.txt"};
constexpr size_t FZ_SETTINGS_COUNT = sizeof fz_settings_files / sizeof fz_settings_files[0];

template <typename T> void fz_seed_record(uint8_t which, const char *name, const T &record)
{
    uint8_t bytes[1 + sizeof(T)];
    bytes[0] = which;
    std::memcpy(bytes + 1, &record, sizeof(T)); // every field is little-endian on the targets' hosts
    fz_write_seed(name, bytes, sizeof bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *const folders[] = {"user", nullptr};
    if (fz_seed_folder()) {
        fz_enter_folder(folders);
        in_load_options(); // no files: every record holds its defaults
        fz_seed_record(0, "video.bin", in_video_settings);
        fz_seed_record(1, "input.bin", in_input_settings);
        fz_seed_record(2, "window.bin", in_window_settings);
        fz_seed_record(3, "user.bin", in_user_settings);
        const char debug[] = "\4# switches\nTRACE\r\nWARN\n";
        fz_write_seed("debug.bin", reinterpret_cast<const uint8_t *>(debug), sizeof debug - 1);
        std::exit(0);
    }
    fz_enter_folder(folders);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    for (const char *file : fz_settings_files)
        std::remove(file);
    if (!fz_write_file(fz_settings_files[data[0] % FZ_SETTINGS_COUNT], data + 1, size - 1))
        return 0;
    fz_run([] { in_load_options(); });
    ut_trace_file_on = 0;
    return 0;
}
