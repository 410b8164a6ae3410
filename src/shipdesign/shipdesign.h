// Ship designer: spacecraft designs, their templates and the weapon catalogues (the design
// screen is in screens/). May include ui, geometry and scene.
#pragma once
#include "geometry/geometry_lathe.h"

#include <cstddef>
#include <cstdint>

struct WNT_list_item;

constexpr int SDSH_WEAPON_SLOTS = 50;
constexpr int SDSH_MAX_COMPS = 100;
constexpr int SDSH_SKIN_CHOICES = 50;
constexpr int SDSH_SHIP_TYPES = 45;
constexpr int SDSH_COMP_TYPE_NAMES = 150;
constexpr uint16_t SDSH_NONE16 = 65535;      // an empty slot field, no weapon row, no component
constexpr uint32_t SDSH_NO_MODEL = 65535;    // a component without a model
constexpr uint32_t SDSH_ABSENT = 0xFFFFFFFFu; // an absent block, kind or category
constexpr uint32_t SDSH_FIRST_SKIN_SLOT = 31; // texture slots 31-45 hold the ship skins
constexpr int SDSH_NAME_MAX = 30;             // characters of a design name, without the zero

/* ---- the flown design ---- */

// One weapon slot: kinds 0-8 fixed gun mounts, 10-18 turrets, 20-28 heavy mounts (the last
// digit the mount's class), 65535 empty.
struct SDSHT_weapon_pos {
    uint16_t kind;
    uint16_t row;     // gun row (kinds below 20) or plasma cannon row; 65535 none
    float pos[3];
    uint16_t mount;   // component that carries the slot
    uint16_t weapon;  // component of the fitted weapon
};
static_assert(sizeof(SDSHT_weapon_pos) == 20);

struct SDSHT_ship_comp {
    float pos[3];
    float world[3];     // written by the renderer while drawing
    uint32_t angle[3];  // tenths of a degree
    uint32_t model;     // poly-def id, 65535 none
    float size;         // the part's radius, the base of its maximum damage
    uint8_t reserved[164];
    uint32_t type;      // row of sdsh_comp_type_names; 140 and up are flames
    float scale;        // 1 for parts; a flame's scale for flames
    uint32_t damage;
    uint32_t max_damage;
};
static_assert(sizeof(SDSHT_ship_comp) == 224);
static_assert(offsetof(SDSHT_ship_comp, model) == 36 && offsetof(SDSHT_ship_comp, type) == 208);

struct SDSHT_gear_state {
    uint32_t present;        // 1 once built
    uint32_t upper_rest;     // tenths of a degree
    uint32_t lower_rest;
    float upper_length;
    float lower_length;
    uint32_t extension;      // 0 retracted
    uint32_t full_extension;
};
static_assert(sizeof(SDSHT_gear_state) == 28);

// The design every ship carries a copy of; stored inside templates and saved games.
struct SDSHT_ship_design {
    uint8_t ship_type;  // 255 an empty database slot; 0 inside the working template
    char name[31];
    float max_velocity;
    float max_acceleration;
    float max_deceleration;
    uint32_t max_rotation;  // "MAX ANGLE ROTATION"
    uint32_t cargo_capacity;
    float cockpit[3];
    float radius;
    uint32_t thrust_ids[3]; // the shared flame working copies
    SDSHT_weapon_pos weapons[SDSH_WEAPON_SLOTS];
    uint32_t comp_count;
    SDSHT_ship_comp comps[SDSH_MAX_COMPS];
    int32_t skin_choices[SDSH_SKIN_CHOICES];
    uint32_t skin;          // texture slot 31-45
    SDSHT_gear_state gear[2]; // front, rear
    uint32_t anim_angle;    // rotors and flapping wings, tenths of a degree
    uint32_t style;
    uint8_t reserved[136];
};
static_assert(sizeof(SDSHT_ship_design) == 23888);
static_assert(offsetof(SDSHT_ship_design, max_velocity) == 32 &&
              offsetof(SDSHT_ship_design, cockpit) == 52 &&
              offsetof(SDSHT_ship_design, weapons) == 80 &&
              offsetof(SDSHT_ship_design, comp_count) == 1080 &&
              offsetof(SDSHT_ship_design, skin_choices) == 23484 &&
              offsetof(SDSHT_ship_design, gear) == 23688 &&
              offsetof(SDSHT_ship_design, style) == 23748);

