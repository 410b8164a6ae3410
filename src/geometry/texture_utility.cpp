// Texture maps of the generated slots: creation, clearing, copying, packing, group sizes and the
// per-channel passes.
#include "geometry/texture_local.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"

#include <cstdio>

BMT_texture txgn_scratch_map;
uint32_t txut_template_text_size = 1024;

/*
==================
txut_pack_colour

A 0x00RRGGBB colour as a texel of the display depth: at 16 bits five bits each of red, green and
blue at bits 11, 6 and 0, bit 5 always clear.
==================
*/
uint32_t txut_pack_colour(uint32_t colour)
{
    if (!tx_is_16bit())
        return colour;
    return (((colour >> 19) & 31) << 11) | (((colour >> 11) & 31) << 6) | ((colour >> 3) & 31);
}

/*
==================
txut_texel_bytes
==================
*/
uint32_t txut_texel_bytes()
{
    return tx_is_16bit() ? 2 : 4;
}

/*
==================
txut_create_texture_map

Sizes a slot and gives it a blank map and/or a texture surface. An earlier pixel block is not
released: pools are never freed.
==================
*/
void txut_create_texture_map(uint32_t width, uint32_t height, uint8_t allocate_map,
                             uint8_t create_surface, BMT_texture *texture)
{
    txgn_join_workers();
    texture->width = static_cast<uint16_t>(width);
    texture->height = static_cast<uint16_t>(height);
    texture->pixels = nullptr;
    texture->surface = nullptr;
    texture->path[0] = '\0';
    texture->map_capacity = 0;
    LOG_TRACE("Creating Texture Map : %d %d", static_cast<int>(width), static_cast<int>(height));
    if (allocate_map) {
        // Template generation resizes the designer's maps in place up to the largest size, so
        // they always get a block of that size.
        uint32_t texels = width * height;
        const uint32_t largest = TX_MAX_MAP_SIZE * TX_MAX_MAP_SIZE;
        bool designer = texture >= &bm_textures[TX_SLOT_DESIGN] && texture < &bm_textures[TX_SLOT_DESIGN + 5];
        if (designer && texels < largest)
            texels = largest;
        texture->pixels = in_malloc(texels * txut_texel_bytes(), "Texture Map");
        if (!texture->pixels)
            LOG_FATAL("Unable to allocate memory for Texture Map");
        texture->map_capacity = texels;
    }
    if (create_surface)
        texture->surface = dd_create_surface(width, height, TX_DDSCAPS_TEXTURE, 0);
}

/*
==================
txut_reserve_text_map

Template generation resizes maps in place (up to 1024 x 1024 at the large texture settings), so
the maps it writes get a block of the largest size once, whatever their current size.
==================
*/
void txut_reserve_text_map(BMT_texture *texture, uint32_t texels)
{
    txgn_join_workers();
    if (texture->pixels && texture->map_capacity >= texels)
        return;
    texture->pixels = in_malloc(texels * 4, "Texture Map");
    if (!texture->pixels)
        LOG_FATAL_AS("txut_create_texture_map", "Unable to allocate memory for Texture Map");
    texture->map_capacity = texels;
}

/*
==================
txut_check_text_map
==================
*/
int txut_check_text_map(const BMT_texture *map, const char *function)
{
    uint32_t texels = static_cast<uint32_t>(map->width) * map->height;
    if (!map->pixels || texels > map->map_capacity) {
        LOG_ERROR_AS(function, "Texture Map too small for %d x %d ( %d texels)",
                     static_cast<int>(map->width), static_cast<int>(map->height),
                     static_cast<int>(map->map_capacity));
        return 0;
    }
    return 1;
}

/*
==================
txut_clear_text_map

Channels in the order red, blue, green.
==================
*/
void txut_clear_text_map(BMT_texture *map, uint32_t red, uint32_t blue, uint32_t green)
{
    if (!txut_check_text_map(map, "txut_clear_text_map"))
        return;
    uint32_t texel = txut_pack_colour(red * 65536 + green * 256 + blue);
    uint32_t texels = static_cast<uint32_t>(map->width) * map->height;
    for (uint32_t i = 0; i < texels; i++)
        tx_put_texel(map, i, texel);
}

