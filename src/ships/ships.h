// Ships and flight: the ship table (record 0 is the player's ship). May include the folders up
// to surface, and weapons and trade beside it.
#pragma once
#include "buildings/buildings.h"
#include "shipdesign/shipdesign.h"
#include "trade/trade.h"

#include <cstdint>

#include "scene/scene.h"
#include "ships/ships_ai.h"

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
constexpr int KZ_EQUIPMENT_HOLD = 4; // the hold group where bought, salvaged and carried equipment lies
constexpr uint8_t KZ_PURPOSE_WRECK = 6;
constexpr uint8_t KZ_MODE_WRECKAGE_SALVAGE = 100;
constexpr uint32_t KZ_TRACTOR_REACHING = 10;
constexpr uint32_t KZ_TRACTOR_TOWING = 11;

// Status flags from component damage: wings or rotors fitted, and whether they are intact.
constexpr uint32_t KZSH_STATUS_LIFT = 0x1;
constexpr uint32_t KZSH_STATUS_LIFT_INTACT = 0x2;
constexpr uint32_t KZSH_STATUS_DESTROYED = 0x4;   // a Fuselage is lost
constexpr uint32_t KZSH_STATUS_DISABLED = 0x8;    // Cockpit or Bridge lost, or the engines
constexpr uint32_t KZSH_STATUS_GEAR = 0x10;       // landing gear fitted
constexpr uint32_t KZSH_STATUS_GEAR_USABLE = 0x20;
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

// One missile magazine of a heavy mount.
struct KZSHT_magazine {
    uint32_t capacity; // 5, 8 or 10
    uint32_t loaded;
    uint32_t mount;    // weapon slot; all ones none
    uint32_t missile_class;
    uint32_t rows[10]; // catalogue rows of the loaded missiles; all ones empty
};
constexpr int KZSH_MAGAZINES = 5;

// Offence counts and the status derived from them.
struct KZSHT_crime_record {
    uint32_t criminal_damage;
    uint32_t common_assault;
    uint32_t police_assault;
    uint32_t piracy;
    uint32_t murder;
    uint32_t police_murder;
    uint32_t status;
};

// Pairs of (destroyed, salvaged): ships, tons, pirates, aliens, police, navy.
struct KZSHT_tally {
    uint32_t values[12];
};