/* ---- the design template ---- */

struct SDSHT_canopy {
    uint32_t type;        // 1 canopy, 2 the alternative canopy, else defaults then canopy
    float offset[3];
    float length;
    float height_length;
    float width;
    float height;
    uint32_t text_row;    // 0-7
};
static_assert(sizeof(SDSHT_canopy) == 36);

struct SDSHT_engine_part {
    uint32_t present;     // 0 used, all ones not
    float radius;
    float length;
    float model_radius;
    uint32_t model;       // the shared nozzle model
    uint32_t max_damage;
};
static_assert(sizeof(SDSHT_engine_part) == 24);

struct SDSHT_engine {
    uint32_t kind;        // below 50 on the hull, 50 and up on a wing, all ones none
    uint32_t engines;
    uint32_t boosters;
    float cowl_x, cowl_low, cowl_up;
    float pos[3];
    float mount_end_z;    // kinds 10 and 20
    uint32_t reserved[50];
    SDT_cylinder_def cowling;
    SDT_cylinder_def mounting;
    uint32_t engine_comps[10];
    uint32_t booster_comps[10];
};
static_assert(sizeof(SDSHT_engine) == 1056);
static_assert(offsetof(SDSHT_engine, cowling) == 240 && offsetof(SDSHT_engine, mounting) == 608 &&
              offsetof(SDSHT_engine, engine_comps) == 976);

struct SDSHT_retro_engine {
    uint32_t kind;        // 5
    float radius;
    float length;
    float model_radius;
    uint32_t reserved[13];
    uint32_t model;
    float pos[3];
    float offset[3];
    uint32_t comp;
    uint32_t max_damage;
};
static_assert(sizeof(SDSHT_retro_engine) == 104);
static_assert(offsetof(SDSHT_retro_engine, model) == 68 && offsetof(SDSHT_retro_engine, comp) == 96);

struct SDSHT_foot {
    float pos[3];
    uint32_t comp;
    uint32_t max_damage;
    float size;
    float length;         // along z
    float width;          // along x
    float height;         // along y
    float z_offset;
    uint32_t type;        // 1 the second shape
    uint32_t reserved[39];
};
static_assert(sizeof(SDSHT_foot) == 200);

struct SDSHT_gear {
    uint32_t present;     // 0 present, all ones absent
    SDT_cylinder_def upper;
    SDT_cylinder_def lower;
    SDSHT_foot foot;
};
static_assert(sizeof(SDSHT_gear) == 940);

// Wing blocks of the template.
enum : int {
    SDSH_W_UPPER = 0, SDSH_W_LOWER = 2, SDSH_W_FIN_MOUNTED = 4, SDSH_W_ROTOR1 = 6,
    SDSH_W_ROTOR2 = 8, SDSH_W_FIN = 12, SDSH_WINGS = 15
};

// The working design: the flown design plus every parameter the generators chose. The template
// file is its byte image.
struct SDSHT_ship_temp {
    uint32_t reserved0;
    uint32_t ship_type;       // 0-44
    SDSHT_ship_design design;
    uint32_t colour_scheme;   // texture reference (slot + 1); not trusted on reading
    float radius;             // before the scaling
    uint32_t segments;
    float z_offset;
    uint8_t tail_flip;        // non-zero hangs the tails below the hull
    uint8_t reserved1[3];
    uint32_t thrust_ids[3];
    SDSHT_canopy canopy;
    uint32_t reserved2[3];
    uint32_t style;           // 0-2
    uint32_t canopy_words[3];
    uint32_t reserved3[34];
    SDSHT_engine_part engine_parts[2]; // normal, large
    SDSHT_engine engines[5];
    SDSHT_retro_engine retros[4];
    SDT_cylinder_def fuselage1;
    SDT_cylinder_def upper_tail;
    SDT_cylinder_def lower_tail;
    SDT_cylinder_def neck;
    SDT_cylinder_def cockpit;
    SDT_cylinder_def bridge;
    SDSHT_gear gear[4];       // front, its partner, rear, its partner
    SDT_cylinder_def fuselage2;
    SDT_cylinder_def fuselage3;
    SDT_cylinder_def fuselage4;
    SDT_cylinder_def spare[2];
    SDT_wing_def wings[SDSH_WINGS];
};
static_assert(sizeof(SDSHT_ship_temp) == 41520);
static_assert(offsetof(SDSHT_ship_temp, colour_scheme) == 23896 &&
              offsetof(SDSHT_ship_temp, tail_flip) == 23912 &&
              offsetof(SDSHT_ship_temp, canopy) == 23928 &&
              offsetof(SDSHT_ship_temp, style) == 23976 &&
              offsetof(SDSHT_ship_temp, engine_parts) == 24128 &&
              offsetof(SDSHT_ship_temp, engines) == 24176 &&
              offsetof(SDSHT_ship_temp, retros) == 29456 &&
              offsetof(SDSHT_ship_temp, fuselage1) == 29872 &&
              offsetof(SDSHT_ship_temp, gear) == 32080 &&
              offsetof(SDSHT_ship_temp, fuselage2) == 35840 &&
              offsetof(SDSHT_ship_temp, wings) == 37680);
