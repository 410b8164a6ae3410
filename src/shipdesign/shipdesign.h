// Ship designer: spacecraft designs, their templates, the weapon catalogues and the design screen.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SDSH_MAX_COMPONENTS = 100;
constexpr int SDSH_WEAPON_SLOTS = 50;
constexpr int SDSH_FLAMES = 3; // forward, second forward and reverse thrust flames
constexpr uint16_t SDSH_NO_COMPONENT = 65535;

// A weapon slot of a design: the component that carries its weapon model.
struct SDSHT_weapon_pos {
    uint16_t weapon_comp; // 65535: no weapon
};

// A part of a design.
struct SDSHT_ship_comp {
    uint32_t poly_def_id;
};

// A spacecraft design; the full record comes with the ship designer.
struct SDSHT_ship_design {
    char name[32];
    uint32_t ship_type;
    uint32_t cargo_capacity;
    uint32_t turn_limit;
    float max_velocity;
    float radius;
    uint32_t flame_ids[SDSH_FLAMES]; // the shared thrust-flame models
    uint32_t skin;                   // texture slot of the skin
    uint32_t component_count;
    SDSHT_weapon_pos weapon_pos[SDSH_WEAPON_SLOTS];
    SDSHT_ship_comp comps[SDSH_MAX_COMPONENTS];
};

/* ---- ship designs (sys_ship_design.cpp) ---- */
void sdsh_init();
void sdsh_create_ship();
void sdsh_draw_ship(int dummy);
// Loads "ship_temps/sdsh_<name>.temp" into the design.
void sdsh_load_ship_design(const char *name, SDSHT_ship_design *design);
void sdsh_load_ships();

/* ---- the design screen's windows (sys_ship_design_win.cpp) ---- */
void sdshwn_draw_design_win();
int sdshwn_get_user_input();

/* ---- weapon slots (sys_ship_weapon_place.cpp) ---- */
void sdshwp_fit_ship_weapons(SDSHT_ship_design *design, uint32_t grade); // grade 0-5

/* ---- weapon catalogues (sys_weapon_design.cpp) ---- */
void sdwd_create_missile_types();
void sdwd_create_gun_types();
void sdwd_create_beam_weapon_types();