/*
==================
txut_copy_text_map

Copies the texels of the narrower map from the first texel, but never more than either map holds.
==================
*/
void txut_copy_text_map(BMT_texture *destination, const BMT_texture *source)
{
    if (!destination->pixels || !source->pixels || destination->pixels == source->pixels)
        return;
    const BMT_texture *narrow = source->width < destination->width ? source : destination;
    uint64_t texels = static_cast<uint64_t>(narrow->width) * narrow->height;
    uint64_t dest_texels = static_cast<uint64_t>(destination->width) * destination->height;
    uint64_t source_texels = static_cast<uint64_t>(source->width) * source->height;
    if (texels > dest_texels)
        texels = dest_texels;
    if (texels > source_texels)
        texels = source_texels;
    // A capacity of 0 was not recorded by the allocator: the map then holds exactly its size.
    if (destination->map_capacity && texels > destination->map_capacity)
        texels = destination->map_capacity;
    if (source->map_capacity && texels > source->map_capacity)
        texels = source->map_capacity;
    std::memcpy(destination->pixels, source->pixels, static_cast<size_t>(texels) * txut_texel_bytes());
}

/*
==================
txut_smooth_step
==================
*/
float txut_smooth_step(float low, float high, float x)
{
    if (x < low)
        return 0.0f;
    if (x >= high)
        return 1.0f;
    float t = (x - low) / (high - low);
    return t * t * (3.0f - 2.0f * t);
}

/*
==================
txut_wrap

The remainder of x by m, made positive.
==================
*/
float txut_wrap(float x, float m)
{
    float r = x - static_cast<float>(static_cast<int>(x / m)) * m;
    return r < 0.0f ? r + m : r;
}

/* ---- group sizes: each writes one size into width and height of every slot of its group ---- */

static void txut_set_group_size(int first, int count, uint16_t size)
{
    for (int i = first; i < first + count; i++) {
        bm_textures[i].width = size;
        bm_textures[i].height = size;
    }
}

/*
==================
txut_set_near_planet_text_size
==================
*/
void txut_set_near_planet_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_NEAR_PLANET, 2, size); }

/*
==================
txut_set_atmos_text_size
==================
*/
void txut_set_atmos_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_ATMOS, 6, size); }

/*
==================
txut_set_sun_text_size
==================
*/
void txut_set_sun_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_SUN, 1, size); }

/*
==================
txut_set_fractal_text_size
==================
*/
void txut_set_fractal_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_FRACTAL, 1, size); }

/*
==================
txut_set_design_text_size
==================
*/
void txut_set_design_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_DESIGN, 5, size); }

/*
==================
txut_set_ring_text_size
==================
*/
void txut_set_ring_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_RING, 6, size); }

/*
==================
txut_set_nebula_text_size
==================
*/
void txut_set_nebula_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_NEBULA, 1, size); }

/*
==================
txut_set_planet_text_size
==================
*/
void txut_set_planet_text_size(uint16_t size) { txut_set_group_size(TX_SLOT_PLANET, 31, size); }

/*
==================
txut_surface_text_size
==================
*/
uint16_t txut_surface_text_size()
{
    int32_t size = in_video_settings.surface_text_size;
    return static_cast<uint16_t>(size > 0 ? size : 1024);
}

/* ---- channel passes over a layer's map ---- */

template <typename F> static void txut_map_channels(TXT_text_layer *layer, const char *function, F fn)
{
    BMT_texture *map = layer->texture;
    if (!txut_check_text_map(map, function))
        return;
    uint32_t texels = static_cast<uint32_t>(map->width) * map->height;
    for (uint32_t i = 0; i < texels; i++) {
        float c[3];
        tx_texel_to_unit(tx_get_texel(map, i), c);
        for (float &channel : c)
            channel = fn(channel);
        tx_put_texel(map, i, tx_unit_to_texel(c));
    }
}

/*
==================
txut_smooth_step_text_colours
==================
*/
void txut_smooth_step_text_colours(TXT_text_layer *layer)
{
    float low = layer->low_step, high = layer->high_step;
    txut_map_channels(layer, __func__, [=](float c) { return txut_smooth_step(low, high, c); });
}

/*
==================
txut_step_text_colours
==================
*/
void txut_step_text_colours(TXT_text_layer *layer)
{
    float low = layer->low_step, high = layer->high_step;
    txut_map_channels(layer, __func__, [=](float c) {
        if (c < low)
            return 0.0f;
        if (c > high)
            return 1.0f;
        return c;
    });
}

/*
==================
txut_wrap_text_colours

A full channel wraps to 0; truncation on write-back may lower the others by one step.
==================
*/
void txut_wrap_text_colours(TXT_text_layer *layer)
{
    txut_map_channels(layer, __func__, [](float c) { return txut_wrap(c, 1.0f); });
}

/*
==================
txut_clamp_text_colours
==================
*/
void txut_clamp_text_colours(TXT_text_layer *layer, float low, float high)
{
    txut_map_channels(layer, __func__, [=](float c) { return c < low ? low : (c > high ? high : c); });
}
