// Shot start-ups of the weapons: empty until the weapons fill them in.
#include "weapons/weapons.h"

void kzgnrg_init_rail_gun_fire() {}
void kzgnbm_init_beam_gun_fire() {}
void kzgnls_init_laser_gun_fire() {}
