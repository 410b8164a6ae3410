// Entry, the frame loop and its counters, the window procedure and shutdown.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- frame loop (main.cpp) ---- */
extern uint16_t game_fps;
extern uint16_t game_frames_this_second;
extern uint32_t game_quit_request;
extern uint8_t game_closing;
extern uint8_t game_paused;

constexpr uint32_t GAME_FRAME_MS = 30;    // a pass lasts at least this long by the tick count
constexpr uint32_t GAME_SECOND_MS = 1000; // the second boundary is taken strictly after this
// Unpaced runs count a second every this many frames, as many as paced frames fill one.
constexpr uint32_t GAME_UNPACED_SECOND_FRAMES = GAME_SECOND_MS / GAME_FRAME_MS + 1;

int WinMain();
int64_t WindowProc(uint32_t message, uint64_t wparam, int64_t lparam);
int game_main();
int game_shutdown();
int game_frame_wait_done(uint32_t now, uint32_t pass_start);
int game_second_due(uint32_t now, uint32_t second_stamp);
int game_unpaced_second_due(uint32_t frames_this_second);
// One pass of the frame loop; 0 when the quit message ended the loop.
int game_loop_pass(uint32_t *second_stamp);
void game_loop_reset();
// The crash exit: the trace ring, the logs, the diagnostics dump and, when asked, the crash save.
[[noreturn]] void DUMP(int crash_save);

/* ---- test harness (harness.cpp) ---- */
void hr_open_dump();
void hr_run_script_commands();
// The dump file's "player" line of this frame.
void hr_dump_player();
// The player (and camera) at rest above planet n as the script's "near planet" places it.
bool hr_place_near_planet(int n, const char *height, int sun_angle, int pitch);
// The `hud` line of a frame that drew the cockpit windows.
void hr_dump_hud();
bool hr_take_pointer(int32_t *x, int32_t *y);

/* ---- message inbox (message.cpp) ---- */
constexpr uint32_t MSG_MAX_MESSAGES = 100;
constexpr uint32_t MSG_TEXT_SIZE = 10000;
constexpr int32_t MSG_NEW_MESSAGE_SOUND = 70;  // the new-message sound type

// One message as saved games store it (MSG_RECORD_SIZE bytes).
struct MSGT_message {
    char subject[31];
    char sender[31];
    uint8_t pad[2];
    uint32_t second, minute, hour, day, month;
    uint32_t year; // the local calendar year plus 300
    char text[5000];
};
constexpr uint32_t MSG_RECORD_SIZE = 5088;
static_assert(sizeof(MSGT_message) == MSG_RECORD_SIZE);
static_assert(offsetof(MSGT_message, sender) == 31);
static_assert(offsetof(MSGT_message, second) == 64);
static_assert(offsetof(MSGT_message, year) == 84);
static_assert(offsetof(MSGT_message, text) == 88);

struct WNT_list_item;
struct WNT_window;
extern MSGT_message *msg_messages; // "Messages", a ring: the newest is the slot before msg_next
extern uint32_t msg_count;
extern uint32_t msg_next;
extern uint32_t msg_selected;
extern WNT_list_item msg_list[MSG_MAX_MESSAGES]; // line i: the i-th newest message
extern char msg_text[MSG_TEXT_SIZE];             // the selected message as the windows show it
extern int64_t (*msg_clock)(); // the posting time in seconds since 1970; null: the system clock
void msg_add_message(const char *subject, const char *sender, const char *text);
void msg_delete_message(uint32_t slot);
void msg_build_list();
void msg_show_message();
int msg_check_restored();
// The slot of the record-th oldest message: a save writes the inbox oldest first, so that the
// records 0 to count-1 it holds are the whole ring however it has wrapped.
uint32_t msg_saved_slot(uint32_t record);
void msg_write_message(const MSGT_message *m, uint8_t *out);
void msg_read_message(const uint8_t *in, MSGT_message *m);
// The messages windows that show the inbox are declared in screens/screens.h.

/* ---- planet and city names (name.cpp) ---- */
struct PLT_planet;
constexpr uint32_t NM_END_OF_LIST = 0xFFFFFFFFu;
constexpr uint32_t NM_LIST_COUNT = 23;
constexpr uint32_t NM_MAX_LIST_ENTRIES = 20;
constexpr uint32_t NM_NAME_SIZE = 31;   // a city name keeps its line end
constexpr uint32_t NM_MAX_CITIES = 2000;

struct NMT_name_entry {
    uint32_t type;  // planet type 0-6; NM_END_OF_LIST ends a list
    char name[32];
};
extern uint32_t nm_list_count;
extern char (*nm_city_names)[NM_NAME_SIZE]; // "City Names"
extern uint32_t nm_city_count;
const NMT_name_entry *nm_list(uint32_t i);
void nm_name_planets(PLT_planet *planets, uint32_t count);
void nm_name_cities(PLT_planet *planets, uint32_t count);

/* ---- floating origin, planet approach and dust (navigation.cpp) ---- */
struct SPT_star;
extern float nv_origin_point[3];
extern float nv_origin_offset[3];
extern int32_t nv_near_planets[3];
extern float nv_near_distances[3];
extern int32_t nv_near_ring_planet;
extern float nv_near_ring_distance;
void nv_check_origin();
void nv_det_near_planet();
void nv_reposition_objects(float *origin, float *offset, const float *d);
// Rebuilds the background stars as seen from the current star.
void sp_create_sky();
void sp_clear_points();
uint32_t sp_find_free_line();

/* ---- exploring (navigation.cpp) ---- */
// Marks a planet of the current system explored, counts it for the player and posts the message;
// the last planet of a system also counts and reports the system.
void gldb_set_planet_explored(int star, int planet);
