// Stand-ins for the bitmap services that have not landed yet. They are weak, so the owners'
// versions take over as soon as they are linked; delete each when its owner arrives.
#include "geometry/geometry_texture.h"

__attribute__((weak)) int bm_copy_text_image_to_surface(const void *, uint32_t, uint32_t, TXT_surface)
{
    return 0;
}
