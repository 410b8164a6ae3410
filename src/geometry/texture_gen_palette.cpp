// Colour bands, the 10000-entry palettes built from them, and palette-shaded triangles and quads.
#include "geometry/texture_local.h"

#include <cstdio>

// The band list shows each band as "Pos %f" of its position, with the band index as id.
static void txgn_label_band(TXT_text_layer *layer, uint32_t index)
{
    std::snprintf(layer->band_items[index].text, sizeof layer->band_items[index].text, "Pos %f",
                  static_cast<double>(layer->bands[index].position));
    layer->band_items[index].id = index;
}

// A band channel is 0-255; a damaged template's wild value is held there rather than overflowing
// into the other channels.
static inline uint32_t txgn_channel(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255u : static_cast<uint32_t>(static_cast<int>(value));
}

/*
==================
txgn_create_palette

Interpolates every adjacent pair of bands into the palette. Entries from the last band's position
on keep their old colours; a segment that ends before it starts (a damaged template) is skipped.
==================
*/
void txgn_create_palette(TXT_text_layer *layer)
{
    uint32_t count = layer->band_count > TX_MAX_BANDS ? TX_MAX_BANDS : layer->band_count;
    for (uint32_t k = 0; k + 1 < count; k++) {
        const TXT_colour_band &b0 = layer->bands[k];
        const TXT_colour_band &b1 = layer->bands[k + 1];
        int p0 = tx_to_int(b0.position * 10000.0f);
        int p1 = tx_to_int(b1.position * 10000.0f);
        float span = b1.position * 10000.0f - b0.position * 10000.0f;
        for (int i = 0; i < p1 - p0; i++) {
            int entry = p0 + i;
            if (entry < 0 || entry >= TX_PALETTE_SIZE)
                continue;
            float t = static_cast<float>(i) / span;
            uint32_t red = txgn_channel(b1.red * t + (1.0f - t) * b0.red);
            uint32_t green = txgn_channel(b1.green * t + (1.0f - t) * b0.green);
            uint32_t blue = txgn_channel(b1.blue * t + (1.0f - t) * b0.blue);
            layer->palette[entry] = red * 65536 + green * 256 + blue;
        }
    }
}

/*
==================
txgn_init_colour_bands

Two bands, at 0.0 and 1.0, and the palette between them.
==================
*/
void txgn_init_colour_bands(TXT_text_layer *layer, float red0, float green0, float blue0, float red1,
                            float green1, float blue1)
{
    layer->band_count = 2;
    layer->bands[0] = {0.0f, red0, blue0, green0};
    layer->bands[1] = {1.0f, red1, blue1, green1};
    txgn_label_band(layer, 0);
    txgn_label_band(layer, 1);
    txgn_create_palette(layer);
}

/*
==================
txgn_add_colour_band

Inserts a band after every band at or before its position. All bits set when refused: the layer is
full or the position lies outside [0, 1).
==================
*/
uint32_t txgn_add_colour_band(TXT_text_layer *layer, float position, float red, float green, float blue)
{
    if (layer->band_count >= TX_MAX_BANDS_USED || !(position >= 0.0f) || position >= 1.0f)
        return 0xFFFFFFFFu;
    uint32_t k = 0;
    while (k < layer->band_count && !(layer->bands[k].position > position))
        k++;
    for (uint32_t i = layer->band_count; i > k; i--) {
        layer->bands[i] = layer->bands[i - 1];
        layer->band_items[i] = layer->band_items[i - 1];
        layer->band_items[i].id = i;
    }
    layer->band_count++;
    layer->bands[k] = {position, red, blue, green};
    txgn_label_band(layer, k);
    txgn_create_palette(layer);
    return k;
}

/*
==================
txgn_delete_colour_band

The first and last bands stay; all bits set when refused.
==================
*/
uint32_t txgn_delete_colour_band(TXT_text_layer *layer, uint32_t index)
{
    if (index == 0 || index + 1 >= layer->band_count)
        return 0xFFFFFFFFu;
    for (uint32_t i = index; i + 1 < layer->band_count; i++) {
        layer->bands[i] = layer->bands[i + 1];
        layer->band_items[i] = layer->band_items[i + 1];
        layer->band_items[i].id = i;
    }
    layer->band_count--;
    txgn_create_palette(layer);
    return 0;
}

/*
==================
txut_set_band_list

Shows the layer's bands in the designer's list (which points at band_items), from the top.
==================
*/
void txut_set_band_list(TXT_text_layer *layer, WNT_gadget *gadget)
{
    gadget->b.u = layer->band_count; // the entry count
    gadget->c.u = 0;                 // the selection
    gadget->a.i = 0;                 // the scroll offset
    wn_clamp_list_scroll(gadget);
    uint32_t count = layer->band_count > TX_MAX_BANDS ? TX_MAX_BANDS : layer->band_count;
    for (uint32_t i = 0; i < count; i++)
        txgn_label_band(layer, i);
}

/*
==================
txgn_palette_colour

The palette colour of a noise value, the index kept inside the palette.
==================
*/
uint32_t txgn_palette_colour(const TXT_text_layer *layer, float value)
{
    return layer->palette[tx_palette_index(value)];
}

/* ---- shaded drawing: spans are clipped to the map, so a site stamped across the map's edge
   (a city near the seam or a pole) never writes outside the pixel block ---- */

