// Planet surface textures: each body's texture from the template set of its kind, seeded from the
// planet so that a system always looks the same.
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "systems/systems.h"

#include <cstring>

uint32_t *pltx_image = nullptr; // "Planet Texture Buffer", the ring painters' work image
uint32_t pltx_colour_rows[PLTX_COLOUR_TABLES];

namespace {

constexpr uint32_t PLTX_BUFFER_BYTES = 360000;
static_assert(PLTX_SIZE * PLTX_SIZE * sizeof(uint32_t) == PLTX_BUFFER_BYTES);
constexpr uint32_t PLTX_RING_WIDTH = 256; // as wide as the ring texture
constexpr uint32_t PLTX_RING_ROWS = 20;
constexpr uint32_t PLTX_TABLE_CAPACITY = 12;

// The ring painters' colours by row: base, bright stripe, dark stripe and inner edge. Each table
// ends with black, which counts its rows.
constexpr uint8_t PLTX_COLOURS[PLTX_COLOUR_TABLES][PLTX_TABLE_CAPACITY][3] = {
    {{196, 170, 128}, {150, 160, 172}, {184, 120, 72},  {120, 150, 130}, {210, 196, 170},
     {140, 110, 150}, {170, 140, 100}, {100, 130, 170}, {200, 150, 110}, {160, 180, 150},
     {0, 0, 0}},
    {{240, 224, 196}, {210, 220, 236}, {248, 188, 128}, {190, 230, 200}, {255, 248, 230},
     {214, 184, 230}, {236, 210, 160}, {170, 200, 250}, {255, 214, 170}, {220, 244, 210},
     {0, 0, 0}},
    {{96, 80, 56},    {60, 66, 80},    {90, 50, 24},    {40, 64, 50},   {110, 96, 80},
     {60, 40, 70},    {80, 60, 36},    {30, 46, 80},    {100, 64, 40},  {64, 84, 60},
     {0, 0, 0}},
    {{48, 40, 30},    {30, 32, 40},    {44, 24, 12},    {20, 32, 26},   {56, 50, 40},
     {30, 20, 36},    {40, 30, 18},    {16, 24, 40},    {50, 32, 20},   {32, 42, 30},
     {0, 0, 0}},
};
enum { PLTX_BASE, PLTX_BRIGHT, PLTX_DARK, PLTX_EDGE };

uint32_t pltx_rnd(uint32_t n)
{
    return mt_rand() % n;
}

uint32_t pltx_table_colour(int table, uint32_t row)
{
    const uint8_t *c = PLTX_COLOURS[table][row];
    return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}

// PLTX_NO_COLOUR stands for the existing pixel, 5 brighter in each channel.
uint32_t pltx_det_colour(uint32_t colour, uint32_t existing)
{
    if (colour != PLTX_NO_COLOUR)
        return colour & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        uint32_t c = ((existing >> shift) & 0xFF) + 5;
        out |= (c > 255 ? 255 : c) << shift;
    }
    return out;
}

// Channel by channel, from + (to - from) x i / (n - 1) in signed integers: exact at both ends.
uint32_t pltx_blend(uint32_t from, uint32_t to, int32_t i, int32_t n)
{
    if (n < 2)
        return from;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int32_t a = static_cast<int32_t>((from >> shift) & 0xFF);
        int32_t b = static_cast<int32_t>((to >> shift) & 0xFF);
        out |= static_cast<uint32_t>(a + (b - a) * i / (n - 1)) << shift;
    }
    return out;
}

/*
The template of a body with its set: the record keeps the one chosen, so a rebuild gives the same
texture. A template index a system file gave for another type can lie past this set's end; it is
replaced by a drawn one. An empty set leaves the body untextured.
*/
const TXT_text_temp *pltx_det_template(PLT_planet *p, const TXT_text_temp *set, uint32_t count,
                                       const char *kind)
{
    if (!set || count == 0) {
        LOG_ERROR("No %s texture templates for planet %d", kind, static_cast<int>(p->number));
        return nullptr;
    }
    if (p->texture_template == PL_NONE) {
        p->texture_template = pltx_rnd(count);
    } else if (p->texture_template >= count) {
        LOG_WARNING("Planet %d texture template %d outside the %d %s templates",
                    static_cast<int>(p->number), static_cast<int>(p->texture_template),
                    static_cast<int>(count), kind);
        p->texture_template = pltx_rnd(count);
    }
    return &set[p->texture_template];
}

