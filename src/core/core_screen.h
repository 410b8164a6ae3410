// The camera, the screen modes and the frame's drawing stages.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- screens (screen.cpp) ---- */
struct SCT_view {
    float x, y, z;
    uint32_t ax, ay, az; // tenths of a degree
    float forward[3];
    float speed;
};
extern SCT_view sc_view;
extern uint8_t rnsh_texture_lost;

int get_user_input();
void sc_draw_view(int input_result);
void sc_draw_gameover_view();

/* ---- camera state that start-up sets ---- */
void sc_init();
extern uint32_t sc_look_angle_x; // look-around, tenths of a degree
extern uint32_t sc_look_angle_y;
