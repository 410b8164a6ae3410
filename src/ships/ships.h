// Ships and flight: the ship table (record 0 is the player's ship).
#pragma once
#include "buildings/buildings.h"
#include "shipdesign/shipdesign.h"
#include "trade/trade.h"

#include <cstdint>

#include "render/render.h"

constexpr int KZ_MAX_SHIPS = 500;
constexpr uint8_t KZ_MODE_USER = 0;
constexpr uint8_t KZ_MODE_EXPLODING = 12;
constexpr uint8_t KZ_MODE_AUTO_PILOT = 13;
constexpr uint8_t KZ_MODE_STATION_DOCK_INIT = 32; // 32-36 docking, 48-55 landing and landed
constexpr uint8_t KZ_MODE_STATION_DOCKED = 36;
constexpr uint8_t KZ_MODE_LANDING_P1 = 48;
constexpr uint8_t KZ_MODE_LANDED = 54;
constexpr uint8_t KZ_MODE_CITY_LANDED = 55;
constexpr uint8_t KZ_MODE_WORMHOLE_ENTER = 80;
constexpr uint8_t KZ_MODE_WORMHOLE_EXIT = 81;
constexpr int KZ_EQUIPMENT_ITEMS = 7;
constexpr int KZ_EQUIP_ENHANCED_SR_SCANNERS = 1;
constexpr uint8_t KZ_PURPOSE_WRECK = 6;
constexpr uint8_t KZ_MODE_WRECKAGE_SALVAGE = 100;
constexpr uint32_t KZ_TRACTOR_REACHING = 10;
constexpr uint32_t KZ_TRACTOR_TOWING = 11;

// Status flags from component damage: wings or rotors fitted, and whether they are intact.
constexpr uint32_t KZSH_STATUS_LIFT = 0x1;
constexpr uint32_t KZSH_STATUS_LIFT_INTACT = 0x2;
constexpr int KZSH_MAX_COMPONENTS = 100;
constexpr int KZSH_WEAPON_SLOTS = 50;
constexpr uint32_t KZSH_FIRST_WEAPON_TYPE = 120; // component types 120-138 are weapons
constexpr uint32_t KZSH_LAST_WEAPON_TYPE = 138;

struct KZSHT_component {
    uint32_t type;
    uint32_t damage;
};
constexpr int KZSH_HOLD_GROUPS = 5; // 18 goods, 20 light and 6 heavy cannons, 20 missiles, 7 items
constexpr int KZSH_MAX_HOLD_ROWS = 20;
constexpr int KZSH_VAPOUR_INDICES = 200;
constexpr int KZSH_ATTACKERS = 10;
struct KZSHT_attacker {
    int32_t ship; // -1 none
    uint32_t count;
    uint32_t time;
};
struct KZSHT_weapon_slot {
    uint16_t row; // 65535: nothing fitted
    uint16_t component;
};

