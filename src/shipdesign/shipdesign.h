// Ship designer: spacecraft designs, their templates, the weapon catalogues and the design screen.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SDSH_MAX_COMPONENTS = 100;

// One component of a design.
struct SDSHT_ship_comp {
    float position[3];   // design frame
    float world[3];      // written by the renderers while drawing
    uint32_t angles[3];  // tenths of a degree
    uint32_t poly_def_id; // 65535 none
    float size;
    uint8_t reserved[164];
    uint32_t type;
    float scale;
    uint32_t damage;
    uint32_t max_damage;
};
static_assert(sizeof(SDSHT_ship_comp) == 224);
static_assert(offsetof(SDSHT_ship_comp, type) == 208);

// A spacecraft design; the full record comes with the ship designer.
struct SDSHT_ship_design {
    char name[32];
    uint32_t ship_type;
    uint32_t cargo_capacity;
    uint32_t turn_limit;
    float max_velocity;
    float radius;
    uint32_t component_count; // 0-100
    SDSHT_ship_comp components[SDSH_MAX_COMPONENTS];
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