struct KZSHT_ship {
    RNT_poly *poly; // the placed model; a record is free while it is null
    uint32_t own_index;
    uint32_t type;          // one type bit; 0 the player's ship
    uint32_t design_number; // slot within its Ship Database category
    char registration[10];  // seven characters used, printed with "%7.7s"
    uint32_t last_update;   // ship frame counter at the last update
    uint32_t step;          // frames the current update stands for
    float old_speed;        // the speed at the start of the last update
    float speed;
    float acceleration;     // added to the speed by the movement code
    float altitude;         // 100000 when not measured
    uint32_t ground_face;
    float undercarriage_height;
    float max_speed;
    float max_acceleration; // the player's throttle cap (x1000 with the boost key)
    uint8_t weapon_grade;
    int16_t fire_counter;   // gun heat
    int32_t fire_side;
    uint32_t gun_timers[5];
    int32_t shields, max_shields;
    int32_t hull;
    uint32_t cash;
    uint32_t cargo_load;
    uint32_t holds[KZSH_HOLD_GROUPS][KZSH_MAX_HOLD_ROWS]; // goods, cannons, missiles, equipment
    uint32_t magazine_count;
    KZSHT_magazine magazines[KZSH_MAGAZINES];
    uint16_t turret_targets[KZSH_WEAPON_SLOTS][2]; // (kind, index); 65535 none; kind 0 a ship
    uint8_t player;
    uint32_t mode_counter;  // frames or steps spent in the mode
    uint32_t mode_duration;
    uint8_t mode;           // 255: the mode has ended
    uint8_t autopilot_step;
    uint8_t halt;
    uint32_t nav_kind, nav_index;
    float nav_point[3], nav_point2[3], nav_distance;
    uint8_t attack_manoeuvre;
    KZSHT_ship *target_ship;
    KZSHT_ship *second_target;
    float gun_aim;          // the guns aim at the point this far straight ahead
    uint32_t jump_planet;
    uint8_t purpose;
    uint8_t base_purpose;   // the purpose its creator gave
    uint32_t target_choice; // flag
    int32_t choice[2][2];   // (kind, index) pairs; -1 none
    uint32_t salvager;
    float range;            // to the player at the last update
    uint32_t far;           // the range was 5000000 or more at the update before
    uint32_t attacker_count;
    uint32_t update_count;
    uint32_t missile_interval; // the random word: frames between missile decisions
    int32_t station, port;  // the station and port it docks at; -1 none
    float undock_up[3];     // the station's up, held while the ship leaves it
    int32_t contract_links[2];
    int32_t nearest_ship;
    float nearest_ship_distance, nearest_ship_radii;
    int32_t nearest_station;
    float nearest_station_distance, nearest_station_radii;
    uint32_t tractor_state; // 0 off, 10 reaching, 11 towing, 15 releasing
    uint32_t tractor_words[5];
    KZSHT_attacker attackers[KZSH_ATTACKERS];
    uint32_t trade_word;
    KZSHT_crime_record crime;
    int32_t police_light_angle; // tenths of a degree; -1 light off
    int32_t squadron_leader;
    float formation_offset[3];
    float radius;
    int32_t vapour[KZSH_VAPOUR_INDICES];
    uint32_t sound_gates[4][2]; // (counter, limit)
    int32_t engine_sound, siren_sound;
    SDSHT_ship_design design; // the ship's own copy: skin, gear and animation angle are live
    uint32_t status;          // KZSH_STATUS_ flags
    uint32_t engine_percent[3];
    uint32_t damage_sums[2];
    uint32_t cost_totals[5];  // damage, maximum damage, value, repair cost, weapons value
    uint32_t costs[KZSH_MAX_COMPONENTS][4]; // damage, maximum damage, price, repair cost
    MIT_employment employment[2]; // police, navy
    KZSHT_tally tally;
    uint32_t planets_explored; // the owner's exploration counts
    uint32_t systems_explored;
    uint32_t component_count;
    KZSHT_component components[KZSH_MAX_COMPONENTS];
    KZSHT_weapon_slot weapon_slots[KZSH_WEAPON_SLOTS];
    uint32_t target[2];
    // What a trader's purpose sets: where the ship is based and bound, and how far its errand has come.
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
    uint32_t tractor_counter; // frames the beam has reached out, one ring every 10
    float landing_spot[3];    // the world point a landing ship settles on
    // Landing and take-off (kz_ship_land.cpp).
    float ground_height;      // above the ground or the pad top while landing and taking off
    float landing_down[3];    // unit vector towards the planet's centre, taken as the landing starts
    int32_t landing_city;     // "City DB" record; -1 open ground
    uint32_t landing_planet;
    uint32_t landing_pad;
    uint32_t steer_off;       // steering away past a station pad's anchor
};

// "Ships", allocated at start-up; nullptr before.
extern KZSHT_ship *kz_ships;

// How many ships the generator has made; start-up and a new game set it to 0.
extern uint32_t kz_ships_generated;

// "Ship Database": the designs of the system's ships. Category c holds type bit 1 << c.
constexpr int KZSH_CATEGORIES = 7;
constexpr int KZSH_CATEGORY_DESIGNS = 20;
struct KZSHT_ship_db {
    uint32_t count[KZSH_CATEGORIES];
    SDSHT_ship_design user_design;
    SDSHT_ship_design spare_design; // a towed wreck's design across a jump
    SDSHT_ship_design designs[KZSH_CATEGORIES][KZSH_CATEGORY_DESIGNS];
};
extern KZSHT_ship_db *kzsh_ship_db;
// The player's design: its Ship Database category bit (4 at a new game) and the template name it
// is loaded under at every system build. The ship yard exchanges both.
constexpr int KZSH_DESIGN_NAME_SIZE = 32;
extern uint32_t kzsh_player_category;
extern char kzsh_player_design_name[KZSH_DESIGN_NAME_SIZE];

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
    uint32_t state;   // from the contract's member state; 3 gone
    uint32_t purpose; // the ship's purpose when it joined
    uint32_t selected;
    uint32_t shown;
    float proj_radius;
    int32_t screen_x, screen_y;
};
extern KZSHT_squadron_ship *kzshsq_squadron_ships; // "Squadron Ships"
extern uint32_t kzshsq_squadron_count;

