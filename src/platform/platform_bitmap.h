// Bitmap files, texture slots and snapshots.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostObject;

/* ---- texture slots (bmp.cpp) ---- */
constexpr int BM_MAX_TEXTURES = 250;

// One texture slot: a texture map at the display depth (u16 texels at 16 bits per pixel, else u32,
// rows top-down) and/or a texture surface.
struct BMT_texture {
    uint16_t width;
    uint16_t height;
    void *pixels;          // null when the slot has no map
    char path[200];        // the file it was read from; empty for generated textures
    HostObject *surface;   // the display's texture surface (dd_create_surface), null for none
    uint32_t map_capacity; // texels the pixel block holds (0: not recorded, exactly width x height);
                           // generation checks it so a resized map is never written past its block
};
extern BMT_texture bm_textures[BM_MAX_TEXTURES];
extern uint16_t bm_texture_count;

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();

/* ---- start-up, called by in_initialise ---- */
void bm_init();
void bm_load_bmp_files();
void sn_init();

/* ---- snapshots (snap.cpp) ---- */
void sn_screen_snapshot();
