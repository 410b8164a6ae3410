// Explosions and their debris.
#include "weapons/weapons.h"

void kzex_move_explosion_camera() {}
void kzex_move_debris() {}