/* ---- requests of the player (kz_ship_dock.cpp, kz_ship_land.cpp, kz_ship_nav.cpp,
   kz_ship_salvage.cpp); the result codes index kzsh_action_result_text ---- */
// Result codes 0-4 (kzsh_action_result_text); reserves a port and sets mode 33. The player's key
// passes ship 0.
uint32_t kzdk_request_docking(uint32_t ship);
// The player's undock request (mode 36) and the handler of mode 37.
void kzdk_start_undocking(uint32_t ship);
// Result codes 0 and 5-10, 20; the player's key passes ship 0.
uint32_t kzld_request_landing(uint32_t ship);
// The player's take-off key (landed) and the handler of TAKEOFF_P1.
void kzld_start_takeoff(uint32_t ship);
// The player's keys pass ship 0.
uint32_t kzshsv_request_salvage(uint32_t ship);
uint32_t kzshsv_release_salvage(uint32_t ship);
// The text of a request's result code ("SUCCESS" is 0); an unknown code gives an empty text.
const char *kzsh_action_result_text(uint32_t code);
uint32_t kzsh_det_cargo_load(const KZSHT_ship *ship);
// Adds (or, negative, takes) cash in 64 bits: the result stays within 0 and the largest signed
// 32-bit amount, which every payer and shop keeps to. A null ship is ignored.
void kzsh_add_cash(KZSHT_ship *ship, int64_t amount);

/* ---- cargo holds (kz_ship_cargo.cpp) ---- */
struct ECT_market_item;
void kzsh_load_hold_item(uint32_t ship, uint32_t *hold, uint32_t unit, ECT_market_item *source,
                         const ECT_market_item *destination, uint32_t take);
void kzsh_unload_hold_item(uint32_t ship, uint32_t *hold, ECT_market_item *item, uint32_t give);
void kzsh_unload_ship_cargo(uint32_t ship, ECT_market *market, uint32_t give);
int32_t kzsh_det_cargo_value(uint32_t ship, const ECT_market *market);

/* ---- salvage and the tractor beam (kz_ship_salvage.cpp) ---- */
void kzshsv_dislodge_salvage(uint32_t wreck);
void kzshsv_move_salvage(uint32_t ship);
void kzshsv_move_salvage_far(uint32_t ship);
void kzshsv_sink_tow(uint32_t ship);
void kzshsv_settle_salvage(uint32_t wreck);
void kzshsv_deliver_salvage(uint32_t ship);
void kzshsv_create_salvage_statement(uint32_t wreck, uint32_t salvager);
// Appends to a text of at most size bytes.
void kzshsv_create_cargo_manifest(uint32_t ship, char *text, size_t size);
void kzshsv_create_rescue_statement(uint32_t ship);
void kzshsv_add_salvage(KZSHT_ship *salvager, const KZSHT_ship *wreck);
constexpr size_t KZSHSV_STATEMENT_SIZE = 10000;
extern char kzshsv_statement_text[KZSHSV_STATEMENT_SIZE]; // the rescue and salvage statements
// The cockpit's error statement and salvage statement window; the frame sets them, may be null.
extern void (*kz_error_statement)(const char *text);
extern void (*kz_salvage_statement)(uint32_t ship, const char *text);

