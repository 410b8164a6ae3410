// Layer generation by noise type with its passes, and the blending of up to four layers.
#include "geometry/texture_local.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/parallel.h"

#include <cmath>

/*
==================
txgn_init

The generator keeps no state that needs setting up; the designer's start-up calls it once.
==================
*/
void txgn_init() {}

// The layer's map must fit its block, and the scratch map must be able to take a copy of it.
static int txgn_check_layer_maps(const TXT_text_layer *layer, const char *function)
{
    if (!layer->texture || !txut_check_text_map(layer->texture, function))
        return 0;
    uint32_t texels = static_cast<uint32_t>(layer->texture->width) * layer->texture->height;
    if (!txgn_scratch().pixels || txgn_scratch().map_capacity < texels) {
        LOG_ERROR_AS(function, "Temp Texture too small for %d x %d", static_cast<int>(layer->texture->width),
                     static_cast<int>(layer->texture->height));
        return 0;
    }
    return 1;
}

static inline void txgn_write_value(TXT_text_layer *layer, uint32_t index, float value)
{
    tx_put_texel(layer->texture, index, txut_pack_colour(txgn_palette_colour(layer, value)));
}

// Every texel of a layer's map, row by row, with its index; the rows are split across threads, as
// each texel is a function of its place and of tables no texel writes. The octave sums keep the
// current octave's frequency in the layer, so each band works on its own copy of the layer, and the
// layer ends with the value every texel leaves there.
template <typename F> static void txgn_for_rows(TXT_text_layer *layer, F texel)
{
    const uint32_t width = layer->texture->width;
    const uint32_t height = layer->texture->height;
    TXT_text_layer last = *layer;
    // The bands run on threads of their own: they read the tables of the thread that called.
    TXT_gen_work *work = txgn_thread_work;
    ut_parallel_rows(height, 64, [&](uint32_t first, uint32_t end) {
        txgn_thread_work = work;
        TXT_text_layer own = *layer;
        for (uint32_t r = first; r < end; r++)
            for (uint32_t c = 0; c < width; c++)
                texel(&own, r, c, r * width + c);
        if (end == height)
            last = own;
    });
    layer->octave_frequency = last.octave_frequency;
}

// Start values of sine lines: rows step through half a period per line.
static float txgn_line_step(const TXT_text_layer *layer)
{
    uint32_t n = layer->line_count;
    if (!n)
        return 0.0f;
    float height = static_cast<float>(layer->texture->height);
    float spacing = layer->abs_clamp ? (height / static_cast<float>(n)) / 2.0f
                                     : (height / static_cast<float>(2 * n - 1)) / 2.0f;
    return 0.5f / spacing;
}

// The clamp steps of a cellular or callback map, each one that is switched on, in sequence.
static float txgn_clamp_sequence(float v, const TXT_text_layer *layer)
{
    if (layer->clamp)
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (layer->abs_clamp) {
        v = std::fabs(v);
        v = v > 1.0f ? 1.0f : v;
    }
    if (layer->norm_clamp)
        v = v < -1.0f ? 0.0f : (v > 1.0f ? 1.0f : v / 2.0f + 0.5f);
    return v;
}

static void txgn_run_ripples(TXT_text_layer *layer)
{
    if (layer->ripple_width > 10 && layer->ripple_height > 4) {
        tx_copy_to_scratch(layer->texture);
        txgn_warp_ripples(&txgn_scratch(), layer->texture, layer->seed, layer->ripple_width,
                          layer->ripple_height);
    }
}

static void txgn_run_bulges_and_vortices(TXT_text_layer *layer)
{
    BMT_texture *map = layer->texture;
    if (layer->large_bulge) {
        tx_copy_to_scratch(map);
        txgn_warp_bulges(&txgn_scratch(), map, layer->bulge_size, layer->bulge_size, 0.5f, 6);
    }
    if (layer->large_vortex) {
        tx_copy_to_scratch(map);
        txgn_warp_vortices(&txgn_scratch(), map, layer->seed, layer->vortex_size);
    }
    if (layer->small_bulge) {
        tx_copy_to_scratch(map);
        txgn_warp_bulges(&txgn_scratch(), map, layer->bulge_size / 3, layer->bulge_size / 3, 0.5f, 6);
    }
    if (layer->small_vortex) {
        tx_copy_to_scratch(map);
        txgn_warp_vortices(&txgn_scratch(), map, layer->seed, layer->vortex_size / 4);
    }
}

