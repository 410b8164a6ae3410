// The camera, the screen modes and the frame's drawing stages.
#pragma once
#include <cstddef>
#include <cstdint>

#include "screens/screens.h" // the remote view

/* ---- screens (screen.cpp) ---- */

int get_user_input();
void sc_draw_view(int input_result);
void sc_draw_gameover_view();

/* ---- camera state that start-up sets ---- */
void sc_init();
extern uint32_t sc_look_angle_x; // look-around, tenths of a degree
extern uint32_t sc_look_angle_y;

/* ---- screen modes and the observation camera (screen_modes.cpp) ---- */
// The screen that fits the player's ship: docked 8, landed 10, landed at a city 11, else 0.
uint32_t sc_det_ship_screen_mode();


/* ---- the flight camera (screen.cpp) ---- */
struct RNT_poly;
// View kinds: 0 cockpit, 1 light-jump chase, 2 materialising, 3 explosion, 6 observation,
// 7 docking, 9 landing and take-off, 10 orbit.
extern uint8_t sc_view_kind;
void sc_set_view_kind(uint8_t kind);
// Places the camera (sc_view) from a placed model by the view kind.
void sc_set_camera(uint8_t kind, const RNT_poly *model, uint32_t counter, float size);

/* ---- frame stages (screen.cpp) ---- */
extern uint32_t sc_move_seed;       // every simulation step starts the generator from this
extern uint32_t sc_incident_timer;  // simulation steps since the last incident
extern uint32_t sc_incident_period; // steps until the next one, 1000-1499
constexpr uint32_t SC_FLIP_RETRIES = 100; // a whole-frame view gives up its flip after these
void sc_move_objects();
// Tests watch the frame's stages through this: each neighbour's step is named as it runs.
extern void (*sc_stage_recorder)(const char *stage, double value);
void sc_draw_title_view();
void sc_draw_gameover_text(float distance);

/* ---- floating origin (navigation.cpp) ---- */
void nv_check_origin(); // moves the world back round the player and watches the planet approach
