// Noise of the texture generator and the planet builders: integer hash, hashed lattices, the seeded
// value lattice, octave sums with shaping and clamping, flat-map value noise and cellular noise.
#include "geometry/texture_local.h"

#include <cmath>

// Shared value lattice. txgn_create_noise_lattice fills it for the sphere path, and the flat path
// fills its first entries with its own loop.
float txgn_noise_lattice[TX_LATTICE_SIZE];
// Permutation rows for the flat-map noise. Every read masks its index with 1023, so all 1024
// entries can be reached and none beyond.
uint32_t txgn_perm_table[1024];
// 3601 weights, one per tenth of a degree over a full turn. txgn_interp_weight clamps its index to
// 0-3600, so no lookup leaves the table.
float txgn_interp_table[3601];

/*
==================
txgn_fill_interp_table

Cosine weights, looked up with (int)(t x 1800) for t in [0, 1).
==================
*/
void txgn_fill_interp_table()
{
    // Entry i is (1 - cos of i tenths of a degree) / 2. i = 0 gives 0, i = 900 gives 0.5 and i =
    // 1800 gives 1, so t in [0, 1) times 1800 rises smoothly from 0 towards 1.
    for (int i = 0; i <= 3600; i++)
        txgn_interp_table[i] = static_cast<float>((1.0 - std::cos(2.0 * i * M_PI / 3600.0)) * 0.5);
}

/*
==================
txgn_hash

The classic integer-noise hash: a value in (-1, 1]. Unsigned arithmetic gives the 32-bit wrap
without signed overflow; only n + seed enters.
==================
*/
float txgn_hash(uint32_t n, uint32_t seed)
{
    // Only the sum enters. n = 5 with seed 10 hashes exactly like n = 10 with seed 5, and the 2-D
    // and 3-D index helpers fold their coordinates into n before this.
    n = n + seed;
    n = (n << 13) ^ n;
    // The mask keeps 31 bits, 0 to 2147483647. Dividing by 2^30 gives 0 to just under 2, so the
    // return runs from 1 down to just above -1.
    n = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - static_cast<double>(n) / 1073741824.0);
}

/*
==================
txgn_cell_hash

The cellular noise's own copy of the hash.
==================
*/
float txgn_cell_hash(uint32_t n, uint32_t seed)
{
    return txgn_hash(n, seed);
}

/*
==================
txgn_det_tile_period

Lattice cells across a map of the given width; a dropped fraction above one half rounds up, exactly
one half stays down.
==================
*/
int32_t txgn_det_tile_period(float width, float frequency)
{
    // Example, with tx_to_int dropping the fraction: width 256 at frequency 0.0225 gives 5.76 and
    // period 5, and the 0.76 left over makes it 6. A product of 5.5 stays at 5.
    float product = width * frequency;
    int32_t period = tx_to_int(product);
    if (product - static_cast<float>(period) > 0.5f)
        period++;
    return period;
}

static inline int32_t txgn_wrap_index(int32_t v, int32_t period)
{
    // C++ % keeps the sign of v, so a negative index comes back negative and is lifted by one
    // period: -3 wrapped by 5 gives -3, then 2. Every caller in this file tests period > 0 before
    // calling.
    v %= period;
    return v < 0 ? v + period : v;
}

static inline uint32_t txgn_lattice_index_2d(int32_t x, int32_t y)
{
    // The unsigned conversion and multiply wrap modulo 2^32, so negative coordinates give large
    // indices instead of signed overflow. (1, 2) becomes 1 + 17995174 = 17995175.
    return static_cast<uint32_t>(x) + 8997587u * static_cast<uint32_t>(y);
}

static inline uint32_t txgn_lattice_index_3d(int32_t x, int32_t y, int32_t z)
{
    // The same wrap, with a different stride per axis so that x, y and z each move the index
    // differently.
    return static_cast<uint32_t>(x) + 89213u * static_cast<uint32_t>(y) + 8997587u * static_cast<uint32_t>(z);
}