constexpr size_t SDSH_TEMP_BYTES = sizeof(SDSHT_ship_temp);

extern SDSHT_ship_temp sdsh_ship_temp;   // the working template
extern const WNT_list_item sdsh_ship_types[SDSH_SHIP_TYPES];
extern const char (*const sdsh_comp_type_names)[31]; // 150 rows
// Weapon slot kind names: "Class N Gun Mount", "Class N Turret", "Class N Plasma Mount", "NONE".
constexpr int SDSH_MOUNT_TYPE_NAMES = 30;
extern const char (*const sdsh_mount_type_names)[31];
extern uint32_t sdsh_ship_type_choice;   // "SHIP TYPE", 0-44
extern uint32_t sdsh_texture_choice;     // "TEXTURE MAP", 0-14
extern char sdsh_polygon_report[100 * 40 + 32];

/* ---- records and files (sys_ship_design_file.cpp) ---- */
// Byte images, little-endian, reserved bytes zero.
void sdsh_write_ship_design(const SDSHT_ship_design *design, uint8_t out[sizeof(SDSHT_ship_design)]);
void sdsh_read_ship_design(const uint8_t in[sizeof(SDSHT_ship_design)], SDSHT_ship_design *design);
void sdsh_write_ship_temp(const SDSHT_ship_temp *temp, uint8_t out[SDSH_TEMP_BYTES]);
void sdsh_read_ship_temp(const uint8_t in[SDSH_TEMP_BYTES], SDSHT_ship_temp *temp);
// False for a template no rebuild may take; the rest is clamped into range.
bool sdsh_check_ship_temp(SDSHT_ship_temp *temp);
// Category bits of a ship type and style; all ones for none.
uint32_t sdsh_det_ship_category(uint32_t ship_type, uint32_t style);
int sdsh_save_ship(const char *name);   // 0 written
int sdsh_load_ship(const char *name);   // 0 read, 1 unopenable, 2 damaged (a new design instead)
void sdsh_det_ship_file_char(const char *path, char *name, uint32_t *category, uint32_t *style);
// The template file of a design name; false for a name no template may have (a name from a file
// must never reach outside ship_temps/).
bool sdsh_design_path(const char *name, char *path, size_t size);
void sdsh_load_ship_design(const char *name, SDSHT_ship_design *design);
void sdsh_delete_ship_pd_ids(SDSHT_ship_design *design);
void sdsh_load_ships();

/* ---- start-up, new designs and the rebuild (sys_ship_design.cpp) ---- */
void sdsh_init();
void sdsh_reset_ship_temp(SDSHT_ship_temp *temp);
void sdsh_create_ship();
void sdsh_create_ship_from_temp(SDSHT_ship_temp *temp);
// Fills one component; the caller counts it.
void sdsh_add_ship_comp(SDSHT_ship_comp *comp, uint32_t type, uint32_t model,
                        uint32_t initial_max_damage, uint32_t index, uint32_t *index_out,
                        const float *pos, float size);
void sdsh_scale_ship(SDSHT_ship_temp *temp, float factor);
void sdsh_det_ship_radius(SDSHT_ship_temp *temp);
void sdsh_set_canopy_defaults(SDSHT_ship_temp *temp);
void sdsh_set_alt_canopy_defaults(SDSHT_ship_temp *temp);
void sdsh_create_canopy(SDSHT_ship_temp *temp);
void sdsh_create_alt_canopy(SDSHT_ship_temp *temp);
void sdsh_add_bridge_top(SDSHT_ship_temp *temp);
void sdsh_det_fin_wing_pos(SDSHT_ship_temp *temp, const SDT_wing_def *fin, float *pos,
                           const SDT_comp_poly_def *comp);
