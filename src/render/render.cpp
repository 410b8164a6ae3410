// Placed models and the scene: the tables the renderers draw from.
#include "render/render.h"

RNT_poly *rn_polys = nullptr;
RNT_line *rn_lines = nullptr;
RNT_point *rn_points = nullptr;
RNT_sprite *rn_sprites = nullptr;

void rn_render_poly(RNT_poly *, float) {}

void rn_render_scene(int32_t, int32_t, int32_t, int32_t, float, int) {}

void rn_render_env_map(uint32_t) {}