static inline float txgn_map_width(const TXT_text_layer *layer)
{
    // Without a map the width is 0, the tile period comes out 0, and the callers' period > 0 tests
    // skip the wrap.
    return layer->texture ? static_cast<float>(layer->texture->width) : 0.0f;
}

/*
==================
txgn_det_hash_2d

Hashed 2-D lattice value; wraps with the current octave's tile period on tileable layers.
==================
*/
float txgn_det_hash_2d(int32_t x, int32_t y, TXT_text_layer *layer)
{
    if (layer->tileable) {
        // The period follows octave_frequency, not work_frequency, so the caller must set it for
        // the octave being summed. txgn_det_noise_2d and txgn_det_fbm_2d do so before each sample.
        int32_t period = txgn_det_tile_period(txgn_map_width(layer), layer->octave_frequency);
        if (period > 0) {
            x = txgn_wrap_index(x, period);
            y = txgn_wrap_index(y, period);
        }
    }
    return txgn_hash(txgn_lattice_index_2d(x, y), layer->seed);
}

/*
==================
txgn_det_hash_3d
==================
*/
float txgn_det_hash_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer)
{
    return txgn_hash(txgn_lattice_index_3d(x, y, z), layer->seed);
}

/*
==================
txgn_det_smooth_hash_2d
==================
*/
float txgn_det_smooth_hash_2d(int32_t x, int32_t y, TXT_text_layer *layer)
{
    // The weights are four corners at 1/16, four sides at 1/8 and the centre at 1/4, which add to
    // 1, so a constant lattice passes through unchanged. Each call hashes nine points.
    float corners = txgn_det_hash_2d(x - 1, y - 1, layer) + txgn_det_hash_2d(x + 1, y - 1, layer) +
                    txgn_det_hash_2d(x - 1, y + 1, layer) + txgn_det_hash_2d(x + 1, y + 1, layer);
    float sides = txgn_det_hash_2d(x - 1, y, layer) + txgn_det_hash_2d(x + 1, y, layer) +
                  txgn_det_hash_2d(x, y - 1, layer) + txgn_det_hash_2d(x, y + 1, layer);
    return corners / 16.0f + sides / 8.0f + txgn_det_hash_2d(x, y, layer) / 4.0f;
}

/*
==================
txgn_det_smooth_hash_3d
==================
*/
float txgn_det_smooth_hash_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer)
{
    float corners = 0.0f;
    // Steps of 2 visit only -1 and +1, the eight corners of the surrounding cube.
    for (int dz = -1; dz <= 1; dz += 2)
        for (int dy = -1; dy <= 1; dy += 2)
            for (int dx = -1; dx <= 1; dx += 2)
                corners += txgn_det_hash_3d(x + dx, y + dy, z + dz, layer);
    float faces = txgn_det_hash_3d(x - 1, y, z, layer) + txgn_det_hash_3d(x + 1, y, z, layer) +
                  txgn_det_hash_3d(x, y - 1, z, layer) + txgn_det_hash_3d(x, y + 1, z, layer) +
                  txgn_det_hash_3d(x, y, z - 1, layer) + txgn_det_hash_3d(x, y, z + 1, layer);
    // Eight corners at 1/32, six faces at 1/12 and the centre at 1/4 again sum to 1. That is 15
    // hashes per call.
    return corners / 32.0f + faces / 12.0f + txgn_det_hash_3d(x, y, z, layer) / 4.0f;
}

/*
==================
txgn_det_cell_hash_2d
==================
*/
float txgn_det_cell_hash_2d(int32_t x, int32_t y, uint32_t seed)
{
    return txgn_cell_hash(txgn_lattice_index_2d(x, y), seed);
}

/*
==================
txgn_det_cell_hash_3d
==================
*/
float txgn_det_cell_hash_3d(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    return txgn_cell_hash(txgn_lattice_index_3d(x, y, z), seed);
}

