// Planet rings: one flat model per ringed gas giant, and the shared ring image in which each owns
// a band of 20 rows.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/settings.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

uint32_t *plrg_image = nullptr;
uint32_t plrg_colour_rows = 0;

namespace {

constexpr uint32_t PLRG_RING_VERTICES = 200;
constexpr uint32_t PLRG_PREVIEW_ROWS = 128; // the galactic map's preview rings
constexpr uint32_t PLRG_FIRST_PREVIEW_SLOT = 151, PLRG_LAST_PREVIEW_SLOT = 181;

// Base, band and spot colours by row; the base table ends with black, which counts its rows.
constexpr uint8_t PLRG_BASE[][3] = {
    {21, 177, 128}, {218, 93, 38},   {160, 13, 0},    {12, 80, 99},   {128, 128, 64},
    {159, 17, 46},  {206, 177, 134}, {102, 162, 134}, {102, 65, 187}, {206, 102, 135},
    {224, 226, 135}, {0, 226, 211},  {0, 179, 211},   {194, 45, 20},  {255, 38, 36},
    {18, 182, 36},  {18, 182, 145},  {0, 0, 0},
};
constexpr uint8_t PLRG_BAND[][3] = {
    {217, 217, 217}, {217, 217, 217}, {193, 99, 42},  {24, 17, 119},  {115, 89, 62},
    {143, 36, 126},  {159, 102, 72},  {73, 204, 167}, {33, 36, 167},  {255, 33, 167},
    {85, 90, 149},   {97, 144, 179},  {97, 216, 179}, {171, 135, 117}, {92, 161, 105},
    {33, 119, 164},  {33, 119, 164},
};
constexpr uint8_t PLRG_SPOT[][3] = {
    {24, 17, 119},   {115, 89, 62},   {143, 36, 126},  {217, 217, 217}, {217, 217, 217},
    {193, 99, 42},   {156, 82, 38},   {21, 132, 132},  {135, 5, 110},   {135, 36, 110},
    {139, 176, 98},  {169, 211, 192}, {169, 208, 192}, {142, 85, 139},  {182, 83, 162},
    {85, 181, 144},  {85, 181, 144},
};
constexpr uint32_t PLRG_TABLE_ROWS = sizeof PLRG_BAND / sizeof PLRG_BAND[0];
static_assert(sizeof PLRG_SPOT == sizeof PLRG_BAND);

// The tables the painters read: start-up fills them with the built-in colours, and a recolour
// writes the window colours over every counted row.
uint8_t plrg_base[PLRG_TABLE_ROWS + 1][3];
uint8_t plrg_band[PLRG_TABLE_ROWS][3];
uint8_t plrg_spot[PLRG_TABLE_ROWS][3];
static_assert(sizeof plrg_base == sizeof PLRG_BASE);

uint32_t plrg_rnd(uint32_t n)
{
    return mt_rand() % n;
}

uint32_t plrg_colour(const uint8_t c[3])
{
    return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}

int32_t plrg_channel(uint32_t colour, int shift)
{
    return static_cast<int32_t>((colour >> shift) & 0xFF);
}

struct PLRGT_ring_colours {
    uint32_t base, half, band, spot;
};

/*
Seeds the generator from the planet and picks its colours: a file's three ring colours when all
are given, else a table row, which is then stored so that the planet keeps it.
*/
PLRGT_ring_colours plrg_det_ring_colours(PLT_planet *planet)
{
    mt_srand(pl_det_gas_planet_seed(planet) + pl_det_gas_planet_seed2(planet));
    uint32_t k = plrg_rnd(plrg_colour_rows);
    PLRGT_ring_colours c = {plrg_colour(plrg_base[k]), 0, plrg_colour(plrg_band[k]),
                            plrg_colour(plrg_spot[k])};
    if (planet->ring_colours[0] && planet->ring_colours[1] && planet->ring_colours[2]) {
        c.base = planet->ring_colours[0] & 0xFFFFFF;
        c.band = planet->ring_colours[1] & 0xFFFFFF;
        c.spot = planet->ring_colours[2] & 0xFFFFFF;
    } else {
        planet->ring_colours[0] = c.base;
        planet->ring_colours[1] = c.band;
        planet->ring_colours[2] = c.spot;
    }
    planet->ring_colour_index = k;
    c.half = (c.base >> 1) & 0x7F7F7F;
    return c;
}

// Rows 1-19 of a planet's ring repeat its first row, darker from the fourth on.
void plrg_copy_ring_rows(uint32_t *line)
{
    for (uint32_t r = 1; r < PLRG_ROWS; ++r) {
        uint32_t *copy = line + r * PLRG_SIZE;
        for (uint32_t x = 0; x < PLRG_SIZE; ++x) {
            uint32_t p = line[x];
            if (r >= 4) {
                uint32_t q = 0;
                for (int shift = 16; shift >= 0; shift -= 8)
                    q |= static_cast<uint32_t>(plrg_channel(p, shift) * static_cast<int32_t>(2 * r + 20) / 80)
                         << shift;
                p = q;
            }
            copy[x] = p;
        }
    }
}

// The first of the planet's 20 rows: the galactic map's preview rings lie 128 rows down.
uint32_t plrg_det_ring_row(const PLT_planet *planet)
{
    uint32_t row = static_cast<uint32_t>(static_cast<uint16_t>(planet->gas_index)) * PLRG_ROWS;
    if (planet->texture >= PLRG_FIRST_PREVIEW_SLOT && planet->texture <= PLRG_LAST_PREVIEW_SLOT)
        row += PLRG_PREVIEW_ROWS;
    return row;
}

} // namespace

