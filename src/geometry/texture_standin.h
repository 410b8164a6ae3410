// Stand-ins for the display and bitmap services that have not landed yet; delete each line when
// its owner's version arrives on main. Included by geometry_texture.h after TXT_surface.
#pragma once
#include <cstddef>
#include <cstdint>

TXT_surface dd_create_surface(uint32_t width, uint32_t height, uint32_t caps, uint32_t colour_key);
int bm_copy_text_image_to_surface(const void *pixels, uint32_t width, uint32_t height, TXT_surface surface);
