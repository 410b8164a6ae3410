// Police and navy contracts: the records and tables, the clock, employment and ranks, the routing of
// ship and visit events, the offers, and the contract list windows' services. Included by trade.h.
#pragma once
#include "ui/ui.h"

#include <cstddef>
#include <cstdint>

constexpr int MI_MAX_SYSTEM_MISSIONS = 200;
constexpr int MI_MAX_USER_MISSIONS = 100;
constexpr int MI_MAX_MISSION_SHIPS = 10;
constexpr int MI_MISSION_PLANETS = 31;
constexpr int MI_NAME_SIZE = 31;
constexpr int MI_TEXT_SIZE = 2000;
constexpr int MI_KINDS = 7;
constexpr int MI_RANK_NAMES = 10;
constexpr int MIWN_TEXT_SIZE = 5000;
constexpr int MIWN_LIST_GADGET = 10;
constexpr int MIWN_LIST_ROWS = 36;

// One ship of a contract; the record layout is the saved games' (68 bytes).
struct MIT_mission_ship {
    uint32_t ship;        // its record in "Ships"
    uint32_t type;        // type bit
    int32_t design;       // within the type's category; -1 until the first creation
    int32_t skin;         // hull texture; -1 the design's own choice
    uint32_t fate;        // 0 at large, 1-6 (MI_FATE_)
    char registration[7]; // no terminator
    char name[30];
    uint8_t pad[3];
    int32_t bounty;
    uint32_t reserved;
};
static_assert(sizeof(MIT_mission_ship) == 68);
static_assert(offsetof(MIT_mission_ship, bounty) == 60);

// A contract, offered or accepted; the record layout is the saved games' (2860 bytes).
struct MIT_mission {
    uint32_t kind; // 0-6
    uint32_t employer; // 0 police, 1 navy
    uint32_t rank;     // required
    uint32_t id;
    uint32_t active;   // its ships made in the current system visit
    char title[MI_NAME_SIZE];
    char sender[MI_NAME_SIZE];
    char text[MI_TEXT_SIZE];
    uint8_t pad[2];
    int32_t reward;
    int32_t points;
    uint32_t origin_star;
    int32_t origin_planet; // -1 the whole system
    int32_t star;          // destination; -1 unset
    uint32_t planet;       // destination record, all ones none; kinds 5 and 6 keep visit bits here
    uint32_t ship_count;
    uint32_t date[6];      // second, minute, hour, day, month 1-12, year + 300
    uint32_t date2[6];
    uint32_t reserved;
    uint32_t duration;     // seconds
    uint32_t elapsed;      // seconds
    uint32_t destroyed;    // kind 2's tallies
    uint32_t captured;
    MIT_mission_ship ships[MI_MAX_MISSION_SHIPS];
};
static_assert(sizeof(MIT_mission) == 2860);
static_assert(offsetof(MIT_mission, reward) == 2084);
static_assert(offsetof(MIT_mission, ship_count) == 2108);
static_assert(offsetof(MIT_mission, ships) == 2180);

// Fates of a contract ship.
enum : uint32_t {
    MI_FATE_AT_LARGE = 0,
    MI_FATE_DESTROYED = 1,
    MI_FATE_CAPTURED = 2,
    MI_FATE_DESTROYED_3RD = 3,
    MI_FATE_CAPTURED_3RD = 4,
    MI_FATE_CAPTURED_ALIENS = 5,
    MI_FATE_CAPTURED_ALIENS_3RD = 6,
};

/* ---- tables ---- */
extern MIT_mission *mi_system_missions; // "System Missions", the offers
extern uint32_t mi_system_mission_count;
extern MIT_mission *mi_user_missions; // "User Missions", null before the start-up
extern uint32_t mi_user_mission_count;
extern uint32_t mi_user_mission_next;
struct PLT_planet;
extern PLT_planet *mi_mission_planets; // "Mission Planets"
extern uint32_t mi_mission_planet_count;
extern uint32_t mi_last_second; // the clock's remembered second
extern uint32_t mi_near_counts[3]; // stars within 15, 10 and 5 parsecs of the current star
extern const char mi_employer_names[2][MI_NAME_SIZE];
extern const char mi_police_rank_names[MI_RANK_NAMES][MI_NAME_SIZE];
extern const char mi_navy_rank_names[MI_RANK_NAMES][MI_NAME_SIZE];
extern const char *const mi_kind_titles[MI_KINDS][2]; // by employer


/* ---- start-up, clock, employment ---- */
void mi_init();
void mi_update_user_mission_elapsed_time();
// The rank 0-5 of a ship's record with an employer; name (31 bytes) may be null.
uint32_t mi_det_rank(uint32_t ship, uint32_t employer, char *name);
void mi_det_new_rank(uint32_t ship, uint32_t employer, uint32_t old_rank);
// outcome 0 success, 1 failure, anything else a cancellation.
void mi_update_employment(const MIT_mission *mission, int32_t outcome);
// The guard a saved-game loader runs after restoring the tables; 1 sound, else 0 (emptied).
int mi_check_restored();