/* ---- traders, ships for sale and wrecks (kz_ship_trade.cpp, kz_ship_wreck.cpp) ---- */
void kzshtr_system_trade(uint32_t ship);
void kzshtr_local_trade(uint32_t ship);
void kzshtr_for_sale(uint32_t ship);
void kzshwr_wreckage(uint32_t ship);
void kzshwr_move_wreck(uint32_t ship);
void kzshwr_find_salvager(uint32_t ship);
void kzshwr_squadron_rescue(uint32_t ship);

/* ---- the player's squadron (kz_ship_squadron.cpp) ---- */
void kzshsql_squadron(uint32_t ship);
void kzshsql_move_squadron_ship(uint32_t ship);
void kzshsql_remove_squadron_ship(uint32_t ship);
// 1 when the ship had no leader and now leaves.
int kzshsql_check_leader(uint32_t ship);
// 1 when the executor is to be skipped this update.
int kzshsql_check_squadron_mode(uint32_t ship);
// The new mode the leader's docking or landing asks of the ship, or -1.
int32_t kzshsql_follow_leader_mode(uint32_t ship);
void kzshsql_formation_point(const KZSHT_ship *ship, float *point);

/* ---- incidents and station traffic (kz_ship_incident.cpp) ---- */
void kzshin_create_local_trader(const float *centre, uint32_t station);
void kzshin_create_system_trader(const float *centre, uint32_t station);
void kzshin_place_in_formation(KZSHT_ship *leader, KZSHT_ship *escort, uint32_t slot, float spacing);
void kzshin_reassign_purpose(KZSHT_ship *ship);

/* ---- damage (kz_ship_damage.cpp) ---- */
void kzshdm_destroy_ship(KZSHT_ship *ship, KZSHT_ship *attacker);
void kzshdm_damage_ship_randomly(KZSHT_ship *ship, KZSHT_ship *attacker);
void kzshdm_register_hit(uint32_t victim, uint32_t attacker, uint32_t damage);
void kzshdm_expire_hits(uint32_t ship);
// Explodes the parts that damage has just destroyed, once each.
void kzshdm_explode_destroyed_comps(KZSHT_ship *ship);
// 1 when the point lay inside an intact component's box.
int kzshdm_damage_comp_at_point(KZSHT_ship *ship, uint16_t damage, const float *point);
void kzshdm_repair_ship(KZSHT_ship *ship);
int kzshdm_det_parent_comp_destroyed(const KZSHT_ship *ship, uint32_t index);
void kzshdm_det_lost_parts(KZSHT_ship *ship);
void kzshdm_add_kill(KZSHT_ship *killer, const KZSHT_ship *victim);
void kzshdm_det_bounty_message(KZSHT_ship *victim, KZSHT_ship *player);
void kzshdm_destroy_cowling_engines(KZSHT_ship *ship, uint32_t index);
void kzshdm_destroy_pod_engines(KZSHT_ship *ship, uint32_t index);
void kzshdm_destroy_mounting_engines(KZSHT_ship *ship, uint32_t index);
void kzshdm_destroy_comp_type(KZSHT_ship *ship, int32_t type); // -1: every component
int32_t kzshdm_find_destroyed_comp(const KZSHT_ship *ship, uint32_t type);
int32_t kzshdm_find_next_destroyed_comp(const KZSHT_ship *ship, uint32_t type, uint32_t start);
int32_t kzshdm_find_destroyed_wing_after(const KZSHT_ship *ship, uint32_t index);
// Posts an inbox message (subject, sender, text); the frame sets it, may be null.
extern void (*kz_post_message)(const char *subject, const char *sender, const char *text);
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
void kzsh_det_hull_shield_max(KZSHT_ship *ship, int32_t *hull, int32_t *max_shields);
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
// The two models above, their vertices and triangles built in place: the record filled, the
// static vertex buffer loaded (kz_ship_roles.cpp).
void kzsh_finish_weapon_model(SPT_d3d_poly_def *model, uint32_t size_class, const char *name,
                              uint32_t vertices, uint16_t *indexes, uint32_t faces);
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
// Start point null: the origin. 1 when no record or placed model is free, or the mask names no
// category that holds a design; nothing is claimed then.
int kzsh_generate_ship(const float *start, uint32_t type_mask, int32_t design_index, uint32_t grade,
                       KZSHT_ship *target, uint32_t *ship);