void sdsh_draw_ship(int dummy);
// Part meshes by their code: feet 56, 57; heavy mount 200, gun mount 201, turret 202.
const SDT_poly_def *sdsh_part_template(uint32_t code);

/* ---- generators of new designs (sys_ship_design_gen.cpp) ---- */
void sdsh_create_fighter(SDSHT_ship_temp *temp);          // 0, 8, 9 and any unknown type
void sdsh_create_tailed_fighter(SDSHT_ship_temp *temp);   // 1, 10
void sdsh_create_fin_wing_fighter(SDSHT_ship_temp *temp); // 14-16
void sdsh_create_fin_wing_freighter(SDSHT_ship_temp *temp); // 25-27
void sdsh_create_freighter(SDSHT_ship_temp *temp);        // 2
void sdsh_create_triple_hull_freighter(SDSHT_ship_temp *temp); // 7
void sdsh_create_train(SDSHT_ship_temp *temp);            // 6
void sdsh_create_atmos_freighter(SDSHT_ship_temp *temp);  // 3, 11, 12
void sdsh_create_tailed_atmos_freighter(SDSHT_ship_temp *temp); // 5, 13
void sdsh_create_rotor_fighter(SDSHT_ship_temp *temp);    // 17-20
void sdsh_create_rotor_freighter(SDSHT_ship_temp *temp);  // 32-35
void sdsh_create_flap_wing_fighter(SDSHT_ship_temp *temp);   // 21-24
void sdsh_create_flap_wing_freighter(SDSHT_ship_temp *temp); // 36-39
void sdsh_create_joint_flap_fighter(SDSHT_ship_temp *temp);  // 28, 29
void sdsh_create_joint_flap_freighter(SDSHT_ship_temp *temp); // 40, 41
void sdsh_create_rotor_battleship(SDSHT_ship_temp *temp);    // 43, 44
void sdsh_create_triple_hull_rotor_freighter(SDSHT_ship_temp *temp); // 30, 31
void sdsh_create_battleship(SDSHT_ship_temp *temp);       // 4
void sdsh_create_winged_battleship(SDSHT_ship_temp *temp); // 42

/* ---- undercarriage (sys_ship_design_gear.cpp) ---- */
void sdsh_create_undercarriage(SDSHT_ship_temp *temp, SDSHT_gear_state *state, uint32_t k,
                               float z_shift, SDSHT_gear *leg, SDSHT_gear *mirror);
void sdsh_create_undercarriage_from_temp(SDSHT_ship_temp *temp, SDSHT_gear_state *state,
                                         uint32_t k, const float *pos, SDSHT_gear *leg,
                                         SDSHT_gear *mirror);
void sdsh_set_gear_state(SDSHT_gear_state *state, const SDSHT_gear *leg);

/* ---- figures (sys_ship_design_figures.cpp) ---- */
void sdsh_set_comp_max_damage(SDSHT_ship_temp *temp);
void sdsh_det_cargo_capacity(SDSHT_ship_temp *temp);
void sdsh_clear_comp_damage(SDSHT_ship_design *design);
void sdsh_report_polygons(SDSHT_ship_temp *temp);
void sdsh_det_ship_dimensions(const SDSHT_ship_design *design, float *length, float *width,
                              float *height, float *surface);
// One component's maximum damage from its size and type.
uint32_t sdsh_det_comp_max_damage(uint32_t type, float size);

/* ---- the design view (screens/design/ship_design_view.cpp) ---- */
enum : uint32_t {
    SDSH_VIEW_ROTATE = 0, SDSH_VIEW_3D, SDSH_VIEW_TOP, SDSH_VIEW_BOTTOM, SDSH_VIEW_SIDE,
    SDSH_VIEW_FRONT, SDSH_VIEW_REAR
};
extern uint32_t sdsh_view_type;       // SDSH_VIEW_*
extern uint32_t sdsh_view_angle[3];   // X, Y and Z, tenths of a degree
extern uint32_t sdsh_animate_rotors;  // "Animate Rotors"
extern uint32_t sdsh_retract_gear;    // "Retract Landing Gear"
extern uint32_t sdsh_gear_extension;  // the counter written into both gear states
// The 0-3599 pulse the design views share; it sets the length of the design view's flames. No
// view advances it, so the flames stand at full length (see sdsh_draw_ship).
extern uint32_t sdsh_design_pulse;
// One frame of the rotor angle; of the gear counter towards 0 or the full extension.
uint32_t sdsh_step_rotor_angle(uint32_t angle, bool animate);
uint32_t sdsh_step_gear(uint32_t counter, bool retract, uint32_t full_extension);

