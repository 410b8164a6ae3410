// Ship damage and destruction.
#include "ships/ships.h"

void kzshdm_destroy_ship(KZSHT_ship *, KZSHT_ship *) {}
void kzshdm_damage_ship_randomly(KZSHT_ship *, KZSHT_ship *) {}

void kzshdm_det_ship_damage(KZSHT_ship *, KZSHT_ship *) {}

// Attacker lists and repairs come with the damage code.
void kzshdm_expire_hits(uint32_t) {}
void kzshdm_repair_ship(KZSHT_ship *) {}