struct KZSHT_ship {
    RNT_poly *poly; // the placed model; a record is free while it is null
    float speed;
    float old_speed; // the speed saved before this frame's movement
    float max_speed;
    uint8_t mode;
    uint32_t mode_counter; // frames spent in the mode
    float throttle;          // the acceleration command
    float accel_limit;
    float altitude;
    float radius;
    uint32_t fuel;          // jump fuel, tons
    uint8_t far;            // flagged far from the player
    uint32_t part_angle[2]; // the movable parts' angles
    uint32_t equipment[KZ_EQUIPMENT_ITEMS];
    uint32_t tractor_state; // 0 off, 10 reaching, 11 towing, 15 releasing
    SDSHT_ship_design design; // the design copy: cargo capacity, turn limit
    uint32_t planets_explored; // the player's exploration counts
    uint32_t systems_explored;
    uint8_t purpose;              // 6: a wreck
    uint32_t status;              // KZSH_STATUS_ flags
    float shields, max_shields;
    uint32_t rail_fire_counter;   // rail-gun and plasma-cannon fire hold-back
    uint32_t rail_fire_step;
    uint32_t component_count;
    KZSHT_component components[KZSH_MAX_COMPONENTS];
    KZSHT_weapon_slot weapon_slots[KZSH_WEAPON_SLOTS];
    // The player's ship's own fields that a new game sets.
    uint32_t cash;
    char registration[10];
    uint8_t player;
    uint32_t mode_counter2;
    uint32_t target[2];
    uint8_t target_switch;  // the generator sets 1; 0 for the player
    float far_range;
    uint32_t holds[KZSH_HOLD_GROUPS][KZSH_MAX_HOLD_ROWS]; // goods, cannons, missiles, equipment
    int32_t vapour[KZSH_VAPOUR_INDICES];
    KZSHT_attacker attackers[KZSH_ATTACKERS];
    uint32_t crimes[2];
    uint32_t employment[2];
    uint32_t missile_interval; // frames between automatic missile launches
    float gun_aim;             // the guns aim at the point this far straight ahead
    // What a purpose sets: where the ship is based and bound, and how far its errand has come.
    uint8_t base_purpose;
    int32_t home_station;  // "Stations" record, -1 none
    uint32_t dest_kind;    // 2 a station; 8192 a city of a planet
    uint32_t destination;  // a station, or planet | city << 16
    uint8_t leg;           // 0 outward, 1 local run
    uint32_t stage;
    uint32_t purpose_timer;
    // The tractor beam and what it holds.
    uint32_t towed_ship;
    uint8_t beam_on;
    float beam_scale[2];
    uint32_t beam_counter;
    uint32_t salvage[2]; // a wreck's salvage state
    // Read by the ship, effect and vapour renderers.
    float acceleration;         // added to the speed by the movement code this frame
    int32_t police_light_angle; // tenths of a degree; -1 light off
    uint32_t tractor_counter;   // frames the beam has reached out, one ring every 10
};

// "Ships", allocated at start-up; nullptr before.
extern KZSHT_ship *kz_ships;

// How many ships the generator has made; start-up and a new game set it to 0.
extern uint32_t kz_ships_generated;

// "Ship Database": the designs of the system's ships, the player's design at its head.
struct KZSHT_ship_db {
    SDSHT_ship_design user_design;
    SDSHT_ship_design spare_design; // a towed wreck's design across a jump
    uint32_t design_count;
};
extern KZSHT_ship_db *kzsh_ship_db;

// A space station of the current system.
constexpr int KZST_MAX_STATIONS = 30;
constexpr int KZST_MAX_PARTS = 500;
constexpr int KZST_RING_LEVELS = 4;
constexpr int KZST_PORTS = 36; // port n at n x 10 degrees about the axis

struct KZSTT_dock_port {
    float local[3];  // in the station's frame before its turn
    float world[3];
    float inward[3]; // unit vector from the port towards the axis
    uint32_t occupant; // ship index; all bits set = free
};

struct KZSTT_ring_list {
    uint32_t count;
    uint32_t parts[KZST_MAX_PARTS]; // indices into the part arrays
};

struct KZSTT_station {
    uint8_t in_use;
    uint32_t kind; // 0-11, also the layout type
    float position[3];
    float up[3];
    uint32_t angles[3]; // tenths of a degree
    uint32_t planet;    // the planet record the station belongs to
    uint32_t reserved1;
    uint32_t system_traders;
    uint32_t local_traders;
    uint32_t reserved2;
    ECT_market market;
    uint32_t part_count; // 0 = no layout; a saved game carries it, so readers bound it by 500
    SDT_design_comp base_parts[KZST_MAX_PARTS];
    SDT_design_comp parts[KZST_MAX_PARTS]; // as drawn: ring levels turned
    float radius;
    uint32_t texture; // texture slot + 1 (slots 78-83); 0 none
    uint32_t ring_angle;
    uint32_t ring_count;
    KZSTT_ring_list rings[KZST_RING_LEVELS];
    float port_offset[3];
    float centre_offset[3];
    float centre[3];
    KZSTT_dock_port ports[KZST_PORTS];
};
extern KZSTT_station *kzst_stations; // "Stations"

