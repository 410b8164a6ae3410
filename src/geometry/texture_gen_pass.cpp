// Passes over a generated map: ripples, vortices, bulges, spots and their swirl, streaks, sine
// shading, polar caps, rim tint and the seam join of sphere maps.
#include "geometry/texture_local.h"
#include "base/maths.h"

#include <cmath>

namespace {

// Row stride of every template buffer in this file: entry (i, j) of a template lives at i * WARP +
// j, whatever the template's own width, so every template side has to be clamped to WARP.
constexpr uint32_t WARP = TX_MAX_WARP_SIZE;

} // namespace

// Fixed work buffers; their sizes are the limits the passes clamp their arguments to.
TXT_warp_entry txgn_warp_templates[8][TX_MAX_WARP_SIZE * TX_MAX_WARP_SIZE];
// One spot entry per texel of the square of side 2 * radius around a storm centre, rows WARP
// apart; filled by txgn_create_spot_template and read by the pinch step of txgn_draw_spots.
static TXT_spot_entry txgn_spot_template[WARP * WARP];
// Per-texel read offsets of one bulge patch, rows WARP apart, relative to the texel's own
// position.
static TXT_warp_entry txgn_bulge_template[WARP * WARP];
// A 512 by 512 tile of darkening factors that txgn_shade_sine_waves repeats over the map with row
// % 512 and column % 512.
static int32_t txgn_shade_buffer[512 * 512];
// Indexed [column][row]: column 0 is the seeded column and columns 1 to width are grown from it,
// hence the extra column.
static float txgn_streak_field[TX_MAX_MAP_SIZE + 1][TX_STREAK_ROWS];

// Null on the main thread, so every accessor below falls back to the globals; a worker that points
// it at its own TXT_gen_work gets private buffers and does not race the main thread.
thread_local TXT_gen_work *txgn_thread_work = nullptr;

// This thread's buffers: the globals on the main thread, a worker's own set on a worker.
static TXT_warp_entry (&txgn_warps())[8][WARP * WARP]
{
    // Returns a reference to the whole 8-template array so callers can index txgn_warps()[k][i *
    // WARP + j] the same way on either thread.
    return txgn_thread_work ? txgn_thread_work->warp_templates : txgn_warp_templates;
}
static TXT_spot_entry *txgn_spots() { return txgn_thread_work ? txgn_thread_work->spot_template : txgn_spot_template; }
static TXT_warp_entry *txgn_bulges() { return txgn_thread_work ? txgn_thread_work->bulge_template : txgn_bulge_template; }
static int32_t (&txgn_shades())[512 * 512]
{
    return txgn_thread_work ? txgn_thread_work->shade_buffer : txgn_shade_buffer;
}
static float (&txgn_streaks())[TX_MAX_MAP_SIZE + 1][TX_STREAK_ROWS]
{
    return txgn_thread_work ? txgn_thread_work->streak_field : txgn_streak_field;
}

/*
==================
txgn_copy_work_from_main

The scratch map's block is copied as far as its capacity; work's own block must hold as much.
==================
*/
void txgn_copy_work_from_main(TXT_gen_work *work)
{
    // Every shared table is copied so a worker starts from exactly the main thread's state, for
    // example the same permutation table and the same warp templates.
    std::memcpy(work->noise_lattice, txgn_noise_lattice, sizeof work->noise_lattice);
    std::memcpy(work->perm_table, txgn_perm_table, sizeof work->perm_table);
    std::memcpy(work->warp_templates, txgn_warp_templates, sizeof work->warp_templates);
    std::memcpy(work->spot_template, txgn_spot_template, sizeof work->spot_template);
    std::memcpy(work->bulge_template, txgn_bulge_template, sizeof work->bulge_template);
    std::memcpy(work->shade_buffer, txgn_shade_buffer, sizeof work->shade_buffer);
    std::memcpy(work->streak_field, txgn_streak_field, sizeof work->streak_field);
    // The struct assignment below also copies main's pixel pointer, so the worker's own block is
    // saved here and put back afterwards; only the texel contents are then copied into it.
    void *pixels = work->scratch_map.pixels;
    work->scratch_map = txgn_scratch_map;
    work->scratch_map.pixels = pixels;
    // The byte count is main's capacity times four, one 32-bit texel per entry, and is skipped
    // when either block is absent.
    if (pixels && txgn_scratch_map.pixels)
        std::memcpy(pixels, txgn_scratch_map.pixels, size_t(txgn_scratch_map.map_capacity) * 4);
}

