// Bitmap files and the shared texture slots: reading, converting, remapping and writing BMP images.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "base/pool.h"
#include "base/read_line.h"
#include "base/screen.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "host/host.h"

BMT_texture bm_textures[BM_MAX_TEXTURES];
uint16_t bm_texture_count;
uint8_t *bm_bitmap_buffer;

namespace {

constexpr uint32_t BM_TYPE = 0x4D42;     // "BM"
constexpr uint32_t BM_MAX_SIDE = 8192;   // larger sides are refused: no texture of the game is near it
constexpr uint32_t BM_PELS_PER_METRE = 3779;
constexpr size_t BM_PATH_COPY = 100;     // characters of a path kept in a slot

/* ---- little-endian fields ---- */

uint16_t get16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void set16(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void set32(uint8_t *p, uint32_t v)
{
    set16(p, v & 0xFFFF);
    set16(p + 2, v >> 16);
}

/* ---- surface access ---- */

struct BMT_lock {
    uint8_t *pixels;
    uint32_t pitch; // bytes per row
    uint32_t width, height;
};

// Whole surface, waiting; the result is kept as the last DirectX result.
int bm_lock_surface(HostObject *surface, BMT_lock *lock)
{
    HostSurfaceDesc desc = {};
    desc.size = 124;
    in_dx.d3d_result = host_surface_lock(surface, &desc, HOST_LOCK_WAIT);
    if (in_dx.d3d_result != HOST_OK || !desc.surface)
        return 1;
    lock->pixels = static_cast<uint8_t *>(desc.surface);
    lock->pitch = uint32_t(desc.pitch);
    lock->width = desc.width;
    lock->height = desc.height;
    return 0;
}

int bm_unlock_surface(HostObject *surface)
{
    in_dx.d3d_result = host_surface_unlock(surface);
    return in_dx.d3d_result != HOST_OK;
}

void bm_set_colour_key(HostObject *surface, uint32_t key)
{
    in_dx.d3d_result = host_surface_set_colour_key(surface, key, key);
}

/* ---- pixels ---- */


uint16_t bm_pack16(uint32_t colour)
{
    uint32_t r = (colour >> 16) & 255, g = (colour >> 8) & 255, b = colour & 255;
    return uint16_t((r >> 3) << 11 | (g >> 3) << 6 | (b >> 3));
}

// The stored colour of a pixel as 0x00RRGGBB: a palette entry at 8 bits, else blue, green, red.
uint32_t bm_stored_colour(const BMT_bitmap *bitmap, uint32_t offset_of_row, uint32_t x)
{
    const uint8_t *row = bitmap->pixels + offset_of_row;
    if (bitmap->info_header.bit_count == 8) {
        const uint8_t *entry = bitmap->palette[row[x]];
        return uint32_t(entry[0]) << 16 | uint32_t(entry[1]) << 8 | entry[2];
    }
    const uint8_t *p = row + x * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// The converters read one or three bytes a pixel; other depths may load but are never converted.
bool bm_convertible(const BMT_bitmap *bitmap, const char *function)
{
    uint32_t bits = bitmap->info_header.bit_count;
    if (!bitmap->pixels || (bits != 8 && bits != 24)) {
        LOG_ERROR_AS(function, "Bitmap is not 8 or 24 bits : %d", int(bits));
        return false;
    }
    return true;
}

/* ---- loading ---- */

void bm_read_headers(const uint8_t *h, BMT_bitmap *bitmap)
{
    BMT_file_header &f = bitmap->file_header;
    f.type = get16(h);
    f.size = get32(h + 2);
    f.reserved1 = get16(h + 6);
    f.reserved2 = get16(h + 8);
    f.off_bits = get32(h + 10);
    BMT_info_header &i = bitmap->info_header;
    const uint8_t *p = h + BM_FILE_HEADER_SIZE;
    i.size = get32(p);
    i.width = int32_t(get32(p + 4));
    i.height = int32_t(get32(p + 8));
    i.planes = get16(p + 12);
    i.bit_count = get16(p + 14);
    i.compression = get32(p + 16);
    i.size_image = get32(p + 20);
    i.x_pels_per_meter = int32_t(get32(p + 24));
    i.y_pels_per_meter = int32_t(get32(p + 28));
    i.clr_used = get32(p + 32);
    i.clr_important = get32(p + 36);
}

// Everything the converters will index is checked here, against the file's real length.
int bm_check_info(const char *path, const BMT_info_header &i)
{
    if (i.size < BM_INFO_HEADER_SIZE || i.planes != 1 || i.compression != 0) {
        LOG_ERROR_AS("bm_load_bmp_file", "Unsupported Bitmap Format : %s", path);
        return 1;
    }
    if (i.bit_count != 8 && i.bit_count != 16 && i.bit_count != 24) {
        LOG_ERROR_AS("bm_load_bmp_file", "Unrecognised Bitmap colour Depth : %s", path);
        return 1;
    }
    if (i.width < 1 || i.height < 1 || uint32_t(i.width) > BM_MAX_SIDE || uint32_t(i.height) > BM_MAX_SIDE) {
        LOG_ERROR_AS("bm_load_bmp_file", "Invalid Bitmap Dimensions : %s %d x %d", path, int(i.width),
                     int(i.height));
        return 1;
    }
    return 0;
}

} // namespace

bool bm_is_16bit()
{
    return sc_screen.bits_per_pixel == 16;
}

/*
==================
bm_row_stride
==================
*/
uint32_t bm_row_stride(const BMT_bitmap *bitmap)
{
    uint32_t bytes = uint32_t(bitmap->info_header.width) * bitmap->info_header.bit_count / 8;
    return (bytes + 3) & ~3u;
}

/*
==================
bm_init

The thumbnail's sample counters, allocated once so that a save allocates nothing.
==================
*/
void bm_init()
{
    bm_bitmap_buffer = static_cast<uint8_t *>(in_malloc(BM_BITMAP_BUFFER_SIZE, "Bitmap Buffer"));
}

/*
==================
bm_load_bmp_file

Reads a BMP file into bitmap; 0 on success (the caller then owns the pixels), 1 on a failure,
logged, with nothing left allocated. The pixels are the last image-size bytes of the file.
==================
*/
int bm_load_bmp_file(const char *path, BMT_bitmap *bitmap)
{
    std::memset(bitmap, 0, sizeof *bitmap);
    std::FILE *file = std::fopen(path, "rb");
    if (!file) {
        LOG_ERROR("Unable to open BMP File : %s", path);
        return 1;
    }
    uint8_t headers[BM_FILE_HEADER_SIZE + BM_INFO_HEADER_SIZE];
    std::fseek(file, 0, SEEK_END);
    long file_size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (std::fread(headers, 1, BM_FILE_HEADER_SIZE, file) != BM_FILE_HEADER_SIZE) {
        LOG_ERROR("Error Reading BMP File Header : %s", path);
        std::fclose(file);
        return 1;
    }
    if (get16(headers) != BM_TYPE) {
        LOG_ERROR("Error File is not a Bitmap : %s : %x", path, unsigned(get16(headers)));
        std::fclose(file);
        return 1;
    }
    size_t got = std::fread(headers + BM_FILE_HEADER_SIZE, 1, BM_INFO_HEADER_SIZE, file);
    if (got != BM_INFO_HEADER_SIZE) {
        LOG_ERROR("Error Reading BMP Info Header : %s %d", path, int(got));
        std::fclose(file);
        return 1;
    }
    bm_read_headers(headers, bitmap);
    BMT_info_header &info = bitmap->info_header;
    if (bm_check_info(path, info)) {
        std::fclose(file);
        return 1;
    }

    // The palette follows the info header, whatever its size; a short palette leaves the rest 0.
    long header_end = long(BM_FILE_HEADER_SIZE) + long(info.size);
    if (info.bit_count == 8) {
        uint32_t entries = (info.clr_used > 0 && info.clr_used < 256) ? info.clr_used : 256;
        uint8_t raw[256][4] = {};
        if (std::fseek(file, header_end, SEEK_SET) != 0 || std::fread(raw, 4, entries, file) != entries) {
            LOG_ERROR("Error Reading BMP Palette : %s ", path);
            std::fclose(file);
            return 1;
        }
        for (uint32_t e = 0; e < entries; e++) {
            bitmap->palette[e][0] = raw[e][2];
            bitmap->palette[e][1] = raw[e][1];
            bitmap->palette[e][2] = raw[e][0];
            bitmap->palette[e][3] = 4;
        }
        header_end += long(entries) * 4;
    }

    // An image size of 0 is derived; a size too small for the aligned rows, or pixel data that would
    // reach back into the headers, means a damaged or truncated file.
    uint64_t needed = uint64_t(bm_row_stride(bitmap)) * uint64_t(info.height);
    if (info.size_image == 0)
        info.size_image = uint32_t(needed);
    if (info.size_image < needed || file_size < header_end || uint64_t(file_size - header_end) < info.size_image) {
        LOG_ERROR("Error Reading Image : %s", path);
        std::fclose(file);
        return 1;
    }
    bitmap->pixels = static_cast<uint8_t *>(std::malloc(info.size_image));
    if (!bitmap->pixels) {
        LOG_ERROR("Unable to allocate memory for bitmap Map : %s", path);
        std::fclose(file);
        return 1;
    }
    if (std::fseek(file, file_size - long(info.size_image), SEEK_SET) != 0 ||
        std::fread(bitmap->pixels, 1, info.size_image, file) != info.size_image) {
        LOG_ERROR("Error Reading Image : %s", path);
        bm_free_bitmap(bitmap);
        std::fclose(file);
        return 1;
    }
    LOG_TRACE("Bitmap : %s\nWidth  : %d\nHeight : %d\nBpp    : %d", path, int(info.width), int(info.height),
              int(info.bit_count));
    LOG_TRACE("Size   : %d\n\n", int(info.size_image));
    std::fclose(file);
    return 0;
}

/*
==================
bm_free_bitmap
==================
*/
void bm_free_bitmap(BMT_bitmap *bitmap)
{
    std::free(bitmap->pixels);
    bitmap->pixels = nullptr;
}

/*
==================
bm_flip_bitmap

Reverses the row order in place; 1 when the temporary row cannot be had (rows left as they were).
==================
*/
int bm_flip_bitmap(uint8_t *pixels, uint32_t bytes_per_row, uint32_t rows)
{
    uint8_t *temp = static_cast<uint8_t *>(std::malloc(bytes_per_row ? bytes_per_row : 1));
    if (!temp) {
        LOG_ERROR("Unable to allocate buffer");
        return 1;
    }
    for (uint32_t top = 0, bottom = rows ? rows - 1 : 0; top < bottom; top++, bottom--) {
        std::memcpy(temp, pixels + size_t(top) * bytes_per_row, bytes_per_row);
        std::memcpy(pixels + size_t(top) * bytes_per_row, pixels + size_t(bottom) * bytes_per_row, bytes_per_row);
        std::memcpy(pixels + size_t(bottom) * bytes_per_row, temp, bytes_per_row);
    }
    std::free(temp);
    return 0;
}

/*
==================
bm_read_colour_remaps

The ".col" companion of path: up to 256 pairs "from to" in hexadecimal, in file order. Lines that
do not hold two hexadecimal numbers are skipped. The count read; 0 when there is no companion.
==================
*/
int bm_read_colour_remaps(const char *path, BMT_colour_remap *remaps)
{
    char name[300];
    std::snprintf(name, sizeof name, "%s.col", path);
    std::FILE *file = std::fopen(name, "r");
    if (!file)
        return 0;
    int count = 0;
    char line[IN_LINE_SIZE];
    while (count < BM_MAX_REMAPS && in_read_line(file, line) == 0) {
        unsigned from = 0, to = 0;
        if (std::sscanf(line, "%x%x", &from, &to) != 2)
            continue;
        remaps[count].from = from;
        remaps[count].to = to;
        count++;
    }
    std::fclose(file);
    return count;
}

/*
==================
bm_det_remap_colour

The target of the first pair whose source is the colour, else the colour itself.
==================
*/
uint32_t bm_det_remap_colour(uint32_t colour, uint16_t remap_count, const BMT_colour_remap *remaps)
{
    int count = remap_count < BM_MAX_REMAPS ? remap_count : BM_MAX_REMAPS;
    for (int i = 0; i < count; i++)
        if (remaps[i].from == colour)
            return remaps[i].to;
    return colour;
}

/*
==================
bm_det_bmp_pixel

Pixel (x, y) of the stored rows (row 0 first stored), remapped, in both surface formats.
==================
*/
void bm_det_bmp_pixel(const BMT_bitmap *bitmap, uint32_t x, uint32_t y, uint16_t remap_count,
                      const BMT_colour_remap *remaps, uint16_t *pixel16, uint32_t *pixel32)
{
    uint32_t c = bm_det_remap_colour(bm_stored_colour(bitmap, y * bm_row_stride(bitmap), x), remap_count, remaps);
    *pixel16 = bm_pack16(c);
    *pixel32 = ((c & 255) << d3d_blue_shift) + (((c >> 8) & 255) << d3d_green_shift) +
               (((c >> 16) & 255) << d3d_red_shift) + (((c >> 24) & 255) << d3d_alpha_shift);
}

/*
==================
bm_copy_bmp_to_text_map

Converts the whole bitmap into the slot's map, which must have the bitmap's size: stored row r
becomes map row height - 1 - r, so the map is top-down.
==================
*/
void bm_copy_bmp_to_text_map(const BMT_bitmap *bitmap, BMT_texture *texture, uint16_t remap_count,
                             const BMT_colour_remap *remaps)
{
    if (!bm_convertible(bitmap, "bm_copy_bmp_to_text_map"))
        return;
    uint32_t w = uint32_t(bitmap->info_header.width), h = uint32_t(bitmap->info_header.height);
    if (!texture->pixels || texture->width != w || texture->height != h) {
        LOG_ERROR("Invalid Dimensions");
        return;
    }
    uint32_t stride = bm_row_stride(bitmap);
    bool small = bm_is_16bit();
    for (uint32_t r = 0; r < h; r++) {
        size_t out_row = size_t(h - 1 - r) * w;
        for (uint32_t x = 0; x < w; x++) {
            uint32_t c = bm_det_remap_colour(bm_stored_colour(bitmap, r * stride, x), remap_count, remaps);
            if (small)
                static_cast<uint16_t *>(texture->pixels)[out_row + x] = bm_pack16(c);
            else
                static_cast<uint32_t *>(texture->pixels)[out_row + x] = c;
        }
    }
}

/*
==================
bm_copy_bmp_to_surface

Converts columns x0..x1-1 of rows y0..y1-1 into the same place of the surface, then keys the
surface with the last pixel converted (the rectangle's bottom-right). 1 on a lock failure.
==================
*/
int bm_copy_bmp_to_surface(const BMT_bitmap *bitmap, HostObject *surface, uint32_t x0,
                           uint32_t y0, uint32_t x1, uint32_t y1, uint16_t remap_count,
                           const BMT_colour_remap *remaps)
{
    BMT_lock lock;
    if (bm_lock_surface(surface, &lock)) {
        LOG_ERROR("Failed to lock surface");
        return 1;
    }
    bool copied = false;
    uint16_t p16 = 0;
    uint32_t p32 = 0;
    uint32_t w = uint32_t(bitmap->info_header.width), h = uint32_t(bitmap->info_header.height);
    bool convertible = bm_convertible(bitmap, "bm_copy_bmp_to_surface");
    if (!convertible) {
        // logged; nothing is copied
    } else if (x0 >= x1 || y0 >= y1 || x1 > w || y1 > h || x1 > lock.width || y1 > lock.height) {
        LOG_ERROR("Invalid Dimensions");
    } else {
        bool small = bm_is_16bit();
        for (uint32_t y = y0; y < y1; y++)
            for (uint32_t x = x0; x < x1; x++) {
                bm_det_bmp_pixel(bitmap, x, y, remap_count, remaps, &p16, &p32);
                uint8_t *at = lock.pixels + size_t(y) * lock.pitch;
                if (small)
                    std::memcpy(at + size_t(x) * 2, &p16, 2);
                else
                    std::memcpy(at + size_t(x) * 4, &p32, 4);
            }
        copied = true;
    }
    if (bm_unlock_surface(surface)) {
        LOG_ERROR("Failed to unlock surface");
        return 1;
    }
    // After a refused copy the surface keeps the key it had: no pixel was converted.
    if (copied)
        bm_set_colour_key(surface, bm_is_16bit() ? p16 : p32);
    return 0;
}

/*
==================
bm_copy_text_image_to_surface

Copies a texture map raw into the surface's top-left corner and keys it with the map's last pixel.
A 32-bit map is not reordered: the texture format is expected to be 0x00RRGGBB-shaped.
==================
*/
int bm_copy_text_image_to_surface(const void *pixels, uint32_t width, uint32_t height,
                                  HostObject *surface)
{
    BMT_lock lock;
    if (bm_lock_surface(surface, &lock)) {
        LOG_ERROR("Failed to lock surface");
        return 1;
    }
    bool copied = false;
    uint32_t bytes = bm_is_16bit() ? 2 : 4;
    if (lock.width < width || lock.height < height) {
        LOG_ERROR("Invalid Dimensions %d x %d", int(lock.width), int(lock.height));
    } else if (pixels && width && height) {
        for (uint32_t y = 0; y < height; y++)
            std::memcpy(lock.pixels + size_t(y) * lock.pitch,
                        static_cast<const uint8_t *>(pixels) + size_t(y) * width * bytes, size_t(width) * bytes);
        copied = true;
    }
    if (bm_unlock_surface(surface)) {
        LOG_ERROR("Failed to unlock surface");
        return 1;
    }
    if (copied) {
        size_t last = size_t(width) * height - 1;
        uint32_t key = bytes == 2 ? static_cast<const uint16_t *>(pixels)[last]
                                  : static_cast<const uint32_t *>(pixels)[last];
        bm_set_colour_key(surface, key);
    }
    return 0;
}

namespace {

// Blue, green, red of a surface pixel; a 16-bit pixel unpacks the 11/6/0 packing of the maps.
void bm_unpack_pixel(const uint8_t *row, uint32_t x, bool small, uint8_t bgr[3])
{
    if (small) {
        uint16_t p;
        std::memcpy(&p, row + size_t(x) * 2, 2);
        bgr[0] = uint8_t((p & 31) << 3);
        bgr[1] = uint8_t(((p >> 6) & 31) << 3);
        bgr[2] = uint8_t(((p >> 11) & 31) << 3);
    } else {
        std::memcpy(bgr, row + size_t(x) * 4, 3);
    }
}

// The common 54-byte header of a 24-bit file written by this game.
void bm_put_file_headers(uint8_t *h, uint32_t width, uint32_t height, uint32_t image_bytes)
{
    std::memset(h, 0, 54);
    set16(h, BM_TYPE);
    set32(h + 2, image_bytes + 54);
    set32(h + 10, 54);
    set32(h + 14, BM_INFO_HEADER_SIZE);
    set32(h + 18, width);
    set32(h + 22, height);
    set16(h + 26, 1);
    set16(h + 28, 24);
    set32(h + 38, BM_PELS_PER_METRE);
    set32(h + 42, BM_PELS_PER_METRE);
}

} // namespace

/*
==================
bm_write_bmp_file

The surface's top-left width x height pixels as a 24-bit BMP file, bottom row first. Rows are
padded to 4 bytes, as every BMP reader expects; for widths that need no padding nothing changes.
0 when the whole file was written, 1 (after an error entry, but for a failed close) when not.
==================
*/
int bm_write_bmp_file(const char *path, HostObject *surface, uint32_t width,
                      uint32_t height, uint32_t bits_per_pixel)
{
    std::FILE *file = std::fopen(path, "wb");
    if (!file) {
        LOG_ERROR("Unable to WRITE BMP File : %s", path);
        return 1;
    }
    uint32_t stride = (width * 3 + 3) & ~3u;
    uint8_t headers[54];
    bm_put_file_headers(headers, width, height, stride * height);
    size_t wrote = std::fwrite(headers, 1, BM_FILE_HEADER_SIZE, file);
    bool ok = wrote == BM_FILE_HEADER_SIZE;
    if (ok) {
        wrote = std::fwrite(headers + BM_FILE_HEADER_SIZE, 1, BM_INFO_HEADER_SIZE, file);
        ok = wrote == BM_INFO_HEADER_SIZE;
    }
    if (!ok) {
        LOG_ERROR("Error Writing BMP Info Header : %s %d", path, int(wrote));
        std::fclose(file);
        return 1;
    }
    BMT_lock lock;
    if (bm_lock_surface(surface, &lock)) {
        LOG_ERROR("Failed to lock surface");
        std::fclose(file);
        return 1;
    }
    if (width > lock.width || height > lock.height) {
        LOG_ERROR("Invalid Dimensions %d x %d", int(lock.width), int(lock.height));
        ok = false;
    } else {
        bool small = bits_per_pixel == 16;
        uint8_t *row = static_cast<uint8_t *>(std::calloc(stride ? stride : 1, 1));
        ok = row != nullptr;
        for (uint32_t y = height; row && y-- > 0;) {
            const uint8_t *src = lock.pixels + size_t(y) * lock.pitch;
            for (uint32_t x = 0; x < width; x++)
                bm_unpack_pixel(src, x, small, row + size_t(x) * 3);
            if (std::fwrite(row, 1, stride, file) != stride) {
                LOG_ERROR("Error Writing BMP File : %s", path);
                ok = false;
                break;
            }
        }
        std::free(row);
    }
    if (std::fclose(file) != 0)
        ok = false;
    if (bm_unlock_surface(surface))
        LOG_ERROR("Failed to unlock surface");
    return ok ? 0 : 1;
}

/*
==================
bm_write_bmp_buffer

The save thumbnail: the surface's top-left src_width x src_height pixels scaled into a 24-bit
image in buffer (info header at 16, pixels at 54). Columns are averaged, rows point-sampled.
==================
*/
void bm_write_bmp_buffer(uint8_t *buffer, HostObject *surface, uint32_t src_width,
                         uint32_t src_height, uint32_t dst_width, uint32_t dst_height,
                         uint32_t bits_per_pixel)
{
    std::memset(buffer, 0, 56);
    set16(buffer, BM_TYPE);
    set32(buffer + 2, dst_width * dst_height * 3 + 54);
    set32(buffer + 10, 54);
    set32(buffer + 16, BM_INFO_HEADER_SIZE);
    set32(buffer + 20, dst_width);
    set32(buffer + 24, dst_height);
    set16(buffer + 28, 1);
    set16(buffer + 30, 24);
    set32(buffer + 40, BM_PELS_PER_METRE);
    set32(buffer + 44, BM_PELS_PER_METRE);
    if (!bm_bitmap_buffer) {
        LOG_ERROR("Bitmap Buffer not allocated");
        return;
    }
    std::memset(bm_bitmap_buffer, 0, BM_BITMAP_BUFFER_SIZE);
    BMT_lock lock;
    if (bm_lock_surface(surface, &lock)) {
        LOG_ERROR("Failed to lock surface");
        return;
    }
    if (src_width > lock.width || src_height > lock.height || !dst_width || !dst_height) {
        LOG_ERROR("Invalid Dimensions %d x %d", int(lock.width), int(lock.height));
    } else {
        bool small = bits_per_pixel == 16;
        int64_t previous = -1;
        for (uint32_t s = 0; s < src_height; s++) {
            int64_t d = int64_t(src_height - 1 - s) * dst_height / src_height;
            if (d == previous)
                continue; // each destination row samples only the first source row that maps to it
            previous = d;
            const uint8_t *src = lock.pixels + size_t(s) * lock.pitch;
            for (uint32_t c = 0; c < src_width; c++) {
                uint64_t i = uint64_t(d) * dst_width + uint64_t(c) * dst_width / src_width;
                uint8_t bgr[3];
                bm_unpack_pixel(src, c, small, bgr);
                uint8_t *out = buffer + 54 + 3 * i;
                if (i >= BM_BITMAP_BUFFER_SIZE) {
                    std::memcpy(out, bgr, 3);
                    continue;
                }
                uint32_t n = bm_bitmap_buffer[i];
                for (int k = 0; k < 3; k++)
                    out[k] = uint8_t((uint32_t(out[k]) * n + bgr[k]) / (n + 1));
                bm_bitmap_buffer[i] = uint8_t(n + 1);
            }
        }
    }
    if (bm_unlock_surface(surface))
        LOG_ERROR("Failed to unlock surface");
}

/*
==================
bm_read_bmp_file

Reads a texture file into a slot as a map, a surface or both, with its ".col" remaps. Every file
the game names must load: any failure here ends the program.
==================
*/
void bm_read_bmp_file(const char *path, bool make_map, bool make_surface, BMT_texture *texture)
{
    BMT_bitmap bitmap;
    if (bm_load_bmp_file(path, &bitmap))
        LOG_FATAL("Unable to Load BMP File : %s", path);
    static BMT_colour_remap remaps[BM_MAX_REMAPS];
    uint16_t remap_count = uint16_t(bm_read_colour_remaps(path, remaps));

    const BMT_info_header &info = bitmap.info_header;
    texture->width = uint16_t(info.width);
    texture->height = uint16_t(info.height);
    std::strncpy(texture->path, path, BM_PATH_COPY);
    texture->path[BM_PATH_COPY] = '\0';
    texture->pixels = nullptr;
    texture->surface = nullptr;
    texture->map_capacity = 0;
    LOG_TRACE("BMP File %s : %d %d %d", path, int(info.width), int(info.height), int(info.bit_count));
    if (info.bit_count != 8 && info.bit_count != 24) {
        bm_free_bitmap(&bitmap);
        LOG_FATAL("Bitmap is not 8 or 24 bits : %s", path);
    }
    uint32_t texels = uint32_t(info.width) * uint32_t(info.height);
    if (make_map) {
        texture->pixels = in_malloc(texels * (bm_is_16bit() ? 2 : 4), path);
        if (!texture->pixels)
            LOG_FATAL("Unable to allocate memory for Texture Map : %s", path);
        texture->map_capacity = texels;
        bm_copy_bmp_to_text_map(&bitmap, texture, remap_count, remaps);
    }
    if (make_surface) {
        texture->surface = dd_create_surface(uint32_t(info.width), uint32_t(info.height), HOST_CAPS_TEXTURE, 0);
        if (texture->surface) {
            bm_flip_bitmap(bitmap.pixels, bm_row_stride(&bitmap), uint32_t(info.height));
            bm_copy_bmp_to_surface(&bitmap, texture->surface, 0, 0, uint32_t(info.width), uint32_t(info.height),
                                   remap_count, remaps);
        }
    }
    bm_free_bitmap(&bitmap);
}

namespace {

// One row of the start-up layout: a file read into a slot, or a blank generated texture.
struct BMT_layout_row {
    int slot;
    const char *path;  // nullptr: generated
    int size_field;    // generated: video settings offset of its size; 0: fixed_size
    int fixed_size;
    bool map, surface;
};

constexpr BMT_layout_row bm_layout[] = {
    {0, "textures/sights.bmp", 0, 0, true, true},
    {1, "textures/radar.bmp", 0, 0, true, true},
    {3, "textures/station_gen.bmp", 0, 0, false, true},
    {4, "textures/t_o_rng.bmp", 0, 0, true, true},
    {5, "textures/t_i_rng.bmp", 0, 0, true, true},
    {6, "textures/sun_mask.bmp", 0, 0, false, true},
    {7, "textures/sun_stencil.bmp", 0, 0, false, true},
    {8, "textures/mouse_ptr.bmp", 0, 0, true, true},
    {9, "textures/letters.bmp", 0, 0, false, true},
    {10, "textures/blu_beam.bmp", 0, 0, false, true},
    {11, "textures/exp1b.bmp", 0, 0, false, true},
    {12, "textures/lavaball.bmp", 0, 0, false, true},
    {13, "textures/vapour.bmp", 0, 0, false, true},
    {14, "textures/grass_blade.bmp", 0, 0, false, true},
    {15, "textures/gun.bmp", 0, 0, true, true},
    {16, "textures/missile.bmp", 0, 0, false, true},
    {17, "textures/grass.bmp", 0, 0, false, true},
    {18, "textures/star.bmp", 0, 0, false, true},
    {19, "textures/advert1.bmp", 0, 0, false, true},
    {20, "textures/weapon.bmp", 0, 0, false, true},
    {21, "textures/asteroid.bmp", 0, 0, false, true},
    {22, "textures/colours.bmp", 0, 0, false, true},
    {23, "textures/lines.bmp", 0, 0, true, true},
    {24, "textures/rock.bmp", 0, 0, false, true},
    {28, "textures/sun.bmp", 0, 0, false, true},
    {29, "textures/marker.bmp", 0, 0, true, true},
    {30, "textures/ship_part.bmp", 0, 0, false, true},
    {31, "textures/ships/ship_tiger.bmp", 0, 0, false, true},
    {32, "textures/ships/ship_reptile2.bmp", 0, 0, false, true},
    {33, "textures/ships/ship_fire1.bmp", 0, 0, false, true},
    {34, "textures/ships/ship_fire2.bmp", 0, 0, false, true},
    {35, "textures/ships/ship_water.bmp", 0, 0, false, true},
    {36, "textures/ships/ship_water2.bmp", 0, 0, false, true},
    {37, "textures/ships/ship_safari.bmp", 0, 0, false, true},
    {41, "textures/ships/ship_wood.bmp", 0, 0, false, true},
    {40, "textures/ships/ship_bumps.bmp", 0, 0, false, true},
    {39, "textures/ships/ship_blue.bmp", 0, 0, false, true},
    {38, "textures/ships/ship_bmetal.bmp", 0, 0, false, true},
    {42, "textures/ships/ship_gold.bmp", 0, 0, false, true},
    {43, "textures/ships/ship_leopard.bmp", 0, 0, false, true},
    {44, "textures/ships/ship_bronze.bmp", 0, 0, false, true},
    {45, "textures/ship_police.bmp", 0, 0, false, true},
    {46, "textures/train.bmp", 0, 0, false, true},
    {47, "textures/ship_anavy.bmp", 0, 0, false, true},
    {48, "textures/ship_rnavy.bmp", 0, 0, false, true},
    {49, "textures/gun.bmp", 0, 0, false, true},
    {50, "textures/waveb.bmp", 0, 0, false, true},
    {51, "textures/build_gen.bmp", 0, 0, false, true},
    {52, "textures/building/build1.bmp", 0, 0, false, true},
    {57, "textures/animals/animal1.bmp", 0, 0, false, true},
    {58, "textures/animals/animal2.bmp", 0, 0, false, true},
    {59, "textures/animals/animal3.bmp", 0, 0, false, true},
    {60, "textures/animals/animal4.bmp", 0, 0, false, true},
    {61, "textures/animals/animal5.bmp", 0, 0, false, true},
    {62, "textures/animals/animal6.bmp", 0, 0, false, true},
    {63, "textures/text_win.bmp", 0, 0, true, false},
    {64, "textures/text_win.bmp", 0, 0, true, false},
    {65, "", 0, 0, true, false}, // the bitmap font, chosen by the window settings
    {66, "textures/tree.bmp", 0, 0, false, true},
    {78, "textures/animals/animal1.bmp", 0, 0, false, true},
    {79, "textures/animals/animal1.bmp", 0, 0, false, true},
    {80, "textures/animals/animal1.bmp", 0, 0, false, true},
    {81, "textures/animals/animal1.bmp", 0, 0, false, true},
    {82, "textures/animals/animal1.bmp", 0, 0, false, true},
    {83, "textures/animals/animal1.bmp", 0, 0, false, true},
    {84, "textures/ship_damage0.bmp", 0, 0, false, true},
    {85, "textures/ship_damage1.bmp", 0, 0, false, true},
    {86, "textures/planets/height.bmp", 0, 0, true, false},
    {87, "textures/liquid1.bmp", 0, 0, false, true},
    {88, "textures/liquid2.bmp", 0, 0, false, true},
    {89, "textures/liquid3.bmp", 0, 0, false, true},
    {90, "textures/liquid4.bmp", 0, 0, false, true},
    {91, "textures/liquid5.bmp", 0, 0, false, true},
    {92, "textures/fireball.bmp", 0, 0, false, true},
    {95, nullptr, 40, 0, true, true},
    {96, nullptr, 40, 0, true, true},
    {97, "textures/planets/planet_detail1bw.bmp", 0, 0, false, true},
    {98, "textures/planets/planet_detail2bw.bmp", 0, 0, false, true},
    {99, nullptr, 0, 256, false, true},
    {100, nullptr, 48, 0, true, true},
    {101, nullptr, 48, 0, true, true},
    {102, nullptr, 48, 0, true, true},
    {103, nullptr, 48, 0, true, true},
    {104, nullptr, 48, 0, true, true},
    {105, nullptr, 48, 0, true, true},
    {106, nullptr, 52, 0, false, true},
    {107, nullptr, 60, 0, true, true},
    {108, nullptr, 56, 0, true, true},
    {109, nullptr, 56, 0, true, false},
    {110, nullptr, 56, 0, true, false},
    {111, nullptr, 56, 0, true, false},
    {112, nullptr, 56, 0, true, false},
    {113, nullptr, 32, 0, false, true},
    {114, nullptr, 32, 0, false, true},
    {115, nullptr, 32, 0, false, true},
    {116, nullptr, 32, 0, false, true},
    {117, nullptr, 32, 0, false, true},
    {118, nullptr, 32, 0, false, true},
    {119, nullptr, 44, 0, true, true},
};

constexpr int BM_FIRST_PLANET_SLOT = 120, BM_LAST_PLANET_SLOT = 150;
constexpr int BM_FIRST_PICTURE_SLOT = 151, BM_LAST_PICTURE_SLOT = 181;
constexpr int BM_PICTURE_SIZE = 64;

// The size of a generated group from its video settings field (offsets 32-56: the seven groups;
// 60: the planet surface, which the display start-up sets to 1024 when the file left it -1).
uint32_t bm_group_size(int offset)
{
    if (offset == 60)
        return in_video_settings.surface_text_size > 0 ? uint32_t(in_video_settings.surface_text_size) : 1024;
    return in_video_settings.text_size[(offset - 32) / 4];
}

void bm_claim(int slot)
{
    if (bm_texture_count < slot + 1)
        bm_texture_count = uint16_t(slot + 1);
}

} // namespace

/*
==================
bm_load_bmp_files

Fills the fixed slot layout 0-181. The gaps of the layout are counted as claimed, so the face
texture cache starts at slot 182.
==================
*/
void bm_load_bmp_files()
{
    LOG_TRACE("Loading Bitmap files");
    for (BMT_texture &t : bm_textures) {
        t.pixels = nullptr;
        t.surface = nullptr;
    }
    bm_texture_count = 0;
    for (const BMT_layout_row &row : bm_layout) {
        BMT_texture *slot = &bm_textures[row.slot];
        if (row.path) {
            const char *path = row.path;
            if (row.slot == 65)
                path = in_window_settings.font ? "textures/text7x11s.bmp" : "textures/text7x11b.bmp";
            bm_read_bmp_file(path, row.map, row.surface, slot);
        } else {
            uint32_t size = row.size_field ? bm_group_size(row.size_field) : uint32_t(row.fixed_size);
            txut_create_texture_map(size, size, row.map, row.surface, slot);
        }
        bm_claim(row.slot);
    }
    for (int s = BM_FIRST_PLANET_SLOT; s <= BM_LAST_PLANET_SLOT; s++) {
        txut_create_texture_map(bm_group_size(36), bm_group_size(36), 0, 1, &bm_textures[s]);
        bm_claim(s);
    }
    for (int s = BM_FIRST_PICTURE_SLOT; s <= BM_LAST_PICTURE_SLOT; s++) {
        txut_create_texture_map(BM_PICTURE_SIZE, BM_PICTURE_SIZE, 0, 1, &bm_textures[s]);
        bm_claim(s);
    }
    LOG_TRACE("Finished loading Bitmap files");
}

/*
==================
bm_release_texture_surfaces

At shutdown: the surfaces of all 250 slots.
==================
*/
void bm_release_texture_surfaces()
{
    for (BMT_texture &t : bm_textures) {
        dd_release_surface(t.surface);
        t.surface = nullptr;
    }
}
