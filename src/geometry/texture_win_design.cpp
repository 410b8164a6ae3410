// The texture designer's start-up: layer defaults, the generator's scratch map, the generated
// texture sizes and the template sets every planet, atmosphere, nebula and sun is textured from.
#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"
#include "geometry/geometry.h"

#include <cstring>

TXT_text_layer txwn_layers[TXWN_LAYERS];
TXT_blend_row txwn_blend_rows[TXWN_BLEND_ROWS];
uint32_t txwn_gen_time;

TXT_text_temp *tx_gas_planet_temp;
TXT_text_temp *tx_life_planet_temp;
TXT_text_temp *tx_desert_planet_temp;
TXT_text_temp *tx_rock_planet_temp;
TXT_text_temp *tx_planet_atmos_temp;
TXT_text_temp *tx_nebula_temp;
TXT_text_temp *tx_sun_temp;
uint32_t tx_gas_planet_count;
uint32_t tx_life_planet_count;
uint32_t tx_desert_planet_count;
uint32_t tx_rock_planet_count;
uint32_t tx_planet_atmos_count;
uint32_t tx_nebula_count;
uint32_t tx_sun_count;

namespace {

struct TXWNT_temp_set {
    TXT_text_temp **temps;
    uint32_t *count;
    const char *label;
    const char *folder;
    uint32_t capacity;
    int32_t required_type; // -1: any
};

const TXWNT_temp_set TXWN_TEMP_SETS[] = {
    {&tx_gas_planet_temp, &tx_gas_planet_count, "tx_gas_planet_temp", "textures/planets/gas_giant_templates", 100, -1},
    {&tx_life_planet_temp, &tx_life_planet_count, "tx_life_planet_temp", "textures/planets/life_templates", 50,
     TX_TERRAIN},
    {&tx_desert_planet_temp, &tx_desert_planet_count, "tx_desert_planet_temp", "textures/planets/desert_templates",
     50, TX_TERRAIN},
    {&tx_rock_planet_temp, &tx_rock_planet_count, "tx_rock_planet_temp", "textures/planets/rock_templates", 50,
     TX_TERRAIN},
    {&tx_planet_atmos_temp, &tx_planet_atmos_count, "tx_planet_atmos_temp", "textures/planets/atmos_templates", 20,
     -1},
    {&tx_nebula_temp, &tx_nebula_count, "tx_nebula_temp", "textures/nebula_templates", 50, -1},
};

const char *const TXWN_SUN_FILES[TX_SUN_TEMPLATES] = {
    "textures/planets/sun_templates/temp_white_star.tmp",  "textures/planets/sun_templates/temp_yellow_star.tmp",
    "textures/planets/sun_templates/temp_red_star.tmp",    "textures/planets/sun_templates/temp_orange_star.tmp",
    "textures/planets/sun_templates/temp_green_star.tmp",  "textures/planets/sun_templates/temp_blue_star.tmp",
    "textures/planets/sun_templates/temp_indigo_star.tmp",
};

} // namespace

// The designer's defaults: a tileable one-octave Perlin layer, clamped, with five bands from deep
// blue through light blue, yellow and green to grey.
static void txwn_default_layer(TXT_text_layer *layer)
{
    std::memset(static_cast<void *>(layer), 0, sizeof *layer);
    layer->noise_type = TX_PERLIN;
    layer->noise_type_switch[TX_PERLIN] = 1;
    layer->frequency = 0.05f;
    layer->work_frequency = 0.05f; // what a save stores; a template saved before any generation keeps it
    layer->voronoi_frequency = 0.05f;
    layer->amplitude = 0.4f;
    layer->cell_weight = 0.04f;
    layer->octaves = 1;
    layer->persistence = 0.5f;
    layer->lacunarity = 2.0f;
    layer->high_step = 1.0f;
    layer->tileable = 1;
    layer->cosine_interp = 1;
    // The clamp mode alone: the word before it (open_top) stays clear, since set it would lift the
    // upper bound of the layer's 3-D noise past the palette; only the planet builders set it, and
    // only while they sample heights.
    layer->clamp = 1;
    txgn_init_colour_bands(layer, 0, 0, 128, 160, 160, 160);
    txgn_add_colour_band(layer, 0.6f, 64, 64, 180);
    txgn_add_colour_band(layer, 0.65f, 255, 200, 0);
    txgn_add_colour_band(layer, 0.7f, 56, 100, 34);
}

static void txwn_load_sun_templates()
{
    tx_sun_temp = static_cast<TXT_text_temp *>(in_malloc(TX_SUN_TEMPLATES * sizeof(TXT_text_temp), "tx_sun_temp"));
    tx_sun_count = 0;
    for (const char *path : TXWN_SUN_FILES)
        if (txut_read_temp_file(path, &tx_sun_temp[tx_sun_count]) == 0)
            tx_sun_count++;
    if (tx_sun_count < TX_SUN_TEMPLATES)
        LOG_ERROR_AS("txwn_window_init", "Failed to Load all Sun Textures ( %d out of 7)",
                     static_cast<int>(tx_sun_count));
}

/*
==================
txwn_window_init

The data half of the designer's start-up: tables, layers, blend rows, scratch map, texture sizes
and template sets. The designer maps and the scratch map get blocks of the largest generated size,
since template generation resizes them in place.
==================
*/
void txwn_window_init()
{
    txgn_fill_interp_table();
    txgn_init();
    for (int k = 0; k < TXWN_LAYERS; k++) {
        txwn_default_layer(&txwn_layers[k]);
        txwn_layers[k].texture = &bm_textures[TX_SLOT_DESIGN + k];
    }
    for (TXT_blend_row &row : txwn_blend_rows) {
        std::memset(&row, 0, sizeof row);
        row.mix = 1;
        row.copy_out = 1;
    }
    const uint32_t largest = TX_MAX_MAP_SIZE * TX_MAX_MAP_SIZE;
    txgn_scratch_map.width = txgn_scratch_map.height = static_cast<uint16_t>(txut_template_text_size);
    txgn_scratch_map.pixels = in_malloc(largest * 4, "Temp Texture");
    txgn_scratch_map.map_capacity = largest;
    txwn_gen_time = 0;

    const uint32_t *sizes = in_video_settings.text_size; // groups 1-7, video offsets 32-56
    txut_set_design_text_size(static_cast<uint16_t>(sizes[6]));
    txut_set_ring_text_size(static_cast<uint16_t>(sizes[0]));
    txut_set_planet_text_size(static_cast<uint16_t>(sizes[1]));
    txut_set_atmos_text_size(static_cast<uint16_t>(sizes[4]));
    txut_set_sun_text_size(static_cast<uint16_t>(sizes[5]));
    txut_set_fractal_text_size(txut_surface_text_size());
    txut_set_nebula_text_size(static_cast<uint16_t>(sizes[3]));
    for (int k = 0; k < TXWN_LAYERS; k++)
        txut_reserve_text_map(&bm_textures[TX_SLOT_DESIGN + k], largest);

    for (const TXWNT_temp_set &set : TXWN_TEMP_SETS) {
        *set.temps = static_cast<TXT_text_temp *>(in_malloc(set.capacity * sizeof(TXT_text_temp), set.label));
        txut_load_temp_files(set.folder, set.capacity, set.required_type, set.count, *set.temps);
    }
    txwn_load_sun_templates();
    std::memset(&txut_work_temp, 0, sizeof txut_work_temp);
    txut_list_temp_files();
}

