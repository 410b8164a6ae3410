// Texture templates: the stored form, the copies between templates and layers, the files and the
// folder sets, and the generation of a template into a texture of any size.
#include "geometry/texture_local.h"
#include "geometry/geometry.h"
#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/settings.h"
#include "base/jobs.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <vector>

TXT_text_temp txut_work_temp;
char txut_temp_names[TX_MAX_TEMP_FILES][TX_TEMP_NAME_LEN];
WNT_list_item txut_temp_items[TX_MAX_TEMP_FILES];
uint32_t txut_temp_count;
uint32_t txut_temp_selection;

static const char *const TXUT_TEMPLATE_FOLDER = "textures/templates";

/* ---- the stored form ---- */

// Every 32-bit field of the stored layer settings, in file order.
template <typename L, typename V> static void txut_visit_layer(L &l, V &&v)
{
    v(l.width), v(l.height), v(l.noise_type), v(l.freq_down_variation), v(l.freq_up_variation);
    v(l.amplitude_variation), v(l.palette_variation), v(l.line_variation), v(l.frequency), v(l.amplitude);
    v(l.seed), v(l.octaves), v(l.persistence), v(l.smooth_noise), v(l.low_step), v(l.high_step);
    v(l.tileable), v(l.sphere), v(l.linear_interp), v(l.cosine_interp), v(l.line_count), v(l.band_count);
    v(l.clamp), v(l.abs_clamp), v(l.norm_clamp), v(l.step_pass), v(l.smooth_step_pass);
    v(l.voronoi_frequency), v(l.cell_weight), v(l.manhattan), v(l.chebyshev), v(l.dual_distance);
    v(l.thin_lines), v(l.pole_fade), v(l.large_vortex), v(l.small_vortex), v(l.large_bulge);
    v(l.small_bulge), v(l.sine_shade), v(l.vortex_size), v(l.bulge_size), v(l.ripple_width);
    v(l.ripple_height), v(l.band_jitter), v(l.centred), v(l.fade), v(l.streak_blend);
    v(l.reserved_streak), v(l.streak_length), v(l.streak_power), v(l.spot_size), v(l.spot_red);
    v(l.spot_green), v(l.spot_blue), v(l.reflect), v(l.jitter), v(l.lacunarity), v(l.reserved_terrain);
    v(l.start_beach), v(l.start_grass), v(l.start_tundra), v(l.start_rock), v(l.start_snow);
}

static void txut_put_u32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

static uint32_t txut_get_u32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

static void txut_put_f32(uint8_t *p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    txut_put_u32(p, bits);
}

