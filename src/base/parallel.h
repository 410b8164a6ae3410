// Work split across the machine's cores, for loops whose iterations share nothing they write.
#pragma once
#include <cstdint>
#include <functional>

// Threads a split may use: 0 picks the core count (at most 8), 1 runs every split on the calling
// thread. Tests set 1 to compare the one-thread result with the split one.
extern uint32_t ut_parallel_threads;

// Calls band(first, last) over consecutive bands that cover [0, count) once each, on several
// threads when the count is at least min_split, and returns when every band is done. Each band
// must write only its own rows and read nothing another band writes, so the result is the same
// bytes whatever the split.
void ut_parallel_rows(uint32_t count, uint32_t min_split, const std::function<void(uint32_t, uint32_t)> &band);
