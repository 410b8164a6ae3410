// The run's pools come zeroed from the allocator, whatever the heap held before, and are counted.
#include "base/pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

bool all_zero(const void *block, size_t size)
{
    const auto *p = static_cast<const unsigned char *>(block);
    for (size_t i = 0; i < size; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

TEST(Pool, BlocksStartZeroedAndAreCounted)
{
    // Leave dirty memory behind in the heap for small and mapped sizes alike, so that a block
    // the allocator hands out again would show it.
    for (size_t size : {size_t{4096}, size_t{200000}, size_t{48u << 20}}) {
        void *dirty = std::malloc(size);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xA5, size);
        std::free(dirty);
    }
    const uint32_t before = in_malloc_total;
    uint32_t taken = 0;
    for (uint32_t size : {1u, 4096u, 200000u, 48u << 20}) {
        void *block = in_malloc(size, "Pool Test");
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(all_zero(block, size)) << size << " bytes";
        taken += size;
        std::free(block); // the game keeps its pools for the run; the test gives them back
    }
    EXPECT_EQ(in_malloc_total - before, taken);
}

} // namespace