/*
==================
txgn_create_noise_lattice

The 32 x 32 x 32 lattice, then its first 2048 entries again so that every neighbour of an index
below 32768 is in the table.
==================
*/
void txgn_create_noise_lattice(float *lattice, uint32_t seed)
{
    // Entry i is the hash of i alone, so the lattice depends only on seed. It is laid out 32
    // across, 32 rows per plane and 32 planes.
    for (uint32_t i = 0; i < 32768; i++)
        lattice[i] = txgn_hash(i, seed);
    // txgn_det_lattice_noise reads up to base + 1057 with base at most 32767. The repeated 2048
    // entries cover that, since 32767 + 1057 = 33824, which is below 34816.
    for (uint32_t i = 0; i < 2048; i++)
        lattice[32768 + i] = lattice[i];
}

static inline float txgn_lerp(float u, float w, float t)
{
    return u + (w - u) * t;
}

static inline float txgn_interp_weight(float t)
{
    // t is a fraction in [0, 1); anything else takes the nearest end of the table.
    int32_t at = tx_to_int(t * 1800.0f);
    // Example: t = 0.5 gives index 900 and weight 0.5, and t = 0.25 gives index 450 and weight
    // about 0.146.
    return txgn_interp_table[at < 0 ? 0 : at > 3600 ? 3600 : at];
}

/*
==================
txgn_det_lattice_noise

Interpolated lattice value; no per-axis wrap, coordinates are 0 or more.
==================
*/
float txgn_det_lattice_noise(float x, float y, float z, TXT_text_layer *layer, const float *lattice)
{
    int32_t ix = tx_to_int(x), iy = tx_to_int(y), iz = tx_to_int(z);
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy), fz = z - static_cast<float>(iz);
    // Unsigned: far coordinates wrap into the lattice instead of overflowing.
    uint32_t base = (static_cast<uint32_t>(ix) + 32u * static_cast<uint32_t>(iy) + 1024u * static_cast<uint32_t>(iz)) & 32767u;
    // Cosine weights flatten the blend's slope at each cell border. Plain fractions blend
    // linearly.
    if (layer->cosine_interp) {
        fx = txgn_interp_weight(fx);
        fy = txgn_interp_weight(fy);
        fz = txgn_interp_weight(fz);
    }
    // Neighbours sit 1 apart along x, 32 along y and 1024 along z, matching the lattice layout.
    // These lerps build the square in the lower plane.
    float a = txgn_lerp(lattice[base], lattice[base + 1], fx);
    float b = txgn_lerp(lattice[base + 32], lattice[base + 33], fx);
    float p0 = txgn_lerp(a, b, fy);
    // The same square one plane up, followed by a lerp across z.
    uint32_t up = base + 1024;
    a = txgn_lerp(lattice[up], lattice[up + 1], fx);
    b = txgn_lerp(lattice[up + 32], lattice[up + 33], fx);
    float p1 = txgn_lerp(a, b, fy);
    return txgn_lerp(p0, p1, fz);
}

// Sine lines: the value as an angle of (int)(v x 1800) tenths of a degree, brought into 0-3599.
static float txgn_shape_lines(float v, const TXT_text_layer *layer)
{
    if (!layer->line_count)
        return v;
    // Example: v = 0.5 gives angle 900, a quarter turn. v = -0.25 gives -450, which % leaves
    // negative, so 3600 is added to make 3150.
    int32_t angle = tx_to_int(v * 1800.0f) % 3600;
    if (angle < 0)
        angle += 3600;
    v = tx_sin(static_cast<uint32_t>(angle));
    // Squaring folds the negative half of the wave upward, so the result lies in [0, 1] with
    // narrower troughs.
    if (layer->thin_lines)
        v = v * v;
    return v;
}