/* ---- the design screen's windows (screens/design/ship_design_win.cpp) ---- */
struct WNT_window;
constexpr int SDSHWN_WINDOWS = 23;
// The screen's windows in their fixed order, "MAIN OPTIONS" first and the menubar last.
extern WNT_window *sdshwn_windows[SDSHWN_WINDOWS];
extern WNT_window *sdshwn_main_win;
extern WNT_window *sdshwn_ship_win;
extern WNT_window *sdshwn_view_win;
extern WNT_window *sdshwn_menubar_win;
void sdshwn_init();
// The screen's ERROR STATEMENT: kept beside the fixed 23, drawn over them while it shows.
extern WNT_window *sdshwn_error_win;
constexpr int SDSHWN_ERROR_TEXT_SIZE = 256;
extern char sdshwn_error_text[SDSHWN_ERROR_TEXT_SIZE];
constexpr const char *SDSHWN_SAVE_FAILED = "FAILED TO SAVE SHIP";
constexpr const char *SDSHWN_SAVE_BAD_NAME = "FAILED TO SAVE SHIP : INVALID NAME";
// Shows a refusal or failure in the ERROR STATEMENT for the settings' time-out (none at 0).
void sdshwn_error_statement(const char *text);
void sdshwn_draw_design_win();
int sdshwn_get_user_input();
void sdshwn_main_cb(uint32_t pane, uint32_t gadget);
void sdshwn_ship_win_cb(uint32_t pane, uint32_t gadget);
void sdshwn_view_cb(uint32_t pane, uint32_t gadget);

/* ---- weapon slots (sys_ship_weapon_place.cpp) ---- */
// The slot's class and the mesh size of a measure, for each mount family.
struct SDSHWT_mount_size {
    int32_t mount_class; // -1: no mount
    float size;
};
SDSHWT_mount_size sdshwp_det_wing_mount(float chord);
SDSHWT_mount_size sdshwp_det_tail_mount(float length);
SDSHWT_mount_size sdshwp_det_turret_mount(float length);
SDSHWT_mount_size sdshwp_det_heavy_mount(float length);
// The gun row a slot class takes at a grade; 65535 above grade 5.
uint16_t sdshwp_det_gun_row(uint32_t mount_class, uint32_t grade);
uint32_t sdshwp_find_free_weapon_pos(SDSHT_ship_design *design);
void sdsh_add_wing_gun_mount(SDSHT_ship_temp *temp, const SDT_wing_def *wing,
                             SDT_comp_poly_def *comp, uint32_t carrier);
void sdshwp_add_tail_gun_mount(SDSHT_ship_temp *temp, const SDT_cylinder_def *tail,
                               SDT_comp_poly_def *comp, uint32_t carrier);
void sdshwp_add_heavy_mount(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl,
                            SDT_comp_poly_def *comp, uint32_t carrier);
void sdshwp_add_hull_turrets(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl,
                             SDT_comp_poly_def *comp, uint32_t carrier);
void sdshwp_add_turret_pair(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl, uint32_t sides,
                            float z, SDT_comp_poly_def *comp, uint32_t carrier);
void sdshwp_fit_ship_weapons(SDSHT_ship_design *design, uint32_t grade); // grade 0-5
void sdshwp_set_weapon_max_damage(SDSHT_ship_design *design);
uint32_t sdshwp_det_weapon_pos_clear(const SDSHT_ship_design *design, uint32_t slot);

/* ---- engines (sys_ship_engine.cpp) ---- */
void sdshen_create_engine_poly(SDSHT_ship_temp *temp, float radius, float length,
                               float *model_radius, uint32_t *model);
void sdshen_create_retro_engine_poly(SDSHT_ship_temp *temp, float radius, float length,
                                     float *model_radius, uint32_t *model);
