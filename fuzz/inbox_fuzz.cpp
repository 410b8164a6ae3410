// Fuzz target of the inbox's stored form: three counters and up to 100 stored messages, restored
// as a saved game will, checked, then listed, shown, deleted from and posted to.
#include "fuzz_support.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "ui/ui.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads four bytes as a little-endian value, the order the seed writer below uses; bytes 02 00 00
// 00 give 2.
uint32_t fz_u32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A fixed time, so every message added gets the same stamp and an input replays identically.
int64_t fz_clock()
{
    return 1700000000;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fz_enter_folder(nullptr);
    msg_init();
    // Set after msg_init, so both the seed's messages and each input's added message use this
    // clock.
    msg_clock = fz_clock;
    if (fz_seed_folder()) {
        msg_add_message("Contract", "Navy", "Report to the station.");
        msg_add_message("Cargo", "Trader", "Ten tonnes of ore wait for you.");
        // Twelve bytes of counters, then one fixed-size record for each of the two messages just
        // added.
        std::vector<uint8_t> bytes(12 + 2 * MSG_RECORD_SIZE);
        for (int i = 0; i < 3; ++i) {
            // The counters go in the order count, next, selected, which the input reader takes
            // from offsets 0, 4 and 8.
            uint32_t v = i == 0 ? msg_count : i == 1 ? msg_next : msg_selected;
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
        }
        for (uint32_t m = 0; m < 2; ++m)
            msg_write_message(&msg_messages[m], bytes.data() + 12 + m * MSG_RECORD_SIZE);
        fz_write_seed("two.bin", bytes.data(), bytes.size());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 12)
        return 0;
    // Clears every slot, so records from the previous input don't carry over.
    std::memset(msg_messages, 0, MSG_MAX_MESSAGES * sizeof(MSGT_message));
    msg_count = fz_u32(data);
    msg_next = fz_u32(data + 4);
    msg_selected = fz_u32(data + 8);
    // Trailing bytes short of a whole record are ignored; 12 bytes plus 2.5 records' worth reads
    // 2.
    size_t records = (size - 12) / MSG_RECORD_SIZE;
    for (size_t i = 0; i < records && i < MSG_MAX_MESSAGES; ++i)
        msg_read_message(data + 12 + i * MSG_RECORD_SIZE, &msg_messages[i]);
    fz_run([&] {
        // The counters are taken as given, so they may not match the records; a refused image ends
        // the input before any listing.
        if (!msg_check_restored())
            return;
        msg_build_list();
        msg_show_message();
        // The id comes from the list just built.
        if (msg_count > 0)
            msg_delete_message(msg_list[0].id);
        msg_add_message("Fuzz", "Target", "A message after the restore.");
        msg_build_list();
        msg_show_message();
    });
    return 0;
}
