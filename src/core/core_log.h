// Log entries, the trace ring, the crash dump, the profiler and whole-file I/O.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

/* ---- logs (utility.cpp) ---- */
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

#define UT_PRINTF(fmt_index) __attribute__((format(printf, fmt_index, fmt_index + 1)))

void ut_log_error(const char *file, int line, const char *function, const char *format, ...)
    UT_PRINTF(4);
[[noreturn]] void ut_log_fatal(const char *file, int line, const char *function,
                               const char *format, ...) UT_PRINTF(4);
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

void ut_start_logs();
void ut_restart_trace_file();
void ut_init_trace_ring();
// The diagnostics log, open for the whole run; nullptr when it could not be opened.
void ut_open_diag_log(const char *mode);
void ut_close_diag_log();
void ut_diag(const char *format, ...) UT_PRINTF(1);
FILE *ut_diag_file(); // for writers that take a file; nullptr while closed
[[noreturn]] void DUMP(int crash_save);

/* ---- profiler (utility.cpp) ---- */
constexpr int UT_PROFILE_SLOTS = 200;

struct UTT_profile_slot {
    char name[104];
    uint64_t start_count;
    uint64_t end_count;
    uint64_t frame_sum;
    uint64_t total;
    uint32_t frames;
};
extern UTT_profile_slot ut_profile_slots[UT_PROFILE_SLOTS];

enum : int {
    UT_PROF_TOTAL = 0,
    UT_PROF_MAIN = 1,
    UT_PROF_DRAW_VIEW = 2,
    UT_PROF_DRAW_VIEW_OTHER = 3,
    UT_PROF_GENERAL_CPU = 4,
    UT_PROF_RNDD_START_DD = 5,
    UT_PROF_ADVERTS = 6,
    UT_PROF_DIRECT_INPUT = 7,
    UT_PROF_DRAW_WINDOWS = 8,
    UT_PROF_MOVE_OBJECTS = 9,
    UT_PROF_SOUND_FX = 10,
    UT_PROF_RENDER_SCENE = 11,
};

void ut_start_profile(int slot);
void ut_end_profile(int slot);
void ut_clear_profile();
void ut_clear_frame_profile();
void ut_fold_profile();
// Writes one line per timed slot to path (name, frames, mean and maximum ms per frame).
int ut_write_profile_report(const char *path);

/* ---- files and text (utility.cpp) ---- */
int ut_load_file(const char *path, void *buffer, size_t size);
int ut_save_file(const char *path, const void *buffer, size_t size);
void ut_lower_case(char *text);
void ut_upper_case(char *text);
