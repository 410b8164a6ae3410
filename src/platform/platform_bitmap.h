// Bitmap files, texture slots and snapshots.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();