// The reverse of txgn_copy_work_from_main: a worker's tables and scratch map are published back to
// the main thread's globals.
void txgn_copy_work_to_main(const TXT_gen_work *work)
{
    std::memcpy(txgn_noise_lattice, work->noise_lattice, sizeof work->noise_lattice);
    std::memcpy(txgn_perm_table, work->perm_table, sizeof work->perm_table);
    std::memcpy(txgn_warp_templates, work->warp_templates, sizeof work->warp_templates);
    std::memcpy(txgn_spot_template, work->spot_template, sizeof work->spot_template);
    std::memcpy(txgn_bulge_template, work->bulge_template, sizeof work->bulge_template);
    std::memcpy(txgn_shade_buffer, work->shade_buffer, sizeof work->shade_buffer);
    std::memcpy(txgn_streak_field, work->streak_field, sizeof work->streak_field);
    // Main keeps its own pixel block and capacity; only the other map fields, such as width and
    // height, come from the worker, and then the worker's texels are copied into main's block up
    // to main's capacity.
    void *pixels = txgn_scratch_map.pixels;
    uint32_t capacity = txgn_scratch_map.map_capacity;
    txgn_scratch_map = work->scratch_map;
    txgn_scratch_map.pixels = pixels;
    txgn_scratch_map.map_capacity = capacity;
    if (pixels && work->scratch_map.pixels)
        std::memcpy(pixels, work->scratch_map.pixels, size_t(capacity) * 4);
}

// Every read and write lands in the map: the truncated position is reduced modulo the size as an
// unsigned 32-bit number.
static inline uint32_t txgn_wrap_at(const BMT_texture *map, float row, float column)
{
    // The float is truncated towards zero first, so -0.5 lands on row 0; a negative row turns into
    // a large unsigned number, e.g. -1 becomes 4294967295, which is 255 modulo a height of 256.
    uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(row)) % map->height;
    uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(column)) % map->width;
    return r * map->width + c;
}

// Integer variant for positions that are already whole texels, with the same unsigned wrap as
// above.
static inline uint32_t txgn_wrap_at(const BMT_texture *map, int32_t row, int32_t column)
{
    uint32_t r = static_cast<uint32_t>(row) % map->height;
    uint32_t c = static_cast<uint32_t>(column) % map->width;
    return r * map->width + c;
}

// Keeps a template side within WARP so that i * WARP + j stays inside its row.
static inline uint32_t txgn_clamp_size(uint32_t size)
{
    return size > WARP ? WARP : size;
}

// Zero width or height would make the modulo in txgn_wrap_at divide by zero, so the passes return
// before touching either map.
static inline bool txgn_pass_maps_usable(const BMT_texture *source, const BMT_texture *destination)
{
    return source->pixels && destination->pixels && destination->width && destination->height &&
           source->width && source->height;
}

/*
==================
txgn_warp_ripples

Rows of tiles, each displaced by one of eight sine templates.
==================
*/
void txgn_warp_ripples(const BMT_texture *source, BMT_texture *destination, uint32_t, uint32_t tile_width,
                       uint32_t tile_height)
{
    // Tiles narrower than 10 or lower than 4 texels are ignored, as are maps without pixels or
    // with a zero size.
    if (tile_width <= 9 || tile_height <= 3 || !txgn_pass_maps_usable(source, destination))
        return;
    uint32_t tw = txgn_clamp_size(tile_width), th = txgn_clamp_size(tile_height);
    for (int k = 0; k < 8; k++) {
        // Half of 80 to 99 percent of the tile height: with th = 40 and mt_rand() % 20 = 10, 90 *
        // 40 / 100 = 36, halved to 18 rows of swing.
        uint32_t amplitude = ((mt_rand() % 20) + 80) * th / 100 / 2;
        for (uint32_t i = 0; i < th; i++)
            for (uint32_t j = 0; j < tw; j++) {
                // One full sine period across the tile width, so j = tw / 4 gives sin(pi / 2) = 1,
                // the largest downward shift.
                float wave = std::sin(static_cast<float>(j) * 6.283185f / static_cast<float>(tw));
                // The entry keeps its column and shifts its row, so reading through it bends
                // horizontal features into waves.
                txgn_warps()[k][i * WARP + j] = {static_cast<float>(j),
                                                        static_cast<float>(i) + wave * static_cast<float>(amplitude)};
            }
    }
    // Tiles step by the clamped tile size; a tile reaching past the right or bottom edge wraps
    // round to the opposite side through txgn_wrap_at.
    for (uint32_t y = 0; y < destination->height; y += th)
        for (uint32_t x = 0; x < destination->width; x += tw) {
            // Each tile draws one of the eight templates, each with its own amplitude, so
            // neighbouring tiles ripple differently.
            const TXT_warp_entry *entries = txgn_warps()[mt_rand() % 8];
            for (uint32_t i = 0; i < th; i++)
                for (uint32_t j = 0; j < tw; j++) {
                    const TXT_warp_entry &e = entries[i * WARP + j];
                    uint32_t to = txgn_wrap_at(destination, static_cast<int32_t>(y + i), static_cast<int32_t>(x + j));
                    // The entry is an absolute position inside the tile, so the source is read at
                    // the tile origin plus the entry.
                    uint32_t from = txgn_wrap_at(source, static_cast<float>(y) + e.y, static_cast<float>(x) + e.x);
                    tx_put_texel(destination, to, tx_get_texel(source, from));
                }
        }
}

