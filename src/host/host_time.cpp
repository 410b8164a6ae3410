// Millisecond ticks and the high-resolution counter, from the monotonic clock.
#include "host/host.h"

#include <ctime>

// When set, this replaces the clock for host_tick_count only. The performance counter always reads
// the monotonic clock.
static uint32_t (*host_tick_override)() = nullptr;

static uint64_t host_monotonic_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint32_t host_tick_count()
{
    if (host_tick_override)
        return host_tick_override();
    // Nanoseconds are cut to milliseconds and then to 32 bits, so the count wraps every 2^32 ms,
    // about 49.7 days.
    return static_cast<uint32_t>(host_monotonic_ns() / 1000000ull);
}

uint64_t host_perf_counter()
{
    return host_monotonic_ns();
}

// The counter counts nanoseconds, so its frequency is 10^9 per second.
uint64_t host_perf_frequency()
{
    return 1000000000ull;
}

void host_set_tick_source(uint32_t (*source)())
{
    host_tick_override = source;
}

// While this is set, the wall time is host_wall_seconds and is broken down as UTC, so the calendar
// fields do not depend on the machine's time zone.
static bool host_wall_fixed = false;
static int64_t host_wall_seconds = 0;

int64_t host_wall_time(struct tm *fields)
{
    time_t now = host_wall_fixed ? static_cast<time_t>(host_wall_seconds) : time(nullptr);
    if (fields) {
        *fields = {};
        if (host_wall_fixed)
            gmtime_r(&now, fields);
        else
            localtime_r(&now, fields);
    }
    return static_cast<int64_t>(now);
}

void host_fix_wall_time(int64_t seconds)
{
    host_wall_fixed = true;
    host_wall_seconds = seconds;
}

void host_release_wall_time()
{
    host_wall_fixed = false;
}