/*
==================
txgn_generate_layer

Generates the whole map by noise type, then the passes in their fixed order. Bands run their own
passes. Every type other than Voronoi and Bands, Terrain included, is drawn as Perlin.
==================
*/
void txgn_generate_layer(TXT_text_layer *layer)
{
    txgn_join_workers();
    if (!txgn_check_layer_maps(layer, "txgn_generate_layer"))
        return;
    BMT_texture *map = layer->texture;
    float base = layer->noise_type == TX_VORONOI ? layer->voronoi_frequency : layer->frequency;
    float width = static_cast<float>(map->width);
    if (layer->tileable && !layer->sphere)
        layer->work_frequency = static_cast<float>(tx_to_int(width * base)) / width;
    else
        layer->work_frequency = base;

    if (layer->noise_type == TX_BANDS) {
        txgn_generate_bands(layer);
        return;
    }
    if (layer->noise_type == TX_VORONOI)
        txgn_generate_voronoi_map(layer);
    else
        txgn_generate_noise_map(layer);

    if (layer->smooth_step_pass)
        txut_smooth_step_text_colours(layer);
    if (layer->step_pass)
        txut_step_text_colours(layer);
    txgn_run_ripples(layer);
    txgn_run_bulges_and_vortices(layer);
    if (layer->sine_shade)
        txgn_shade_sine_waves(map);
    if (layer->sphere && layer->fade)
        txgn_tint_poles(map, 0.35f, 0.2f, layer->palette[0]);
    if (layer->centred && layer->fade)
        txgn_tint_rim(map, 0.35f, 0.1f, layer->palette[0]);
    if (layer->sphere)
        txgn_join_row_seam(map);
}

/*
==================
txgn_generate_noise_map

Perlin and Terrain. The flat form draws exactly 1024 random numbers, interleaved with the value
table, so every seeded texture depends on that order.
==================
*/
void txgn_generate_noise_map(TXT_text_layer *layer)
{
    if (layer->sphere) {
        txgn_create_sphere_text(layer);
        return;
    }
    uint32_t *perm = txgn_perm();
    float *lattice = txgn_lattice();
    for (uint32_t i = 0; i < 1024; i++) {
        perm[i] = mt_rand() & 1023u;
        lattice[i] = txgn_hash(i, layer->seed);
    }
    for (uint32_t i = 0; i < 64; i++)
        lattice[1024 + i] = lattice[i];

    BMT_texture *map = layer->texture;
    float step = txgn_line_step(layer);
    int m = map->width / 2, k = map->height / 2;
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        float start = own->line_count ? static_cast<float>(r) * step : 0.0f;
        if (own->centred && m > 0 && k > 0)
            start = static_cast<float>((m - std::abs(static_cast<int>(r) - m)) *
                                       (k - std::abs(static_cast<int>(c) - k))) /
                    static_cast<float>(m * k);
        float v = txgn_det_noise_2d(static_cast<float>(r), static_cast<float>(c), start, own);
        txgn_write_value(own, index, v);
    });
}

// The direction of a sphere-map texel from the angle tables: longitude across, latitude down,
// row 0 at the north pole.
static void txgn_sphere_point(uint32_t r, uint32_t c, uint32_t width, uint32_t height, float *point)
{
    float u = static_cast<float>(c) / static_cast<float>(width);
    float w = static_cast<float>(r) / static_cast<float>(height);
    uint32_t lon = 3600u - static_cast<uint32_t>(tx_to_int(u * 3600.0f));
    uint32_t lat = static_cast<uint32_t>(tx_to_int(w * 1800.0f) + 900) % 3600u;
    float x = tx_cos(lon) * tx_cos(lat);
    float y = tx_sin(lat);
    float z = tx_sin(lon) * tx_cos(lat);
    float size = static_cast<float>(width);
    point[0] = (x + 1.0f) * size;
    point[1] = (y + 1.0f) * size;
    point[2] = (z + 1.0f) * size;
}