// One ship of the player's squadron.
struct KZSHT_squadron_ship {
    uint32_t ship;
    uint32_t shown;
    float proj_radius;
    int32_t screen_x, screen_y;
};
extern KZSHT_squadron_ship *kzshsq_squadron_ships; // "Squadron Ships"
extern uint32_t kzshsq_squadron_count;

/* ---- requests of the player (kz_ship_dock.cpp, kz_ship_land.cpp, kz_ship_nav.cpp,
   kz_ship_salvage.cpp); the result codes index kzsh_action_result_text ---- */
uint32_t kzdk_request_docking();
void kzdk_start_undocking(uint32_t ship);
uint32_t kzld_request_landing();
void kzld_start_takeoff(uint32_t ship);
void kzshnv_auto_pilot_request();
void kzshnv_avoid_planet();
uint32_t kzshsv_request_salvage();
uint32_t kzshsv_release_salvage();
// The text of a request's result code ("SUCCESS" is 0); an unknown code gives an empty text.
const char *kzsh_action_result_text(uint32_t code);
uint32_t kzsh_det_cargo_load(const KZSHT_ship *ship);

/* ---- damage (kz_ship_damage.cpp) ---- */
void kzshdm_destroy_ship(KZSHT_ship *ship, KZSHT_ship *attacker);
void kzshdm_damage_ship_randomly(KZSHT_ship *ship, KZSHT_ship *attacker);
// Ships near the player attacking it, counted afresh every frame.
extern uint32_t kzshmv_player_attackers;

/* ---- the frame's ship steps; the flight code fills them in ---- */
struct MTT_vector;
// Distance and angles (tenths of a degree, angle z 0) from one point to another.
void kz_det_direction_to_point(const MTT_vector *from, const MTT_vector *to, float *distance,
                               uint32_t *angle_x, uint32_t *angle_y, uint32_t *angle_z);
void kz_move_user_ship(KZSHT_ship *ship, int32_t turn, int32_t pitch);
void kz_determine_move_ship(KZSHT_ship *ship);
void kzshcb_count_attackers();
void kzsh_det_hull_shield_max(int dummy, float *max_shields, int dummy2);
void kzsh_recharge_shields(KZSHT_ship *ship);
void kzsh_keep_above_ground(KZSHT_ship *ship);
void kzsh_ctrl_ship_sfx();
void kzshcr_det_crime_status(KZSHT_ship *ship);
void kzshin_create_incident();
void kzshdm_det_ship_damage(KZSHT_ship *ship, KZSHT_ship *attacker);
void kzshmv_move_system_ships();
void kzshmv_det_ship_altitude();
void kzshmv_set_orbit_camera();
void kzshsv_move_tractor_beams();
void kzdk_set_docking_camera();
void kzld_set_landing_camera();
void kzst_turn_docking_rings(KZSTT_station *station);

/* ---- start-up and new-ship steps the flight code fills in (kz_ship_startup.cpp) ---- */
void kzsh_init_ship_types();
void kzsh_create_sys_ships(int32_t star);
void kzex_create_debris_poly(uint32_t *poly_def_id, float size);
void kzex_create_veg_debris_poly(uint32_t *poly_def_id, float size);
void kzshsv_create_tractor_beam();
void kzshpl_create_police_lights(uint32_t *poly_def_id, uint32_t column, uint32_t ax, uint32_t ay,
                                 uint32_t az);
void kzshdm_det_ship_status(KZSHT_ship *ship);
void kzsh_det_undercarriage_height(KZSHT_ship *ship);
void kzsh_init_missile_magazines(uint32_t ship, uint32_t grade);
void kzsh_init_shields(uint32_t ship);

/* ---- what a new system asks of ships and stations (kz_ship_generate.cpp, kz_ship_incident.cpp,
   kz_station_planet.cpp, kz_ship_dock.cpp) ---- */