void sdshen_create_engine(SDSHT_engine *engine, SDSHT_ship_temp *temp);
void sdshen_add_wing_engine(SDSHT_ship_temp *temp, const SDT_wing_def *wing,
                            SDSHT_engine *engine, const SDT_comp_poly_def *comp);
void sdshen_set_thrust_ids(SDSHT_ship_temp *temp);
void sdshen_scale_thrust_poly(uint32_t target, uint32_t source, float fx, float fy, float fz);

/* ---- weapon catalogues and their models (sys_weapon_design.cpp) ---- */
struct SDWDT_gun {
    uint8_t row;
    char name[31];
    uint32_t max_damage;
    float shot_speed;
    uint32_t shield_damage;
    uint32_t hull_damage;
    uint32_t shot_size;
    uint32_t life;
    uint16_t min_price, max_price;
    uint32_t weight;
    uint32_t colours[3];
    float shot_offset[2];
    float beam_offset[2];
    int32_t size_class;   // -1 until its model is built
    uint32_t model;       // all ones until built
    uint32_t gun_class;   // 0-8, the mounts of that class and above take it; all ones never fits
};
struct SDWDT_beam_weapon {
    uint8_t row;
    char name[31];
    uint32_t max_damage;
    uint32_t shield_damage;
    uint32_t hull_damage;
    float spread;         // 0.1 in every row
    uint32_t shot_speed;
    uint32_t life;
    float body_length;
    float pod_offset;
    uint16_t min_price, max_price;
    uint32_t weight;
    uint32_t bolt_count;  // 4 in every row
    float bolt_length;
    uint32_t bolt_colour;
    uint32_t bolt_texture;
    float bolt_offset1[2];
    float bolt_offset2[2];
    int32_t size_class;
    uint32_t model;
};
struct SDWDT_missile {
    uint8_t row;
    char name[31];
    uint8_t kind;         // 0 destructive, 1 EM shockwave, 2 anti-missile, 3 defensive cluster
    uint8_t children;
    uint8_t child_rows[2];
    float speed;
    float drag;           // 0.1 in every row
    uint32_t turn_step;
    uint32_t shield_damage;
    uint32_t hull_damage;
    uint32_t steer_delay; // 20 in every row
    uint32_t life;
    uint16_t min_price, max_price;
    uint32_t weight;
    float length;
    int32_t missile_class;
    float half_length;
    float body_radius;
    uint32_t model;
};
constexpr int SDWD_GUNS = 20;
constexpr int SDWD_BEAM_WEAPONS = 6;
constexpr int SDWD_MISSILES = 20;
constexpr uint32_t SDWD_GUN_TEXTURE_SLOT = 49;
extern SDWDT_gun sdwd_guns[SDWD_GUNS];
extern SDWDT_beam_weapon sdwd_beam_weapons[SDWD_BEAM_WEAPONS];
extern SDWDT_missile sdwd_missiles[SDWD_MISSILES];

void sdwd_create_missile_types();
void sdwd_create_gun_types();
void sdwd_create_beam_weapon_types();
void sdwd_create_missile(const char *body_file, float body_radius, float body_length,
                         int16_t body_u, float body_z, const char *fin_file, float fin_width,
                         float fin_length, int16_t fin_v, float fin_z, uint32_t *model);
void sdwd_create_rail_gun(const char *body_file, float body_radius, float body_length,
                          int16_t body_u, float body_z, const char *barrel_file, float barrel_x,
                          float barrel_r, float barrel_back_x, float barrel_back_r,
                          float barrel_length, int16_t barrel_v, float barrel_z, uint32_t *model);
void sdwd_create_laser_gun(const char *body_file, float body_radius, float body_length,
                           int16_t body_u, float body_z, const char *barrel_file, float barrel_x,
                           float barrel_r, float barrel_back_x, float barrel_back_r,
                           float barrel_length, int16_t barrel_v, float barrel_z,
                           uint32_t *model);
void sdwd_create_beam_weapon(const char *body_file, float body_radius, float body_length,
                             int16_t body_u, float body_z, float pod_radius, float pod_length,
                             int16_t pod_u, float pod_offset, float pod_z,
                             const char *barrel_file, float barrel_x, float barrel_r,
                             float barrel_back_x, float barrel_back_r, float barrel_length,
                             int16_t barrel_v, float barrel_z, uint32_t *model);
