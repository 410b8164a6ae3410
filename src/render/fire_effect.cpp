// The cellular heat effect: its grids, mask and random tables are made at start-up; the steps
// that would cool, shift and reseed the grids, and the blitters that would colour them, are kept
// but nothing steps or draws an effect.
#include "render/render.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "base/screen.h"

#include <cmath>

int32_t *fe_fire_large[2] = {nullptr, nullptr};
int32_t *fe_fire_small[2] = {nullptr, nullptr};
int32_t *fe_fire_mask = nullptr;
int32_t *fe_fire_image = nullptr;
int32_t *fe_rand_dir = nullptr;
int32_t *fe_rand = nullptr;
uint32_t fe_rand_index = 0;
int32_t *fe_large_current = nullptr, *fe_large_next = nullptr;
int32_t *fe_small_current = nullptr, *fe_small_next = nullptr;
uint32_t fe_quadrant = 0;

namespace {

constexpr uint32_t FE_LARGE = 80;
constexpr uint32_t FE_SMALL = 60;
constexpr uint32_t FE_IMAGE_CELLS = 5400; // 60 wide, 90 high
constexpr uint32_t FE_BALANCE_PICKS = 10000;

int32_t *fe_alloc(uint32_t cells, const char *label)
{
    return static_cast<int32_t *>(in_malloc(cells * 4u, label));
}

// Each use of either table moves the one shared index on, so consecutive steps continue the
// sequence.
int32_t fe_next_rand()
{
    int32_t v = fe_rand ? fe_rand[fe_rand_index] : 0;
    fe_rand_index = (fe_rand_index + 1) % FE_RAND_ENTRIES;
    return v;
}

int32_t fe_next_dir()
{
    int32_t v = fe_rand_dir ? fe_rand_dir[fe_rand_index] : 0;
    fe_rand_index = (fe_rand_index + 1) % FE_RAND_ENTRIES;
    return v;
}

int32_t fe_cool(int32_t v, int32_t cooling)
{
    v -= cooling;
    return v < 0 ? 0 : v;
}

int32_t fe_clamp_byte(int32_t v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

uint32_t fe_wrap(int32_t x, uint32_t n)
{
    return static_cast<uint32_t>((x % static_cast<int32_t>(n) + static_cast<int32_t>(n)) %
                                 static_cast<int32_t>(n));
}

// Neighbours: columns wrap, rows stop at the grid's edge (the row itself).
int32_t fe_at(const int32_t *g, uint32_t n, int32_t x, int32_t y)
{
    if (y < 0)
        y = 0;
    if (y >= static_cast<int32_t>(n))
        y = static_cast<int32_t>(n) - 1;
    return g[static_cast<uint32_t>(y) * n + fe_wrap(x, n)];
}

void fe_reseed_pairs(const int32_t *src, int32_t *dst, uint32_t n, bool hot)
{
    int32_t *row = dst + (n - 1) * n;
    const int32_t *old = src + (n - 1) * n;
    for (uint32_t x = 0; x + 1 < n; x += 2) {
        int32_t v = hot ? fe_next_rand() % 224 + 32
                        : fe_clamp_byte(old[x] + (fe_next_rand() & 63) - 32);
        row[x] = row[x + 1] = v;
    }
}

void fe_reseed_rows(int32_t *dst, uint32_t n)
{
    for (uint32_t x = 0; x < n; ++x)
        dst[(n - 1) * n + x] = (fe_next_rand() & 127) + 128;
    if (n < 2)
        return;
    for (uint32_t x = 0; x < n; ++x)
        dst[(n - 2) * n + x] = (fe_next_rand() & 127) + 124;
}

// A value written one row up (the first row onto itself), one column left, right or not at all.
void fe_write_up(int32_t *dst, uint32_t n, int32_t x, int32_t y, int32_t v)
{
    int32_t up = y > 0 ? y - 1 : 0;
    dst[static_cast<uint32_t>(up) * n + fe_wrap(x + fe_next_dir(), n)] = v;
}

template <typename Cell>
void fe_burst(int32_t *src, int32_t *dst, uint32_t n, int32_t cooling, Cell cell)
{
    fe_quadrant = (fe_quadrant + 1) % 4;
    fe_quadrant = 0;
    const uint32_t h = n / 2;
    for (uint32_t y = h >= 10 ? h - 10 : 0; y < h; ++y)
        for (uint32_t x = h >= 10 ? h - 10 : 0; x < h; ++x)
            src[y * n + x] = (fe_next_rand() & 127) + 128;
    for (uint32_t y = 1; y < h; ++y)
        for (uint32_t x = 0; x + 2 <= h; ++x) {
            int32_t v = fe_cool(cell(src, n, static_cast<int32_t>(x), static_cast<int32_t>(y)),
                                cooling);
            int32_t dx = fe_next_dir();
            int32_t dy = fe_next_dir();
            uint32_t tx = fe_wrap(static_cast<int32_t>(x) + dx, n);
            uint32_t ty = fe_wrap(static_cast<int32_t>(y) + dy, n);
            // There is one mask, 80 x 80: a cell of a smaller grid takes the mask cell at its own
            // column and row, never one past the mask.
            int32_t mask = fe_fire_mask && tx < FE_LARGE && ty < FE_LARGE
                               ? fe_fire_mask[ty * FE_LARGE + tx]
                               : 0;
            dst[ty * n + tx] = v & mask;
        }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < h; ++x) {
            int32_t v = dst[y * n + x];
            dst[y * n + (n - 1 - x)] = v;
            dst[(n - 1 - y) * n + x] = v;
            dst[(n - 1 - y) * n + (n - 1 - x)] = v;
        }
}

uint32_t fe_colour(uint32_t v, const uint32_t *red, const uint32_t *green, const uint32_t *blue)
{
    // The steps keep heat within 0-255, but a grid from any other caller must not index past
    // the 256-entry ramps; anything out of range (negatives included) shows as the hottest.
    v = v > 255 ? 255 : v;
    uint32_t c = blue[v] + (green[v] << 8) + (red[v] << 16);
    return c;
}

void fe_put(uint8_t *row, uint32_t x, uint32_t c)
{
    if (sc_screen.bits_per_pixel == 16)
        reinterpret_cast<uint16_t *>(row)[x] = static_cast<uint16_t>(
            ((c >> 8) & 0xF800) | ((c >> 5) & 0x07C0) | ((c >> 3) & 0x1F));
    else
        reinterpret_cast<uint32_t *>(row)[x] = c;
}

void fe_balance_dirs()
{
    uint32_t count[3] = {0, 0, 0}; // -1, 0, +1
    for (uint32_t i = 0; i < FE_RAND_ENTRIES; ++i)
        ++count[fe_rand_dir[i] + 1];
    auto even = [&] {
        return (count[0] & ~1u) == (count[1] & ~1u) && (count[1] & ~1u) == (count[2] & ~1u);
    };
    for (uint32_t pick = 0; pick < FE_BALANCE_PICKS && !even(); ++pick) {
        uint32_t k = mt_rand() % FE_RAND_ENTRIES;
        int32_t from = fe_rand_dir[k] + 1;
        // The first of the other two values (in the order -1, 0, +1) that is scarcer.
        for (int32_t to = 0; to < 3; ++to) {
            if (to == from || count[to] >= count[from])
                continue;
            fe_rand_dir[k] = to - 1;
            --count[from];
            ++count[to];
            break;
        }
    }
}

} // namespace