// Ship-type bits of the generator's masks.
constexpr uint32_t KZ_TYPE_LARGE_FREIGHTER = 1;
constexpr uint32_t KZ_TYPE_MEDIUM_FREIGHTER = 2;
constexpr uint32_t KZ_TYPE_FIGHTER = 4;
constexpr uint32_t KZ_TYPE_ALIEN_MEDIUM_FREIGHTER = 16;
constexpr uint32_t KZ_TYPE_ALIEN_FIGHTER = 32;
// 1 when no ship could be made.
int kzsh_generate_ship(SDSHT_ship_design *design, uint32_t type_mask, int32_t design_index,
                       uint32_t generator, uint32_t zero, uint32_t *ship);
struct ECT_market;
void kzsh_load_ship_cargo(uint32_t ship, ECT_market *source, ECT_market *destination, uint32_t zero);
void kzsh_init_ship_record(uint32_t ship);
void kzshcr_init_crime_record(uint32_t ship);
// Non-zero when every docking port is taken.
int kzdk_dock_at_station(uint32_t ship, uint32_t station);
void kz_delete_ship(KZSHT_ship *ship);
// Without a centre, a random point between two planet orbits.
void kzshin_det_spawn_position(const float *centre, float *position);
uint32_t kzshin_create_pirate_incident(const float *centre);
uint32_t kzshin_create_police_incident(const float *centre);
uint32_t kzshin_create_raider_incident(const float *centre);
uint32_t kzshin_create_navy_incident(const float *centre);
uint32_t kzshin_create_alien_forces_incident(const float *centre);
uint32_t kzshin_create_navy_warship_incident(const float *centre);
uint32_t kzshin_create_alien_warship_incident(const float *centre);
struct PLT_planet;
// A planet's station kind and orbit point; its draws belong to every planet's sequence.
void kzst_det_planet_station(PLT_planet *planet);
void kzst_generate_sys_station(PLT_planet *planets, uint32_t planet_count);
uint32_t kzst_count_stations();
void kzst_clear_station(KZSTT_station *station);
// The market of a station record, null when there is none.
ECT_market *kzst_det_station_market(int32_t station);
extern uint32_t kzex_debris_ids[4];
extern uint32_t kzex_veg_debris_ids[2];
extern uint32_t kzshpl_police_light_ids[2];

/* ---- what the ship, effect and vapour renderers read (kz_ship_thrust.cpp) ---- */
// Modes that pose retro engines and show effects.
constexpr uint8_t KZ_MODE_LANDING_P2 = 49;
constexpr uint8_t KZ_MODE_LANDING_P3 = 50;
constexpr uint8_t KZ_MODE_LANDING_P5 = 52;
constexpr uint8_t KZ_MODE_CITY_LANDING_P1 = 59;
constexpr uint8_t KZ_MODE_CITY_LANDING_P4 = 62;
constexpr uint8_t KZ_MODE_TAKEOFF_P1 = 64;
constexpr uint8_t KZ_MODE_TAKEOFF_P2 = 65;
constexpr uint8_t KZ_MODE_TAKEOFF_P3 = 66;
constexpr uint8_t KZ_MODE_TAKEOFF_P4 = 67;
constexpr uint8_t KZ_MODE_SQUADRON_LANDING = 152;
constexpr uint8_t KZ_PURPOSE_POLICE = 7;
constexpr uint8_t KZ_PURPOSE_U_POLICE = 8;
constexpr uint8_t KZ_MODE_PATROL_MODE1 = 128;
constexpr uint8_t KZ_MODE_PATROL_MODE3 = 130;
constexpr uint8_t KZ_MODE_PATROL_MODE_OOR = 135;
extern uint32_t kzshsv_tractor_beam_id; // the "TRACTOR BEAM" ring; 65535 until made

// Length factor of an engine flame: forward kinds 140 and 141 give 0-4, the retro kind 142
// gives 0 down to -100, any other kind 0.
float kz_det_engine_thrust(float acceleration, float speed, uint32_t kind);