/*
==================
plrg_init

Called again, it brings back the built-in colours that a recolour replaced.
==================
*/
void plrg_init()
{
    if (!plrg_image)
        plrg_image = static_cast<uint32_t *>(
            in_malloc(PLRG_SIZE * PLRG_SIZE * sizeof(uint32_t), "Planet Texture Buffer"));
    if (!plrg_image)
        LOG_FATAL("Unable to allocate memory for Planet Texture Buffer");
    std::memset(plrg_image, 0, PLRG_SIZE * PLRG_SIZE * sizeof(uint32_t));
    std::memcpy(plrg_base, PLRG_BASE, sizeof plrg_base);
    std::memcpy(plrg_band, PLRG_BAND, sizeof plrg_band);
    std::memcpy(plrg_spot, PLRG_SPOT, sizeof plrg_spot);
    plrg_colour_rows = 0;
    while (plrg_colour_rows < PLRG_TABLE_ROWS && plrg_colour(plrg_base[plrg_colour_rows]) != 0)
        ++plrg_colour_rows;
}

/*
==================
plrg_create_planet_ring

A gas giant past the sixth has no rows of its own in the image: it keeps its ring model but paints
nothing.
==================
*/
int plrg_create_planet_ring(PLT_planet *planet, uint32_t)
{
    uint32_t id = planet->ring_poly_id;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_poly_table && id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table[id].model) {
        model = sp_poly_table[id].model;
        size_class = sp_poly_table[id].size_class;
    } else {
        id = sp_find_free_poly_def_table();
        if (id == SP_NO_POLY_DEF || sp_find_free_poly_def(PLRG_RING_VERTICES, &model, &size_class) != 0)
            return 1;
        planet->ring_poly_id = id;
    }
    if (planet->ring_outer_radius < 10.0f || planet->ring_inner_radius < 10.0f) {
        planet->ring_inner_radius = 2.0f * planet->radius;
        planet->ring_outer_radius = 3.0f * planet->radius;
    }
    planet->ring_first_vertex = planet->ring_first_face = 0;
    uint32_t row = plrg_det_ring_row(planet);
    planet->ring_text_row = static_cast<uint16_t>(row);

    SDT_comp_poly_def *mesh = &sd_comp_poly;
    plrg_create_ring_mesh(planet, mesh);
    std::snprintf(mesh->name, sizeof mesh->name, "%s", "PLANET RING");
    sdvs_split_vertices(mesh);
    in_convert_poly_def(mesh, model);
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    if (planet->gas_index > PL_MAX_GAS_INDEX)
        LOG_ERROR("Gas giant %d of planet %d has no ring rows", static_cast<int>(planet->gas_index),
                  static_cast<int>(planet->number));
    else if (plrg_image)
        plrg_create_ring_text(planet, plrg_image, row);
    std::snprintf(mesh->name, sizeof mesh->name, "%s", "UNKNOWN RING");
    return 0;
}

