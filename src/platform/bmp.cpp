// Bitmap files and the shared texture slots.
#include "platform/platform.h"

BMT_texture bm_textures[BM_MAX_TEXTURES];
uint16_t bm_texture_count;

void bm_release_texture_surfaces() {}
