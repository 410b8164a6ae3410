// Start-up and new-ship steps of the ship code: empty until the flight code fills them in.
#include "ships/ships.h"

uint32_t kzex_debris_ids[4] = {65535, 65535, 65535, 65535};
uint32_t kzex_veg_debris_ids[2] = {65535, 65535};
uint32_t kzshpl_police_light_ids[2] = {65535, 65535};

void kzsh_init_ship_types() {}
void kzsh_create_sys_ships(int32_t) {}
void kzex_create_debris_poly(uint32_t *, float) {}
void kzex_create_veg_debris_poly(uint32_t *, float) {}
void kzshsv_create_tractor_beam() {}
void kzshpl_create_police_lights(uint32_t *, uint32_t, uint32_t, uint32_t, uint32_t) {}
void kzshdm_det_ship_status(KZSHT_ship *) {}
void kzsh_det_undercarriage_height(KZSHT_ship *) {}
void kzsh_init_missile_magazines(uint32_t, uint32_t) {}
void kzsh_init_shields(uint32_t) {}
