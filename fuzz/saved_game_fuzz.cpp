// Fuzz target of the saved-game validation and head readers. A leading mode byte takes the rest as
// 0: patches (u32 offset modulo the image size, a length 1-16, that many bytes) laid over a sound
// image, checked in the full and jump scopes (a sound one's window records then laid over a chain
// of three windows, for each set) and undone; 1: a truncation of the sound image to a
// u32 length; 2: raw bytes given to the preview check and, as a file, to the head readers.
#include "fuzz_support.h"
#include "../tests/screens/options/save_fixture.h"

#include "base/screen.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> fz_image;
std::vector<uint8_t> fz_sound;

uint32_t fz_planets(uint32_t, uint32_t) { return 3; }
const SVT_limits fz_limits = {10, 20, fz_planets};

// Three windows titled "", "A" and "B", linked as a screen's z-order chain.
WNT_window *fz_window_chain()
{
    static WNT_window windows[3];
    for (int k = 0; k < 3; ++k) {
        windows[k] = WNT_window{};
        windows[k].title[0] = k ? static_cast<char>('A' + k - 1) : '\0';
        windows[k].previous = k ? &windows[k - 1] : nullptr;
        windows[k].next = k < 2 ? &windows[k + 1] : nullptr;
    }
    return &windows[1];
}

uint32_t fz_u32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const char *const folders[] = {"user", "user/saves", nullptr};
    fz_enter_folder(folders);
    fz_sound = sv_fixture_image();
    fz_image = fz_sound;
    sv_init();
    sc_screen.width = 1280, sc_screen.height = 1024;
    if (fz_seed_folder()) {
        const uint8_t sound[1] = {0};
        fz_write_seed("sound.bin", sound, 1);
        const uint8_t port[] = {0, 0x3C, 0xC1, 0x04, 0x00, 3, 0x24, 0, 0, 0}; // the player's port set to 36
        fz_write_seed("port.bin", port, sizeof port);
        std::vector<uint8_t> head(1 + 400);
        head[0] = 2;
        std::memcpy(head.data() + 1, fz_sound.data(), 400);
        fz_write_seed("head.bin", head.data(), head.size());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data, --size;
    SVT_fault fault = {};
    if (mode == 0) {
        struct Undo {
            uint32_t offset, length;
        };
        std::vector<Undo> undo;
        size_t at = 0;
        while (at + 5 <= size) {
            const uint32_t offset = fz_u32(data + at) % SV_IMAGE_SIZE;
            const uint32_t length = 1 + data[at + 4] % 16;
            at += 5;
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>({size_t(length), size - at, size_t(SV_IMAGE_SIZE - offset)}));
            std::memcpy(fz_image.data() + offset, data + at, n);
            undo.push_back({offset, n});
            at += n;
        }
        fz_run([&] {
            if (sv_check_image(fz_image.data(), fz_image.size(), fz_limits, SV_SCOPE_FULL, &fault) == SV_SOUND)
                for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
                    ld_load_windows(fz_image.data(), set, fz_window_chain());
            sv_check_image(fz_image.data(), fz_image.size(), fz_limits, SV_SCOPE_JUMP, &fault);
            sv_check_image(fz_image.data(), fz_image.size(), fz_limits, SV_SCOPE_PREVIEW, &fault);
        });
        for (const Undo &u : undo)
            std::memcpy(fz_image.data() + u.offset, fz_sound.data() + u.offset, u.length);
    } else if (mode == 1) {
        const size_t length = size >= 4 ? fz_u32(data) % (SV_IMAGE_SIZE + 2) : 0;
        fz_run([&] {
            sv_check_image(fz_sound.data(), std::min<size_t>(length, fz_sound.size()), fz_limits, SV_SCOPE_FULL,
                           &fault);
            sv_check_image(fz_sound.data(), std::min<size_t>(length, fz_sound.size()), fz_limits,
                           SV_SCOPE_PREVIEW, &fault);
        });
    } else {
        // The raw bytes as the start of a file: the preview check over a cleared head, and the
        // head readers of the assets transfer over the bytes as a file.
        std::vector<uint8_t> head(SV_THUMB + SV_THUMB_ROOM, 0);
        std::memcpy(head.data(), data, std::min(size, head.size()));
        fz_run([&] { sv_check_image(head.data(), head.size(), fz_limits, SV_SCOPE_PREVIEW, &fault); });
        if (fz_write_file("user/saves/fuzz.sav", data, size)) {
            char message[LD_MESSAGE_SIZE];
            static KZSHT_ship ship;
            fz_run([&] {
                ld_load_assets("user/saves/fuzz.sav", message);
                ld_load_status("user/saves/fuzz.sav", message, &ship);
            });
        }
    }
    return 0;
}