/*
==================
txgn_create_sphere_text

A whole sphere map in one call, at the layer's work_frequency. Planets use the incremental form.
==================
*/
void txgn_create_sphere_text(TXT_text_layer *layer)
{
    float *lattice = txgn_lattice();
    txgn_create_noise_lattice(lattice, layer->seed);
    BMT_texture *map = layer->texture;
    float step = txgn_line_step(layer);
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        float p[3];
        txgn_sphere_point(r, c, map->width, map->height, p);
        float start = own->line_count ? static_cast<float>(r) * step : 0.0f;
        float v = txgn_det_noise_3d(p[0], p[1], p[2], start, own, lattice);
        txgn_write_value(own, index, v);
    });
}

// The integer point of a texel on the sphere, through the library sine and cosine.
static void txgn_voronoi_sphere_point(uint32_t r, uint32_t c, uint32_t width, uint32_t height, int32_t *point)
{
    float a = (static_cast<float>(c) / static_cast<float>(width)) * 6.283185f;
    float b = (static_cast<float>(r) / static_cast<float>(height) - 0.5f) * 3.1415927f;
    float size = static_cast<float>(width);
    point[0] = tx_to_int(size * (std::cos(b) * std::cos(a) + 1.0f));
    point[1] = tx_to_int(size * (std::sin(b) + 1.0f));
    point[2] = tx_to_int(size * (std::sin(a) * std::cos(b) + 1.0f));
}

/*
==================
txgn_generate_voronoi_map
==================
*/
void txgn_generate_voronoi_map(TXT_text_layer *layer)
{
    if (layer->sphere) {
        txgn_create_voronoi_sphere_text(layer);
        return;
    }
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        txgn_write_value(own, index, txgn_clamp_sequence(txgn_det_voronoi_2d(r, c, own), own));
    });
}

/*
==================
txgn_create_voronoi_sphere_text
==================
*/
void txgn_create_voronoi_sphere_text(TXT_text_layer *layer)
{
    BMT_texture *map = layer->texture;
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        int32_t p[3];
        txgn_voronoi_sphere_point(r, c, map->width, map->height, p);
        float v = txgn_det_voronoi_3d(p[0], p[1], p[2], own);
        txgn_write_value(own, index, txgn_clamp_sequence(v, own));
    });
}

/*
==================
txgn_draw_band_rows

One palette colour per row, jittered per row; with reflect the lower half mirrors the upper.
==================
*/
void txgn_draw_band_rows(TXT_text_layer *layer)
{
    BMT_texture *map = layer->texture;
    uint32_t rows = layer->reflect ? map->height / 2u : map->height;
    uint32_t last = static_cast<uint32_t>(map->width) * map->height - 1;
    uint32_t j = layer->band_jitter;
    for (uint32_t r = 0; r < rows; r++) {
        uint32_t colour = layer->palette[tx_palette_index(static_cast<float>(r) / static_cast<float>(rows))];
        if (j) {
            uint32_t red = (colour >> 16) & 255, green = (colour >> 8) & 255, blue = colour & 255;
            red = red * (mt_rand() % j + 255 - j) / 255;
            green = green * (mt_rand() % j + 255 - j) / 255;
            blue = blue * (mt_rand() % j + 255 - j) / 255;
            colour = (red << 16) | (green << 8) | blue;
        }
        uint32_t texel = txut_pack_colour(colour);
        for (uint32_t c = 0; c < map->width; c++) {
            uint32_t index = r * map->width + c;
            tx_put_texel(map, index, texel);
            if (layer->reflect)
                tx_put_texel(map, last - index, texel);
        }
    }
}

/*
==================
txgn_generate_bands

Gas-giant bands with streaks and spots, in their own order. No polar caps or rim tint.
==================
*/
void txgn_generate_bands(TXT_text_layer *layer)
{
    BMT_texture *map = layer->texture;
    txgn_draw_band_rows(layer);
    if (layer->smooth_step_pass)
        txut_smooth_step_text_colours(layer);
    if (layer->step_pass)
        txut_step_text_colours(layer);
    txgn_run_ripples(layer);
    txgn_draw_streaks(map, &txgn_scratch(), layer->seed, layer->streak_blend, layer->streak_length,
                      layer->streak_power, 1);
    tx_copy_to_scratch(map);
    txgn_draw_spots(&txgn_scratch(), map, layer->seed + 1, 2, 1, layer->spot_size, 0, 0, layer->spot_red,
                    layer->spot_green, layer->spot_blue);
    txgn_run_bulges_and_vortices(layer);
    mt_srand(layer->seed + 2);
    uint32_t storms = mt_rand() % 2 + 1;
    for (uint32_t i = 0; i < storms; i++) {
        tx_copy_to_scratch(map);
        txgn_draw_spots(&txgn_scratch(), map, layer->seed + 436 * i, 1, 1, layer->spot_size, 1, 1,
                        layer->spot_red, layer->spot_green, layer->spot_blue);
    }
    tx_copy_to_scratch(map);
    txgn_draw_spots(&txgn_scratch(), map, layer->seed, 30, 0, layer->spot_size / 3.0f, 1, 0,
                    layer->spot_red, layer->spot_green, layer->spot_blue);
    if (layer->sine_shade)
        txgn_shade_sine_waves(map);
    if (layer->sphere)
        txgn_join_row_seam(map);
}

