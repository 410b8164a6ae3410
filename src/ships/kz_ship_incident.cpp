// Incidents: groups of armed ships that appear at a place; they come with the flight code and
// create no ships yet.
#include "ships/ships.h"

void kzshin_det_spawn_position(const float *centre, float *position)
{
    for (int i = 0; i < 3; ++i)
        position[i] = centre ? centre[i] : 0.0f;
}

uint32_t kzshin_create_pirate_incident(const float *) { return 0; }
uint32_t kzshin_create_police_incident(const float *) { return 0; }
uint32_t kzshin_create_raider_incident(const float *) { return 0; }
uint32_t kzshin_create_navy_incident(const float *) { return 0; }
uint32_t kzshin_create_alien_forces_incident(const float *) { return 0; }
uint32_t kzshin_create_navy_warship_incident(const float *) { return 0; }
uint32_t kzshin_create_alien_warship_incident(const float *) { return 0; }
