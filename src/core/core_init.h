// Start-up phases, the player's design, the settings loaders and the core's own start-ups.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

/* ---- start-up phases (init.cpp) ---- */
int init_app();
int in_game_init();
void in_initialise();
void in_det_start_star_id();
void in_create_object_types();
void in_create_objects();
// Gives the flight code the frame's camera, jumps and target display.
void in_set_flight_hooks();
// Connects what the star systems ask of the application (init_systems.cpp).
void in_connect_systems();
void in_create_user_ship();
// Allocates the game's tables once; tools that build systems call it too.
void in_allocate_pools();
void in_restart_game();
int in_refresh_conditions();
int in_sound_init(); // init_sound.cpp

// The start-ups that in_game_init and in_initialise call, in their order.
struct INT_startup {
    const char *name;
    void (*start)();
};
constexpr int IN_DEVICE_STARTUPS = 7;
constexpr int IN_MODULE_STARTUPS = 27;
extern INT_startup in_device_startups[IN_DEVICE_STARTUPS];
extern INT_startup in_module_startups[IN_MODULE_STARTUPS];
// The catalogue's read, started beside the media loads and taken by the galaxy's start-up (tests
// that fake the module start-ups replace it too).
extern void (*in_catalogue_load)();

// The start star as a catalogue number (-1 none), chosen into the current star at start-up.
extern int32_t in_start_hip_id;
constexpr int IN_DESIGN_NAME_SIZE = 32;
// The player's design template and category live beside the Ship Database, where the ship yard
// (below the core) exchanges them; the core reads them there under its own names.
extern char (&in_user_ship_design)[IN_DESIGN_NAME_SIZE]; // the player's ship design template
extern char in_system_ship_design[IN_DESIGN_NAME_SIZE]; // the same name for the system's designs
extern uint32_t &in_user_ship_class;
struct SDSHT_ship_design;
extern SDSHT_ship_design in_user_design; // the player's design
extern uint32_t in_jump_time;            // game_seconds at the last jump

void in_load_options();
void in_load_debug_options();
void in_load_video_settings();
void in_load_input_settings();
void in_load_window_settings();
void in_load_user_settings();
// Each writes its live record whole under "user/"; 0 when written, 1 when the write failed (logged).
int in_save_video_settings();
int in_save_input_settings();
int in_save_window_settings();
int in_save_user_settings();
void in_set_default_blending();

/* ---- start-ups of the core's own modules ---- */
void lt_init();  // language text tables (language_text.cpp)
void lt_write_table_files(); // the translation templates under "language/"
constexpr size_t LT_BLANKS = 300;
constexpr size_t LT_ALIGN = 70; // the second copy of a text starts at column 72
constexpr int LT_TABLE_FILES = 14;
constexpr int LT_WINDOW_FILES = 8;
void lt_copy_name_tables();
void lt_write_window_files();
// The first window of each window set, in the order of the window files; each screen sets its
// entry when it builds its windows (null: the file is written empty).
struct WNT_window;
constexpr int LT_MAX_SET_WINDOWS = 1000; // a list longer than this is cut, so a loop ends
extern WNT_window *lt_window_sets[LT_WINDOW_FILES];
void lt_write_window_set(const WNT_window *window, const char *file);
void lt_write_template_line(FILE *fp, const char *text);
void nm_init();  // planet and city names (name.cpp)
void msg_init(); // the message inbox (message.cpp)

bool in_skin_path_valid(const char *skin);