// The first applicable clamp rule; with open_top only the lower bound holds.
static float txgn_clamp_value(float v, const TXT_text_layer *layer, bool open_top)
{
    // Each branch returns, so only the first switched-on rule applies: a layer with both clamp and
    // abs_clamp is only clamped. With open_top, norm_clamp maps 3 to 2 instead of capping it.
    if (open_top) {
        if (layer->clamp)
            return v < 0.0f ? 0.0f : v;
        if (layer->abs_clamp)
            return std::fabs(v);
        if (layer->norm_clamp)
            return v < -1.0f ? 0.0f : v / 2.0f + 0.5f;
        return v;
    }
    if (layer->clamp)
        return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (layer->abs_clamp) {
        v = std::fabs(v);
        return v > 1.0f ? 1.0f : v;
    }
    // norm_clamp maps [-1, 1] onto [0, 1]: -0.4 becomes 0.3 and 0.6 becomes 0.8.
    if (layer->norm_clamp) {
        if (v < -1.0f)
            return 0.0f;
        if (v > 1.0f)
            return 1.0f;
        return v / 2.0f + 0.5f;
    }
    return v;
}

/*
==================
txgn_det_noise_3d

Octave sum of the lattice noise from start, then line shaping and clamping. The planet builders
set open_top so heights are not capped at 1.
==================
*/
float txgn_det_noise_3d(float x, float y, float z, float start, TXT_text_layer *layer, const float *lattice)
{
    // Example: work_frequency 0.01, amplitude 1, lacunarity 2, persistence 0.5 and three octaves
    // sample at 0.01, 0.02 and 0.04 with weights 1, 0.5 and 0.25, added onto start. Zero octaves
    // return start, shaped and clamped.
    float f = layer->work_frequency, a = layer->amplitude, v = start;
    for (uint32_t i = 0; i < layer->octaves; i++) {
        v += txgn_det_lattice_noise(x * f, y * f, z * f, layer, lattice) * a;
        f = f * layer->lacunarity;
        a = a * layer->persistence;
    }
    v = txgn_shape_lines(v, layer);
    return txgn_clamp_value(v, layer, layer->open_top != 0);
}

/*
==================
txgn_det_perm_noise_2d

Flat-map value noise through the permutation table, tiled by the current octave's period.
==================
*/
float txgn_det_perm_noise_2d(float x, float y, TXT_text_layer *layer)
{
    int32_t ix = tx_to_int(x), iy = tx_to_int(y);
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    int32_t ix1 = ix + 1, iy1 = iy + 1;
    // All four corner indices are wrapped separately, so ix + 1 in the last column returns to 0
    // and the right edge meets the left.
    if (layer->tileable) {
        int32_t period = txgn_det_tile_period(txgn_map_width(layer), layer->octave_frequency);
        if (period > 0) {
            ix = txgn_wrap_index(ix, period);
            iy = txgn_wrap_index(iy, period);
            ix1 = txgn_wrap_index(ix1, period);
            iy1 = txgn_wrap_index(iy1, period);
        }
    }
    const float *values = txgn_lattice();
    const uint32_t *perm = txgn_perm();
    // Each row's permutation entry offsets the column index into the value table, so different
    // rows read the table at different offsets.
    uint32_t a = perm[static_cast<uint32_t>(iy) & 1023u];
    uint32_t b = perm[static_cast<uint32_t>(iy1) & 1023u];
    float v00 = values[(static_cast<uint32_t>(ix) + a) & 1023u];
    float v10 = values[(static_cast<uint32_t>(ix1) + a) & 1023u];
    float v01 = values[(static_cast<uint32_t>(ix) + b) & 1023u];
    float v11 = values[(static_cast<uint32_t>(ix1) + b) & 1023u];
    if (layer->cosine_interp) {
        fx = txgn_interp_weight(fx);
        fy = txgn_interp_weight(fy);
    }
    return txgn_lerp(txgn_lerp(v00, v10, fx), txgn_lerp(v01, v11, fx), fy);
}

