// Trade, missions and docking.
#pragma once

void ad_create_adverts();
void mi_planet_visited(int star, int planet);
void ad_init();
void dc_init();
void mi_init();
void miwn_init();

/* ---- the docked and landed screen (dock.cpp) ---- */
int dc_win_get_user_input(); // nonzero when its windows took the mouse
void dc_error_statement(const char *text);