static float txut_get_f32(const uint8_t *p)
{
    uint32_t bits = txut_get_u32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

namespace {
struct TXT_writer {
    uint8_t *p;
    void operator()(uint32_t v) { txut_put_u32(p, v), p += 4; }
    void operator()(float v) { txut_put_f32(p, v), p += 4; }
};
struct TXT_reader {
    const uint8_t *p;
    void operator()(uint32_t &v) { v = txut_get_u32(p), p += 4; }
    void operator()(float &v) { v = txut_get_f32(p), p += 4; }
};
} // namespace

/*
==================
txut_encode_temp

The 5936 stored bytes of a template, field by field, little-endian.
==================
*/
void txut_encode_temp(const TXT_text_temp *temp, uint8_t *bytes)
{
    txut_put_u32(bytes, temp->zero);
    std::memcpy(bytes + 4, temp->name, sizeof temp->name);
    for (int k = 0; k < 4; k++) {
        const TXT_temp_layer &l = temp->layers[k];
        uint8_t *base = bytes + 36 + TX_TEMP_LAYER_SIZE * k;
        TXT_writer writer{base};
        txut_visit_layer(l, writer);
        std::memcpy(base + 252, l.unused, sizeof l.unused);
        for (int b = 0; b < TX_MAX_BANDS; b++) {
            uint8_t *band = base + 508 + 16 * b;
            txut_put_f32(band, l.bands[b].position);
            txut_put_f32(band + 4, l.bands[b].red);
            txut_put_f32(band + 8, l.bands[b].blue);
            txut_put_f32(band + 12, l.bands[b].green);
        }
    }
    for (int j = 0; j < 3; j++) {
        const TXT_blend_row &row = temp->rows[j];
        uint8_t *base = bytes + 4628 + TX_TEMP_ROW_SIZE * j;
        const uint32_t *words = &row.use_layer[0];
        for (int w = 0; w < 9; w++)
            txut_put_u32(base + 4 * w, words[w]);
        for (int w = 0; w < 100; w++)
            txut_put_u32(base + 36 + 4 * w, row.designer[w]);
    }
}

/*
==================
txut_decode_temp
==================
*/
void txut_decode_temp(const uint8_t *bytes, TXT_text_temp *temp)
{
    temp->zero = txut_get_u32(bytes);
    std::memcpy(temp->name, bytes + 4, sizeof temp->name);
    for (int k = 0; k < 4; k++) {
        TXT_temp_layer &l = temp->layers[k];
        const uint8_t *base = bytes + 36 + TX_TEMP_LAYER_SIZE * k;
        TXT_reader reader{base};
        txut_visit_layer(l, reader);
        std::memcpy(l.unused, base + 252, sizeof l.unused);
        for (int b = 0; b < TX_MAX_BANDS; b++) {
            const uint8_t *band = base + 508 + 16 * b;
            l.bands[b] = {txut_get_f32(band), txut_get_f32(band + 4), txut_get_f32(band + 8),
                          txut_get_f32(band + 12)};
        }
    }
    for (int j = 0; j < 3; j++) {
        TXT_blend_row &row = temp->rows[j];
        const uint8_t *base = bytes + 4628 + TX_TEMP_ROW_SIZE * j;
        uint32_t *words = &row.use_layer[0];
        for (int w = 0; w < 9; w++)
            words[w] = txut_get_u32(base + 4 * w);
        for (int w = 0; w < 100; w++)
            row.designer[w] = txut_get_u32(base + 36 + 4 * w);
    }
}

namespace {

// The designer's range of each generator setting of a stored layer: the generator is written for
// these, a 1024 map shows nothing beyond them, and its arithmetic stays in range inside them.
struct TXT_field_range {
    const char *name;
    size_t offset;
    bool is_float;
    float low, high;
};

#define TXUT_RANGE(name, low, high) {#name, offsetof(TXT_temp_layer, name), false, low, high}
#define TXUT_RANGE_F(name, low, high) {#name, offsetof(TXT_temp_layer, name), true, low, high}

const TXT_field_range txut_field_ranges[] = {
    TXUT_RANGE_F(freq_down_variation, 0, 0.1f), TXUT_RANGE_F(freq_up_variation, 0, 0.1f),
    TXUT_RANGE_F(amplitude_variation, 0, 5), TXUT_RANGE(palette_variation, 0, 1), TXUT_RANGE(line_variation, 0, 8),
    TXUT_RANGE_F(frequency, 0.0001f, 0.2f), TXUT_RANGE_F(amplitude, 0, 5), TXUT_RANGE(octaves, 1, 8),
    TXUT_RANGE_F(persistence, 0, 1), TXUT_RANGE(smooth_noise, 0, 1), TXUT_RANGE_F(low_step, 0, 1),
    TXUT_RANGE_F(high_step, 0, 1), TXUT_RANGE(tileable, 0, 1), TXUT_RANGE(sphere, 0, 1),
    TXUT_RANGE(linear_interp, 0, 1), TXUT_RANGE(cosine_interp, 0, 1), TXUT_RANGE(line_count, 0, 8),
    TXUT_RANGE(clamp, 0, 1), TXUT_RANGE(abs_clamp, 0, 1), TXUT_RANGE(norm_clamp, 0, 1), TXUT_RANGE(step_pass, 0, 1),
    TXUT_RANGE(smooth_step_pass, 0, 1), TXUT_RANGE_F(voronoi_frequency, 0.0001f, 0.2f),
    TXUT_RANGE_F(cell_weight, 0, 0.5f), TXUT_RANGE(manhattan, 0, 1), TXUT_RANGE(chebyshev, 0, 1),
    TXUT_RANGE(dual_distance, 0, 1), TXUT_RANGE(thin_lines, 0, 1), TXUT_RANGE(pole_fade, 0, 1),
    TXUT_RANGE(large_vortex, 0, 1), TXUT_RANGE(small_vortex, 0, 1), TXUT_RANGE(large_bulge, 0, 1),
    TXUT_RANGE(small_bulge, 0, 1), TXUT_RANGE(sine_shade, 0, 1), TXUT_RANGE(vortex_size, 0, 64),
    TXUT_RANGE(bulge_size, 0, 64), TXUT_RANGE(ripple_width, 0, 256), TXUT_RANGE(ripple_height, 0, 128),
    TXUT_RANGE(band_jitter, 0, 255), TXUT_RANGE(centred, 0, 1), TXUT_RANGE(fade, 0, 1),
    TXUT_RANGE_F(streak_blend, 0, 1), TXUT_RANGE_F(streak_length, 0, 0.1f), TXUT_RANGE_F(streak_power, 0, 0.01f),
    TXUT_RANGE_F(spot_size, 0, 0.1f), TXUT_RANGE_F(spot_red, 0, 1), TXUT_RANGE_F(spot_green, 0, 1),
    TXUT_RANGE_F(spot_blue, 0, 1), TXUT_RANGE(reflect, 0, 1), TXUT_RANGE_F(jitter, 0, 1),
    TXUT_RANGE_F(lacunarity, 0.1f, 10), TXUT_RANGE_F(start_beach, 0, 1), TXUT_RANGE_F(start_grass, 0, 1),
    TXUT_RANGE_F(start_tundra, 0, 1), TXUT_RANGE_F(start_rock, 0, 1), TXUT_RANGE_F(start_snow, 0, 1),
};

// A setting outside its range takes the nearest end (NaN the low end), with one error entry.
void txut_check_field(const char *path, int k, TXT_temp_layer &l, const TXT_field_range &f)
{
    uint8_t *at = reinterpret_cast<uint8_t *>(&l) + f.offset;
    if (f.is_float) {
        float v;
        std::memcpy(&v, at, 4);
        if (v >= f.low && v <= f.high)
            return;
        float kept = v > f.high ? f.high : f.low;
        LOG_ERROR_AS("txut_load_temp", "Invalid %s %g in layer %d of %s ( %g used)", f.name,
                     static_cast<double>(v), k, path, static_cast<double>(kept));
        std::memcpy(at, &kept, 4);
        return;
    }
    uint32_t v;
    std::memcpy(&v, at, 4);
    uint32_t low = static_cast<uint32_t>(f.low), high = static_cast<uint32_t>(f.high);
    if (v >= low && v <= high)
        return;
    uint32_t kept = v > high ? high : low;
    LOG_ERROR_AS("txut_load_temp", "Invalid %s %u in layer %d of %s ( %u used)", f.name, v, k, path, kept);
    std::memcpy(at, &kept, 4);
}

} // namespace

// Template files are untrusted: a band count or map size that would overrun a table refuses the
// file; every generator setting is brought into the range the generator is written for.
static int txut_check_temp(const char *path, TXT_text_temp *temp)
{
    temp->name[sizeof temp->name - 1] = '\0';
    for (int k = 0; k < 4; k++) {
        TXT_temp_layer &l = temp->layers[k];
        if (l.band_count < 2 || l.band_count > TX_MAX_BANDS) {
            LOG_ERROR_AS("txut_load_temp", "Invalid band count %u in layer %d of %s", l.band_count, k, path);
            return 1;
        }
        if (l.width > TX_MAX_MAP_SIZE || l.height > TX_MAX_MAP_SIZE) {
            LOG_ERROR_AS("txut_load_temp", "Invalid map size %u x %u in layer %d of %s", l.width, l.height, k,
                         path);
            return 1;
        }
        for (TXT_colour_band &band : l.bands) {
            if (!(band.position >= 0.0f))
                band.position = 0.0f;
            if (band.position > 1.0f)
                band.position = 1.0f;
        }
        for (const TXT_field_range &f : txut_field_ranges)
            txut_check_field(path, k, l, f);
    }
    return 0;
}

/*
==================
txut_read_temp_file

Reads a whole template and checks it; every template the game reads comes through here.
==================
*/
int txut_read_temp_file(const char *path, TXT_text_temp *temp)
{
    static uint8_t bytes[TX_TEMP_FILE_SIZE];
    if (ut_load_file(path, bytes, sizeof bytes) != 0)
        return 1;
    txut_decode_temp(bytes, temp);
    return txut_check_temp(path, temp);
}

/*
==================
txut_write_temp_file
==================
*/
int txut_write_temp_file(const char *path, const TXT_text_temp *temp)
{
    static uint8_t bytes[TX_TEMP_FILE_SIZE];
    txut_encode_temp(temp, bytes);
    return ut_save_file(path, bytes, sizeof bytes);
}

/*
==================
txut_valid_temp_name

Names become paths: 1-31 characters of letters, digits, '_' and '-'.
==================
*/
int txut_valid_temp_name(const char *name)
{
    size_t length = 0;
    for (; name[length]; length++) {
        char c = name[length];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok || length >= 31)
            return 0;
    }
    return length > 0;
}

