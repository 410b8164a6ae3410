// The scene tables that the world fills and the renderer reads, and the one way every record of
// "Polygons" starts.
#include "scene/scene.h"

#include "base/models.h"

RNT_poly *rn_polys = nullptr;
RNT_line *rn_lines = nullptr;
RNT_point *rn_points = nullptr;
RNT_sprite *rn_sprites = nullptr;

/*
==================
rn_init_poly

The values every creator starts a record from. The up vector is (0, 1, 1), as the movement code
keeps it, not a unit vector.
==================
*/
void rn_init_poly(RNT_poly *poly)
{
    *poly = RNT_poly{};
    poly->scale = 1.0f;
    poly->kind = RN_KIND_SHIP;
    poly->right[2] = 1.0f;
    poly->up[1] = poly->up[2] = 1.0f;
    poly->forward[2] = 1.0f;
    poly->colour = 0xDF0000;
    poly->in_use = 1;
    poly->texture_address = 2;
    poly->poly_def_id = SP_NO_POLY_DEF;
}
