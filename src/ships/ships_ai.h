// Ships and flight: the autopilot, target choice, combat roles, patrol and fighting.
#pragma once
#include <cstdint>

struct KZSHT_ship;
struct PLT_planet;

// Nav kinds of a nav target.
constexpr uint32_t KZNV_KIND_SHIP = 1;
constexpr uint32_t KZNV_KIND_STATION = 2;
constexpr uint32_t KZNV_KIND_PLANET = 4;
constexpr uint32_t KZNV_KIND_CITY = 8192;
constexpr uint32_t KZNV_KIND_SURFACE = 65536;
constexpr uint32_t KZNV_NONE = 0xFFFFFFFFu;

constexpr uint8_t KZ_MODE_PATROL_MODE2 = 129;
constexpr uint8_t KZ_MODE_SALVAGE_MODE1 = 112;
constexpr uint8_t KZ_MODE_SALVAGE_MODE9 = 120;
constexpr uint8_t KZ_MODE_STATION_UNDOCK_P1 = 37;
constexpr uint8_t KZ_MODE_STATION_UNDOCK_P2 = 38;
constexpr uint8_t KZ_MODE_STATION_DOCK_OOR = 39;
constexpr uint8_t KZ_MODE_STATION_FRC_DOCK = 40;
constexpr uint8_t KZ_MODE_CITY_LANDING_OOR = 56;
constexpr uint8_t KZ_MODE_CITY_LANDING_INIT = 58;

/* ---- autopilot (kz_ship_nav.cpp) ---- */
// What the player has targeted, as the target display keeps it: kind 0 ship, 1 station, 2 planet,
// 4 city, 5 base, anything else none.
struct KZNVT_player_target {
    uint32_t kind;
    uint32_t ship, station, planet, city, base;
};
void kzshnv_set_nav_target(KZSHT_ship *ship, uint32_t kind, uint32_t index, const float *point,
                           float arrival);
void kzshnv_cancel_auto_pilot(KZSHT_ship *ship);
void kzshnv_set_planet_nav_target(KZSHT_ship *ship, uint32_t planet);
void kzshnv_set_city_nav_target(KZSHT_ship *ship, uint32_t planet, uint32_t city);
void kzshnv_set_base_nav_target(KZSHT_ship *ship, uint32_t planet, uint32_t base);
void kzshnv_move_auto_pilot(KZSHT_ship *ship);
void kzshnv_det_route(KZSHT_ship *ship);
void kzshnv_set_climb_waypoint(KZSHT_ship *ship, const float *offset, float length, float factor);
void kzshnv_det_obstacle_waypoint(KZSHT_ship *ship, const float *nav_point, float arrival,
                                  const float *centre, float radius, float factor,
                                  float min_cosine);
// One frame's speed control towards the heading (hx, hy); n is the step multiplier.
void kzshnv_det_auto_pilot_speed(KZSHT_ship *ship, float margin, uint32_t hx, uint32_t hy);
float kzshnv_det_planet_speed_limit(const KZSHT_ship *ship);
void kzshnv_place_at_destination(KZSHT_ship *ship);
void kzshnv_auto_pilot_to_planet(KZSHT_ship *ship, uint32_t planet, uint32_t vertex);
// The player's requests pass the player's ship (record 0).
void kzshnv_auto_pilot_request(KZSHT_ship *ship, const KZNVT_player_target *target);
void kzshnv_avoid_planet(KZSHT_ship *ship);
// A floating-origin shift moves the nav point and the waypoint with the world.
void kzshnv_shift_nav_points(KZSHT_ship *ship, const float *d);
// Whether the run's target indices still name something; false cancels the run with a warning.
bool kzshnv_nav_index_valid(const KZSHT_ship *ship);
// Levels the ship with a live planet surface; without one it does nothing.
void kz_level_with_planet(KZSHT_ship *ship);
// Turns the ship about its forward axis towards the up reference v (normalised in place); 1 when
// aligned.
uint32_t kz_align_up_vector(KZSHT_ship *ship, float *v);
// Orients the ship to an up vector keeping its heading as far as possible; 1 when reached.
uint32_t kz_align_ship_up(uint32_t ship, const float *up, uint32_t force);

