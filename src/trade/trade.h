// Trade, missions and docking.
#pragma once
#include <cstdint>

void ad_create_adverts();
void mi_planet_visited(int star, int planet);
void ad_init();
void dc_init();
void mi_init();
void miwn_init();

/* ---- the docked and landed screen (dock.cpp) ---- */
int dc_win_get_user_input(); // nonzero when its windows took the mouse
void dc_error_statement(const char *text);

/* ---- the frame's trade steps ---- */
struct PLT_planet;
void dc_draw_dock_win();
void ec_update_system_economy(PLT_planet *planets, uint32_t planet_count);
void mi_update_user_mission_elapsed_time();
void miwn_create_mission_text();