/*
==================
txgn_det_noise_2d

Octave sum of the flat-map noise; always the closed clamp rules.
==================
*/
float txgn_det_noise_2d(float x, float y, float start, TXT_text_layer *layer)
{
    float f = layer->work_frequency, a = layer->amplitude, v = start;
    for (uint32_t i = 0; i < layer->octaves; i++) {
        // This writes into the layer itself, which is why each row band of txgn_for_rows sums on
        // its own copy.
        layer->octave_frequency = f;
        v += txgn_det_perm_noise_2d(x * f, y * f, layer) * a;
        f = f * layer->lacunarity;
        a = a * layer->persistence;
    }
    v = txgn_shape_lines(v, layer);
    return txgn_clamp_value(v, layer, false);
}

// The distance measure of an offset, as the result uses it.
static float txgn_cell_result_measure(const float *d, int axes, const TXT_text_layer *layer)
{
    // Example: an offset of (3, 4) measures 7 by manhattan and 5 by the Euclidean default.
    if (layer->manhattan) {
        float sum = 0.0f;
        for (int k = 0; k < axes; k++)
            sum += std::fabs(d[k]);
        return sum;
    }
    if (layer->chebyshev) {
        float largest = d[0];
        for (int k = 1; k < axes; k++)
            if (d[k] > largest)
                largest = d[k];
        return largest;
    }
    float sum = 0.0f;
    for (int k = 0; k < axes; k++)
        sum += d[k] * d[k];
    return std::sqrt(sum);
}

static float txgn_cell_search_measure(const float *d, int axes, const TXT_text_layer *layer)
{
    // The search ranks by squared length, which orders cells the same way as Euclidean length
    // without a square root: (3, 4) gives 25. Chebyshev layers are also ranked by this sum.
    float sum = 0.0f;
    for (int k = 0; k < axes; k++)
        sum += layer->manhattan ? std::fabs(d[k]) : d[k] * d[k];
    return sum;
}

/*
==================
txgn_det_voronoi_2d

Cellular value of a flat map texel: x from the row, y from the column, 25 cells around it.
==================
*/
float txgn_det_voronoi_2d(uint32_t row, uint32_t column, TXT_text_layer *layer)
{
    float f = layer->work_frequency;
    // Cellular noise has a single octave, so the period comes from work_frequency. With no map the
    // period is 0 and the shifts below add or subtract nothing.
    int32_t period = txgn_det_tile_period(txgn_map_width(layer), f);
    float x = static_cast<float>(row) * f, y = static_cast<float>(column) * f;
    int32_t cx = tx_to_int(x), cy = tx_to_int(y);
    // These start values lie far above any measure in the 5 x 5 window, so the first cell visited
    // always becomes the nearest.
    float best1 = 100000000.0f, best2 = 100000000.0f;
    float near_d[2] = {0, 0}, near_f[2] = {0, 0}, second_d[2] = {0, 0};
    for (int32_t i = cx - 2; i <= cx + 2; i++) {
        for (int32_t j = cy - 2; j <= cy + 2; j++) {
            int32_t ci = i, cj = j;
            float sx = x, sy = y;
            if (layer->tileable) {
                // A cell past an edge is replaced by its wrapped twin, and the sample moves by the
                // same period, so the offset matches the one across the seam. With period 8, cell
                // -1 becomes 7 and x grows by 8.
                if (ci < 0) {
                    ci += period;
                    sx += static_cast<float>(period);
                } else if (ci >= period) {
                    ci -= period;
                    sx -= static_cast<float>(period);
                }
                if (cj < 0) {
                    cj += period;
                    sy += static_cast<float>(period);
                } else if (cj >= period) {
                    cj -= period;
                    sy -= static_cast<float>(period);
                }
            }
            // Each axis draws its offset with its own seed, seed and seed + 1, so a feature's x
            // and y offsets differ.
            float feature[2] = {static_cast<float>(ci) + txgn_det_cell_hash_2d(ci, cj, layer->seed),
                                static_cast<float>(cj) + txgn_det_cell_hash_2d(ci, cj, layer->seed + 1)};
            float d[2] = {feature[0] - sx, feature[1] - sy};
            // Jitter moves only the measured offset, not the stored feature, using the layer's
            // seed + 2 and seed + 3.
            if (layer->jitter > 0.0f) {
                d[0] += txgn_det_cell_hash_2d(ci, cj, layer->seed + 2) * layer->jitter;
                d[1] += txgn_det_cell_hash_2d(ci, cj, layer->seed + 3) * layer->jitter;
            }
            float distance = txgn_cell_search_measure(d, 2, layer);
            // A new nearest pushes the old nearest into second place. Otherwise the cell may still
            // beat the current second.
            if (distance < best1) {
                best2 = best1;
                second_d[0] = near_d[0];
                second_d[1] = near_d[1];
                best1 = distance;
                near_d[0] = d[0];
                near_d[1] = d[1];
                near_f[0] = feature[0];
                near_f[1] = feature[1];
            } else if (distance < best2) {
                best2 = distance;
                second_d[0] = d[0];
                second_d[1] = d[1];
            }
        }
    }
    // The result measure is taken from the kept offsets, so manhattan or chebyshev changes the
    // value returned. dual_distance returns second minus first, which approaches 0 near the
    // borders between cells.
    float r = txgn_cell_result_measure(near_d, 2, layer);
    if (layer->dual_distance)
        r = txgn_cell_result_measure(second_d, 2, layer) - r;
    // cell_weight adds a constant for each nearest feature, hashed from its tx_to_int coordinates,
    // so every cell gets a flat shift on top of the distance.
    return r + txgn_det_cell_hash_2d(tx_to_int(near_f[0]), tx_to_int(near_f[1]),
                                     layer->seed) * layer->cell_weight;
}