void pltx_create_text(PLT_planet *p, BMT_texture *texture, uint32_t reseed, const TXT_text_temp *set,
                      uint32_t count, const char *kind)
{
    uint32_t s = pl_det_planet_seed(p);
    mt_srand(reseed);
    if (p->texture_seed == PL_NONE)
        p->texture_seed = s;
    const TXT_text_temp *temp = pltx_det_template(p, set, count, kind);
    if (temp && texture)
        txut_create_text_map(temp, texture, p->texture_seed);
}

uint32_t pltx_solid_reseed(PLT_planet *p)
{
    return pl_det_planet_seed(p) + pl_det_planet_seed2(p);
}

} // namespace

/*
==================
pltx_init
==================
*/
void pltx_init()
{
    if (!pltx_image)
        pltx_image = static_cast<uint32_t *>(in_malloc(PLTX_BUFFER_BYTES, "Planet Texture Buffer"));
    if (!pltx_image)
        LOG_FATAL("Unable to allocate memory for Planet Texture Buffer");
    for (int t = 0; t < PLTX_COLOUR_TABLES; ++t) {
        pltx_colour_rows[t] = 0;
        while (pltx_colour_rows[t] < PLTX_TABLE_CAPACITY && pltx_table_colour(t, pltx_colour_rows[t]) != 0)
            ++pltx_colour_rows[t];
    }
}

/*
==================
pltx_ramp_rows

Each of the first width columns of the block fades linearly from its first row to its last. A
colour of PLTX_NO_COLOUR takes that column's pixel in the first (from) or last (to) row, 5
brighter. Rows and columns past the image are left out.
==================
*/
void pltx_ramp_rows(uint32_t first, uint32_t count, uint32_t width, uint32_t from, uint32_t to)
{
    if (!pltx_image || first >= PLTX_SIZE || count == 0)
        return;
    if (count > PLTX_SIZE - first)
        count = PLTX_SIZE - first;
    if (width > PLTX_SIZE)
        width = PLTX_SIZE;
    uint32_t *top = pltx_image + first * PLTX_SIZE;
    uint32_t *bottom = top + (count - 1) * PLTX_SIZE;
    for (uint32_t x = 0; x < width; ++x) {
        uint32_t a = pltx_det_colour(from, top[x]), b = pltx_det_colour(to, bottom[x]);
        for (uint32_t r = 0; r < count; ++r)
            top[r * PLTX_SIZE + x] = pltx_blend(a, b, static_cast<int32_t>(r), static_cast<int32_t>(count));
    }
}

/*
==================
pltx_ramp_line

Pixels x0 to x1 of one row, both included and in either order, fade linearly from the from colour
at x0 to the to colour at x1; PLTX_NO_COLOUR takes the pixel at that end, 5 brighter. A run with an
end outside the image draws nothing.
==================
*/
void pltx_ramp_line(uint32_t row, uint32_t x0, uint32_t x1, uint32_t from, uint32_t to)
{
    if (!pltx_image || row >= PLTX_SIZE || x0 >= PLTX_SIZE || x1 >= PLTX_SIZE)
        return;
    uint32_t *line = pltx_image + row * PLTX_SIZE;
    uint32_t a = pltx_det_colour(from, line[x0]), b = pltx_det_colour(to, line[x1]);
    int32_t step = x1 >= x0 ? 1 : -1;
    int32_t n = static_cast<int32_t>(x1 >= x0 ? x1 - x0 : x0 - x1) + 1;
    for (int32_t i = 0; i < n; ++i)
        line[static_cast<int32_t>(x0) + step * i] = pltx_blend(a, b, i, n);
}

