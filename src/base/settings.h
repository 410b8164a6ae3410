// The settings images every layer reads: the video, input, window and user settings and the
// surface blending. The core's loaders fill them at start-up; here they are only records.
#pragma once
#include <cstdint>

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
    // Kept in memory only, for the debug blending window: its other switches, the two alpha
    // values and the list gadgets each setting reads its values from.
    uint32_t colour_key, colour_key_b, specular;
    float alpha_value[2];
    uint32_t blend_lists[2][2];       // source and destination list gadgets of settings 1 and 2
    uint32_t stage_lists[4][6];       // the six list gadgets of stage settings 1-4
};
extern INT_blending in_blending;
