// Fuzz target of the DEEPFIELD_INPUT script: the script read with its bad lines reported, then
// replayed frame by frame into the keyboard, the mouse and the game's commands. Every report must
// name a line of the file by its true number and show that line's own text.
#include "fuzz_support.h"
#include "host/host.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fz_lines;

void fz_report(int line, const char *text, const char *why)
{
    if (line < 1 || static_cast<size_t>(line) > fz_lines.size() || !why || !*why)
        std::abort();
    const std::string &real = fz_lines[static_cast<size_t>(line) - 1];
    if (real.compare(0, std::strlen(text), text) != 0)
        std::abort(); // the text shown is not that line's
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        const char text[] = "# a click and a key\n0 pointer 10 20\n1 mouse 0 0 1\n2 mouse 5 -5 0\n"
                            "3 key DIK_F1 down\r\n4 key 0x1C up\n5 wheel -3\n5 jump 3821\nbad line\n"
                            "2 key DIK_A down\n";
        fz_write_seed("script.txt", reinterpret_cast<const uint8_t *>(text), sizeof text - 1);
        std::exit(0);
    }
    fz_enter_folder(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("script.txt", data, size))
        return 0;
    fz_lines.clear();
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            fz_lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(data[i]);
        }
    }
    if (!line.empty())
        fz_lines.push_back(line);
    fz_run([] {
        if (host_script_open("script.txt", fz_report) != 0)
            return;
        uint8_t keys[256];
        HostDiMouseState mouse;
        HostScriptCommand command;
        for (uint32_t frame = 0; frame <= 64; ++frame) {
            host_script_set_frame(frame == 64 ? UINT32_MAX : frame);
            host_script_keys(keys);
            host_script_take_mouse(&mouse);
            while (host_script_next_command(&command)) {
            }
        }
        host_script_close();
    });
    return 0;
}
