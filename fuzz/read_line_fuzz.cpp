// Fuzz target of the line reader that every line-based text file goes through: each line it gives
// is terminated inside its buffer, is no comment and no blank line.
#include "fuzz_support.h"
#include "base/read_line.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        const char text[] = "# comment\n\nword one\r\nword two\r\r\n  \t\n" "last without end";
        fz_write_seed("lines.txt", reinterpret_cast<const uint8_t *>(text), sizeof text - 1);
        std::exit(0);
    }
    fz_enter_folder(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("lines.txt", data, size))
        return 0;
    fz_run([] {
        FILE *fp = std::fopen("lines.txt", "rb");
        if (!fp)
            return;
        // One guard byte past the buffer: a read must never reach it.
        char buffer[IN_LINE_SIZE + 1];
        buffer[IN_LINE_SIZE] = '\x5A';
        while (in_read_line(fp, buffer) == 0) {
            size_t n = strnlen(buffer, IN_LINE_SIZE);
            if (n >= IN_LINE_SIZE || buffer[IN_LINE_SIZE] != '\x5A')
                std::abort();
            size_t lead = std::strspn(buffer, " \t\n\r\v\f");
            if (lead == n || buffer[lead] == '#')
                std::abort(); // a blank line or a comment came back
        }
        std::fclose(fp);
    });
    return 0;
}
