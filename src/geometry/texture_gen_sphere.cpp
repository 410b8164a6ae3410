// Planet sphere maps made a few whole rows at a time within a texel budget.
#include "geometry/texture_local.h"

/*
==================
txgn_create_sphere_text_part

Makes whole rows from the row counter on until the texel count reaches the budget (checked only at
row ends, so every call makes at least one row). 1 when the map is complete, 0 when rows remain.
Noise is sampled at (direction + 1) x 512 x template frequency whatever the map size, since the
frequency is divided by the width here; so a planet looks the same at every texture size.
==================
*/
int txgn_create_sphere_text_part(TXT_text_layer *layer, const float *lattice, uint32_t *column,
                                 uint32_t *row, uint32_t budget)
{
    txgn_join_workers();
    BMT_texture *map = layer->texture;
    if (!map || !txut_check_text_map(map, "txgn_create_sphere_text_part"))
        return 1;
    uint32_t width = map->width, height = map->height;
    float saved_frequency = layer->work_frequency;
    uint32_t saved_open_top = layer->open_top;
    layer->work_frequency = layer->work_frequency / static_cast<float>(width);
    layer->open_top = 0;
    uint32_t texels = 0;
    int done = 1;
    while (*row < height) {
        uint32_t r = *row;
        *column = 0;
        float w = static_cast<float>(r) / static_cast<float>(height);
        uint32_t lat = static_cast<uint32_t>(static_cast<int>(w * 1800.0f) + 900) % 3600u;
        for (uint32_t c = 0; c < width; c++) {
            float u = static_cast<float>(c) / static_cast<float>(width);
            uint32_t lon = 3600u - static_cast<uint32_t>(static_cast<int>(u * 3600.0f));
            float x = tx_cos(lon) * tx_cos(lat);
            float y = tx_sin(lat);
            float z = tx_sin(lon) * tx_cos(lat);
            float size = static_cast<float>(width);
            float v = txgn_det_noise_3d((x + 1.0f) * size, (y + 1.0f) * size, (z + 1.0f) * size, 0.0f, layer,
                                        lattice);
            tx_put_texel(map, r * width + c, txut_pack_colour(txgn_palette_colour(layer, v)));
            (*column)++;
            texels++;
        }
        (*row)++;
        // A call that finishes the last row reports the map complete even when it also used up
        // its budget: 0 means rows remain, and the caller copies the finished map at once.
        if (*row < height && texels >= budget) {
            done = 0;
            break;
        }
    }
    layer->work_frequency = saved_frequency;
    layer->open_top = saved_open_top;
    return done;
}