/*
==================
txgn_draw_shaded_span

length + 1 texels from (row, x_start) rightwards, the value growing by value_change / length.
==================
*/
void txgn_draw_shaded_span(TXT_text_layer *layer, int32_t x_start, int32_t length, int32_t row,
                           float value, float value_change)
{
    BMT_texture *map = layer->texture;
    if (length <= 0 || row < 0 || row >= map->height)
        return;
    float step = value_change / static_cast<float>(length);
    for (int32_t i = 0; i <= length; i++) {
        int32_t x = x_start + i;
        if (x >= 0 && x < map->width) {
            uint32_t texel = txut_pack_colour(txgn_palette_colour(layer, value));
            tx_put_texel(map, static_cast<uint32_t>(row) * map->width + static_cast<uint32_t>(x), texel);
        }
        value += step;
    }
}

// One row of a triangle part: the left and right ends ordered, then one span.
static void txgn_shaded_row(TXT_text_layer *layer, int32_t row, float xa, float va, float xb, float vb)
{
    if (xb < xa) {
        float t = xa;
        xa = xb;
        xb = t;
        t = va;
        va = vb;
        vb = t;
    }
    int32_t x_start = tx_to_int(xa);
    int32_t length = tx_to_int(xb - xa);
    txgn_draw_shaded_span(layer, x_start, length, row, va, vb - va);
}

/*
==================
txgn_draw_shaded_tri_down

Apex above a flat edge: rows from the apex down to the edge, ends stepping linearly.
==================
*/
void txgn_draw_shaded_tri_down(TXT_text_layer *layer, float ax, float ay, float av, float lx, float lv,
                               float rx, float rv, float edge_y)
{
    int32_t top = tx_to_int(ay), bottom = tx_to_int(edge_y);
    int32_t rows = bottom - top;
    if (rows < 1)
        return;
    for (int32_t i = 0; i <= rows; i++) {
        float t = static_cast<float>(i) / static_cast<float>(rows);
        txgn_shaded_row(layer, top + i, ax + (lx - ax) * t, av + (lv - av) * t, ax + (rx - ax) * t,
                        av + (rv - av) * t);
    }
}

/*
==================
txgn_draw_shaded_tri_up

Apex below a flat edge: rows from the apex up to the edge.
==================
*/
void txgn_draw_shaded_tri_up(TXT_text_layer *layer, float ax, float ay, float av, float lx, float lv,
                             float rx, float rv, float edge_y)
{
    int32_t bottom = tx_to_int(ay), top = tx_to_int(edge_y);
    int32_t rows = bottom - top;
    if (rows < 1)
        return;
    for (int32_t i = 0; i <= rows; i++) {
        float t = static_cast<float>(i) / static_cast<float>(rows);
        txgn_shaded_row(layer, bottom - i, ax + (lx - ax) * t, av + (lv - av) * t, ax + (rx - ax) * t,
                        av + (rv - av) * t);
    }
}

/*
==================
txgn_draw_shaded_tri

Sorted by y and cut at the middle corner's row into an upper and a lower part.
==================
*/
void txgn_draw_shaded_tri(TXT_text_layer *layer, float x0, float y0, float v0, float x1, float y1,
                          float v1, float x2, float y2, float v2)
{
    struct Corner {
        float x, y, v;
    } c[3] = {{x0, y0, v0}, {x1, y1, v1}, {x2, y2, v2}};
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2 - i; j++)
            if (c[j + 1].y < c[j].y) {
                Corner t = c[j];
                c[j] = c[j + 1];
                c[j + 1] = t;
            }
    const Corner &top = c[0], &mid = c[1], &bottom = c[2];
    if (top.y == bottom.y)
        return;
    float t = (mid.y - top.y) / (bottom.y - top.y);
    float cut_x = top.x + (bottom.x - top.x) * t;
    float cut_v = top.v + (bottom.v - top.v) * t;
    float lx = mid.x, lv = mid.v, rx = cut_x, rv = cut_v;
    if (rx < lx) {
        lx = cut_x;
        lv = cut_v;
        rx = mid.x;
        rv = mid.v;
    }
    if (mid.y != top.y)
        txgn_draw_shaded_tri_down(layer, top.x, top.y, top.v, lx, lv, rx, rv, mid.y);
    if (mid.y != bottom.y)
        txgn_draw_shaded_tri_up(layer, bottom.x, bottom.y, bottom.v, lx, lv, rx, rv, mid.y);
}

/*
==================
txgn_draw_shaded_quad

The planet surface stamps its sites with this: values above 0.99 are capped, then the triangles
(0, 2, 3), (0, 1, 3) and (0, 1, 2) are drawn.
==================
*/
void txgn_draw_shaded_quad(TXT_text_layer *layer, float x0, float y0, float x1, float y1, float x2,
                           float y2, float x3, float y3, float v0, float v1, float v2, float v3)
{
    txgn_join_workers();
    if (!txut_check_text_map(layer->texture, "txgn_draw_shaded_quad"))
        return;
    v0 = v0 > 0.99f ? 0.99f : v0;
    v1 = v1 > 0.99f ? 0.99f : v1;
    v2 = v2 > 0.99f ? 0.99f : v2;
    v3 = v3 > 0.99f ? 0.99f : v3;
    txgn_draw_shaded_tri(layer, x0, y0, v0, x2, y2, v2, x3, y3, v3);
    txgn_draw_shaded_tri(layer, x0, y0, v0, x1, y1, v1, x3, y3, v3);
    txgn_draw_shaded_tri(layer, x0, y0, v0, x1, y1, v1, x2, y2, v2);
}
