// The screen every layer draws to: its geometry, the camera it is seen from and which screen is
// up. The core sets them; the display, the renderers, the windows and the sound read them.
#pragma once
#include <cstdint>

/* ---- screen geometry ---- */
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


/* ---- the camera ---- */
struct SCT_view {
    float x, y, z;
    uint32_t ax, ay, az; // tenths of a degree
    float forward[3];
    float speed;
};
extern SCT_view sc_view;

/* ---- screen modes ---- */
enum : uint32_t {
    SC_FLIGHT = 0,
    SC_SOLAR_MAP = 1,
    SC_GALACTIC_MAP = 2,
    SC_SHIP_INFO = 3,
    SC_BLANK = 4,
    SC_VEGETATION_VIEW = 5,
    SC_SHIP_DESIGN = 6,
    SC_STATION_DESIGN = 7,
    SC_STATION_DOCKED = 8,
    SC_BUILDING_DESIGN = 9,
    SC_PLANET_SURFACE = 10,
    SC_CITY_DOCKED = 11,
    SC_ANIMAL_DESIGN = 12,
    SC_TARGET_INFO = 13,
    SC_TACTICAL = 14,
    SC_ALPHABET_VIEW = 15,
    SC_TEXTURE_DESIGN = 16,
    SC_GALAXY_EDIT = 17,
};
extern uint32_t sc_screen_mode;