/* ---- activation and events ---- */
void mi_activate_mission(MIT_mission *mission);
void mi_ship_destroyed(uint32_t ship, int32_t attacker); // attacker -1 none, 0 the player
void mi_ship_salvaged(uint32_t ship, int32_t salvager);  // salvager -1 none, 0 the player's side
void mi_ship_docked(int32_t planet, int32_t station);
void mi_planet_visited(int star, int planet);
void mi_city_visited(int star, int planet, int city);
void mi_update_non_mission_ship(uint32_t ship, int32_t who, uint32_t fate);
MIT_mission *mi_find_user_mission(uint32_t id);
void mi_release_mission_ships(uint32_t id);
void mi_det_station_position(float *position);
// A contract ship for entry `entry` at start; 0 made, 1 no ship could be made.
int mi_create_mission_ship(MIT_mission *mission, uint32_t entry, const float *start);
void mi_create_squadron_ships(MIT_mission *mission);
void mi_update_squadron_ships(MIT_mission *mission);
// Messages: "Re : " and the contract text into the "Text Buffer", then bounded appends.
char *mi_begin_message(const MIT_mission *mission);
void mi_append_message(const char *format, ...) __attribute__((format(printf, 1, 2)));
void mi_send_message(const char *subject, const MIT_mission *mission);
void mi_pay_reward(const MIT_mission *mission, int32_t amount, bool statement);
// The standard forfeit; `release_ships` frees the contract's ships to be ordinary ships (a purge
// sends its squadron away instead and keeps them tied to the contract).
void mi_forfeit_mission(MIT_mission *mission, bool release_ships);

/* ---- offers ---- */
void mi_create_system_missions();
void mi_create_planet_missions(uint32_t planet);
void mi_create_planet_mission(uint32_t planet);
void mi_create_star_missions();
void mi_create_star_mission(int32_t star);
uint32_t mi_det_mission_id();
void mi_create_registration(uint32_t id, uint32_t n, char *out);
void mi_create_mission_header(MIT_mission *mission);
// Sets the destination star by the near-star rule; 1 when no star can be drawn.
int mi_det_destination_star(MIT_mission *mission);
// Builds the destination system into "Mission Planets"; 1 when it cannot.
int mi_build_mission_planets(int32_t star);
// Draws a destination planet (never record 0) that passes test; 1 after 99 refusals or none.
int mi_det_destination_planet(MIT_mission *mission, bool (*test)(const PLT_planet *planet));
// 1 when no offer and no held contract purges the star already (mission_kinds.cpp).
int mi_det_purge_free(int32_t star);
// The common fields of a fresh offer record (reserved words, second date and names zeroed).
void mi_clear_mission(MIT_mission *mission);
void mi_dump_offers();
void mi_dump_held();
// The contract links of every ship in use that carries one (the `contracts link` lines).
void mi_dump_links();
// A fresh offer at the current planet made by the kind's creator, destination star preset
// (-1 drawn); its id, or -1 when the creator refused or the table is full.
int64_t mi_create_offer_at(uint32_t kind, uint32_t employer, int32_t star);

/* ---- dispatch by kind (mission.cpp); a kind outside 0-6 is logged and passed over ---- */
int mi_create_kind(MIT_mission *mission, uint32_t employer); // 0 offer made, 1 refused
void mi_activate_kind(MIT_mission *mission);
void mi_update_kind_ship(MIT_mission *mission, uint32_t entry);
void mi_expire_kind(MIT_mission *mission);

/* ---- the kinds (mission_kinds.cpp): creators 0 offer made, 1 refused; the delivery and visit
   handlers 0 when they settled and removed their contract ---- */
int misd_create_seek_destroy(MIT_mission *mission, uint32_t employer);
int mimd_create_destroy_mship(MIT_mission *mission, uint32_t employer);
int misp_create_system_purge(MIT_mission *mission, uint32_t employer);
int mirs_create_rescue(MIT_mission *mission, uint32_t employer);
int midv_create_deliver(MIT_mission *mission, uint32_t employer);
int mirc_create_recon_system(MIT_mission *mission, uint32_t employer);
int mirc_create_recon_planet(MIT_mission *mission, uint32_t employer);
void misd_activate_seek_destroy(MIT_mission *mission);
void mimd_activate_destroy_mship(MIT_mission *mission);
void misp_activate_system_purge(MIT_mission *mission);
void mirs_activate_rescue(MIT_mission *mission);
void misd_update_seek_destroy(MIT_mission *mission, uint32_t entry);
void mimd_update_destroy_mship(MIT_mission *mission, uint32_t entry);
void misp_update_purge_squadron(MIT_mission *mission, uint32_t entry);
void mirs_update_rescue(MIT_mission *mission, uint32_t entry);
void misp_update_system_purge(MIT_mission *mission, uint32_t ship, int32_t who, uint32_t fate);
int midv_det_delivery(MIT_mission *mission, int32_t planet, int32_t station);
int mirc_update_recon_system(MIT_mission *mission, int star, int planet);
int mirc_update_recon_planet(MIT_mission *mission, int star, int planet, int city);
void misd_expire_seek_destroy(MIT_mission *mission);
void mimd_expire_destroy_mship(MIT_mission *mission);
void misp_expire_system_purge(MIT_mission *mission);
void mirs_expire_rescue(MIT_mission *mission);
void midv_expire_deliver(MIT_mission *mission);
void mirc_expire_reconnoitre(MIT_mission *mission);

/* ---- the contract list windows (screens/cockpit/contracts_win.cpp) ---- */
extern WNT_list_item miwn_mission_list[MI_MAX_USER_MISSIONS];
extern char miwn_mission_text[MIWN_TEXT_SIZE];
extern uint32_t miwn_selected_row;
void miwn_init();
// A contracts window built into a record of a screen's set, and its gadget callback.
void miwn_create_mission_win(WNT_window *window, WNT_window *next, WNT_window *previous,
                             void (*callback)(uint32_t pane, uint32_t gadget));
void miwn_mission_win_cb(WNT_window *window, uint32_t pane, uint32_t gadget);
void miwn_add_mission(uint32_t id);
void miwn_delete_mission(uint32_t id);
void miwn_create_mission_list();
void miwn_create_mission_text();
void miwn_update_mission_win(WNT_window *window);
void miwn_update_mission_wins();