/*
==================
txgn_create_vortex_templates

The eight vortex templates of a size (at most 256) and seed; the vortex diameter it chose.
==================
*/
uint32_t txgn_create_vortex_templates(uint32_t seed, uint32_t size)
{
    // Zero is returned as the diameter for tiny sizes, and no template is touched.
    if (size <= 5)
        return 0;
    uint32_t n = txgn_clamp_size(size);
    uint32_t half = n / 2;
    // The diameter falls between half the clamped size and one less than it: size 100 with seed
    // 123 gives 123 % 50 + 50 = 73, so r = 36.
    uint32_t diameter = seed % half + half;
    int32_t r = static_cast<int32_t>(diameter / 2);
    // Between 2 and 8, the spread of the random part of each turn.
    uint32_t k2 = seed % 7 + 2;
    float r2 = static_cast<float>(r * r);
    for (int k = 0; k < 8; k++) {
        for (uint32_t i = 0; i < diameter; i++)
            for (uint32_t j = 0; j < diameter; j++) {
                int32_t di = static_cast<int32_t>(i) - r, dj = static_cast<int32_t>(j) - r;
                float d2 = static_cast<float>(di * di + dj * dj);
                // The angle below divides by d2, so the centre texel gets a small non-zero value
                // instead.
                if (d2 == 0.0f)
                    d2 = 0.01f;
                float d = std::sqrt(d2);
                TXT_warp_entry &e = txgn_warps()[k][i * WARP + j];
                // Texels outside the disc map to themselves, which leaves the patch corners
                // unchanged.
                if (d > static_cast<float>(r)) {
                    e = {static_cast<float>(j), static_cast<float>(i)};
                    continue;
                }
                // (20 to 20 + k2 - 1) times (k - 4): template 4 gets no turn at all, templates 0
                // to 3 a negative one and 5 to 7 a positive one; k = 0 with a draw of 3 gives 23 *
                // -4 = -92.
                int32_t turn = static_cast<int32_t>((mt_rand() % k2) + 20) * (k - 4);
                // The angle grows as the squared distance shrinks: at the rim (d2 = r2) a turn of
                // -92 gives -92 / 512, about -0.18 radians, while texels near the centre spin much
                // further.
                float a = static_cast<float>(turn) / ((d2 / r2) * 512.0f);
                float ca = std::cos(a), sa = std::sin(a);
                // The offset (dj, di) is rotated by a and moved back by r, so the entry is an
                // absolute position inside the diameter-wide patch.
                e = {static_cast<float>(r) + ca * static_cast<float>(dj) - sa * static_cast<float>(di),
                     static_cast<float>(r) + sa * static_cast<float>(dj) + ca * static_cast<float>(di)};
            }
    }
    return diameter;
}

/*
==================
txgn_warp_vortices

Turned discs on a jittered grid. Templates below 4 turn one way, above 4 the other; template 4
leaves its patch in place.
==================
*/
void txgn_warp_vortices(const BMT_texture *source, BMT_texture *destination, uint32_t seed, uint32_t size)
{
    if (size <= 5 || !txgn_pass_maps_usable(source, destination))
        return;
    uint32_t diameter = txgn_create_vortex_templates(seed, size);
    // Vortices are spaced three quarters of a diameter apart so neighbouring discs overlap; a
    // diameter of 73 gives a grid of 54.
    uint32_t grid = 3 * diameter / 4;
    for (uint32_t y = 0; y < destination->height; y += grid)
        for (uint32_t x = 0; x < destination->width; x += grid) {
            // A jitter of 0 to 6 texels breaks up the regular grid.
            uint32_t ox = x + mt_rand() % 7;
            uint32_t oy = y + mt_rand() % 7;
            const TXT_warp_entry *entries = txgn_warps()[mt_rand() % 8];
            for (uint32_t i = 0; i < diameter; i++)
                for (uint32_t j = 0; j < diameter; j++) {
                    const TXT_warp_entry &e = entries[i * WARP + j];
                    uint32_t to = txgn_wrap_at(destination, static_cast<int32_t>(oy + i), static_cast<int32_t>(ox + j));
                    uint32_t from = txgn_wrap_at(source, static_cast<float>(oy) + e.y, static_cast<float>(ox) + e.x);
                    tx_put_texel(destination, to, tx_get_texel(source, from));
                }
        }
}

