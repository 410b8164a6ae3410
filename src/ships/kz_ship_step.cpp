// The ships' per-step bookkeeping: attackers, shields, crime, ground and incidents.
#include "ships/ships.h"

void kzshcb_count_attackers() {}
void kzsh_det_hull_shield_max(int, float *, int) {}
void kzsh_recharge_shields(KZSHT_ship *) {}
void kzsh_keep_above_ground(KZSHT_ship *) {}
void kzsh_ctrl_ship_sfx() {}
void kzshcr_det_crime_status(KZSHT_ship *) {}
void kzshin_create_incident() {}
