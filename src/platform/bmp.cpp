// Bitmap files and the shared texture slots.
#include "platform/platform.h"

void bm_release_texture_surfaces() {}