/*
==================
pltx_smear_pixels

count times a random pixel of the rectangle is copied onto one of its neighbours, kept inside the
rectangle (which is cut to the image), so a painted edge frays without colour from outside.
==================
*/
void pltx_smear_pixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t count)
{
    if (!pltx_image || x >= PLTX_SIZE || y >= PLTX_SIZE || width == 0 || height == 0)
        return;
    if (width > PLTX_SIZE - x)
        width = PLTX_SIZE - x;
    if (height > PLTX_SIZE - y)
        height = PLTX_SIZE - y;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t sx = pltx_rnd(width), sy = pltx_rnd(height);
        int32_t dx = static_cast<int32_t>(sx) + static_cast<int32_t>(pltx_rnd(3)) - 1;
        int32_t dy = static_cast<int32_t>(sy) + static_cast<int32_t>(pltx_rnd(3)) - 1;
        if (dx < 0 || dy < 0 || dx >= static_cast<int32_t>(width) || dy >= static_cast<int32_t>(height))
            continue;
        pltx_image[(y + static_cast<uint32_t>(dy)) * PLTX_SIZE + x + static_cast<uint32_t>(dx)] =
            pltx_image[(y + sy) * PLTX_SIZE + x + sx];
    }
}

/*
==================
pltx_create_ring_text

Paints a gas giant's ring into rows row to row + 19 of the work image, 256 pixels wide: a fade from
the inner edge colour to the base, 5-10 bright and 1-4 dark stripes, the row repeated and fading to
black over the lower rows, then frayed. The colour row is drawn below the shortest table's count
so no table is read past its end.
==================
*/
void pltx_create_ring_text(PLT_planet *planet, uint32_t row)
{
    uint32_t rows = pltx_colour_rows[0];
    for (int t = 1; t < PLTX_COLOUR_TABLES; ++t)
        rows = pltx_colour_rows[t] < rows ? pltx_colour_rows[t] : rows;
    if (!pltx_image || rows == 0 || row >= PLTX_SIZE || PLTX_RING_ROWS > PLTX_SIZE - row)
        return;
    mt_srand(pl_det_gas_planet_seed(planet) + pl_det_gas_planet_seed2(planet));
    uint32_t k = pltx_rnd(rows);
    planet->ring_colour_index = k;
    const uint32_t last = PLTX_RING_WIDTH - 1;
    pltx_ramp_line(row, 0, last, pltx_table_colour(PLTX_EDGE, k), pltx_table_colour(PLTX_BASE, k));
    uint32_t bright = pltx_rnd(6) + 5;
    for (uint32_t i = 0; i < bright; ++i) {
        uint32_t x = pltx_rnd(PLTX_RING_WIDTH - 8) + 4, w = pltx_rnd(3) + 2;
        uint32_t c = pltx_table_colour(PLTX_BRIGHT, k);
        pltx_ramp_line(row, x - w, x, PLTX_NO_COLOUR, c);
        pltx_ramp_line(row, x, x + w < last ? x + w : last, c, PLTX_NO_COLOUR);
    }
    uint32_t dark = pltx_rnd(4) + 1;
    for (uint32_t i = 0; i < dark; ++i) {
        uint32_t x = pltx_rnd(PLTX_RING_WIDTH - 16) + 8, w = pltx_rnd(4) + 4;
        uint32_t c = pltx_table_colour(PLTX_DARK, k);
        pltx_ramp_line(row, x - w, x, PLTX_NO_COLOUR, c);
        pltx_ramp_line(row, x, x + w < last ? x + w : last, c, PLTX_NO_COLOUR);
    }
    uint32_t *line = pltx_image + row * PLTX_SIZE;
    for (uint32_t r = 1; r <= 3; ++r)
        std::memcpy(line + r * PLTX_SIZE, line, PLTX_RING_WIDTH * sizeof(uint32_t));
    pltx_ramp_rows(row + 3, PLTX_RING_ROWS - 3, PLTX_RING_WIDTH, PLTX_NO_COLOUR, 0);
    pltx_smear_pixels(0, row + 4, PLTX_RING_WIDTH, PLTX_RING_ROWS - 4, 2 * PLTX_RING_WIDTH);
}

