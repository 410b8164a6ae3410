// The test harness's observation file (DEEPFIELD_DUMP): one line per fact, each headed by its frame and tag.
#include "host/host.h"

#include <cstdarg>
#include <cstdio>

namespace {

FILE *dump_file = nullptr;
uint32_t dump_frame = 0;

} // namespace

int host_dump_open()
{
    host_dump_close();
    const char *path = host_env_text("DEEPFIELD_DUMP");
    if (!path || !*path)
        return 0;
    dump_file = std::fopen(path, "w");
    if (!dump_file)
        return 1;
    // Line buffered, so that a run that ends in a crash still leaves every line it reached.
    std::setvbuf(dump_file, nullptr, _IOLBF, 0);
    return 0;
}

void host_dump_open_stdout()
{
    host_dump_close();
    dump_file = stdout;
}

int host_dump_active()
{
    return dump_file != nullptr;
}

void host_dump_set_frame(uint32_t frame)
{
    dump_frame = frame;
}

void host_dump_line(const char *tag, const char *format, ...)
{
    if (!dump_file)
        return;
    std::fprintf(dump_file, "%u %s", dump_frame, tag);
    if (format && *format) {
        std::fputc(' ', dump_file);
        va_list args;
        va_start(args, format);
        std::vfprintf(dump_file, format, args);
        va_end(args);
    }
    std::fputc('\n', dump_file);
}

void host_dump_close()
{
    if (dump_file && dump_file != stdout)
        std::fclose(dump_file);
    else if (dump_file)
        std::fflush(dump_file);
    dump_file = nullptr;
}