/*
==================
txgn_create_bulge_template

Offsets of one quadrant, mirrored into the other three.
==================
*/
void txgn_create_bulge_template(uint32_t width, uint32_t height, float exponent_x, float exponent_y)
{
    width = txgn_clamp_size(width);
    height = txgn_clamp_size(height);
    // Below 4 texels on either side there is no quadrant to build, and the template keeps its
    // previous contents.
    if (width < 4 || height < 4)
        return;
    int32_t w2 = static_cast<int32_t>(width / 2), h2 = static_cast<int32_t>(height / 2);
    // Indexes the bulge buffer of the current thread with the WARP stride.
    auto at = [](int32_t i, int32_t j) -> TXT_warp_entry & {
        return txgn_bulges()[static_cast<uint32_t>(i) * WARP + static_cast<uint32_t>(j)];
    };
    // Fills the upper-left quadrant including the centre row and column, i and j from 0 to h2 and
    // w2.
    for (int32_t i = 0; i <= h2; i++)
        for (int32_t j = 0; j <= w2; j++) {
            float di = static_cast<float>(i - h2), dj = static_cast<float>(j - w2);
            // The cut-off radius is w2 on both axes, and entries outside it read their own texel.
            if (std::sqrt(di * di + dj * dj) > static_cast<float>(w2)) {
                at(i, j) = {0.0f, 0.0f};
                continue;
            }
            // Offset x is w2 - w2 * |dj|^exponent_x: with w2 = 10, exponent 0.5 and dj = -4 that
            // is 10 - 10 * 2 = -10; at dj = 0 it is w2.
            at(i, j) = {static_cast<float>(w2) - static_cast<float>(w2) * std::pow(std::fabs(dj), exponent_x),
                        static_cast<float>(h2) - static_cast<float>(h2) * std::pow(std::fabs(di), exponent_y)};
        }
    // The other three quadrants come from the first by mirroring, with the sign flipped on each
    // mirrored axis.
    for (int32_t i = 0; i < h2; i++)
        for (int32_t j = 0; j < w2; j++) {
            // The entry at (i + h2, j + h2) takes the point-mirrored entry with both offsets
            // negated; the next two take a mirror across one axis with that axis negated.
            TXT_warp_entry e = at(h2 - i, w2 - j);
            at(i + h2, j + h2) = {-e.x, -e.y};
            e = at(h2 - i, j);
            at(i + h2, j) = {e.x, -e.y};
            e = at(i, w2 - j);
            at(i, j + w2) = {-e.x, e.y};
        }
}

/*
==================
txgn_warp_bulges

count patches at random places, each read through the bulge offsets. A patch as large as the map
has no room to move and is skipped.
==================
*/
void txgn_warp_bulges(const BMT_texture *source, BMT_texture *destination, uint32_t width, uint32_t height,
                      float exponent, uint32_t count)
{
    width = txgn_clamp_size(width);
    height = txgn_clamp_size(height);
    if (width < 4 || height < 4 || !txgn_pass_maps_usable(source, destination))
        return;
    // The patch origin is drawn modulo the map size minus the patch size, which must be positive.
    if (width >= destination->width || height >= destination->height)
        return;
    // The same exponent shapes both axes.
    txgn_create_bulge_template(width, height, exponent, exponent);
    for (uint32_t n = 0; n < count; n++) {
        uint32_t ox = mt_rand() % (destination->width - width);
        uint32_t oy = mt_rand() % (destination->height - height);
        for (uint32_t i = 0; i < height; i++)
            for (uint32_t j = 0; j < width; j++) {
                // Unlike ripples and vortices, bulge entries are offsets from the texel's own
                // position, so they are added to oy + i and ox + j.
                const TXT_warp_entry &e = txgn_bulges()[i * WARP + j];
                uint32_t to = txgn_wrap_at(destination, static_cast<int32_t>(oy + i), static_cast<int32_t>(ox + j));
                uint32_t from = txgn_wrap_at(source, static_cast<float>(oy + i) + e.y,
                                             static_cast<float>(ox + j) + e.x);
                tx_put_texel(destination, to, tx_get_texel(source, from));
            }
    }
}

// The spot template: a pinch towards the centre with its weight and tint depth, and the swirl.
static void txgn_create_spot_template(int32_t radius)
{
    // Tint depth falls to zero at 0.8 of the radius, so the tint is confined to the inner part of
    // the spot.
    float R = static_cast<float>(radius), inner = 0.8f * R;
    int32_t side = 2 * radius;
    for (int32_t i = 0; i < side; i++)
        for (int32_t j = 0; j < side; j++) {
            // Centre minus texel, so (dx, dy) points from the texel towards the spot centre.
            float dx = static_cast<float>(radius - j), dy = static_cast<float>(radius - i);
            float d0 = std::sqrt(dx * dx + dy * dy);
            // Keeps the division below finite at the centre texel.
            if (d0 < 0.1f)
                d0 = 0.1f;
            float ux = dx / d0, uy = dy / d0;
            // Inside the disc this is the texel's position relative to the centre; outside it is
            // zero, so the swirl leaves the corners alone.
            TXT_warp_entry swirl = d0 < R ? TXT_warp_entry{-ux * d0, -uy * d0} : TXT_warp_entry{0.0f, 0.0f};
            float d = d0 < R ? d0 : R;
            // Pinch weight: 1 at the centre, 0 at and beyond the rim; at d = R / 2 it is 0.5^0.25,
            // about 0.84.
            float w = std::pow((R - d) / R, 0.25f);
            // The angle handed to tx_cos and tx_sin grows from 0 at the rim to 1800 at the centre.
            uint32_t angle = static_cast<uint32_t>(tx_to_int(std::sqrt((R - d) / R) * 1800.0f));
            // Tint depth: 1 at the centre, falling to 0 at 0.8 R and beyond.
            float z = std::sqrt((inner - (d < inner ? d : inner)) / inner);
            uint32_t index = static_cast<uint32_t>(i) * WARP + static_cast<uint32_t>(j);
            // The read offset points towards the centre, scaled by distance and weight, so it is
            // zero at the rim.
            txgn_spots()[index] = {ux * d * w, uy * d * w, z, w};
            float c = tx_cos(angle), s = tx_sin(angle);
            float rx = swirl.x * c + swirl.y * s, ry = -swirl.x * s + swirl.y * c;
            // The rotated position minus the unrotated one, so adding this to a texel reads from
            // where the swirl turns it; this overwrites warp template 0, shared with ripples and
            // vortices.
            txgn_warps()[0][index] = {rx - swirl.x, ry - swirl.y};
        }
}

