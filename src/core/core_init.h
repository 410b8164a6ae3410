// Start-up phases, memory pools, screen geometry, settings and the text line reader.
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
// Connects what the star systems ask of the application (init_systems.cpp).
void in_connect_systems();
void in_create_user_ship();
void in_restart_game();
void in_release_static_vbs();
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

// One zero-filled block for the whole run, logged under its label; a failure ends the program.
void *in_malloc(uint32_t size, const char *label);
extern uint32_t in_malloc_total; // bytes taken since the pools began (the video text is not counted)

constexpr uint32_t IN_VIDEO_DESCRIPTION_SIZE = 200000;
constexpr uint32_t IN_TEXT_BUFFER_SIZE = 20000;
extern char *in_video_description; // "Video Description", filled by the display start-up
extern char *ut_text_buffer;       // "Text Buffer", shared by contract and message texts

// The start star as a catalogue number (-1 none), chosen into the current star at start-up.
extern int32_t in_start_hip_id;
constexpr int IN_DESIGN_NAME_SIZE = 32;
extern char in_user_ship_design[IN_DESIGN_NAME_SIZE];   // the player's ship design template
extern char in_system_ship_design[IN_DESIGN_NAME_SIZE]; // the same name for the system's designs
extern uint32_t in_user_ship_class;
struct SDSHT_ship_design;
extern SDSHT_ship_design in_user_design; // the player's design
extern uint32_t in_jump_time;            // game_seconds at the last jump

/* ---- screen geometry (init.cpp) ---- */
// Written only by in_set_screen_geometry, except that the display start-up may change the
// requested size and depth to the mode it sets.
struct SCT_screen {
    uint32_t req_width, req_height; // requested display size
    uint32_t bits_per_pixel;        // 8, 16, 24 or 32
    uint32_t bytes_per_pixel;       // 1, 2, 3 or 4
    uint16_t width, height;
    uint16_t half_width, half_height;
    uint16_t hfov;        // horizontal half field of view, tenths of a degree
    float hfov_tangent;
    uint16_t focal_length;
    float vfov_tangent;   // vertical half-view tangent
    uint16_t vfov;        // vertical half field of view, tenths of a degree
    uint16_t rem_view_x, rem_view_y; // the "Remote View" window
    uint16_t rem_view_width, rem_view_height;
    uint16_t rem_view_focal_length;
    uint16_t target_size;            // the "TARGET" window and the target view port
    uint16_t target_x, target_y;     // the "TARGET" window
    uint16_t radar_y;                // the "RADAR" window sits 80 above it
};
extern SCT_screen sc_screen;
void in_set_screen_geometry();

/* ---- settings (init_options.cpp) ---- */
// Each image is a byte-exact little-endian copy of its file, version word first.
struct INT_video_settings {
    uint32_t version;            // 1
    int32_t width, height;       // -1: the display start-up chooses
    int32_t bits_per_pixel;      // -1: the display start-up chooses
    uint32_t options_switch;     // always 1 after loading
    uint32_t use_w_buffer;
    uint32_t env_mapping;
    uint32_t reserved;
    uint32_t text_size[7];       // texture groups 1-7 (offsets 32-56)
    int32_t surface_text_size;   // -1: the display start-up sets 1024
};
static_assert(sizeof(INT_video_settings) == 64);

struct INT_input_settings {
    uint32_t version;            // 1
    uint32_t control_method;     // 0-3
    uint32_t force_feedback;
    uint32_t mouse_dead_zone;
    uint32_t mouse_sensitivity;  // a divisor of the mouse flight
    uint32_t joy_dead_zone;
    uint32_t joy_sensitivity;
    uint32_t pov_sensitivity;    // 0 = look-around off
    uint32_t spring_strength;
    uint32_t friction_strength;
    uint32_t reserved1, reserved2;
    uint32_t overall_force;
    uint32_t refresh_conditions;
    uint32_t gun_fire_fx, explosion_fx, hit_fx, collision_fx;
    uint32_t reserved3;
};
static_assert(sizeof(INT_input_settings) == 76);