/*
==================
pltx_copy_text_16

The top-left width x height block of the work image as 16-bit pixels, red, green and blue each cut
to 5 bits at bits 11, 6 and 0. 1 when the block is larger than the image.
==================
*/
int pltx_copy_text_16(uint16_t *out, uint32_t width, uint32_t height)
{
    if (!pltx_image || !out || width > PLTX_SIZE || height > PLTX_SIZE)
        return 1;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = pltx_image[y * PLTX_SIZE + x];
            out[y * width + x] =
                static_cast<uint16_t>(((p >> 19) & 31) << 11 | ((p >> 11) & 31) << 6 | ((p >> 3) & 31));
        }
    return 0;
}

BMT_texture *pltx_det_texture(const PLT_planet *planet)
{
    if (planet->texture >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return nullptr;
    return &bm_textures[planet->texture];
}

/*
==================
pltx_create_gas_planet_text

A gas giant past the sixth would write the nebula's and the planets' slots and ring rows: it stays
untextured.
==================
*/
void pltx_create_gas_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Gas Giant Text");
    if (planet->gas_index > PL_MAX_GAS_INDEX) {
        LOG_ERROR("Gas giant %d of planet %d has no texture slot", static_cast<int>(planet->gas_index),
                  static_cast<int>(planet->number));
        return;
    }
    pltx_create_text(planet, texture, pl_det_gas_planet_seed(planet) + pl_det_gas_planet_seed2(planet),
                     tx_gas_planet_temp, tx_gas_planet_count, "gas giant");
}

void pltx_create_life_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_life_planet_temp,
                     tx_life_planet_count, "life");
}

void pltx_create_desert_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_desert_planet_temp,
                     tx_desert_planet_count, "desert");
}

void pltx_create_rock_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_rock_planet_temp,
                     tx_rock_planet_count, "rock");
}

/*
==================
pltx_det_solid_template

The template the texture of a rock, life or desert planet was made from; the noise of its relief
comes from the same one.
==================
*/
const TXT_text_temp *pltx_det_solid_template(const PLT_planet *planet)
{
    const TXT_text_temp *set = nullptr;
    uint32_t count = 0;
    if (pl_is_rock(planet->type)) {
        set = tx_rock_planet_temp;
        count = tx_rock_planet_count;
    } else if (pl_is_life(planet->type)) {
        set = tx_life_planet_temp;
        count = tx_life_planet_count;
    } else if (pl_is_desert(planet->type)) {
        set = tx_desert_planet_temp;
        count = tx_desert_planet_count;
    }
    if (!set || planet->texture_template >= count)
        return nullptr;
    return &set[planet->texture_template];
}

/*
==================
pltx_create_sun_text

The reseed takes (number - 4) << 13 in u32, so record 0 wraps to 0xFFFF8000 on both terms. A sun
type without a template of its own takes the first.
==================
*/
void pltx_create_sun_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Sun Text");
    uint32_t t = planet->hip_id + (planet->number << 13);
    uint32_t next_hip = pl_det_planet_seed2(planet) - (planet->number << 13);
    uint32_t shift = (planet->number - 4u) << 13;
    mt_srand((planet->hip_id + shift) + (next_hip + shift));
    if (!tx_sun_temp || tx_sun_count == 0) {
        LOG_ERROR("No sun texture templates");
        return;
    }
    uint32_t k = pl_is_sun(planet->type) ? planet->type - 20u : 0u;
    if (k >= tx_sun_count)
        k = 0;
    if (texture)
        txut_create_text_map(&tx_sun_temp[k], texture, t);
}

/*
==================
pltx_create_planet_texts

After a display or texture-size change: every body's texture again, from the template and seed its
record kept.
==================
*/
void pltx_create_planet_texts(PLT_planet *planets, uint32_t count)
{
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet *p = &planets[i];
        BMT_texture *texture = pltx_det_texture(p);
        if (pl_is_gas_giant(p->type))
            pltx_create_gas_planet_text(p, texture);
        else if (pl_is_rock(p->type))
            pltx_create_rock_planet_text(p, texture);
        else if (pl_is_life(p->type))
            pltx_create_life_planet_text(p, texture);
        else if (pl_is_desert(p->type))
            pltx_create_desert_planet_text(p, texture);
        else if (pl_is_sun(p->type))
            pltx_create_sun_text(p, texture);
    }
}
