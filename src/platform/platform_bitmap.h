// Bitmap files, texture slots and snapshots.
#pragma once
#include <cstddef>
#include <cstdint>

struct HostObject;

/* ---- texture slots (bmp.cpp) ---- */
// One texture slot: a texture map for the 2-D code and the generator, and a surface to draw with.
struct BMT_texture {
    uint16_t width, height;
    void *pixels;       // width x height pixels, rows top-down; u16 at 16 bits, else u32
    char path[200];     // the file it was loaded from, empty when generated
    HostObject *surface;
};
constexpr int BM_MAX_TEXTURES = 250;
extern BMT_texture bm_textures[BM_MAX_TEXTURES];
extern uint16_t bm_texture_count; // slots claimed

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();
void bm_read_bmp_file(const char *path, bool make_map, bool make_surface, BMT_texture *texture);

/* ---- start-up, called by in_initialise ---- */
void bm_init();
void bm_load_bmp_files();
void sn_init();

/* ---- snapshots (snap.cpp) ---- */
void sn_screen_snapshot();
