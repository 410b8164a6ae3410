// Shots shared by the gun kinds.
#include "weapons/weapons.h"

uint8_t kzgnrg_fx_started = 0;
uint8_t kzgnbm_fx_started = 0;
