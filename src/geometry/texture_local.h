// Texel access and table look-ups shared by the texture generator's files only.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/maths.h"
#include "base/screen.h"
#include "geometry/geometry_texture.h"

// The display depth decides the texel width: 2 bytes at 16 bits per pixel, else 4.
// A float to a whole number as the cast does within +-2^30; beyond, the nearest end of that range
// (so a neighbour's +1 or a small sum cannot overflow), and NaN 0. Template fields reach these
// conversions scaled by sizes and octaves.
constexpr int32_t TX_INT_LIMIT = 1 << 30;
inline int32_t tx_to_int(float v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<float>(TX_INT_LIMIT))
        return TX_INT_LIMIT;
    if (v <= -static_cast<float>(TX_INT_LIMIT))
        return -TX_INT_LIMIT;
    return static_cast<int32_t>(v);
}

inline bool tx_is_16bit() { return sc_screen.bits_per_pixel == 16; }

inline uint32_t tx_get_texel(const BMT_texture *map, uint32_t index)
{
    if (tx_is_16bit())
        return static_cast<const uint16_t *>(map->pixels)[index];
    return static_cast<const uint32_t *>(map->pixels)[index];
}

inline void tx_put_texel(BMT_texture *map, uint32_t index, uint32_t texel)
{
    if (tx_is_16bit())
        static_cast<uint16_t *>(map->pixels)[index] = static_cast<uint16_t>(texel);
    else
        static_cast<uint32_t *>(map->pixels)[index] = texel;
}

// A texel's channels as 8-bit values (16-bit texels give 5 bits shifted up by 3).
inline void tx_unpack_texel(uint32_t texel, int *red, int *green, int *blue)
{
    if (tx_is_16bit()) {
        *red = static_cast<int>((texel >> 11) & 31) << 3;
        *green = static_cast<int>((texel >> 6) & 31) << 3;
        *blue = static_cast<int>(texel & 63) << 3;
    } else {
        *red = static_cast<int>((texel >> 16) & 255);
        *green = static_cast<int>((texel >> 8) & 255);
        *blue = static_cast<int>(texel & 255);
    }
}

inline uint32_t tx_pack_rgb(int red, int green, int blue)
{
    return txut_pack_colour((static_cast<uint32_t>(red & 255) << 16) |
                            (static_cast<uint32_t>(green & 255) << 8) | static_cast<uint32_t>(blue & 255));
}

// A texel's channels normalised: 16-bit red and green over 31, blue's six bits over 63.
inline void tx_texel_to_unit(uint32_t texel, float c[3])
{
    if (tx_is_16bit()) {
        c[0] = static_cast<float>((texel >> 11) & 31) / 31.0f;
        c[1] = static_cast<float>((texel >> 6) & 31) / 31.0f;
        c[2] = static_cast<float>(texel & 63) / 63.0f;
    } else {
        c[0] = static_cast<float>((texel >> 16) & 255) / 255.0f;
        c[1] = static_cast<float>((texel >> 8) & 255) / 255.0f;
        c[2] = static_cast<float>(texel & 255) / 255.0f;
    }
}

inline uint32_t tx_unit_to_texel(const float c[3])
{
    if (tx_is_16bit()) {
        uint32_t blue = static_cast<uint32_t>(static_cast<int>(c[2] * 63.0f)) & 63;
        uint32_t green = static_cast<uint32_t>(static_cast<int>(c[1] * 31.0f)) & 31;
        uint32_t red = static_cast<uint32_t>(static_cast<int>(c[0] * 31.0f)) & 31;
        return blue | (green << 6) | (red << 11);
    }
    uint32_t red = static_cast<uint32_t>(static_cast<int>(c[0] * 255.0f)) & 255;
    uint32_t green = static_cast<uint32_t>(static_cast<int>(c[1] * 255.0f)) & 255;
    uint32_t blue = static_cast<uint32_t>(static_cast<int>(c[2] * 255.0f)) & 255;
    return (red << 16) | (green << 8) | blue;
}

// A noise value in [0, 1] names a palette entry; the index is kept inside the palette whatever
// the value, since a layer without a clamp mode lets values stray outside [0, 1].
inline int tx_palette_index(float value)
{
    float scaled = value * 9999.0f;
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 9999.0f)
        return 9999;
    return static_cast<int>(scaled);
}

inline float tx_sin(uint32_t angle) { return mt_sin(angle); }
inline float tx_cos(uint32_t angle) { return mt_cos(angle); }

// The warp templates of ripples, vortices and the spots' swirl: positions (or swirl offsets) to
// read from, per texel of a 256 x 256 patch.
struct TXT_warp_entry {
    float x, y;
};
extern TXT_warp_entry txgn_warp_templates[8][TX_MAX_WARP_SIZE * TX_MAX_WARP_SIZE];
uint32_t txgn_create_vortex_templates(uint32_t seed, uint32_t size);

// The spot template's entry: the pinch offset, its tint depth and its weight.
struct TXT_spot_entry {
    float x, y, z, w;
};

// The tables a texture build writes as it goes. The main thread's are the globals; a worker thread
// that builds textures beside it points txgn_thread_work at a set of its own (its scratch map with
// its own pixels), so the two never share a table. Stale entries a pass may read stay the ones the
// one-thread order would leave: a worker's set starts as a copy of the main thread's and is copied
// back when the worker is joined.
struct TXT_gen_work {
    float noise_lattice[TX_LATTICE_SIZE];
    uint32_t perm_table[1024];
    TXT_warp_entry warp_templates[8][TX_MAX_WARP_SIZE * TX_MAX_WARP_SIZE];
    TXT_spot_entry spot_template[TX_MAX_WARP_SIZE * TX_MAX_WARP_SIZE];
    TXT_warp_entry bulge_template[TX_MAX_WARP_SIZE * TX_MAX_WARP_SIZE];
    int32_t shade_buffer[512 * 512];
    float streak_field[TX_MAX_MAP_SIZE + 1][TX_STREAK_ROWS];
    BMT_texture scratch_map;
};
extern thread_local TXT_gen_work *txgn_thread_work;

// Copies the main thread's tables (and the scratch map's pixels, into work's own block of the same
// capacity) into work, and back.
void txgn_copy_work_from_main(TXT_gen_work *work);
void txgn_copy_work_to_main(const TXT_gen_work *work);

inline float *txgn_lattice() { return txgn_thread_work ? txgn_thread_work->noise_lattice : txgn_noise_lattice; }
inline uint32_t *txgn_perm() { return txgn_thread_work ? txgn_thread_work->perm_table : txgn_perm_table; }
inline BMT_texture &txgn_scratch() { return txgn_thread_work ? txgn_thread_work->scratch_map : txgn_scratch_map; }

// Texture builds the main thread left running on a worker are finished before the main thread
// touches a table of its own (a no-op on a worker, or with nothing running).
inline void txgn_join_workers()
{
    if (!txgn_thread_work)
        txut_finish_text_maps();
}

inline void tx_copy_to_scratch(const BMT_texture *map)
{
    BMT_texture &scratch = txgn_scratch();
    scratch.width = map->width;
    scratch.height = map->height;
    txut_copy_text_map(&scratch, map);
}