struct ECT_market;
void kzsh_load_ship_cargo(uint32_t ship, ECT_market *source, ECT_market *destination, uint32_t zero);
void kzsh_init_ship_record(uint32_t ship);
void kzshcr_init_crime_record(uint32_t ship);
// Straight into the first free port, docked: 0, or 3 when every port is taken (or the station is
// not in use).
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
void kzst_generate_sys_station(PLT_planet *planets, uint32_t planet_count);
// Claims and fills one record: 0, or 1 when all 30 are in use (*index untouched).
uint32_t kzst_create_station(const float *orbit_point, uint32_t kind, int32_t *index, uint32_t seed,
                             uint32_t planet);
// An alien station above its planet's first city: 0, or 1 when the planet has none.
uint32_t kzst_det_station_position(uint32_t index);
// After a station was moved: alien stations re-placed, the ports recomputed.
void kzst_reposition_station(uint32_t index);
// The frame's "station" dump lines.
void kzst_dump_stations();
uint32_t kzst_count_stations();
// Zeroes the four counts, counts the station's traders by purpose and returns the sum.
uint32_t kzst_count_station_traders(uint32_t station, uint32_t *for_sale, uint32_t *system,
                                    uint32_t *local, uint32_t *counted);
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

/* ---- modes and purposes ---- */
constexpr uint8_t KZ_MODE_INIT_LIGHT_JUMP = 2;
constexpr uint8_t KZ_MODE_MATERIALISING = 3;
constexpr uint8_t KZ_MODE_ENGAGE_LIGHT_DRV = 4;
constexpr uint8_t KZ_MODE_LIGHT_JUMP = 5;
constexpr uint8_t KZ_MODE_RECOVERING_VIEW = 6;
constexpr uint8_t KZ_MODE_ATTACKING = 14;
constexpr uint8_t KZ_MODE_DEFENDING = 15;
constexpr uint8_t KZ_MODE_GAINING_ALTITUDE = 16;
constexpr uint8_t KZ_MODE_AVOID_STATION = 17;
constexpr uint8_t KZ_MODE_AVOID_SHIP = 18;
constexpr uint8_t KZ_MODE_ENDED = 255;
constexpr uint8_t KZ_PURPOSE_USER = 0;
constexpr uint8_t KZ_PURPOSE_FOR_SALE = 4;
constexpr uint8_t KZ_PURPOSE_PIRACY = 5;
constexpr uint8_t KZ_PURPOSE_A_RAIDER = 10;
constexpr uint8_t KZ_PURPOSE_NAVY = 11;
constexpr uint8_t KZ_PURPOSE_A_FORCES = 12;
constexpr uint8_t KZ_PURPOSE_U_NAVY = 13;
constexpr uint8_t KZ_PURPOSE_N_RAIDER = 14;
constexpr uint8_t KZ_PURPOSE_AF_RAID = 15;
constexpr uint8_t KZ_PURPOSE_PRIVATEER = 16;
constexpr uint8_t KZ_PURPOSE_RN_WSHIP = 17;
constexpr uint8_t KZ_PURPOSE_RN_WS_RD = 18;
constexpr uint8_t KZ_PURPOSE_AF_WSHIP = 19;
constexpr uint8_t KZ_PURPOSE_AF_WS_RD = 20;
constexpr float KZ_FAR_RANGE = 5000000.0f;

// Built-in name tables: purposes (40 rows), modes (260), crime statuses (7), request results (100).
const char *kzsh_purpose_name(uint32_t purpose);
const char *kzsh_mode_name(uint32_t mode);
const char *kzshcr_status_name(uint32_t status);
void kzsh_get_ship_type_name(uint32_t type, char *text, size_t size);

