// Trade, missions and docking.
#pragma once

void ad_create_adverts();
void ad_init();
void dc_init();
void mi_init();
void miwn_init();
