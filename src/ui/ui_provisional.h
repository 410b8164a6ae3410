// PROVISIONAL: stand-ins for the services of folders being built alongside this one (texture slots,
// screen geometry, window settings, mouse position and the back-buffer calls of the display layer).
// Each goes when its owner lands, replaced by the owner's declaration; nothing else may include this.
#pragma once
#include <cstdint>

/* ---- texture slots (platform bitmaps) ---- */
struct BMT_texture {
    uint16_t width;
    uint16_t height;
    void *pixels; // width x height pixels: u16 at 16 bits per pixel, else u32
    char path[200];
    void *surface;
};
constexpr int BM_TEXTURE_SLOTS = 250;
extern BMT_texture bm_textures[BM_TEXTURE_SLOTS];

/* ---- back-buffer calls (display layer); 0 is success, anything else the failure code ---- */
struct RNDD_surface_desc {
    uint32_t size;
    uint32_t caps;
    uint32_t width;
    uint32_t height;
    int32_t pitch;
    uint8_t *surface;
};
constexpr uint32_t RNDD_CAPS_BACKBUFFER = 0x4;

int rndd_dd_get_attached_back_buffer(RNDD_surface_desc *desc);
int rndd_dd_lock_back_buffer(RNDD_surface_desc *desc);
int rndd_dd_unlock_back_buffer();
int rndd_dd_flip_primary();
int rndd_dd_blt_primary_to_back();

// The plain-memory back buffer the stand-ins serve, and switches that make a call fail.
struct RNDD_provisional_display {
    uint8_t *back;
    uint8_t *primary;
    int32_t pitch;
    int32_t width;
    int32_t height;
    int fail_attach, fail_lock, fail_unlock, fail_blt;
    int fail_flips; // the next this many flips fail
    int attaches, locks, unlocks, flips, blts;
};
extern RNDD_provisional_display rndd_provisional_display;