/*
==================
txgn_det_voronoi_3d

Cellular value at an integer point scaled by voronoi_frequency: 125 cells, no tiling, no jitter.
==================
*/
float txgn_det_voronoi_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer)
{
    float f = layer->voronoi_frequency;
    // The point is scaled by voronoi_frequency rather than work_frequency, so on these paths that
    // field alone sets the cell size.
    float s[3] = {static_cast<float>(x) * f, static_cast<float>(y) * f, static_cast<float>(z) * f};
    int32_t c[3] = {tx_to_int(s[0]), tx_to_int(s[1]), tx_to_int(s[2])};
    float best1 = 100000000.0f, best2 = 100000000.0f;
    float near_d[3] = {0, 0, 0}, near_f[3] = {0, 0, 0}, second_d[3] = {0, 0, 0};
    for (int32_t i = c[0] - 2; i <= c[0] + 2; i++) {
        for (int32_t j = c[1] - 2; j <= c[1] + 2; j++) {
            for (int32_t k = c[2] - 2; k <= c[2] + 2; k++) {
                int32_t cell[3] = {i, j, k};
                float feature[3], d[3];
                for (int a = 0; a < 3; a++) {
                    // Axis a uses seed + a, as the flat form does.
                    feature[a] = static_cast<float>(cell[a]) +
                                 txgn_det_cell_hash_3d(i, j, k, layer->seed + static_cast<uint32_t>(a));
                    d[a] = feature[a] - s[a];
                }
                float distance = txgn_cell_search_measure(d, 3, layer);
                if (distance < best1) {
                    best2 = best1;
                    for (int a = 0; a < 3; a++) {
                        second_d[a] = near_d[a];
                        near_d[a] = d[a];
                        near_f[a] = feature[a];
                    }
                    best1 = distance;
                } else if (distance < best2) {
                    best2 = distance;
                    for (int a = 0; a < 3; a++)
                        second_d[a] = d[a];
                }
            }
        }
    }
    float r = txgn_cell_result_measure(near_d, 3, layer);
    if (layer->dual_distance)
        r = txgn_cell_result_measure(second_d, 3, layer) - r;
    return r + txgn_det_cell_hash_3d(tx_to_int(near_f[0]), tx_to_int(near_f[1]),
                                     tx_to_int(near_f[2]), layer->seed) * layer->cell_weight;
}

/* ---- the callback path (nothing in the game calls it) ---- */