/*
==================
fe_create_fire_mask

Full inside 5/6 of the half size, half in the ring beyond, nothing outside.
==================
*/
void fe_create_fire_mask(int32_t *mask, uint32_t n)
{
    const int32_t h = static_cast<int32_t>(n / 2);
    const int32_t r = (5 * h) / 6;
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            float dx = static_cast<float>(static_cast<int32_t>(x) - h);
            float dy = static_cast<float>(static_cast<int32_t>(y) - h);
            float d = std::sqrt(dx * dx + dy * dy);
            int32_t v = 0;
            if (d < static_cast<float>(r))
                v = 0xFFFFFF;
            else if (d < static_cast<float>(h))
                v = 0x7F7F7F;
            mask[y * n + x] = v;
        }
}

/*
==================
fe_init_fire_effects

The tables in their fixed order, the mask, and the random tables balanced. The draws move the
shared generator, so the call keeps its place in the start-up order.
==================
*/
void fe_init_fire_effects()
{
    fe_fire_large[0] = fe_alloc(FE_LARGE * FE_LARGE, "Fire Effect Buffer");
    fe_fire_large[1] = fe_alloc(FE_LARGE * FE_LARGE, "Fire Effect Buffer");
    fe_fire_small[0] = fe_alloc(FE_SMALL * FE_SMALL, "Fire Effect Buffer");
    fe_fire_small[1] = fe_alloc(FE_SMALL * FE_SMALL, "Fire Effect Buffer");
    fe_fire_mask = fe_alloc(FE_LARGE * FE_LARGE, "Fire Effect Buffer");
    fe_fire_image = fe_alloc(FE_IMAGE_CELLS, "Fire Effect Buffer");
    fe_rand_dir = fe_alloc(FE_RAND_ENTRIES, "Fire Effect Rand");
    fe_rand = fe_alloc(FE_RAND_ENTRIES, "Fire Effect Rand");
    fe_large_current = fe_fire_large[0];
    fe_large_next = fe_fire_large[1];
    fe_small_current = fe_fire_small[0];
    fe_small_next = fe_fire_small[1];
    fe_rand_index = 0;
    fe_create_fire_mask(fe_fire_mask, FE_LARGE);
    for (uint32_t i = 0; i < FE_RAND_ENTRIES; ++i) {
        fe_rand_dir[i] = static_cast<int32_t>(mt_rand() % 3) - 1;
        fe_rand[i] = static_cast<int32_t>(mt_rand());
    }
    fe_balance_dirs();
}

