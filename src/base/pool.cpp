// The run's memory: every table is taken once, zero-filled and logged by its label.
#include "base/pool.h"
#include "base/log.h"

#include <cstdlib>

uint32_t in_malloc_total = 0;
char *ut_text_buffer = nullptr;

/*
==================
in_malloc

Every table of the game comes from here once: logged by label, zero-filled, never freed.
==================
*/
void *in_malloc(uint32_t size, const char *label)
{
    LOG_TRACE("Allocating Memory : %s -> %d %x", label, static_cast<int>(size), size);
    ut_diag("\nAllocating Memory : %s -> %d %x", label, static_cast<int>(size), size);
    void *block = std::calloc(size, 1);
    if (!block)
        LOG_FATAL("FAIL to allocate memory");
    // Start-up work on worker threads allocates too.
    __atomic_fetch_add(&in_malloc_total, size, __ATOMIC_RELAXED);
    return block;
}
