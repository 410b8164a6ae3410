// Screens, options and saved games.
#pragma once
#include <cstdint>

void op_dump_diag_text();
// kind 0 a normal save, 1 a crash save; nonzero when it fails.
int sv_save_game(int kind);
void sv_init();
void op_init();
void tc_init();
void in_init_info_win();
void hl_init();
