// Memory figures for the start-up report, read from /proc/meminfo, and advice on large tables.
#include "host/host.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>

// Every field is zeroed first, so when /proc/meminfo cannot be opened the caller gets zeros and a
// load of 0.
void host_memory_status(HostMemoryStatus *status)
{
    status->load_percent = 0;
    status->total_phys = 0;
    status->avail_phys = 0;
    FILE *fp = std::fopen("/proc/meminfo", "r");
    if (!fp)
        return;
    char line[256];
    unsigned long long kb = 0;
    while (std::fgets(line, sizeof line, fp)) {
        // The meminfo values are in kB, so MemTotal 16384000 kB is stored as 16777216000 bytes.
        if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1)
            status->total_phys = kb * 1024ull;
        else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
            status->avail_phys = kb * 1024ull;
    }
    std::fclose(fp);
    // Without MemTotal this would divide by zero, and an available figure above the total would
    // make the load negative, so both cases keep load 0. Because the available share truncates,
    // the load rounds up: for total 3 and available 1, 100 - 33 = 67.
    if (status->total_phys > 0 && status->avail_phys <= status->total_phys)
        status->load_percent =
            static_cast<uint32_t>(100 - (status->avail_phys * 100) / status->total_phys);
}

void host_advise_large_table(void *block, size_t bytes)
{
    // Only whole huge pages inside the block can be advised.
    constexpr uintptr_t huge = 2u << 20;
    // Start rounds the block up to a 2 MiB boundary and end rounds its end down. For block
    // 0x1F0000 and bytes 0x500000, start is 0x200000 and end is 0x600000, so two huge pages are
    // advised.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(huge - 1);
#ifdef MADV_HUGEPAGE
    // A null block, or one too small to hold a whole aligned huge page, gives nothing to advise.
    // The result of madvise is ignored.
    if (block && end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#endif
}