/* ---- the ship table (kz_ship_generate.cpp) ---- */
extern uint32_t kzsh_frame_counter;
extern uint32_t kzsh_far_cursor, kzsh_altitude_cursor;
void kzsh_create_registration(uint32_t ship);
void kzsh_recharge_shields_index(uint32_t ship);
int32_t kzsh_det_hull(const KZSHT_ship *ship);
void kzsh_count_loaded_missiles(uint32_t ship, uint32_t counts[20]);
uint32_t kzsh_count_ships_by_purpose(uint32_t purpose);
// Told of every deleted ship so the player's target display can let go of it; may be null.
extern void (*kz_ship_deleted_hook)(uint32_t ship);
// Told when a ship finishes materialising, so a target display locked on it starts its lock-on
// again; may be null.
extern void (*kz_ship_lock_release_hook)(uint32_t ship);

/* ---- crime (kz_ship_crime.cpp) ---- */
void kzshcr_record_offence(uint32_t attacker, uint32_t victim, uint32_t damage, uint32_t disabling,
                           uint32_t killing);
void kzshcr_det_crime_status_index(uint32_t ship);
uint32_t kzshcr_det_bounty(uint32_t ship);
// Pays the captor the bounty and posts the capture to the inbox.
void kzshcr_capture_criminal(uint32_t criminal, uint32_t captor);

/* ---- Ship Database (kz_ship_db.cpp) ---- */
struct KZSHT_ship_template {
    char path[100];
    char name[100];
    uint32_t alien;
    uint32_t type_bits;
};
constexpr int KZSH_MAX_TEMPLATES = 200;
constexpr int KZSH_MAX_CATEGORY_TEMPLATES = 100;
constexpr int KZSH_MAX_SKINS = 100;
extern KZSHT_ship_template kzsh_templates[KZSH_MAX_TEMPLATES];
extern uint32_t kzsh_template_count;
extern KZSHT_ship_template kzsh_category_lists[KZSH_CATEGORIES][KZSH_MAX_CATEGORY_TEMPLATES];
extern uint32_t kzsh_category_counts[KZSH_CATEGORIES];
extern char kzsh_skin_names[KZSH_MAX_SKINS][100];
extern uint32_t kzsh_skin_count;
extern int32_t kzsh_system_race; // the race the category lists were built for; -1 none
void kzsh_list_ship_templates();
void kzsh_create_ship_format_list();
void kzsh_load_category_designs(KZSHT_ship_template *list, uint32_t n, SDSHT_ship_design *slots,
                                uint32_t count);
void kzsh_delete_ship_designs();
void kzsh_list_ship_textures();
void kzsh_load_ship_textures();
uint32_t kzsh_det_design_categories(const KZSHT_ship *ship);
void kzsh_det_ship_cost(KZSHT_ship *ship, const ECT_market *market);
// Category of a type bit, -1 for none.
int32_t kzsh_type_category(uint32_t type);

/* ---- the frame and the modes (kz_ship_move.cpp) ---- */
void kzshmv_move_ship_purpose(uint32_t ship);
void kzshmv_execute_mode(uint32_t ship);
void kzsh_animate_ship_parts(uint32_t ship);
void kzsh_update_ship_sounds(uint32_t ship);
void kzshmv_replace_in_range(KZSHT_ship *ship);
extern uint32_t kzshmv_live_counts[9];
extern uint32_t kzshmv_update_counts[9];
void kz_reset_orientation(RNT_poly *poly);
// Gradual turns of the ship's attitude, each angle at most the design's turn rate a call; 1 when
// the target attitude is reached (or within 2 degrees, unless forced).
uint32_t kz_align_up_vector(KZSHT_ship *ship, MTT_vector *v); // v is normalised in place
uint32_t kz_align_ship_up(uint32_t ship, const MTT_vector *up, bool force);
uint32_t kz_set_ship_axes(uint32_t ship, const MTT_vector *a, const MTT_vector *b, bool order,
                          bool force, bool gradual);
