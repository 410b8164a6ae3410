// Stand-ins for core services that the galaxy calls before their own issue lands.
#include "galaxy/galaxy_local.h"

#include <cstdlib>

char *ut_text_buffer = nullptr;

void *in_malloc(uint32_t size, const char *label)
{
    ut_diag("\nAllocating Memory : %s -> %d %x", label, static_cast<int>(size), size);
    void *p = std::calloc(1, size);
    if (!p)
        LOG_FATAL("FAIL to allocate memory");
    return p;
}

void wn_show_progress(const char *, uint32_t, uint32_t) {}
