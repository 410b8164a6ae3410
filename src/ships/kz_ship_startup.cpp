// Start-up steps of the ship code that later work fills in: debris, tractor beam, police lights,
// damage status.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"
#include "shipdesign/shipdesign.h"

#include <cstring>

uint32_t kzex_debris_ids[4] = {65535, 65535, 65535, 65535};
uint32_t kzex_veg_debris_ids[2] = {65535, 65535};
uint32_t kzshpl_police_light_ids[2] = {65535, 65535};

void kzex_create_debris_poly(uint32_t *, float) {}
void kzex_create_veg_debris_poly(uint32_t *, float) {}
void kzshsv_create_tractor_beam() {}
void kzshdm_det_ship_status(KZSHT_ship *) {}
