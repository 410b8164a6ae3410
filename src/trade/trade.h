// Trade, missions and docking.
#pragma once

void ad_create_adverts();
void mi_planet_visited(int star, int planet);
void ad_init();
void dc_init();
void mi_init();
void miwn_init();
