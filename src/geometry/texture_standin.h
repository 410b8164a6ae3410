// Stand-ins for the bitmap services that have not landed yet; delete each line when its owner's
// version arrives on main. Included by geometry_texture.h after TXT_surface.
#pragma once
#include <cstddef>
#include <cstdint>

int bm_copy_text_image_to_surface(const void *pixels, uint32_t width, uint32_t height, TXT_surface surface);