// x covers the whole width in thousandths; y covers the whole height or, with middle_band, the
// middle third: height 600 gives rows 200 to 399.
static void txgn_spot_position(uint32_t width, uint32_t height, uint32_t middle_band, int32_t *px, int32_t *py)
{
    *px = static_cast<int32_t>((mt_rand() % 1000) * width / 1000);
    if (middle_band)
        *py = static_cast<int32_t>((mt_rand() % 1000) * (height / 3) / 1000 + height / 2 - height / 6);
    else
        *py = static_cast<int32_t>((mt_rand() % 1000) * height / 1000);
}

/*
==================
txgn_draw_spots

Storm spots: a pinch towards each centre, optionally tinted, then optionally turned. The swirl
step reseeds with the same seed so it hits the same places.
==================
*/
void txgn_draw_spots(BMT_texture *source, BMT_texture *destination, uint32_t seed, uint32_t count,
                     uint32_t middle_band, float size, uint32_t swirl, uint32_t tint, float red, float green,
                     float blue)
{
    if (!txgn_pass_maps_usable(source, destination))
        return;
    uint32_t width = source->width, height = source->height;
    // The radius is a fraction of the source width: 512 * 0.05 = 25.6 before tx_to_int.
    int32_t radius = tx_to_int(static_cast<float>(width) * size);
    if (radius < 3)
        return;
    // Capped so the square of side 2 * radius fits the WARP-strided template.
    if (radius > static_cast<int32_t>(WARP / 2))
        radius = static_cast<int32_t>(WARP / 2);
    int32_t side = 2 * radius;
    txgn_create_spot_template(radius);
    // Band colours arrive as fractions and are scaled to the 0-255 channel range.
    const float tint_colour[3] = {red * 255.0f, green * 255.0f, blue * 255.0f};

    // Seeding here fixes the spot positions so the swirl pass can replay them.
    mt_srand(seed);
    for (uint32_t n = 0; n < count; n++) {
        int32_t px, py;
        // Each call draws exactly two random numbers, which keeps the replay below in step with
        // this loop.
        txgn_spot_position(width, height, middle_band, &px, &py);
        for (int32_t i = 0; i < side; i++)
            for (int32_t j = 0; j < side; j++) {
                const TXT_spot_entry &e = txgn_spots()[static_cast<uint32_t>(i) * WARP + static_cast<uint32_t>(j)];
                int32_t fx = px - radius + j, fy = py - radius + i;
                int a[3], b[3], c[3];
                uint32_t from = txgn_wrap_at(source, static_cast<float>(fy) + e.y, static_cast<float>(fx) + e.x);
                uint32_t to = txgn_wrap_at(destination, fy, fx);
                tx_unpack_texel(tx_get_texel(source, from), &a[0], &a[1], &a[2]);
                tx_unpack_texel(tx_get_texel(destination, to), &b[0], &b[1], &b[2]);
                for (int k = 0; k < 3; k++) {
                    // The destination texel moves towards the pinched source sample by the weight:
                    // fully at the centre, not at all at the rim.
                    c[k] = tx_to_int(static_cast<float>(b[k]) + static_cast<float>(a[k] - b[k]) * e.w);
                    // The tint is applied after the pinch, in proportion to the depth z.
                    if (tint)
                        c[k] = tx_to_int(static_cast<float>(c[k]) +
                                                (tint_colour[k] - static_cast<float>(c[k])) * e.z);
                }
                tx_put_texel(destination, to, tx_pack_rgb(c[0], c[1], c[2]));
            }
    }
    if (!swirl)
        return;
    // Source is sized like destination before txut_copy_text_map, the same order txgn_draw_streaks
    // uses for its scratch map before reading from it.
    source->width = destination->width;
    source->height = destination->height;
    txut_copy_text_map(source, destination);
    // Same seed, same two draws per spot, so the swirl lands on exactly the spots pinched above.
    mt_srand(seed);
    for (uint32_t n = 0; n < count; n++) {
        int32_t px, py;
        txgn_spot_position(width, height, middle_band, &px, &py);
        for (int32_t i = 0; i < side; i++)
            for (int32_t j = 0; j < side; j++) {
                // Template 0 of the warp buffer holds the swirl written by
                // txgn_create_spot_template.
                const TXT_warp_entry &e = txgn_warps()[0][static_cast<uint32_t>(i) * WARP + static_cast<uint32_t>(j)];
                int32_t fx = px - radius + j, fy = py - radius + i;
                uint32_t from = txgn_wrap_at(source, static_cast<float>(fy) + e.y, static_cast<float>(fx) + e.x);
                tx_put_texel(destination, txgn_wrap_at(destination, fy, fx), tx_get_texel(source, from));
            }
    }
}

