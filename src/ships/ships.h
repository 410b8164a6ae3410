// Ships and flight: the ship table (record 0 is the player's ship).
#pragma once
#include <cstdint>

constexpr int KZ_MAX_SHIPS = 500;
constexpr uint8_t KZ_MODE_USER = 0;
constexpr uint8_t KZ_MODE_EXPLODING = 12;

struct KZSHT_ship {
    void *poly; // the placed model; a record is free while it is null
    uint8_t mode;
    uint32_t mode_counter; // frames spent in the mode
};

// "Ships", allocated at start-up; nullptr before.
extern KZSHT_ship *kz_ships;

// How many ships the generator has made; start-up and a new game set it to 0.
extern uint32_t kz_ships_generated;

// "Ship Database": the designs of the system's ships, the player's design at its head.
struct KZSHT_ship_db {
    uint32_t design_count;
};
extern KZSHT_ship_db *kzsh_ship_db;

// A space station; the full record comes with the stations.
constexpr int KZST_MAX_STATIONS = 30;
struct KZSTT_station {
    uint8_t in_use;
    uint32_t layout_type; // 0 = none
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
