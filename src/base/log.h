// Log entries, the trace ring, the diagnostics log and the fatal exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern uint32_t ut_trace_file_on;
extern uint32_t ut_trace_ring_on;
extern uint32_t ut_warnings_on;

constexpr int UT_TRACE_LINES = 1000;
constexpr int UT_TRACE_LINE_LEN = 500;

struct UTT_trace_ring {
    char (*lines)[UT_TRACE_LINE_LEN]; // 1000 lines, one block from the general heap
    uint32_t index;                   // next line to write, which is also the oldest
};
extern UTT_trace_ring ut_trace_ring;

// Exit statuses: a failure must never report success, so each way out has its own.
constexpr int GAME_EXIT_FATAL = 1;
constexpr int GAME_EXIT_CRASH = 2;
constexpr int GAME_EXIT_STARTUP = 3;

#define UT_PRINTF(fmt_index) __attribute__((format(printf, fmt_index, fmt_index + 1)))

void ut_log_error(const char *file, int line, const char *function, const char *format, ...)
    UT_PRINTF(4);
[[noreturn]] void ut_log_fatal(const char *file, int line, const char *function,
                               const char *format, ...) UT_PRINTF(4);
// Called after a fatal entry is written, before the exit. The game never sets it; the fuzz targets
// set it to throw, so that a refused file ends one input and not the whole run.
extern void (*ut_fatal_hook)();
void ut_log_warning(const char *function, const char *format, ...) UT_PRINTF(2);
void ut_log_trace(const char *function, const char *format, ...) UT_PRINTF(2);

// The entry's function name is the logging function's own; the _AS forms name another.
#define LOG_ERROR(...) ut_log_error(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define LOG_ERROR_AS(function, ...) ut_log_error(__FILE__, __LINE__, function, __VA_ARGS__)
#define LOG_FATAL(...) ut_log_fatal(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define LOG_FATAL_AS(function, ...) ut_log_fatal(__FILE__, __LINE__, function, __VA_ARGS__)
#define LOG_WARNING(...) ut_log_warning(__func__, __VA_ARGS__)
#define LOG_TRACE(...) ut_log_trace(__func__, __VA_ARGS__)
#define LOG_TRACE_AS(function, ...) ut_log_trace(function, __VA_ARGS__)

// A text read from a file, as a log entry may show it: printable ASCII kept, every other byte as
// \xNN, at most UT_LOG_TEXT_CHARS bytes of it and then "..." when more follows. `size` bounds the
// read, so a field without its terminator is safe.
constexpr size_t UT_LOG_TEXT_CHARS = 64;
struct UTT_log_text {
    char text[UT_LOG_TEXT_CHARS * 4 + 4];
};
UTT_log_text ut_log_text(const char *text, size_t size = UT_LOG_TEXT_CHARS + 1);

void ut_start_logs();
void ut_restart_trace_file();
void ut_init_trace_ring();
// Appends the ring, oldest line first, and the last second to the trace file (the crash exit).
void ut_write_trace_dump();
// The diagnostics log, open for the whole run; nullptr when it could not be opened.
void ut_open_diag_log(const char *mode);
void ut_close_diag_log();
void ut_diag(const char *format, ...) UT_PRINTF(1);
FILE *ut_diag_file(); // for writers that take a file; nullptr while closed

// The desktop's accessibility hot keys, switched off for the run and back on at every exit.
void ut_save_access_keys();
void ut_disable_access_keys();
void ut_restore_access_keys();
