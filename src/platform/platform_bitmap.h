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
bool bm_is_16bit(); // texture maps hold u16 texels at 16 bits per pixel, else u32

/* ---- bitmaps (bmp.cpp) ---- */
void bm_release_texture_surfaces();
void bm_init();
void bm_load_bmp_files();

// BMP file headers as the file stores them (14 and 40 bytes); read and written field by field.
struct BMT_file_header {
    uint16_t type; // "BM"
    uint32_t size;
    uint16_t reserved1, reserved2;
    uint32_t off_bits; // not used: the pixels are the last image-size bytes of the file
};
struct BMT_info_header {
    uint32_t size;
    int32_t width, height;
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression;
    uint32_t size_image; // after loading: the bytes held at pixels, never 0
    int32_t x_pels_per_meter, y_pels_per_meter;
    uint32_t clr_used, clr_important;
};
constexpr uint32_t BM_FILE_HEADER_SIZE = 14;
constexpr uint32_t BM_INFO_HEADER_SIZE = 40;

// A BMP file in memory: the headers, the palette as red, green, blue, flag 4, and the stored rows
// (bottom-up, each 4-byte aligned) that the caller frees with bm_free_bitmap.
struct BMT_bitmap {
    BMT_file_header file_header;
    BMT_info_header info_header;
    uint8_t palette[256][4];
    uint8_t *pixels;
};

// One ".col" remap pair: colours compared as 0x00RRGGBB; a target may carry a top (alpha) byte.
struct BMT_colour_remap {
    uint32_t from;
    uint32_t to;
};
constexpr int BM_MAX_REMAPS = 256;

constexpr uint32_t BM_BITMAP_BUFFER_SIZE = 500000;
extern uint8_t *bm_bitmap_buffer; // "Bitmap Buffer": the thumbnail's sample counters

int bm_load_bmp_file(const char *path, BMT_bitmap *bitmap);
void bm_free_bitmap(BMT_bitmap *bitmap);
int bm_flip_bitmap(uint8_t *pixels, uint32_t bytes_per_row, uint32_t rows);
// The bytes of one stored row: the 4-byte aligned stride every file the reader accepts uses.
uint32_t bm_row_stride(const BMT_bitmap *bitmap);
void bm_read_bmp_file(const char *path, bool make_map, bool make_surface, BMT_texture *texture);
int bm_read_colour_remaps(const char *path, BMT_colour_remap *remaps);
void bm_copy_bmp_to_text_map(const BMT_bitmap *bitmap, BMT_texture *texture, uint16_t remap_count,
                             const BMT_colour_remap *remaps);
int bm_copy_bmp_to_surface(const BMT_bitmap *bitmap, HostObject *surface, uint32_t x0,
                           uint32_t y0, uint32_t x1, uint32_t y1, uint16_t remap_count,
                           const BMT_colour_remap *remaps);
void bm_det_bmp_pixel(const BMT_bitmap *bitmap, uint32_t x, uint32_t y, uint16_t remap_count,
                      const BMT_colour_remap *remaps, uint16_t *pixel16, uint32_t *pixel32);
uint32_t bm_det_remap_colour(uint32_t colour, uint16_t remap_count, const BMT_colour_remap *remaps);
int bm_copy_text_image_to_surface(const void *pixels, uint32_t width, uint32_t height,
                                  HostObject *surface);
// 0 when the whole file was written, 1 when not.
int bm_write_bmp_file(const char *path, HostObject *surface, uint32_t width, uint32_t height,
                      uint32_t bits_per_pixel);
void bm_write_bmp_buffer(uint8_t *buffer, HostObject *surface, uint32_t src_width,
                         uint32_t src_height, uint32_t dst_width, uint32_t dst_height,
                         uint32_t bits_per_pixel);

/* ---- snapshots and save thumbnails (snap.cpp) ---- */
constexpr uint32_t SN_SNAP_WIDTH = 1600;
constexpr uint32_t SN_SNAP_HEIGHT = 1200;
constexpr uint32_t SN_THUMB_WIDTH = 256;

extern HostObject *sn_snap_surface;
extern uint32_t sn_snap_count;

void sn_init();
void sn_release_surface();
void sn_screen_snapshot();
void sn_screen_save(uint8_t *destination);
uint32_t sn_thumbnail_height(uint32_t display_width, uint32_t display_height);
