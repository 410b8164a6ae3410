// The ships' movement each frame: the player's flight and the other ships of the system.
#include "ships/ships.h"

void kz_move_user_ship(KZSHT_ship *, int32_t, int32_t) {}
void kz_determine_move_ship(KZSHT_ship *) {}
void kzshmv_move_system_ships() {}
void kzshmv_det_ship_altitude() {}
void kzshmv_set_orbit_camera() {}