// Maps a blend reads and writes must each hold the output's texel count.
static int txgn_check_blend_map(const BMT_texture *map, uint32_t texels)
{
    if (!map || !map->pixels || (map->map_capacity && map->map_capacity < texels)) {
        LOG_ERROR_AS("txgn_blend_layers", "Texture Map too small for %d texels", static_cast<int>(texels));
        return 0;
    }
    return 1;
}

/*
==================
txgn_blend_layers

Blends the used layers into the output by the rows. With one used layer or none the output is left
alone and shown_layer names the layer to display; otherwise shown_layer is null. Within a row each
adjacent pair rewrites the scratch map, so the last pair's result is what the row passes on.
==================
*/
void txgn_blend_layers(uint32_t row_count, const TXT_blend_row *rows, BMT_texture *output,
                       TXT_text_layer *layers, TXT_text_layer **shown_layer)
{
    txgn_join_workers();
    *shown_layer = &layers[0];
    uint32_t used = 0;
    for (uint32_t r = 0; r < row_count; r++)
        for (int k = 0; k < 4; k++)
            if (rows[r].use_layer[k]) {
                *shown_layer = &layers[k];
                used++;
            }
    if (used <= 1)
        return;
    *shown_layer = nullptr;
    uint32_t texels = static_cast<uint32_t>(output->width) * output->height;
    if (!txut_check_text_map(output, "txgn_blend_layers") || !txgn_check_blend_map(&txgn_scratch(), texels))
        return;
    for (uint32_t r = 0; r < row_count; r++)
        for (int k = 0; k < 4; k++)
            if (rows[r].use_layer[k] && !txgn_check_blend_map(layers[k].texture, texels))
                return;
    // The per-texel combinations run over their output's size, the scratch map's included: at rest
    // it is larger than the layers, so it takes the output's size while the rows are blended.
    uint16_t scratch_width = txgn_scratch().width, scratch_height = txgn_scratch().height;
    txgn_scratch().width = output->width;
    txgn_scratch().height = output->height;
    txut_clear_text_map(output, 0, 0, 0);
    for (uint32_t r = 0; r < row_count; r++) {
        const TXT_blend_row &row = rows[r];
        BMT_texture *maps[4];
        int m = 0;
        for (int k = 0; k < 4; k++)
            if (row.use_layer[k])
                maps[m++] = layers[k].texture;
        if (m == 1)
            txut_copy_text_map(&txgn_scratch(), maps[0]);
        if (m >= 2) {
            txut_clear_text_map(&txgn_scratch(), 0, 0, 0);
            for (int i = 0; i + 1 < m; i++) {
                if (row.mix)
                    txgn_mix_text_maps(maps[i], maps[i + 1], &txgn_scratch());
                if (row.multiply)
                    txgn_multiply_text_maps(maps[i], maps[i + 1], &txgn_scratch());
            }
        }
        if (m >= 1) {
            if (row.copy_out)
                txut_copy_text_map(output, &txgn_scratch());
            if (row.mix_out)
                txgn_mix_text_maps(&txgn_scratch(), output, output);
            if (row.multiply_out)
                txgn_multiply_text_maps(&txgn_scratch(), output, output);
        }
    }
    txgn_scratch().width = scratch_width;
    txgn_scratch().height = scratch_height;
}