// Streak offsets, column by column from a seeded first column: the upper half spreads upwards,
// the lower half downwards.
static void txgn_grow_streak_field(uint32_t width, uint32_t height, float limit, float step)
{
    // Column 0 starts flat before the seeds are placed.
    for (uint32_t y = 0; y < height; y++)
        txgn_streaks()[0][y] = 0.0f;
    for (int n = 0; n < 20; n++) {
        // k runs from 1 to height - 2, so k - 1 and k + 1 stay in the column; height must be at
        // least 3 for the modulo.
        uint32_t k = mt_rand() % (height - 2) + 1;
        txgn_streaks()[0][k - 1] = step;
        txgn_streaks()[0][k + 1] = -step;
    }
    for (uint32_t x = 1; x <= width; x++) {
        float *column = txgn_streaks()[x];
        const float *previous = txgn_streaks()[x - 1];
        // Each column copies the one before it, so a streak persists along x while changing
        // slowly.
        for (uint32_t y = 0; y < height / 2; y++) {
            column[y] = previous[y];
            float value = column[y];
            if (value > 0.0f) {
                uint32_t r = mt_rand();
                // Two times in three, at the top row or at the limit, the offset shrinks by step;
                // otherwise the row above grows one step beyond it, spreading the streak upwards.
                if (r % 3 > 0 || y == 0 || value >= limit)
                    column[y] = value - step;
                else
                    column[y - 1] = column[y] + step;
            } else if (value == 0.0f && y > 0) {
                // A flat row gets a one-in-five chance of starting a new offset in the row above.
                if (mt_rand() % 5 == 0)
                    column[y - 1] = step;
            }
        }
    }
    for (uint32_t x = 1; x <= width; x++) {
        float *column = txgn_streaks()[x];
        const float *previous = txgn_streaks()[x - 1];
        // y runs from height down to just above the middle and indexes y - 1, mirroring the upper
        // half with negative offsets spreading downwards.
        for (uint32_t y = height; y > height / 2; y--) {
            column[y - 1] = previous[y - 1];
            float value = column[y - 1];
            if (value < 0.0f) {
                uint32_t r = mt_rand();
                if (r % 3 > 0 || y >= height - 1 || value <= -limit)
                    column[y - 1] = value + step;
                else
                    column[y] = column[y - 1] - step;
            } else if (value == 0.0f && y < height - 1) {
                if (mt_rand() % 5 == 0)
                    column[y] = -step;
            }
        }
    }
}

/*
==================
txgn_draw_streaks

Gas-giant streaks: each texel is blended with the texel its streak offset points at. Runs only
with every argument non-zero and at least 3 rows.
==================
*/
void txgn_draw_streaks(BMT_texture *map, BMT_texture *scratch, uint32_t, float blend, float limit, float step,
                       uint32_t iterations)
{
    if (blend == 0.0f || step == 0.0f || limit == 0.0f || iterations == 0 || !txgn_pass_maps_usable(scratch, map))
        return;
    uint32_t width = map->width, height = map->height;
    // Fewer than 3 rows would make the seed modulo height - 2 zero or wrap; larger maps do not fit
    // the streak field.
    if (height < 3 || height > TX_STREAK_ROWS || width > TX_MAX_MAP_SIZE)
        return;
    for (uint32_t n = 0; n < iterations; n++) {
        // Every iteration grows a fresh field from new random draws.
        txgn_grow_streak_field(width, height, limit, step);
        scratch->width = map->width;
        scratch->height = map->height;
        // The map is snapshotted into scratch so every texel blends with an unmodified neighbour,
        // not one already changed in this iteration.
        txut_copy_text_map(scratch, map);
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++) {
                // Offsets are fractions of the height: height 256 and a field value of 0.02 give
                // 5.12 rows before tx_to_int.
                int32_t offset = tx_to_int(static_cast<float>(height) * txgn_streaks()[x][y]);
                // The row wraps, so offsets near the top or bottom read from the opposite side.
                uint32_t from = txgn_wrap_at(scratch, static_cast<int32_t>(y) + offset, static_cast<int32_t>(x));
                uint32_t to = y * width + x;
                int t[3], u[3], c[3];
                tx_unpack_texel(tx_get_texel(map, to), &t[0], &t[1], &t[2]);
                tx_unpack_texel(tx_get_texel(scratch, from), &u[0], &u[1], &u[2]);
                for (int k = 0; k < 3; k++)
                    c[k] = tx_to_int(static_cast<float>(t[k]) + static_cast<float>(u[k] - t[k]) * blend);
                tx_put_texel(map, to, tx_pack_rgb(c[0], c[1], c[2]));
            }
    }
}

