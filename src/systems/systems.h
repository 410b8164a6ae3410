// Star systems and planets: what other folders may use.
#pragma once
#include <cstdint>

#include "geometry/geometry.h"

/* ---- texture designer start-up and the template sets (texture_win_design.cpp) ---- */

constexpr int TXWN_LAYERS = 5;      // record 0 the blend result, 1-4 the designer's layers
constexpr int TXWN_BLEND_ROWS = 3;
constexpr int TX_SUN_TEMPLATES = 7;

extern TXT_text_layer txwn_layers[TXWN_LAYERS];
extern TXT_blend_row txwn_blend_rows[TXWN_BLEND_ROWS];
extern uint32_t txwn_gen_time;

extern TXT_text_temp *tx_gas_planet_temp;
extern TXT_text_temp *tx_life_planet_temp;
extern TXT_text_temp *tx_desert_planet_temp;
extern TXT_text_temp *tx_rock_planet_temp;
extern TXT_text_temp *tx_planet_atmos_temp;
extern TXT_text_temp *tx_nebula_temp;
extern TXT_text_temp *tx_sun_temp;
extern uint32_t tx_gas_planet_count;
extern uint32_t tx_life_planet_count;
extern uint32_t tx_desert_planet_count;
extern uint32_t tx_rock_planet_count;
extern uint32_t tx_planet_atmos_count;
extern uint32_t tx_nebula_count;
extern uint32_t tx_sun_count;

void txwn_window_init();
