// Shared by the texture tests: layers with maps of a given size and the scratch map ready.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/maths.h"
#include "geometry/geometry.h"

// The angle and cosine tables, built once before any test runs, as start-up builds them.
inline const int tx_test_tables_built = (mt_create_angle_tables(), txgn_fill_interp_table(), 1);

inline void tx_test_ready_scratch()
{
    static bool ready = false;
    if (!ready) {
        txut_create_texture_map(1024, 1024, 1, 0, &txgn_scratch_map);
        ready = true;
    }
    txgn_scratch_map.width = txgn_scratch_map.height = 1024;
}

// A layer of the designer's kind: tileable Perlin, clamped, black to white.
inline void tx_test_layer(TXT_text_layer *layer, BMT_texture *map, uint32_t size)
{
    std::memset(static_cast<void *>(layer), 0, sizeof *layer);
    txut_create_texture_map(size, size, 1, 0, map);
    layer->texture = map;
    layer->noise_type_switch[0] = 1;
    layer->frequency = layer->voronoi_frequency = 0.05f;
    layer->amplitude = 0.4f;
    layer->cell_weight = 0.04f;
    layer->octaves = 3;
    layer->persistence = 0.5f;
    layer->lacunarity = 2.0f;
    layer->high_step = 1.0f;
    layer->tileable = 1;
    layer->cosine_interp = 1;
    layer->clamp = 1;
    txgn_init_colour_bands(layer, 0, 0, 0, 255, 255, 255);
}

inline std::vector<uint8_t> tx_test_pixels(const BMT_texture *map)
{
    const uint8_t *p = static_cast<const uint8_t *>(map->pixels);
    return std::vector<uint8_t>(p, p + static_cast<size_t>(map->width) * map->height * txut_texel_bytes());
}

inline uint32_t tx_test_texel(const BMT_texture *map, uint32_t row, uint32_t column)
{
    return static_cast<const uint32_t *>(map->pixels)[row * map->width + column];
}

// A sound template: four tileable Perlin layers of the given stored size, row 0 using layer 0.
inline void tx_test_temp(TXT_text_temp *temp, const char *name, uint32_t size)
{
    std::memset(temp, 0, sizeof *temp);
    std::snprintf(temp->name, sizeof temp->name, "%s", name);
    for (int k = 0; k < 4; k++) {
        TXT_temp_layer &l = temp->layers[k];
        l.width = l.height = size;
        l.frequency = l.voronoi_frequency = 0.05f;
        l.amplitude = 0.4f;
        l.seed = static_cast<uint32_t>(k);
        l.octaves = 2;
        l.persistence = 0.5f;
        l.lacunarity = 2.0f;
        l.high_step = 1.0f;
        l.tileable = 1;
        l.cosine_interp = 1;
        l.clamp = 1;
        l.band_count = 2;
        l.bands[0] = {0.0f, 0.0f, 50.0f, 20.0f};
        l.bands[1] = {1.0f, 255.0f, 128.0f, 255.0f};
    }
    for (TXT_blend_row &row : temp->rows) {
        row.mix = 1;
        row.copy_out = 1;
    }
    temp->rows[0].use_layer[0] = 1;
}
