// The vegetation design screen (mode 5): the tree last built, turning or from a fixed side, in one
// of its four levels of detail, with its statistics and a tree-type slider.
#pragma once
#include <cstdint>

struct WNT_window;

extern uint32_t vewn_view_mode;       // 0 ROTATE, 1 3D, 2 TOP, 3 BOTTOM, 4 SIDE, 5 FRONT, 6 REAR
extern uint32_t vewn_view_angles[3];  // tenths of a degree
extern uint32_t vewn_lod_choice;      // 0 HI (level 0), 1 LOW (level 2), 2 MED (level 1), 3 TINY
extern WNT_window *vewn_main_win;     // "MAIN"

// The screen's window and state; the start-up calls it before the vegetation pieces are read.
void vewn_init();
void vewn_main_win_cb(uint32_t pane, uint32_t gadget);
void vewn_create_tree(); // a new tree of ve_tree's type, kept as the designer's own
extern uint32_t vewn_lod_ids[4]; // the designer's tree models, one a level
extern char vewn_stats_text[];   // and their figures
// The level of detail a choice shows.
uint32_t vewn_chosen_level(uint32_t choice);
