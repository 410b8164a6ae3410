// Window and message pump, ticks, performance counter, memory status, crash guard and the harness variables.
#pragma once
#include <cstddef>
#include <cstdint>


// Window messages, numbered as the game's window procedure knows them.
constexpr uint32_t HOST_WM_NULL = 0x0000;
constexpr uint32_t HOST_WM_CREATE = 0x0001;
constexpr uint32_t HOST_WM_DESTROY = 0x0002;
constexpr uint32_t HOST_WM_PAINT = 0x000F;
constexpr uint32_t HOST_WM_CLOSE = 0x0010;
constexpr uint32_t HOST_WM_QUIT = 0x0012;

struct HostMsg {
    uint32_t message;
    uint64_t wparam;
    int64_t lparam;
};

using HostWndProc = int64_t (*)(uint32_t message, uint64_t wparam, int64_t lparam);

/* ---- window and message pump (host_window.cpp, with the back-end's native part) ---- */
int host_register_class(const char *class_name, HostWndProc proc);
// Creates the program's one window; sends the creation message. 1 on success, 0 on failure.
int host_create_window(const char *title, int width, int height);
int host_window_exists();
const char *host_window_title();
void host_destroy_window();
// Never blocks: 1 when a message was removed into msg, 0 when none was waiting.
int host_peek_message(HostMsg *msg);
void host_dispatch_message(const HostMsg *msg);
int64_t host_send_message(uint32_t message, uint64_t wparam, int64_t lparam);
int64_t host_def_window_proc(uint32_t message, uint64_t wparam, int64_t lparam);
void host_post_message(uint32_t message, uint64_t wparam, int64_t lparam);
void host_post_quit_message(int exit_code);
void host_show_cursor(int show);
// Shows the finished frame (the flip of the primary surface until the display layer takes over).
int host_present_frame();

/* ---- back-end native part (sdl_window.cpp / null_window.cpp) ---- */
int hostn_create_window(const char *title, int width, int height);
void hostn_destroy_window();
void hostn_pump_events(); // turns native events into posted messages
void hostn_show_cursor(int show);
int hostn_present_frame();

/* ---- timing (host_time.cpp) ---- */
// Milliseconds, 32 bits, wrapping like GetTickCount: compare with unsigned differences only.
uint32_t host_tick_count();
uint64_t host_perf_counter();
uint64_t host_perf_frequency();
// Tests replace the clock; nullptr restores the real one.
void host_set_tick_source(uint32_t (*source)());
// Seconds since 1970 of the wall clock and, when fields is not null, its calendar fields: local
// time, or UTC once a test has fixed the clock (host_fix_wall_time) to a value it then keeps.
struct tm;
int64_t host_wall_time(struct tm *fields);
void host_fix_wall_time(int64_t seconds);
void host_release_wall_time(); // the system's clock again

/* ---- system information (host_system.cpp) ---- */
struct HostMemoryStatus {
    uint32_t load_percent;
    uint64_t total_phys;
    uint64_t avail_phys;
};
void host_memory_status(HostMemoryStatus *status);
// The file system holding a path: its mount point as the volume name, its id as the serial number
// and its type. 0 when known; on failure the names are "UNKNOWN" and the serial 0.
struct HostVolumeInfo {
    char name[100];
    uint32_t serial;
    char file_system[100];
};
int host_volume_info(const char *path, HostVolumeInfo *info);
// Asks the system to back a large table filled in one pass with huge pages, so that its first
// touch takes a few page faults rather than thousands. Only advice: nothing changes if refused.
void host_advise_large_table(void *block, size_t bytes);

/* ---- crash guard (host_guard.cpp) ---- */
// Runs fn(arg) with processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) caught.
// Returns 0 when fn returned, 1 when it faulted. A fault outside any guard ends the program
// at once with status 2, so a fault inside the crash dump cannot loop.
int host_guarded_call(void (*fn)(void *), void *arg);
void host_install_fault_handlers();

/* ---- harness variables (host_env.cpp) ---- */
// The value of an integer variable, or fallback when it is unset or not a whole number.
int host_env_int(const char *name, int fallback);
const char *host_env_text(const char *name); // nullptr when unset
// DEEPFIELD_NO_BATCH=1 turns off the shared-buffer drawing paths (static batches, instancing, the
// windows' GPU-drawn shading, skipped covered passes) so their pictures can be compared with the
// plain per-object drawing. Read once.
bool host_batching();

/* ---- observation file for tests (host_dump.cpp) ---- */
// Opens the file DEEPFIELD_DUMP names, emptied; 0 when it is open or no file is asked for, 1 when
// it cannot be written. Each line reads "FRAME TAG VALUES"; with no file, lines go nowhere.
int host_dump_open();
void host_dump_open_stdout(); // the same lines on standard output, for tools
int host_dump_active();
void host_dump_set_frame(uint32_t frame);
void host_dump_line(const char *tag, const char *format, ...) __attribute__((format(printf, 2, 3)));
void host_dump_close();
