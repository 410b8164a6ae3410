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
    uint32_t planets_explored; // the player's exploration counts
    uint32_t systems_explored;
};

// "Ships", allocated at start-up; nullptr before.
extern KZSHT_ship *kz_ships;
