// The harness variables that tests, tools and benchmarks set; the game itself reads no command line.
#include "host/host.h"

#include <cerrno>
#include <cstdlib>

const char *host_env_text(const char *name)
{
    return std::getenv(name);
}

int host_env_int(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < -2147483647L || value > 2147483647L)
        return fallback;
    return static_cast<int>(value);
}

bool host_batching()
{
    static const bool on = host_env_int("DEEPFIELD_NO_BATCH", 0) == 0;
    return on;
}