/* ---- copies between templates and layers ---- */

// The fields a layer and its stored form share under one name, copied alike both ways.
#define TXT_SHARED_LAYER_FIELDS(X) \
    X(seed) \
    X(octaves) \
    X(persistence) \
    X(smooth_noise) \
    X(low_step) \
    X(high_step) \
    X(tileable) \
    X(sphere) \
    X(linear_interp) \
    X(cosine_interp) \
    X(line_count) \
    X(band_count) \
    X(clamp) \
    X(abs_clamp) \
    X(norm_clamp) \
    X(step_pass) \
    X(smooth_step_pass) \
    X(voronoi_frequency) \
    X(cell_weight) \
    X(manhattan) \
    X(chebyshev) \
    X(dual_distance) \
    X(thin_lines) \
    X(pole_fade) \
    X(large_vortex) \
    X(small_vortex) \
    X(large_bulge) \
    X(small_bulge) \
    X(sine_shade) \
    X(vortex_size) \
    X(bulge_size) \
    X(ripple_width) \
    X(ripple_height) \
    X(band_jitter) \
    X(centred) \
    X(fade) \
    X(streak_blend) \
    X(reserved_streak) \
    X(streak_length) \
    X(streak_power) \
    X(spot_size) \
    X(spot_red) \
    X(spot_green) \
    X(spot_blue) \
    X(reflect) \
    X(jitter) \
    X(lacunarity) \
    X(reserved_terrain) \
    X(start_beach) \
    X(start_grass) \
    X(start_tundra) \
    X(start_rock) \
    X(start_snow)