static inline float txgn_callback_weight(const TXT_text_layer *layer, float t)
{
    if (!layer->cosine_interp)
        return t;
    // The table's curve computed directly: t = 0.5 is 900 tenths of a degree, cosine 0, weight
    // 0.5.
    return (1.0f - tx_cos(static_cast<uint32_t>(tx_to_int(t * 1800.0f)))) / 2.0f;
}

/*
==================
txgn_det_interp_noise_2d
==================
*/
float txgn_det_interp_noise_2d(float x, float y, TXT_text_layer *layer)
{
    // A layer whose lattice_2d_fn was never set falls back to the plain hash. txgn_set_callbacks
    // chooses the smoothed hash when smooth_noise is on.
    TXT_lattice_2d_fn value = layer->lattice_2d_fn ? layer->lattice_2d_fn : txgn_det_hash_2d;
    int32_t ix = tx_to_int(x), iy = tx_to_int(y);
    float fx = txgn_callback_weight(layer, x - static_cast<float>(ix));
    float fy = txgn_callback_weight(layer, y - static_cast<float>(iy));
    float a = txgn_lerp(value(ix, iy, layer), value(ix + 1, iy, layer), fx);
    float b = txgn_lerp(value(ix, iy + 1, layer), value(ix + 1, iy + 1, layer), fx);
    return txgn_lerp(a, b, fy);
}

/*
==================
txgn_det_interp_noise_3d
==================
*/
float txgn_det_interp_noise_3d(float x, float y, float z, TXT_text_layer *layer)
{
    TXT_lattice_3d_fn value = layer->lattice_3d_fn ? layer->lattice_3d_fn : txgn_det_hash_3d;
    int32_t ix = tx_to_int(x), iy = tx_to_int(y), iz = tx_to_int(z);
    float fx = txgn_callback_weight(layer, x - static_cast<float>(ix));
    float fy = txgn_callback_weight(layer, y - static_cast<float>(iy));
    float fz = txgn_callback_weight(layer, z - static_cast<float>(iz));
    float p[2];
    // k = 0 and 1 are the two z planes. Each is built like the 2-D square and then lerped by fz.
    for (int k = 0; k < 2; k++) {
        float a = txgn_lerp(value(ix, iy, iz + k, layer), value(ix + 1, iy, iz + k, layer), fx);
        float b = txgn_lerp(value(ix, iy + 1, iz + k, layer), value(ix + 1, iy + 1, iz + k, layer), fx);
        p[k] = txgn_lerp(a, b, fy);
    }
    return txgn_lerp(p[0], p[1], fz);
}

/*
==================
txgn_det_fbm_2d

Octave sum of the callback path: the frequency doubles each octave, whatever lacunarity says.
==================
*/
float txgn_det_fbm_2d(uint32_t row, uint32_t column, TXT_text_layer *layer)
{
    float f = layer->work_frequency, a = layer->amplitude, v = 0.0f;
    for (uint32_t i = 0; i < layer->octaves; i++) {
        // Setting octave_frequency lets a tileable txgn_det_hash_2d wrap at this octave's period.
        // As f doubles, the period about doubles.
        layer->octave_frequency = f;
        v += txgn_det_interp_noise_2d(static_cast<float>(row) * f, static_cast<float>(column) * f, layer) * a;
        f = f * 2.0f;
        a = a * layer->persistence;
    }
    return v;
}

/*
==================
txgn_det_fbm_3d
==================
*/
float txgn_det_fbm_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer)
{
    float f = layer->work_frequency, a = layer->amplitude, v = 0.0f;
    for (uint32_t i = 0; i < layer->octaves; i++) {
        // octave_frequency is not set here, because txgn_det_hash_3d does not tile.
        v += txgn_det_interp_noise_3d(static_cast<float>(x) * f, static_cast<float>(y) * f,
                                      static_cast<float>(z) * f, layer) * a;
        f = f * 2.0f;
        a = a * layer->persistence;
    }
    return v;
}