/*
==================
plrg_create_ring_mesh

90 quads 4 degrees apart; u runs from the inner edge to the outer, all on row R + 1.
==================
*/
void plrg_create_ring_mesh(const PLT_planet *planet, SDT_comp_poly_def *mesh)
{
    uint32_t ref = sd_texture_ref(&bm_textures[PLRG_RING_SLOT]);
    uint16_t v = static_cast<uint16_t>(planet->ring_text_row + 1);
    for (uint32_t k = 0; k < PLRG_SEGMENTS; ++k) {
        uint32_t a = 40 * k;
        float c = mt_cos(a), s = mt_sin(a);
        MTT_vector inner = {0.0f, 0.0f, planet->ring_inner_radius};
        MTT_vector outer = {0.0f, 0.0f, planet->ring_outer_radius};
        MTT_vector normal = {0.0f, 0.0f, 1.0f};
        mt_rotate_y_cs(&inner, c, s);
        mt_rotate_y_cs(&outer, c, s);
        mt_rotate_y_cs(&normal, c, s);
        mesh->vertices[2 * k] = inner;
        mesh->vertices[2 * k + 1] = outer;
        mesh->normals[2 * k] = mesh->normals[2 * k + 1] = normal;
        SDT_poly_face &face = mesh->faces[k];
        face = {};
        face.terrain = 9;
        face.vertex_count = 4;
        face.vertex[0] = 2 * k;
        face.vertex[1] = 2 * k + 1;
        face.vertex[2] = (2 * k + 3) % (2 * PLRG_SEGMENTS);
        face.vertex[3] = (2 * k + 2) % (2 * PLRG_SEGMENTS);
        face.texture = face.texture2 = ref;
        const uint16_t uv[4][2] = {{0, v}, {255, v}, {255, v}, {0, v}};
        std::memcpy(face.uv, uv, sizeof uv);
        face.normal = {0.0f, -1.0f, 0.0f};
    }
    mesh->vertex_count = 2 * PLRG_SEGMENTS;
    mesh->face_count = PLRG_SEGMENTS;
    mesh->sphere_count = 0;
    mesh->radius = planet->ring_outer_radius;
}

/*
==================
plrg_draw_ring_ramp

Signed integer channels, from + (to - from) x i^3 / count^3, truncated and capped at 255. The run,
and the pixel past it that a to colour of -1 reads, are kept inside the row.
==================
*/
void plrg_draw_ring_ramp(uint32_t *row, int32_t from, int32_t to, int32_t count, int32_t start,
                         int32_t step)
{
    if (count <= 0)
        return;
    auto inside = [](int32_t x) { return x < 0 ? 0 : (x > 255 ? 255 : x); };
    uint32_t to_colour = static_cast<uint32_t>(to);
    if (to == -1)
        to_colour = row[inside(start + step * count)];
    uint32_t from_colour = static_cast<uint32_t>(from);
    if (from == -1) {
        uint32_t p = row[inside(start)];
        from_colour = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            int32_t c = plrg_channel(p, shift) + 5;
            from_colour |= static_cast<uint32_t>(c > 255 ? 255 : c) << shift;
        }
    }
    int64_t cube = static_cast<int64_t>(count) * count * count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = start + step * i;
        if (x < 0 || x > 255)
            continue;
        int64_t i3 = static_cast<int64_t>(i) * i * i;
        uint32_t pixel = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            int64_t a = plrg_channel(from_colour, shift), b = plrg_channel(to_colour, shift);
            int64_t c = a + (b - a) * i3 / cube;
            if (c > 255)
                c = 255;
            if (c < 0)
                c = 0;
            pixel |= static_cast<uint32_t>(c) << shift;
        }
        row[x] = pixel;
    }
}

/*
==================
plrg_create_ring_text

File colours stand only when all three are given; otherwise the table's three replace them all.
==================
*/
void plrg_create_ring_text(PLT_planet *planet, uint32_t *image, uint32_t row)
{
    if (row + PLRG_ROWS > PLRG_SIZE || plrg_colour_rows == 0)
        return;
    PLRGT_ring_colours c = plrg_det_ring_colours(planet);
    uint32_t *line = image + row * PLRG_SIZE;
    plrg_draw_ring_ramp(line, 0, 0, 256, 0, 1);
    for (int32_t j = 0; j < 20;) {
        int32_t w = static_cast<int32_t>(plrg_rnd(3)) + 1;
        if (j + w > 20)
            w = 20 - j;
        int32_t width = 256 * w / 20;
        int32_t centre = 256 * j / 20 + width / 2;
        uint32_t colour = plrg_rnd(2) == 1 ? c.half : c.base;
        if (plrg_rnd(3) == 0)
            colour = c.band;
        plrg_draw_ring_ramp(line, static_cast<int32_t>(colour), -1, width / 2 - 1, centre, -1);
        plrg_draw_ring_ramp(line, static_cast<int32_t>(colour), -1, width / 2 - 1, centre, 1);
        if (w > 1 && plrg_rnd(2) == 0) {
            if (w == 3) {
                if (plrg_rnd(2) == 0)
                    centre += 12;
            } else {
                centre += 6;
            }
            uint32_t spot_colour = plrg_rnd(2) == 0 ? c.band : c.spot;
            plrg_draw_ring_ramp(line, static_cast<int32_t>(spot_colour), -1, 5, centre, -1);
            plrg_draw_ring_ramp(line, static_cast<int32_t>(spot_colour), -1, 5, centre, 1);
        }
        j += w;
    }
    plrg_copy_ring_rows(line);
}