#define TXT_COPY_FIELD(f) d.f = s.f;

/*
==================
txut_get_temp_layers

The stored fields of four layers into the template; the frequency is the working one.
==================
*/
void txut_get_temp_layers(TXT_text_temp *temp, const TXT_text_layer *layers)
{
    for (int k = 0; k < 4; k++) {
        const TXT_text_layer &s = layers[k];
        TXT_temp_layer &d = temp->layers[k];
        d.width = s.texture ? s.texture->width : 0;
        d.height = s.texture ? s.texture->height : 0;
        d.noise_type = s.noise_type;
        d.frequency = s.work_frequency;
        d.amplitude = s.amplitude;
        TXT_SHARED_LAYER_FIELDS(TXT_COPY_FIELD)
        std::memcpy(d.bands, s.bands, sizeof d.bands);
    }
}

/*
==================
txut_set_temp_layers

The template into four layers: palettes rebuilt, open_top cleared, an unknown type made Perlin.
==================
*/
void txut_set_temp_layers(const TXT_text_temp *temp, TXT_text_layer *layers)
{
    for (int k = 0; k < 4; k++) {
        const TXT_temp_layer &s = temp->layers[k];
        TXT_text_layer &d = layers[k];
        d.open_top = 0;
        if (d.texture) {
            d.texture->width = static_cast<uint16_t>(s.width);
            d.texture->height = static_cast<uint16_t>(s.height);
        }
        d.frequency = s.frequency;
        d.work_frequency = s.frequency;
        d.amplitude = s.amplitude;
        TXT_SHARED_LAYER_FIELDS(TXT_COPY_FIELD)
        std::memcpy(d.bands, s.bands, sizeof d.bands);
        txgn_create_palette(&d);
        d.noise_type = s.noise_type <= TX_TERRAIN ? s.noise_type : TX_PERLIN;
        for (uint32_t t = 0; t < 4; t++)
            d.noise_type_switch[t] = t == d.noise_type ? 1 : 0;
    }
}

/*
==================
txut_get_temp_blends

The nine switches of each row; the designer's own words stay as the template has them.
==================
*/
void txut_get_temp_blends(TXT_text_temp *temp, const TXT_blend_row *rows)
{
    for (int j = 0; j < 3; j++)
        std::memcpy(&temp->rows[j].use_layer[0], &rows[j].use_layer[0], 9 * sizeof(uint32_t));
}

/*
==================
txut_set_temp_blends
==================
*/
void txut_set_temp_blends(const TXT_text_temp *temp, TXT_blend_row *rows)
{
    for (int j = 0; j < 3; j++)
        std::memcpy(&rows[j].use_layer[0], &temp->rows[j].use_layer[0], 9 * sizeof(uint32_t));
}

/* ---- files ---- */

static int txut_temp_path(const char *name, char *path, size_t size)
{
    if (!txut_valid_temp_name(name)) {
        LOG_ERROR("Invalid Template Name : %s", name);
        return 1;
    }
    std::snprintf(path, size, "%s/temp_%s.tmp", TXUT_TEMPLATE_FOLDER, name);
    return 0;
}

/*
==================
txut_save_temp

Gathers the designer's layers and rows into the template and writes it under its name.
==================
*/
int txut_save_temp(TXT_text_temp *temp, const TXT_text_layer *layers, const TXT_blend_row *rows)
{
    char path[128];
    temp->name[sizeof temp->name - 1] = '\0';
    if (txut_temp_path(temp->name, path, sizeof path))
        return 1;
    temp->zero = 0;
    txut_get_temp_layers(temp, layers);
    txut_get_temp_blends(temp, rows);
    return txut_write_temp_file(path, temp);
}

/*
==================
txut_load_temp

Reads the template named in temp; only a whole, sound file is applied to the layers and rows.
==================
*/
int txut_load_temp(TXT_text_temp *temp, TXT_text_layer *layers, TXT_blend_row *rows)
{
    static TXT_text_temp loaded;
    char path[128];
    temp->name[sizeof temp->name - 1] = '\0';
    if (txut_temp_path(temp->name, path, sizeof path))
        return 1;
    if (txut_read_temp_file(path, &loaded))
        return 1;
    *temp = loaded;
    txut_set_temp_layers(temp, layers);
    txut_set_temp_blends(temp, rows);
    return 0;
}

