// Fuzz target of the whole-file reader of the binary settings and templates: the first byte picks
// the size asked for, the rest is the file. A file of another size must be refused.
#include "fuzz_support.h"
#include "base/file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        const uint8_t exact[] = {8, 1, 0, 0, 0, 2, 0, 0, 0};
        fz_write_seed("exact.bin", exact, sizeof exact);
        std::exit(0);
    }
    fz_enter_folder(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t wanted = data[0] * 16u + 1u;
    if (!fz_write_file("file.bin", data + 1, size - 1))
        return 0;
    fz_run([&] {
        // The buffer is exactly the size asked for, so ASan sees any write past it.
        std::vector<uint8_t> buffer(wanted);
        int failed = ut_load_file("file.bin", buffer.data(), buffer.size());
        if (!failed && (size - 1 < wanted || std::memcmp(buffer.data(), data + 1, wanted) != 0))
            std::abort(); // success reported for a short file, or other bytes than the file's
        if (failed && size - 1 >= wanted)
            std::abort();
    });
    return 0;
}
