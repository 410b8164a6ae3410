// The building design screen (mode 9) and the building designer's start-up.
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/models.h"
#include "surface/surface.h"

void sdbd_reset_tables();

/*
==================
sdbd_init

The designer's start-up: the texture list, the design record, the sizes, the building meshes,
then "Building DB" and "City DB" with no models.
==================
*/
void sdbd_init()
{
    sdbd_list_build_textures();
    sdbd_build_size = 140.0f;
    sdbd_level_height = 140.0f;
    sdbd_design.finish_value = 10.0f;
    sdbd_load_piece_templates();
    sdbd_reset_tables();
}

void sdbd_draw_building(int) {}

void sdbd_draw_design_win() {}

int sdbd_get_user_input()
{
    return 0;
}
