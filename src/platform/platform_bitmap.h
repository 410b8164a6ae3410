// Bitmap files, texture slots and snapshots.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();

/* ---- start-up, called by in_initialise ---- */
void bm_init();
void bm_load_bmp_files();
void sn_init();
