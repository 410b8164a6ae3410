// Shots shared by the gun kinds.
#include "weapons/weapons.h"

uint8_t kzgnrg_fx_started = 0;
uint8_t kzgnbm_fx_started = 0;

KZGNT_gun_fire *kzgn_gun_fire = nullptr;
KZGNT_rail_gun_fire *kzgn_rail_fire = nullptr;
SPT_d3d_poly_def *kzgn_rail_mesh = nullptr;
SPT_d3d_poly_def *kzgn_beam_mesh = nullptr;
SPT_d3d_poly_def *kzgn_laser_mesh = nullptr;
KZGNT_beam_gun_fire *kzgn_beam_fire = nullptr;
KZGNT_laser_gun_fire *kzgn_laser_fire = nullptr;

void kzgn_fire_ship_guns(KZSHT_ship *, int) {}
void kzgn_det_fire_ship_guns(KZSHT_ship *) {}
uint32_t kzgn_det_remote_gun_hit(KZSHT_ship *, KZSHT_ship *, uint32_t, float)
{
    return 1;
}

void kzgn_move_gun_fire() {}
void kzgn_move_ship_turrets(KZSHT_ship *) {}