void kz_turn_towards(int32_t rate, uint32_t *ax, uint32_t *ay, int32_t *target_x, int32_t *target_y);
// Whether an angle difference lies within n tenths of a degree either side of 0.
bool kz_angle_within(int32_t difference, int32_t n);
uint32_t kz_det_spheres_overlap(const float *a, float ra, const float *b, float rb);
void kzsh_move_anim_comp_point(float *point, const SDSHT_ship_comp *comp, uint32_t angle);
// The player's throttle: set when the ship comes to rest; the throttle keys wait until it clears.
extern uint32_t kz_throttle_hold;
// Camera kind and the player's jump hooks the frame gives the flight code.
extern void (*kz_set_camera_kind)(uint32_t kind);
extern void (*kz_player_wormhole_jump)();
extern void (*kz_player_jump_to_planet)(uint32_t planet);
// Writes the player and ships tags of the dump file.
void kzsh_dump_ships();

/* ---- landing and take-off (kz_ship_land.cpp); cities, pads and planets named by a ship are
   checked, anything out of range is none ---- */
constexpr uint8_t KZ_MODE_LANDING_P4 = 51;
constexpr uint8_t KZ_MODE_LANDING_P6 = 53;
constexpr uint8_t KZ_MODE_CITY_LANDING_P2 = 60;
constexpr uint8_t KZ_MODE_CITY_LANDING_P3 = 61;
float kzld_det_approach_height(); // 1200 in an alien system, else 1000
int32_t kzld_find_landing_city(uint32_t ship);
// 0 with a free spot on a pad, 1 when the fallback spot was taken; writes landing pad and spot.
uint32_t kzld_det_landing_spot(uint32_t ship);
uint32_t kzld_place_at_landing_spot(uint32_t ship);
void kzld_steer_past_pad_centre(uint32_t ship, MTT_vector *direction, float distance);
// One step of the landing and take-off modes 48-67; the player's ship runs no CITY_LANDING_INIT.
void kzld_execute_mode(uint32_t ship, bool player);
void kzld_landed(uint32_t ship);

/* ---- docking (kz_ship_dock.cpp); stations and ports named by a ship are checked, anything out
   of range is none ---- */
void kzdk_free_stale_ports(uint32_t station);
void kzdk_release_port(uint32_t ship);
// Puts an AI ship at its reserved port; always 0.
uint32_t kzdk_place_at_port(uint32_t ship);
uint32_t kzdk_align_with_station(uint32_t ship, uint32_t gradual);
// The handlers of modes 17 and 32-39.
void kzst_avoid_station(uint32_t ship);
void kzdk_dock_init(uint32_t ship);
void kzdk_dock_p1(uint32_t ship);
void kzdk_dock_p2(uint32_t ship);
void kzdk_dock_p3(uint32_t ship);
void kzdk_docked(uint32_t ship);
void kzdk_undock_p2(uint32_t ship);
void kzdk_dock_oor(uint32_t ship);

/* ---- the ship mover's diagnostics counts (kz_ship_move.cpp) ---- */
// The ships of each group that the last pass of the ship mover updated, in the report's order.
enum : int {
    OP_DIAG_FOR_SALE,
    OP_DIAG_LOCAL_TRADE,
    OP_DIAG_SYSTEM_TRADE,
    OP_DIAG_GALACTIC_TRADE,
    OP_DIAG_PIRATE,
    OP_DIAG_ALIEN_RAIDER,
    OP_DIAG_POLICE,
    OP_DIAG_NAVY,
    OP_DIAG_ALIEN_FORCES,
    OP_DIAG_SHIP_GROUPS
};
extern uint32_t op_diag_ship_counts[OP_DIAG_SHIP_GROUPS];

/* ---- the player's ship skin (options_ship.cpp) ---- */
// Puts the listed skin at path ("textures/ships/<file>.bmp") into the player's texture slot;
// "none1234" loads nothing, an unlisted path is logged and refused.
void opus_load_ship_texture(char *path);
