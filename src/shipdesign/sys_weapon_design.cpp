// The models of the gun, plasma-cannon and missile catalogues.
#include "shipdesign/shipdesign.h"

void sdwd_create_missile_types() {}

void sdwd_create_gun_types() {}

void sdwd_create_beam_weapon_types() {}
