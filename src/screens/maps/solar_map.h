// The solar map's own state and what its three files share: the map models, the orbit lines, the
// map object list, the view, and the planet window's state the map and its previews read.
#pragma once
#include "life/life.h"
#include "render/render.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <cstdint>

constexpr int SLMP_MAX_MODELS = 33;          // 31 bodies and the two markers
constexpr int SLMP_MAX_ORBIT_VERTICES = 7200;
constexpr int SLMP_ORBIT_SEGMENTS = 36;
constexpr uint32_t SLMP_NONE = 0xFFFFFFFFu;
constexpr uint32_t SLMP_NO_MODEL = 0xFFFFFFFFu; // a marker's poly-def id

enum : uint8_t { SLMP_KIND_SUN = 0, SLMP_KIND_BODY = 1, SLMP_KIND_RINGED = 2, SLMP_KIND_PLAYER = 3,
                 SLMP_KIND_TARGET = 4 };

constexpr float SLMP_ORBIT_SCALE = 0.002f;
constexpr float SLMP_MOON_ORBIT_SCALE = 0.02f;
constexpr float SLMP_GAS_SCALE = 0.03f;
constexpr float SLMP_SOLID_SCALE = 0.07f;
constexpr float SLMP_SUN_SCALE = 0.0035f;
constexpr float SLMP_MARKER_RADIUS = 10.0f;
constexpr int32_t SLMP_START_PITCH = 300;
constexpr int32_t SLMP_MAX_PITCH = 895;
constexpr int32_t SLMP_ANGLE_STEP = 30;
// Points this near the camera plane, or behind it, are never projected.
constexpr float SLMP_MIN_DEPTH = 1.0e-3f;

// A pre-lit vertex: position, a reserved word, colour, specular colour, one texture pair.
struct SLMPT_lit_vertex {
    float x, y, z;
    uint32_t reserved;
    uint32_t colour;
    uint32_t specular;
    float tu, tv;
};
static_assert(sizeof(SLMPT_lit_vertex) == 32);

extern RNT_poly slmp_map_polys[SLMP_MAX_MODELS];
extern uint8_t slmp_map_kinds[SLMP_MAX_MODELS];
extern RNT_poly slmp_map_atmos_polys[SLMP_MAX_MODELS];
extern uint32_t slmp_map_ring_ids[SLMP_MAX_MODELS];
extern SLMPT_lit_vertex slmp_orbit_lines[SLMP_MAX_ORBIT_VERTICES];
extern uint32_t slmp_orbit_count;
extern CLT_cull_object slmp_map_objects[SLMP_MAX_MODELS];
extern uint16_t slmp_map_object_count;

// The view.
extern float slmp_look_at[3];
extern int32_t slmp_pitch, slmp_yaw;
extern float slmp_view_dist, slmp_max_view_dist;
extern float slmp_focal_length;
extern float slmp_camera[3];
extern uint32_t slmp_camera_angles[3];
extern RNT_poly *slmp_snap_model;
extern int32_t slmp_snap_planet;
extern int32_t slmp_mouse_vertex;
extern int32_t slmp_dest_vertex;
extern uint32_t slmp_player_marker, slmp_target_marker;
extern PLT_planet *slmp_planets; // the table the set-up was given
extern uint32_t slmp_planet_count;

// What the map asks of the application above this folder: the player's target. Start-up connects
// the pointers; an entry left null is skipped.
struct SLMPT_app_calls {
    uint8_t *target_kind;
    uint32_t *target_ship;
    uint32_t *target_planet;
    uint32_t *target_city;
    uint32_t *target_station;
    const void **target_object;
    int16_t *target_lock;
    const uint8_t *options_active;
    void (*msg_init_win)(WNT_window *window, WNT_window *next, WNT_window *previous,
                         void (*callback)(uint32_t pane, uint32_t gadget));
    void (*msg_win_cb)(WNT_window *window, uint32_t pane, uint32_t gadget);
};
extern SLMPT_app_calls slmp_app;

/* ---- solar_map.cpp ---- */
float slmp_det_focal_length();
// The map camera from the look-at point, pitch, yaw and view distance.
void slmp_det_camera();
void slmp_cull_map_objects(RNT_poly *polys);
void slmp_sort_map_objects(); // far first
void slmp_det_ship_map_position(uint32_t ship, float *out);
void slmp_set_target_planet(uint32_t ignored, uint32_t planet);
float slmp_model_radius(const RNT_poly *poly);
// The map's keys and zoom alone, as the input runs them once the windows have not taken the mouse.
void slmp_key_input();
void slmp_pick();
bool slmp_options_open();

/* ---- solar_map_draw.cpp ---- */
void slmp_render_sun();
void slmp_render_planet(PLT_planet *planet);
void slmp_draw_city_labels(uint32_t planet);
void slmp_draw_autopilot_dest(uint32_t planet, int32_t vertex);
// The line under "Selected Autopilot Destination" for the player's ship.
const char *slmp_autopilot_state_text();

/* ---- solar_map_win.cpp ---- */
constexpr int SLMPWN_WINDOWS = 7;
constexpr uint32_t SLMPWN_TEXT_SIZE = 50000;
constexpr uint32_t SLMPWN_ERROR_TEXT_SIZE = 10000;
constexpr uint32_t SLMPWN_VIEW_STATION = 2, SLMPWN_VIEW_PLANET = 4, SLMPWN_VIEW_SUN = 8,
                   SLMPWN_VIEW_FLORA = 1024, SLMPWN_VIEW_FAUNA = 32768;
extern WNT_window *slmpwn_planet_win, *slmpwn_ship_win, *slmpwn_option_win, *slmpwn_error_win,
    *slmpwn_msg_win, *slmpwn_mission_win, *slmpwn_menubar_win;
extern WNT_window *slmpwn_win_ptrs[SLMPWN_WINDOWS];
extern uint32_t slmpwn_planet_id, slmpwn_city_id, slmpwn_view_mode, slmpwn_rotate, slmpwn_y_angle,
    slmpwn_backdrop_angle, slmpwn_snap_to_planet, slmpwn_animal_id, slmpwn_veg_id, slmpwn_veg_pd_id;
extern char *slmpwn_star_text, *slmpwn_planet_text, *slmpwn_station_text, *slmpwn_city_text,
    *slmpwn_error_text;
void slmpwn_show_body(int32_t body);
void slmpwn_show_sun(int32_t market);
void slmpwn_show_planet(uint32_t planet);
int slmp_win_get_user_input();
void slmpwn_planet_win_cb(uint32_t pane, uint32_t gadget);
void slmpwn_option_win_cb(uint32_t pane, uint32_t gadget);
// Whether the player's ship carries a Trading Computer or an Enhanced Trading Computer.
int32_t slmpwn_det_market_flag();
// Appends to a text buffer, cutting at its end; never writes past size.
void slmpwn_append(char *text, uint32_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));

/* ---- solar_map_view.cpp ---- */
void slmpwn_planet_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void slmpwn_preview_init();
void slmpwn_prepare_view_port();
void slmpwn_create_animal(uint32_t hip_id, uint32_t planet, uint32_t species);
// The fauna preview's animal and its motion, shared with the galactic map's fauna view.
extern SDANT_animal slmpwn_animal;
extern SDANT_anim_state slmpwn_animal_anim;
// The preview's mode for a body type: walkers walk, insects and bipeds run, the winged fly.
uint8_t slmpwn_animal_mode(uint32_t body_type);
void slmpwn_create_tree(uint32_t hip_id, uint32_t planet, uint32_t species);
void slmpwn_create_plant(uint32_t hip_id, uint32_t planet, uint32_t species);