/*
==================
txgn_shade_sine_waves

Darkens by a sum of sine waves at nine scales; never brightens, since the factor is capped at 255
over 256.
==================
*/
void txgn_shade_sine_waves(BMT_texture *map)
{
    if (!map->pixels)
        return;
    for (int32_t &v : txgn_shades())
        v = 0;
    float rows[512], columns[512];
    // Nine scales: 256, 128, and so on down to 1.
    for (int s = 256; s >= 1; s /= 2) {
        // Random phases make each call's pattern different.
        uint32_t ox = mt_rand() % 512;
        uint32_t oy = mt_rand() % 512;
        float scale = static_cast<float>(s);
        for (uint32_t i = 0; i < 512; i++) {
            // A sine with a period of 2 * scale texels along each axis.
            rows[i] = std::sin(3.1415927f * static_cast<float>(oy + i) / scale);
            columns[i] = std::cos(3.1415927f * static_cast<float>(ox + i) / scale);
        }
        for (uint32_t i = 0; i < 512; i++)
            for (uint32_t j = 0; j < 512; j++)
                txgn_shades()[i * 512 + j] += tx_to_int(scale * (rows[i] + 1.0f + columns[j] + 1.0f));
    }
    for (uint32_t r = 0; r < map->height; r++)
        for (uint32_t c = 0; c < map->width; c++) {
            // The clamp writes back into the buffer, which is harmless when the 512 tile repeats
            // because clamping twice changes nothing.
            int32_t &b = txgn_shades()[(r % 512) * 512 + (c % 512)];
            if (b > 255)
                b = 255;
            if (b < 0)
                b = 0;
            uint32_t index = r * map->width + c;
            int ch[3];
            tx_unpack_texel(tx_get_texel(map, index), &ch[0], &ch[1], &ch[2]);
            // Channel times factor over 256: a channel of 200 with a factor of 128 becomes 100,
            // and 255 with 255 becomes 254.
            tx_put_texel(map, index, tx_pack_rgb((ch[0] * b) >> 8, (ch[1] * b) >> 8, (ch[2] * b) >> 8));
        }
}

// Linear blend between a texel and a 0xRRGGBB colour: with from_colour, t = 0 gives the colour and
// t = 1 the texel; without it, t = 0 gives the texel and t = 1 the colour.
static inline uint32_t txgn_towards(uint32_t texel, uint32_t colour, float t, bool from_colour)
{
    int ch[3];
    tx_unpack_texel(texel, &ch[0], &ch[1], &ch[2]);
    int target[3] = {static_cast<int>((colour >> 16) & 255), static_cast<int>((colour >> 8) & 255),
                     static_cast<int>(colour & 255)};
    int out[3];
    for (int k = 0; k < 3; k++) {
        float a = static_cast<float>(from_colour ? target[k] : ch[k]);
        float b = static_cast<float>(from_colour ? ch[k] : target[k]);
        out[k] = tx_to_int(a + (b - a) * t);
    }
    return tx_pack_rgb(out[0], out[1], out[2]);
}

/*
==================
txgn_tint_poles

Solid colour within the inner rows of each pole, fading to the texture at the cap rows.
==================
*/
void txgn_tint_poles(BMT_texture *map, float outer, float inner, uint32_t colour)
{
    if (!map->pixels)
        return;
    int32_t height = map->height;
    int32_t h2 = height / 2;
    // Rows are fractions of half the height: height 512, outer 0.2 and inner 0.1 give 51.2 and
    // 25.6 before tx_to_int.
    int32_t cap = tx_to_int(static_cast<float>(h2) * outer);
    int32_t in = tx_to_int(static_cast<float>(h2) * inner);
    for (int32_t r = 0; r < height; r++) {
        // Only rows within cap of the top or bottom edge are tinted.
        if (!(r < cap || r > height - cap))
            continue;
        // Distance in rows from the nearer pole.
        int32_t p = r < cap ? r : height - r;
        // t is 0 at the inner row and 1 at the cap row; equal rows would divide by zero, so t is
        // held at 0.
        float t = cap == in ? 0.0f : static_cast<float>(p - in) / static_cast<float>(cap - in);
        // Rows nearer the pole than the inner row get t = 0, the solid colour.
        if (t < 0.0f)
            t = 0.0f;
        for (uint32_t c = 0; c < map->width; c++) {
            uint32_t index = static_cast<uint32_t>(r) * map->width + c;
            tx_put_texel(map, index, txgn_towards(tx_get_texel(map, index), colour, t, true));
        }
    }
}

