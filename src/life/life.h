// Life designer: animals with their animations and vegetation, and their design screens.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- animals (sys_animal_design.cpp, sys_animal_design_win.cpp) ---- */
constexpr int SDAN_MAX_FRAMES = 1000;
constexpr int SDAN_JOINTS = 12;

// An animation as "animations/sdan_%s.anim" stores it: a 16-byte head, then the frames.
struct SDANT_animation {
    uint32_t frame_count; // frames in use
    uint32_t head[3];
    uint32_t frames[SDAN_MAX_FRAMES][SDAN_JOINTS][3]; // x, y, z angles in tenths of a degree
};
static_assert(sizeof(SDANT_animation) == 144016);
static_assert(offsetof(SDANT_animation, frames) == 16);

void sdan_init();
void sdan_create_animal(int dummy);
void sdan_draw_animal(int dummy);
void sdan_draw_design_win();
int sdanwn_win_get_user_input();

/* ---- vegetation (vegetation.cpp, vegetation_win.cpp) ---- */
void ve_init();
void ve_create_tree(int a, int b, int c, int d, float scale);
void ve_draw_vegetation(int dummy);
void vewn_draw_design_win();
int vewn_win_get_user_input();