/*
==================
fe_draw_fire_effects

No effect is shown: the frame's call draws and changes nothing.
==================
*/
void fe_draw_fire_effects() {}

/*
==================
fe_blur_fire
==================
*/
void fe_blur_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    for (int32_t y = 0; y < static_cast<int32_t>(n); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(n); ++x) {
            int32_t sum = fe_at(src, n, x - 1, y) + fe_at(src, n, x + 1, y) +
                          fe_at(src, n, x, y - 1) + fe_at(src, n, x, y + 1) +
                          8 * fe_at(src, n, x, y);
            dst[static_cast<uint32_t>(y) * n + static_cast<uint32_t>(x)] =
                fe_cool(sum >> 4, cooling);
        }
    fe_reseed_pairs(src, dst, n, false);
}

// The rising step both rise effects share; only the reseeding of the bottom pairs differs.
static void fe_rise(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling, bool hot)
{
    for (int32_t y = 0; y < static_cast<int32_t>(n); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(n); ++x) {
            int32_t sum = fe_at(src, n, x - 1, y) + fe_at(src, n, x + 1, y) +
                          2 * fe_at(src, n, x, y + 1);
            dst[static_cast<uint32_t>(y) * n + static_cast<uint32_t>(x)] =
                fe_cool(sum / 4, cooling);
        }
    fe_reseed_pairs(src, dst, n, hot);
}

/*
==================
fe_rise_fire
==================
*/
void fe_rise_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    fe_rise(src, dst, n, cooling, false);
}

/*
==================
fe_rise_fire_hot
==================
*/
void fe_rise_fire_hot(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    fe_rise(src, dst, n, cooling, true);
}

/*
==================
fe_scatter_fire
==================
*/
void fe_scatter_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    for (int32_t y = 0; y < static_cast<int32_t>(n); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(n); ++x)
            fe_write_up(dst, n, x, y, fe_cool(fe_at(src, n, x, y), cooling));
    fe_reseed_rows(dst, n);
}

