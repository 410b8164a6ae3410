// The particle pool.
#include "render/render.h"

PTT_particle *pt_particles = nullptr;

void pt_move_particles() {}
