// Trade, missions and docking.
#pragma once
#include <cstdint>

// One line of a market; the market itself is laid out by the economy.
struct ECT_market_item {
    int32_t production, consumption, net, price, normal_stock, stock;
};
constexpr int EC_GOODS = 18;
constexpr int EC_LIGHT_CANNONS = 20;
constexpr int EC_HEAVY_CANNONS = 6;
constexpr int EC_MISSILES = 20;
constexpr int EC_EQUIPMENT = 7;
// The market of a planet, a city or a station.
struct ECT_market {
    ECT_market_item goods[EC_GOODS];
    ECT_market_item light_cannons[EC_LIGHT_CANNONS];
    ECT_market_item heavy_cannons[EC_HEAVY_CANNONS];
    ECT_market_item missiles[EC_MISSILES];
    ECT_market_item equipment[EC_EQUIPMENT];
};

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

/* ---- what a new system asks of trade (economy.cpp, mission.cpp, advert.cpp) ---- */
struct PLT_sun;
void ec_create_system_economy(PLT_planet *planets, PLT_sun *sun, uint32_t planet_count);
void mi_create_system_missions();
void ad_init_ship_advert();
// Accepted contracts ("User Missions"); the full record comes with the contracts.
constexpr int MI_MAX_USER_MISSIONS = 100;
struct MIT_mission {
    uint32_t active;   // activated in the current system
    int32_t star;      // destination star
};
extern MIT_mission *mi_user_missions; // "User Missions", null until contracts exist
extern uint32_t mi_user_mission_count;
void mi_activate_mission(MIT_mission *mission);
void mi_update_user_mission_elapsed_time();
void miwn_create_mission_text();
