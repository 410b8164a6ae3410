// Memory figures for the start-up report, read from /proc/meminfo.
#include "host/host.h"

#include <cstdio>
#include <cstring>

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
        if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1)
            status->total_phys = kb * 1024ull;
        else if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
            status->avail_phys = kb * 1024ull;
    }
    std::fclose(fp);
    if (status->total_phys > 0 && status->avail_phys <= status->total_phys)
        status->load_percent =
            static_cast<uint32_t>(100 - (status->avail_phys * 100) / status->total_phys);
}