/* ---- target choice and fighting (kz_ship_combat.cpp) ---- */
bool kzshcb_is_law(uint32_t purpose);
bool kzshcb_is_law_attacker(uint32_t purpose);
bool kzshcb_is_alien(uint32_t purpose);
bool kzshcb_is_combat(uint32_t purpose);
bool kzshcb_is_trader(uint32_t purpose);
bool kzshcb_is_human(uint32_t purpose);
bool kzshcb_out_of_reach(uint32_t mode);
bool kzshcb_exposed(uint32_t mode);
bool kzshcb_grounded(uint32_t mode);
bool kzshcb_salvaging(uint32_t mode);
void kzshcb_det_main_attacker(uint32_t ship, uint32_t *attacker, float *distance);
uint32_t kzshcb_crowding_cap(const KZSHT_ship *ship);
void kzshcb_find_criminal(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_alien(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_trader(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_privateer_prey(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_human(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_raid_prey(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_alien_warship(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_alien_warship_raid_prey(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_navy_warship(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_navy_warship_raid_prey(uint32_t ship, uint32_t *found, float *distance);
void kzshcb_find_alien_prey(uint32_t ship, uint32_t *found, float *distance);
void kzshnv_det_attack_target(uint32_t ship);
void kzshpr_det_attack_target(uint32_t ship);
void kzshpl_det_attack_target(uint32_t ship);
void kzshal_det_attack_target(uint32_t ship);
void kzshrn_det_attack_target(uint32_t ship);
void kzshan_det_attack_target(uint32_t ship);
void kzshrn_det_warship_target(uint32_t ship);
void kzshrn_det_warship_raid_target(uint32_t ship);
void kzshan_det_warship_target(uint32_t ship);
void kzshan_det_warship_raid_target(uint32_t ship);
void kzshtr_det_defence(uint32_t ship);
// Damage sum x 100 / maximum damage sum; 0 while the maximum is 0.
uint32_t kzshcb_damage_percent(const KZSHT_ship *ship);
void kzshcb_attack(KZSHT_ship *ship);
void kzshcb_attack_far(KZSHT_ship *ship);
void kzshcb_fire_far_turrets(KZSHT_ship *ship);
// One break-away update; exposed for the turn-count table.
void kzshcb_break_away(KZSHT_ship *ship);

/* ---- combat roles and patrol (kz_ship_roles.cpp, kz_ship_patrol.cpp) ---- */
void kzshpr_piracy(uint32_t ship);
void kzshpl_police(uint32_t ship);
void kzshal_raider(uint32_t ship);
void kzshrn_navy(uint32_t ship);
void kzshrn_navy_raid(uint32_t ship);
void kzshrn_navy_warship(uint32_t ship);
void kzshrn_navy_warship_raid(uint32_t ship);
void kzshan_navy(uint32_t ship);
void kzshan_navy_raid(uint32_t ship);
void kzshan_navy_warship(uint32_t ship);
void kzshan_navy_warship_raid(uint32_t ship);
// The role of a fighting purpose, null for any other.
using KZSHT_role = void (*)(uint32_t ship);
KZSHT_role kzsh_combat_role(uint32_t purpose);
void kzshal_reward_capture(uint32_t wreck, uint32_t salvager);
void kzshnv_patrol(uint32_t ship);
void kzshnv_patrol_choose_leg(uint32_t ship);
void kzshnv_patrol_travel(uint32_t ship);
void kzshnv_patrol_cruise(uint32_t ship);
void kzshnv_patrol_oor(uint32_t ship);
void kzshmv_check_atmosphere(KZSHT_ship *ship);
