// The environment cube map around the player's ship.
#include "render/render.h"

EMT_cube_map *em_env_map = nullptr;

void em_init() {}

void em_create_z_buffer(EMT_cube_map *) {}

void em_render_scene(EMT_cube_map *, RNT_poly *, void (*)(uint32_t)) {}