/*
==================
txgn_mix_text_maps

Per texel over out's size: (1 - a) b + a a per channel, a from the first map. out may be a or b.
==================
*/
void txgn_mix_text_maps(const BMT_texture *a, const BMT_texture *b, BMT_texture *out)
{
    uint32_t texels = static_cast<uint32_t>(out->width) * out->height;
    for (uint32_t i = 0; i < texels; i++) {
        float ca[3], cb[3], c[3];
        tx_texel_to_unit(tx_get_texel(a, i), ca);
        tx_texel_to_unit(tx_get_texel(b, i), cb);
        for (int k = 0; k < 3; k++)
            c[k] = (1.0f - ca[k]) * cb[k] + ca[k] * ca[k];
        tx_put_texel(out, i, tx_unit_to_texel(c));
    }
}

/*
==================
txgn_multiply_text_maps

Integer products; at 16 bits blue has six bits over 63, red and green five over 31.
==================
*/
void txgn_multiply_text_maps(const BMT_texture *a, const BMT_texture *b, BMT_texture *out)
{
    uint32_t texels = static_cast<uint32_t>(out->width) * out->height;
    for (uint32_t i = 0; i < texels; i++) {
        uint32_t ta = tx_get_texel(a, i), tb = tx_get_texel(b, i);
        uint32_t result;
        if (tx_is_16bit()) {
            uint32_t blue = (ta & 63) * (tb & 63) / 63;
            uint32_t green = ((ta >> 6) & 31) * ((tb >> 6) & 31) / 31;
            uint32_t red = ((ta >> 11) & 31) * ((tb >> 11) & 31) / 31;
            result = (blue & 63) | ((green & 31) << 6) | ((red & 31) << 11);
        } else {
            uint32_t red = ((ta >> 16) & 255) * ((tb >> 16) & 255) / 255;
            uint32_t green = ((ta >> 8) & 255) * ((tb >> 8) & 255) / 255;
            uint32_t blue = (ta & 255) * (tb & 255) / 255;
            result = (red << 16) | (green << 8) | blue;
        }
        tx_put_texel(out, i, result);
    }
}

/* ---- the callback path (nothing in the game calls it) ---- */

static void txgn_set_callbacks(TXT_text_layer *layer)
{
    layer->lattice_2d_fn = layer->smooth_noise ? txgn_det_smooth_hash_2d : txgn_det_hash_2d;
    layer->lattice_3d_fn = layer->smooth_noise ? txgn_det_smooth_hash_3d : txgn_det_hash_3d;
    bool voronoi = layer->noise_type == TX_VORONOI;
    layer->fbm_2d_fn = voronoi ? txgn_det_voronoi_2d : txgn_det_fbm_2d;
    layer->fbm_3d_fn = voronoi ? txgn_det_voronoi_3d : txgn_det_fbm_3d;
}

static float txgn_callback_lines(float v, uint32_t r, float step, const TXT_text_layer *layer)
{
    if (!layer->line_count)
        return v;
    v = std::sin(3.1415927f * (v + static_cast<float>(r) * step));
    return layer->thin_lines ? v * v : v;
}

/*
==================
txgn_create_callback_map
==================
*/
void txgn_create_callback_map(TXT_text_layer *layer)
{
    if (!txgn_check_layer_maps(layer, "txgn_create_callback_map"))
        return;
    txgn_set_callbacks(layer);
    BMT_texture *map = layer->texture;
    float width = static_cast<float>(map->width);
    layer->work_frequency = layer->tileable
                                ? static_cast<float>(tx_to_int(width * layer->frequency)) / width
                                : layer->frequency;
    if (layer->sphere) {
        txgn_create_callback_sphere_map(layer);
        return;
    }
    float step = txgn_line_step(layer);
    uint32_t n = layer->line_count, h = map->height;
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        float v = txgn_callback_lines(own->fbm_2d_fn(r, c, own), r, step, own);
        if (own->pole_fade && n > 2 && (r < h / n || r > h - h / n))
            v = (v / 2.0f) * (v / 2.0f);
        txgn_write_value(own, index, txgn_clamp_sequence(v, own));
    });
}

/*
==================
txgn_create_callback_sphere_map
==================
*/
void txgn_create_callback_sphere_map(TXT_text_layer *layer)
{
    BMT_texture *map = layer->texture;
    float step = txgn_line_step(layer);
    txgn_for_rows(layer, [&](TXT_text_layer *own, uint32_t r, uint32_t c, uint32_t index) {
        int32_t p[3];
        txgn_voronoi_sphere_point(r, c, map->width, map->height, p);
        float v = txgn_callback_lines(own->fbm_3d_fn(p[0], p[1], p[2], own), r, step, own);
        txgn_write_value(own, index, v);
    });
}