/*
==================
txgn_tint_rim

Centred maps fade to the colour beyond an inner radius.
==================
*/
void txgn_tint_rim(BMT_texture *map, float outer, float inner, uint32_t colour)
{
    if (!map->pixels)
        return;
    float h2 = static_cast<float>(map->height / 2);
    float w2 = static_cast<float>(map->width / 2);
    // The fade starts at radius r1 and spans rw: half-height 256, outer 0.3 and inner 0.1 give r1
    // = 179.2 and rw = 51.2.
    float r1 = (1.0f - outer) * h2, rw = (outer - inner) * h2;
    for (uint32_t r = 0; r < map->height; r++)
        for (uint32_t c = 0; c < map->width; c++) {
            float dy = static_cast<float>(r) - h2, dx = static_cast<float>(c) - w2;
            float d = std::sqrt(dx * dx + dy * dy);
            // Texels within r1 of the centre are left as they are.
            if (!(d > r1))
                continue;
            // t ramps from 0 to 1 across the fade band and stays 1 beyond it.
            float t = d - r1 > rw ? 1.0f : (d - r1) / rw;
            uint32_t index = r * map->width + c;
            tx_put_texel(map, index, txgn_towards(tx_get_texel(map, index), colour, t, false));
        }
}

/*
==================
txgn_join_row_seam

Both ends of every row take the mean of the two, so a sphere map has no visible seam.
==================
*/
void txgn_join_row_seam(BMT_texture *map)
{
    if (!map->pixels || !map->width)
        return;
    for (uint32_t r = 0; r < map->height; r++) {
        // With a width of 1 the two ends are the same texel, which simply keeps its value.
        uint32_t first = r * map->width, last = first + map->width - 1;
        int a[3], b[3], c[3];
        tx_unpack_texel(tx_get_texel(map, first), &a[0], &a[1], &a[2]);
        tx_unpack_texel(tx_get_texel(map, last), &b[0], &b[1], &b[2]);
        for (int k = 0; k < 3; k++)
            c[k] = tx_to_int(static_cast<float>(a[k]) + static_cast<float>(b[k] - a[k]) * 0.5f);
        uint32_t texel = tx_pack_rgb(c[0], c[1], c[2]);
        tx_put_texel(map, first, texel);
        tx_put_texel(map, last, texel);
    }
}

/*
==================
txgn_speckle_text_map

Random source texels dropped along each row at steps of 1-3, then neighbours averaged along the row.
==================
*/
void txgn_speckle_text_map(const BMT_texture *source, BMT_texture *destination)
{
    if (!txgn_pass_maps_usable(source, destination))
        return;
    // Destination's width sets both the row length and the range of source columns drawn; source
    // positions still wrap by source's own size.
    uint32_t width = destination->width;
    for (uint32_t r = 0; r < destination->height; r++) {
        // Starts at column 0 to 2 and advances 1 to 3 columns, so some texels keep their old
        // value.
        for (uint32_t x = mt_rand() % 3; x < width; x += mt_rand() % 3 + 1) {
            uint32_t from = txgn_wrap_at(source, static_cast<int32_t>(r), static_cast<int32_t>(mt_rand() % width));
            tx_put_texel(destination, r * width + x, tx_get_texel(source, from));
        }
        // A running average: each texel is blended with its already-averaged left neighbour, so
        // channels of 0, 100, 100 become 0, 50, 75.
        for (uint32_t x = 1; x < width; x++) {
            int a[3], b[3];
            tx_unpack_texel(tx_get_texel(destination, r * width + x - 1), &a[0], &a[1], &a[2]);
            tx_unpack_texel(tx_get_texel(destination, r * width + x), &b[0], &b[1], &b[2]);
            tx_put_texel(destination, r * width + x, tx_pack_rgb((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2));
        }
    }
}

/*
==================
txgn_blend_row_ends

Over a fraction of the width at each end, each texel leans towards its mirror at the other end,
half-way at the edge and not at all at the fraction's end.
==================
*/
void txgn_blend_row_ends(BMT_texture *map, float fraction)
{
    if (!map->pixels)
        return;
    uint32_t width = map->width;
    // Truncated, then capped at half the width so the two ends never overlap; width 512 and
    // fraction 0.1 give 51.
    uint32_t n = static_cast<uint32_t>(static_cast<float>(width) * fraction);
    if (n > width / 2)
        n = width / 2;
    for (uint32_t r = 0; r < map->height; r++)
        for (uint32_t i = 0; i < n; i++) {
            // 0.5 at the edge, where both texels become their mean, falling linearly towards 0 at
            // the fraction's end.
            float w = 0.5f * (1.0f - static_cast<float>(i) / static_cast<float>(n));
            uint32_t left = r * width + i, right = r * width + width - 1 - i;
            int a[3], b[3], ca[3], cb[3];
            tx_unpack_texel(tx_get_texel(map, left), &a[0], &a[1], &a[2]);
            tx_unpack_texel(tx_get_texel(map, right), &b[0], &b[1], &b[2]);
            for (int k = 0; k < 3; k++) {
                // Both results come from the original pair before either is written, so the left
                // write does not feed the right one.
                ca[k] = tx_to_int(static_cast<float>(a[k]) + static_cast<float>(b[k] - a[k]) * w);
                cb[k] = tx_to_int(static_cast<float>(b[k]) + static_cast<float>(a[k] - b[k]) * w);
            }
            tx_put_texel(map, left, tx_pack_rgb(ca[0], ca[1], ca[2]));
            tx_put_texel(map, right, tx_pack_rgb(cb[0], cb[1], cb[2]));
        }
}