// The regular files of a folder whose names end in ".tmp" (and start with prefix), sorted bytewise:
// templates are chosen by index, so the order decides seeded systems. A missing folder is empty.
static std::vector<std::string> txut_list_folder(const char *folder, const char *prefix)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder);
    if (!dir)
        return names;
    size_t prefix_length = std::strlen(prefix);
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() < prefix_length + 4 || name.compare(0, prefix_length, prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        std::string path = std::string(folder) + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

/*
==================
txut_list_temp_files

The designer's template list: names without "temp_" and ".tmp", at most 500.
==================
*/
void txut_list_temp_files()
{
    txut_temp_count = 0;
    txut_temp_selection = 0;
    for (const std::string &file : txut_list_folder(TXUT_TEMPLATE_FOLDER, "temp_")) {
        if (txut_temp_count >= TX_MAX_TEMP_FILES)
            break;
        // Only "temp_<name>.tmp" files are listed: another name has no prefix to strip, and a
        // template is loaded back by name through that pattern, so it could never be opened.
        size_t length = file.size() - 9;
        if (length == 0 || length >= TX_TEMP_NAME_LEN)
            continue;
        std::snprintf(txut_temp_names[txut_temp_count], TX_TEMP_NAME_LEN, "%.*s", static_cast<int>(length),
                      file.c_str() + 5);
        WNT_list_item &item = txut_temp_items[txut_temp_count];
        std::snprintf(item.text, sizeof item.text, "%s", file.c_str());
        item.id = txut_temp_count;
        txut_temp_count++;
    }
}

/*
==================
txut_load_temp_files

Fills a set from a folder's "*.tmp" files in bytewise order. A file of another type than the one
required is logged and its record reused; a full set is reported even when it is exactly full.
==================
*/
void txut_load_temp_files(const char *folder, uint32_t limit, int32_t required_type, uint32_t *count,
                          TXT_text_temp *temps)
{
    *count = 0;
    for (const std::string &file : txut_list_folder(folder, "")) {
        if (*count >= limit)
            break;
        char path[512];
        if (std::snprintf(path, sizeof path, "%s/%s", folder, file.c_str()) >= static_cast<int>(sizeof path))
            continue;
        TXT_text_temp *temp = &temps[*count];
        if (txut_read_temp_file(path, temp))
            continue;
        if (required_type >= 0 && temp->layers[0].noise_type != static_cast<uint32_t>(required_type)) {
            LOG_ERROR("Illegal template file %s in %s", file.c_str(), folder);
            continue;
        }
        (*count)++;
    }
    if (*count >= limit)
        LOG_ERROR("Too many template files in %s", folder);
}

/* ---- generation ---- */

static TXT_text_layer txut_saved_layers[4];
static TXT_blend_row txut_saved_rows[3];

static int txut_check_generation_maps(TXT_text_layer *layers, const bool *used, uint32_t size,
                                      const BMT_texture *output)
{
    uint32_t texels = size * size;
    const BMT_texture &scratch = txgn_scratch();
    if (!output || !output->pixels || output->map_capacity < texels || !scratch.pixels ||
        scratch.map_capacity < texels) {
        LOG_ERROR_AS("txut_create_text_from_temp", "Texture Maps too small for %d x %d", static_cast<int>(size),
                     static_cast<int>(size));
        return 0;
    }
    for (int k = 0; k < 4; k++) {
        const BMT_texture *map = layers[k].texture;
        if (used[k] && (!map || !map->pixels || map->map_capacity < texels)) {
            LOG_ERROR_AS("txut_create_text_from_temp", "Texture Maps too small for %d x %d",
                         static_cast<int>(size), static_cast<int>(size));
            return 0;
        }
    }
    return 1;
}

// The template generated at size x size into the layers, the rows and output (whose sizes it
// changes); the result goes to the surface and, when given, into copy_to. The layers and rows are
// the caller's to restore. Null when the size or a map is refused.
static BMT_texture *txut_generate_core(const TXT_text_temp *temp, uint32_t size, uint32_t seed,
                                       TXT_text_layer *layers, TXT_blend_row *rows, BMT_texture *output,
                                       TXT_surface surface, BMT_texture *copy_to)
{
    txut_set_temp_layers(temp, layers);
    txut_set_temp_blends(temp, rows);
    for (int k = 0; k < 4; k++) {
        TXT_text_layer &layer = layers[k];
        uint32_t stored = temp->layers[k].width ? temp->layers[k].width : size;
        float scale = static_cast<float>(stored) / static_cast<float>(size);
        layer.frequency = layer.frequency * scale;
        layer.voronoi_frequency = layer.voronoi_frequency * scale;
        layer.vortex_size = static_cast<uint32_t>(static_cast<uint64_t>(layer.vortex_size) * size / stored);
        layer.bulge_size = static_cast<uint32_t>(static_cast<uint64_t>(layer.bulge_size) * size / stored);
        layer.ripple_width = static_cast<uint32_t>(static_cast<uint64_t>(layer.ripple_width) * size / stored);
        layer.ripple_height = static_cast<uint32_t>(static_cast<uint64_t>(layer.ripple_height) * size / stored);
        if (layer.texture)
            layer.texture->width = layer.texture->height = static_cast<uint16_t>(size);
    }
    txgn_scratch().width = txgn_scratch().height = static_cast<uint16_t>(size);
    if (output)
        output->width = output->height = static_cast<uint16_t>(size);

    bool used[4] = {false, false, false, false};
    for (int j = 0; j < 3; j++)
        for (int k = 0; k < 4; k++)
            used[k] = used[k] || rows[j].use_layer[k];

    BMT_texture *result = nullptr;
    if (txut_check_generation_maps(layers, used, size, output)) {
        mt_srand(seed);
        uint32_t i = 0;
        for (int k = 0; k < 4; k++) {
            if (!used[k])
                continue;
            TXT_text_layer &layer = layers[k];
            const TXT_temp_layer &stored = temp->layers[k];
            float *base = layer.noise_type == TX_VORONOI ? &layer.voronoi_frequency : &layer.frequency;
            if (stored.freq_down_variation > 0.0f && mt_rand() % 2 == 0) {
                int m = static_cast<int>(stored.freq_down_variation * 10000.0f);
                if (m > 0)
                    *base -= static_cast<float>(mt_rand() % static_cast<uint32_t>(m)) / 10000.0f;
            } else if (stored.freq_up_variation > 0.0f && mt_rand() % 2 == 0) {
                int m = static_cast<int>(stored.freq_up_variation * 10000.0f);
                if (m > 0)
                    *base += static_cast<float>(mt_rand() % static_cast<uint32_t>(m)) / 10000.0f;
            }
            if (stored.line_variation > 0)
                layer.line_count += static_cast<uint32_t>(mt_rand() % (static_cast<uint64_t>(stored.line_variation) + 2));
            txgn_create_palette(&layer);
            layer.seed = seed + i;
            txgn_generate_layer(&layer);
            i++;
        }
        TXT_text_layer *shown = nullptr;
        txgn_blend_layers(3, rows, output, layers, &shown);
        result = shown ? shown->texture : output;
        if (surface)
            bm_copy_text_image_to_surface(result->pixels, size, size, surface);
        if (copy_to && copy_to->pixels) {
            copy_to->width = copy_to->height = static_cast<uint16_t>(size);
            txut_copy_text_map(copy_to, result);
        }
    }
    return result;
}

// Generates the template at size x size with the designer's layers and rows, which come back as
// they were; the result goes to the surface and, when given, into copy_to before the designer's
// maps take back their own sizes.
static BMT_texture *txut_generate_from_temp(const TXT_text_temp *temp, uint32_t size, uint32_t seed,
                                            TXT_text_layer *layers, TXT_blend_row *rows,
                                            TXT_surface surface, BMT_texture *copy_to)
{
    txgn_join_workers();
    if (size == 0 || size > TX_MAX_MAP_SIZE) {
        LOG_ERROR_AS("txut_create_text_from_temp", "Invalid Texture Size %d", static_cast<int>(size));
        return nullptr;
    }
    // The designer's state goes into the work template, and a full copy is kept so the layers come
    // back exactly as they were.
    txut_work_temp.zero = 0;
    txut_get_temp_layers(&txut_work_temp, layers);
    txut_get_temp_blends(&txut_work_temp, rows);
    std::memcpy(txut_saved_layers, layers, sizeof txut_saved_layers);
    std::memcpy(txut_saved_rows, rows, sizeof txut_saved_rows);
    BMT_texture *result =
        txut_generate_core(temp, size, seed, layers, rows, txwn_layers[0].texture, surface, copy_to);

    std::memcpy(layers, txut_saved_layers, sizeof txut_saved_layers);
    std::memcpy(rows, txut_saved_rows, sizeof txut_saved_rows);
    txgn_scratch_map.width = txgn_scratch_map.height = static_cast<uint16_t>(txut_template_text_size);
    txut_set_design_text_size(static_cast<uint16_t>(in_video_settings.text_size[6]));
    return result;
}

/*
==================
txut_create_text_from_temp

Generates a template at size x size into the surface, borrowing the designer's layers and rows,
which come back exactly as they were; the random generator's state does not.
==================
*/
BMT_texture *txut_create_text_from_temp(const TXT_text_temp *temp, uint32_t size, uint32_t seed,
                                        TXT_text_layer *layers, TXT_blend_row *rows,
                                        TXT_surface surface)
{
    return txut_generate_from_temp(temp, size, seed, layers, rows, surface, nullptr);
}

/*
==================
txut_create_text_map

Generates a template into a texture slot at the slot's size: its surface, and its map when it has one.
==================
*/
void txut_create_text_map(const TXT_text_temp *temp, BMT_texture *texture, uint32_t seed)
{
    txgn_join_workers();
    LOG_TRACE("Creating Texture Map Size : %d", static_cast<int>(texture->width));
    BMT_texture *copy_to = nullptr;
    if (texture->pixels) {
        if (txut_check_text_map(texture, "txut_create_text_map"))
            copy_to = texture;
    }
    txut_generate_from_temp(temp, texture->width, seed, &txwn_layers[1], txwn_blend_rows, texture->surface,
                            copy_to);
    LOG_TRACE("Finished creating Texture Map");
}

namespace {

// Template builds running on a worker: the designer's layers, rows and maps copied (the maps with
// pixel blocks of their own), a set of work tables, and per order its slot's size and result.
struct TxutTextMapRun {
    std::vector<TXT_text_map_order> orders;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t> copy_to_slot; // the slot has a map that takes the result
    std::vector<uint8_t> built;
    std::vector<std::vector<uint32_t>> results; // size x size texels of up to 4 bytes
    TXT_text_layer layers[4];
    TXT_blend_row rows[3];
    BMT_texture maps[TXWN_LAYERS];
    std::vector<uint32_t> map_pixels[TXWN_LAYERS];
    std::vector<uint32_t> scratch_pixels;
    uint32_t texels = 0; // of each map copy
    UTT_job_set jobs;
    std::thread::id owner;
};

TxutTextMapRun *txut_text_map_run = nullptr;
TXT_gen_work *txut_text_map_work = nullptr; // kept from run to run: 9.5 MiB

// The worker's half: what txut_create_text_map does for each order, into the run's own maps.
void txut_run_text_maps(TxutTextMapRun *run)
{
    txgn_thread_work = txut_text_map_work;
    TXT_text_layer layers[4];
    TXT_blend_row rows[3];
    for (size_t i = 0; i < run->orders.size(); i++) {
        uint32_t size = run->sizes[i];
        LOG_TRACE("Creating Texture Map Size : %d", static_cast<int>(size));
        if (size == 0 || size > TX_MAX_MAP_SIZE) {
            LOG_ERROR_AS("txut_create_text_from_temp", "Invalid Texture Size %d", static_cast<int>(size));
        } else {
            std::memcpy(layers, run->layers, sizeof layers);
            std::memcpy(rows, run->rows, sizeof rows);
            BMT_texture *result = txut_generate_core(run->orders[i].temp, size, run->orders[i].seed, layers,
                                                     rows, &run->maps[0], nullptr, nullptr);
            if (result) {
                run->results[i].assign(static_cast<size_t>(size) * size, 0);
                BMT_texture copy{};
                copy.width = copy.height = static_cast<uint16_t>(size);
                copy.pixels = run->results[i].data();
                copy.map_capacity = size * size;
                txut_copy_text_map(&copy, result);
                run->built[i] = 1;
            }
            txgn_scratch().width = txgn_scratch().height = static_cast<uint16_t>(txut_template_text_size);
        }
        LOG_TRACE("Finished creating Texture Map");
    }
    txgn_thread_work = nullptr;
}

} // namespace

/*
==================
txut_start_text_maps

The worker builds the orders one after another in the designer's copied maps, as one thread
would, so each sees the tables and maps the one before left.
==================
*/
void txut_start_text_maps(const TXT_text_map_order *orders, uint32_t count)
{
    txgn_join_workers();
    if (count == 0)
        return;
    if (ut_job_threads() <= 1 || !txwn_layers[0].texture || !txgn_scratch_map.pixels) {
        for (uint32_t i = 0; i < count; i++)
            txut_create_text_map(orders[i].temp, orders[i].texture, orders[i].seed);
        return;
    }
    if (!txut_text_map_work) {
        txut_text_map_work = static_cast<TXT_gen_work *>(std::calloc(1, sizeof(TXT_gen_work)));
        if (!txut_text_map_work) {
            for (uint32_t i = 0; i < count; i++)
                txut_create_text_map(orders[i].temp, orders[i].texture, orders[i].seed);
            return;
        }
    }
    auto *run = new TxutTextMapRun;
    run->owner = std::this_thread::get_id();
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; i++) {
        BMT_texture *texture = orders[i].texture;
        run->orders.push_back(orders[i]);
        run->sizes.push_back(texture->width);
        largest = std::max<uint32_t>(largest, texture->width);
        run->copy_to_slot.push_back(texture->pixels && txut_check_text_map(texture, "txut_create_text_map"));
    }
    run->built.assign(count, 0);
    run->results.resize(count);
    largest = std::min<uint32_t>(largest, TX_MAX_MAP_SIZE);
    run->texels = std::max<uint32_t>(1, largest * largest);

    // What each build does to the designer's state first, done here once: it is the same each time.
    txut_work_temp.zero = 0;
    txut_get_temp_layers(&txut_work_temp, &txwn_layers[1]);
    txut_get_temp_blends(&txut_work_temp, txwn_blend_rows);
    for (int k = 0; k < TXWN_LAYERS; k++) {
        const BMT_texture *design = txwn_layers[k].texture;
        BMT_texture &map = run->maps[k];
        if (design)
            map = *design;
        map.surface = nullptr;
        run->map_pixels[k].assign(run->texels, 0);
        if (design && design->pixels)
            std::memcpy(run->map_pixels[k].data(), design->pixels,
                        size_t(std::min(run->texels, design->map_capacity)) * 4);
        map.pixels = run->map_pixels[k].data();
        map.map_capacity = run->texels;
    }
    std::memcpy(run->layers, &txwn_layers[1], sizeof run->layers);
    for (int k = 0; k < 4; k++)
        run->layers[k].texture = txwn_layers[1 + k].texture ? &run->maps[1 + k] : nullptr;
    std::memcpy(run->rows, txwn_blend_rows, sizeof run->rows);
    run->scratch_pixels.assign(txgn_scratch_map.map_capacity, 0);
    txut_text_map_work->scratch_map.pixels = run->scratch_pixels.data();
    txgn_copy_work_from_main(txut_text_map_work);

    txut_text_map_run = run;
    run->jobs.start({{"texture maps", [run] { txut_run_text_maps(run); }}});
}