/*
==================
fe_flicker_fire
==================
*/
void fe_flicker_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    for (int32_t y = 0; y < static_cast<int32_t>(n); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(n); ++x)
            dst[static_cast<uint32_t>(y) * n + static_cast<uint32_t>(x)] =
                fe_cool(fe_at(src, n, x + fe_next_dir(), y + 1), cooling);
    fe_reseed_rows(dst, n);
}

/*
==================
fe_smoke_fire
==================
*/
void fe_smoke_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    for (int32_t y = 0; y < static_cast<int32_t>(n); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(n); ++x) {
            int32_t c = fe_at(src, n, x, y), below = fe_at(src, n, x, y + 1);
            int32_t sides = fe_at(src, n, x - 1, y) + fe_at(src, n, x + 1, y);
            int32_t sum = x == 0 ? 12 * c + sides + 2 * below : 13 * c + sides + below;
            fe_write_up(dst, n, x, y, fe_cool(sum / 16, cooling));
        }
    fe_reseed_rows(dst, n);
}

/*
==================
fe_burst_fire
==================
*/
void fe_burst_fire(int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    fe_burst(src, dst, n, cooling,
             [](const int32_t *g, uint32_t m, int32_t x, int32_t y) { return fe_at(g, m, x, y); });
}

/*
==================
fe_burst_fire_smooth
==================
*/
void fe_burst_fire_smooth(int32_t *src, int32_t *dst, uint32_t n, int32_t cooling)
{
    fe_burst(src, dst, n, cooling, [](const int32_t *g, uint32_t m, int32_t x, int32_t y) {
        return (12 * fe_at(g, m, x, y) + 3 * fe_at(g, m, x + 1, y) + fe_at(g, m, x, y + 1)) / 16;
    });
}

/*
==================
fe_mirror_fire

The lower half of the grid, turned on its side and mirrored left to right into an image of
N x (N + N/2), its top rows faded to about half.
==================
*/
void fe_mirror_fire(int32_t *image, uint32_t n, uint32_t, const int32_t *src)
{
    const uint32_t h = n / 2;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            int32_t v = src[(h + y) * n + x];
            image[(h + x) * n + y] = v;
            image[(h + x) * n + (n - 1 - y)] = v;
        }
    if (n < 2)
        return;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < n; ++x)
            image[y * n + x] = image[(n + y) * n + x] * static_cast<int32_t>(y + h) /
                               static_cast<int32_t>(n - 1);
}

/*
==================
fe_draw_fire_surface

A grid coloured through the three ramps into a surface, rows a pitch in bytes apart.
==================
*/
void fe_draw_fire_surface(const int32_t *grid, uint32_t width, uint32_t height,
                          const uint32_t *red, const uint32_t *green, const uint32_t *blue,
                          uint8_t *surface, uint32_t x, uint32_t y, uint32_t pitch)
{
    for (uint32_t j = 0; j < height; ++j) {
        uint8_t *row = surface + static_cast<size_t>(y + j) * pitch;
        for (uint32_t i = 0; i < width; ++i)
            fe_put(row, x + i,
                   fe_colour(static_cast<uint32_t>(grid[j * width + i]), red, green, blue));
    }
}

/*
==================
fe_draw_fire_pixels

The same into a pixel array, rows a pitch in pixels apart.
==================
*/
void fe_draw_fire_pixels(const int32_t *grid, uint32_t width, uint32_t height,
                         const uint32_t *red, const uint32_t *green, const uint32_t *blue,
                         void *pixels, uint32_t x, uint32_t y, uint32_t pitch)
{
    const uint32_t bytes = sc_screen.bits_per_pixel == 16 ? 2 : 4;
    fe_draw_fire_surface(grid, width, height, red, green, blue, static_cast<uint8_t *>(pixels), x,
                         y, pitch * bytes);
}