/*
==================
plrg_create_soft_ring_text

A gentler ring than plrg_create_ring_text: one cubic fade over the whole row, bright at the outer
edge, with thin brightening and band stripes at even spacings instead of wide random bands. The
seed and the colours are chosen as for the banded ring, so both painters agree on the planet's ring
colours.
==================
*/
void plrg_create_soft_ring_text(PLT_planet *planet, uint32_t *image, uint32_t row)
{
    if (!image || row + PLRG_ROWS > PLRG_SIZE || plrg_colour_rows == 0)
        return;
    PLRGT_ring_colours c = plrg_det_ring_colours(planet);
    uint32_t *line = image + row * PLRG_SIZE;
    plrg_draw_ring_ramp(line, static_cast<int32_t>(c.base), static_cast<int32_t>(c.half), 256, 255,
                        -1);
    // Brightening stripes: each lifts the fade by 5 at its centre and runs back into it.
    int32_t bright = static_cast<int32_t>(plrg_rnd(6)) + 5;
    int32_t spacing = 256 / (bright + 1);
    for (int32_t i = 1; i <= bright; ++i) {
        plrg_draw_ring_ramp(line, -1, -1, spacing / 3, spacing * i, -1);
        plrg_draw_ring_ramp(line, -1, -1, spacing / 3, spacing * i, 1);
    }
    int32_t bands = static_cast<int32_t>(plrg_rnd(4)) + 1;
    spacing = 256 / (bands + 1);
    for (int32_t i = 1; i <= bands; ++i) {
        plrg_draw_ring_ramp(line, static_cast<int32_t>(c.band), -1, 4, spacing * i, -1);
        plrg_draw_ring_ramp(line, static_cast<int32_t>(c.band), -1, 4, spacing * i, 1);
    }
    plrg_copy_ring_rows(line);
}

/*
==================
plrg_recolour_ring_texts

Every counted row of the three colour tables takes the window frame, frame corner and push button
colours, so the current system's rings match the windows. A planet's stored ring colours would win
over the tables, so they are cleared before its rows are repainted.
==================
*/
void plrg_recolour_ring_texts()
{
    const uint32_t colours[3] = {in_window_settings.frame_colour & 0xFFFFFF,
                                 in_window_settings.corner_colour & 0xFFFFFF,
                                 in_window_settings.button_colour & 0xFFFFFF};
    uint8_t (*tables[3])[3] = {plrg_base, plrg_band, plrg_spot};
    for (uint32_t k = 0; k < plrg_colour_rows; ++k)
        for (int t = 0; t < 3; ++t) {
            tables[t][k][0] = static_cast<uint8_t>(colours[t] >> 16);
            tables[t][k][1] = static_cast<uint8_t>(colours[t] >> 8);
            tables[t][k][2] = static_cast<uint8_t>(colours[t]);
        }
    if (!plrg_image || !sl_planets)
        return;
    uint32_t count = sl_system_state.planet_count;
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet *p = &sl_planets[i];
        if (!pl_is_gas_giant(p->type) || p->gas_index > PL_MAX_GAS_INDEX)
            continue;
        p->ring_colours[0] = p->ring_colours[1] = p->ring_colours[2] = 0;
        plrg_create_ring_text(p, plrg_image, plrg_det_ring_row(p));
    }
    plrg_copy_ring_text();
}

/*
==================
plrg_copy_ring_text

At 16 bits each pixel packs as (R>>3)<<11 | (G>>3)<<6 | (B>>3), the program's 16-bit layout, so
white becomes 0xFFDF.
==================
*/
int plrg_copy_ring_text()
{
    BMT_texture &t = bm_textures[PLRG_RING_SLOT];
    if (!plrg_image || !t.pixels || t.width != PLRG_SIZE || t.height != PLRG_SIZE) {
        LOG_ERROR("Ring texture is not a %d x %d map", static_cast<int>(PLRG_SIZE),
                  static_cast<int>(PLRG_SIZE));
        return 1;
    }
    uint32_t texels = PLRG_SIZE * PLRG_SIZE;
    if (bm_is_16bit()) {
        uint16_t *out = static_cast<uint16_t *>(t.pixels);
        for (uint32_t i = 0; i < texels; ++i) {
            uint32_t p = plrg_image[i];
            out[i] = static_cast<uint16_t>(((p >> 19) & 31) << 11 | ((p >> 11) & 31) << 6 | ((p >> 3) & 31));
        }
    } else {
        std::memcpy(t.pixels, plrg_image, texels * sizeof(uint32_t));
    }
    if (!t.surface)
        return 0;
    return bm_copy_text_image_to_surface(t.pixels, PLRG_SIZE, PLRG_SIZE, t.surface);
}