/*
==================
txut_finish_text_maps

Joins the worker and writes what the builds would have written: each slot's surface and map in
order, the designer's maps, the work tables and the scratch map.
==================
*/
void txut_finish_text_maps()
{
    TxutTextMapRun *run = txut_text_map_run;
    if (!run || run->owner != std::this_thread::get_id())
        return;
    txut_text_map_run = nullptr;
    for (const UTT_job_failure &f : run->jobs.join())
        LOG_ERROR("Texture work %s failed: %s", f.name.c_str(), f.what.c_str());
    for (size_t i = 0; i < run->orders.size(); i++) {
        if (!run->built[i])
            continue;
        BMT_texture *texture = run->orders[i].texture;
        uint32_t size = run->sizes[i];
        BMT_texture result{};
        result.width = result.height = static_cast<uint16_t>(size);
        result.pixels = run->results[i].data();
        result.map_capacity = size * size;
        if (texture->surface)
            bm_copy_text_image_to_surface(result.pixels, size, size, texture->surface);
        if (run->copy_to_slot[i] && texture->pixels) {
            texture->width = texture->height = static_cast<uint16_t>(size);
            txut_copy_text_map(texture, &result);
        }
    }
    for (int k = 0; k < TXWN_LAYERS; k++) {
        BMT_texture *design = txwn_layers[k].texture;
        if (design && design->pixels)
            std::memcpy(design->pixels, run->map_pixels[k].data(),
                        size_t(std::min(run->texels, design->map_capacity)) * 4);
    }
    txgn_copy_work_to_main(txut_text_map_work);
    txut_text_map_work->scratch_map.pixels = nullptr;
    txgn_scratch_map.width = txgn_scratch_map.height = static_cast<uint16_t>(txut_template_text_size);
    txut_set_design_text_size(static_cast<uint16_t>(in_video_settings.text_size[6]));
    delete run;
}

/*
==================
txut_set_noise_from_temp

Prepares a planet's layer and lattice from its template's first layer. The frequency is scaled by
512 here and divided by the map width when the map is made, so the planet looks the same at every
texture size.
==================
*/
void txut_set_noise_from_temp(const TXT_text_temp *temp, uint32_t seed, TXT_text_layer *layer, float *lattice)
{
    txgn_join_workers();
    const TXT_temp_layer &s = temp->layers[0];
    layer->frequency = s.frequency;
    layer->work_frequency = s.frequency * 512.0f;
    layer->amplitude = s.amplitude;
    layer->octaves = s.octaves;
    layer->persistence = s.persistence;
    layer->lacunarity = s.lacunarity;
    layer->linear_interp = s.linear_interp;
    layer->cosine_interp = s.cosine_interp;
    layer->band_count = s.band_count;
    layer->clamp = s.clamp;
    layer->abs_clamp = s.abs_clamp;
    layer->norm_clamp = s.norm_clamp;
    std::memcpy(layer->bands, s.bands, sizeof layer->bands);
    layer->seed = seed;
    layer->line_count = 0;
    txgn_create_palette(layer);
    txgn_create_noise_lattice(lattice, seed);
}