struct INT_window_settings {
    uint32_t version;               // 1
    uint32_t frame_colour;          // colours are 0xRRGGBB words, the high byte included
    uint32_t corner_colour;
    uint32_t fill_colour;
    uint32_t title_colour;
    uint32_t text_colour;
    uint32_t button_colour;
    uint32_t pane_colour;
    uint32_t darkening;             // percent
    uint32_t error_back_colour;
    uint32_t error_timeout;         // seconds
    uint32_t info_timeout;          // seconds
    uint32_t large_pointer;
    uint32_t font;
};
static_assert(sizeof(INT_window_settings) == 56);

constexpr int IN_SKIN_PATH_SIZE = 200;
struct INT_user_settings {
    uint32_t version;                 // 2
    char skin[IN_SKIN_PATH_SIZE];     // "textures/ships/<file>.bmp" or "none1234"
    float min_veg_size;
    float min_animal_size;
    int32_t ambient_level;
    float nebula_light1, nebula_light2;
    uint32_t animated_adverts;
    uint32_t veg_create;              // per surface step
    uint32_t plant_create;
    uint32_t grass_create;
    uint32_t asteroid_create;
    uint32_t water;                   // always 1 after loading
    uint32_t waves;                   // always 0 after loading
    uint32_t grass;
    uint32_t repair;
    uint32_t below_ground;
    uint32_t unlimited_jumps;         // always 1 after loading
    uint32_t target_keys;
    uint32_t no_rank_check;           // always 1 after loading
    uint32_t engine_volume;           // 0-11
    uint32_t clouds;
    uint32_t cloud_create;
    uint32_t fractal_text_create;
    uint32_t near_text_create;
    uint32_t large_text_group1, large_text_group3, large_text_group5;
    int32_t reserved;
    uint32_t large_text_group4;
    int32_t hi_alt_detail;            // -1: the display start-up decides
};
static_assert(sizeof(INT_user_settings) == 320);

extern INT_video_settings in_video_settings;
extern INT_input_settings in_input_settings;
extern INT_window_settings in_window_settings;
extern INT_user_settings in_user_settings;

// The two-pass blending of the planet surface's land that the debug blending window edits.
struct INT_blending {
    uint32_t alpha_enable;            // render state 27
    uint32_t src_blend[2];            // render state 19, passes 1 and 2
    uint32_t dest_blend[2];           // render state 20
    uint32_t stage_states[2][2][6];   // pass, texture stage, stage states 1-6
    uint32_t extra[6];
};
extern INT_blending in_blending;

void in_load_options();
void in_load_debug_options();
void in_load_video_settings();
void in_load_input_settings();
void in_load_window_settings();
void in_load_user_settings();
void in_set_default_blending();

/* ---- text line reader (init_read_line.cpp) ---- */
constexpr int IN_LINE_SIZE = 200; // a read takes at most 199 characters and the terminator
uint8_t in_read_line(FILE *fp, char *buffer);

/* ---- polygon model files (init_poly_file.cpp) ---- */
struct SDT_comp_poly_def;
struct BMT_texture;
// Fills the composite from the file; d3d_count gets the vertices its unindexed conversion emits.
// A missing or damaged file ends the run.
void in_read_polygon_file(const char *file, SDT_comp_poly_def *comp, uint32_t *d3d_count);
void in_find_texture(const char *name, BMT_texture **texture);
void in_create_d3d_polygon_file(const char *file, uint32_t id);

/* ---- start-ups of the core's own modules ---- */
void lt_init();  // language text tables (language_text.cpp)
void lt_write_table_files(); // the translation templates under "language/"
constexpr size_t LT_BLANKS = 300;
constexpr size_t LT_ALIGN = 70; // the second copy of a text starts at column 72
constexpr int LT_TABLE_FILES = 14;
constexpr int LT_WINDOW_FILES = 8;
void lt_copy_name_tables();
void lt_write_window_files();
void lt_write_template_line(FILE *fp, const char *text);
void nm_init();  // planet and city names (name.cpp)
void msg_init(); // the message inbox (message.cpp)

bool in_skin_path_valid(const char *skin);
