// Log entries, the trace ring, the diagnostics log and the fatal exit.
#include "base/log.h"
#include "base/clock.h"
#include "base/log_hold.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

uint32_t ut_trace_file_on = 0;
uint32_t ut_trace_ring_on = 1;
uint32_t ut_warnings_on = 0;
UTT_trace_ring ut_trace_ring = {nullptr, 0};

void (*ut_fatal_hook)() = nullptr;

static FILE *ut_diag_fp = nullptr;

// Entries of a thread whose log is held, in the order they were made.
struct UTT_held_log {
    enum Target { ERROR, WARN, TRACE_FILE, TRACE_RING };
    struct Entry {
        Target target;
        std::string text;
    };
    std::vector<Entry> entries;
    FILE *diag = nullptr; // the diagnostics text, in memory
    char *diag_text = nullptr;
    size_t diag_size = 0;
};

static thread_local UTT_held_log *ut_held = nullptr;

static std::string ut_format(const char *format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

static const char *const ut_error_file = "error_fl.txt";
static const char *const ut_warn_file = "warn_fl.txt";
static const char *const ut_trace_file = "trace_fl.txt";

/* ---- accessibility hot keys: Linux has none to switch off; the call sites stay ---- */

void ut_save_access_keys() {}
void ut_disable_access_keys() {}
void ut_restore_access_keys() {}

/*
==================
ut_start_logs

Empties and heads the three entry logs; a file that cannot be opened is skipped.
==================
*/
void ut_start_logs()
{
    static const struct {
        const char *path;
        const char *head;
    } logs[] = {{ut_error_file, "\nSTART ERROR"},
                {ut_warn_file, "\nSTART WARNINGS"},
                {ut_trace_file, "\nSTART TRACE"}};
    for (const auto &log : logs) {
        FILE *fp = std::fopen(log.path, "w");
        if (!fp)
            continue;
        std::fputs(log.head, fp);
        std::fclose(fp);
    }
}

/*
==================
ut_restart_trace_file

While tracing to the file it holds only the current frame's trace.
==================
*/
void ut_restart_trace_file()
{
    if (!ut_trace_file_on)
        return;
    FILE *fp = std::fopen(ut_trace_file, "w");
    if (!fp)
        return;
    std::fputs("\nSTART TRACE", fp);
    std::fclose(fp);
}

static std::string ut_entry_head(const char *file, int line, const char *function)
{
    char head[512];
    if (file)
        std::snprintf(head, sizeof head, "\n\nFILE     : %s Line %d", file, line);
    else
        std::snprintf(head, sizeof head, "\n");
    std::string text = head;
    std::snprintf(head, sizeof head, "\nFUNCTION : %s ( %d)\n", function,
                  static_cast<int>(game_seconds));
    return text + head;
}

static void ut_write_entry(const char *path, const char *file, int line, const char *function,
                           const char *format, va_list args)
{
    if (ut_held) {
        UTT_held_log::Target target = path == ut_error_file  ? UTT_held_log::ERROR
                                      : path == ut_warn_file ? UTT_held_log::WARN
                                                             : UTT_held_log::TRACE_FILE;
        ut_held->entries.push_back(
            {target, ut_entry_head(file, line, function) + ut_format(format, args)});
        return;
    }
    FILE *fp = std::fopen(path, "a+");
    if (!fp)
        return;
    if (file)
        std::fprintf(fp, "\n\nFILE     : %s Line %d", file, line);
    else
        std::fputs("\n", fp);
    std::fprintf(fp, "\nFUNCTION : %s ( %d)\n", function, static_cast<int>(game_seconds));
    std::vfprintf(fp, format, args);
    std::fclose(fp);
}

void ut_log_error(const char *file, int line, const char *function, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    ut_write_entry(ut_error_file, file, line, function, format, args);
    va_end(args);
}

void ut_log_fatal(const char *file, int line, const char *function, const char *format, ...)
{
    // A fatal entry is written at once even while the thread's log is held, after what the thread
    // held: the run ends here.
    if (UTT_held_log *held = ut_held) {
        ut_held = nullptr;
        ut_write_held_log(held);
    }
    va_list args;
    va_start(args, format);
    ut_write_entry(ut_error_file, file, line, function, format, args);
    va_end(args);
    if (ut_fatal_hook)
        ut_fatal_hook();
    ut_restore_access_keys();
    std::fflush(nullptr);
    // A fatal error ends with a status of its own, never 0, so whatever started the game sees it
    // failed.
    std::_Exit(GAME_EXIT_FATAL);
}

void ut_log_warning(const char *function, const char *format, ...)
{
    if (!ut_warnings_on)
        return;
    va_list args;
    va_start(args, format);
    ut_write_entry(ut_warn_file, nullptr, 0, function, format, args);
    va_end(args);
}

void ut_log_trace(const char *function, const char *format, ...)
{
    if (ut_trace_file_on) {
        va_list args;
        va_start(args, format);
        ut_write_entry(ut_trace_file, nullptr, 0, function, format, args);
        va_end(args);
    }
    if (ut_trace_ring_on && ut_trace_ring.lines && ut_held) {
        char head[UT_TRACE_LINE_LEN];
        std::snprintf(head, sizeof head, "\n\nFUNCTION : %s ( %d)\n", function,
                      static_cast<int>(game_seconds));
        va_list args;
        va_start(args, format);
        ut_held->entries.push_back({UTT_held_log::TRACE_RING, head + ut_format(format, args)});
        va_end(args);
    } else if (ut_trace_ring_on && ut_trace_ring.lines) {
        char *line = ut_trace_ring.lines[ut_trace_ring.index];
        int head = std::snprintf(line, UT_TRACE_LINE_LEN, "\n\nFUNCTION : %s ( %d)\n", function,
                                 static_cast<int>(game_seconds));
        if (head >= 0 && head < UT_TRACE_LINE_LEN - 1) {
            va_list args;
            va_start(args, format);
            std::vsnprintf(line + head, static_cast<size_t>(UT_TRACE_LINE_LEN - head), format, args);
            va_end(args);
        }
        ut_trace_ring.index = (ut_trace_ring.index + 1) % UT_TRACE_LINES;
    }
}

/*
==================
ut_init_trace_ring

Taken from the general heap, not a labelled pool: it must exist before the pools are made.
==================
*/
void ut_init_trace_ring()
{
    if (!ut_trace_ring.lines)
        ut_trace_ring.lines =
            static_cast<char(*)[UT_TRACE_LINE_LEN]>(std::calloc(UT_TRACE_LINES, UT_TRACE_LINE_LEN));
    else
        std::memset(ut_trace_ring.lines, 0, UT_TRACE_LINES * UT_TRACE_LINE_LEN);
    ut_trace_ring.index = 0;
}

void ut_open_diag_log(const char *mode)
{
    ut_close_diag_log();
    ut_diag_fp = std::fopen("diag_fl.txt", mode);
}

FILE *ut_diag_file()
{
    if (ut_held && ut_diag_fp) {
        if (!ut_held->diag)
            ut_held->diag = open_memstream(&ut_held->diag_text, &ut_held->diag_size);
        return ut_held->diag;
    }
    return ut_diag_fp;
}

void ut_close_diag_log()
{
    if (ut_diag_fp) {
        std::fclose(ut_diag_fp);
        ut_diag_fp = nullptr;
    }
}

void ut_diag(const char *format, ...)
{
    FILE *fp = ut_diag_file();
    if (!fp)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(fp, format, args);
    va_end(args);
}

/*
==================
ut_write_trace_dump

The crash exit's part of the trace file: the ring from its oldest line and the last second.
==================
*/
void ut_write_trace_dump()
{
    FILE *fp = std::fopen(ut_trace_file, "a+");
    if (fp) {
        std::fputs("\n\n\nDUMP>>>=----------------------------------", fp);
        if (ut_trace_ring.lines) {
            for (int i = 0; i < UT_TRACE_LINES; ++i) {
                const char *line = ut_trace_ring.lines[ut_trace_ring.index];
                if (std::strlen(line) > 2)
                    std::fprintf(fp, "\n%s", line);
                ut_trace_ring.index = (ut_trace_ring.index + 1) % UT_TRACE_LINES;
            }
        }
        std::fprintf(fp, "\n\n\nLAST SECOND %d\n", static_cast<int>(game_seconds));
        std::fclose(fp);
    }
}

/*
==================
ut_hold_log

From here this thread's entries and diagnostics text are kept in memory; ut_write_held_log writes
them where they would have gone, in their order.
==================
*/
UTT_held_log *ut_hold_log()
{
    ut_held = new UTT_held_log;
    return ut_held;
}

UTT_held_log *ut_stop_holding_log()
{
    UTT_held_log *held = ut_held;
    ut_held = nullptr;
    return held;
}

void ut_write_held_log(UTT_held_log *held)
{
    if (!held)
        return;
    for (const UTT_held_log::Entry &e : held->entries) {
        if (e.target == UTT_held_log::TRACE_RING) {
            char *line = ut_trace_ring.lines[ut_trace_ring.index];
            std::snprintf(line, UT_TRACE_LINE_LEN, "%s", e.text.c_str());
            ut_trace_ring.index = (ut_trace_ring.index + 1) % UT_TRACE_LINES;
            continue;
        }
        const char *path = e.target == UTT_held_log::ERROR  ? ut_error_file
                           : e.target == UTT_held_log::WARN ? ut_warn_file
                                                            : ut_trace_file;
        if (FILE *fp = std::fopen(path, "a+")) {
            std::fputs(e.text.c_str(), fp);
            std::fclose(fp);
        }
    }
    if (held->diag) {
        std::fclose(held->diag);
        if (ut_diag_fp && held->diag_size)
            std::fwrite(held->diag_text, 1, held->diag_size, ut_diag_fp);
        std::free(held->diag_text);
    }
    delete held;
}

/*
==================
ut_log_text

Damaged files hold anything; an entry that copied their bytes raw could carry control codes and
hundreds of characters into error_fl.txt. A null text shows as empty.
==================
*/
UTT_log_text ut_log_text(const char *text, size_t size)
{
    UTT_log_text out = {};
    size_t used = 0, i = 0;
    for (; text && i < size && text[i] && i < UT_LOG_TEXT_CHARS; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c <= 0x7E)
            out.text[used++] = static_cast<char>(c);
        else
            used += static_cast<size_t>(std::snprintf(out.text + used, sizeof out.text - used, "\\x%02X", c));
    }
    if (text && i < size && text[i])
        std::memcpy(out.text + used, "...", 4);
    return out;
}
